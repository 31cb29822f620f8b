// The multiplier sit-and-go table on its own: the opening by the open options, the queue join's ticket and extra
// rules, one join per confirmation, the queue state and its errors, the draw data of the hello (background,
// prizes by place, colours), the window title, the play-again prize by place, its promotion footers and the
// bonus-time game's launch and closing rules.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "framework/displayobj/text/ITextField.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/connection/PokerApiRequests.h"
#include "pokerlib/db/CKtvPokerDBThread.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/tables/lobby/CKtvPokerDBSNGQueuesTable.h"
#include "pokerlib/db/tables/tournaments/IKtvPokerDBTournamentTicketsTable.h"
#include "pokerlib/table/module/TableModuleMessageIds.h"
#include "pokerlib/table/variants/CZentrixTableLibBase.h"
#include "pokerlib/table/variants/zentrix/CZentrixExtraFeatureLottery.h"
#include "pokerlib/table/variants/zentrix/CZentrixLottery.h"
#include "pokerlib/table/variants/zentrix/ZentrixDrawMessageIds.h"
#include "pokerlib/table/variants/zentrix/CZentrixLotteryWaitingScreenLayoutUI.h"
#include "pokerlib/table/variants/zentrix/CZentrixTableBackgroundLabels.h"
#include "pokerlib/app/CKtvPokerLibApp.h"
#include "pokerlib/services/promotions/IBonusTimePromotionProviderItem.h"
#include "pokerlib/table/state/CKtvPokerDataTableState.h"
#include "pokerlib/tests/support/CBroadcastWitness.h"
#include "pokerlib/tests/support/CFakeOneWindowModeManager.h"
#include "pokerlib/tests/support/CFakePromotionGamesManager.h"
#include "pokerlib/tests/support/CFakeHelpersDatabase.h"
#include "pokerlib/tests/support/CFakeTablesManager.h"
#include "pokerlib/tests/support/CFakeThemeService.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "pokerlib/tests/support/WindowMessagesDrain.h"
#include "pokerlib/tests/table/module/support/CDirectTable.h"
#include "pokerlib/tests/table/module/support/TTableRequestsSuite.h"
#include "pokerlib/tests/table/variants/zentrix/support/ZentrixExtraLayout.h"
#include "pokerlib/tests/ui/lobby/support/CFakeMultiplierPromotions.h"
#include "pokerlib/ui/buyin/CZentrixBuyInPopup.h"
#include "shared/json/KtvJsonFunctions.h"

namespace zentrixtabletest {

using namespace ktvpokerlib;
using Parameters = IKtvPokerTable::CPokerTableParameters;
using ktvpokertest::CDirectTableStage;
using ktvpokertest::CScriptedTableState;

// Parses a test's JSON text with the scripted table state's own parser. Bare values go through it
// as well as objects: the tests pass 55, true and [2, 100] where a request, a setting or a result
// list is wanted.
CKtvVariant Json(const char* pszJson)
{
    return CScriptedTableState::Parse(pszJson);
}

// Parses the text and writes it again, so that an expected literal and a sent request, both put
// through the same writer, compare equal whatever spacing the literal was typed with.
std::string Stringify(const char* pszJson)
{
    return KtvJsonStringify(Json(pszJson), false).c_str();
}

// A ticket table without a single ticket: lookups fail, lists are empty and counts are 0, while it
// reports its data as received. Its one live part is the record of the tickets a join has put in a
// queue.
class CZentrixTickets : public IKtvPokerDBTournamentTicketsTable {
public:
    bool IsTicketsDataReceived() override { return true; }
    bool GetTicketData(uint64_t, CTournamentTicketDBTableRecord&) override { return false; }
    RecordList GetTickets(uint64_t, int64_t, const TagList&, bool, bool) override { return {}; }
    int GetTicketsCount(uint64_t, int64_t, const TagList&, bool, bool, bool) override { return 0; }
    // Keeps the ticket's id and drops the second argument. A join with ticket 0 is recorded too,
    // as one entry, so the size of the list counts ticket joins and not ticket numbers.
    void AddTicketToQueue(uint64_t uTicketId, const TKtvString<char>&) override { vecQueued.push_back(uTicketId); }
    void RemoveTicketFromQueue(const TKtvString<char>&) override {}
    bool HasTickets() override { return true; }
    bool GetValidTicketsOverallData(int32_t&, int64_t&) override { return true; }
    void GetTicketsByTags(RecordList&, const TagList&, const TagList&, bool) override {}
    int GetTicketsCountByTags(const TagList&, const TagList&, bool) override { return 0; }
    void Reset() override {}
    void Update(const CKtvVariant&, bool) override {}
    void SetBroadcastUpdateMessageId(int) override {}
    // Outlives the tables, because the fixture owns this object and each table borrows it. A test
    // that opens several tables must clear the list between them to count one table's joins.
    std::vector<uint64_t> vecQueued;
};

// The helpers' database with the real queues table.
class CZentrixDatabase : public ktvpokertest::CFakeHelpersDatabase {
public:
    // Answers for the queues table and leaves the other identifiers to the base fake. The
    // identifiers are compared as text, so the address of the caller's string does not matter.
    bool QueryAppDBTable(const char* pszIID, void** ppTable) override
    {
        // The pointer is cast to the interface before it becomes a void pointer, since the caller
        // reads it back as that interface; the address of the whole object could differ from it.
        if (std::strcmp(pszIID, IKtvPokerDBSNGQueuesTable::IID) == 0) {
            *ppTable = static_cast<IKtvPokerDBSNGQueuesTable*>(&queues);
            return true;
        }
        return CFakeHelpersDatabase::QueryAppDBTable(pszIID, ppTable);
    }
    // The production table and not a fake, so the rules that SetUp feeds in are read back through
    // the real record parsing: queue 13 yields the buy-in 200 and queue 14 its tags.
    CKtvPokerDBSNGQueuesTable queues;
};

// The draw as far as the table drives it: its waiting screen, play and jump to the table are recorded.
class CRecordingLottery : public CZentrixLottery {
public:
    using CZentrixLottery::CZentrixLottery;
    // Counts the call and answers with bWaitingScreenWorks. Clearing that flag plays a draw that
    // cannot show its waiting screen, on which the table closes instead of joining.
    bool StartWaitingScreen(const TKtvString<char>&, const CKtvPokerSNGQueueRecord*) override
    {
        ++nWaitingScreens;
        return bWaitingScreenWorks;
    }
    // Counts plays without running an animation, so a test can tell a draw started at once (1)
    // from one still waiting for the background (0).
    bool StartPlay(const CKtvVariant&) override
    {
        ++nPlays;
        return true;
    }
    bool StartTransitionToTable(int32_t nMsLeft) override
    {
        vecTransitions.push_back(nMsLeft);
        return true;
    }
    bool IsActivated() const override { return bActivated; }
    bool IsPlaying() const override { return false; }
    // Keeps each reported count in order. An empty list therefore means that the queue message was
    // not acted upon, which differs from a reported 0 for a full queue.
    void UpdateRequiredPlayersCountInQueue(int32_t nCount) override { vecNeeded.push_back(nCount); }
    // Keeps the values passed and not just a count, so a test can tell no notification at all from
    // a notification with false.
    void OnStageVisibilityChangedNotify(bool bVisible) override { vecVisibility.push_back(bVisible); }
    int nWaitingScreens = 0;
    int nPlays = 0;
    bool bWaitingScreenWorks = true;
    bool bActivated = false;
    std::vector<int32_t> vecTransitions;
    std::vector<int32_t> vecNeeded;
    std::vector<bool> vecVisibility;
};

// The bonus-time item: a game waits for the listed instances, each with its token.
class CBonusTimeItem : public IBonusTimePromotionProviderItem {
public:
    TKtvString<char> GetTheme() override { return "default"; }
    // Compares with the single name in strWaiting: a game waiting for "other" is not available to
    // table "zt000001".
    bool IsBonusGameAvailableForTheTable(const TKtvString<char>& strInstance) override
    {
        return strWaiting == strInstance;
    }
    // Fails for another instance and also for an empty token, leaving strOut untouched. An
    // available game without a token is thus a case of its own: the launch data then carries the
    // instance alone, without a "token" key.
    bool RetrieveBonusGameTokenForTable(const TKtvString<char>& strInstance, TKtvString<char>& strOut) override
    {
        if (strWaiting != strInstance || strToken.empty())
            return false;
        strOut = strToken;
        return true;
    }
    // Records the finished game as instance and queue id, for example "zt000001/12", and ignores
    // the third argument. The answer bChecks tells the table whether a check is under way: true
    // makes the play-again popup wait, false lets it show at once.
    bool NotifyZentrixGameFinished(const TKtvString<char>& strInstance, uint32_t uQueueId, uint64_t) override
    {
        vecChecked.push_back(std::string(strInstance.c_str()) + "/" + std::to_string(uQueueId));
        return bChecks;
    }
    TKtvString<char> strWaiting;
    TKtvString<char> strToken;
    bool bChecks = false;
    // One entry per notification, so a game told again after a pause shows as a second entry.
    std::vector<std::string> vecChecked;
};

// The multiplier-21 item with its opt-in answers.
class CZentrix21Item : public ktvpokertest::CFakeZentrix21Item {
public:
    // Together with the base's bActive this gives the three conditions of the footer test. The
    // defaults, dynamic and with no opt-in outstanding, are those under which an active promotion
    // is announced.
    bool IsPromotionProviderItemActivedDynamically() override { return bDynamic; }
    bool IsPromotionNeedsDynamicActivationByUser(const TKtvString<char>&, bool) override { return bOptIn; }
    bool bDynamic = true;
    bool bOptIn = false;
};

// Adds the bonus-time item to the promotions the base fake already serves, so one service object
// covers the launch, multiplier-21 and bonus-time promotions.
class CPromotions : public ktvpokertest::CFakeMultiplierPromotionsHelper {
public:
    bool QueryProviderItem(const char* pszIID, bool bFlag, void** ppItem) override
    {
        // The pointer is tested first: as long as no test has set an item, a query for the
        // bonus-time interface goes to the base fake like any other.
        if (pBonusTime && std::strcmp(pszIID, IBonusTimePromotionProviderItem::IID) == 0) {
            *ppItem = static_cast<IBonusTimePromotionProviderItem*>(pBonusTime);
            return true;
        }
        return CFakeMultiplierPromotionsHelper::QueryProviderItem(pszIID, bFlag, ppItem);
    }
    // Not owned. The tests point it at an item among their own local variables.
    CBonusTimeItem* pBonusTime = nullptr;
};

// An application object whose configuration values the test sets.
class CBrandApp : public CKtvPokerLibApp {
public:
    // Reports a finished launch without starting anything, so a test can construct the application
    // object for its configuration values alone.
    bool applicationDidFinishLaunching() override { return true; }
    void GetAppVersion(TKtvString<char>& out) override { out = "1.0.0"; }
};

// The real table with its surroundings replaced: the draw, the message boxes and the table state
// are test objects, and protected parts are opened through small setters. What is not overridden
// here runs as in production.
class CZentrixTestTable : public CZentrixTableLibBase {
public:
    // Writes the base's members directly instead of opening the table through the application. The
    // stage, database, tickets and theme are borrowed from the fixture and must outlive the table.
    CZentrixTestTable(libzarn::CStage* pStage, Parameters params, CZentrixDatabase& db, CZentrixTickets& tickets,
                      IKtvAppGlobalThemeService* pTheme)
    {
        m_pMainStage = pStage;
        m_spParameters.Reset(std::move(params));
        m_pTournamentTicketsTable = &tickets;
        m_pQueuesTable = &db.queues;
        m_pTournamentsTable = &db.m_tournaments;
        m_pThemeService = pTheme;
        // With no localizer the tests compare with text keys such as "table.zentrixQueue" and not
        // with sentences of some language.
        m_pLangLocalizer = nullptr;
        // Without a currency formatter the window title shows the bare numbers 100 and 700.
        // Amounts that go through FormatMoney below carry a "$" instead.
        m_spCurrencyFormatter.reset();
        // One draw object held twice: the typed pointer lets a test read its records, and the
        // base's pointer makes the table drive that same object.
        m_spLottery = std::make_shared<CRecordingLottery>(this);
        m_spZentrixLottery = m_spLottery;
    }
    // The interface is taken down here, while the overrides and members of this class still exist;
    // in the base's destructor virtual calls would no longer reach them. The stage pointer is then
    // cleared because the stage belongs to the test.
    ~CZentrixTestTable() override
    {
        DestroyUIComponents();
        m_pMainStage = nullptr;
    }
    // Hands out the scripted state. The state that the table's own feed works on is a different
    // matter and is reached through FedState.
    CKtvPokerDataTableState* GetCurrentTableState() override { return &m_state; }
    // Puts "$" before the raw integer and ignores both format arguments, so 500 reads "$500" with
    // no scaling, grouping or decimals that an expectation would have to follow.
    TKtvString<char> FormatMoney(int64_t nAmount, eMoneyFormat, eSpecialChipsFormat) override
    {
        return TKtvString<char>(("$" + std::to_string(nAmount)).c_str());
    }
    using CZentrixTableLibBase::ShowModalMessageBox;
    using CZentrixTableLibBase::HandleSngEnd;
    // Records the box instead of showing it and keeps its result function, so a test can play the
    // player's answer later. The using declaration above keeps the base's other overloads
    // callable, which this override would otherwise hide.
    void ShowModalMessageBox(const Str&, const Str& strText, int32_t nButtons,
                             const SMessageBoxParameters::ResultFunction& fnResult,
                             const CKtvVariant::VariantVector&, const Str&, uint32_t) override
    {
        // Joins text and button argument into one string to compare, such as "message.QUEUE_CLOSED
        // |1"; the title and the remaining arguments are not recorded.
        vecBoxes.push_back(std::string(strText.c_str()) + " |" + std::to_string(nButtons));
        fnLastResult = fnResult;
    }
    // The base runs first, so a waiting screen created from a layout still receives the text; the
    // record is an addition and not a replacement.
    void ShowWaitingScreenText(const Str& strText) override
    {
        CZentrixTableLibBase::ShowWaitingScreenText(strText);
        vecQueueTexts.push_back(strText.c_str());
    }
    const Parameters& Params() const { return *m_spParameters; }
    void SetHelloTime(std::chrono::steady_clock::time_point tp) { m_tpHello = tp; }
    std::chrono::steady_clock::time_point HelloTime() const { return m_tpHello; }
    // Sets the buy-in without a join. A join takes it from the queue's record, so a test that does
    // not join but depends on the amount must call this.
    void SetQueueBuyIn(int64_t llBuyIn) { m_llQueueBuyIn = llBuyIn; }
    void SetGameTypeLabel(const char* pszLabel) { m_strGameTypeLabel = pszLabel; }
    // The modal and layout stages are the test's stage once a test asks for them.
    libzarn::IStage* GetActiveModalStageByCurrentOrientation() override { return pModalStage; }
    // Null until a test sets it. The buy-in popup then finds no container, and asking for it
    // closes the table, which the opening test uses as its sign that the popup was wanted.
    libzarn::IStage* pModalStage = nullptr;
    libzarn::IStage* GetActiveLayoutStageByCurrentOrientation() override
    {
        // Falls back to the base's answer, unlike the modal stage above, so tests that set no
        // layout stage keep the table's normal lookup.
        return pLayoutStage ? pLayoutStage : CZentrixTableLibBase::GetActiveLayoutStageByCurrentOrientation();
    }
    libzarn::IStage* pLayoutStage = nullptr;
    void SetDefinition(const char* pszName, const CKtvVariant& value) { m_objModuleDef.SetParameter(pszName, value); }
    // The designed variables are one entry of the module definition; a second call sets that entry
    // anew as a whole, so all variables a test needs belong in one call.
    void SetDesignedVariables(const CKtvVariant& vars) { m_objModuleDef.SetParameter("designedViewportVars", vars); }
    void SetOneWindowModeManager(std::shared_ptr<IKtvPokerAppOneWindowModeManager> sp)
    {
        m_spOneWindowModeManager = std::move(sp);
    }
    // Sets the flag alone, without showing or hiding anything, so the turn test can choose the
    // state the table believes it is in.
    void SetStagesShown(bool bShown) { m_bStagesShown = bShown; }
    // The state created by CreateCurrentTableState as the feed received it, not the scripted
    // m_state that GetCurrentTableState returns.
    CKtvPokerDataTableState* FedState() const { return m_stateFeed.GetState(); }

