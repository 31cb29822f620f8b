// Fuzzes the HUD service with what reaches it from outside: up to 64 lines, each a kind, a TAB and its text.
//   M TAB sender TAB JSON   a server message (the 108996 record of its "data", tagged with its first tag)
//   S TAB JSON              user settings changed (108694), also merged into the settings table
//   R TAB JSON              a set-mode request (109110); an empty text carries nothing
//   T TAB id TAB 0|1        a tournament subscription (1: unsubscription)
//   E                       the application comes back to the foreground
// Tables 101 and 102 are open; the HUD's address is hud@game.example. Checks: statistics only for an open table
// and a non-empty alias, each ratio -1.0 or a finite number; notes only for a non-empty alias, never more than the
// aliases given; a sender other than the HUD's bare address changes nothing (a "leave" may only forget); the mode
// is always 0, 1 or 2; the tournament counts follow a model in which an unsubscription drops one.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "fuzz/support/CFuzzCheck.h"
#include "fuzz/support/CFuzzJson.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/app/PokerLibMessageIds.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/table/CKtvPokerTablesManager.h"
#include "pokerlib/table/hud/CKtvPokerTableHUDService.h"
#include "pokerlib/tests/support/CFakeTableModule.h"
#include "pokerlib/tests/support/CFakeTokenData.h"
#include "pokerlib/tests/support/CFakeUserSettingsTable.h"
#include "pokerlib/tests/support/CStubAppDatabase.h"

