// The one-window mode manager's initialisation and layout, forced on in the headless root window: when it
// initialises, its four stages and their z-orders and designed sizes, the viewport within the supported ratios,
// the viewport of the table each switch shows, and orientation changes queued until the message lock is free.

#include <gtest/gtest.h>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

#include "framework/app/CBoss.h"
#include "framework/events/CEvent.h"
#include "framework/stage/CStage.h"
#include "framework/stage/IStage.h"
#include "framework/window/IWindowMessageCallback.h"
#include "pokerlib/tests/table/onewindow/support/COneWindowModeSuite.h"

namespace ktvpokertest {
namespace {

using Manager = ktvpokerlib::CKtvPokerAppOneWindowModeManager;
using Rect = libzarn::TRect<int>;

// SetUp() is not extended to make the manager, because these tests need their own definition,
// jurisdiction or window state in place before it initialises.
class OneWindowModeLayoutTest : public OneWindowModeSuite {
protected:
    // The order is relied on by index in the tests: landscape work, portrait work, landscape
    // modal, portrait modal. Odd indices are portrait, and 2 and 3 are the modal stages.
    std::vector<libzarn::IStage*> Stages() const
    {
        return {m_spManager->GetWorkStage(Manager::ORIENTATION_LANDSCAPE),
                m_spManager->GetWorkStage(Manager::ORIENTATION_PORTRAIT),
                m_spManager->GetModalStage(Manager::ORIENTATION_LANDSCAPE),
                m_spManager->GetModalStage(Manager::ORIENTATION_PORTRAIT)};
    }
    // The event carries the address of the parameter, which is gone when this function returns, so
    // a listener has to copy the number during the dispatch.
    static void DispatchOrientation(int32_t nOrientation)
    {
        libzarn::CBoss::GetInstance()->DispatchEventWith(libzarn::CEvent::EVENT_DEVICE_ORIENTATION_CHANGED, false,
                                                         &nOrientation);
    }
};

TEST_F(OneWindowModeLayoutTest, ItInitialisesOnlyWhenForcedOrSupportedAndWithADefinition)
{
    // This application does not support the mode: unforced, nothing is made.
    m_upDefinition = std::make_unique<COneWindowDefinitionFile>(OneWindowDefinition().c_str());
    // Built by hand and not with Make(), so that the test can call Initialize() itself and see it
    // fail.
    m_spManager = std::make_shared<CTestOneWindowModeManager>();
    m_spManager->m_strDefinition = m_upDefinition->Path();
    // A refused initialisation must not leave stages behind in the root window; comparing the
    // count before and after shows that.
    const size_t nStages = Root()->GetStagesCount();
    EXPECT_FALSE(m_spManager->Initialize(false));
    EXPECT_EQ(Root()->GetStagesCount(), nStages);

    m_spManager = std::make_shared<CTestOneWindowModeManager>();
    m_spManager->m_strDefinition = m_upDefinition->Path() + ".missing";
    EXPECT_FALSE(m_spManager->Initialize(true)) << "no definition file";

    // Clears the count, so the 1 expected below covers the successful initialisation and shows
    // that the repeated call, which returns false, announces nothing.
    Count(Manager::ZRM_KTVPOKERLIB_ONE_WINDOW_MODE_INITIALIZED);
    ASSERT_TRUE(Make());
    EXPECT_TRUE(m_spManager->IsInitialized());
    EXPECT_FALSE(m_spManager->Initialize(true)) << "once only";
    EXPECT_EQ(Count(Manager::ZRM_KTVPOKERLIB_ONE_WINDOW_MODE_INITIALIZED), 1);
    EXPECT_STREQ(m_spManager->GetAppBrandName(), "pellor");
    EXPECT_EQ(m_spManager->GetMaxAllowedOpenedGamesLimit(), 4);
    EXPECT_EQ(m_spManager->GetOpenedGamesCount(), 0);
    EXPECT_NE(m_spManager->GetFullScreenMsgBox(), nullptr);
    EXPECT_EQ(m_spManager->GetOperationStageDisplayObj(), nullptr);
}

TEST_F(OneWindowModeLayoutTest, TheFourStagesLieAboveTheModulesWithTheDefaultDesignedSizes)
{
    const size_t nStages = Root()->GetStagesCount();
    ASSERT_TRUE(Make());
    EXPECT_EQ(Root()->GetStagesCount(), nStages + 4);
    const std::vector<libzarn::IStage*> vecStages = Stages();
    // Runs parallel to Stages(): both work stages at 10000, both modal stages ten higher, so that
    // modal boxes are drawn over the work stages.
    const int zOrders[] = {10000, 10000, 10010, 10010};
    for (size_t i = 0; i < vecStages.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_NE(vecStages[i], nullptr);
        EXPECT_EQ(vecStages[i]->GetLocalZOrder(), zOrders[i]);
        EXPECT_TRUE(vecStages[i]->IsInUse());
        EXPECT_EQ(vecStages[i]->GetVisible(), i % 2 == 0) << "the landscape stages show on the desktop";
        const bool bPortrait = i % 2 == 1;
        // Portrait is the landscape size with its sides swapped. 2048 / 1152 is exactly 16:9, and
        // 1152 / 2048 is 9:16.
        EXPECT_EQ(vecStages[i]->GetLayoutDesignedSize(),
                  bPortrait ? libzarn::TSize<int>(1152, 2048) : libzarn::TSize<int>(2048, 1152));
        EXPECT_FLOAT_EQ(vecStages[i]->GetLayoutDesignedAspectRatio(), bPortrait ? 9.0f / 16.0f : 16.0f / 9.0f);
    }
    EXPECT_EQ(m_spManager->GetWorkStageZOrder(), 10000);
    EXPECT_NE(vecStages[2]->GetDisplayObject(std::string("appFullScreenMsgBox")), nullptr);

    // Destroying the manager must take its four stages out of the root window, which brings the
    // count back to the value from before Make().
    m_spManager.reset();
    EXPECT_EQ(Root()->GetStagesCount(), nStages) << "the stages go with the manager";
}

TEST_F(OneWindowModeLayoutTest, TheViewportKeepsWithinTheSupportedRatios)
{
    struct SCase {
        const char* pszName;
        const char* pszVars; // "designedViewportVars", or empty
        int nWidth;
        int nHeight;
        Rect rcViewport;
    };
    // The side that is too long is cut and the rest centred. For 3000 x 1000 at 20:9 the width
    // becomes 2222, leaving 389 on each side, so 389 to 2611. For 1000 x 1000 at 4:3 the height
    // becomes 750, leaving 125 above and below. At a maximum of 2:1 the width is 2000, from 500 to
    // 2500.
    const SCase cases[] = {
        {"a wide window is narrowed to 20:9 and centred", "", 3000, 1000, {389, 0, 2611, 1000}},
        {"a square window is lowered to 4:3 and centred", "", 1000, 1000, {0, 125, 1000, 875}},
        {"a window within the ratios is taken whole", "", 2048, 1152, {0, 0, 2048, 1152}},
        {"a window without height gives the stages no viewport", "", 1000, 0, {0, 0, 0, 0}},
        {"a three-number minimum is ignored", R"("minSupportedApectRatio": [1, 1, 1])", 1000, 1000,
         {0, 125, 1000, 875}},
        {"a defined maximum of 2:1", R"("maxSupportedApectRatio": [2, 1])", 3000, 1000, {500, 0, 2500, 1000}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.pszName);
        // Each manager is made in a window of the same size, so the result depends on the case's
        // own size and not on the one left by the case before.
        Root()->SetSize(2048, 1152);
        // An empty pszVars still yields a "designedViewportVars" object, only without entries, and
        // the default ratios then apply.
        const std::string strVars = std::string(R"("designedViewportVars": {)") + c.pszVars + "}, ";
        ASSERT_TRUE(Make(OneWindowDefinition(strVars.c_str())));
        Root()->SetSize(c.nWidth, c.nHeight);
        // Calls the resize handler directly, so the check does not depend on whether SetSize()
        // leads to it.
        m_spManager->OnStageResize(nullptr);
        for (libzarn::IStage* pStage : Stages())
            EXPECT_EQ(pStage->GetViewport(), c.rcViewport);
    }
}

TEST_F(OneWindowModeLayoutTest, EachSwitchLaysTheStagesOutToTheShownTablesViewport)
{
    ASSERT_TRUE(Make());
    const CTilingTableModules::STable a = m_modules.OpenReadyInRootWindow("cg000001");
    const CTilingTableModules::STable b = m_modules.OpenReadyInRootWindow("cg000002");
    const CTilingTableModules::STable c = m_modules.OpenReadyInRootWindow("cg000003");
    const Rect rcA(0, 76, 2048, 1076);
    const Rect rcB(124, 0, 1924, 1152);
    const Rect rcC(10, 20, 2000, 1100);
    a.spModule->GetTableGameStage()->SetViewport(rcA);
    b.spModule->GetTableGameStage()->SetViewport(rcB);
    // c gets b's rectangle on purpose: switching from b to c changes the table but not the
    // viewport, and the step after it shows that a real change is still picked up.
    c.spModule->GetTableGameStage()->SetViewport(rcB);
    for (const auto* pTable : {&a, &b, &c})
        ASSERT_TRUE(m_spManager->AddNewActiveTable(pTable->spModule->GetTableInstance(), pTable->nId,
                                                   pTable->spModule));
    // 2048 x 1152 lies between 4:3 and 20:9, so the layout without a shown table is the whole
    // window.
    const Rect rcWindow(0, 0, 2048, 1152);
    struct SStep {
        const char* pszName;
        std::function<void()> fnDo;
        Rect rcExpected;
    };
    // The steps share one manager and build on each other, so their order matters: each
    // expectation assumes the table and tiling state left by the step before.
    const SStep steps[] = {
        {"to a", [&] { m_spManager->SwitchToTable("cg000001"); }, rcA},
        {"to b", [&] { m_spManager->SwitchToTable("cg000002"); }, rcB},
        {"to c, of b's viewport", [&] { m_spManager->SwitchToTable("cg000003"); }, rcB},
        {"back to a", [&] { m_spManager->SwitchToTable("cg000001"); }, rcA},
        {"to b", [&] { m_spManager->SwitchToTable("cg000002"); }, rcB},
        {"a's viewport changed, to a", [&] {
             // a is hidden at this point, as b is shown. Its new rectangle has to be read at the
             // switch; one remembered from a's earlier turns would give rcA.
             a.spModule->GetTableGameStage()->SetViewport(rcC);
             m_spManager->SwitchToTable("cg000001");
         }, rcC},
        {"to the lobby", [&] { m_spManager->SwitchToLobby(); }, rcWindow},
        {"to b", [&] { m_spManager->SwitchToTable("cg000002"); }, rcB},
        {"tiling: the window's viewport", [&] {
             // c's own viewport is rcB, yet the stages keep to the window: while tiling no single
             // table decides their layout.
             m_spManager->UpdateTilingMode(true);
             m_spManager->SwitchToTable("cg000003");
         }, rcWindow},
        {"no tiling, to a", [&] {
             // Changed while tiling is still on, so the rectangle must be read afresh once tiling
             // ends and a is switched to.
             a.spModule->GetTableGameStage()->SetViewport(rcA);
             m_spManager->UpdateTilingMode(false);
             m_spManager->SwitchToTable("cg000001");
         }, rcA},
    };
    for (const SStep& step : steps) {
        SCOPED_TRACE(step.pszName);
        step.fnDo();
        for (libzarn::IStage* pStage : Stages())
            EXPECT_EQ(pStage->GetViewport(), step.rcExpected);
    }
}

TEST_F(OneWindowModeLayoutTest, ARectangleWithoutAreaLeavesTheCallersViewportAsItWas)
{
    ASSERT_TRUE(Make());
    // A rectangle that none of the calculations below can produce, so finding it again proves that
    // the output was not written.
    const Rect rcEarlier(7, 8, 9, 10);
    struct SCase {
        const char* pszName;
        Rect rcIn;
        Rect rcOut;
    };
    // With no height there is no width-to-height ratio to compare with the limits, so nothing is
    // calculated. The first case has its top and bottom both at 5, which shows that the difference
    // counts and not the coordinates being zero.
    const SCase cases[] = {
        {"zero height", {0, 5, 100, 5}, rcEarlier},
        {"zero height and width", {0, 0, 0, 0}, rcEarlier},
        {"a window within the ratios", {0, 0, 2048, 1152}, {0, 0, 2048, 1152}},
        {"a square window", {0, 0, 1000, 1000}, {0, 125, 1000, 875}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.pszName);
        // Reset for each case, since the function may leave it untouched and a result from the
        // case before would then pass for this one's.
        Rect rc = rcEarlier;
        m_spManager->CalculateValidLayoutStageSizeAndViewport(c.rcIn, rc);
        EXPECT_EQ(rc, c.rcOut);
    }
}

TEST_F(OneWindowModeLayoutTest, DesignedVariablesSetTheSizeAndRatios)
{
    ASSERT_TRUE(Make(OneWindowDefinition(
        R"("designedViewportVars": {"stageDesignedWidth": 1600, "stageDesignedHeight": 1000}, )")));
    // Only the landscape size is defined; the portrait stage gets 1000 x 1600 by swapping, with a
    // ratio of 0.625.
    EXPECT_EQ(m_spManager->GetDesignedSize(Manager::ORIENTATION_LANDSCAPE), libzarn::TSize<int>(1600, 1000));
    EXPECT_EQ(Stages()[1]->GetLayoutDesignedSize(), libzarn::TSize<int>(1000, 1600));
    EXPECT_FLOAT_EQ(m_spManager->GetDesignedAspectRatio(Manager::ORIENTATION_PORTRAIT), 1000.0f / 1600.0f);
}

TEST_F(OneWindowModeLayoutTest, TheComplianceBarMovesTheLobbyViewportDown)
{
    // Set before Make(), so that the first layout already takes the bar into account.
    m_jurisdiction.m_bRequired = true;
    ASSERT_TRUE(Make());
    EXPECT_TRUE(m_spManager->GetComplianceBarVisible());
    // 57.6 is cut down to 57. The remaining 2048 x 1095 has a ratio of about 1.87, within the
    // limits, so it is not narrowed any further.
    EXPECT_EQ(Stages()[0]->GetViewport(), Rect(0, 57, 2048, 1152)) << "1152 x 0.05";
    EXPECT_EQ(Stages()[2]->GetViewport(), Rect(0, 0, 2048, 1152)) << "the modal stage keeps the whole window";
    m_jurisdiction.m_bRequired = false;
}

// A handler that holds the message lock on another thread until the test lets it go.
class CBlockingHandler : public libzarn::IWindowMessageCallback {
public:
    // Any other id is answered with -1 at once, so messages sent while the manager is being used
    // elsewhere in the test pass through without blocking.
    int OnMessage(libzarn::IDisplayObject*, int nId, const CKtvVariant&) override
    {
        if (nId != 777001)
            return -1;
        std::unique_lock<std::mutex> lock(m_mutex);
        m_bInside = true;
        m_cv.notify_all();
        // Waiting gives up m_mutex, which lets the test thread enter WaitInside() and Release().
        // The manager's message lock stays held, because this call has not returned yet.
        m_cv.wait(lock, [this] { return m_bRelease; });
        return 0;
    }
    // Returns as soon as the handler has been entered, even if that happened before this call: the
    // flag remembers it, where the notification alone would be lost.
    void WaitInside()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_cv.wait(lock, [this] { return m_bInside; });
    }
    void Release()
    {
        // The flag is changed under the mutex the waiting thread checks it with, so the wake-up
        // cannot slip in between its check and its wait.
        std::lock_guard<std::mutex> lock(m_mutex);
        m_bRelease = true;
        m_cv.notify_all();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_cv;
    bool m_bInside = false;
    bool m_bRelease = false;
};

TEST_F(OneWindowModeLayoutTest, AnOrientationChangeWaitsForTheMessageInProgress)
{
    ASSERT_TRUE(Make());
    auto spHandler = std::make_shared<CBlockingHandler>();
    m_spManager->RegisterMessageHandlerUIElement(spHandler);
    auto spView = std::make_shared<COneWindowTestView>();
    m_spManager->RegisterCommonUIView(spView, false);

    // Until join() below, use EXPECT and not ASSERT in this test: an early return would destroy a
    // thread that is still joinable, and that ends the whole process through std::terminate.
    std::thread message([&] { Send(777001); });
    // Without this wait the orientation could arrive before the message has taken the lock, and it
    // would then be applied at once.
    spHandler->WaitInside();
    DispatchOrientation(1);
    // Queued orientations are taken up on a resize. With the lock held elsewhere the call must
    // come back without waiting and leave the queue as it is; if it waited, the test would hang
    // here, since Release() comes later.
    m_spManager->OnStageResize(nullptr);
    EXPECT_EQ(m_spManager->GetCurrentOrientation(), Manager::ORIENTATION_LANDSCAPE) << "the message lock is busy";
    spHandler->Release();
    message.join();

    m_spManager->OnStageResize(nullptr);
    EXPECT_EQ(m_spManager->GetCurrentOrientation(), Manager::ORIENTATION_PORTRAIT);
    // The 1 arrives once, although the resize handler ran twice: the first run delivered nothing
    // and the second emptied the queue.
    EXPECT_EQ(spView->Orientations(), (std::vector<int>{-2, 1}));
    const std::vector<libzarn::IStage*> vecStages = Stages();
    EXPECT_FALSE(vecStages[0]->GetVisible());
    EXPECT_TRUE(vecStages[1]->GetVisible());
    EXPECT_FALSE(vecStages[2]->GetVisible());
    EXPECT_TRUE(vecStages[3]->GetVisible());
    EXPECT_EQ(m_spManager->GetWorkStageZOrder(), 10000);

    // A pause forgets the orientations still queued.
    DispatchOrientation(2);
    // Sent between the queuing and the resize that would apply it, so the orientation stays
    // portrait afterwards.
    libzarn::CBoss::GetInstance()->DispatchEventWith(libzarn::CEvent::EVENT_APP_PAUSE, false, nullptr);
    m_spManager->OnStageResize(nullptr);
    EXPECT_EQ(m_spManager->GetCurrentOrientation(), Manager::ORIENTATION_PORTRAIT);
}

} // namespace
} // namespace ktvpokertest
