// A hand played at a sit-and-go of the sandbox's table engine and stored by the table, then replayed: the hero's
// elimination, its replay answer broadcasting the stored hand, and a replayer opened from that payload playing the
// stored messages of that hand, at its end first, then back and from its start.

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/connection/PokerApiRequests.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/tables/tournaments/CKtvPokerDBHandHistoryTable.h"
#include "pokerlib/table/module/CKtvPokerTableBase.h"
#include "pokerlib/table/module/TableModuleMessageIds.h"
#include "pokerlib/table/replayer/CReplayerTableLibBase.h"
#include "pokerlib/table/replayer/ReplayerMessageIds.h"
#include "pokerlib/tests/services/xmpp/support/CSandboxSession.h"
#include "pokerlib/tests/support/CBroadcastWitness.h"
#include "pokerlib/tests/support/CFakeTablesManager.h"
#include "pokerlib/tests/support/CScopedDefaultLocalizer.h"
#include "pokerlib/tests/support/table/CSandboxTableDriver.h"
#include "pokerlib/tests/table/module/support/CDirectTable.h"
#include "shared/json/KtvJsonFunctions.h"

namespace {

using namespace ktvpokerlib;
using Parameters = IKtvPokerTable::CPokerTableParameters;
using ktvpokertest::CTableMessageBridge;

// Plays one scripted hand through a live table and reads it back through a replayer. The driver
// passes the session's messages to a handler, which applies those of this instance to the table;
// the table writes them to the history that the replayer later reads through the same object. The
// link between the halves is the replay request, caught as a broadcast and turned into the
// replayer's parameters. The hand has to be finished before the request is made, and the driver is
// detached before the replayer takes over.
constexpr int kSng = 5601;
// Equals the script's "firstHid", as the script deals a single hand.
constexpr uint64_t kHand = 5601001;
// The digits are the sit-and-go's id in hexadecimal: 5601 is 0x15e1, padded to six digits after
// "sg".
const char* const kStoredHandInstance = "sg0015e1";
// The same text as the script's "handJid", with the hand id left as a placeholder.
const char* const kStoredHandJid = "sh{hid}@game.localhost/5601";

std::string FirstTag(const CKtvObject& message)
{
    CKtvVariant tags;
    // Gives an empty string for a message without tags. The text is copied into the result before
    // the temporary behind c_str() ends.
    return message.GetParameter("tags", tags) ? dbread::String(dbread::At(tags, 0)).c_str() : "";
}

// The sit-and-go table on the test's stage, storing its hands; the play-again question's answer is kept.
class CSandboxSngTable : public CKtvPokerTableBase {
public:
    CSandboxSngTable(libzarn::CStage* pStage, Parameters params, IKtvPokerDBHandHistoryTable* pHistory,
                     IKtvPokerTokenData* pToken)
    {
        m_pMainStage = pStage;
        m_spParameters.Reset(std::move(params));
        m_pHandHistoryTable = pHistory;
        m_pTokenData = pToken;
        // Called last, once the stage, parameters, history and token are set.
        CreateCurrentTableState();
    }
    ~CSandboxSngTable() override
    {
        // The interface is taken down here, while the stage pointer is still set and this class's
        // overrides still apply; the base destructor then finds no stage.
        DestroyUIComponents();
        m_pMainStage = nullptr;
    }
    void ReconfigurePlayers(int32_t) override {}
    TKtvString<char> FormatMoney(int64_t nAmount, eMoneyFormat, eSpecialChipsFormat) override
    {
        // Plain digits without grouping or cents, whatever the format asked for: 9900 gives
        // "$9900".
        return TKtvString<char>(("$" + std::to_string(nAmount)).c_str());
    }
    using CKtvPokerTableBase::ShowModalMessageBox;
    // Drops the box without calling its result function, so no answer is ever given to it.
    void ShowModalMessageBox(const Str&, const Str&, int32_t, const SMessageBoxParameters::ResultFunction&,
                             const CKtvVariant::VariantVector&, const Str&, uint32_t) override
    {
    }
    void ShowSNGPlayAgainPopup(const Str&, const CKtvVariant::VariantVector&,
                               const SMessageBoxParameters::ResultFunction& fnResult, const Str&) override
    {
        // Nothing is shown. A filled function tells the test that the table has seen the end of
        // the tournament, and calling it plays the part of the user's answer.
        fnPlayAgain = fnResult;
    }
    void Apply(const CKtvObject& message)
    {
        PushServerMessage(message);
        // Handles the queue at once, so the table's state and the stored hand are up to date when
        // Apply returns.
        HandleServerMessages();
    }
    SMessageBoxParameters::ResultFunction fnPlayAgain;
};

// The replayer on the test's stage: the kinds it plays are recorded and applied to its own table state; its
// layout and box are recorded rather than built.
class CStoredHandReplayer : public CReplayerTableLibBase {
public:
    CStoredHandReplayer(libzarn::CStage* pStage, IKtvPokerDBHandHistoryTable* pHistory, Parameters params)
    {
        m_pMainStage = pStage;
        m_pHandHistoryTable = pHistory;
        m_spParameters.Reset(std::move(params));
        CreateCurrentTableState();
    }
    ~CStoredHandReplayer() override
    {
        // The same order as in the live table: the interface first, then the stage pointer.
        DestroyUIComponents();
        m_pMainStage = nullptr;
    }
    void ReconfigurePlayers(int32_t) override {}
    void PushServerMessage(const CKtvObject& message) override
    {
        // Noted before the message is applied, so the list shows the order in which the replayer
        // pushed its steps.
        vecPlayed.push_back(FirstTag(message));
        CReplayerTableLibBase::PushServerMessage(message);
        // Without this the message would only wait in the queue, and Board would show the state
        // before the step.
        HandleServerMessages();
    }
    std::vector<std::string> vecPlayed;
    std::vector<std::string> vecBoxes;
    int nLayouts = 0;

protected:
    void BuildReplayLayout() override { ++nLayouts; }
    bool ShowReplayErrorBox(const Str& strText) override
    {
        vecBoxes.push_back(strText.c_str());
        return true;
    }
};

class ReplayerStoredHandSandboxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The session's resource makes the owner this session's own, so StopTables in TearDown
        // ends just its tables.
        m_strOwner = std::string("replay-stored-") + m_session.Resource();
        CKtvPokerLibApplicationFactory::SetServiceQuery([this](const char* pszIID, void** ppService) {
            // Interface ids are compared as text. Any other service gets false and its out pointer
            // stays untouched.
            if (std::strcmp(pszIID, IKtvPokerTablesManager::IID) != 0)
                return false;
            *ppService = static_cast<IKtvPokerTablesManager*>(&m_tablesManager);
            return true;
        });
        m_session.Login();
        // Login only starts the connection; the script and the queue request need a session that
        // is logged in.
        ASSERT_TRUE(m_session.WaitForState(false, connection::STATE_LOGGED_IN));
    }
    void TearDown() override
    {
        // Detached first, because the handler captures this fixture and uses the table destroyed
        // two lines below.
        m_driver.Drive(nullptr, {});
        m_upReplayer.reset();
        m_upTable.reset();
        m_session.m_control.StopTables(m_strOwner);
        // The query's lambda captures this fixture as well and must not stay registered after it
        // is gone.
        CKtvPokerLibApplicationFactory::SetServiceQuery(nullptr);
    }
    // Three players; the hero's all-in from the small blind loses to the big blind's aces.
    std::string Script() const
    {
        // Seat 0 deals, so the hero in seat 1 posts the small blind of 100 and Bruno in seat 2 the
        // big blind of 200. From a stack of 10000 that leaves the hero 9900, the amount the test
        // goes all in with. Seven-deuce finds no pair on the board while Bruno's aces make three
        // of a kind, and as both began with equal stacks the lost call eliminates the hero.
        return R"({"owner":")" + m_strOwner + R"(","script":{"hero":")" + m_session.m_state.users.at(0).jid +
               R"(","kind":"sng","instance":null,"seed":5,"join":{"sngId":5601},)"
               R"("tournament":{"id":5601,"name":"Replay Turbo","buyIn":500,"seats":3,"startStack":10000,)"
               R"("levels":[[100,200,0,99]],"prizes":["9.00","4.50"]},)"
               R"("table":{"tableId":5601,"jid":"t5601@game.localhost/1","handJid":"sh{hid}@game.localhost/5601",)"
               R"("firstHid":5601001,"heroSeat":1,"actSec":15},)"
               R"("players":[{"seat":0,"name":"Alva","avatar":3},{"seat":1,"hero":true},)"
               R"({"seat":2,"name":"Bruno","avatar":7}],)"
               R"("pacing":{"stepMs":0,"handEndMs":0,"heroTimeoutMs":120000},)"
               R"("hands":[{"dealer":0,"cards":{"1":"7c2d","2":"AhAs"},"board":"AdKs9h4c3s",)"
               R"("pre":["0:fold","1:hero","2:call"],"expectHero":["allin"]}],"afterScript":"end"}})";
    }
    Parameters SitAndGo() const
    {
        Parameters params;
        // The live table is opened by the sit-and-go's id; the replayer gets the same number in
        // another field, next to the hand's id.
        params.m_nSngId = kSng;
        params.m_strInstance = kStoredHandInstance;
        return params;
    }
    // The table's parameters as the tables manager reads them from the replay request.
    static Parameters FromReplayRequest(const CKtvVariant& payload)
    {
        Parameters params;
        // Only the request's three members are used, so the replayer learns nothing else from the
        // table that played the hand.
        params.m_uReplayedHandId = dbread::UInt64(dbread::Find(payload, "handId"));
        params.m_strInstance = dbread::String(dbread::Find(payload, "instanceId"));
        params.m_uSngTournamentId = dbread::UInt64(dbread::Find(payload, "sngTournamentId"));
        return params;
    }
    // Needs the replayer to exist. The sender is a group on the stage rather than the stage
    // itself, as with a pressed control.
    void Control(int nId) { m_upReplayer->OnMessage(m_spSender.get(), nId, CKtvVariant()); }
    std::vector<std::string> Board() const
    {
        std::vector<std::string> vec;
        // Copied into plain strings, which the test can compare with a list and print on failure.
        for (const auto& strCard : m_upReplayer->GetCurrentTableState()->GetTableCards())
            vec.push_back(strCard.c_str());
        return vec;
    }

    // The order of these members matters: the driver refers to the session and the stage, the
    // sender is added to the stage, and the history is declared before the table and the replayer
    // so that it outlives both.
    ktvpokertest::CSandboxSession m_session;
    ktvpokertest::CScopedDefaultLocalizer m_localizer;
    ktvpokertest::CDirectTableStage m_stage{false};
    ktvpokertest::CSandboxTableDriver m_driver{m_session, m_stage};
    std::shared_ptr<libzarn::IDisplayObject> m_spSender = m_stage.Add(R"({"type": "group", "id": "sender"})");
    ktvpokertest::CFakeTablesManager m_tablesManager;
    CKtvPokerDBHandHistoryTable m_history;
    std::unique_ptr<CSandboxSngTable> m_upTable;
    std::unique_ptr<CStoredHandReplayer> m_upReplayer;
    std::string m_strOwner;
};

