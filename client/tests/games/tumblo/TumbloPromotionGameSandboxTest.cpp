// The flip game launched by the real promotion games manager in a window of its own with the bundle's definition of
// each variant, against the sandbox (player 1's own session): it logs in to the promotion-game service, reaches Idle
// with the flip button shown, and a flip sends "play" once with the game id, the tier and the pre-flop restore state.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "client/games/tumblo/CKtvTumbloPlayerContainer.h"
#include "client/tests/games/tumblo/support/CTestTumbloGame.h"
#include "framework/app/CBoss.h"
#include "framework/app/CGameModulesManager.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/displayobj/IDisplayObject.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/services/promotions/games/CKtvPokerPromotionGamesManager.h"
#include "pokerlib/tests/services/xmpp/support/CSandboxSession.h"

using namespace std::chrono_literals;
using Message = ktvpokertest::CMessageRecorder::SMessage;

namespace {

// The id and the record's flag both have to fit. The record pointer is tested before it is read,
// so a message without a record is simply not a match.
bool IsPromoGameAnswer(const Message& message)
{
    const auto& spRecord = message.payload.AsVariantPtr();
    return message.id == ktvpokerlib::ZRM_KTVPOKERLIB_XMPP_MESSAGE_RECEIVED && spRecord &&
           ktvpokerlib::dbread::Bool(ktvpokerlib::dbread::Find(*spRecord, "promogameMsg"));
}

// A run has a sandbox session, a games manager and a set of answer rules of its own, and the game
// id is the test's parameter. The service's answers reach the manager through RouteAnswersUntil.
class TumbloPromotionGameSandboxTest : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override
    {
        m_strGameId = GetParam();
        m_upSession = std::make_unique<ktvpokertest::CSandboxSession>();
        m_upSession->Login();
        ASSERT_TRUE(m_upSession->WaitForState(false, ktvpokerlib::connection::STATE_LOGGED_IN));
        // The owner joins the game id and the session's resource, so TearDown can take away the
        // rules of this run by that name.
        m_strOwner = m_strGameId + "-" + m_upSession->Resource();
        // The opening half of a rule, left without its closing brace; each rule below goes on with
        // its action and answers.
        const std::string strRule = R"({"owner":")" + m_strOwner + R"(","from":")" + m_upSession->MasterJid() +
                                    R"(","to":"promogame",)";
        // The rules have to stand before the launch, since the game logs in on its own once it
        // opens. They answer a login with three tiers and a play with a won flip on tier 0.
        m_upSession->m_control.AddGameRules(
            "[" + strRule +
            R"("action":"login","answers":[{"json":{"tags":["login","ok"],"payLoad":{"gameId":")" + m_strGameId +
            R"(","tokensAvailable":[3,1,0],"prizeTable":[{"maxPosition":3,"prizes":[[1,"5 EUR"],[2,"10 EUR"],)"
            R"([3,"Ticket\nMain event"]]},{"maxPosition":1,"prizes":[[1,"1 EUR"]]},)"
            R"({"maxPosition":1,"prizes":[[1,"x"]]}],"houseAvatar":[11,12,13],"houseScreenname":"King",)"
            R"("playerAvatar":4,"playerScreenname":"Ann"}}}]},)" +
            strRule +
            R"("action":"play","answers":[{"json":{"tags":["play","ok"],"payLoad":{"gameId":")" + m_strGameId +
            R"(","tier":0,)"
            R"("playerCards":["As","Kd"],"houseCards":["Qh","Qc"],"tableCards":["2s","7d","Jc","Ks","3h"],)"
            R"("action":["play","cashout"],"result":"win","reachedPosition":1,"prize":"5 EUR"}}}]}])");
        m_strDefinition =
            std::string(KTV_CLIENT_BUNDLE_DIR) + "/assets/games/tumblo/" + m_strGameId + "-Desktop.rdf.bin";
        ASSERT_TRUE(std::filesystem::exists(m_strDefinition)) << m_strDefinition;
        ASSERT_TRUE(m_manager.InitializeService(CKtvVariant()));
        ASSERT_TRUE(m_manager.StartService());
        const std::string strPath = m_strDefinition;
        // The manager makes the game through this function. The fixture keeps just a weak pointer,
        // so it does not prolong the game's life; the lambda holds the fixture's this, so TearDown
        // unregisters the module before the fixture goes.
        ASSERT_EQ(m_manager.RegisterPromotionGameModule(m_strGameId.c_str(), m_strModule, [this, strPath] {
            auto spGame = std::make_shared<ktvpokertest::CTestTumbloGame>(strPath, true);
            spGame->UseSettings(&m_settings);
            m_wpGame = spGame;
            return std::static_pointer_cast<libzarn::IGameModule>(spGame);
        }), 0);
    }
    void TearDown() override
    {
        // The service goes first, while module, rules and session still exist. The rules are
        // removed before the session is reset because m_control belongs to the session.
        m_manager.DestroyService();
        if (libzarn::CGameModulesManager* pModules = libzarn::CBoss::GetInstance()->GetGameModulesManager())
            pModules->UnregisterGameModule(m_strModule);
        if (m_upSession)
            m_upSession->m_control.RemoveGameRules(m_strOwner);
        m_upSession.reset();
        CKtvPokerLibApplicationFactory::Reset();
    }
    // Hands the promotion-game answers the session received to the manager, as the poker manager does, until the
    // game has been in the state or the time is up.
    bool RouteAnswersUntil(int nState, std::chrono::seconds timeout)
    {
        const auto tpEnd = std::chrono::steady_clock::now() + timeout;
        while (std::chrono::steady_clock::now() < tpEnd) {
            const auto vecMessages = m_upSession->m_spRecorder->WaitUntil([](const Message&) { return true; }, 100ms);
            // Each pass counts the promotion answers from the start of the list and skips those
            // handed over earlier. With m_nRouted at 1 after the login, the login answer at 0 is
            // passed over and the play answer at 1 goes to the manager.
            size_t nSeen = 0;
            for (const Message& message : vecMessages) {
                if (!IsPromoGameAnswer(message))
                    continue;
                if (nSeen++ >= m_nRouted) {
                    m_manager.OnMessage(nullptr, message.id, message.payload);
                    ++m_nRouted;
                }
            }
            const auto spGame = m_wpGame.lock();
            // At least the state, not exactly it: the game may move on between two looks.
            if (spGame && spGame->GetCurrentGameState() >= nState)
                return true;
            std::this_thread::sleep_for(10ms);
        }
        return false;
    }
    // With nAtLeast 0 it asks without a waiting time; otherwise it allows up to 30 seconds for
    // that many. The session's jid in the filter keeps out requests of other sessions.
    std::vector<ktvsandbox::SSandboxRecord> Requests(const char* pszAction, size_t nAtLeast)
    {
        return m_upSession->m_control.GameRequests({{"from", m_upSession->MasterJid()}, {"action", pszAction}},
                                                   nAtLeast, nAtLeast ? 30s : 0s);
    }

    std::string m_strGameId;
    std::unique_ptr<ktvpokertest::CSandboxSession> m_upSession;
    std::string m_strOwner;
    std::string m_strDefinition;
    // Declared before the manager and so destroyed after it: the game uses this table through a
    // pointer.
    ktvpokertest::CTumbloSettingsTable m_settings;
    ktvpokerlib::CKtvPokerPromotionGamesManager m_manager;
    TKtvString<char> m_strModule = "tumbloSandbox";
    std::weak_ptr<ktvpokertest::CTestTumbloGame> m_wpGame;
    // Kept across calls, so the wait for the play does not hand over the login answer a second
    // time.
    size_t m_nRouted = 0;
};

