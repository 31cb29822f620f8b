// How a table closes: the question each kind of table asks before it closes (or none), an exit while a question
// is open, the requests that tell the servers (leave, unrail, the queue cancellation or nothing), a queue entry
// whose cancellation was sent before the server confirmed the join, the leaving notice that closes the table by
// itself when the server never answers, and each question's result handler with its requests and broadcasts.

#include <gtest/gtest.h>

#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "framework/app/FrameworkMessageIds.h"
#include "framework/stage/CStage.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/app/PokerLibMessageIds.h"
#include "pokerlib/connection/PokerApiRequests.h"
#include "pokerlib/table/TablesManagerMessageIds.h"
#include "pokerlib/table/module/TableModuleMessageIds.h"
#include "pokerlib/table/tournament/CTournamentPlayAgainPopup.h"
#include "pokerlib/tests/support/CBroadcastWitness.h"
#include "pokerlib/tests/support/CFakeHelpersDatabase.h"
#include "pokerlib/tests/support/CFakeOneWindowModeManager.h"
#include "pokerlib/tests/support/CFakeTablesManager.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "pokerlib/tests/table/module/support/CDirectTable.h"
#include "pokerlib/tests/table/tournament/support/PlayAgainLayout.h"
#include "shared/json/KtvJsonFunctions.h"

namespace {

using namespace ktvpokerlib;
using ktvpokertest::CDirectTable;
using ktvpokertest::CDirectTableStage;
using Parameters = IKtvPokerTable::CPokerTableParameters;

// Cash() seats its table at this address, so leave, unrail, rail and the greetings all use it.
constexpr const char* kExitTableJid = "t77@game.localhost/1";

// The tag maps the box's parts to children by index: text is child 0, the footer child 1 and the
// buttons children 2 to 4. Reordering the children therefore breaks the mapping, while Click()
// finds the buttons by id.
constexpr const char* kBox = R"({
    "type": "group", "id": "appFullScreenMsgBox", "width": 320, "height": 240,
    "tag": {"childrenPatterns": {"text": "0", "textFooter": "1", "buttons": ["2", "3", "4"]}},
    "children": [
        {"type": "text", "id": "boxText", "width": 300, "height": 40},
        {"type": "text", "id": "boxFooter", "width": 300, "height": 20},
        {"type": "group", "id": "boxFirst", "width": 40, "height": 20},
        {"type": "group", "id": "boxSecond", "width": 40, "height": 20},
        {"type": "group", "id": "boxThird", "width": 40, "height": 20}]})";

// Agrees to instance changes when told to, and records them.
class CRecordingTablesManager : public ktvpokertest::CFakeTablesManager {
public:
    bool ChangeTableInstance(const TKtvString<char>& strOld, const TKtvString<char>& strNew) override
    {
        // The attempt is recorded before the answer, so a refused change is listed too, for
        // example "cg000001->rl77m9001".
        vecChanges.push_back(std::string(strOld.c_str()) + "->" + strNew.c_str());
        return bAgree;
    }
    std::vector<std::string> vecChanges;
    bool bAgree = true;
};

// Fixed names in place of generated ones let a test name the instance it expects: a new sit-and-go
// gets sg000002.
class CInstanceDatabase : public ktvpokertest::CFakeHelpersDatabase {
public:
    TKtvString<char> GetNextUniqueInstance(bool bSitAndGo) override { return bSitAndGo ? "sg000002" : "cg000002"; }
};

