// Server table messages into the tables manager and the table chat service, as the XMPP message handler hands them
// on. Byte 0 picks the state: bits 0-2 the open fake tables ("cg000001" .., 0 to 4; 5 to 7 read as 4), one table
// loading ("cg000009"), bit 3 the buy-ins answer received, bit 4 a reconnection, bit 5 a limit of 2 tables instead
// of 21. The rest is lines: a JSON server message, wrapped as the handler wraps it and offered as 108996, after
// an "S" a user-settings change (its map stored and offered as 108694), or after a "W" a French time-limit update
// (108727) offered to a table without a seated hero, whose warning then shows at once: only a "timeleft" number
// within 32 bits and at most 10 shows it, and a table shows it once. After each line: at most five missed
// messages per instance; held queue notices bounded; records only for instances of the input; every open request
// carries its keys with their kinds, none while no slot is free, at most one per instance for a notice; a buy-ins
// answer or a queue notice records no instance of a malformed entry; the visibility notice is a bool. The delayed
// check then runs on a juggler of the target's own.

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <standin/app.h>
#include <standin/headless.h>

#include "framework/animation/CJuggler.h"
#include "framework/app/CBoss.h"
#include "framework/app/MainAppThread.h"
#include "framework/window/IWindow.h"
#include "framework/window/IWindowMessageCallback.h"
#include "framework/window/IWindowsManager.h"
#include "fuzz/support/CFuzzCheck.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/app/PokerLibMessageIds.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/tables/account/IKtvPokerDBTimeLimitFr.h"
#include "pokerlib/db/tables/settings/IKtvCommonDBAppConfigTable.h"
#include "pokerlib/services/xmpp/CXmppMessageHandler.h"
#include "pokerlib/services/xmpp/CXmppScheduler.h"
#include "pokerlib/table/CKtvPokerTablesManager.h"
#include "pokerlib/table/IKtvPokerAppOneWindowModeManager.h"
#include "pokerlib/table/TablesManagerMessageIds.h"
#include "pokerlib/table/chat/CKtvPokerTableChatService.h"
#include "pokerlib/ui/compliance/CTimeLimitFrWarningMessagePopup.h"
#include "pokerlib/tests/support/CFakeTableModules.h"
#include "pokerlib/tests/support/CFakeUserSettingsTable.h"
#include "pokerlib/tests/table/module/support/CDirectTable.h"
#include "pokerlib/tests/table/support/CInstanceCounterDatabase.h"
#include "shared/defparser/CKtvDefinitionParser2.h"
#include "shared/variant/CKtvVariantBinaryWriter.h"

namespace {

using namespace ktvpokerlib;
using Type = CKtvVariant::Type;
using Tables = IKtvPokerTablesManager;
using Strings = std::set<std::string>;

constexpr CFuzzCheck Check("fuzz_pokerlib_table_messages");
constexpr const char* TABLE_JID = "t1@game.localhost";
constexpr const char* HAND_JID = "h1@game.localhost";
constexpr int SENTINEL_ID = 999002;
constexpr int OPEN_IDS[] = {ZRM_KTVPOKERLIB_OPEN_CASH_TABLE, ZRM_KTVPOKERLIB_OPEN_MTT_TABLE,
                            ZRM_KTVPOKERLIB_OPEN_SNG_TABLE, ZRM_KTVPOKERLIB_OPEN_RAILING_TABLE,
                            ZRM_KTVPOKERLIB_OPEN_ZENTRIX_TABLE};

// The client configuration (nothing set) and the user settings, beside the instance counter.
class CDatabase : public ktvpokertest::CInstanceCounterDatabase, public IKtvCommonDBAppConfigTable {
public:
    bool QueryAppDBTable(const char* pszIID, void** ppTable) override
    {
        if (std::strcmp(pszIID, IKtvCommonDBUserSettingsTable::IID) == 0) {
            *ppTable = static_cast<IKtvCommonDBUserSettingsTable*>(m_spSettings.get());
            return true;
        }
        if (std::strcmp(pszIID, IKtvCommonDBAppConfigTable::IID) == 0) {
            *ppTable = static_cast<IKtvCommonDBAppConfigTable*>(this);
            return true;
        }
        return false;
    }
    bool GetValue(const TKtvString<char>&, CKtvVariant&) override { return false; }
    bool GetValueRaw(const TKtvString<char>&, CKtvVariant*&) override { return false; }

