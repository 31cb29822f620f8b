// The one-window mode manager's messages and modal boxes, forced on with the real full-screen message box: the
// lobby's open messages consumed with their result texts, messages sorted by sender, the tab strip kept in step,
// the connection and priority-error views, and the modal queue showing one box at a time.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/window/IWindowMessageCallback.h"
#include "pokerlib/table/IKtvPokerTable.h"
#include "pokerlib/table/IKtvPokerTablesManager.h"
#include "pokerlib/tests/support/CScopedDefaultLocalizer.h"
#include "pokerlib/tests/table/onewindow/support/COneWindowModeSuite.h"
#include "pokerlib/tests/ui/support/CViewStage.h"
#include "pokerlib/ui/msgbox/CKtvFullScreenMsgBox.h"

namespace ktvpokertest {
namespace {

using Manager = ktvpokerlib::CKtvPokerAppOneWindowModeManager;
using Tables = ktvpokerlib::IKtvPokerTablesManager;

// A tables manager that answers every open with the code the test sets and records the kinds asked for.
class COpeningTablesManager : public Tables {
public:
    // The number differs from every limit the tests expect in a text, so a message built from this
    // value instead of the right one would be noticed.
    uint32_t GetMaxAllowedOpenedTablesLimit() override { return 21; }
    uint32_t GetOpenedTablesCount(bool, bool) override { return 0; }
    uint32_t GetOpenedTablesCountByTableType(ktvpokerlib::ePokerTableTypes) override { return 0; }
    // Set by a test through m_uUnopened; it decides what the tab strip is told about restoring
    // tables.
    uint32_t GetUnopenedTablesCount() override { return m_uUnopened; }
    bool OpenClosedActiveTables() override { return false; }
    void StoreTempCashGameInitialBuyInValue(const TKtvString<char>&, int64_t) override {}
    TKtvString<char> GetNewUniqueInstanceId() override { return "cg000099"; }
    bool IsAllowedToOpenNewTablesBySpecificTablesLimit(int32_t) override { return true; }
    // This 6 is the second number in the text expected for the sit-and-go case.
    int32_t GetSpecificTablesLimitValue() override { return 6; }
    // Records the kind and returns the prepared answer without opening anything, so the number of
    // launched tables in the one-window manager stays the same from case to case.
    int32_t OpenNewTable(eTableType eType, const CKtvVariant&) override
    {
        m_vecOpened.push_back(eType);
        return m_nAnswer;
    }
    // Both lookups find nothing: the tables in these tests are known to the one-window manager
    // through AddNewActiveTable() and not through this service.
    std::shared_ptr<ktvpokerlib::IKtvPokerTable> GetTable(const TKtvString<char>&) override { return nullptr; }
    std::shared_ptr<ktvpokerlib::IKtvPokerTable> GetTable(const uint64_t&) override { return nullptr; }
    ktvpokerlib::CPokerTablesPriorityQueue* GetPriorityQueue() override { return nullptr; }
    bool IsPriorityQueueActionBlocked() override { return false; }
    bool ChangeTableInstance(const TKtvString<char>&, const TKtvString<char>&) override { return false; }
    TKtvString<char> GetTableGameModuleNameByType(eTableType,
                                                  const ktvpokerlib::IKtvPokerTable::CPokerTableParameters&) override
    {
        return {};
    }
    bool CloseQueuedTablesWithLeave() override { return false; }
    int OnMessage(libzarn::IDisplayObject*, int, const CKtvVariant&) override { return -1; }
    bool InitializeService(const CKtvVariant&) override { return true; }
    void DestroyService() override {}
    bool StartService() override { return true; }
    bool StopService() override { return true; }
    bool OpenTableByActiveRecordData(const __SActiveTableRecord__&) override { return false; }
    bool SubscribeCashGamesTopScoresUpdate(const TKtvString<char>&) override { return false; }
    bool UnsubscribeCashGamesTopScoresUpdate(const TKtvString<char>&) override { return false; }
    bool GetCashGameTopScores(uint32_t, std::vector<int64_t>&) override { return false; }