// The tests call the table's exit and result handlers directly and watch what comes out: the text
// of the message box, the requests caught by the sink, the messages posted to the stage and the
// broadcasts. No server answers, so a test plays that part itself by refusing requests, advancing
// the clock or handing the table an event.
class TableExitTest : public ktvpokertest::CFrameworkSuite {
protected:
    void SetUp() override
    {
        CFrameworkSuite::SetUp();
        CKtvPokerLibApplicationFactory::SetAppDatabase(m_spDatabase);
        // Only the tables manager is offered as a service; a query for another id is answered with
        // false.
        CKtvPokerLibApplicationFactory::SetServiceQuery([this](const char* pszIID, void** ppService) {
            if (std::strcmp(pszIID, IKtvPokerTablesManager::IID) != 0)
                return false;
            *ppService = static_cast<IKtvPokerTablesManager*>(&m_tablesManager);
            return true;
        });
        // The sink takes the place of the connection, and its return value tells the sender
        // whether the request was accepted.
        pokerapi::helpers::SetRequestSink([this](const CKtvObject& request, const TKtvString<char>& strTo, bool) {
            CKtvVariant action, params;
            request.GetParameter("action", action);
            request.GetParameter("params", params);
            std::lock_guard<std::mutex> lock(m_mutex);
            // A refused request returns before it is recorded, so Requests() lists only what the
            // connection took.
            if (m_bRefuse)
                return false;
            m_vecRequests.push_back(std::string(action.AsString().c_str()) + " " +
                                    KtvJsonStringify(params, false).c_str() + " to " + strTo.c_str());
            return true;
        });
        m_stage.Add(kBox);
    }
    void TearDown() override
    {
        // The table goes first, while the sink and the service query are still installed. Both
        // lambdas hold this fixture's address, so they have to be removed before the fixture is
        // destroyed.
        m_upTable.reset();
        pokerapi::helpers::SetRequestSink({});
        CKtvPokerLibApplicationFactory::SetServiceQuery(nullptr);
        CKtvPokerLibApplicationFactory::Reset();
    }

    // A seated table from the start: the address and table id are filled in, so no greeting is
    // needed before an exit. Other kinds of table are derived from it by changing ids.
    static Parameters Cash()
    {
        Parameters params;
        params.m_nCashGameId = 11;
        params.m_strInstance = "cg000001";
        params.m_strTableJid = kExitTableJid;
        params.m_uTableId = 77;
        return params;
    }
    // A sit-and-go without a table address or id. It does not count as joined yet; a test that
    // needs an entry to cancel sets m_nQueuedSngId or calls NoteServerQueueJoined().
    static Parameters Queued()
    {
        Parameters params;
        params.m_nSngId = 501;
        params.m_strInstance = "sg000001";
        return params;
    }
    CDirectTable& Open(const Parameters& params)
    {
        // The new table is built before the assignment destroys the previous one, so for a moment
        // both exist on the stage. A reference returned by an earlier call is invalid from here
        // on.
        m_upTable = std::make_unique<CDirectTable>(m_stage.Stage(), params);
        m_upTable->MakeMsgBox(m_stage.Stage());
        return *m_upTable;
    }
    std::string Shown() const
    {
        // A hidden box may still hold its last text, so visibility is checked first.
        return m_upTable->Box()->GetVisible() ? m_upTable->Box()->GetText().c_str() : "(closed)";
    }
    void Click(const char* pszButton)
    {
        // The message is handed straight to the table with the button as its sender, so the answer
        // is handled before Click() returns.
        m_upTable->OnMessage(m_stage.Stage()->GetDisplayObjectPtr(pszButton).get(), 514, CKtvVariant());
    }
    // Whether the messages posted since the last call include the close request; they are handed to the table.
    bool CloseRequested()
    {
        const std::vector<int> vecIds = m_stage.Deliver(*m_upTable);
        return std::find(vecIds.begin(), vecIds.end(), ZRM_KTVPOKERLIB_GAME_MODULE_CLOSE_REQUEST) != vecIds.end();
    }
    std::vector<std::string> Requests()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Reading empties the list, so each call returns only the requests since the last one. A
        // test that checks the same requests twice has to keep the result.
        return std::exchange(m_vecRequests, {});
    }
    static std::string Broadcasts(const std::vector<ktvpokertest::CMessageRecorder::SMessage>& vecMessages,
                                  std::initializer_list<int> ids)
    {
        // Messages with other ids are skipped and the order is kept. One entry reads: 111192
        // {"cashGameId":11};
        std::string strOut;
        for (const auto& message : vecMessages)
            if (std::find(ids.begin(), ids.end(), message.id) != ids.end())
                strOut += std::to_string(message.id) + " " + KtvJsonStringify(message.payload, false).c_str() + ";";
        return strOut;
    }

    std::shared_ptr<CInstanceDatabase> m_spDatabase = std::make_shared<CInstanceDatabase>();
    CRecordingTablesManager m_tablesManager;
    CDirectTableStage m_stage{false};
    // Declared after the stage, the manager and the database, so it is destroyed before them even
    // if TearDown() did not reset it.
    std::unique_ptr<CDirectTable> m_upTable;
    // Requests are refused, as a connection that is down refuses them.
    void Refuse(bool bRefuse)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_bRefuse = bRefuse;
    }

    // Guards the request list and the refusal flag, which the sink reads and writes whenever the
    // table sends something.
    std::mutex m_mutex;
    std::vector<std::string> m_vecRequests;
    bool m_bRefuse = false;
};