    std::shared_ptr<ktvpokertest::CFakeUserSettingsTable> m_spSettings =
        std::make_shared<ktvpokertest::CFakeUserSettingsTable>();
};

// The one window of a platform that holds two tables.
class CTwoTablesWindow : public IKtvPokerAppOneWindowModeManager {
public:
    int64_t GetMaxAllowedOpenedGamesLimit() const override { return 2; }
    int64_t GetOpenedGamesCount() const override { return 0; }
    int32_t GetWorkStageZOrder() const override { return -1; }
    bool IsTilingAllowed() const override { return false; }
    bool IsTilingActivated() const override { return false; }
    bool ShowModalMessageBox(const SModalMessageBoxShowData&) override { return false; }
    void ShowTabbedControl(bool, bool) override {}
    bool AddNewActiveTable(const TKtvString<char>&, int64_t, const std::shared_ptr<IKtvPokerTable>&) override
    {
        return true;
    }
    bool RemoveActiveTable(const TKtvString<char>&) override { return true; }
    bool ChangeTableInstance(const TKtvString<char>&, const TKtvString<char>&) override { return true; }
    bool GetComplianceBarVisible() const override { return false; }
    void SwitchToTable(const TKtvString<char>&) override {}
    bool SwitchToNonPokerTableGameModule(int64_t) override { return false; }
    void HandleTablePrioritisationNotify(const TKtvString<char>&) override {}
    int32_t OnWindowMessageCallback(libzarn::IDisplayObject*, int32_t, const CKtvVariant&) override { return -1; }
};

// The broadcasts that reach the root window, collected up to a sentinel.
class CBroadcasts : public libzarn::IWindowMessageCallback {
public:
    struct SMessage {
        int nId;
        CKtvVariant payload;
    };
    int OnMessage(libzarn::IDisplayObject*, int nId, const CKtvVariant& data) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (nId == SENTINEL_ID)
            m_nSeen = data.AsInt64();
        else
            m_vecMessages.push_back({nId, data});
        m_cv.notify_all();
        return MESSAGE_PASSED_ON;
    }
    // What came before a sentinel broadcast now, and forgets it.
    std::vector<SMessage> Collect()
    {
        const long long nSentinel = ++m_nSent;
        libzarn::CBoss::GetInstance()->BroadcastFrameworkMessage(SENTINEL_ID, CKtvVariant(nSentinel));
        std::unique_lock<std::mutex> lock(m_mutex);
        Check(m_cv.wait_for(lock, std::chrono::seconds(10), [&] { return m_nSeen >= nSentinel; }),
              "the root window delivers");
        std::vector<SMessage> vecMessages;
        vecMessages.swap(m_vecMessages);
        return vecMessages;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_cv;
    std::vector<SMessage> m_vecMessages;
    long long m_nSeen = 0;
    long long m_nSent = 0;
};

std::shared_ptr<CDatabase> g_spDatabase;
std::shared_ptr<CBroadcasts> g_spBroadcasts;
std::shared_ptr<libzarn::CJuggler> g_spJuggler;
CKtvVariant g_chatConfig;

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

// Every text value anywhere in the value (not the keys of its maps).
void CollectStrings(const CKtvVariant& value, Strings& setOut)
{
    switch (value.GetType()) {
    case Type::STRING:
        setOut.insert(value.AsString().c_str());
        break;
    case Type::VECTOR:
        for (const auto& spItem : value.AsVector())
            if (spItem)
                CollectStrings(*spItem, setOut);
        break;
    case Type::MAP:
        for (const auto& entry : value.AsMap())
            if (entry.second)
                CollectStrings(*entry.second, setOut);
        break;
    default:
        break;
    }
}

// The first tag of a server message, empty for a message the handler drops.
std::string FirstTag(const CKtvVariant& message)
{
    const CKtvVariant* pTags = dbread::Find(message, "tags");
    if (!dbread::IsVector(pTags) || pTags->AsVector().empty())
        return {};
    const CKtvVariant* pSecond = dbread::At(*pTags, 1);
    if (pSecond && pSecond->GetType() == Type::STRING && pSecond->AsString() == "ach")
        return {};
    const CKtvVariant* pFirst = dbread::At(*pTags, 0);
    return pFirst && pFirst->GetType() == Type::STRING ? pFirst->AsString().c_str() : "";
}

// The 108996 record of a parsed server message, as the XMPP message handler makes it.
CKtvVariant Wrap(CKtvVariant message, const std::string& strTag)
{
    bool bHand = false;
    const bool bTableChat = strTag == "emote";
    if (CXmppMessageHandler::IsHandTag(strTag.c_str())) {
        message.AddToMap("hjid", HAND_JID);
        bHand = true;
    } else if (strTag == "lowbb") {
        bHand = true;
    }
    message.AddToMap("fromjid", bHand ? HAND_JID : TABLE_JID);
    auto spRecord = std::make_shared<CKtvVariant>();
    spRecord->AddToMap("data", std::move(message));
    spRecord->AddToMap("tag", TKtvString<char>(strTag.c_str()));
    spRecord->AddToMap("handMsg", bHand);
    if (bTableChat)
        spRecord->AddToMap("tableChatMsg", true);
    return CKtvVariant(spRecord);
}

bool TagsAre(const CKtvVariant& message, const char* pszFirst, const char* pszSecond)
{
    const CKtvVariant* pTags = dbread::Find(message, "tags");
    if (dbread::VectorSize(pTags) != 2)
        return false;
    const CKtvVariant* pA = dbread::At(*pTags, 0);
    const CKtvVariant* pB = dbread::At(*pTags, 1);
    return pA && pB && pA->GetType() == Type::STRING && pB->GetType() == Type::STRING && pA->AsString() == pszFirst &&
           pB->AsString() == pszSecond;
}

bool IsText(const CKtvVariant* pValue) { return pValue && pValue->GetType() == Type::STRING; }

// The instances of the buy-ins entries that have every value their kind needs, with its kind.
Strings WellFormedBuyIns(const CKtvVariant& payload)
{
    Strings setInstances;
    const CKtvVariant* pBuyIns = dbread::Find(payload, "buyins");
    if (!dbread::IsVector(pBuyIns))
        return setInstances;
    for (const auto& spEntry : pBuyIns->AsVector()) {
        if (!spEntry || !dbread::IsVector(spEntry.get()))
            continue;
        const CKtvVariant& entry = *spEntry;
        const CKtvVariant* pKind = dbread::At(entry, 3);
        const bool bSng = dbread::IsNumber(pKind) && (pKind->AsInt() == 2 || pKind->AsInt() == 3);
        const CKtvVariant* pInstance = dbread::At(entry, 0);
        bool bWell = entry.AsVector().size() >= (bSng ? 12u : 9u) && IsText(pInstance) &&
                     !pInstance->AsString().empty() && dbread::IsNumber(pKind);
        for (int nIndex : {4, 5, 6})
            bWell = bWell && dbread::IsNumber(dbread::At(entry, nIndex));
        bWell = bWell && IsText(dbread::At(entry, 7)) && IsText(dbread::At(entry, 8));
        if (bSng)
            bWell = bWell && dbread::IsNumber(dbread::At(entry, 11));
        if (bWell)
            setInstances.insert(pInstance->AsString().c_str());
    }
    return setInstances;
}

// Whether a queue notice lists at least one entry that makes a record: a cash game id first, or for the sit-and-go
// queues four values with the id first and the kind fourth.
bool HasWellFormedQueueEntry(const CKtvVariant& payload, bool bSng)
{
    const CKtvVariant* pList = dbread::Find(payload, bSng ? "queues" : "games");
    if (!dbread::IsVector(pList))
        return false;
    for (const auto& spEntry : pList->AsVector()) {
        if (!spEntry || !dbread::IsVector(spEntry.get()))
            continue;
        if (!bSng && dbread::IsNumber(dbread::At(*spEntry, 0)))
            return true;
        if (bSng && spEntry->AsVector().size() >= 4 && dbread::IsNumber(dbread::At(*spEntry, 0)) &&
            dbread::IsNumber(dbread::At(*spEntry, 3)))
            return true;
    }
    return false;
}

bool HasNumber(const CKtvVariant& payload, const char* pszKey) { return dbread::IsNumber(dbread::Find(payload, pszKey)); }
bool HasText(const CKtvVariant& payload, const char* pszKey) { return IsText(dbread::Find(payload, pszKey)); }

// The keys each open request cannot go without, with their kinds.
void CheckOpenRequest(int nId, const CKtvVariant& payload)
{
    Check(HasText(payload, "resumeInstance"), "an open request names its instance");
    switch (nId) {
    case ZRM_KTVPOKERLIB_OPEN_CASH_TABLE:
        Check(HasNumber(payload, "cashGameId"), "a cash open has its game id");
        break;
    case ZRM_KTVPOKERLIB_OPEN_SNG_TABLE:
    case ZRM_KTVPOKERLIB_OPEN_ZENTRIX_TABLE:
        Check(HasNumber(payload, "sngId"), "a sit-and-go open has its id");
        break;
    case ZRM_KTVPOKERLIB_OPEN_MTT_TABLE:
        Check(HasNumber(payload, "mttTournamentId") && HasText(payload, "instance"), "a tournament open");
        break;
    default:
        Check(HasNumber(payload, "tableId") && HasText(payload, "instance"), "a railing open");
        break;
    }
}

bool IsOpenRequest(int nId) { return std::find(std::begin(OPEN_IDS), std::end(OPEN_IDS), nId) != std::end(OPEN_IDS); }

Strings RecordInstances(CKtvPokerTablesManager& manager)
{
    Strings setInstances;
    for (const TKtvString<char>& strInstance : manager.GetActivatedTableRecordInstances())
        setInstances.insert(strInstance.c_str());
    return setInstances;
}

// The tables of the state byte: the open ones ready, one more loading, as far as the limit lets them open.
void OpenTables(CKtvPokerTablesManager& manager, ktvpokertest::CFakeTableModules& modules, int nOpen, Strings& setOwn)
{
    for (int i = 1; i <= nOpen + 1; ++i) {
        const std::string strInstance = "cg00000" + std::to_string(i == nOpen + 1 ? 9 : i);
        setOwn.insert(strInstance);
        CKtvVariant open;
        open.AddToMap("cashGameId", CKtvVariant(i));
        open.AddToMap("instance", CKtvVariant(strInstance.c_str()));
        if (manager.OpenNewTable(Tables::TABLE_TYPE_CASH_GAME, open) != Tables::OPEN_TABLE_LOADING)
            continue;
        std::shared_ptr<ktvpokertest::CFakeTableModule> spModule = modules.Find(strInstance.c_str());
        if (spModule && i <= nOpen)
            spModule->MakeReady();
    }
}

// A time left that arms the warning, read on its own terms: a whole or real number (reals drop their fraction) from
// the least 32-bit value to 10.
bool ArmsTheWarning(const CKtvVariant& payload)
{
    const CKtvVariant* pLeft = dbread::IsMap(&payload) ? dbread::Find(payload, "timeleft") : nullptr;
    if (!pLeft)
        return false;
    switch (pLeft->GetType()) {
    case Type::INT16:
    case Type::INT:
    case Type::INT64:
        return pLeft->AsInt64() >= INT32_MIN && pLeft->AsInt64() <= 10;
    case Type::BYTE:
    case Type::UINT16:
    case Type::UINT:
    case Type::UINT64:
        return pLeft->AsUInt64() <= 10;
    case Type::FLOAT:
    case Type::DOUBLE:
        return pLeft->AsDouble() > static_cast<double>(INT32_MIN) - 1.0 && pLeft->AsDouble() < 11.0;
    default:
        return false;
    }
}

// A table whose modal stage is its own stage holding the warning's container, with no hero seated.
class CWarningTable : public ktvpokertest::CDirectTable {
public:
    using CDirectTable::CDirectTable;
    libzarn::IStage* GetActiveModalStageByCurrentOrientation() override { return m_pMainStage; }
};

class CWarningProbe {
public:
    CWarningProbe() : m_stage(false)
    {
        m_stage.Add(R"({"type": "group", "id": "timelimitFRWarningMessagePopup", "width": 300, "height": 100,
            "visible": false})");
        m_upTable = std::make_unique<CWarningTable>(m_stage.Stage());
    }
    ~CWarningProbe() { m_upTable.reset(); }
    CWarningProbe(const CWarningProbe&) = delete;
    CWarningProbe& operator=(const CWarningProbe&) = delete;