    std::shared_ptr<CRecordingLottery> m_spLottery;
    std::vector<std::string> vecBoxes;
    std::vector<std::string> vecQueueTexts;
    SMessageBoxParameters::ResultFunction fnLastResult;
    CScriptedTableState m_state;
};

// Each test starts with a new database, stage and set of fakes and may open several tables in
// turn. The suite beneath collects the server requests; this class adds the queues, the posted
// window messages and the promotion services.
class ZentrixTableTest : public ktvpokertest::TTableRequestsSuite<ktvpokertest::CFakeTablesManager> {
protected:
    void SetUp() override
    {
        TTableRequestsSuite::SetUp();
        // The database is installed before a test opens its table, since the table and its helpers
        // look the tables up through the factory.
        CKtvPokerLibApplicationFactory::SetAppDatabase(m_spDatabase);
        m_spSender = m_stage.Add(R"({"type": "group", "id": "sender"})");
        // The queues table is filled inside a database-thread scope, which lasts until the end of
        // SetUp and so covers the three updates below.
        const CKtvPokerDBThread::CScope scope;
        // Queues 12, 13 and 14 differ in what the tests need: 12 is Texas at 100, 13 is Omaha at
        // 200 and gets its own waiting text, and 14 carries the tag "flash" in second position.
        m_spDatabase->queues.Update(Json(R"({"sngid": 12, "rules": {"type": "JPSNG", "buyIn": 100, "game": "Texas"}})"),
                                    "rules");
        m_spDatabase->queues.Update(Json(R"({"sngid": 13, "rules": {"type": "JPSNG", "buyIn": 200, "game": "Omaha"}})"),
                                    "rules");
        m_spDatabase->queues.Update(
            Json(R"({"sngid": 14, "rules": {"type": "JPSNG", "buyIn": 50, "tournamentTags": ["x", "flash"]}})"), "rules");
    }
    void TearDown() override
    {
        // The suite goes first, so that messages posted while it shuts down are still in the
        // window when it is drained and do not reach the next test.
        TTableRequestsSuite::TearDown();
        EXPECT_TRUE(ktvpokertest::DrainWindowMessages(ktvpokertest::CHeadlessFramework::RootWindow()));
    }
    // Gives the suite a way to destroy a table whose type it does not know.
    void ReleaseTable() override { m_upTable.reset(); }
    // Parameters for queue 12 under the instance that the payloads in this file name. Without
    // options m_varSpecific keeps its default, which is how a table opened with no open options
    // looks.
    static Parameters Queue(const char* pszSpecific = nullptr)
    {
        Parameters params;
        params.m_nSngId = 12;
        params.m_strInstance = "zt000001";
        if (pszSpecific)
            params.m_varSpecific = Json(pszSpecific);
        return params;
    }
    // The reference returned lasts until the next Open or m_upTable.reset(); a test that opens a
    // second table must not touch the first one afterwards.
    CZentrixTestTable& Open(const Parameters& params)
    {
        // The old table is destroyed before the new one is built. Assignment alone would build the
        // new one first, and for a moment two tables would share the stage.
        m_upTable.reset();
        m_upTable = std::make_unique<CZentrixTestTable>(m_stage.Stage(), params, *m_spDatabase, m_tickets, &m_theme);
        return *m_upTable;
    }
    // Takes the ids of the messages posted so far out of the window, so each call sees just what
    // came since the last one. Tests also call it with the result unused, to drop the messages of
    // the preparation.
    std::vector<int> Posted()
    {
        std::vector<int> vec;
        for (const auto& message : m_stage.m_window.TakeMessages())
            vec.push_back(message.first);
        return vec;
    }
    static int Count(const std::vector<int>& vec, int nId)
    {
        return static_cast<int>(std::count(vec.begin(), vec.end(), nId));
    }
    // Feeds a payload into the table as a server event of the given kind and sub-kind. The result
    // tells whether the table took the event, not whether the payload made sense: malformed queue
    // rows return true as well.
    bool Event(const char* pszPayload, const char* pszKind, const char* pszSubKind)
    {
        return m_upTable->HandleTableEvent(Json(pszPayload), pszKind, pszSubKind, "");
    }
    // The promotions service and the promotion games manager beside the suite's tables manager.
    void ServePromotions()
    {
        // This query replaces the suite's, so it has to serve the tables manager again; without
        // that branch the open-games limit could not be counted. It captures the fixture, which
        // must therefore outlive its use.
        CKtvPokerLibApplicationFactory::SetServiceQuery([this](const char* pszIID, void** ppService) {
            if (std::strcmp(pszIID, IKtvPokerTablesManager::IID) == 0)
                *ppService = static_cast<IKtvPokerTablesManager*>(&m_tablesManager);
            else if (std::strcmp(pszIID, IPromotionsHelperService::IID) == 0)
                *ppService = static_cast<IPromotionsHelperService*>(&m_promotions);
            else if (std::strcmp(pszIID, IKtvPokerPromotionGamesManager::IID) == 0)
                *ppService = static_cast<IKtvPokerPromotionGamesManager*>(&m_games);
            else
                return false;
            return true;
        });
    }