TEST_F(TableExitTest, EachKindOfTableAsksItsQuestionOrClosesWithoutOne)
{
    struct SCase {
        const char* pszName;
        Parameters params;
        bool bLeftServer;
        const char* pszQuestion; // null: no question, the table closes
    };
    // Starting from Cash() keeps the address and table id, which a seated table needs. Only the
    // ids that decide the kind of table change.
    Parameters tournament = Cash();
    tournament.m_nCashGameId = 0;
    tournament.m_uTournamentId = 9001;
    Parameters sitAndGo = Cash();
    // The cash game id 11 stays set here, yet the tournament question is expected: the
    // sit-and-go's tournament id decides.
    sitAndGo.m_uSngTournamentId = 42;
    Parameters railed = tournament;
    railed.m_bRailing = true;
    Parameters replay;
    replay.m_strInstance = "rpcg000001";
    replay.m_uReplayedHandId = 700001;
    const SCase aCases[] = {
        {"seated cash table", Cash(), false, "table.dialogs.leaveConfirmation"},
        {"seated tournament table", tournament, false, "table.dialogs.tournamentLeaveConfirmation"},
        {"seated sit-and-go table", sitAndGo, false, "table.dialogs.tournamentLeaveConfirmation"},
        {"queued sit-and-go", Queued(), false, "table.dialogs.leaveConfirmation"},
        {"railed table", railed, false, nullptr},
        {"replay", replay, false, nullptr},
        {"after the server's leave", Cash(), true, nullptr},
    };
    for (const SCase& c : aCases) {
        Open(c.params).m_bLeftServer = c.bLeftServer;
        // The attempt answers false whether the table asks or closes; the close itself arrives as
        // a posted message, read below.
        EXPECT_FALSE(m_upTable->OnGameExitAttempt(false)) << c.pszName;
        EXPECT_EQ(Shown(), c.pszQuestion ? c.pszQuestion : "(closed)") << c.pszName;
        const bool bClosed = CloseRequested();
        EXPECT_EQ(bClosed, c.pszQuestion == nullptr) << c.pszName;
        EXPECT_EQ(m_upTable->IsClosing(), bClosed) << c.pszName;
        // Asking sends nothing, since the server is told only after the player confirms. Of the
        // tables that close at once, only the railed one has something to end on the server; the
        // replay and the table that already got its leave send nothing.
        EXPECT_EQ(Requests(), c.params.m_bRailing ? std::vector<std::string>{std::string(
                                                        R"(unrail {"instance":"cg000001","tid":77} to )") + kExitTableJid}
                                                  : std::vector<std::string>{})
            << c.pszName;
    }
}

TEST_F(TableExitTest, ConfirmingTheLeaveTellsTheTableAndCloses)
{
    Open(Cash());
    m_upTable->OnGameExitAttempt(false);
    ASSERT_EQ(Shown(), "table.dialogs.leaveConfirmation");
    // A second exit while the question is open does nothing.
    EXPECT_FALSE(m_upTable->OnGameExitAttempt(false));
    EXPECT_FALSE(CloseRequested());
    Click("boxFirst");
    EXPECT_TRUE(CloseRequested());
    EXPECT_TRUE(m_upTable->IsClosing());
    // The exit was attempted twice, but a single leave goes out.
    EXPECT_EQ(Requests(), std::vector<std::string>{std::string(R"(leave {"instance":"cg000001","tid":77} to )") + kExitTableJid});
}

// A table given its layout, modal and additional-type stages, as the loaded table holds them.
class CStagedTable : public CDirectTable {
public:
    using CDirectTable::CDirectTable;
    // The order is fixed: layout, modal, additional-type. The test's list of names follows it, and
    // at() throws if fewer than three stages are given.
    void GiveStages(const std::vector<std::shared_ptr<libzarn::IStage>>& vecStages)
    {
        m_spLayoutStageLandscape = vecStages.at(0);
        m_spModalStageLandscape = vecStages.at(1);
        m_spAdditionalTypeStageLandscape = vecStages.at(2);
    }
    // The table gives up its references before the base destructor runs. The test holds its own,
    // so the stages live on.
    ~CStagedTable() override
    {
        m_spLayoutStageLandscape.reset();
        m_spModalStageLandscape.reset();
        m_spAdditionalTypeStageLandscape.reset();
    }
};