    // The default is an answer that shows no box, so tests that do not care about opening are not
    // disturbed by one.
    int32_t m_nAnswer = Tables::OPEN_TABLE_LOADING;
    uint32_t m_uUnopened = 0;
    std::vector<eTableType> m_vecOpened;
};

// Counts what reaches it and consumes nothing.
class CCountingHandler : public libzarn::IWindowMessageCallback {
public:
    // Answering -1 leaves the message unconsumed. An id missing from m_vecIds therefore means that
    // the manager consumed it before the handlers' turn.
    int OnMessage(libzarn::IDisplayObject*, int nId, const CKtvVariant&) override
    {
        m_vecIds.push_back(nId);
        return -1;
    }
    int Seen(int nId) const { return static_cast<int>(std::count(m_vecIds.begin(), m_vecIds.end(), nId)); }
    std::vector<int> m_vecIds;
};

class OneWindowModeMessagesTest : public OneWindowModeSuite {
protected:
    // Puts the fake in front of the suite's own services. The cast to Tables* matters because the
    // pointer travels through void**, and the receiver reads it back as that interface; a
    // differently based pointer would be misread.
    bool QueryService(const char* pszIID, void** ppOut) override
    {
        if (m_bTablesManager && std::string(pszIID) == Tables::IID) {
            *ppOut = static_cast<Tables*>(&m_tables);
            return true;
        }
        // Other services, and the tables manager once m_bTablesManager is off, are left to the
        // suite to answer.
        return OneWindowModeSuite::QueryService(pszIID, ppOut);
    }
    // The handler is registered once the manager exists, so it sees no messages from the
    // initialisation, and the strip's calls up to here are dropped.
    void MakeWithHandler(const std::string& strDefinition = OneWindowDefinition(), bool bTabStrip = true)
    {
        ASSERT_TRUE(Make(strDefinition, bTabStrip));
        m_spManager->RegisterMessageHandlerUIElement(m_spHandler);
        Tabs();
    }
    std::shared_ptr<ktvpokerlib::CKtvFullScreenMsgBox> Box() { return m_spManager->GetFullScreenMsgBox(); }
    // A closed box gives "<closed>" and not an empty string, so a shown box without text cannot be
    // taken for a closed one.
    std::string BoxText() { return Box()->IsShown() ? std::string(Box()->GetText().c_str()) : "<closed>"; }
    bool AddTable(const char* pszInstance)
    {
        const auto table = m_modules.OpenReadyInRootWindow(pszInstance);
        // Kept in the order of adding, so that a test can compare the active table with
        // m_vecTables[0] or [1].
        m_vecTables.push_back(table);
        return m_spManager->AddNewActiveTable(pszInstance, table.nId, table.spModule);
    }
    static CKtvVariant Map(const char* pszKey, const CKtvVariant& value)
    {
        CKtvVariant map;
        map.AddToMap(pszKey, value);
        return map;
    }