    // Shared ownership, because the application factory is given the same pointer.
    std::shared_ptr<CZentrixDatabase> m_spDatabase = std::make_shared<CZentrixDatabase>();
    CZentrixTickets m_tickets;
    ktvpokertest::CFakeThemeService m_theme;
    CDirectTableStage m_stage{false};
    std::shared_ptr<libzarn::IDisplayObject> m_spSender;
    // Declared after the database, tickets, theme and stage whose addresses the table holds.
    // Members are destroyed in reverse order, so even a table still open at the end goes before
    // them.
    std::unique_ptr<CZentrixTestTable> m_upTable;
    CPromotions m_promotions;
    ktvpokertest::CFakePromotionGamesManager m_games;
};

// Four ways to open queue 12. A skipped popup joins straight away, a resumed table neither joins
// nor asks, and the others ask for the popup, which shows here as one close request because no
// container exists.
TEST_F(ZentrixTableTest, OpeningJoinsAtOnceOnlyWhenThePopupIsSkipped)
{
    struct SCase {
        const char* pszName;
        const char* pszSpecific;
        bool bResumed;
        const char* pszJoin; // null: no join
        int nCloses;         // the popup's container is missing here: asking for it closes the table
    };
    const SCase aCases[] = {
        {"skip with ticket 77", R"({"skipbuyinpopup": 1, "ticket": 77})", false,
         R"({"sngids":[12],"instance":"zt000001","buyInType":"ticket","ticketId":77})", 0},
        {"resumed", R"({"skipbuyinpopup": 1, "ticket": 77})", true, nullptr, 0},
        {"popup wanted", R"({"skipbuyinpopup": 0, "ticket": 77})", false, nullptr, 1},
        {"no options", nullptr, false, nullptr, 1},
    };
    for (const SCase& c : aCases) {
        Parameters params = Queue(c.pszSpecific);
        // Resuming is told by a resume instance in the parameters. It wins over the open options:
        // the same options that join with ticket 77 in the first case send nothing here.
        if (c.bResumed)
            params.m_strResumeInstance = "zt000001";
        // Drops the messages left by the previous case; its close request would otherwise be
        // counted in this one.
        Posted();
        Open(params).OnGameLoadedAndReady();
        const std::vector<std::string> vecJoins = Requests("joinSNGQueues");
        ASSERT_EQ(vecJoins.size(), c.pszJoin ? 1u : 0u) << c.pszName;
        if (c.pszJoin) {
            EXPECT_EQ(KtvJsonStringify(Json(vecJoins[0].c_str()), false).c_str(), Stringify(c.pszJoin)) << c.pszName;
        }
        // The options are used up by the opening, so they cannot make a later opening of the same
        // table skip the popup or spend the ticket again.
        if (!c.bResumed) {
            EXPECT_EQ(m_upTable->Params().m_varSpecific.GetType(), CKtvVariant::Type::NONE) << c.pszName;
        }
        EXPECT_EQ(Count(Posted(), ZRM_KTVPOKERLIB_GAME_MODULE_CLOSE_REQUEST), c.nCloses) << c.pszName;
        EXPECT_FALSE(m_upTable->IsShowBuyInPopupPending()) << c.pszName;
    }
}

// The popup's container exists here, so the table stays open. The opening call shows the popup,
// and the unforced second call finds it open and posts nothing more, which leaves each message at
// a count of 1.
TEST_F(ZentrixTableTest, WithoutOptionsTheBuyInPopupOpensOnceAndAsksForAttention)
{
    m_stage.Add(R"({"type": "group", "id": "zentrixBuyInPopup"})");
    CZentrixTestTable& table = Open(Queue());
    // Without this the container just added would not be found, since the popup is looked for on
    // the modal stage.
    table.pModalStage = m_stage.Stage();
    Posted();
    table.OnGameLoadedAndReady();
    table.ShowSNGBuyInPopup(false);
    const std::vector<int> vecPosted = Posted();
    ASSERT_TRUE(table.GetZentrixBuyInPopup());
    EXPECT_EQ(Count(vecPosted, CZentrixTableLibBase::ZRM_KTVPOKERLIB_ZENTRIX_BUYIN_POPUP_SHOWN), 1);
    EXPECT_EQ(Count(vecPosted, ZRM_KTVPOKERLIB_TABLE_ATTENTION_REQUIRED), 1);
    EXPECT_EQ(Count(vecPosted, ZRM_KTVPOKERLIB_GAME_MODULE_CLOSE_REQUEST), 0);
    EXPECT_TRUE(Requests("joinSNGQueues").empty());
    // Another game after the end opens it again, forced.
    table.ShowSNGBuyInPopup(true);
    EXPECT_EQ(Count(Posted(), CZentrixTableLibBase::ZRM_KTVPOKERLIB_ZENTRIX_BUYIN_POPUP_SHOWN), 1);
}

// The waiting screen comes before the request: when it fails the table closes and the server hears
// nothing, so the player is not left in a queue without a table.
TEST_F(ZentrixTableTest, AFailedWaitingScreenClosesTheTableWithoutJoining)
{
    CZentrixTestTable& table = Open(Queue(R"({"skipbuyinpopup": 1})"));
    table.m_spLottery->bWaitingScreenWorks = false;
    Posted();
    table.OnGameLoadedAndReady();
    EXPECT_TRUE(Requests("joinSNGQueues").empty());
    EXPECT_EQ(Count(Posted(), ZRM_KTVPOKERLIB_GAME_MODULE_CLOSE_REQUEST), 1);
}

// Traces a join request to the message sent. The presence of a "ticket" key decides the way of
// buying, even with the value 0, and the player's setting counts only where the application
// configuration has not switched the extra feature off.
TEST_F(ZentrixTableTest, JoinRequestsFollowTheTicketAndTheExtraSettings)
{
    struct SCase {
        const char* pszName;
        const char* pszRequest;
        const char* pszConfig;   // app configuration "disableJPSNGExtra", null for none
        const char* pszSetting;  // user setting "enableZentrixExtraFeature", null for none
        const char* pszJoin;
        // Stands for two counts: the tickets put in the queue and the "joined" broadcasts, which
        // these cases expect for ticket joins and not for money joins.
        int nTicketsQueued;
    };
    // Ticket 0 buys by ticket but sends no "ticketId". The bare 55 is no map, so it is read as the
    // ticket number and the queue comes from the table's parameters. "disableExtra" appears in one
    // case: the player's setting is false and the configuration is silent.
    const SCase aCases[] = {
        {"ticket 0 is a ticket", R"({"id": 12, "ticket": 0})", nullptr, nullptr,
         R"({"sngids":[12],"instance":"zt000001","buyInType":"ticket"})", 1},
        {"money", R"({"id": 12})", nullptr, nullptr, R"({"sngids":[12],"instance":"zt000001","buyInType":"real"})", 0},
        {"bare ticket number", "55", nullptr, nullptr,
         R"({"sngids":[12],"instance":"zt000001","buyInType":"ticket","ticketId":55})", 1},
        {"extra switched off by the player", R"({"id": 12})", nullptr, "false",
         R"({"sngids":[12],"instance":"zt000001","buyInType":"real","disableExtra":true})", 0},
        {"extra off everywhere wins over the player", R"({"id": 12})", "true", "false",
         R"({"sngids":[12],"instance":"zt000001","buyInType":"real"})", 0},
        {"extra switched on", R"({"id": 13})", "false", "true",
         R"({"sngids":[13],"instance":"zt000001","buyInType":"real"})", 0},
    };
    for (const SCase& c : aCases) {
        // Configuration and settings live in the fixture's database and survive the table, so each
        // case starts by removing what the one before has set.
        m_spDatabase->m_config.m_values = CKtvVariant();
        m_spDatabase->m_settings.RemoveKey("enableZentrixExtraFeature");
        if (c.pszConfig)
            m_spDatabase->m_config.m_values.AddToMap("disableJPSNGExtra", Json(c.pszConfig));
        if (c.pszSetting)
            m_spDatabase->m_settings.Set("enableZentrixExtraFeature", Json(c.pszSetting));
        m_tickets.vecQueued.clear();
        // The witness must exist before the join to see its broadcast, and a new one per case
        // keeps the counts apart.
        ktvpokertest::CBroadcastWitness witness;
        Open(Queue()).JoinServerQueue(Json(c.pszRequest));
        const std::vector<std::string> vecJoins = Requests("joinSNGQueues");
        ASSERT_EQ(vecJoins.size(), 1u) << c.pszName;
        EXPECT_EQ(KtvJsonStringify(Json(vecJoins[0].c_str()), false).c_str(), Stringify(c.pszJoin)) << c.pszName;
        EXPECT_EQ(static_cast<int>(m_tickets.vecQueued.size()), c.nTicketsQueued) << c.pszName;
        int nJoined = 0;
        // Each comparison adds 0 or 1, so nJoined counts the matching broadcasts and passes over
        // the others.
        for (const auto& message : witness.Collect())
            nJoined += message.id == ZRM_KTVPOKERLIB_SNG_QUEUE_JOINED;
        EXPECT_EQ(nJoined, c.nTicketsQueued) << c.pszName;
    }
    // The queue's record gives the buy-in the labels and the title show.
    EXPECT_EQ(m_upTable->GetQueueBuyIn(), 200);
    // The table was opened for queue 12 and the last case asked for 13: the join moves the table's
    // parameters to the requested queue.
    EXPECT_EQ(m_upTable->Params().m_nSngId, 13);
}

// A confirmation is spent by the join it causes. The second identical one sends no request and
// queues no ticket; it takes a play-again answer to make the table ready for one more.
TEST_F(ZentrixTableTest, ADoubleConfirmationJoinsOnceAndPlayAgainJoinsAgain)
{
    CZentrixTestTable& table = Open(Queue());
    const CKtvVariant confirmation = Json(R"({"id": 12, "ticket": 9})");
    // A result of 0 means that the message was handled. The repeated confirmation below returns 0
    // as well, so being ignored as a join is not reported as an unknown message.
    EXPECT_EQ(table.OnMessage(m_spSender.get(), CZentrixBuyInPopup::ZRM_KTVPOKERLIB_ZENTRIX_BUYIN_CONFIRMED, confirmation), 0);
    EXPECT_EQ(table.OnMessage(m_spSender.get(), CZentrixBuyInPopup::ZRM_KTVPOKERLIB_ZENTRIX_BUYIN_CONFIRMED, confirmation), 0);
    EXPECT_EQ(Requests("joinSNGQueues").size(), 1u);
    EXPECT_EQ(m_tickets.vecQueued, std::vector<uint64_t>{9});
    // The play-again answer posts one more confirmation, which joins once more.
    Posted();
    // Answer 4 is the play-again choice. It posts the confirmation and does not join by itself, so
    // the join takes the same path as one from the buy-in popup.
    table.OnSngEndedConfirmBoxResult(4, confirmation);
    EXPECT_EQ(Count(m_stage.Deliver(table), CZentrixBuyInPopup::ZRM_KTVPOKERLIB_ZENTRIX_BUYIN_CONFIRMED), 1);
    table.OnMessage(m_spSender.get(), CZentrixBuyInPopup::ZRM_KTVPOKERLIB_ZENTRIX_BUYIN_CONFIRMED, confirmation);
    // Still one request, although the confirmation was posted and also handed over directly. The
    // earlier request is not counted again, because Requests had already taken it.
    EXPECT_EQ(Requests("joinSNGQueues").size(), 1u);
    // The popup closed without buying: the table closes.
    Posted();
    table.OnMessage(m_spSender.get(), CZentrixBuyInPopup::ZRM_KTVPOKERLIB_ZENTRIX_BUYIN_RESULT_AT_TABLE, CKtvVariant());
    EXPECT_EQ(Count(Posted(), ZRM_KTVPOKERLIB_GAME_MODULE_CLOSE_REQUEST), 1);
}

// A row of "queues" holds the queue id, the players present and the players required, and the
// table reports the difference: [12, 3, 6] needs 6 - 3 = 3.
TEST_F(ZentrixTableTest, QueueStateShowsThePlayersStillNeeded)
{
    struct SCase {
        const char* pszPayload;
        const char* pszText; // null: nothing shown
        int nNeeded;
    };
    // [12, 7, 6] would give -1 and is held at 0. Queue 13 is an Omaha queue, which changes the
    // text key, and needs 6 - 1 = 5. A row of two numbers, a row that is no list and a message for
    // another instance show nothing.
    const SCase aCases[] = {
        {R"({"instance": "zt000001", "queues": [[12, 3, 6]]})", "table.zentrixQueue", 3},
        {R"({"instance": "zt000001", "queues": [[12, 7, 6]]})", "table.zentrixQueue", 0},
        {R"({"instance": "zt000001", "queues": [[13, 1, 6]]})", "table.zentploQueue", 5},
        {R"({"instance": "zt000001", "queues": [[12, 3]]})", nullptr, 0},
        {R"({"instance": "zt000001", "queues": [7]})", nullptr, 0},
        {R"({"instance": "other", "queues": [[12, 3, 6]]})", nullptr, 0},
    };
    for (const SCase& c : aCases) {
        CZentrixTestTable& table = Open(Queue());
        // True in the malformed and foreign cases too: the event counts as handled even when
        // nothing is shown for it.
        EXPECT_TRUE(Event(c.pszPayload, "notify", "sngqueue")) << c.pszPayload;
        EXPECT_EQ(table.vecQueueTexts, c.pszText ? std::vector<std::string>{c.pszText} : std::vector<std::string>{})
            << c.pszPayload;
        EXPECT_EQ(table.m_spLottery->vecNeeded,
                  c.pszText ? std::vector<int32_t>{c.nNeeded} : std::vector<int32_t>{})
            << c.pszPayload;
        // Waiting in a queue asks nothing of the player, so the table must not claim attention
        // while the count changes.
        EXPECT_FALSE(table.IsActionRequired()) << c.pszPayload;
    }
}

// Missing funds get a text of their own with a button argument of 2. Another code becomes
// "message." plus the code with the argument 1, and the player's answer to that box closes the
// table.
TEST_F(ZentrixTableTest, QueueErrorsAreToldAndTheGenericOneClosesTheTable)
{
    struct SCase {
        const char* pszPayload;
        const char* pszBox;
        bool bAnswerCloses;
    };
    const SCase aCases[] = {
        {R"({"instance": "zt000001", "queues": [], "errorcode": "INSUFFICIENT_FUNDS"})",
         "message.INSUFFICIENT_FUNDS_MAKE_DEPOSIT |2", false},
        {R"({"instance": "zt000001", "queues": [], "errorcode": "QUEUE_CLOSED", "phs": ["x"]})", "message.QUEUE_CLOSED |1",
         true},
    };
    for (const SCase& c : aCases) {
        CZentrixTestTable& table = Open(Queue());
        Event(c.pszPayload, "notify", "sngqueue");
        // An assertion that ends the test on failure, because the next step calls the result
        // function that only a shown box has left behind.
        ASSERT_EQ(table.vecBoxes, std::vector<std::string>{c.pszBox}) << c.pszPayload;
        Posted();
        if (c.bAnswerCloses) {
            // Plays the player's answer. The messages were taken just before, so the close request
            // counted next comes from the answer and not from showing the box.
            table.fnLastResult(0, CKtvVariant());
            EXPECT_EQ(Count(Posted(), ZRM_KTVPOKERLIB_GAME_MODULE_CLOSE_REQUEST), 1) << c.pszPayload;
        }
    }
}

// Left without its closing brace so that a test can add fields before closing it. The elimination
// order ends with index 1, the mode worth 400. The prizes add up to the total: 500 for place 1 and
// 100 each for places 2 and 3 make 700.
constexpr const char* kDraw = R"({"eliminationOrder": [0, 1], "modeList": [{"value": 1000}, {"value": 400}],
    "totalPrizes": {"value": 700, "prizes": [{"prize": {"value": 500}, "first": 1, "last": 1},
                                            {"prize": {"value": 100}, "first": 2, "last": 3}]},
    "totalIntroTime": 9000)";