TEST_F(TableExitTest, AClosingTableTakesEachOfItsStagesOutOfUse)
{
    std::vector<std::shared_ptr<libzarn::IStage>> vecStages;
    for (int n = 0; n < 3; ++n) {
        vecStages.push_back(std::make_shared<libzarn::CStage>(&m_stage.m_window));
        // Put in use first, so that finding them out of use later proves the close did it.
        vecStages.back()->SetInUse(true);
    }
    Parameters params = Cash();
    CStagedTable table(m_stage.Stage(), params);
    table.GiveStages(vecStages);
    // This table has no message box, as it is not made through Open(). With the server's leave
    // already noted, the confirmed exit closes it at once.
    table.m_bLeftServer = true;
    table.OnConfirmedGameExitRequest(false);
    EXPECT_TRUE(table.IsClosing());
    const char* const names[] = {"layout", "modal", "additional-type"};
    for (size_t i = 0; i < vecStages.size(); ++i)
        EXPECT_FALSE(vecStages[i]->IsInUse()) << "the " << names[i] << " stage is still in use";
}

TEST_F(TableExitTest, CanDestroyInSeparateWindowsAnswersFalseAndClosesOrAsks)
{
    Open(Cash()).m_bLeftServer = true;
    // CanDestroy() does more than answer, it starts the exit. False is returned even when there is
    // nothing to ask, because the table ends through its own close request.
    EXPECT_FALSE(m_upTable->CanDestroy());
    EXPECT_TRUE(CloseRequested());

    Open(Cash());
    // The first call opens the question and the second, a few lines down, finds it open. That is
    // what makes the second one close the table.
    EXPECT_FALSE(m_upTable->CanDestroy());
    EXPECT_EQ(Shown(), "table.dialogs.leaveConfirmation");
    // Forced while the question is open: the table closes.
    EXPECT_FALSE(m_upTable->CanDestroy());
    EXPECT_TRUE(CloseRequested());
}

TEST_F(TableExitTest, AQueueJoinSentBeforeTheServerConfirmedItIsCancelledOnExit)
{
    // m_nQueuedSngId is still unset here. The noted join alone has to be enough for a
    // cancellation, or the server would keep an entry whose table is gone.
    Open(Queued()).NoteServerQueueJoined();
    m_upTable->OnConfirmedGameExitRequest(false);
    // The controller's address appears here as its key, tourctrljid, while the sandbox test
    // compares with the address stored under that key.
    EXPECT_EQ(Requests(), std::vector<std::string>{R"(joinSNGQueues {"instance":"sg000001","sngids":[]} to tourctrljid)"});
    EXPECT_EQ(Shown(), "table.leavingQueue");
    EXPECT_FALSE(m_upTable->IsClosing());

    // The server's answer never comes: after 10 s the notice says so and the table stays in the queue (the
    // server may still hold the entry and its buy-in), without a second cancellation.
    m_stage.Advance(9999);
    // 9999 ms is one short of the limit, so the wait is still running.
    EXPECT_FALSE(CloseRequested());
    // The last millisecond completes the 10000. What was posted is then handed to the table before
    // the box is read.
    m_stage.Advance(1);
    m_stage.Deliver(*m_upTable);
    EXPECT_EQ(Shown(), "table.leavingQueueUnconfirmed");
    // Running out of time changes only the notice. The table does not close by itself.
    EXPECT_FALSE(CloseRequested());
    EXPECT_FALSE(m_upTable->IsClosing());
    // The first cancellation was taken out of the list above, so an empty list means no second one
    // was sent.
    EXPECT_TRUE(Requests().empty());
    // Once the notice is dismissed, leaving again sends the cancellation once more.
    Click("boxFirst");
    // The notice has to be gone here, so that the text checked at the end can only come from the
    // new exit.
    ASSERT_EQ(Shown(), "(closed)");
    m_upTable->OnConfirmedGameExitRequest(false);
    EXPECT_EQ(Requests(), std::vector<std::string>{R"(joinSNGQueues {"instance":"sg000001","sngids":[]} to tourctrljid)"});
    EXPECT_EQ(Shown(), "table.leavingQueue");
}

