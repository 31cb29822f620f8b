// The dashboard view on a headless stage over a service made from JSON with test providers: its tile areas, the
// widget of each area's winner, swaps that hide the loser, the delayed unloading of its asset group on a juggler
// the test advances, the logout that keeps the group, and the relayed widget actions.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include <memory>
#include <string>
#include <vector>

#include "client/lobby/TalvekLobbyIds.h"
#include "client/lobby/container/CLobbySDIContainer.h"
#include "client/lobby/dashboard/CTalvekLobbyDashboardView.h"
#include "client/lobby/dashboard/widgets/IDashboardViewWidgetControl.h"
#include "client/services/dashboard/DashboardMessageIds.h"
#include "client/tests/services/dashboard/support/CDashboardTestSupport.h"
#include "framework/animation/CJuggler.h"
#include "framework/app/CBoss.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/assets/CAssetsManager.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/render/IVideoDriver.h"
#include "framework/stage/CStage.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/tests/support/AssetsGroupRemoval.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "pokerlib/tests/support/CViewHarnessModule.h"

using namespace ktvclienttest::dashboard;
using ktvpokertest::CViewHarnessModule;
using View = CTalvekLobbyDashboardView;

namespace {

// The tests that use this group put it into the assets manager of the CBoss singleton, which is
// not part of the fixture, so TearDown removes it by this same name.
constexpr const char* GROUP = "dashboardTestGroup";
constexpr const char* TEXTURE = "dashboardTestTile.png";
// Entry writes this number out inside its JSON as actionMsgId, so the two must change together or
// the relay test waits for the wrong message.
constexpr int OPEN_LINK = 209200;

// The real view with its delay clock in the test's hands: a delayed unload comes due when the test
// calls AdvanceTime, not when real time passes.
class CTestView : public View {
public:
    libzarn::CJuggler juggler;

protected:
    // The overridden getter is const but has to hand out a juggler that can be changed, hence the
    // cast; the views made here are not const objects.
    libzarn::IJuggler* GetDelayJuggler() const override { return const_cast<libzarn::CJuggler*>(&juggler); }
};

// The page "db" with tile areas of the given numbers and one widget page per provider id ("w<id>").
std::string Definitions(const std::vector<int>& vecAreas)
{
    // Each area is written with its comma in front, so the list must follow an existing child. {1,
    // 2, 4} gives dbTileAreaContainer1, 2 and 4, with the gap left in on purpose.
    std::string strAreas;
    for (int nArea : vecAreas)
        strAreas += R"(, {"type": "framelayout", "id": "dbTileAreaContainer)" + std::to_string(nArea) +
                    R"(", "width": 100, "height": 100})";
    std::string strWidgets;
    // All six pages are defined whatever the areas are, so a missing "w3" on the stage means that
    // the view did not build it, not that its definition was absent. The keys end in "Landscape",
    // which the prefixes in Entry and in the creation parameters leave off.
    for (int nId = 1; nId <= 6; ++nId)
        strWidgets += R"(, "w)" + std::to_string(nId) + R"(Landscape": {"type": "framelayout", "id": "w)" +
                      std::to_string(nId) + R"(", "width": 100, "height": 100})";
    return R"({"dbLandscape": {"type": "framelayout", "id": "db", "width": 600, "height": 200, "children": [
        {"type": "button", "id": "dbButtonClose", "width": 20, "height": 20})" +
           strAreas + "]}" + strWidgets + "}";
}

// A test-provider entry of type 5 (the control base) in the area, its page "w<n>" for the n-th entry.
std::string Entry(int nN, int nArea, int nPriority = 10)
{
    // The click message carries the action to relay as its own parameter: actionMsgId is the
    // message to send on, and actionMsgParam its payload. The link id "x1" for entry 1 lets a test
    // tell whose action arrived.
    return R"({"widgetType": 5, "tileArea": )" + std::to_string(nArea) + R"(, "priority": )" +
           std::to_string(nPriority) + R"(, "widgetControlData": {"pageContainerDefPrefix": "w)" + std::to_string(nN) +
           R"(", "clickMessageId": 210329, "postClickMessageWithOwner": true,
             "clickMessageParam": {"actionMsgId": 209200, "actionMsgParam": {"linkId": "x)" + std::to_string(nN) + R"("}}}})";
}