// The first argument is added inside the draw's details, the second beside them at the top level
// of the hello. Each must begin with a comma, or the text is no longer valid JSON.
std::string Hello(const std::string& strDetailsTail, const char* pszTail = R"(, "lotteryactive": true)")
{
    return std::string(R"({"instance": "zt000001", "lotteryDetails": )") + kDraw + strDetailsTail + "}" + pszTail + "}";
}

// An active draw on a table that was not resumed plays at once. The two prize ranges are spread
// into one entry per place, so the range from 2 to 3 gives 100 twice and the places text names
// both.
TEST_F(ZentrixTableTest, DrawDataFromTheHello)
{
    CZentrixTestTable& table = Open(Queue());
    Event(Hello("").c_str(), "hello", "init");
    EXPECT_EQ(table.m_spLottery->nPlays, 1);
    EXPECT_EQ(table.GetTableBackgroundId(CKtvVariant()), CZentrixTableLibBase::DEFAULT_BACKGROUND_ID);
    // The table falls back to the default background, but the hand history leaves the key out
    // instead of storing that default as if the server had sent it.
    EXPECT_EQ(table.GetHandHistoryDrawData().GetFromMap("background"), nullptr);
    EXPECT_EQ(table.GetPrizesByPlace(), (std::vector<int64_t>{500, 100, 100}));
    EXPECT_EQ(std::string(table.GetPlacesText().c_str()), "1st $500 2nd $100 3rd $100");
    EXPECT_EQ(table.GetDrawPrizeData().llTotalValue, 700);
    // The total beats the drawn mode (400) only when an extra multiplier was bought: here it was.
    EXPECT_TRUE(table.IsExtraFeatureIndicatorWanted());
    EXPECT_EQ(table.GetPrizeForPlace(1), 500);
    EXPECT_EQ(table.GetPrizeForPlace(3), 100);
    // Places count from 1. Place 0 and place 4, on either side of the three paid places, give 0
    // and do not read outside the list.
    EXPECT_EQ(table.GetPrizeForPlace(0), 0);
    EXPECT_EQ(table.GetPrizeForPlace(4), 0);
}