TEST_F(ReplayerStoredHandSandboxTest, TheEliminatingHandIsStoredAndReplayedFromTheReplayRequest)
{
    const std::string strId = m_session.m_control.StartTable(Script());
    ASSERT_FALSE(strId.empty());
    m_upTable = std::make_unique<CSandboxSngTable>(m_stage.Stage(), SitAndGo(), &m_history,
                                                   &m_session.m_db->m_tokenData);
    // The handler is in place before the hero joins, so the first messages after joining already
    // reach the table. Messages of other instances are left out.
    m_driver.Drive(m_upTable.get(), [this](const CKtvVariant& data) {
        if (CTableMessageBridge::InstanceOf(data) == kStoredHandInstance)
            m_upTable->Apply(CKtvObject(&data.AsMap()));
    });
    CKtvVariant::VariantVector vecSngs{std::make_shared<CKtvVariant>(kSng)};
    // Joining with the script's "sngId" is what brings the hero to the scripted table.
    ASSERT_TRUE(pokerapi::JoinSNGQueues(vecSngs, kStoredHandInstance, "real", CKtvVariant(), CKtvVariant()));
    ASSERT_TRUE(m_driver.HeroActs(strId, "allin", 9900, kStoredHandJid));
    // Pumps until the table has asked its play-again question, the last thing awaited from the
    // live game; the history is read only after that.
    ASSERT_TRUE(m_driver.PumpUntil([&] { return static_cast<bool>(m_upTable->fnPlayAgain); }))
        << "no end of the sit-and-go: " << m_session.m_control.TableState(strId).json;
    ASSERT_TRUE(m_history.IsHandRecordExist(kHand, true)) << "the hand was not stored as finished";
    const uint32_t nStored = m_history.GetHistoryLength(kHand);
    // Also keeps the unsigned indexes nStored - 1 and nStored - 2 below from wrapping round.
    ASSERT_GT(nStored, 4u);
    EXPECT_EQ(FirstTag(m_history.GetHandMessage(kHand, nStored - 1)), "finished");

    // The replay answer broadcasts the stored hand.
    ktvpokertest::CBroadcastWitness witness;
    // The witness above has to exist before this call, which sends the broadcast.
    m_upTable->fnPlayAgain(2, CKtvVariant());
    CKtvVariant request;
    // The broadcast may come with others, so it is picked by its id. Without a match the request
    // stays empty and the next check stops the test.
    for (const auto& message : witness.Collect())
        if (message.id == ZRM_KTVPOKERLIB_OPEN_REPLAYER_TABLE)
            request = message.payload;
    ASSERT_TRUE(dbread::IsMap(&request)) << "no replay request";
    // The replayer's instance is the played one with "rp" in front, here "rpsg0015e1", which keeps
    // the two tables' instances apart.
    EXPECT_EQ(KtvJsonStringify(request, false),
              std::string(R"({"handId":5601001,"instanceId":"rp)") + kStoredHandInstance + R"(","sngTournamentId":5601})");

    // The replayer opens the hand at its end, on the stored messages of that hand.
    m_driver.Drive(nullptr, {});
    m_upReplayer = std::make_unique<CStoredHandReplayer>(m_stage.Stage(), &m_history, FromReplayRequest(request));
    m_upReplayer->OnCreateTableLayout();
    m_upReplayer->OnGameLoadedAndReady();
    EXPECT_EQ(m_upReplayer->nLayouts, 1);
    EXPECT_TRUE(m_upReplayer->vecBoxes.empty());
    // Opening plays one message, the last, and not the whole hand. The hand's id and all five
    // board cards are nevertheless in the state afterwards.
    ASSERT_EQ(m_upReplayer->vecPlayed, std::vector<std::string>{"finished"});
    EXPECT_EQ(m_upReplayer->GetCurrentTableState()->GetHandID(), kHand);
    EXPECT_EQ(Board(), (std::vector<std::string>{"Ad", "Ks", "9h", "4c", "3s"}));

    // Back plays the message before the end; the start plays the hand's first, with no board yet.
    Control(ZRM_KTVPOKERLIB_REPLAY_CONTROL_2);
    ASSERT_EQ(m_upReplayer->vecPlayed.size(), 2u);
    // The list keeps growing, so each control should add exactly one entry. With ten stored
    // messages the end is index 9 and one step back plays index 8.
    EXPECT_EQ(m_upReplayer->vecPlayed[1], FirstTag(m_history.GetHandMessage(kHand, nStored - 2)));
    Control(ZRM_KTVPOKERLIB_REPLAY_CONTROL_5);
    ASSERT_EQ(m_upReplayer->vecPlayed.size(), 3u);
    EXPECT_EQ(m_upReplayer->vecPlayed[2], "init");
    // The five cards shown at the end must be gone: going to the start resets the board and leaves
    // nothing over from later steps.
    EXPECT_TRUE(Board().empty());
    // No hero's turn is ever played back.
    for (const std::string& strKind : m_upReplayer->vecPlayed)
        EXPECT_NE(strKind, "pturn");
}

} // namespace
