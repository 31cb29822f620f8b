// The promotions service in the logged-in poker manager against the sandbox: made as the start-up loads its
// language file, started by the login, it asks the game service for the player's opt-ins (unless bonuses are off),
// and an opt-in chosen for a category goes to the server as "selectoptin", whose answer changes the category's
// status and is announced.

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "client/manager/CTalvekPokerManager.h"
#include "client/manager/CTalvekServiceFactories.h"
#include "client/tests/support/CSandboxPlayerLogin.h"
#include "client/tests/support/CScratchUserFolders.h"
#include "framework/window/IWindow.h"
#include "framework/app/CBoss.h"
#include "pokerlib/connection/PokerApiRequests.h"
#include "pokerlib/db/IKtvPokerAppDB.h"
#include "pokerlib/db/tables/settings/IKtvCommonDBAppConfigTable.h"
#include "pokerlib/services/promotions/IPromotionsHelperService.h"
#include "pokerlib/services/promotions/PromotionsMessageIds.h"
#include "pokerlib/services/promotions/games/IKtvPokerPromotionGamesManager.h"
#include "pokerlib/tests/platform/support/CHeadlessFramework.h"
#include "pokerlib/tests/support/CBroadcastWitness.h"
#include "pokerlib/tests/support/CMessageRecorder.h"
#include "sandbox/support/CSandboxControl.h"
#include "sandbox/support/CSandboxState.h"
#include "shared/variant/CKtvObject.h"

using namespace std::chrono_literals;

namespace pokermanagerpromotionssandboxtest {

namespace {

using ktvpokerlib::IPromotionsHelperService;
using ktvpokerlib::ZRM_KTVPOKERLIB_PROMOTIONS_DYNAMIC_ACTIVATION_CHANGED;
using ktvsandbox::CSandboxControl;

// Returns as soon as the condition holds, otherwise after about the timeout. The condition runs
// repeatedly on the calling thread, so it should only read state.
bool WaitUntil(const std::function<bool()>& fnDone, std::chrono::milliseconds timeout = 20s)
{
    // The steady clock keeps the wait the same length when the system time is changed.
    const auto tpEnd = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < tpEnd) {
        if (fnDone())
            return true;
        std::this_thread::sleep_for(5ms);
    }
    // Covers a condition that became true while the last 5 ms sleep ran past the deadline.
    return fnDone();
}

// The start-up's services block with one promotion provider that needs no table.
// A broadcast of BONUS_INFO_NOTICE makes the service ask the operator's bonus information first.
constexpr int BONUS_INFO_NOTICE = 4242;
// The 4242 in the raw string has to stay equal to BONUS_INFO_NOTICE, since a raw literal cannot
// take the constant. If they differ, the broadcast in the last test no longer triggers the bonus
// request.
constexpr const char* APP_SERVICES = R"({"promotionsService": {"promotionProviders": [
    {"id": "frenchcup", "icon": "promoIconCupSeries", "promoTitle": "Cup series"}],
    "listenNotifyMessageToRequestOptIns": [4242]}})";