namespace {

using namespace ktvpokerlib;
using Str = TKtvString<char>;
using Hud = CKtvPokerTableHUDService;

const CFuzzCheck Check("table hud");
// Used as the part limit of Split, so a longer input is not cut off: the 64th part keeps all the
// remaining text, newlines included, and runs as a single line.
constexpr size_t MAX_LINES = 64;
// Has to equal the part before the slash in the "hudjid" that CDatabase puts in its token, because
// both the start check and the sender check compare against it.
const char* const HUD_ADDRESS = "hud@game.example";

// Hands out two tables and refuses every other id. The pointers it gives lead to its own members,
// so they are good only while the database lives.
class CDatabase : public ktvpokertest::CStubAppDatabase {
public:
    // The token's address carries a "/hud" ending on purpose: the start check then passes only if
    // the service cuts it down to the bare address.
    CDatabase() { m_token.SetTokenJson(R"({"hudjid": "hud@game.example/hud"})"); }
    bool QueryAppDBTable(const char* pszIID, void** ppTable) override
    {
        // The cast to the interface comes before the pointer becomes a void*. The receiver can
        // only cast back to that interface, and the address of a base part may differ from that of
        // the whole object.
        if (std::strcmp(pszIID, IKtvCommonDBUserSettingsTable::IID) == 0) {
            *ppTable = static_cast<IKtvCommonDBUserSettingsTable*>(&m_settings);
            return true;
        }
        if (std::strcmp(pszIID, IKtvPokerTokenData::IID) == 0) {
            *ppTable = static_cast<IKtvPokerTokenData*>(&m_token);
            return true;
        }
        return false;
    }
    ktvpokertest::CFakeUserSettingsTable m_settings;
    ktvpokertest::CFakeTokenData m_token;
};

// Tables 101 ("cg000101") and 102 ("cg000102") are open; every other id and instance is not.
class CTables : public CKtvPokerTablesManager {
public:
    CTables()
    {
        // The instance name is the prefix with the id added, so 101 becomes "cg000" + "101" =
        // "cg000101". Both GetTable overloads then find the same table by name or by number.
        for (uint64_t uTableId : {101ull, 102ull}) {
            auto spTable = std::make_shared<ktvpokertest::CFakeTableModule>("cashGamesTable");
            IKtvPokerTable::CPokerTableParameters params;
            params.m_uTableId = uTableId;
            params.m_strInstance = ("cg000" + std::to_string(uTableId)).c_str();
            spTable->Initialize(nullptr, &params);
            m_vecTables.push_back(spTable);
        }
    }
    std::shared_ptr<IKtvPokerTable> GetTable(const Str& strInstance) override
    {
        for (const auto& spTable : m_vecTables) {
            if (spTable->GetTableInstance() == strInstance)
                return spTable;
        }
        return nullptr;
    }
    std::shared_ptr<IKtvPokerTable> GetTable(const uint64_t& uTableId) override
    {
        for (const auto& spTable : m_vecTables) {
            if (spTable->GetTableParameters().m_uTableId == uTableId)
                return spTable;
        }
        return nullptr;
    }
    // Repeats the ids opened in the constructor instead of searching the tables, so the two lists
    // must be changed together.
    static bool IsOpen(uint64_t uTableId) { return uTableId == 101 || uTableId == 102; }

private:
    std::vector<std::shared_ptr<ktvpokertest::CFakeTableModule>> m_vecTables;
};

// Cuts at most nMax - 1 times and leaves the rest whole: "a", TAB, "b", TAB, "c" with a limit of 2
// gives "a" and "b", TAB, "c". The result has at least one part, even for an empty text, so
// callers may read part 0 without a test.
std::vector<std::string> Split(const std::string& strText, char cSeparator, size_t nMax)
{
    std::vector<std::string> vecParts;
    size_t nStart = 0;
    // The added 1 keeps a place for the rest, which is pushed after the loop.
    while (vecParts.size() + 1 < nMax) {
        const size_t nAt = strText.find(cSeparator, nStart);
        if (nAt == std::string::npos)
            break;
        vecParts.push_back(strText.substr(nStart, nAt - nStart));
        // After a separator at the very end nStart equals the length. substr accepts that and
        // returns an empty text, so a trailing separator yields an empty last part.
        nStart = nAt + 1;
    }
    vecParts.push_back(strText.substr(nStart));
    return vecParts;
}

CKtvVariant Parse(const std::string& strJson)
{
    return CFuzzJson::Parse(reinterpret_cast<const uint8_t*>(strJson.data()), strJson.size());
}

// Without a slash, find returns npos and substr keeps the whole text, so a bare address comes back
// unchanged.
Str BareJID(const std::string& strJID)
{
    return Str(strJID.substr(0, strJID.find('/')));
}

// Every alias an entry list or a single entry names.
void CollectAliases(const CKtvVariant* pValue, std::set<Str>& setAliases)
{
    // An alias of another type than string is passed over. Since the target is a set, an alias
    // named twice counts once, which keeps the upper bound on the notes tight.
    auto add = [&setAliases](const CKtvVariant& entry) {
        const CKtvVariant* pAlias = dbread::Find(entry, "alias");
        if (pAlias && pAlias->GetType() == CKtvVariant::Type::STRING)
            setAliases.insert(pAlias->AsString());
    };
    if (!pValue)
        return;
    // The value is first tried as a single entry and then as a list, so callers need not know
    // which shape the input has.
    add(*pValue);
    for (size_t i = 0; i < dbread::VectorSize(pValue); ++i)
        add(*dbread::At(*pValue, i));
}

// One finiteness test covers both permitted cases, because -1.0 is itself finite. What it catches
// is NaN and infinity, such as a division by a zero count would give.
void CheckRatios(const Hud::SPlayerStats& stats)
{
    for (float f : {stats.fVpip, stats.fPfr, stats.fXbet, stats.fAl, stats.f3bet, stats.fAts, stats.fF3b, stats.fCb,
                    stats.fFcb, stats.fTcb, stats.fFtcb, stats.fRcb, stats.fWsd})
        Check(std::isfinite(f), "a ratio is -1.0 or a finite number");
}

struct SState {
    // Compared element by element, so two states are equal only if the tables are also listed in
    // the same order.
    std::vector<uint64_t> vecTables;
    size_t nNotes;
    bool operator==(const SState&) const = default;
};

// Carries what must be remembered from line to line of one input: the aliases seen and the
// expected subscription counts. It holds the service by reference and so must not outlive it.
class CRun {
public:
    explicit CRun(Hud& hud) : m_hud(hud) {}