// The background comes from the draw, after a possible replacement by the theme. The two colours
// come from the theme where it has an entry for background and multiplier, and otherwise from the
// draw's "colorCode".
TEST_F(ZentrixTableTest, BackgroundAndColoursOfTheDraw)
{
    struct SCase {
        const char* pszName;
        const char* pszTail;    // added to the draw details
        const char* pszTheme;   // the theme's "zentrixData", null for none
        int64_t llBuyIn;
        int32_t nBackground;
        uint32_t uHighlight, uText;
    };
    // The first part of "colorCode" is the highlight and the second the text; a missing or
    // unreadable part gives 0 without spoiling the other. The theme's decimal numbers are the same
    // kind of colours: 4278190082 is 0xff000002. The expected 9000 is the default background's id.
    const SCase aCases[] = {
        {"no background", "", nullptr, 100, 9000, 0, 0},
        {"background replaced by the theme", R"(, "background": 7)", R"({"backgroundReplacement": {"7": 8}})", 100, 8, 0, 0},
        {"two colour parts", R"(, "colorCode": "ff102030;ff405060")", nullptr, 100, 9000, 0xff102030u, 0xff405060u},
        {"one colour part", R"(, "colorCode": "ff102030")", nullptr, 100, 9000, 0xff102030u, 0},
        {"not a colour", R"(, "colorCode": "zz;ff405060")", nullptr, 100, 9000, 0, 0xff405060u},
        // The multiplier key is 700 x 100 / 100 = 700.
        {"theme colours by multiplier", R"(, "background": 7, "colorCode": "ff000001")",
         R"({"tableColorCodes": {"7": {"700": [4278190082, 4278190083]}}})", 100, 7, 0xff000002u, 0xff000003u},
        {"no buy-in skips the theme", R"(, "background": 7, "colorCode": "ff000001")",
         R"({"tableColorCodes": {"7": {"0": [4278190082, 4278190083]}}})", 0, 7, 0xff000001u, 0},
    };
    for (const SCase& c : aCases) {
        // The theme belongs to the fixture, so the previous case's "zentrixData" has to go before
        // this case sets its own or none.
        m_theme.m_properties = CKtvVariant();
        if (c.pszTheme)
            m_theme.m_properties.AddToMap("zentrixData", Json(c.pszTheme));
        CZentrixTestTable& table = Open(Queue());
        // No join happens in this test, so the buy-in is set by hand. It is the divisor of the
        // multiplier key, which is why a buy-in of 0 leaves the theme aside and keeps the draw's
        // own colour.
        table.SetQueueBuyIn(c.llBuyIn);
        table.HandleLotteryStartMessage(Json((std::string(kDraw) + c.pszTail + "}").c_str()));
        EXPECT_EQ(table.GetTableBackgroundId(CKtvVariant()), c.nBackground) << c.pszName;
        EXPECT_EQ(table.GetHighlightColor(), c.uHighlight) << c.pszName;
        EXPECT_EQ(table.GetBackgroundTextColor(), c.uText) << c.pszName;
        // The hand history gets the table's colour exactly when there is a highlight. In the case
        // "zz;ff405060" the text colour exists and the highlight is 0, so nothing is stored.
        EXPECT_EQ(table.GetHandHistoryDrawData().GetFromMap("colorCodeTableBack") != nullptr, c.uHighlight != 0)
            << c.pszName;
    }
}

// A prize entry adds one place per number from "first" to "last". The range is checked before it
// is filled, so a hostile or broken one cannot make the list grow without bound.
TEST_F(ZentrixTableTest, PrizeRangesAreBoundedAndInvalidOnesAddNothing)
{
    struct SCase {
        const char* pszEntry;
        size_t nPlaces;
    };
    // 1000 places are the most one entry may add: 1 to 1001 is refused as a whole and not cut to
    // 1000. The last range but one spans 2^32 numbers, more than 32-bit arithmetic can hold. A
    // negative value is refused, a value of 0 or a missing prize is not.
    const SCase aCases[] = {
        {R"({"prize": {"value": 100}, "first": 2, "last": 3})", 2},
        {R"({"prize": {"value": 100}, "first": 3, "last": 2})", 0},
        {R"({"prize": {"value": -1}, "first": 1, "last": 1})", 0},
        {R"({"prize": {"value": 0}, "first": 1, "last": 1000})", 1000},
        {R"({"prize": {"value": 5}, "first": 1, "last": 1001})", 0},
        {R"({"prize": {"value": 5}, "first": -2147483648, "last": 2147483647})", 0},
        {R"({"first": 1, "last": 1})", 1},
    };
    for (const SCase& c : aCases) {
        CZentrixTestTable& table = Open(Queue());
        table.HandlePrizeInfo(std::make_shared<CKtvVariant>(Json(c.pszEntry)));
        // The entry for places 2 and 3 alone gives a list of 2: entries are appended in order,
        // without a gap for a place that was not named.
        EXPECT_EQ(table.GetPrizesByPlace().size(), c.nPlaces) << c.pszEntry;
    }
}

// A table resumed during the draw does not start it from the beginning. It shows a text and works
// out how much of the introduction is left for when the background is ready.
TEST_F(ZentrixTableTest, AResumedHelloWaitsForTheBackgroundWithTheTimeLeft)
{
    struct SCase {
        const char* pszName;
        const char* pszTail;
        int nElapsedMs;
        int32_t nRemaining;
    };
    // The time left is 9000 for the introduction, less 2000 already run at the hello, less 3000
    // since then: 4000. After 60000 ms the result would be negative and is held at 0. A draw that
    // is not active has nothing left, whatever its running time says.
    const SCase aCases[] = {
        {"running for 2 s", R"(, "lotteryactive": true, "lotteryrunning": 2000)", 3000, 4000},
        {"not active", R"(, "lotteryactive": false, "lotteryrunning": 2000)", 3000, 0},
        {"hello long ago", R"(, "lotteryactive": true, "lotteryrunning": 2000)", 60000, 0},
    };
    for (const SCase& c : aCases) {
        Parameters params = Queue();
        params.m_strResumeInstance = "zt000001";
        CZentrixTestTable& table = Open(params);
        Event(Hello("", c.pszTail).c_str(), "hello", "init");
        EXPECT_EQ(table.m_spLottery->nPlays, 0) << c.pszName;
        EXPECT_EQ(table.vecQueueTexts, std::vector<std::string>{"table.tournamentWillStartShortly"}) << c.pszName;
        EXPECT_EQ(table.GetDrawIntroLength(), 9000) << c.pszName;
        // The moment asked about is counted from the table's stored hello time, so the result does
        // not depend on how long the test itself takes.
        EXPECT_EQ(table.GetRemainingIntroTimeMs(table.HelloTime() + std::chrono::milliseconds(c.nElapsedMs)),
                  c.nRemaining)
            << c.pszName;
    }
}

// The title grows with what is known: buy-in and game type first, the prize pool once the draw has
// told it, and blinds and tournament number when the table belongs to a tournament.
TEST_F(ZentrixTableTest, WindowTitleWithAndWithoutATournament)
{
    m_spDatabase->m_tournaments.m_data[4711] = Json(R"({"buyIn": 100, "sb": 10, "bb": 20})");
    CZentrixTestTable& table = Open(Queue());
    table.SetGameTypeLabel("Multi");
    table.SetQueueBuyIn(100);
    EXPECT_EQ(std::string(table.BuildWindowTitle().c_str()), "100 Multi");
    table.HandleLotteryStartMessage(Json((std::string(kDraw) + "}").c_str()));
    EXPECT_EQ(std::string(table.BuildWindowTitle().c_str()), "100 Multi - tournamentDetails.prizePool 700");
    Parameters params = Queue();
    params.m_uSngTournamentId = 4711;
    // Opening this table destroys the first one, so "table" must not be used from here on. No
    // buy-in is set by hand this time: the 100 in the title comes from the tournament's record.
    CZentrixTestTable& inTournament = Open(params);
    inTournament.SetGameTypeLabel("Multi");
    inTournament.HandleLotteryStartMessage(Json(R"({"totalPrizes": {"value": 1000}})"));
    EXPECT_EQ(std::string(inTournament.BuildWindowTitle().c_str()),
              "100 Multi - $10/$20  - tournamentDetails.prizePool 1000 (4711)");
}

// The factor is 5: with a buy-in of 100 a prize of 500 celebrates and 499 does not. With a buy-in
// of -5 the threshold would be -25, which a prize of 0 exceeds, so the separate rule that nothing
// won never celebrates is needed.
TEST_F(ZentrixTableTest, CelebrationFollowsTheBuyInFactor)
{
    struct SCase {
        int64_t llBuyIn, llPrize;
        bool bCelebration;
    };
    // With no buy-in every prize celebrates, the factor times nothing being nothing; nothing won never does.
    const SCase aCases[] = {{100, 500, true}, {100, 499, false}, {0, 0, false}, {0, 1, true}, {-5, 0, false}};
    for (const SCase& c : aCases) {
        CZentrixTestTable& table = Open(Queue());
        table.SetQueueBuyIn(c.llBuyIn);
        EXPECT_EQ(table.IsCelebrationPrize(c.llPrize), c.bCelebration) << c.llBuyIn << " " << c.llPrize;
    }
}

