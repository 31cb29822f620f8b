// Server events of a table as a whole fed to a table module's HandleEvent. Byte 0 chooses the table kind (1: the
// tournament table "mt0055" of tournament 55, seated, a jackpot-bounty table when bit 1 is set too, whose
// tournament record the pseudo kind "trnrecord" replaces with its payload, also under its "targetTournament";
// 4: the cash table "cg000001" of cash game 11, whose hand end is signalled after every line; 8: the sit-and-go
// table "sg000001" of queue 501; 0 and every other value: the base table "sg000001" of a sit-and-go, three plain
// seats, a hand of table 1001 applied first). The rest is up to 64 lines "kind TAB sub-kind TAB payload-JSON TAB
// sender-JID".
// Invariants: no crash, abort or hang; every request the table sends is a map that survives a JSON round trip;
// "hello" only answers an "init" of the table's own instance; a prize-drop animation lasts 0 to 24 h and an
// automatic close is at most 24 h; the keys built from server text are the table's keys, never formats (a join
// error's "errormsg" is shown as written); a break's countdown ends at most a day ahead; at most one "buyin" per
// line, for at least 1; the queue numbers on the waiting screens are never below 0.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

#include <standin/app.h>
#include <standin/headless.h>

#include "framework/app/CBoss.h"
#include "framework/app/MainAppThread.h"
#include "fuzz/support/CFuzzCheck.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/connection/PokerApiRequests.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/table/seats/CKtvPokerTablePlayerContainer.h"
#include "pokerlib/table/cash/CCashGameTableLibBase.h"
#include "pokerlib/table/module/CKtvPokerTableBase.h"
#include "pokerlib/table/mtt/CMttPokerTableLibBase.h"
#include "pokerlib/table/sng/CSngPokerTableLibBase.h"
#include "pokerlib/tests/support/CFakeHelpersDatabase.h"
#include "pokerlib/utils/CDateTimeUtil.h"
#include "shared/defparser/CKtvDefinitionParser2.h"
#include "shared/json/KtvJsonFunctions.h"

namespace {

using namespace ktvpokerlib;
using Str = TKtvString<char>;

const CFuzzCheck Check("fuzz_pokerlib_table_events");
constexpr size_t MAX_LINES = 64;
constexpr int64_t DAY_MS = 24LL * 60 * 60 * 1000;
constexpr const char* INSTANCE = "sg000001";
constexpr const char* MTT_INSTANCE = "mt0055";
constexpr const char* CASH_INSTANCE = "cg000001";
constexpr uint64_t MTT_TOURNAMENT = 55;

CKtvVariant ParseJson(const std::string& strText)
{
    CKtvVariant value;
    if (strText.empty() || strText.size() > static_cast<size_t>(INT32_MAX))
        return value;
    try {
        ktvdefparser::CKtvDefinitionParser2 parser(strText.c_str(), static_cast<int>(strText.size()), {}, {});
        parser.ParseJson(value);
    } catch (...) {
        value.Clear();
    }
    return value;
}

// The event being fed, for the request sink's checks.
struct SCurrent {
    std::string strKind;
    std::string strSubKind;
    CKtvVariant payload;
    int nBuyIns = 0; // "buyin" requests sent for this line
};
SCurrent g_current;

// A table of the kind Base without a window: its seats plain, its boxes and animations checked instead of shown.
template <typename Base>
class TFuzzTable : public Base {
public:
    using Parameters = typename Base::Parameters;
    using SMessageBoxParameters = typename Base::SMessageBoxParameters;
    using SModalMessageBoxShowData = typename Base::SModalMessageBoxShowData;