    void Feed(const std::string& strJson)
    {
        const CKtvVariant payload = ParseJson(strJson);
        m_upTable->OnMessage(nullptr, ZRM_KTVPOKERLIB_TIME_LIMIT_UPDATED, payload);
        bool bShownNow = false;
        for (const int nId : m_stage.Deliver(*m_upTable))
            bShownNow = bShownNow ||
                        nId == CTimeLimitFrWarningMessagePopup::ZRM_KTVPOKERLIB_TIME_LIMIT_FR_WARNING_POPUP_SHOWN;
        if (bShownNow) {
            Check(!m_bShown, "a table shows the warning once");
            m_bShown = true;
        }
        if (!m_bShownBefore)
            Check(bShownNow == ArmsTheWarning(payload), "only a 32-bit time left at or below 10 shows the warning");
        m_bShownBefore = m_bShown;
    }

private:
    ktvpokertest::CDirectTableStage m_stage;
    std::unique_ptr<CWarningTable> m_upTable;
    bool m_bShown = false;
    bool m_bShownBefore = false;
};

// One line: a settings change, a time-limit update or a server message; the checks that follow it.
class CRun {
public:
    CRun(CKtvPokerTablesManager& manager, CKtvPokerTableChatService& chat, int32_t nFree, Strings setOwn)
        : m_manager(manager), m_chat(chat), m_nFree(nFree), m_setKnown(std::move(setOwn))
    {
    }