// Every test here starts with the promotion services made but the player not yet logged in. A test
// first sets the server's answers with AnswerOptIns and then calls LogIn, because the login itself
// triggers the opt-in request.
class PokerManagerPromotionsSandboxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_framework.IsUp());
        m_upFolders = std::make_unique<ktvclienttest::CScratchUserFolders>();
        static std::atomic<unsigned> s_nSession{0};
        // The process number picks a block of 100000 ids and the counter a place within it.
        // Process 50000 gives 50000 % 40000 = 10000, so its first test gets 1000000000 + 60000 + 1
        // = 1000060001. The offset 60000 keeps these ids clear of fixtures that use another offset
        // in the same process.
        const unsigned nSessionId =
            (static_cast<unsigned>(getpid()) % 40000u) * 100000u + 60000u + (++s_nSession % 10000u);
        m_spLogin = std::make_unique<ktvclienttest::CSandboxPlayerLogin>(m_state, "promotions", nSessionId);
        ASSERT_EQ("", m_spLogin->Install());
        CTalvekServiceFactories::RegisterBuiltServices();
        // Read as the start-up's definitions are, integers staying integers.
        CKtvObject definition;
        // The definition has to carry the services block before Initialize is called with it.
        definition.SetParameter("appServices", ktvpokertest::Json(APP_SERVICES));
        ASSERT_TRUE(CTalvekPokerManager::GetInstance()->Initialize(definition));
        m_pManager = CTalvekPokerManager::GetInstance();
        ktvpokertest::CHeadlessFramework::RootWindow()->RegisterWindowMessageCallback(m_spRecorder);
        // The client configuration names the operator's services below this test's own prefix.
        auto* pConfig = ktvpokerlib::QueryAppDBTable<ktvpokerlib::IKtvCommonDBAppConfigTable>(*m_pManager->GetDatabase());
        ASSERT_NE(nullptr, pConfig);
        // The configuration is stored before the promotion services are made. Its base address
        // ends in this test's prefix, so a route added at the prefix plus
        // "/poker/token/getnlbonusinfo" is the one the service reaches.
        ASSERT_TRUE(pConfig->Update(("{\"pokercapi\":" + CSandboxControl::Quote(m_state.httpsBase + m_strPrefix) + "}").c_str()));
        // As when the start-up loads its language file.
        m_pManager->CreatePromotionServices();
        void* pService = nullptr;
        // The lookup succeeds only after CreatePromotionServices. The pointer is kept for the test
        // bodies and must not be used once TearDown has destroyed the manager.
        ASSERT_TRUE(m_pManager->QueryService(IPromotionsHelperService::IID, &pService)) << "the service was made";
        m_pService = static_cast<IPromotionsHelperService*>(pService);
        void* pGames = nullptr;
        EXPECT_TRUE(m_pManager->QueryService(ktvpokerlib::IKtvPokerPromotionGamesManager::IID, &pGames))
            << "the promotion games manager is made beside it";
    }
    void TearDown() override
    {
        // SetUp may have stopped before the login existed, and the owner name of the opt-in rules
        // is derived from it.
        if (m_spLogin) {
            m_spLogin->RemoveGameRules();
            // AnswerOptIns files its rules under an owner name of its own, so they are removed by
            // that name as well.
            m_control.RemoveGameRules(m_spLogin->Owner() + "-optins");
        }
        // The prefix exists from construction, so this needs no guard. It also runs for tests that
        // added no route.
        m_control.RemoveHttpRoutes(m_strPrefix);
        if (libzarn::IWindow* pRoot = ktvpokertest::CHeadlessFramework::RootWindow())
            pRoot->UnregisterWindowMessageCallback(m_spRecorder);
        // The manager is destroyed before the login and the folders it was working with are
        // released.
        CTalvekPokerManager::Destroy();
        m_spLogin.reset();
        m_upFolders.reset();
    }
    // Answers "getoptins" with the lists given and "selectoptin" with the choice it was sent.
    void AnswerOptIns(const std::string& strLists)
    {
        // Both rules are limited to this login's Jid. The lists are pasted in as they are, so they
        // must already be valid JSON, while the owner and sender go through Quote.
        const std::string strOwner = CSandboxControl::Quote(m_spLogin->Owner() + "-optins");
        const std::string strFrom = CSandboxControl::Quote(m_spLogin->Jid());
        m_control.AddGameRules("[{\"owner\":" + strOwner + ",\"action\":\"getoptins\",\"from\":" + strFrom +
                               ",\"answers\":[{\"json\":{\"tags\":[\"getoptins\",\"ok\"],\"payLoad\":" + strLists +
                               "}}]},{\"owner\":" + strOwner + ",\"action\":\"selectoptin\",\"from\":" + strFrom +
                               ",\"answers\":[{\"echoParams\":true,\"json\":{\"tags\":[\"selectoptin\",\"ok\"]}}]}]");
    }
    // Logs in with the player's bonus opt-out over the sandbox's token data.
    void LogIn(bool bBonusOptOut)
    {
        // The opt-out is written into the token answer before it is delivered, so the services
        // started by the login already see it. An answer without "tokendata" is passed on
        // unchanged.
        CKtvVariant token = m_spLogin->Token("T1");
        if (CKtvVariant* pData = token.GetFromMap("tokendata"))
            pData->AddToMap("bonusoptout", bBonusOptOut);
        m_pManager->GetDatabase()->OnMessage(nullptr, 108998, token);
        // Waiting for the broadcast means that the callers go on with a connection that is logged
        // in.
        ASSERT_FALSE(m_spRecorder->WaitFor(108993, 1, 30s).empty()) << "logged in";
    }
    size_t Requests(const char* pszAction, size_t nAtLeast, std::chrono::milliseconds timeout)
    {
        // Waits for at least the given number of requests and returns how many there are, so a
        // caller can also detect a surplus. With 0 and 0 ms it counts what has arrived so far.
        return m_control.GameRequests({{"from", m_spLogin->Jid()}, {"action", pszAction}}, nAtLeast, timeout).size();
    }

    ktvpokertest::CHeadlessFramework m_framework;
    ktvsandbox::CSandboxState m_state = ktvsandbox::CSandboxState::Load();
    // Initialised from m_state, so the order of these two members matters.
    CSandboxControl m_control{m_state};
    std::shared_ptr<ktvpokertest::CMessageRecorder> m_spRecorder = std::make_shared<ktvpokertest::CMessageRecorder>();
    CTalvekPokerManager* m_pManager = nullptr;
    IPromotionsHelperService* m_pService = nullptr;
    std::unique_ptr<ktvclienttest::CSandboxPlayerLogin> m_spLogin;
    std::unique_ptr<ktvclienttest::CScratchUserFolders> m_upFolders;
    // The process number separates the routes of test processes running at the same time; process
    // 1234 uses "/t/promotions-1234".
    std::string m_strPrefix = "/t/promotions-" + std::to_string(getpid());
};