TEST_F(TableExitTest, AnExitTheConnectionRefusedKeepsTheTableAndSaysSo)
{
    struct SCase {
        const char* pszName;
        Parameters params;
        const char* pszRequest; // sent once the connection takes it
        bool bClosesWhenSent;
    };
    Parameters railed = Cash();
    railed.m_nCashGameId = 0;
    railed.m_uTournamentId = 9001;
    railed.m_bRailing = true;
    Parameters queued = Queued();
    // With the queued id set, the entry counts as joined, so the exit has a cancellation to send
    // and the connection something to refuse.
    queued.m_nQueuedSngId = 501;
    const SCase aCases[] = {
        {"seated table", Cash(), "leave {\"instance\":\"cg000001\",\"tid\":77} to t77@game.localhost/1", true},
        {"railed table", railed, "unrail {\"instance\":\"cg000001\",\"tid\":77} to t77@game.localhost/1", true},
        {"queue entry", queued, R"(joinSNGQueues {"instance":"sg000001","sngids":[]} to tourctrljid)", false},
    };
    for (const SCase& c : aCases) {
        Open(c.params);
        // Refusal is switched on after the table is open and off again before the second exit, so
        // each case starts with a working connection.
        Refuse(true);
        m_upTable->OnConfirmedGameExitRequest(false);
        // A table that closed now would leave the server uninformed, so it stays open and shows
        // the failure instead.
        EXPECT_EQ(Shown(), "table.exitNotSent") << c.pszName;
        EXPECT_FALSE(CloseRequested()) << c.pszName;
        EXPECT_FALSE(m_upTable->IsClosing()) << c.pszName;
        Refuse(false);
        m_upTable->OnConfirmedGameExitRequest(false);
        // The refused attempt is not in the list, so exactly one request remains: the one from the
        // second exit.
        EXPECT_EQ(Requests(), std::vector<std::string>{c.pszRequest}) << c.pszName;
        // Leave and unrail close the table as soon as they are sent. The queue entry stays,
        // because its cancellation still needs an answer.
        EXPECT_EQ(m_upTable->IsClosing(), c.bClosesWhenSent) << c.pszName;
    }
}

TEST_F(TableExitTest, AQueueCancellationWhoseStreamWasLostKeepsTheTableAndSaysSo)
{
    Open(Queued()).NoteServerQueueJoined();
    m_upTable->OnConfirmedGameExitRequest(false);
    // This also empties the list, so the count at the end covers only the second cancellation.
    ASSERT_EQ(Requests().size(), 1u);
    ASSERT_EQ(Shown(), "table.leavingQueue");
    CKtvVariant lost;
    lost.AddToMap("state", 4);
    // The connection's state message arrives while the cancellation is unanswered. The notice
    // changes at once, without waiting for the 10 s to pass.
    m_upTable->OnMessage(nullptr, ZRM_KTVPOKERLIB_XMPP_MASTER_CONNECTION_STATE, lost);
    EXPECT_EQ(Shown(), "table.leavingQueueUnconfirmed");
    // The notice's old wait changes nothing any more.
    m_stage.Advance(10000);
    m_stage.Deliver(*m_upTable);
    EXPECT_FALSE(CloseRequested());
    EXPECT_FALSE(m_upTable->IsClosing());
    // Here the exit is repeated with the unconfirmed notice still showing; it need not be
    // dismissed first.
    m_upTable->OnConfirmedGameExitRequest(false);
    EXPECT_EQ(Requests().size(), 1u) << "leaving again cancels again, once";
}

TEST_F(TableExitTest, AQueueEntryClosesAtOnceWhenTheApplicationExitsOrNoJoinWasSent)
{
    Parameters resumed = Queued();
    resumed.m_nQueuedSngId = 501;
    // True means that the whole application exits. The cancellation is still sent, but nobody is
    // left to wait for the answer, so no notice is shown and the table closes.
    Open(resumed).OnConfirmedGameExitRequest(true);
    EXPECT_EQ(Requests(), std::vector<std::string>{R"(joinSNGQueues {"instance":"sg000001","sngids":[]} to tourctrljid)"});
    EXPECT_EQ(Shown(), "(closed)");
    EXPECT_TRUE(m_upTable->IsClosing());

    // No join was sent for this entry, so there is nothing to cancel and the table closes without
    // a request.
    Open(Queued()).OnConfirmedGameExitRequest(false);
    EXPECT_TRUE(Requests().empty());
    EXPECT_TRUE(m_upTable->IsClosing());
}