    void Feed(const std::string& strLine)
    {
        if (!strLine.empty() && strLine[0] == 'S') {
            FeedSettings(strLine.substr(1));
            return;
        }
        if (!strLine.empty() && strLine[0] == 'W') {
            m_warning.Feed(strLine.substr(1));
            return;
        }
        const CKtvVariant message = ParseJson(strLine);
        if (message.GetType() != Type::MAP)
            return;
        CollectStrings(message, m_setKnown);
        const std::string strTag = FirstTag(message);
        if (strTag.empty())
            return;
        const CKtvVariant record = Wrap(message, strTag);
        const Strings setBefore = RecordInstances(m_manager);
        OfferToServices(record);
        CheckAfter(message, strTag, setBefore);
    }

private:
    // Every table service the poker manager offers server messages to, in its order.
    void OfferToServices(const CKtvVariant& record)
    {
        m_manager.OnMessage(nullptr, ZRM_KTVPOKERLIB_XMPP_MESSAGE_RECEIVED, record);
        m_chat.OnMessage(nullptr, ZRM_KTVPOKERLIB_XMPP_MESSAGE_RECEIVED, record);
        // The table HUD service is offered the same record here once the library has one.
    }

    void FeedSettings(const std::string& strJson)
    {
        const CKtvVariant changes = ParseJson(strJson);
        if (changes.GetType() != Type::MAP)
            return;
        CollectStrings(changes, m_setKnown);
        g_spDatabase->m_spSettings->UpdateSettings(changes, false);
        m_chat.OnMessage(nullptr, CKtvPokerTableChatService::ZRM_KTVPOKERLIB_GLOBAL_USER_SETTINGS_UPDATED, changes);
        for (const std::string& strInstance : m_setKnown)
            m_manager.GetStoredTempCashGameInitialBuyInValueByInstance(strInstance.c_str());
        m_manager.StoreTempCashGameInitialBuyInValue("cg000001", 500);
        Check(m_manager.GetStoredTempCashGameInitialBuyInValueByInstance("cg000001") == 500, "a stored buy-in reads");
    }