    // Rebuilds the record the service would get, delivers it and compares the state before and
    // after. A line without a second TAB-separated part is dropped before anything is sent.
    void Message(const std::string& strLine)
    {
        const std::vector<std::string> vecParts = Split(strLine, '\t', 2);
        if (vecParts.size() < 2)
            return;
        CKtvVariant data = Parse(vecParts[1]);
        // The sender goes into the data itself, which needs a map. Other JSON is still delivered,
        // without a sender, to see how the service takes it.
        if (data.GetType() == CKtvVariant::Type::MAP)
            data.AddToMap("fromjid", Str(vecParts[0]));
        const CKtvVariant* pTags = dbread::Find(data, "tags");
        // This pointer is read again after the delivery to recognise a "leave", so data must stay
        // alive until then.
        const CKtvVariant* pTag = pTags ? dbread::At(*pTags, 0) : nullptr;
        auto spRecord = std::make_shared<CKtvVariant>();
        spRecord->AddToMap("data", data);
        if (pTag)
            spRecord->AddToMap("tag", *pTag);
        spRecord->AddToMap("handMsg", false);
        const CKtvVariant* pPayLoad = dbread::Find(data, "payLoad");
        // The aliases are gathered before the delivery and whoever the sender is, so the set
        // already covers any note this message may add. The payload itself is tried as well, for a
        // message that names one alias directly.
        if (pPayLoad) {
            CollectAliases(dbread::Find(*pPayLoad, "hudUpdates"), m_setAliases);
            CollectAliases(dbread::Find(*pPayLoad, "notes"), m_setAliases);
            CollectAliases(pPayLoad, m_setAliases);
        }
        // Must be taken before OnMessage, as the comparison further down relies on it.
        const SState before = State();
        const int nResult = m_hud.OnMessage(nullptr, ZRM_KTVPOKERLIB_XMPP_MESSAGE_RECEIVED, CKtvVariant(spRecord));
        Check(nResult == 0 || nResult == -1, "a server message is consumed or passed on");
        const bool bLeave = pTag && dbread::String(pTag) == "leave";
        Check(!bLeave || nResult == -1, "a leave is passed on");
        const SState after = State();
        if (BareJID(vecParts[0]) != HUD_ADDRESS) {
            // A "leave" from elsewhere may shrink the list of tables, say from two to one, but not
            // lengthen it, and the number of notes has to stay the same.
            if (bLeave)
                Check(after.nNotes == before.nNotes && after.vecTables.size() <= before.vecTables.size(),
                      "a leave only forgets");
            else
                Check(after == before, "another sender changes nothing");
        }
    }
    void Settings(const std::string& strJson, CDatabase& db)
    {
        const CKtvVariant changes = Parse(strJson);
        // The table is updated before the service is told, so a handler that reads the table while
        // handling the message finds the new values there.
        db.m_settings.UpdateSettings(changes, false);
        m_hud.OnMessage(nullptr, Hud::ZRM_KTVPOKERLIB_GLOBAL_USER_SETTINGS_UPDATED, changes);
    }
    void Tournament(const std::string& strLine)
    {
        const std::vector<std::string> vecParts = Split(strLine, '\t', 2);
        // The remainder keeps the ids within 0 to 7, so lines often meet on the same tournament:
        // "9" and "1" are both id 1. A text that is no number gives 0.
        const uint64_t uId = std::strtoull(vecParts[0].c_str(), nullptr, 10) % 8;
        const bool bUnsubscribe = vecParts.size() > 1 && vecParts[1] == "1";
        m_hud.SubscribeToMTT(uId, bUnsubscribe);
        // Two subscriptions and one unsubscription of id 3 leave 1. The test for a count above 0
        // stops the unsigned number from wrapping round when an unsubscription comes without a
        // subscription.
        if (uId != 0 && !bUnsubscribe)
            ++m_mapModel[uId];
        else if (uId != 0 && m_mapModel[uId] > 0)
            --m_mapModel[uId];
        // Id 0 is never counted above, so the lookup creates its entry with 0, and the service
        // must report 0 for it too.
        Check(m_hud.GetMTTSubscriptionCount(uId) == m_mapModel[uId], "the tournament counts follow the model");
    }
    // Runs after every line, even one of an unknown kind, so a broken rule shows up at the line
    // that caused it.
    void CheckAll()
    {
        const eHUDMode eMode = m_hud.GetHUDUIMode();
        Check(eMode == Hud::HUD_UI_MODE_OFF || eMode == Hud::HUD_UI_MODE_1 || eMode == Hud::HUD_UI_MODE_2,
              "the mode is 0, 1 or 2");
        for (uint64_t uTableId : m_hud.GetTablesWithStats())
            Check(CTables::IsOpen(uTableId), "statistics only for an open table");
        Hud::SPlayerStats stats;
        // Ids 0 and 103 belong to no open table and stand beside the two open ones, so the refusal
        // is tried as well as the answer.
        for (uint64_t uTableId : {0ull, 101ull, 102ull, 103ull}) {
            Check(!m_hud.GetPlayerStats(uTableId, "", false, stats), "no statistics without an alias");
            for (const Str& strAlias : m_setAliases) {
                // A false result is no failure, since an alias need not have statistics at each
                // table. The rules apply once some are returned.
                if (m_hud.GetPlayerStats(uTableId, strAlias, false, stats)) {
                    Check(CTables::IsOpen(uTableId), "a player's statistics only at an open table");
                    CheckRatios(stats);
                }
            }
        }
        Str strNote;
        int32_t nTag = 0;
        Check(!m_hud.GetPlayerNoteAndTag("", false, strNote, nTag), "no note without an alias");
        // The alias set only grows during an input, so the bound still holds after the service has
        // forgotten notes.
        Check(m_hud.GetNotesCount() <= m_setAliases.size(), "notes only for the aliases given");
    }

private:
    using eHUDMode = IKtvPokerTableHUDService::eHUDUIMode;