TEST_F(TableExitTest, TheQueueQuestionCancelsOnlyASitAndGoThatHasNotStarted)
{
    Open(Queued());
    m_upTable->OnGameExitAttempt(false);
    ASSERT_EQ(Shown(), "table.dialogs.leaveConfirmation");
    // Nothing was joined, so confirming closes the table directly.
    Click("boxFirst");
    EXPECT_TRUE(CloseRequested());

    Parameters started = Queued();
    // A tournament id on a queue entry means that the sit-and-go has begun. Confirming then
    // neither cancels nor closes; the box says the entry can no longer be changed.
    started.m_uSngTournamentId = 42;
    Open(started);
    m_upTable->OnGameExitAttempt(false);
    Click("boxFirst");
    EXPECT_EQ(Shown(), "message.CANNOT_MODIFY");
    EXPECT_FALSE(CloseRequested());
    EXPECT_FALSE(m_upTable->IsClosing());
}

TEST_F(TableExitTest, TheTablesGreetingForgetsAnOpenLeaveQueueQuestion)
{
    // Feeds a greeting straight into the table's event handler; only the instance varies.
    const auto hello = [this](const char* pszInstance) {
        CKtvVariant payload;
        payload.AddToMap("tid", 5);
        payload.AddToMap("instance", pszInstance);
        m_upTable->HandleTableEvent(payload, "hello", "init", kExitTableJid);
    };
    Open(Queued());
    m_upTable->OnGameExitAttempt(false);
    ASSERT_EQ(Shown(), "table.dialogs.leaveConfirmation");
    // Another instance's greeting changes nothing.
    hello("sg000009");
    EXPECT_EQ(Shown(), "table.dialogs.leaveConfirmation");
    // The entry's own greeting turns it into a table. Leaving the queue is no longer possible, so
    // the question is withdrawn.
    hello("sg000001");
    EXPECT_EQ(Shown(), "(closed)");
    // Kept in a variable because Requests() empties the list and the result is read three times.
    const std::vector<std::string> vecRequests = Requests();
    ASSERT_FALSE(vecRequests.empty());
    // rfind with position 0 matches only at the start, so this checks that the last request is the
    // table's own hello.
    EXPECT_EQ(vecRequests.back().rfind("hello ", 0), 0u) << vecRequests.back();
    // A forced exit afterwards is not taken for an answer to the old question: it asks again.
    m_upTable->OnGameExitAttempt(true);
    EXPECT_EQ(Shown(), "table.dialogs.leaveConfirmation");
    EXPECT_FALSE(CloseRequested());

    // Without an open question the greeting leaves a shown box alone.
    Open(Cash());
    m_upTable->OnGameExitAttempt(false);
    ASSERT_EQ(Shown(), "table.dialogs.leaveConfirmation");
    // The instance matches, but the open question is about leaving a seat, not the queue, so the
    // greeting does not withdraw it.
    hello("cg000001");
    EXPECT_EQ(Shown(), "table.dialogs.leaveConfirmation");
}

TEST_F(TableExitTest, TheReplayChoicesBroadcastTheSavedHand)
{
    // Created before the handlers run, so that it sees each of their broadcasts.
    ktvpokertest::CBroadcastWitness witness;
    Parameters tournament = Cash();
    tournament.m_uTournamentId = 9001;
    Open(tournament).m_uSavedHandId = 700001;
    // Answer 2 is the replay choice, in the leave question and in both end-of-tournament
    // questions.
    m_upTable->OnLeaveConfirmBoxResult(2, CKtvVariant());
    m_upTable->OnMttEndedConfirmBoxResult(2, CKtvVariant());
    Parameters sitAndGo = Cash();
    // The broadcast names the game the hand came from: this table sends sngTournamentId 501 where
    // the one above sends mttTournamentId 9001. The replay's instance is the table's own with rp
    // in front, so cg000001 gives rpcg000001.
    sitAndGo.m_nSngId = 501;
    Open(sitAndGo).m_uSavedHandId = 700002;
    m_upTable->OnSngEndedConfirmBoxResult(2, CKtvVariant());
    // Answer 1 adds nothing to the broadcasts expected below and does not close the table.
    m_upTable->OnLeaveConfirmBoxResult(1, CKtvVariant());
    EXPECT_EQ(Broadcasts(witness.Collect(), {ZRM_KTVPOKERLIB_OPEN_REPLAYER_TABLE}),
              R"(111195 {"handId":700001,"instanceId":"rpcg000001","mttTournamentId":9001};)"
              R"(111195 {"handId":700001,"instanceId":"rpcg000001","mttTournamentId":9001};)"
              R"(111195 {"handId":700002,"instanceId":"rpcg000001","sngTournamentId":501};)");
    EXPECT_FALSE(CloseRequested());
}