// Button 3 closes this table first when the open games are at their limit, counted by the one-window manager
// where there is one; a bonus-time game already running opens no new window, so nothing closes.
TEST_F(ZentrixTableTest, BonusTimeAtTheOpenGamesLimitMakesRoomFirst)
{
    // Taken from the factory and not written as a number, so the cases stay at and just below the
    // limit when the limit changes.
    const int64_t llLimit = CKtvPokerLibApplicationFactory::GetMaximumOpenedGameModulesCount();
    struct SCase {
        int64_t llTables;
        int64_t llOneWindow;  // -1: no one-window manager
        bool bLaunched;
        const char* pszToken;
        bool bCloses;
        const char* pszGameData;
    };
    // The fourth case has the tables manager at the limit and the one-window manager one below:
    // the latter's count decides and nothing closes. The third is its mirror, with no tables
    // counted and the one-window manager at the limit.
    const SCase aCases[] = {
        {llLimit, -1, false, "", true, R"({"instance":"zt000001"})"},
        {llLimit - 1, -1, false, "", false, R"({"instance":"zt000001"})"},
        {0, llLimit, false, "", true, R"({"instance":"zt000001"})"},
        {llLimit, llLimit - 1, false, "", false, R"({"instance":"zt000001"})"},
        {llLimit, -1, true, "", false, R"({"instance":"zt000001"})"},
        {0, -1, false, "tok-9", false, R"({"instance":"zt000001","token":"tok-9"})"},
    };
    ServePromotions();
    CBonusTimeItem bonus;
    m_promotions.pBonusTime = &bonus;
    for (const SCase& c : aCases) {
        bonus.strWaiting = "zt000001";
        bonus.strToken = c.pszToken;
        m_games.vecRunning = c.bLaunched ? std::vector<std::string>{"bonustime"} : std::vector<std::string>{};
        m_tablesManager.m_nOpened = static_cast<uint32_t>(c.llTables);
        CZentrixTestTable& table = Open(Queue());
        if (c.llOneWindow >= 0) {
            auto spOneWindow = std::make_shared<ktvpokertest::CFakeOneWindowModeManager>();
            spOneWindow->m_nOpened = c.llOneWindow;
            table.SetOneWindowModeManager(spOneWindow);
        }
        // Drops what opening the table has posted, so that a close request counted below comes
        // from the button.
        Posted();
        ktvpokertest::CBroadcastWitness witness;
        table.OnSngEndedConfirmBoxResult(3, CKtvVariant());
        EXPECT_EQ(Count(Posted(), ZRM_KTVPOKERLIB_GAME_MODULE_CLOSE_REQUEST), c.bCloses ? 1 : 0) << c.llTables;
        std::vector<std::string> vecLaunches;
        for (const auto& message : witness.Collect())
            if (message.id == 110270)
                vecLaunches.push_back(KtvJsonStringify(message.payload, false).c_str());
        // The game is launched exactly once in each case, also when the table closes: making room
        // comes in addition to the launch and does not replace it.
        ASSERT_EQ(vecLaunches.size(), 1u) << c.llTables;
        EXPECT_EQ(vecLaunches[0], std::string(R"({"promoGameData":)") + c.pszGameData + R"(,"promoGameId":"bonustime"})");
    }
}

// A bonus-time game won at the table keeps it open, queued or not, and the play-again popup offers it.
TEST_F(ZentrixTableTest, AWaitingBonusGameKeepsTheTableAndIsOffered)
{
    ServePromotions();
    CBonusTimeItem bonus;
    m_promotions.pBonusTime = &bonus;
    m_stage.Add(R"({"type": "group", "id": "zentrixPlayAgainPopup"})");
    for (const char* pszWaiting : {"zt000001", "other"}) {
        // The second pass lets a game wait for another table's instance. It must neither hold this
        // table open nor be offered here.
        bonus.strWaiting = pszWaiting;
        const bool bHere = std::string(pszWaiting) == "zt000001";
        CZentrixTestTable& table = Open(Queue());
        EXPECT_EQ(table.CanCloseOpenedNotInQueueTable(), !bHere) << pszWaiting;
        EXPECT_EQ(table.CanCloseQueuedTable(), !bHere) << pszWaiting;
        table.CreateTournamentPlayAgainPopup(m_stage.Stage());
        // The result list holds the place and the amount won: place 2 and 100.
        table.ShowSNGPlayAgainPopup("message.SNG_FINISHED", Json("[2, 100]").AsVector(), {}, "");
        EXPECT_EQ(table.GetLastPlayAgainData().bBonusPromotionShown, bHere) << pszWaiting;
    }
}

// While the bonus-time promotion checks the finished game the play-again popup waits, and the table stays: until the
// check answers or the table's delay (5 s) runs out, whichever comes first; a pause restarts the delay and the check.
TEST_F(ZentrixTableTest, ThePlayAgainPopupWaitsForTheBonusTimeCheckOfTheGame)
{
    ServePromotions();
    CBonusTimeItem bonus;
    m_promotions.pBonusTime = &bonus;
    m_stage.Add(R"({"type": "group", "id": "zentrixPlayAgainPopup"})");
    // Five ways for the wait to end. OtherAnswer gets a reply about a different table and must
    // still run out the delay, and NoCheck has nothing to wait for.
    enum class EEnd { Delay, Answer, OtherAnswer, PauseThenDelay, NoCheck };
    for (const EEnd eEnd : {EEnd::Delay, EEnd::Answer, EEnd::OtherAnswer, EEnd::PauseThenDelay, EEnd::NoCheck}) {
        const int nCase = static_cast<int>(eEnd);
        bonus.bChecks = eEnd != EEnd::NoCheck;
        bonus.vecChecked.clear();
        CZentrixTestTable& table = Open(Queue());
        table.CreateTournamentPlayAgainPopup(m_stage.Stage());
        ASSERT_TRUE(table.GetTournamentPlayAgainPopup());
        // Place 3 without a prize. The place is checked again at the end, so the result list has
        // to survive the wait and reach the popup.
        table.HandleSngEnd("ELIMINATED", Json("[3, 0]").AsVector());
        EXPECT_EQ(bonus.vecChecked, std::vector<std::string>{"zt000001/12"}) << nCase;
        // Looks the popup up and asks its visibility at each call, so the same expression can be
        // used before, during and after the wait.
        auto shown = [&] { return table.GetTournamentPlayAgainPopup()->GetVisible(); };
        if (eEnd == EEnd::NoCheck) {
            EXPECT_TRUE(shown()) << "nothing to wait for";
            EXPECT_TRUE(table.CanCloseOpenedNotInQueueTable());
            continue;
        }
        EXPECT_FALSE(shown()) << nCase;
        EXPECT_FALSE(table.CanCloseOpenedNotInQueueTable()) << nCase;
        EXPECT_FALSE(table.CanCloseQueuedTable()) << nCase;
        if (eEnd == EEnd::Answer || eEnd == EEnd::OtherAnswer) {
            CKtvVariant answer;
            // The answer is matched by instance: "zt000002" leaves the popup hidden, although the
            // message is the same.
            answer.AddToMap("instance", eEnd == EEnd::Answer ? "zt000001" : "zt000002");
            table.OnMessage(nullptr, IBonusTimePromotionProviderItem::ZRM_KTVPOKERLIB_BONUSTIME_TOKEN_STATUS_VERIFIED,
                            answer);
            EXPECT_EQ(shown(), eEnd == EEnd::Answer) << nCase;
        }
        if (eEnd == EEnd::PauseThenDelay) {
            table.OnAppPauseEventHandler(nullptr);
            // 6000 ms would be past the delay of 5000, so a delay that kept running through the
            // pause would show the popup here.
            m_stage.Advance(6000);
            m_stage.Deliver(table);
            EXPECT_FALSE(shown()) << "the pause holds the delay";
            table.OnAppResumeEventHandler(nullptr);
            EXPECT_EQ(bonus.vecChecked.size(), 2u) << "the game is told again";
        }
        // 4990 ms keeps just under the delay, and the 20 ms that follow bring it to 5010 and past
        // it. After a pause the same two steps hold, which proves that the delay restarts in full
        // and not with a remainder.
        m_stage.Advance(4990);
        m_stage.Deliver(table);
        // With the answer for this table the popup is already up; in the other cases it must still
        // be hidden 10 ms before the end.
        EXPECT_EQ(shown(), eEnd == EEnd::Answer) << nCase;
        m_stage.Advance(20);
        m_stage.Deliver(table);
        EXPECT_TRUE(shown()) << nCase;
        // Once the popup shows, the wait no longer holds the table, so closing is allowed again.
        EXPECT_TRUE(table.CanCloseOpenedNotInQueueTable()) << nCase;
        EXPECT_EQ(table.GetLastPlayAgainData().nPlace, 3) << nCase;
        m_upTable.reset();
    }
}

// In one window the replayer takes the table's place, so choosing it closes the popup; beside the table it stays.
TEST_F(ZentrixTableTest, ThePlayAgainPopupClosesForTheReplayerOnlyInOneWindow)
{
    m_stage.Add(R"({"type": "group", "id": "zentrixPlayAgainPopup"})");
    for (const bool bOneWindow : {false, true}) {
        CZentrixTestTable& table = Open(Queue());
        // The presence of a one-window manager is all that tells the table it runs in one window;
        // the fake's other values do not matter here.
        if (bOneWindow)
            table.SetOneWindowModeManager(std::make_shared<ktvpokertest::CFakeOneWindowModeManager>());
        table.CreateTournamentPlayAgainPopup(m_stage.Stage());
        table.ShowSNGPlayAgainPopup("message.SNG_FINISHED", Json("[2, 100]").AsVector(), {}, "");
        EXPECT_EQ(table.GetLastPlayAgainData().bCloseOnReplayer, bOneWindow);
        m_upTable.reset();
    }
}