TEST_F(PokerManagerPromotionsSandboxTest, TheLoginAsksForTheOptInsAndAChoiceRoundTripsThroughTheServer)
{
    AnswerOptIns(R"({"optedIn": ["cash_races"], "optableIn": ["besthand_2027"]})");
    LogIn(false);
    ASSERT_EQ(1u, Requests("getoptins", 1, 20s)) << "the started service asks for the player's opt-ins";
    // The server's list names "besthand_2027", yet the shorter "besthand" has to find it too.
    // Status 1 is a category the player can still opt in to, and 0 below is one already opted in
    // to.
    ASSERT_TRUE(WaitUntil([&] { return m_pService->GetPromotionDynamicActivationStatus("besthand") == 1; }))
        << "the answer's categories are taken";
    EXPECT_EQ(0, m_pService->GetPromotionDynamicActivationStatus("cash_races"));
    // The announcements so far are the baseline for the check at the end: with 1 here, exactly 2
    // are expected after the choice.
    const size_t nAnnounced =
        m_spRecorder->WaitFor(ZRM_KTVPOKERLIB_PROMOTIONS_DYNAMIC_ACTIVATION_CHANGED, 1, 10s).size();

    // Opting in where the player already is sends nothing; the open category goes to the server.
    EXPECT_FALSE(m_pService->SetPromotionDynamicActivationStatus("cash_races", true));
    // True means that the choice was sent, not that it took effect; the status changes only with
    // the server's answer.
    ASSERT_TRUE(m_pService->SetPromotionDynamicActivationStatus("besthand_2027", true));
    ASSERT_EQ(1u, Requests("selectoptin", 1, 20s));
    const auto vecSelect = m_control.GameRequests({{"from", m_spLogin->Jid()}, {"action", "selectoptin"}});
    // Stops the test before the first element is read from an empty list.
    ASSERT_EQ(1u, vecSelect.size());
    EXPECT_NE(std::string::npos, vecSelect[0].body.find("\"optInCategory\":\"besthand_2027\"")) << vecSelect[0].body;
    // The category moves from 1, open, to 0, opted in, once the answer to "selectoptin" has been
    // handled.
    ASSERT_TRUE(WaitUntil([&] { return m_pService->GetPromotionDynamicActivationStatus("besthand_2027") == 0; }))
        << "the server's answer opts the category in";
    EXPECT_EQ(nAnnounced + 1,
              m_spRecorder->WaitFor(ZRM_KTVPOKERLIB_PROMOTIONS_DYNAMIC_ACTIVATION_CHANGED, nAnnounced + 1, 10s).size())
        << "the change is announced";
}