TEST_F(TableExitTest, RailingTheTournamentTakesTheRailInstanceOrClosesWhenRefused)
{
    Parameters tournament = Cash();
    tournament.m_uTournamentId = 9001;
    Open(tournament).OnMttEndedConfirmBoxResult(0, CKtvVariant());
    // The rail instance is built from the table id and the tournament id: 77 and 9001 give
    // rl77m9001.
    EXPECT_EQ(m_tablesManager.vecChanges, std::vector<std::string>{"cg000001->rl77m9001"});
    EXPECT_EQ(m_upTable->GetTableInstance(), "rl77m9001");
    EXPECT_TRUE(m_upTable->GetTableParameters().m_bRailing);
    // The request already carries the new instance, so the change has to be agreed before the rail
    // request is sent.
    EXPECT_EQ(Requests(), std::vector<std::string>{std::string(R"(rail {"instance":"rl77m9001","tid":77} to )") + kExitTableJid});
    EXPECT_FALSE(CloseRequested());

    // Without the manager's agreement the table keeps its instance, sends no rail request and
    // closes.
    m_tablesManager.bAgree = false;
    Open(tournament).OnMttEndedConfirmBoxResult(0, CKtvVariant());
    EXPECT_EQ(m_upTable->GetTableInstance(), "cg000001");
    EXPECT_TRUE(Requests().empty());
    EXPECT_TRUE(CloseRequested());
    // Answer 1 declines to rail and closes the table as well.
    Open(tournament).OnMttEndedConfirmBoxResult(1, CKtvVariant());
    EXPECT_TRUE(CloseRequested());
}

TEST_F(TableExitTest, PlayingAnotherSitAndGoKeepsTheTableAndOpensTheBuyIn)
{
    Open(Queued()).OnSngEndedConfirmBoxResult(0, CKtvVariant());
    // The name comes from CInstanceDatabase, which gives sg000002 only when asked for a sit-and-go
    // instance.
    EXPECT_EQ(m_upTable->GetTableInstance(), "sg000002");
    EXPECT_EQ(m_upTable->m_vecBuyInPopups, std::vector<bool>{true});
    EXPECT_FALSE(CloseRequested());

    // A refused change does not end the table here, unlike railing: the buy-in still opens, under
    // the old instance.
    m_tablesManager.bAgree = false;
    Open(Queued()).OnSngEndedConfirmBoxResult(0, CKtvVariant());
    EXPECT_EQ(m_upTable->GetTableInstance(), "sg000001");
    EXPECT_EQ(m_upTable->m_vecBuyInPopups, std::vector<bool>{true});
    // Answer 1 turns down another game, so the table closes.
    Open(Queued()).OnSngEndedConfirmBoxResult(1, CKtvVariant());
    EXPECT_TRUE(CloseRequested());
}

TEST_F(TableExitTest, TheOtherAnswersCloseAndBroadcastWhatTheyOpen)
{
    ktvpokertest::CBroadcastWitness witness;
    // Both answers to this question close the table; they can differ only in what they broadcast.
    Open(Cash()).OnLoneRangerConfirmBoxResult(0, CKtvVariant());
    EXPECT_TRUE(CloseRequested());
    Open(Cash()).OnLoneRangerConfirmBoxResult(1, CKtvVariant());
    EXPECT_TRUE(CloseRequested());
    Open(Cash()).OnInsufficientFundsConfirmBoxResult(1, CKtvVariant());
    EXPECT_TRUE(CloseRequested());
    // Answer 1 declines to leave the application, so no exit request may show up among the
    // broadcasts.
    m_upTable->OnExitFromAppConfirmBoxResult(1, CKtvVariant());
    // Over all the answers above, a single broadcast is expected: the one that opens cash game 11.
    EXPECT_EQ(Broadcasts(witness.Collect(), {ZRM_KTVPOKERLIB_OPEN_CASH_TABLE, ZRM_KTVPOKERLIB_APP_EXIT_REQUEST}),
              R"(111192 {"cashGameId":11};)");
}