    void CheckAfter(const CKtvVariant& message, const std::string& strTag, const Strings& setBefore)
    {
        const Strings setAfter = RecordInstances(m_manager);
        for (const std::string& strInstance : setAfter)
            Check(m_setKnown.count(strInstance) != 0, "records only for instances of the input");
        for (const std::string& strInstance : m_setKnown)
            Check(m_manager.GetMissedTableMessagesCount(strInstance.c_str()) <=
                      CKtvPokerTablesManager::MISSED_MESSAGES_PER_INSTANCE,
                  "at most five missed messages per instance");
        const CKtvVariant* pPayLoad = dbread::Find(message, "payLoad");
        const CKtvVariant& payload = dbread::IsMap(pPayLoad) ? *pPayLoad : CKtvVariant::ms_varEmpty;
        const CKtvVariant* pInstance = dbread::Find(payload, "instance");
        const std::string strInstance = IsText(pInstance) ? pInstance->AsString().c_str() : "";
        const bool bQueue = TagsAre(message, "notify", "queue");
        const bool bSngQueue = TagsAre(message, "notify", "sngqueue");
        if ((bQueue || bSngQueue) && dbread::IsMap(dbread::Find(message, "payLoad")))
            m_setNotices.insert(strInstance);
        Check(m_manager.GetHeldQueueNoticesCount() <= 2 * m_setNotices.size(), "held notices bounded");

        Strings setAllowed;
        bool bLimited = false;
        if (strTag == "getbuyins") {
            bLimited = true;
            setAllowed = WellFormedBuyIns(payload);
            setAllowed.insert(m_setNotices.begin(), m_setNotices.end());
        } else if (bQueue || bSngQueue) {
            bLimited = true;
            if (HasWellFormedQueueEntry(payload, bSngQueue) || strInstance.rfind("rl", 0) == 0)
                setAllowed.insert(strInstance);
        }
        if (bLimited)
            for (const std::string& strNew : setAfter)
                if (setBefore.count(strNew) == 0)
                    Check(setAllowed.count(strNew) != 0, "a malformed entry records nothing");
        CheckBroadcasts(strTag, bQueue || bSngQueue);
    }

