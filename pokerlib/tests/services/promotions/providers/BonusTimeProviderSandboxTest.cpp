// The bonus-time provider against the sandbox: a "bonustime" push from the promo-game service opens the period,
// a finished multiplier game is sent for verification, left unanswered until the application comes back, sent
// again then, and the service's "verifytokenstatus" answer gives the table its token once.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <memory>
#include <string>

#include "framework/app/CBoss.h"
#include "framework/events/CEvent.h"
#include "framework/window/IWindow.h"
#include "pokerlib/services/promotions/IPromotionsHelperService.h"
#include "pokerlib/services/promotions/providers/CPromotionProviderBonusTime.h"
#include "pokerlib/tests/services/promotions/providers/support/CMissionsPromotionsWorld.h"
#include "pokerlib/tests/services/promotions/providers/support/CProviderOnRootWindow.h"
#include "pokerlib/tests/services/xmpp/support/CSandboxSession.h"
#include "shared/json/KtvJsonFunctions.h"

using namespace std::chrono_literals;

namespace ktvpokertest {
namespace {

using ktvpokerlib::CPromotionProviderBonusTime;
using BtSandboxFace = ktvpokerlib::IBonusTimePromotionProviderItem;
using SMessage = CMessageRecorder::SMessage;

// Takes the bonus-time provider through one full exchange with the sandbox server over a logged-in
// session. Pushes and answers travel from the server to the root window, where a registered
// callback passes them to the provider. The provider's own broadcasts are read from the session's
// recorder, and its requests from the sandbox control. The order of steps matters: the answer rule
// is added only after the first request has arrived, so that this request stays open and the
// resume has something to repeat.
class CBtSandboxService : public ktvpokerlib::IPromotionsHelperService {
public:
    bool IsJurisdicitonMonetary(const TKtvString<char>&) override { return true; }
};

TEST(BonusTimeProviderSandboxTest, UnansweredVerificationIsSentAgainOnResumeAndItsTokenGivenOnce)
{
    CSandboxSession session;
    session.Login();
    ASSERT_TRUE(session.WaitForState(false, ktvpokerlib::connection::STATE_LOGGED_IN));
    // The session's resource is part of the name, so removing the rules at the end touches only
    // those this run added.
    const std::string strOwner = "bonus-time-" + session.Resource();
    // The session's token (its service addresses name the promo-game service) with the player's market.
    auto spDatabase = std::make_shared<CMissionsTestDatabase>();
    CKtvObject token = session.m_token;
    token.SetParameter("jurisdiction", "FR");
    token.SetParameter("country", "FR");
    spDatabase->missionsToken.SetMonitorPassword(session.m_state.monitorPassword);
    spDatabase->missionsToken.SetToken(token);
    CKtvPokerLibApplicationFactory::SetAppDatabase(spDatabase);
    CBtSandboxService service;
    // The lambda refers to a local service, so the query is replaced at the end of the test before
    // that service goes out of scope.
    CKtvPokerLibApplicationFactory::SetServiceQuery([&service](const char* pszIID, void** ppService) {
        if (std::strcmp(pszIID, ktvpokerlib::IPromotionsHelperService::IID) != 0)
            return false;
        *ppService = static_cast<ktvpokerlib::IPromotionsHelperService*>(&service);
        return true;
    });
    {
        // The inner block ends the provider's life while the service query and the database are
        // still in place.
        CPromotionProviderBonusTime provider;
        ASSERT_TRUE(provider.InitializePromotionProvider(PromotionsJson(R"({"id": "bonustime", "icon": "bt"})")));
        ASSERT_TRUE(provider.StartPromotionProvider());
        // The callback holds a plain pointer to the provider, so it is unregistered below before
        // the provider is destroyed.
        auto spOnRoot = std::make_shared<CProviderOnRootWindow>(&provider);
        CHeadlessFramework::RootWindow()->RegisterWindowMessageCallback(spOnRoot);

        // The period runs from 1 to 4000000000, so it covers the real time at which the test runs.
        session.m_control.PushMessage(session.MasterJid(), "promogame",
                                      R"({"tags":["bonustime"],"payLoad":{"start":1,"end":4000000000,"theme":"Gold",)"
                                      R"("totalGames":10,"playedGames":3,"eligibleGames":{"zentrixs":[11]}}})");
        // WaitUntil gives back messages on success, so an empty result means that the period
        // didn't arrive within 20 seconds.
        EXPECT_FALSE(session.m_spRecorder
                         ->WaitUntil([](const SMessage& m) { return m.id == BtSandboxFace::ZRM_KTVPOKERLIB_BONUSTIME_PROMO_UPDATED; },
                                     20s)
                         .empty());
        EXPECT_TRUE(provider.IsPromotionProviderItemActive(nullptr));
        EXPECT_EQ(provider.GetThemeLowercase(), TKtvString<char>("gold"));
        // The total is in the upper 32 bits and the games played in the lower: 10 * 4294967296 + 3
        // = 42949672963.
        EXPECT_EQ(provider.GetPromotionProviderItemProgressData(), 42949672963);

        const ktvsandbox::CSandboxControl::Filters filters{{"from", session.MasterJid()}, {"action", "verifytokenstatus"}};
        const std::string strRequest =
            R"({"action":"verifytokenstatus","params":{"gameId":"bonustime","instance":"t1","sngid":11,"trid":77}})";
        ASSERT_TRUE(provider.NotifyZentrixGameFinished("t1", 11, 77));
        // Waits until the request has reached the server. No rule answers it yet, so the provider
        // keeps it as pending.
        auto vecRequests = session.m_control.GameRequests(filters, 1, 20s);
        ASSERT_EQ(vecRequests.size(), 1u);
        EXPECT_EQ(vecRequests[0].body, strRequest);

        // The rule matches this session's requests by sender and action, so the repeated request
        // gets a token for "t1".
        session.m_control.AddGameRules(
            R"([{"owner":")" + strOwner + R"(","from":")" + session.MasterJid() +
            R"(","action":"verifytokenstatus","answers":[{"json":{"tags":["verifytokenstatus","ok"],)"
            R"("payLoad":{"instance":"t1","token":"BT-TOKEN"}}}]}])");
        // Clears the recorder before the resume, so the search below can't find an older message.
        session.m_spRecorder->Clear();
        libzarn::CBoss::GetInstance()->DispatchEventWith(libzarn::CEvent::EVENT_APP_RESUME, false, nullptr);
        vecRequests = session.m_control.GameRequests(filters, 2, 20s);
        ASSERT_EQ(vecRequests.size(), 2u);
        // The repeat has the same body as the first request, with the same instance, queue and
        // trid.
        EXPECT_EQ(vecRequests[1].body, strRequest);
        const auto isVerified = [](const SMessage& m) {
            return m.id == BtSandboxFace::ZRM_KTVPOKERLIB_BONUSTIME_TOKEN_STATUS_VERIFIED;
        };
        // Every message so far comes back (the connection's own notices too): the verification is looked up by id.
        const auto vecAnswered = session.m_spRecorder->WaitUntil(isVerified, 20s);
        const auto itVerified = std::find_if(vecAnswered.begin(), vecAnswered.end(), isVerified);
        ASSERT_NE(itVerified, vecAnswered.end());
        // The broadcast names just the instance. The token itself has to be fetched from the
        // provider, which hands it out once.
        EXPECT_EQ(std::string(KtvJsonStringify(itVerified->payload, false).c_str()), R"({"instance":"t1"})");
        TKtvString<char> strToken;
        EXPECT_TRUE(provider.RetrieveBonusGameTokenForTable("t1", strToken));
        EXPECT_EQ(strToken, TKtvString<char>("BT-TOKEN"));
        EXPECT_FALSE(provider.RetrieveBonusGameTokenForTable("t1", strToken));

        // Answered: nothing is pending for a later resume.
        libzarn::CBoss::GetInstance()->DispatchEventWith(libzarn::CEvent::EVENT_APP_RESUME, false, nullptr);
        // Asks for a third request and gives it two seconds. Still finding two shows that the
        // answer cleared the pending entry.
        EXPECT_EQ(session.m_control.GameRequests(filters, 3, 2s).size(), 2u);

        CHeadlessFramework::RootWindow()->UnregisterWindowMessageCallback(spOnRoot);
        provider.StopPromotionProvider();
    }
    session.m_control.RemoveGameRules(strOwner);
    // Replaces the lambda that refers to the local service, so a later query can't reach a
    // destroyed object.
    CKtvPokerLibApplicationFactory::SetServiceQuery([](const char*, void**) { return false; });
}

} // namespace
} // namespace ktvpokertest