TEST_F(TableExitTest, ThePlayAgainQuestionJoinsItsTextWithTheQuestionAndKeepsTheCallback)
{
    Open(Queued());
    // No button has this number, so the final check also proves that the callback ran.
    int nAnswer = -1;
    // The tag fills {0} in the message. The question follows after a blank line, in the same text.
    CKtvVariant::VariantVector vecTags{std::make_shared<CKtvVariant>("3rd")};
    m_upTable->ShowSNGPlayAgainPopup("You finished {0}.", vecTags, [&](int n, const CKtvVariant&) { nAnswer = n; },
                                     "footer");
    EXPECT_EQ(Shown(), "You finished 3rd.\n\ntable.dialogs.sng.playAnother");
    EXPECT_EQ(m_upTable->Box()->GetFooter(), "footer");
    // Answers are button positions counted from 0, so the second button gives 1.
    Click("boxSecond");
    EXPECT_EQ(nAnswer, 1);
}

// A sit-and-go table, whose end shows the play-again popup where its layout has one.
class CSitAndGoDirectTable : public CDirectTable {
public:
    using CDirectTable::CDirectTable;
    ePokerTableTypes GetPokerTableType() override { return POKER_TABLE_TYPE_SNG; }
};

// In one window the replayer takes the table's place, so choosing it closes the popup; beside the table it stays.
TEST_F(TableExitTest, ThePlayAgainPopupClosesForTheReplayerOnlyInOneWindow)
{
    // Added once for both passes; each pass builds its own popup from it.
    m_stage.Add(ktvpokertest::PlayAgainLayout("zentrixPlayAgainPopup").c_str());
    for (const bool bOneWindow : {false, true}) {
        // Built without Open(), so this table has no message box and the question has to appear in
        // the popup.
        m_upTable = std::make_unique<CSitAndGoDirectTable>(m_stage.Stage(), Queued());
        // Having a manager is what makes the table run in one window; in the first pass it stays
        // unset.
        if (bOneWindow)
            m_upTable->m_spOneWindowModeManager = std::make_shared<ktvpokertest::CFakeOneWindowModeManager>();
        m_upTable->m_uSavedHandId = 4711;
        m_upTable->CreateTournamentPlayAgainPopup(m_stage.Stage());
        CTournamentPlayAgainPopup* pPopup = m_upTable->GetTournamentPlayAgainPopup();
        ASSERT_NE(pPopup, nullptr);
        std::vector<int> vecAnswers;
        const CKtvVariant::VariantVector vecTags{std::make_shared<CKtvVariant>(2), std::make_shared<CKtvVariant>(100)};
        // The same call fills the message box in the test above. With a popup created, it is the
        // popup that shows.
        m_upTable->ShowSNGPlayAgainPopup("message.SNG_FINISHED", vecTags,
                                         [&](int n, const CKtvVariant&) { vecAnswers.push_back(n); }, "");
        ASSERT_TRUE(pPopup->GetVisible()) << "the popup, not the box";
        auto spReplayer = m_stage.Stage()->GetDisplayObjectPtr(std::string("zentrixPlayAgainPopupReplayerContainer"));
        // The click goes straight to the popup, with the replayer's container as its sender.
        pPopup->OnMessage(spReplayer.get(), libzarn::ZRM_LCLICK_END, CKtvVariant());
        // The popup reports the replayer as 2, the number the result handlers take for the replay
        // choice.
        EXPECT_EQ(vecAnswers, std::vector<int>{2}) << "the replayer chosen";
        EXPECT_EQ(pPopup->GetVisible(), !bOneWindow) << (bOneWindow ? "in one window" : "beside the table");
        // The callback refers to vecAnswers, which ends with this pass, so the table is destroyed
        // first. The next pass then also starts without an old popup on the stage.
        m_upTable.reset();
    }
}

} // namespace