    void CheckBroadcasts(const std::string& strTag, bool bNotice)
    {
        std::map<std::string, int> mapOpens;
        for (const CBroadcasts::SMessage& message : g_spBroadcasts->Collect()) {
            if (message.nId == ZRM_KTVPOKERLIB_OPEN_TABLES_BUTTON_VISIBILITY)
                Check(message.payload.GetType() == Type::BOOL, "the visibility notice is a bool");
            if (!IsOpenRequest(message.nId))
                continue;
            CheckOpenRequest(message.nId, message.payload);
            // The rail information answers a request of the player's; the open itself then meets the limit.
            if (strTag != "getrailinfo")
                Check(m_nFree > 0, "no open request while no slot is free");
            ++mapOpens[dbread::Find(message.payload, "resumeInstance")->AsString().c_str()];
        }
        if (bNotice)
            for (const auto& [strInstance, nOpens] : mapOpens)
                Check(nOpens <= 1, "one open per instance and notice");
    }

    CKtvPokerTablesManager& m_manager;
    CKtvPokerTableChatService& m_chat;
    int32_t m_nFree;
    Strings m_setKnown;
    Strings m_setNotices;
    CWarningProbe m_warning;
};

// Answers the lookups of the tables manager and the chat service of the current input.
void OfferServices(CKtvPokerTablesManager* pTables, CKtvPokerTableChatService* pChat)
{
    CKtvPokerLibApplicationFactory::SetServiceQuery([pTables, pChat](const char* pszIID, void** ppService) {
        if (pTables && std::strcmp(pszIID, IKtvPokerTablesManager::IID) == 0) {
            *ppService = static_cast<IKtvPokerTablesManager*>(pTables);
            return true;
        }
        if (pChat && std::strcmp(pszIID, IKtvPokerTableChatService::IID) == 0) {
            *ppService = static_cast<IKtvPokerTableChatService*>(pChat);
            return true;
        }
        return false;
    });
}