// The footer tells of the launch promotion when it runs and is not time-based; otherwise of the multiplier-21
// promotion when that runs without waiting for the player's opt-in; otherwise the given text stays bare.
TEST_F(ZentrixTableTest, PlayAgainFooterFollowsThePromotionsThatRun)
{
    struct SCase {
        bool bLaunch, bLaunchTimeBased, bZentrix21, bActive, bDynamic, bOptIn;
        const char* pszText;
        const char* pszImage;
    };
    // The expected letter tells the source: "L" the launch promotion, "T" the multiplier-21 one,
    // "G" the text given by the caller, which comes with no image. In the fifth case a time-based
    // launch promotion is passed over and the next one speaks.
    const SCase aCases[] = {
        {false, false, true, true, true, false, "T", R"({"b":2})"},
        {false, false, true, true, true, true, "G", "{}"},
        {false, false, true, false, true, false, "G", "{}"},
        {false, false, true, true, false, false, "G", "{}"},
        {true, true, true, true, true, false, "T", R"({"b":2})"},
        {true, false, false, false, false, false, "L", R"({"a":1})"},
        {false, false, false, false, false, false, "G", "{}"},
    };
    ServePromotions();
    m_stage.Add(R"({"type": "group", "id": "zentrixPlayAgainPopup"})");
    for (const SCase& c : aCases) {
        ktvpokertest::CFakeZentrixPromoItem launch;
        launch.bTimeBased = c.bLaunchTimeBased;
        CZentrix21Item zentrix21;
        zentrix21.bActive = c.bActive;
        zentrix21.bDynamic = c.bDynamic;
        zentrix21.bOptIn = c.bOptIn;
        // Null means that the promotion does not exist at all, which differs from one that exists
        // and is not active, as in the third case.
        m_promotions.pZentrix = c.bLaunch ? &launch : nullptr;
        m_promotions.pZentrix21 = c.bZentrix21 ? &zentrix21 : nullptr;
        CZentrixTestTable& table = Open(Queue());
        table.SetDesignedVariables(Json(R"({"playAgainPopupFooterConfiguration": {
            "zentrixpromo": {"text": "L", "imageObjProps": {"a": 1}},
            "zentrix21": {"text": "T", "imageObjProps": {"b": 2}}}})"));
        table.CreateTournamentPlayAgainPopup(m_stage.Stage());
        table.ShowSNGPlayAgainPopup("message.SNG_FINISHED", Json("[2, 100]").AsVector(), {}, "G");
        const CZentrixTableLibBase::SPlayAgainShowData& data = table.GetLastPlayAgainData();
        EXPECT_EQ(std::string(data.strBottomInfoText.c_str()), c.pszText) << c.bLaunch << c.bZentrix21 << c.bOptIn;
        EXPECT_EQ(std::string(KtvJsonStringify(data.varBottomImageProperties, false).c_str()), c.pszImage)
            << c.bLaunch << c.bZentrix21 << c.bOptIn;
        // The promotion items are locals of this pass, so the table is destroyed while they still
        // exist.
        m_upTable.reset();
    }
}

// Before the first hand the tournament's big blind stands for the hand's (in hundredths), and only then.
TEST_F(ZentrixTableTest, TheTournamentsBigBlindIsCachedUntilAHandTellsIt)
{
    // The record gives the blind as 2000 and the table caches 2000 / 100 = 20. The later 4000
    // would make 40, but a value is already cached and stays.
    Parameters params = Queue();
    params.m_uSngTournamentId = 4711;
    m_spDatabase->m_tournaments.m_data[4711] = Json(R"({"sb": 1000, "bb": 2000})");
    CZentrixTestTable& table = Open(params);
    table.CreateCurrentTableState();
    // Creating the state caches nothing by itself; the value arrives with the first tournament
    // update.
    EXPECT_EQ(table.GetCachedHandBigBlindValue(), 0);
    table.OnTournamentDataUpdatedEventHandler(nullptr);
    EXPECT_EQ(table.GetCachedHandBigBlindValue(), 20);
    m_spDatabase->m_tournaments.m_data[4711] = Json(R"({"sb": 2000, "bb": 4000})");
    table.OnTournamentDataUpdatedEventHandler(nullptr);
    EXPECT_EQ(table.GetCachedHandBigBlindValue(), 20) << "a cached blind is not replaced by the tournament's";
    ASSERT_TRUE(table.FedState());
    EXPECT_EQ(table.FedState()->GetTableType(), POKER_TABLE_TYPE_ZENTRIX);
}

// A turn while the stages are hidden leaves the draw silent; once shown, a turn lets it be heard.
TEST_F(ZentrixTableTest, ATurnWakesTheDrawOnlyWhileTheStagesShow)
{
    // The draw is told of visibility through a turn only, and the first turn with hidden stages
    // must leave no record at all, not even a false.
    CZentrixTestTable& table = Open(Queue());
    table.SetStagesShown(false);
    table.ShowStagesByDeviceOrientation(CZentrixTableLibBase::ORIENTATION_LANDSCAPE);
    EXPECT_TRUE(table.m_spLottery->vecVisibility.empty());
    table.SetStagesShown(true);
    table.ShowStagesByDeviceOrientation(CZentrixTableLibBase::ORIENTATION_LANDSCAPE);
    EXPECT_EQ(table.m_spLottery->vecVisibility, std::vector<bool>{true});
}

// The application's brand chooses the table's definition files.
TEST_F(ZentrixTableTest, TheBrandChoosesTheDefinitionFiles)
{
    for (const bool bMorvane : {true, false}) {
        // Created before the table, so its configuration value is there when the table asks for
        // the brand; the table itself is never handed this object.
        CBrandApp app;
        if (bMorvane)
            app.AddConfigValue("BRAND_USES_MORVANE", CKtvVariant(true));
        CZentrixTestTable& table = Open(Queue());
        const std::string strPrefix = bMorvane ? "morvane" : "zentrix";
        EXPECT_EQ(std::string(table.GetDefinitionPrefix().c_str()), strPrefix);
        // Without the brand's file in the bundle the table plays on the sit-and-go layout, never the other brand's.
        const std::string strOther = bMorvane ? "zentrix" : "morvane";
        // Asks that the other brand's name is absent from the path, which holds for the brand's
        // own file as well as for the common layout it falls back to.
        EXPECT_EQ(std::string(table.GetTableDefinitionPath().c_str()).find(strOther), std::string::npos);
        // Closes the table while this pass's application object still exists.
        m_upTable.reset();
    }
}

// The second result number agrees with the draw's prize for the place in each case, so the amount
// shown is the same by either source. Place 0 and place 4 have no prize and give 0.
TEST_F(ZentrixTableTest, PlayAgainCarriesThePrizeOfThePlace)
{
    struct SCase {
        const char* pszResults;
        int64_t llBuyIn;
        int64_t llWon;
        int32_t nTrophy;
    };
    // The trophy follows the celebration rule: 500 reaches five times the buy-in of 100 and 100
    // does not. In the last case the buy-in is 0, so the same 100 earns one.
    const SCase aCases[] = {
        {R"([1, 500])", 100, 500, 1}, {R"([2, 100])", 100, 100, 0}, {R"([0, 0])", 100, 0, 0},
        {R"([4, 0])", 100, 0, 0},     {R"([3, 100])", 0, 100, 1},
    };
    m_stage.Add(R"({"type": "group", "id": "zentrixPlayAgainPopup"})");
    for (const SCase& c : aCases) {
        CZentrixTestTable& table = Open(Queue());
        table.CreateTournamentPlayAgainPopup(m_stage.Stage());
        ASSERT_TRUE(table.GetTournamentPlayAgainPopup());
        table.SetQueueBuyIn(c.llBuyIn);
        // Gives the table its prizes by place before the popup is shown, as the draw does in a
        // real game.
        table.HandleLotteryStartMessage(Json((std::string(kDraw) + "}").c_str()));
        table.ShowSNGPlayAgainPopup("message.SNG_FINISHED", Json(c.pszResults).AsVector(), {}, "");
        EXPECT_TRUE(table.vecBoxes.empty()) << c.pszResults;
        EXPECT_TRUE(table.GetTournamentPlayAgainPopup()->GetVisible()) << c.pszResults;
        EXPECT_EQ(table.GetLastPlayAgainData().llAmountWon, c.llWon) << c.pszResults;
        EXPECT_EQ(table.GetLastPlayAgainData().nTrophyMode, c.nTrophy) << c.pszResults;
    }
    // A single result is no finishing list: the base's question box.
    CZentrixTestTable& table = Open(Queue());
    table.ShowSNGPlayAgainPopup("message.SNG_FINISHED", Json("[1]").AsVector(), {}, "");
    EXPECT_EQ(table.vecBoxes.size(), 1u);
}

// Queue 14 has the tags "x" and "flash", so the variant is found although its tag is not the
// first. It changes three things at once: the flag, the label and the game type given to the HUD.
TEST_F(ZentrixTableTest, AQueueTaggedFlashIsTheFlashVariant)
{
    struct SCase {
        int32_t nQueue;
        bool bFlash;
        const char* pszLabel;
        const char* pszHud;
    };
    const SCase aCases[] = {
        {14, true, "common.tableType.jpsng common.variant.vortan", "flashJpSng"},
        {12, false, "common.tableType.jpsng", "jpSng"},
    };
    for (const SCase& c : aCases) {
        Parameters params = Queue();
        params.m_nSngId = c.nQueue;
        CZentrixTestTable& table = Open(params);
        // The tag that marks the variant comes from the designed variables, so these have to be in
        // place before the configurations are updated.
        table.SetDesignedVariables(Json(R"({"jpsngFlashTag": "flash"})"));
        // The label is set first because the update extends it: the flash variant appends its own
        // key after a space, while the plain queue leaves the label as it is.
        table.SetGameTypeLabel("common.tableType.jpsng");
        table.UpdateTableGameTypeConfigurations();
        EXPECT_EQ(table.IsFlashVariant(), c.bFlash) << c.nQueue;
        EXPECT_EQ(std::string(table.GetGameTypeLabel().c_str()), c.pszLabel) << c.nQueue;
        EXPECT_EQ(std::string(table.GetHUDGameType().c_str()), c.pszHud) << c.nQueue;
    }
}

