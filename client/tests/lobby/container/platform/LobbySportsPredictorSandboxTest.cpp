// The sports predictor in the client run in this process, headless, logged in to the sandbox: the promo-game
// service's "promoInfo" push announces a campaign, the promotions window opened from the bottom bar's menu shows its
// tab, the page's header button opens the predictions view over the window, and a pick clicked with the mouse and
// confirmed (twice, quickly) reaches the service as one "setLeg"; its answer clears the picks and marks the
// confirmed outcome.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/tests/lobby/container/platform/support/PromotionsWindowSandboxSteps.h"
#include "client/tests/support/platform/CSandboxStagePointer.h"
#include "framework/displayobj/IDisplayObject.h"

// A namespace of its own: the unity build joins this file with its neighbours'.
namespace lobbysportspredictortest {

using ktvclienttest::promotionswindow::ClientRun;
using Pointer = ktvclienttest::CSandboxStagePointer;
using ktvclienttest::promotionswindow::OpenWindow;
using ktvclienttest::promotionswindow::ShownOnStage;
using ktvclienttest::promotionswindow::ShownTabsCount;
using ktvclienttest::promotionswindow::Tab;
using ktvclienttest::promotionswindow::ViewVisible;
namespace ids = talveklobby;

// Player 56: no other test logs in with it (client/tests/support/README.md).
constexpr size_t USER_INDEX = 55;
constexpr const char* OWNER = "lobby-sports-predictor";
constexpr const char* VIEW = "sportsPredictorPromoPredictionsView";

std::string LegAnswer(int nLeg, int nFirstEvent, const char* pszTeams)
{
    const std::string strLeg = std::to_string(nLeg);
    return R"({"json":{"tags":["getLeg"],"payLoad":{"gameId":"sportspredictor","campaignId":"c1","leg":{"legno":)" +
           strLeg + R"(,"settled":false,"predictions":[{"id":)" + std::to_string(nFirstEvent) +
           R"(,"eventTime":4000000000,"teams":)" + pszTeams + R"(},{"id":)" + std::to_string(nFirstEvent + 1) +
           R"(,"eventTime":4000000000,"teams":[7,8]}]}}}})";
}

// The campaign of two legs, each leg's events, and the confirmation of the first leg's pick answered after 500 ms.
std::string Rules(const std::string& strJid)
{
    const std::string strHead = std::string(R"({"owner":")") + OWNER + R"(","from":")" + strJid + R"(",)";
    return "[" + strHead +
           R"("action":"getcampaigns","answers":[{"json":{"tags":["getcampaigns"],"payLoad":{"gameId":"sportspredictor",)"
           R"("campaigns":[{"campaignId":"c1","type":0,"legs":[{"legno":0},{"legno":1}]}]}}}]},)" +
           strHead + R"("action":"getLeg","answers":[)" + LegAnswer(0, 11, "[1,2]") + "," + LegAnswer(1, 21, "[5,6]") +
           "]}," + strHead +
           R"("action":"setLeg","delayMs":500,"answers":[{"json":{"tags":["setLeg"],"payLoad":{"gameId":"sportspredictor",)"
           R"("campaignId":"c1","leg":0,"predictions":[[11,2]]}}}]}])";
}

constexpr const char* PROMO_INFO =
    R"({"tags":["promoInfo"],"payLoad":{"sportspredictor":{"campaigns":[{"campaignId":"c1","theme":"football",)"
    R"("visibleStartingTime":1000,"visibleEndingTime":4100000000,"startingTime":1000,"endingTime":4100000000}]}}})";

// The object at the child-index path below the object of the id.
ClientRun::FnFind PathBelow(const std::string& strId, const std::vector<int>& vecPath)
{
    ClientRun::FnFind fnFind = Pointer::ById(strId);
    for (const int i : vecPath)
        fnFind = Pointer::ChildOf(fnFind, i);
    return fnFind;
}

bool ChildShown(libzarn::IStage* pStage, const std::string& strId, const std::vector<int>& vecPath)
{
    return Pointer::Shown(pStage, PathBelow(strId, vecPath));
}

bool EnabledOnStage(libzarn::IStage* pStage, const std::string& strId)
{
    pStage->Lock();
    const ClientRun::Object spObject = pStage->GetDisplayObjectPtr(strId);
    const bool bEnabled = spObject && spObject->GetEnabled();
    pStage->Unlock();
    return bEnabled;
}

// The outcome's marks of an event item: 1 the confirmed mark, 2 the selection.
constexpr int CONFIRMED_MARK = 1;
constexpr int SELECTION_MARK = 2;
const std::string EVENTS = std::string(VIEW) + "ContainerEventItems";

size_t SetLegRequests(ktvsandbox::CSandboxControl& control, const std::string& strJid)
{
    return control.GameRequests({{"from", strJid}, {"action", "setLeg"}}).size();
}

TEST(LobbySportsPredictorSandbox, APickClickedInTheLobbysWindowIsConfirmedOnceAndShownAsConfirmed)
{
    ClientRun run(USER_INDEX, "lobby-sports-predictor");
    ktvsandbox::CSandboxControl control(run.State());
    const std::string strJid = run.State().users.at(USER_INDEX).jid;
    control.RemoveGameRules(OWNER);
    control.AddGameRules(Rules(strJid));
    const size_t nEarlierSetLegs = SetLegRequests(control, strJid);
    const int nResult = run.Run({}, [&](const ClientRun::SClient& client) {
        libzarn::IStage* pMain = client.pMainStage;
        ASSERT_TRUE(ClientRun::WaitUntil(
            [&] { return client.spLobby->IsLoggedIn() && ViewVisible(*client.spLobby, ids::PROMOTIONS_BUTTON); }))
            << run.LogTail();
        control.PushMessage(strJid, "promogame", PROMO_INFO);
        OpenWindow(client);
        ASSERT_TRUE(ClientRun::WaitUntil([&] { return ShownTabsCount(pMain) == 1; }))
            << "the sports predictor is the one promotion running";
        ASSERT_FALSE(ClientRun::IsEmpty(ClientRun::SettledBounds(client.pNative, pMain, Tab(0))));
        ASSERT_TRUE(ClientRun::ClickOn(client.pNative, pMain, Tab(0)));
        ASSERT_TRUE(ClientRun::WaitUntil([&] { return ShownOnStage(pMain, "sportsPredictorPromoPage"); }))
            << "its tab shows the sports predictor page" << run.LogTail();

        const ClientRun::FnFind fnHeaderButton = ClientRun::ById("combinedPromoViewButtonCustomPromoPage");
        ASSERT_TRUE(ClientRun::WaitUntil([&] { return ShownOnStage(pMain, "combinedPromoViewButtonCustomPromoPage"); }))
            << "with legs open for predictions the header offers the predictions view";
        ASSERT_FALSE(ClientRun::IsEmpty(ClientRun::SettledBounds(client.pNative, pMain, fnHeaderButton)));
        ASSERT_TRUE(ClientRun::ClickOn(client.pNative, pMain, fnHeaderButton));
        ASSERT_TRUE(ClientRun::WaitUntil([&] { return ShownOnStage(pMain, VIEW); })) << run.LogTail();
        ASSERT_TRUE(ClientRun::WaitUntil([&] { return ChildShown(pMain, EVENTS, {1, 5, 2}); }))
            << "the first leg's two events with their outcomes";
        const std::string strConfirm = std::string(VIEW) + "ButtonConfirm";
        ASSERT_TRUE(ShownOnStage(pMain, strConfirm)) << "the first leg is open for predictions";
        EXPECT_FALSE(EnabledOnStage(pMain, strConfirm)) << "nothing picked yet";

        // The first event's away win.
        const ClientRun::FnFind fnAway = PathBelow(EVENTS, {0, 5, 2});
        ASSERT_FALSE(ClientRun::IsEmpty(ClientRun::SettledBounds(client.pNative, pMain, fnAway)));
        ASSERT_TRUE(ClientRun::ClickOn(client.pNative, pMain, fnAway));
        ASSERT_TRUE(ClientRun::WaitUntil([&] { return ChildShown(pMain, EVENTS, {0, 5, 2, SELECTION_MARK}); }))
            << "the pick is marked";
        EXPECT_FALSE(ChildShown(pMain, EVENTS, {0, 5, 0, SELECTION_MARK}));
        ASSERT_TRUE(ClientRun::WaitUntil([&] { return EnabledOnStage(pMain, strConfirm); }))
            << "a pick makes the confirmation available";

        const ClientRun::FnFind fnConfirm = ClientRun::ById(strConfirm);
        ASSERT_FALSE(ClientRun::IsEmpty(ClientRun::SettledBounds(client.pNative, pMain, fnConfirm)));
        ASSERT_TRUE(ClientRun::ClickOn(client.pNative, pMain, fnConfirm));
        const std::string strWaiting = std::string(VIEW) + "ContainerWaitingForConfirmation";
        EXPECT_TRUE(ClientRun::WaitUntil([&] { return ShownOnStage(pMain, strWaiting); }))
            << "the waiting panel while the service answers";
        // A second click on the same place meets the waiting panel: nothing more is sent.
        ClientRun::ClickOn(client.pNative, pMain, fnConfirm);
        ASSERT_TRUE(ClientRun::WaitUntil([&] { return !ShownOnStage(pMain, strWaiting); })) << run.LogTail();
        const auto vecRequests = control.GameRequests({{"from", strJid}, {"action", "setLeg"}});
        ASSERT_EQ(vecRequests.size(), nEarlierSetLegs + 1) << "one confirmation sent";
        EXPECT_NE(vecRequests.back().body.find(R"("predictions":[[11,2]])"), std::string::npos)
            << vecRequests.back().body;
        EXPECT_TRUE(ClientRun::WaitUntil([&] { return ChildShown(pMain, EVENTS, {0, 5, 2, CONFIRMED_MARK}); }))
            << "the answer's prediction shows as confirmed";
        EXPECT_FALSE(ChildShown(pMain, EVENTS, {1, 5, 0, CONFIRMED_MARK}));
        EXPECT_FALSE(ShownOnStage(pMain, std::string(VIEW) + "ContainerConfirmationError"));
        pMain->Lock();
        const ClientRun::Object spAway = fnAway(pMain);
        const bool bAwayTouchable = spAway && spAway->GetTouchable();
        pMain->Unlock();
        EXPECT_FALSE(bAwayTouchable) << "a confirmed event takes no more picks";
        EXPECT_FALSE(EnabledOnStage(pMain, strConfirm)) << "the confirmed leg's picks are cleared";
    });
    control.RemoveGameRules(OWNER);
    EXPECT_EQ(0, nResult);
}

} // namespace lobbysportspredictortest