// A small emote catalogue written as the bundle compiler writes a definition file.
CKtvVariant WriteChatDefinition()
{
    const char* pszDefinition = R"({
        "defPokerTableChatGroups": [{"id": 1, "fillType": 2, "priority": 0, "maxItems": 3},
                                    {"id": 2, "fillType": 1, "priority": 1}],
        "defPokerTableChatAssets": [{"id": 1, "type": 2, "resourceId": "emote01", "category": 1},
                                    {"id": 2, "type": 2, "resourceId": "emote02", "category": 2}]})";
    const CKtvVariant parameters = ParseJson(pszDefinition);
    std::vector<unsigned char> vecBytes{2, 1};
    auto appendInt32 = [&vecBytes](uint32_t n) {
        for (int i = 0; i < 4; ++i)
            vecBytes.push_back(static_cast<unsigned char>(n >> (8 * i)));
    };
    appendInt32(static_cast<uint32_t>(parameters.AsMap().size()));
    for (const auto& [strName, spValue] : parameters.AsMap()) {
        appendInt32(static_cast<uint32_t>(strName.size()));
        vecBytes.insert(vecBytes.end(), strName.begin(), strName.end());
        CKtvVariantBinaryWriter writer(vecBytes);
        writer.WriteValue(*spValue);
        writer.Finish();
    }
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("ktv-fuzz-table-messages-" + std::to_string(getpid()));
    std::error_code error;
    std::filesystem::create_directories(dir, error);
    std::ofstream(dir / "tableChatDefinition.bin", std::ios::binary)
        .write(reinterpret_cast<const char*>(vecBytes.data()), static_cast<std::streamsize>(vecBytes.size()));
    CKtvVariant block;
    block.AddToMap("defFilename", TKtvString<char>((dir / "tableChatDefinition").string().c_str()));
    CKtvVariant config;
    config.AddToMap("pokerTableChatService", block);
    return config;
}