// The queue texts and the drawn prize reach the layout's own objects: the waiting screen while queued, hidden by
// the hello, whose draw data colours and fills the felt's labels.
TEST_F(ZentrixTableTest, WaitingScreenAndFeltLabelsFollowTheQueueAndTheDraw)
{
    m_stage.Add(R"({"type": "group", "children": [
        {"type": "text", "id": "jpsngWaitingQueueText", "width": 200, "height": 20},
        {"type": "group", "id": "jpsngLotteryGameTypeStakeInfo", "children": [
            {"type": "text", "id": "jpsngLotteryTextGameTypeInfo", "width": 200, "height": 20},
            {"type": "text", "id": "jpsngLotteryTextGameStakeInfo", "width": 200, "height": 20}]},
        {"type": "group", "id": "3dscene_table_background_texts", "children": [
            {"type": "text_perspective", "id": "table_background_main_text", "width": 100, "height": 20},
            {"type": "text_perspective", "id": "table_background_sub_text", "width": 100, "height": 20},
            {"type": "text_perspective", "id": "table_background_prizescount_text", "width": 100, "height": 20}]}]})");
    auto text = [&](const char* pszId) {
        auto* pField = dynamic_cast<libzarn::ITextField*>(m_stage.Stage()->GetDisplayObject(std::string(pszId)));
        return std::string(pField ? pField->GetText().c_str() : "<none>");
    };
    CZentrixTestTable& table = Open(Queue());
    // The waiting screen belongs to the layout and does not exist until the layout's elements are
    // created below; then it exists but stays hidden until the queue speaks.
    EXPECT_EQ(table.GetWaitingScreen(), nullptr);
    table.CreateLayoutStageUIElements(m_stage.Stage());
    table.CreateGameStageUIElements(m_stage.Stage());
    ASSERT_TRUE(table.GetWaitingScreen());
    ASSERT_TRUE(table.GetBackgroundLabels());
    EXPECT_FALSE(table.GetWaitingScreen()->GetVisible());

    Event(R"({"instance": "zt000001", "queues": [[12, 2, 6]]})", "notify", "sngqueue");
    EXPECT_TRUE(table.GetWaitingScreen()->GetVisible());
    EXPECT_EQ(text("jpsngWaitingQueueText"), "table.zentrixQueue");
    EXPECT_EQ(table.GetWaitingScreen()->GetQueueId(), 12u);
    // The felt's labels wait for the draw: before the hello there is no prize to write on the
    // table.
    EXPECT_FALSE(table.GetBackgroundLabels()->GetVisible());

    // The first colour is the highlight and the second, ffc0c0c0, the text colour, which the main
    // label must take over.
    Event(Hello(R"(, "colorCode": "ff102030;ffc0c0c0")").c_str(), "hello", "init");
    EXPECT_FALSE(table.GetWaitingScreen()->GetVisible());
    EXPECT_TRUE(table.GetBackgroundLabels()->GetVisible());
    // The main label shows the total of 700 and the lower one the single places, both written
    // through the test's FormatMoney.
    EXPECT_EQ(text("table_background_main_text"), "$700");
    EXPECT_EQ(text("table_background_sub_text"), "1st $500 2nd $100 3rd $100");
    auto* pMain = dynamic_cast<libzarn::ITextField*>(m_stage.Stage()->GetDisplayObject(std::string("table_background_main_text")));
    ASSERT_TRUE(pMain);
    EXPECT_EQ(pMain->GetFontColor().m_uARGB, 0xffc0c0c0u);
    EXPECT_FALSE(m_stage.Stage()->GetDisplayObject(std::string("table_background_prizescount_text"))->GetVisible())
        << "a single main prize has no count";
}

// The extra round's layout and definitions under the names the table looks for.
std::string ExtraRoundNamed(std::string strText)
{
    // Replaces the three characters of a quote and "xr" by the longer prefix. The step of 27 is
    // the length of that prefix with its quote, so the search goes on behind the inserted text.
    // Just names that begin with "xr" after a quote match.
    for (size_t at = 0; (at = strText.find("\"xr", at)) != std::string::npos; at += 27)
        strText.replace(at, 3, "\"zentrixExtraFeatureLottery");
    return strText;
}

// The draw's details with the extra round's offer; a decision time of nScreen seconds.
std::string ExtraHello(int nScreen)
{
    // The fields go inside the draw's details, and the hello keeps its default ending, so the draw
    // counts as active.
    return Hello(R"(, "extraAvailable": true, "maximumExtraTimes": 3, "maximumExtraMultiplier": 50, "extraScreenTime": )" +
                 std::to_string(nScreen));
}

// The hello prepares the round, the create message starts it, and the server's answer or the lack
// of time ends it. In each case the round is closed at the end; they differ in whether a decline
// is sent and whether a box is shown.
TEST_F(ZentrixTableTest, TheExtraRoundIsDeclinedOnceAndTheServersRefusalIsToldUnlessItIsSilent)
{
    struct SCase {
        const char* pszName;
        int nScreen;              // the draw's decision time
        const char* pszAnswer;    // the server's "jpsngextra" error answer once the round started, null for none
        const char* pszBox;       // the message box it shows, null for none
    };
    // With 2 seconds the round does not start and sends its own decline. The funds code gives a
    // plain box with the button argument 1, unlike the deposit box of the queue errors.
    // "EXTRA_NOT_ALLOWED" and an answer without a code close the round without a word.
    const SCase aCases[] = {
        {"too short to decide: declined once, by the round", 2, nullptr, nullptr},
        {"a refusal with its reason", 10, R"({"instance": "zt000001", "errorcode": "INSUFFICIENT_FUNDS"})",
         "message.INSUFFICIENT_FUNDS |1"},
        {"a round no longer allowed is closed silently", 10, R"({"instance": "zt000001", "errorcode": "EXTRA_NOT_ALLOWED"})",
         nullptr},
        {"a refusal without a reason", 10, R"({"instance": "zt000001"})", nullptr},
    };
    for (const SCase& c : aCases) {
        // Each case gets its own stage, so the round's objects from one case do not meet those of
        // the next under the same ids.
        CDirectTableStage stage{false};
        stage.Add(ExtraRoundNamed(ktvpokertest::ExtraRoundLayout(2)).c_str());
        // The table's parameters as an opened table has them: the requests go to its address.
        Parameters params = Queue();
        params.m_uTableId = 7701;
        params.m_strTableJid = "t7701@game.localhost/1";
        CZentrixTestTable& table = Open(params);
        table.pLayoutStage = stage.Stage();
        // Both definitions and the layout go through the same renaming, so the ids that the
        // definitions refer to still match the objects on the stage.
        table.SetDefinition("zentrixExtraFeatureLotteryConfig", Json(ExtraRoundNamed(ktvpokertest::EXTRA_ROUND_CONFIG).c_str()));
        table.SetDefinition("zentrixExtraFeatureLotteryDraw", Json(ExtraRoundNamed(ktvpokertest::EXTRA_ROUND_DRAW_CONFIG).c_str()));
        // Drops the requests collected so far, so that those counted at the end belong to this
        // case.
        Requests();
        Event(ExtraHello(c.nScreen).c_str(), "hello", "init");
        ASSERT_TRUE(table.GetExtraFeatureLottery()) << c.pszName;
        // The same details are parsed once more, because the create message carries the inner
        // "lotteryDetails" and not the whole hello.
        CKtvVariant details = Json(ExtraHello(c.nScreen).c_str());
        // The draw's end asks for the round.
        table.OnMessage(m_spSender.get(), ZRM_KTVPOKERLIB_ZENTRIX_EXTRA_FEATURE_CREATE, *details.GetFromMap("lotteryDetails"));
        // Read before the answer is given: afterwards the round is closed in every case, and one
        // that had started could not be told from one that had not.
        const bool bStarted = table.GetExtraFeatureLottery()->GetVisible();
        EXPECT_EQ(bStarted, c.nScreen >= 3) << c.pszName;
        if (c.pszAnswer) {
            EXPECT_TRUE(Event(c.pszAnswer, "jpsngextra", "error")) << c.pszName;
        }
        EXPECT_FALSE(table.GetExtraFeatureLottery()->GetVisible()) << c.pszName << ": closed";
        const std::vector<std::string> vecExtra = Requests("jpsngextra");
        // A round too short to decide must tell the server no exactly once. After a refusal the
        // server has already ended the matter, so a decline on top would be one request too many.
        if (c.nScreen < 3) {
            ASSERT_EQ(vecExtra.size(), 1u) << c.pszName;
            EXPECT_NE(vecExtra[0].find("\"extra\":false"), std::string::npos) << vecExtra[0];
        } else {
            EXPECT_TRUE(vecExtra.empty()) << c.pszName << ": a refusal is not declined";
        }
        EXPECT_EQ(table.vecBoxes, c.pszBox ? std::vector<std::string>{c.pszBox} : std::vector<std::string>{})
            << c.pszName;
        // The table still points to this case's local stage, so it is destroyed before the stage
        // is.
        m_upTable.reset();
    }
}

} // namespace zentrixtabletest