// Holds one service, world, harness and view per round. Some tests call SetUp and TearDown
// themselves in a loop to get a fresh set for each case, so both must cope with being run
// repeatedly within one test.
class TalvekLobbyDashboardViewTest : public ktvpokertest::CFrameworkSuite {
protected:
    void SetUp() override
    {
        CFrameworkSuite::SetUp();
        // Assigning straight over the old world would build the new one first, and the old one's
        // end would then clear the registrations the new one had just made.
        m_upWorld.reset(); // its end clears the factory's registrations
        m_upWorld = std::make_unique<CScopedDashboardWorld>(nullptr, &m_service);
        m_upHarness = std::make_unique<CViewHarnessModule>();
        ASSERT_TRUE(m_upHarness->IsUp());
        ASSERT_TRUE(m_upHarness->Build(R"({"type": "framelayout", "id": "host", "width": 600, "height": 200})"));
    }
    // Takes things down from the user to the used: the view is hidden and dropped while harness
    // and service still exist, then the harness, the service and the world go. The group comes
    // last, when no view is left to show its textures.
    void TearDown() override
    {
        // There is no view in tests that never call Make, nor when a looping test has already run
        // TearDown for its last case.
        if (m_spView)
            m_spView->Show(false);
        m_spView.reset();
        m_upHarness.reset();
        m_service.DestroyService();
        m_upWorld.reset();
        EXPECT_TRUE(ktvpokertest::RemoveAssetsGroup(GROUP, true));
    }
    // The service over the entries, started; the view on the host with the page of those tile areas.
    CTestView& Make(const std::vector<std::string>& vecEntries, const std::vector<int>& vecAreas,
                    const std::string& strAssets = "")
    {
        std::string strList;
        // The order of the entries matters: the tests count on the first entry having provider id
        // 1, the second id 2 and so on, and ShownId and GetCachedControl are checked against these
        // ids.
        for (const std::string& strEntry : vecEntries)
            strList += (strList.empty() ? "" : ",") + strEntry;
        EXPECT_TRUE(m_service.InitializeService(ServicesConfig(R"({"widgetProviders": [)" + strList + "]}")));
        EXPECT_TRUE(m_service.StartService());
        // Kept in a member because Bind is given its address, so the definitions stay in place for
        // as long as the fixture's view does.
        m_definitions = CViewHarnessModule::Definitions(Definitions(vecAreas));
        m_spView = std::make_shared<CTestView>();
        // strAssets is a bare JSON member such as "assets": {...}, put after the prefix with a
        // comma; when empty, the view gets no assets at all.
        m_spView->SetCreationParams(CViewHarnessModule::DefinitionValue(
            R"({"pageContainerDefPrefix": "db")" + (strAssets.empty() ? "" : ", " + strAssets) + "}"));
        EXPECT_TRUE(m_upHarness->Bind(m_spView, "host", &m_definitions));
        return *m_spView;
    }
    CTestProvider* Provider(int32_t nId) { return ProviderOf(m_service, nId); }
    // Gives 0 for an area without a control, which covers an area with no winner, a hidden view
    // and an area number the view does not have.
    int32_t ShownId(int32_t nArea) const
    {
        IDashboardViewWidgetControl* pControl = m_spView->GetTileAreaControl(nArea);
        return pControl ? pControl->GetWidgetProviderId() : 0;
    }
    std::vector<CViewHarnessModule::SPosted> Posted(int nId)
    {
        // Pumping comes first so that queued messages are delivered before they are counted. It
        // also runs their handlers: in the delay test this call is what carries out the posted
        // unload.
        EXPECT_TRUE(m_upHarness->Pump());
        auto vecPosted = m_upHarness->Posted(nId);
        return vecPosted;
    }
    void AddGroupTexture()
    {
        libzarn::IVideoDriver* pDriver = libzarn::CBoss::GetInstance()->GetSharedVideoDriver();
        ASSERT_TRUE(pDriver);
        // 4 by 4 pixels of 4 bytes each, 64 bytes of 0xFF: an opaque white tile made in memory, so
        // no image file is needed.
        std::vector<unsigned char> pixels(4 * 4 * 4, 0xFF);
        Assets()->AddTexture(TEXTURE, pDriver->AddTexture(pixels.data(), 4, 4, libzarn::ECF_A8R8G8B8, false, false, false, false),
                             GROUP);
    }
    static libzarn::CAssetsManager* Assets() { return libzarn::CBoss::GetInstance()->GetSharedAssetsManager(); }
    // The group is removed a moment after it is asked, on the root window's clock.
    static bool GroupGoneSoon()
    {
        // This waits in real time, as the removal does not run on the test's juggler. The ten
        // seconds are only a limit for failure; a normal run returns at the first poll that finds
        // the group gone.
        const auto tpEnd = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (Assets()->IsAssetsGroupExist(GROUP)) {
            if (std::chrono::steady_clock::now() > tpEnd)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return true;
    }

    // The same 5 as the widgetType in Entry. Being declared first, it is destroyed last, after the
    // view, the world and the service that use its providers.
    CScopedTestProviders m_testProviders{5};
    CKtvPokerDashboardViewHelperService m_service;
    std::unique_ptr<CScopedDashboardWorld> m_upWorld;
    std::unique_ptr<CViewHarnessModule> m_upHarness;
    CKtvObject m_definitions;
    std::shared_ptr<CTestView> m_spView;
};

TEST_F(TalvekLobbyDashboardViewTest, TheContainerCreatesTheDashboardAsChildFifteen)
{
    // The reset has to leave the built-in factories registered, not an empty list, otherwise the
    // check below fails.
    CLobbySDIContainer::ResetChildViewFactories();
    EXPECT_TRUE(CLobbySDIContainer::HasChildViewFactory(CLobbySDIContainer::SDI_CHILD_VIEW_DASHBOARD));
}

TEST_F(TalvekLobbyDashboardViewTest, CreateNeedsTheServiceTheContainerAndThePrefix)
{
    m_definitions = CViewHarnessModule::Definitions(Definitions({1}));
    // The prefix must be a non-empty string: an empty one, a number and a missing one are all
    // refused. The last case asks for a delay of 1 and for keeping the assets, and both getters
    // still report them as off.
    struct SCase {
        const char* pszParams;
        bool bCreated;
    } const cases[] = {
        {R"({"pageContainerDefPrefix": "db"})", true},
        {R"({"pageContainerDefPrefix": ""})", false},
        {R"({"pageContainerDefPrefix": 3})", false},
        {R"({})", false},
        {R"({"pageContainerDefPrefix": "db", "assets": {"delayAssetsUnloading": 1, "keepAssetsOnLogout": true}})", true},
    };
    for (const SCase& test : cases) {
        View view;
        view.SetCreationParams(CViewHarnessModule::DefinitionValue(test.pszParams));
        EXPECT_FALSE(view.Show(true)) << "not created";
        EXPECT_EQ(view.Create(m_upHarness->Find("host"), &m_definitions), test.bCreated) << test.pszParams;
        // A second Create is refused whether the first one succeeded or failed, so a view object
        // is good for a single attempt.
        EXPECT_FALSE(view.Create(m_upHarness->Find("host"), &m_definitions)) << "once: " << test.pszParams;
        EXPECT_EQ(view.GetUnloadDelay(), 0) << "a delay up to 1 is none: " << test.pszParams;
        EXPECT_FALSE(view.GetKeepAssetsOnLogout()) << test.pszParams;
    }
    View noContainer;
    noContainer.SetCreationParams(CViewHarnessModule::DefinitionValue(cases[0].pszParams));
    EXPECT_FALSE(noContainer.Create(nullptr, &m_definitions));
    EXPECT_FALSE(noContainer.Create(m_upHarness->Find("host"), nullptr));
    m_upWorld.reset();
    // The default world has no dashboard service, while host, definitions and prefix are the ones
    // that worked in the first case, so the service is the one thing lacking.
    m_upWorld = std::make_unique<CScopedDashboardWorld>(); // no dashboard service
    View noService;
    noService.SetCreationParams(CViewHarnessModule::DefinitionValue(cases[0].pszParams));
    EXPECT_FALSE(noService.Create(m_upHarness->Find("host"), &m_definitions));
}

TEST_F(TalvekLobbyDashboardViewTest, TileAreasEndAtTheFirstMissingNumber)
{
    // The entries sit in areas 1, 2 and 4. With areas 1, 2, 3 the third exists but has no winner,
    // hence 0. With 1, 2, 4 counting stops at the missing 3, so area 4 is ignored though its
    // container exists. With 2, 3 there is no area 1 and the count is 0.
    struct SCase {
        std::vector<int> vecAreas;
        size_t nCount;
        std::vector<int32_t> vecShownByArea;
    } const cases[] = {
        {{1, 2, 3}, 3, {1, 2, 0}},
        {{1, 2, 4}, 2, {1, 2}},
        {{2, 3}, 0, {}},
    };
    for (const SCase& test : cases) {
        SetUp();
        CTestView& view = Make({Entry(1, 1), Entry(2, 2), Entry(3, 4)}, test.vecAreas);
        ASSERT_TRUE(view.Show(true));
        EXPECT_FALSE(view.Show(true)) << "shown already";
        EXPECT_EQ(view.GetTileAreasCount(), test.nCount);
        for (size_t n = 0; n < test.vecShownByArea.size(); ++n)
            EXPECT_EQ(ShownId(static_cast<int32_t>(n + 1)), test.vecShownByArea[n]) << "area " << n + 1;
        EXPECT_EQ(view.GetCachedControl(3), nullptr) << "area 4 never gets a control";
        EXPECT_FALSE(m_upHarness->Find("w3")) << "nor a page";
        // Exactly one message although Show(true) was called twice: the refused second call must
        // not announce the view again.
        EXPECT_EQ(Posted(talveklobby::GM_KTVPOKER_DASHBOARD_VIEW_SHOWN).size(), 1u);
        ASSERT_TRUE(view.Show(false));
        EXPECT_EQ(ShownId(1), 0) << "slots are emptied on hiding";
        EXPECT_EQ(Posted(talveklobby::GM_KTVPOKER_DASHBOARD_VIEW_HIDDEN).size(), 1u);
        TearDown();
    }
}

TEST_F(TalvekLobbyDashboardViewTest, AWinnerChangeSwapsTheControlAndHidesTheLoser)
{
    // The lower priority number wins: in area 1 entry 1 with 5 beats entry 2 with 7, and entry 3
    // is alone in area 2.
    CTestView& view = Make({Entry(1, 1, 5), Entry(2, 1, 7), Entry(3, 2)}, {1, 2});
    ASSERT_TRUE(view.Show(true));
    EXPECT_EQ(ShownId(1), 1);
    EXPECT_EQ(ShownId(2), 3);
    EXPECT_EQ(Provider(1)->nDataRequests, 1) << "showing asks every provider for fresh data";
    IDashboardViewWidgetControl* pFirst = view.GetCachedControl(1);
    ASSERT_NE(pFirst, nullptr);

    // 1 now beats 5, but the view does not notice by itself; it compares again when the report
    // with the provider's id reaches it.
    Provider(2)->SetPriority(1);
    CKtvVariant report;
    report.AddToMap("id", 2);
    view.OnMessage(nullptr, dashboard::ZRM_TALVEK_DASHBOARD_WIDGET_DATA_UPDATED, report);
    EXPECT_EQ(ShownId(1), 2);
    EXPECT_EQ(view.GetCachedControl(1), pFirst) << "the loser is kept";
    EXPECT_FALSE(pFirst->GetVisible()) << "and hidden";
    EXPECT_FALSE(m_upHarness->Find("w1")->GetVisible());
    EXPECT_TRUE(m_upHarness->Find("w2")->GetVisible());
    EXPECT_EQ(ShownId(2), 3) << "an unchanged winner keeps its area";

    // 0 beats the 1 of provider 2, so the first control returns, and provider 3 stops being ready,
    // which leaves area 2 without a candidate. One message without a payload makes the view look
    // at both areas again.
    Provider(1)->SetPriority(0);
    Provider(3)->bReadyAtStart = false;
    view.OnMessage(nullptr, dashboard::ZRM_TALVEK_DASHBOARD_WIDGETS_CHANGED, CKtvVariant());
    EXPECT_EQ(ShownId(1), 1);
    EXPECT_EQ(view.GetCachedControl(1), pFirst) << "the cached control comes back";
    EXPECT_TRUE(pFirst->GetVisible());
    EXPECT_EQ(ShownId(2), 0) << "no winner: the area is emptied";

    ASSERT_TRUE(view.Show(false));
    // With 50 against 1 provider 2 would win area 1 if the view still evaluated its areas.
    Provider(1)->SetPriority(50);
    view.OnMessage(nullptr, dashboard::ZRM_TALVEK_DASHBOARD_WIDGETS_CHANGED, CKtvVariant());
    EXPECT_EQ(ShownId(1), 0) << "hidden: nothing is re-evaluated";
}

TEST_F(TalvekLobbyDashboardViewTest, AWidgetActionIsRelayedToTheStageOnlyWithASender)
{
    CTestView& view = Make({Entry(1, 1)}, {1});
    ASSERT_TRUE(view.Show(true));
    const std::shared_ptr<libzarn::IDisplayObject> spRoot = m_upHarness->Find("w1");
    ASSERT_TRUE(spRoot);
    // Called for its pump, the result is not needed: whatever showing the view has queued is
    // delivered and then cleared, so that the later counts start from zero.
    Posted(OPEN_LINK);
    m_upHarness->ClearPosted();

    // The widget's release posts 210329 through the stage; the view relays its action.
    EXPECT_EQ(view.OnMessage(spRoot.get(), libzarn::ZRM_LCLICK_END, CKtvVariant()), 0);
    // The action takes two hops: this pump brings the click message to the view, which posts the
    // link message, and the pump inside Posted then delivers that one.
    ASSERT_TRUE(m_upHarness->Pump()); // 210329 reaches the view, registered with the harness
    auto vecRelayed = Posted(OPEN_LINK);
    ASSERT_EQ(vecRelayed.size(), 1u);
    EXPECT_EQ(vecRelayed[0].strTarget, std::string(m_upHarness->Stage()->GetID()));
    EXPECT_STREQ(ktvpokerlib::dbread::String(ktvpokerlib::dbread::Find(vecRelayed[0].payload, "linkId")).c_str(), "x1");
    m_upHarness->ClearPosted();

    // One action lacks a payload and the other lacks the message id. The first is refused with -1
    // without a sender and relayed with one; the second is consumed with 0 but has nothing to
    // send.
    CKtvVariant action;
    action.AddToMap("actionMsgId", OPEN_LINK);
    CKtvVariant withoutId;
    withoutId.AddToMap("actionMsgParam", CKtvVariant("p"));
    EXPECT_EQ(view.OnMessage(nullptr, dashboard::GM_KTVPOKER_DASHBOARD_WIDGET_ACTION, action), -1) << "no sender";
    EXPECT_EQ(view.OnMessage(m_upHarness->Stage(), dashboard::GM_KTVPOKER_DASHBOARD_WIDGET_ACTION, withoutId), 0)
        << "consumed silently";
    EXPECT_TRUE(Posted(OPEN_LINK).empty());
    EXPECT_EQ(view.OnMessage(m_upHarness->Stage(), dashboard::GM_KTVPOKER_DASHBOARD_WIDGET_ACTION, action), 0);
    EXPECT_EQ(Posted(OPEN_LINK).size(), 1u) << "with an empty payload";
    EXPECT_EQ(view.OnMessage(m_upHarness->Find("dbButtonClose").get(), libzarn::ZRM_LCLICK_END, CKtvVariant()), 0);
}

TEST_F(TalvekLobbyDashboardViewTest, TheGroupIsRemovedAfterItsDelayUnlessTheViewIsShownAgain)
{
    AddGroupTexture();
    CTestView& view = Make({Entry(1, 1)}, {1},
                           std::string(R"("assets": {"groupName": ")") + GROUP + R"(", "delayAssetsUnloading": 30,
                                       "textures": [{"id": ")" + TEXTURE + R"("}]})");
    ASSERT_TRUE(view.Show(true));
    ASSERT_TRUE(view.Show(false));
    EXPECT_TRUE(view.IsUnloadPending());
    // The delay is given in seconds and the juggler counts milliseconds, so 30 comes due at 30000
    // and this stops one short of it.
    view.juggler.AdvanceTime(29999);
    EXPECT_TRUE(Posted(dashboard::GM_KTVPOKER_DASHBOARD_VIEW_DELAYED_UNLOAD).empty());
    ASSERT_TRUE(view.Show(true));
    EXPECT_FALSE(view.IsUnloadPending()) << "shown within the delay: the unload is dropped";
    // Together with the 29999 before, this passes the original due time, so a call left on the
    // juggler would have posted by now.
    view.juggler.AdvanceTime(10000);
    EXPECT_TRUE(Posted(dashboard::GM_KTVPOKER_DASHBOARD_VIEW_DELAYED_UNLOAD).empty());
    EXPECT_TRUE(Assets()->IsAssetsGroupExist(GROUP));
    EXPECT_TRUE(Assets()->GetTexture(TEXTURE)) << "nothing was reloaded or removed";

    ASSERT_TRUE(view.Show(false));
    // Hiding again starts a full new delay; the time that passed before does not count towards it.
    view.juggler.AdvanceTime(30000);
    EXPECT_EQ(Posted(dashboard::GM_KTVPOKER_DASHBOARD_VIEW_DELAYED_UNLOAD).size(), 1u) << "posted by the juggler";
    EXPECT_FALSE(view.IsUnloadPending()) << "run on the message thread";
    EXPECT_TRUE(GroupGoneSoon());
}

TEST_F(TalvekLobbyDashboardViewTest, ADueUnloadOfAViewShownMeanwhileRemovesNothing)
{
    AddGroupTexture();
    CTestView& view = Make({Entry(1, 1)}, {1},
                           std::string(R"("assets": {"groupName": ")") + GROUP + R"(", "delayAssetsUnloading": 30})");
    ASSERT_TRUE(view.Show(true));
    ASSERT_TRUE(view.Show(false));
    view.juggler.AdvanceTime(30000); // the call came due; its message is queued
    // The message is already queued, so showing the view can no longer stop it at the juggler. The
    // view has to ignore it on arrival, which the pump below brings about.
    ASSERT_TRUE(view.Show(true));
    ASSERT_TRUE(m_upHarness->Pump());
    // A group goes a moment after its removal is asked for, so checking at once would pass even if
    // the view had wrongly asked. The pause gives such a removal time to show.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_TRUE(Assets()->IsAssetsGroupExist(GROUP)) << "the view shows its textures";
}

TEST_F(TalvekLobbyDashboardViewTest, AJugglerOnAnotherThreadOnlyPostsWhileTheViewIsShownAndHidden)
{
    AddGroupTexture();
    CTestView& view = Make({Entry(1, 1)}, {1},
                           std::string(R"("assets": {"groupName": ")") + GROUP + R"(", "delayAssetsUnloading": 2})");
    // Tells the thread to stop; atomic because the two threads write and read it without a lock.
    std::atomic<bool> bStop{false};
    std::thread render([&] {
        while (!bStop) {
            // Four steps of 500 reach the delay of 2 seconds, so unloads keep coming due on this
            // thread while the test thread shows and hides the view.
            view.juggler.AdvanceTime(500);
            std::this_thread::yield();
        }
    });
    for (int nRound = 0; nRound < 40; ++nRound) {
        ASSERT_TRUE(view.Show(true));
        ASSERT_TRUE(view.Show(false));
        // Pauses of 0, 200, 400, 600 and 800 microseconds in turn, so that the due time falls at
        // different points between hiding, pumping and the next showing.
        std::this_thread::sleep_for(std::chrono::microseconds(200 * (nRound % 5)));
        ASSERT_TRUE(m_upHarness->Pump());
    }
    ASSERT_TRUE(view.Show(true));
    ASSERT_TRUE(m_upHarness->Pump());
    EXPECT_FALSE(view.IsUnloadPending()) << "shown: no unload waits";
    bStop = true;
    render.join();
}

TEST_F(TalvekLobbyDashboardViewTest, ALogoutDuringTheDelayKeepsTheGroupOnlyWithTheKeepFlag)
{
    for (bool bKeep : {true, false}) {
        SetUp();
        AddGroupTexture();
        CTestView& view = Make({Entry(1, 1)}, {1},
                               std::string(R"("assets": {"groupName": ")") + GROUP +
                                   R"(", "delayAssetsUnloading": 30, "keepAssetsOnLogout": )" + (bKeep ? "true" : "false") + "}");
        ASSERT_TRUE(view.Show(true));
        ASSERT_TRUE(view.Show(false));
        // Sent while the unload is waiting. With the keep flag the logout drops the waiting
        // unload; without it the unload stays pending and runs at its normal time.
        view.OnMessage(nullptr, talveklobby::ZRM_KTVPOKERLIB_XMPP_USER_DISCONNECTED, CKtvVariant());
        EXPECT_EQ(view.IsUnloadPending(), !bKeep);
        view.juggler.AdvanceTime(30000);
        ASSERT_TRUE(m_upHarness->Pump());
        if (bKeep) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            EXPECT_TRUE(Assets()->IsAssetsGroupExist(GROUP));
        } else {
            EXPECT_TRUE(GroupGoneSoon());
        }
        TearDown();
    }
}

TEST_F(TalvekLobbyDashboardViewTest, WithoutADelayTheGroupGoesAtOnce)
{
    AddGroupTexture();
    CTestView& view = Make({Entry(1, 1)}, {1}, std::string(R"("assets": {"groupName": ")") + GROUP + R"("})");
    ASSERT_TRUE(view.Show(true));
    ASSERT_TRUE(view.Show(false));
    // Nothing was scheduled and the test does not advance the juggler, so the removal must have
    // been asked for by hiding the view itself.
    EXPECT_FALSE(view.IsUnloadPending());
    EXPECT_TRUE(GroupGoneSoon());
}

} // namespace