// A ready module of no manager's on the root window for the whole run: the first module made would otherwise take
// the root window's stage, whose framework messages then wait while that module loads.
void ClaimRootWindow()
{
    libzarn::CGameModulesManager* pModules = libzarn::CBoss::GetInstance()->GetGameModulesManager();
    Check(pModules != nullptr, "a modules manager");
    pModules->RegisterGameModule("rootKeeper", []() -> std::shared_ptr<libzarn::IGameModule> {
        return std::make_shared<ktvpokertest::CFakeTableModule>("rootKeeper");
    });
    long long nGameId = 0;
    Check(pModules->CreateGameModule(nGameId, "rootKeeper", nullptr, nullptr) == 0 && pModules->GameReadyToUse(nGameId),
          "the root window's module is ready");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    setenv("ALSOFT_DRIVERS", "null", 1);
    standin::headless::Reset();
    standin::ui::Application::CreateShared(standin::Backend::Headless);
    g_idLibzarneloMainAppThread = std::this_thread::get_id();
    libzarn::CBoss::GetInstance()->Initialize();
    g_spDatabase = std::make_shared<CDatabase>();
    CKtvPokerLibApplicationFactory::SetAppDatabase(g_spDatabase);
    g_spBroadcasts = std::make_shared<CBroadcasts>();
    if (libzarn::IWindow* pRoot = libzarn::CBoss::GetInstance()->GetWindowsManager()->GetRootWindow())
        pRoot->RegisterWindowMessageCallback(g_spBroadcasts);
    g_spJuggler = std::make_shared<libzarn::CJuggler>();
    CXmppScheduler::SetJuggler(g_spJuggler);
    g_chatConfig = WriteChatDefinition();
    ClaimRootWindow();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    if (nSize < 1)
        return 0;
    const uint8_t nState = pData[0];
    const int nOpen = std::min(nState & 7, 4);
    const bool bTwoTables = (nState & 32) != 0;
    std::shared_ptr<IKtvPokerAppOneWindowModeManager> spWindow =
        bTwoTables ? std::make_shared<CTwoTablesWindow>() : nullptr;
    CKtvPokerLibApplicationFactory::SetAppOneWindowModeManagerQuery(
        [spWindow]() -> std::shared_ptr<IKtvPokerAppOneWindowModeManager> { return spWindow; });
    g_spDatabase->m_spSettings = std::make_shared<ktvpokertest::CFakeUserSettingsTable>();
    {
        ktvpokertest::CFakeTableModules modules;
        CKtvPokerTablesManager manager;
        CKtvPokerTableChatService chat;
        OfferServices(&manager, &chat);
        Check(manager.InitializeService(CKtvVariant()), "the tables manager initialises");
        Check(chat.InitializeService(g_chatConfig) && chat.StartService(), "the chat service starts");
        Strings setOwn;
        OpenTables(manager, modules, nOpen, setOwn);
        if (nState & 16)
            manager.OnMessage(nullptr, ZRM_KTVPOKERLIB_XMPP_MASTER_CONNECTION_STATE, ParseJson(R"({"state": 4})"));
        if (nState & 8)
            manager.OnMessage(nullptr, ZRM_KTVPOKERLIB_XMPP_MESSAGE_RECEIVED,
                              Wrap(ParseJson(R"({"tags":["getbuyins","ok"],"payLoad":{"buyins":[]}})"), "getbuyins"));
        g_spBroadcasts->Collect();
        const int32_t nFree = static_cast<int32_t>(manager.GetMaxAllowedOpenedTablesLimit()) -
                              static_cast<int32_t>(manager.GetOpenedTablesCount(false, false));
        CRun run(manager, chat, nFree, setOwn);
        const std::string strLines(reinterpret_cast<const char*>(pData + 1), nSize - 1);
        for (size_t nAt = 0; nAt <= strLines.size();) {
            const size_t nEnd = std::min(strLines.find('\n', nAt), strLines.size());
            run.Feed(strLines.substr(nAt, nEnd - nAt));
            nAt = nEnd + 1;
        }
        // The check after the buy-ins, at the latest once its longest wait is over.
        for (int i = 0; i < 6; ++i)
            g_spJuggler->AdvanceTime(CKtvPokerTablesManager::UNOPENED_TABLES_CHECK_DELAY_MS);
        g_spBroadcasts->Collect();
        chat.DestroyService();
        manager.DestroyService();
        OfferServices(nullptr, nullptr);
    }
    g_spJuggler->Purge();
    CKtvPokerLibApplicationFactory::SetAppOneWindowModeManagerQuery(nullptr);
    // The main loop's pass that finishes the windows of the destroyed modules.
    libzarn::CBoss::GetInstance()->UpdateOnNextFrame();
    g_spBroadcasts->Collect();
    return 0;
}