TEST_F(PokerManagerPromotionsSandboxTest, APlayerWithBonusesOffIsNotAskedForOptIns)
{
    // The server would offer this category if it were asked, so a wrongly sent request would be
    // answered and not just go unnoticed.
    AnswerOptIns(R"({"optedIn": [], "optableIn": ["besthand_2027"]})");
    LogIn(true);
    // Bonuses off: the started service's global status, decided where it would have asked.
    ASSERT_TRUE(WaitUntil([&] { return m_pService->GetPromotionDynamicActivationStatus("besthand_2027") == 2; }));
    // A request sent after that start reaches the server behind anything the start sent: no opt-in request.
    ASSERT_TRUE(pokerapi::GetBalance());
    // The arrival of the balance request marks the point up to which the server has seen this
    // connection's requests. Only its arrival matters, so more than one is accepted.
    ASSERT_GE(Requests("getbalance", 1, 20s), 1u);
    // No waiting is needed, because an opt-in request from the start would have arrived before the
    // balance request.
    EXPECT_EQ(0u, Requests("getoptins", 0, 0ms));
    // With bonuses off the choice is refused, although the server's rule lists the category as
    // open.
    EXPECT_FALSE(m_pService->SetPromotionDynamicActivationStatus("besthand_2027", true));
}

TEST_F(PokerManagerPromotionsSandboxTest, ANoticeAsksTheOperatorsBonusInformationWhoseBlockIsTakenBeforeTheOptIns)
{
    const std::string strPath = m_strPrefix + "/poker/token/getnlbonusinfo";
    // The route is in place before the notice is broadcast, and TearDown removes it through its
    // owner, the prefix.
    m_control.AddHttpRoutes("[{\"owner\":" + CSandboxControl::Quote(m_strPrefix) + ",\"method\":\"POST\",\"path\":" +
                            CSandboxControl::Quote(strPath) + R"(,"json":{"status":"ok","newbonusblock":true}}])");
    AnswerOptIns(R"({"optedIn": [], "optableIn": ["besthand_2027"]})");
    LogIn(false);
    // The login's own opt-in request has to be counted first, so that the second one at the end
    // can be put down to the notice.
    ASSERT_EQ(1u, Requests("getoptins", 1, 20s));
    EXPECT_EQ(0, m_pService->GetPromotionDynamicActivationStatus(""));
    // Takes the count without waiting, as this test does not depend on an announcement having come
    // from the login.
    const size_t nAnnounced = m_spRecorder->WaitFor(ZRM_KTVPOKERLIB_PROMOTIONS_DYNAMIC_ACTIVATION_CHANGED, 0, 0ms).size();

    // The number is the one listed in APP_SERVICES under "listenNotifyMessageToRequestOptIns",
    // which makes the service post its bonus request.
    libzarn::CBoss::GetInstance()->BroadcastFrameworkMessage(BONUS_INFO_NOTICE, CKtvVariant());
    const auto vecPosts = m_control.HttpRequests({{"method", "POST"}, {"path", strPath}}, 1, 20s);
    ASSERT_EQ(1u, vecPosts.size()) << "the operator's bonus information is asked over HTTPS";
    // The player has to be the one whose ticket LogIn uses, as the posted body is compared with
    // this user's name and password.
    const ktvsandbox::SSandboxUser& player = m_state.users.at(0); // ticket T1
    EXPECT_NE(std::string::npos, vecPosts[0].body.find("\"playerid\":" + CSandboxControl::Quote(player.username)))
        << vecPosts[0].body;
    EXPECT_NE(std::string::npos, vecPosts[0].body.find("\"ketratoken\":" + CSandboxControl::Quote(player.password)));
    // The same query gave 0 before the notice, so 3 shows that "newbonusblock" from the answer was
    // taken.
    ASSERT_TRUE(WaitUntil([&] { return m_pService->GetPromotionDynamicActivationStatus("") == 3; }))
        << "the answer's new-bonus block is the player's status";
    // Asks for at least one announcement beyond the baseline and not for an exact number, since
    // the repeated opt-in request may lead to another.
    EXPECT_FALSE(m_spRecorder->WaitFor(ZRM_KTVPOKERLIB_PROMOTIONS_DYNAMIC_ACTIVATION_CHANGED, nAnnounced + 1, 10s).empty());
    // The total is 2: one request from the login and one after the bonus answer. A third would
    // fail the check if it had arrived by then.
    EXPECT_EQ(2u, Requests("getoptins", 2, 20s)) << "then the opt-ins are asked again";
}

} // namespace

} // namespace pokermanagerpromotionssandboxtest