    SState State() { return {m_hud.GetTablesWithStats(), m_hud.GetNotesCount()}; }

    Hud& m_hud;
    std::set<Str> m_setAliases;
    std::map<uint64_t, uint32_t> m_mapModel;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    // Made once and kept for the whole process. Being static, it can be used in the service query
    // below without a capture.
    static CTables* s_pTables = new CTables();
    // A new database for each input keeps the settings of one input from reaching the next.
    auto spDatabase = std::make_shared<CDatabase>();
    CKtvPokerLibApplicationFactory::SetAppDatabase(spDatabase);
    CKtvPokerLibApplicationFactory::SetServiceQuery([](const char* pszIID, void** ppService) {
        if (std::strcmp(pszIID, IKtvPokerTablesManager::IID) != 0)
            return false;
        *ppService = static_cast<IKtvPokerTablesManager*>(s_pTables);
        return true;
    });
    {
        // The inner block ends the service's life before the factory's query and database are
        // taken away below, so its destructor can still reach them.
        Hud hud;
        Check(hud.InitializeService(Parse(R"({"tableHUDService": {"colorsProfileTags": [1, 2]}})")),
              "the service initialises");
        Check(hud.StartService() && hud.GetHUDAddress() == HUD_ADDRESS, "the service starts at the bare address");
        CRun run(hud);
        const std::vector<std::string> vecLines =
            Split(std::string(reinterpret_cast<const char*>(pData), nSize), '\n', MAX_LINES);
        for (const std::string& strLine : vecLines) {
            // Drops the kind and the character after it, whatever that is. A line of one or two
            // characters, such as "E", leaves an empty text.
            const std::string strRest = strLine.size() > 2 ? strLine.substr(2) : std::string();
            // An empty line has no first character to read, so a blank stands in and leads to the
            // default case.
            switch (strLine.empty() ? ' ' : strLine[0]) {
            case 'M':
                run.Message(strRest);
                break;
            case 'S':
                run.Settings(strRest, *spDatabase);
                break;
            case 'R':
                // The return value is not looked at; the mode that results is tested by CheckAll.
                hud.OnMessage(nullptr, Hud::ZRM_KTVPOKERLIB_HUD_SET_MODE_REQUEST, Parse(strRest));
                break;
            case 'T':
                run.Tournament(strRest);
                break;
            case 'E':
                hud.OnAppResumeEventHandler(nullptr);
                break;
            default:
                break;
            }
            run.CheckAll();
        }
        Check(hud.StopService(), "the started service stops");
        Check(hud.GetTablesWithStats().empty() && hud.GetNotesCount() == 0, "stopping forgets everything");
    }
    CKtvPokerLibApplicationFactory::SetServiceQuery(nullptr);
    CKtvPokerLibApplicationFactory::SetAppDatabase(nullptr);
    return 0;
}