    COpeningTablesManager m_tables;
    // Cleared before MakeWithHandler() by the test that wants no such service, so the manager
    // never gets to see the fake.
    bool m_bTablesManager = true;
    CScopedDefaultLocalizer m_localizer;
    std::shared_ptr<CCountingHandler> m_spHandler = std::make_shared<CCountingHandler>();
    std::vector<CTilingTableModules::STable> m_vecTables;
};

TEST_F(OneWindowModeMessagesTest, TheOpenMessagesAreConsumedAndTheirResultsShownAsText)
{
    // The first text carries more % signs than there are values. One %d and one %i are filled in,
    // and the rest must come out unchanged: given to printf as it is, the %s and %n would make it
    // use arguments nobody passed.
    m_localizer.Labels({{"commom.notification.max_table_reached", "Only %d of %i tables %s%n %x %d"},
                        {"common.notification.cannotStartMttByTableLimit", "No tournament with {0} games open"},
                        {"cip.preloader.system_error", "Something went wrong"}});
    MakeWithHandler();
    // Two launched tables provide the first number in the expected texts.
    ASSERT_TRUE(AddTable("cg000001"));
    ASSERT_TRUE(AddTable("cg000002"));
    struct SCase {
        const char* pszName;
        int nMessage;
        int32_t nAnswer;
        Tables::eTableType eOpened;
        const char* pszText; // "<closed>": no box
    };
    // The second number tells the limits apart: the one window's own limit repeats the count of 2,
    // while the specific limit of a sit-and-go comes from GetSpecificTablesLimitValue() and is 6.
    // A tournament uses a text of its own with a {0} placeholder.
    const SCase cases[] = {
        {"the one window's limit names the count twice; other % signs stay", 111192, Tables::OPEN_TABLE_LIMIT_REACHED,
         Tables::TABLE_TYPE_CASH_GAME, "Only 2 of 2 tables %s%n %x %d"},
        {"a tournament over the specific limit", 111193, Tables::OPEN_TABLE_SPECIFIC_LIMIT, Tables::TABLE_TYPE_MTT,
         "No tournament with 2 games open"},
        {"a sit-and-go over the specific limit names the limit", 111194, Tables::OPEN_TABLE_SPECIFIC_LIMIT,
         Tables::TABLE_TYPE_SNG, "Only 2 of 6 tables %s%n %x %d"},
        {"a failure", 111195, Tables::OPEN_TABLE_FAILED, Tables::TABLE_TYPE_REPLAYER, "Something went wrong"},
        {"a loading table says nothing", 111196, Tables::OPEN_TABLE_LOADING, Tables::TABLE_TYPE_RAILING, "<closed>"},
        {"an open table says nothing", 111197, Tables::OPEN_TABLE_ALREADY_OPEN, Tables::TABLE_TYPE_ZENTRIX_SNG,
         "<closed>"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.pszName);
        m_tables.m_nAnswer = c.nAnswer;
        // 0 means consumed, whatever the answer to the open request was. The payload can be the
        // same in each case because the fake looks at the kind alone.
        EXPECT_EQ(Send(c.nMessage, Map("cashGameId", 7)), 0);
        ASSERT_FALSE(m_tables.m_vecOpened.empty());
        EXPECT_EQ(m_tables.m_vecOpened.back(), c.eOpened);
        EXPECT_EQ(BoxText(), c.pszText);
        EXPECT_EQ(m_spHandler->Seen(c.nMessage), 0) << "consumed before the views";
        // Answers the box so that the next case starts with an empty queue and reads its own text,
        // not this one's.
        if (Box()->IsShown())
            Box()->OnButtonReleased(0);
        EXPECT_EQ(m_spManager->GetQueuedModalMessageBoxCount(), 0u);
    }
}

TEST_F(OneWindowModeMessagesTest, OpenMessagesAreConsumedWithoutATablesManager)
{
    m_bTablesManager = false;
    MakeWithHandler();
    // Nobody can open the table, but the message still ends here: no box appears and the handler
    // does not see it.
    EXPECT_EQ(Send(111192, Map("cashGameId", 7)), 0);
    EXPECT_FALSE(Box()->IsShown());
    EXPECT_EQ(m_spHandler->Seen(111192), 0);
}

TEST_F(OneWindowModeMessagesTest, ATabClickSwitchesOnlyFromTheManagersOwnStage)
{
    MakeWithHandler();
    ASSERT_TRUE(AddTable("cg000001"));
    ASSERT_TRUE(AddTable("cg000002"));
    const CKtvVariant click = Map("instancePokerTable", CKtvVariant("cg000001"));

    // A view on a table's own stage posts the same id: only the home-button lists and the views see it.
    CViewStage tableStage;
    std::shared_ptr<libzarn::IDisplayObject> spOnTable =
        tableStage.Add(R"({"type": "group", "id": "tableTab", "width": 10, "height": 10})");
    ASSERT_NE(spOnTable, nullptr);
    // The sender decides: with the same id and payload but a sender on another stage, the second
    // table stays active and the message travels on to the handler.
    EXPECT_EQ(Send(110214, click, spOnTable.get()), -1);
    EXPECT_EQ(m_spManager->GetActiveTable(), m_vecTables[1].spModule);
    EXPECT_EQ(m_spHandler->Seen(110214), 1);

    libzarn::IStage* pWork = m_spManager->GetWorkStage(Manager::ORIENTATION_LANDSCAPE);
    // Takes the strip from the manager's own work stage. A click from it switches tables, yet is
    // still answered with -1, so the handlers get it as well.
    libzarn::IDisplayObject* pTab = pWork->GetDisplayObject(std::string("ktvPokerAdvTablesTabControl"));
    ASSERT_NE(pTab, nullptr);
    EXPECT_EQ(Send(110214, click, pTab), -1);
    EXPECT_EQ(m_spManager->GetActiveTable(), m_vecTables[0].spModule);

    // The home button is consumed; a table's priority request switches to it and is consumed too.
    Count(Manager::ZRM_KTVPOKERLIB_LOBBY_SHOW_CHILD_VIEW);
    // Unlike the tab click, the home button is answered with 0 and goes no further.
    EXPECT_EQ(Send(110215, CKtvVariant(), pTab), 0);
    EXPECT_EQ(Count(Manager::ZRM_KTVPOKERLIB_LOBBY_SHOW_CHILD_VIEW), 1);
    // The payload is the bare instance and not a map, and a sender on a table's stage is accepted
    // for this id.
    EXPECT_EQ(Send(109227, CKtvVariant("cg000002"), spOnTable.get()), 0);
    EXPECT_EQ(m_spManager->GetActiveTable(), m_vecTables[1].spModule);
}

TEST_F(OneWindowModeMessagesTest, TableMessagesKeepTheTabStripInStep)
{
    MakeWithHandler();
    CViewStage tableStage;
    std::shared_ptr<libzarn::IDisplayObject> spOnTable =
        tableStage.Add(R"({"type": "group", "id": "tableObject", "width": 10, "height": 10})");
    struct SCase {
        int nId;
        const char* pszCall;
    };
    // The sender lies on a table's stage, which is where these ids take effect. Several ids lead
    // to the same call, and of the three "turn" ids one sets the second number.
    const SCase cases[] = {
        {109192, "state cg1"},     {109207, "state cg1"},     {109221, "state cg1"},     {109202, "turn cg1 1 0"},
        {109203, "turn cg1 0 0"},  {109222, "turn cg1 1 1"},  {109394, "lottery cg1 0"}, {109428, "lottery cg1 0"},
        {109396, "lottery cg1 1"}, {109397, "lottery cg1 2"}, {109400, "lottery cg1 1"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.nId);
        EXPECT_EQ(Send(c.nId, CKtvVariant("cg1"), spOnTable.get()), -1);
        // The exact comparison also rules out extra calls: each message may reach the strip once.
        EXPECT_EQ(Tabs(), std::vector<std::string>{c.pszCall});
    }
    // Two unopened tables still give "restore 1": the strip is told that there is something to
    // restore, not how many.
    m_tables.m_uUnopened = 2;
    Send(111199);
    EXPECT_EQ(Tabs(), std::vector<std::string>{"restore 1"});
}

TEST_F(OneWindowModeMessagesTest, TwoModalRequestsAreShownInTurnEachCallbackOnce)
{
    MakeWithHandler();
    std::vector<std::string> vecCalls;
    auto request = [&](const char* pszText, const char* pszParam) {
        Manager::SModalMessageBoxShowData data;
        data.strText = pszText;
        data.varUserParam = CKtvVariant(pszParam);
        // The function object passes to the manager along with the request, so the test never
        // deletes it. It holds vecCalls by reference, which therefore has to outlive the requests.
        data.pResultFunc = new Manager::ModalResultFunction([&vecCalls](int nResult, const CKtvVariant& param) {
            vecCalls.push_back(std::string(param.AsString().c_str()) + " " + std::to_string(nResult));
        });
        return m_spManager->ShowModalMessageBox(data);
    };
    ASSERT_TRUE(request("first", "one"));
    ASSERT_TRUE(request("second", "two"));
    EXPECT_EQ(BoxText(), "first");
    // The box on display counts as queued until it is answered, hence 2 with one shown and one
    // waiting.
    EXPECT_EQ(m_spManager->GetQueuedModalMessageBoxCount(), 2u);

    // Button 0 comes back as result 0 together with the request's own parameter, and the next box
    // is opened by the same click.
    Box()->OnButtonReleased(0);
    EXPECT_EQ(vecCalls, std::vector<std::string>{"one 0"});
    EXPECT_EQ(BoxText(), "second");
    Box()->OnButtonReleased(0);
    EXPECT_EQ(vecCalls, (std::vector<std::string>{"one 0", "two 0"}));
    EXPECT_EQ(BoxText(), "<closed>");
    EXPECT_EQ(m_spManager->GetQueuedModalMessageBoxCount(), 0u);

    // A callback may queue the next request; a request left in the queue is freed with the manager.
    Manager::SModalMessageBoxShowData chained;
    chained.strText = "chained";
    // The callback runs while its own request is being finished, so the queue has to accept a new
    // entry at that moment and show it afterwards.
    chained.pResultFunc = new Manager::ModalResultFunction(
        [&](int, const CKtvVariant&) { request("from the callback", "three"); });
    ASSERT_TRUE(m_spManager->ShowModalMessageBox(chained));
    Box()->OnButtonReleased(0);
    EXPECT_EQ(BoxText(), "from the callback");
    ASSERT_TRUE(request("left", "four"));
    // Two requests are pending here, one shown and one waiting. Destroying the manager frees them
    // without calling their functions, so vecCalls stays as it was.
    m_spManager.reset();
    EXPECT_EQ(vecCalls, (std::vector<std::string>{"one 0", "two 0"}));
}

// Hundreds of tables refused at once tell the player once: a box the same as one waiting, with nothing to answer,
// is not queued again, and the queue holds a bounded number of boxes.
TEST_F(OneWindowModeMessagesTest, IdenticalInformationBoxesAreShownOnceAndTheQueueIsBounded)
{
    MakeWithHandler();
    Manager::SModalMessageBoxShowData limit;
    limit.strText = "The limit of 4 tables is reached";
    // A request absorbed by an identical one still returns true: its text will be shown, so the
    // caller is not told of a failure. It has no result function, which is what allows it to be
    // merged.
    for (int i = 0; i < 296; ++i)
        EXPECT_TRUE(m_spManager->ShowModalMessageBox(limit));
    EXPECT_EQ(m_spManager->GetQueuedModalMessageBoxCount(), 1u);
    int nAnswered = 0;
    // Each box differs in its text and has a result function, so none is merged. The limit box
    // already takes one place, so the first MAX_QUEUED_MODAL_BOXES - 1 fit and the later ones are
    // turned away.
    for (size_t i = 0; i < 2 * Manager::MAX_QUEUED_MODAL_BOXES; ++i) {
        Manager::SModalMessageBoxShowData data;
        data.strText = "a box of its own " + std::to_string(i);
        data.pResultFunc = new Manager::ModalResultFunction([&nAnswered](int, const CKtvVariant&) { ++nAnswered; });
        m_spManager->ShowModalMessageBox(data);
    }
    EXPECT_EQ(m_spManager->GetQueuedModalMessageBoxCount(), Manager::MAX_QUEUED_MODAL_BOXES);
    EXPECT_EQ(BoxText(), "The limit of 4 tables is reached");
    Box()->OnButtonReleased(0);
    // The oldest requests keep their places when the queue is full: number 0 follows the limit
    // box.
    EXPECT_EQ(BoxText(), "a box of its own 0") << "the limit box was shown once";
}

TEST_F(OneWindowModeMessagesTest, WithoutAMessageBoxARequestIsDroppedAndItsCallbackFreed)
{
    std::string strDefinition = OneWindowDefinition();
    const std::string strId = "appFullScreenMsgBox";
    // Renames each occurrence of the id. The replacement does not contain the id, so the search
    // moves forward and ends.
    for (size_t n = strDefinition.find(strId); n != std::string::npos; n = strDefinition.find(strId, n + 1))
        strDefinition.replace(n, strId.size(), "someOtherBox1");
    ASSERT_TRUE(Make(strDefinition));
    EXPECT_EQ(m_spManager->GetFullScreenMsgBox(), nullptr);
    Manager::SModalMessageBoxShowData data;
    data.pResultFunc = new Manager::ModalResultFunction([](int, const CKtvVariant&) {});
    // Refused at once and not kept for later: without a box nothing could ever answer the request.
    // The function object is the manager's to free in this case too.
    EXPECT_FALSE(m_spManager->ShowModalMessageBox(data));
    EXPECT_EQ(m_spManager->GetQueuedModalMessageBoxCount(), 0u);
}

TEST_F(OneWindowModeMessagesTest, TheDisconnectedStateShowsItsViewEvenWithoutATabStrip)
{
    MakeWithHandler(OneWindowDefinition(), false);
    // State 4 shows the view and state 3 hides it again. The manager was made without a strip, so
    // this must not depend on one being there.
    Send(108994, Map("state", 4));
    EXPECT_TRUE(m_spManager->m_spDisconnection->GetVisible());
    Send(108994, Map("state", 3));
    EXPECT_FALSE(m_spManager->m_spDisconnection->GetVisible());

    ASSERT_TRUE(Make());
    Tabs();
    Send(108994, Map("state", 3));
    // The same state with a strip present: the home button is set up first and the strip is shown
    // last.
    EXPECT_EQ(Tabs(), (std::vector<std::string>{"home active 1", "home visible 0", "show 1"}));
    // The connection gone: the strip starts again, hidden, with the lobby shown.
    Send(111200, CKtvVariant(false));
    EXPECT_FALSE(m_spManager->IsLobbyShown());
    Tabs();
    Send(108992);
    EXPECT_EQ(Tabs(), (std::vector<std::string>{"reset", "show 0"}));
    EXPECT_TRUE(m_spManager->IsLobbyShown());
}

TEST_F(OneWindowModeMessagesTest, ASwitchToLobbyIdComesBeforeTheTabStripsHiding)
{
    // One id for switching to the lobby and one for each home-button list, all different, so each
    // effect can be traced to its own list.
    MakeWithHandler(OneWindowDefinition(R"("appOneWindowModeManagerSetupVariables": {
        "messagesSwitchToLobby": [110268],
        "tabControlLobbyLocationHomeButtonVisibleMessages": [555001],
        "tabControlLobbyLocationHomeButtonHideMessages": [555002]}, )"));
    ASSERT_TRUE(AddTable("cg000001"));
    Tabs();
    EXPECT_TRUE(m_spManager->IsSwitchToLobbyMessage(110268));
    // The switch leaves no active table, but the message is not consumed and still reaches the
    // handler.
    EXPECT_EQ(Send(110268), -1);
    EXPECT_EQ(m_spManager->GetActiveTable(), nullptr);
    EXPECT_TRUE(Tabs().empty()) << "the tab strip was not hidden";
    EXPECT_EQ(m_spHandler->Seen(110268), 1);

    // The home-button lists follow messages of any sender.
    CViewStage tableStage;
    std::shared_ptr<libzarn::IDisplayObject> spOnTable =
        tableStage.Add(R"({"type": "group", "id": "tableObject", "width": 10, "height": 10})");
    Send(555002, CKtvVariant(), spOnTable.get());
    // An id from the "HideMessages" list gives "home visible 1", and one from the
    // "VisibleMessages" list gives "home visible 0".
    EXPECT_EQ(Tabs(), std::vector<std::string>{"home visible 1"});
    Send(555001, CKtvVariant(), spOnTable.get());
    EXPECT_EQ(Tabs(), std::vector<std::string>{"home visible 0"});
}

TEST_F(OneWindowModeMessagesTest, PriorityErrorsAndTheOriginPopupUseTheirViews)
{
    MakeWithHandler();
    Send(108716, Map("errorcode", CKtvVariant("ERR_NONE")));
    EXPECT_TRUE(m_spManager->m_spErrors->Codes().empty()) << "code 0: no box is made";
    // This error reaches the view as 99 but leaves it hidden, while the next one, 7, makes it
    // visible. The message without any data adds the 1, which explains the three codes at the end.
    Send(108716, Map("errorcode", CKtvVariant("ERR_REFUSED")));
    EXPECT_FALSE(m_spManager->m_spErrors->GetVisible());
    Send(108716, Map("errorcode", CKtvVariant("ERR_SEAT")));
    EXPECT_TRUE(m_spManager->m_spErrors->GetVisible());
    Send(108727);
    EXPECT_EQ(m_spManager->m_spErrors->Codes(), (std::vector<int32_t>{99, 7, 1}));

    Send(110324, CKtvVariant(static_cast<int64_t>(30)));
    CViewStage tableStage;
    std::shared_ptr<libzarn::IDisplayObject> spOnTable =
        tableStage.Add(R"({"type": "group", "id": "tableObject", "width": 10, "height": 10})");
    Send(110280, CKtvVariant(static_cast<int64_t>(45)), spOnTable.get());
    // The value from the table's stage arrives with its sign turned, 45 as -45, while the one sent
    // without a sender stays 30.
    EXPECT_EQ(m_spManager->m_spOrigin->Values(), (std::vector<int64_t>{30, -45}));
}

TEST_F(OneWindowModeMessagesTest, TheComplianceBarFollowsTheJurisdiction)
{
    MakeWithHandler();
    EXPECT_FALSE(m_spManager->GetComplianceBarVisible()) << "not required: not made";
    m_jurisdiction.m_bRequired = true;
    // The jurisdiction is read when this message comes, so changing the flag has no effect on the
    // bar until it is sent.
    Send(109052);
    EXPECT_TRUE(m_spManager->GetComplianceBarVisible());
    m_jurisdiction.m_bRequired = false;
    Send(109052);
    EXPECT_FALSE(m_spManager->GetComplianceBarVisible());
    libzarn::IDisplayObject* pTab = m_spManager->GetWorkStage(Manager::ORIENTATION_LANDSCAPE)
                                        ->GetDisplayObject(std::string("ktvPokerAdvTablesTabControl"));
    // Sent from the strip, this id shows the bar even though the jurisdiction does not require it
    // at this moment.
    Send(110358, CKtvVariant(), pTab);
    EXPECT_TRUE(m_spManager->GetComplianceBarVisible());
}

} // namespace
} // namespace ktvpokertest
