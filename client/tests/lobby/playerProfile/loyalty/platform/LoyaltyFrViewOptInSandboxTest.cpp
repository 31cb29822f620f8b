// The loyalty page's opt-in offer and information popup in the client run in this process, headless, logged in to
// the sandbox as a player of the newer loyalty programme with bonuses on: the server offers the programme's opt-in,
// the page shows the offer beside the levels, the information button opens the popup under itself, and the
// player's click on the offer sends the opt-in choice once, after which the offer stays closed.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <unistd.h>

#include "client/lobby/CTalvekLobby.h"
#include "client/tests/lobby/dashboard/platform/support/DashboardClientProbes.h"
#include "client/tests/support/platform/CSandboxClientViewsRun.h"
#include "framework/app/CBoss.h"
#include "framework/stage/IStage.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/services/promotions/IPromotionsHelperService.h"
#include "pokerlib/ui/loyalty/CKtvPokerLoyaltyBriefInfoPopup.h"
#include "sandbox/support/CSandboxControl.h"

namespace loyaltyfrviewoptinsandboxtest {

namespace {

using ktvclienttest::CSandboxClientViewsRun;
using namespace ktvclienttest::dashboardprobes;
using ClientRun = CSandboxClientViewsRun;
using namespace std::chrono_literals;

// Player 48: no other test logs in with it (client/tests/support/README.md).
constexpr size_t USER_INDEX = 47;
constexpr const char* PAGE = "lobbyLoyaltyFrView";
constexpr const char* CATEGORY = "newloyalty";

std::string Id(const char* pszSuffix) { return std::string(PAGE) + pszSuffix; }

// Level 1 of two, the player's points, the programme's opt-in open, and the opt-in choice answered as sent.
std::string Rules(const std::string& strOwner, const std::string& strJid)
{
    const std::string strHead = R"({"owner": ")" + strOwner + R"(", "from": ")" + strJid + R"(", )";
    return "[" + strHead +
           R"("action": "getnewloyalty", "answers": [{"json": {"tags": ["getnewloyalty", "ok"], "payLoad": {
               "loyaltyLevel": 1, "points": 400, "rewards": {"loyaltyLevels": [
               {"levelUpPoints": 1000, "pointMultiplier": 1, "stepPrizes": [[100, [["Welcome ticket", 1]]]]},
               {"levelUpPoints": 3000, "pointMultiplier": 2}]}}}}]},)" +
           strHead + R"("action": "getoptins", "answers": [{"json": {"tags": ["getoptins", "ok"], "payLoad": {
               "optedIn": [], "optableIn": ["newloyalty"]}}}]},)" +
           strHead + R"("action": "selectoptin", "answers": [{"echoParams": true, "json": {"tags": ["selectoptin", "ok"]}}]}])";
}

int OptInStatus()
{
    void* pService = nullptr;
    if (!CKtvPokerLibApplicationFactory::QueryKtvPokerLibService(ktvpokerlib::IPromotionsHelperService::IID, &pService))
        return -1;
    return static_cast<ktvpokerlib::IPromotionsHelperService*>(pService)->GetPromotionDynamicActivationStatus(CATEGORY);
}

} // namespace