TEST_P(TumbloPromotionGameSandboxTest, LaunchedItLogsInAndAFlipSendsOnePlay)
{
    m_settings.SetValue(ketra_tumblo::CKtvTumbloPromotionGame::SETTINGS_KEY_HIDE_GAMEINFOPOPUP, CKtvVariant(true));
    CKtvVariant params;
    ktvpokerlib::dbread::ParseJsonText(R"({"promoGameData": {"tier": 0}})", params);
    ASSERT_EQ(m_manager.LaunchPromoGame(m_strGameId.c_str(), params),
              ktvpokerlib::IKtvPokerPromotionGamesManager::LAUNCH_OPENED);
    ASSERT_TRUE(RouteAnswersUntil(ktvpokerlib::CKtvPokerPromotionGameBase::STATE_IDLE, 30s));
    const auto spGame = m_wpGame.lock();
    ASSERT_NE(spGame, nullptr);
    EXPECT_EQ(spGame->IsVariantVortanFlips(), m_strGameId == "vortanflips");
    const auto vecLogins = Requests("login", 1);
    ASSERT_EQ(vecLogins.size(), 1u);
    EXPECT_NE(vecLogins[0].body.find(R"("gameId":")" + m_strGameId + "\""), std::string::npos) << vecLogins[0].body;
    ASSERT_NE(spGame->GetPlayerSeat(), nullptr);
    EXPECT_EQ(std::string(spGame->GetPlayerSeat()->GetPlayerAlias().c_str()), "Ann");
    libzarn::IDisplayObject* pFlip = spGame->GetFlipButton();
    ASSERT_NE(pFlip, nullptr);
    EXPECT_TRUE(pFlip->GetVisible());
    // The clicks go through the game's window as the player's would: the second finds the play under way.
    pFlip->PostFrameworkMessage(libzarn::ZRM_LCLICK_END, CKtvVariant());
    pFlip->PostFrameworkMessage(libzarn::ZRM_LCLICK_END, CKtvVariant());
    const auto vecPlays = Requests("play", 1);
    ASSERT_EQ(vecPlays.size(), 1u);
    // The parts are looked up one by one, so the order of the fields in the request does not
    // matter.
    for (const std::string& strPart :
         {R"("gameId":")" + m_strGameId + "\"", std::string(R"("tier":0)"), std::string(R"("restoreState":"preflop")")})
        EXPECT_NE(vecPlays[0].body.find(strPart), std::string::npos) << strPart << " in " << vecPlays[0].body;
    ASSERT_TRUE(RouteAnswersUntil(ktvpokerlib::CKtvPokerPromotionGameBase::STATE_PLAY, 30s))
        << spGame->GetCurrentGameState();
    // Asked without waiting: the play answer has been handled by now, and the second click has
    // added no request.
    EXPECT_EQ(Requests("play", 0).size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(BothVariants, TumbloPromotionGameSandboxTest, ::testing::Values("tumblo", "vortanflips"));

} // namespace