    TFuzzTable(const char* pszInstance, int nSngId, int nCashGameId)
    {
        Parameters params;
        params.m_nSngId = nSngId;
        params.m_nCashGameId = nCashGameId;
        params.m_strInstance = pszInstance;
        params.m_strHandJid = "h700001@game.localhost/1";
        params.m_strTableJid = "t1001@game.localhost/1";
        this->m_spParameters.Reset(std::move(params));
        this->CreateCurrentTableState();
        for (int i = 0; i < 3; ++i)
            this->m_vecPlayerContainers.push_back(std::make_shared<CKtvPokerTablePlayerContainer>(this));
    }
    void ShowModalMessageBox(const SMessageBoxParameters& params) override
    {
        const std::string strText = params.m_strText.c_str();
        // A join error the language does not know shows the server's own text, as a text and never a format.
        const bool bServerText = g_current.strKind == "jointables" &&
                                 strText == dbread::String(dbread::Find(g_current.payload, "errormsg")).c_str();
        Check(strText.rfind("message.", 0) == 0 || strText.rfind("promo.launchPromo.", 0) == 0 || bServerText,
              "a table box shows one of the table's keys");
        Check(params.m_uAutoCloseMs <= DAY_MS, "an automatic close is at most a day");
    }
    bool ShowAppModalMessageBox(const SModalMessageBoxShowData& data) override
    {
        delete data.pResultFunc;
        return false;
    }
    void StartPrizeDropAnimation(int32_t, int64_t nDurationMs, const Str&) override
    {
        Check(nDurationMs >= 0 && nDurationMs <= DAY_MS, "a prize drop lasts 0 to 24 h");
    }
};

class CFuzzTable : public TFuzzTable<CKtvPokerTableBase> {
public:
    CFuzzTable() : TFuzzTable(INSTANCE, 501, 0) {}
};

class CFuzzSngTable : public TFuzzTable<CSngPokerTableLibBase> {
public:
    CFuzzSngTable() : TFuzzTable(INSTANCE, 501, 0) {}
    void ShowSngQueueInfo(int32_t nStillMissing) override
    {
        Check(nStillMissing >= 0, "a sit-and-go queue never misses fewer than no players");
    }
};

// The cash table with the automatic top-up on; its hand end is signalled twice after each line, so that a top-up
// in flight must hold back the second.
class CFuzzCashTable : public TFuzzTable<CCashGameTableLibBase> {
public:
    CFuzzCashTable() : TFuzzTable(CASH_INSTANCE, 0, 11) { m_bAutoTopUpEnabled = true; }
    void ShowSeatQueueInfo(int32_t nInQueue, int32_t nStillNeeded) override
    {
        Check(nInQueue >= 0 && nStillNeeded >= 0, "the seat queue's numbers are never below 0");
    }
    void SignalHandEnd()
    {
        CKtvVariant payload;
        payload.AddToMap("instance", CASH_INSTANCE);
        HandleStageStateChanged(payload);
        HandleStageStateChanged(payload);
    }
};

// The tournament table without a window, seated at table 9100 of tournament 55, checked as the base table is.
class CFuzzMttTable : public CMttPokerTableLibBase {
public:
    explicit CFuzzMttTable(bool bJackpot)
    {
        Parameters params;
        params.m_uTournamentId = MTT_TOURNAMENT;
        params.m_uTableId = 9100;
        params.m_strInstance = MTT_INSTANCE;
        params.m_strHandJid = "h700001@game.localhost/1";
        params.m_bMysteryProgressive = bJackpot;
        m_spParameters.Reset(std::move(params));
        CreateCurrentTableState();
        for (int i = 0; i < 3; ++i)
            m_vecPlayerContainers.push_back(std::make_shared<CKtvPokerTablePlayerContainer>(this));
    }
    void ShowModalMessageBox(const SMessageBoxParameters& params) override
    {
        const std::string strText = params.m_strText.c_str();
        Check(strText.rfind("message.", 0) == 0 || strText.rfind("promo.launchPromo.", 0) == 0 ||
                  strText.rfind("table.dialogs.", 0) == 0,
              "a tournament table box shows one of the table's keys");
        Check(params.m_uAutoCloseMs <= DAY_MS, "an automatic close is at most a day");
    }
    bool ShowAppModalMessageBox(const SModalMessageBoxShowData& data) override
    {
        delete data.pResultFunc;
        return false;
    }
    void StartPrizeDropAnimation(int32_t, int64_t nDurationMs, const Str&) override
    {
        Check(nDurationMs >= 0 && nDurationMs <= DAY_MS, "a prize drop lasts 0 to 24 h");
    }
    void CheckBreakEnd()
    {
        Check(GetBreakCountdownEnd() <= static_cast<uint64_t>(CDateTimeUtil::GetTimestamp()) + 86400 + 60,
              "a break's countdown ends at most a day ahead");
    }
};

bool OnRequest(const CKtvObject& request, const Str&, bool)
{
    CKtvVariant::VariantMap map;
    for (const auto& [strName, spValue] : request.GetParameters())
        map[strName] = spValue;
    const Str strJson = KtvJsonStringify(CKtvVariant(map), false);
    Check(ParseJson(strJson.c_str()).GetType() == CKtvVariant::Type::MAP, "a request is valid JSON");
    CKtvVariant action;
    const bool bAction = request.GetParameter("action", action) && action.GetType() == CKtvVariant::Type::STRING;
    if (bAction && action.AsString() == "hello") {
        const CKtvVariant* pInstance = dbread::Find(g_current.payload, "instance");
        Check(g_current.strKind == "hello" && g_current.strSubKind == "init" && pInstance &&
                  (dbread::String(pInstance) == INSTANCE || dbread::String(pInstance) == MTT_INSTANCE ||
                   dbread::String(pInstance) == CASH_INSTANCE),
              "hello answers only an init of the table's own instance");
    }
    if (bAction && action.AsString() == "buyin") {
        CKtvVariant params;
        request.GetParameter("params", params);
        Check(++g_current.nBuyIns <= 1, "at most one buy-in per message");
        Check(dbread::Int64(dbread::Find(params, "amount")) >= 1, "a buy-in is for at least 1");
    }
    return true;
}

CKtvObject Message(const std::string& strKind, const std::string& strSubKind, const CKtvVariant& payload,
                   const std::string& strSender)
{
    CKtvObject message;
    CKtvVariant tags;
    tags.AddToVector(strKind.c_str());
    if (!strSubKind.empty())
        tags.AddToVector(strSubKind.c_str());
    message.SetParameter("tags", tags);
    message.SetParameter("payLoad", payload);
    message.SetParameter("fromjid", strSender.c_str());
    return message;
}

std::string Field(const std::string& strLine, size_t& nAt)
{
    if (nAt >= strLine.size())
        return {};
    const size_t nEnd = std::min(strLine.find('\t', nAt), strLine.size());
    std::string strField = strLine.substr(nAt, nEnd - nAt);
    nAt = nEnd + 1;
    return strField;
}

// The hand the table learns its id from.
void ApplyHand(CKtvPokerTableBase& table)
{
    CKtvObject hand = Message("init", "",
                              ParseJson(R"({"p":["sg000001",1,0],"c":["a|b|c",[1,1,1],[150000,150000,150000],)"
                                        R"([0,0,0],[],"","","",0,1,2,0,0,0,[3,0,7],2000,0,1000,0],)"
                                        R"("hid":700001,"tid":1001})"),
                              "h700001@game.localhost/1");
    hand.SetParameter("hjid", "h700001@game.localhost/1");
    table.UpdateGameState(hand);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    setenv("ALSOFT_DRIVERS", "null", 1);
    standin::headless::Reset();
    standin::ui::Application::CreateShared(standin::Backend::Headless);
    g_idLibzarneloMainAppThread = std::this_thread::get_id();
    libzarn::CBoss::GetInstance()->Initialize();
    pokerapi::helpers::SetRequestSink(OnRequest);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    if (nSize < 1)
        return 0;
    // Byte 0: the tournament kind, the cash or sit-and-go table, else the base table.
    const bool bTournament = (pData[0] & 0x01) != 0 && (pData[0] & 0xfc) == 0;
    std::shared_ptr<ktvpokertest::CFakeHelpersDatabase> spDatabase;
    std::unique_ptr<CKtvPokerTableBase> upTable;
    CFuzzMttTable* pMtt = nullptr;
    CFuzzCashTable* pCash = nullptr;
    if (pData[0] == 0x04) {
        auto upCash = std::make_unique<CFuzzCashTable>();
        pCash = upCash.get();
        upTable = std::move(upCash);
    } else if (pData[0] == 0x08) {
        upTable = std::make_unique<CFuzzSngTable>();
    } else if (bTournament) {
        spDatabase = std::make_shared<ktvpokertest::CFakeHelpersDatabase>();
        CKtvPokerLibApplicationFactory::SetAppDatabase(spDatabase);
        auto upMtt = std::make_unique<CFuzzMttTable>((pData[0] & 0x02) != 0);
        pMtt = upMtt.get();
        upTable = std::move(upMtt);
    } else {
        upTable = std::make_unique<CFuzzTable>();
    }
    CKtvPokerTableBase& table = *upTable;
    ApplyHand(table);
    const std::string strInput(reinterpret_cast<const char*>(pData + 1), nSize - 1);
    size_t nLines = 0;
    for (size_t nAt = 0; nAt <= strInput.size() && nLines < MAX_LINES; ++nLines) {
        const size_t nEnd = std::min(strInput.find('\n', nAt), strInput.size());
        const std::string strLine = strInput.substr(nAt, nEnd - nAt);
        nAt = nEnd + 1;
        size_t nField = 0;
        // The table is handed C strings: a kind or subkind is what comes before any NUL byte.
        g_current.strKind = Field(strLine, nField).c_str();
        g_current.strSubKind = Field(strLine, nField).c_str();
        g_current.payload = ParseJson(Field(strLine, nField));
        const std::string strSender = Field(strLine, nField);
        if (pMtt && g_current.strKind == "trnrecord") {
            spDatabase->m_tournaments.m_data[MTT_TOURNAMENT] = g_current.payload;
            if (const CKtvVariant* pTarget = dbread::Find(g_current.payload, "targetTournament"))
                spDatabase->m_tournaments.m_data[dbread::UInt64(pTarget)] = g_current.payload;
            pMtt->UpdateWindowTitle();
            pMtt->GetTableBackgroundId(CKtvVariant());
            continue;
        }
        const CKtvObject message = Message(g_current.strKind, g_current.strSubKind, g_current.payload, strSender);
        if (g_current.strKind == "emote")
            table.HandleEmoteServerMessage(g_current.payload);
        else
            table.HandleEvent(message, g_current.strKind.c_str(), g_current.strSubKind.c_str());
        if (pMtt) {
            pMtt->CheckBreakEnd();
            pMtt->UpdateStageState();
        }
        if (pCash)
            pCash->SignalHandEnd();
        g_current.nBuyIns = 0;
    }
    upTable.reset();
    if (spDatabase)
        CKtvPokerLibApplicationFactory::Reset();
    g_current = SCurrent();
    return 0;
}