TEST(LoyaltyFrViewOptInSandbox, TheOfferedOptInIsSentOnceAndTheInformationPopupOpensUnderItsButton)
{
    ClientRun run(USER_INDEX, "loyalty-optin");
    run.SetTicketPrefix("O");
    ktvsandbox::CSandboxControl control(run.State());
    const std::string strJid = run.State().users.at(USER_INDEX).jid;
    const std::string strOwner = "loyalty-optin-" + std::to_string(getpid());
    control.AddGameRules(Rules(strOwner, strJid));
    // Only what this run sends counts (the player's earlier runs are on record too).
    long nAfter = 0;
    for (const auto& record : control.GameRequests({{"from", strJid}}))
        nAfter = std::max(nAfter, record.seq);
    const auto requests = [&](const char* pszAction, size_t nAtLeast, std::chrono::milliseconds timeout) {
        return control.GameRequests({{"from", strJid}, {"action", pszAction}, {"after", std::to_string(nAfter)}},
                                    nAtLeast, timeout);
    };
    const int nResult = run.Run({}, [&](const ClientRun::SClient& client) {
        libzarn::IStage* pMain = client.pMainStage;
        ASSERT_TRUE(ClientRun::WaitUntil([&] { return client.spLobby->IsLoggedIn(); }, 90s)) << run.LogTail();
        ASSERT_FALSE(requests("getoptins", 1, 30s).empty())
            << "a player with bonuses on is asked for the opt-ins" << run.LogTail();
        libzarn::CBoss::GetInstance()->BroadcastFrameworkMessage(
            ktvpokerlib::CKtvPokerLoyaltyBriefInfoPopup::ZRM_KTVPOKERLIB_LOBBY_SHOW_STAGES_1, CKtvVariant());
        ASSERT_TRUE(ClientRun::WaitUntil([&] { return ShownOnStage(pMain, PAGE); }, 30s)) << run.LogTail();
        ASSERT_TRUE(ClientRun::WaitUntil([&] { return ShownOnStage(pMain, Id("ContainerOptIn")); }, 30s))
            << "the open opt-in is offered" << run.LogTail();
        EXPECT_TRUE(ClientRun::WaitUntil([&] { return TextOn(pMain, Id("TextTotalPoints")).find("400") != std::string::npos; },
                                         30s))
            << "the levels show beside the offer: " << TextOn(pMain, Id("TextTotalPoints"));
        EXPECT_TRUE(ShownOnStage(pMain, Id("MainViewContainer")));

        // The information button opens the popup with the programme's description, under the button, on the page.
        ASSERT_FALSE(ShownOnStage(pMain, Id("InfoPopup")));
        // Clicked once the page's layout has settled; what the player clicks lies on the page.
        const libzarn::TRect<int> button = ClientRun::SettledBounds(client.pNative, pMain, ClientRun::ById(Id("ButtonInfo")));
        const libzarn::TRect<int> offer = ClientRun::SettledBounds(client.pNative, pMain, ClientRun::ById(Id("ButtonOptIn")));
        const libzarn::TRect<int> page = ClientRun::BoundsOf(pMain, ClientRun::ById(PAGE));
        for (const libzarn::TRect<int>& rect : {button, offer, ClientRun::BoundsOf(pMain, ClientRun::ById(Id("ButtonEnterBonusShop")))})
            EXPECT_TRUE(!ClientRun::IsEmpty(rect) && rect.left >= page.left && rect.right <= page.right &&
                        rect.top >= page.top && rect.bottom <= page.bottom)
                << rect.left << "," << rect.top << " " << rect.right << "," << rect.bottom << " off the page "
                << page.left << "," << page.top << " " << page.right << "," << page.bottom;
        ASSERT_TRUE(ClientRun::ClickOn(client.pNative, pMain, ClientRun::ById(Id("ButtonInfo"))));
        ASSERT_TRUE(ClientRun::WaitUntil([&] { return ShownOnStage(pMain, Id("InfoPopup")); }, 20s));
        EXPECT_EQ(TextOn(pMain, Id("InfoPopupText")).rfind("Every hand you play earns points. Each level brings", 0), 0u)
            << TextOn(pMain, Id("InfoPopupText"));
        const libzarn::TRect<int> popup = ClientRun::SettledBounds(client.pNative, pMain, ClientRun::ById(Id("InfoPopup")));
        ASSERT_FALSE(ClientRun::IsEmpty(popup));
        EXPECT_GE(popup.top, button.bottom) << "the popup opens below its button";
        EXPECT_LE(popup.top - button.bottom, 40) << "and next to it";
        EXPECT_GT(popup.right, button.left) << "in the button's column";
        EXPECT_LE(popup.left, button.left);
        EXPECT_TRUE(popup.left >= page.left && popup.right <= page.right && popup.bottom <= page.bottom)
            << "the popup stays on the page";

        // The player's click on the offer sends the opt-in choice; the offer closes and the answer keeps it closed.
        ASSERT_TRUE(ClientRun::ClickOn(client.pNative, pMain, ClientRun::ById(Id("ButtonOptIn"))));
        const auto vecSent = requests("selectoptin", 1, 30s);
        ASSERT_EQ(1u, vecSent.size()) << run.LogTail();
        EXPECT_NE(std::string::npos, vecSent[0].body.find(R"("optInCategory":"newloyalty")")) << vecSent[0].body;
        EXPECT_FALSE(ShownOnStage(pMain, Id("InfoPopup"))) << "a click elsewhere closes the information popup";
        ASSERT_TRUE(ClientRun::WaitUntil([&] { return OptInStatus() == 0; }, 30s)) << "the server's answer opts in";
        EXPECT_FALSE(ShownOnStage(pMain, Id("ContainerOptIn")));
        EXPECT_TRUE(ShownOnStage(pMain, Id("MainViewContainer")));
        EXPECT_EQ(1u, requests("selectoptin", 0, 0ms).size())
            << "the choice is sent once";
    });
    control.RemoveGameRules(strOwner);
    EXPECT_EQ(0, nResult);
}

} // namespace loyaltyfrviewoptinsandboxtest
