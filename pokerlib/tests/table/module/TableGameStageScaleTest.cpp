// A table's game stage shown at window sizes other than its design: its felt and the seats, the board and the
// pots it carries keep their places relative to each other, scaled as one into the window (a larger window, a
// tile, another ratio), and the designed units the stage keeps for each viewport.

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "framework/displayobj/IDisplayObject.h"
#include "framework/stage/IStage.h"
#include "framework/window/IWindow.h"
#include "pokerlib/tests/platform/support/CHeadlessWindows.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "pokerlib/tests/support/table/CTableTestHarness.h"
#include "pokerlib/tests/table/module/support/TableWaits.h"

using namespace ktvpokerlib;
using ktvpokertest::CTableTestHarness;
using ktvpokertest::CTestPokerTable;
using Rect = libzarn::TRect<int>;
using Size = libzarn::TSize<int>;

// This file's helpers in a namespace of their own: the other table module tests have helpers of the same names.
namespace gamestagescaletest {

namespace {

// A felt designed at 1280 x 720 as the bundle's: its layer centred on the background group's pivot, and in the
// game group, placed by margins from the stage's top left, two seats, the board and a pot on the oval.
constexpr const char* kPreloader = R"({
    "designedViewportVars": {"stageDesignedWidth": 1280, "stageDesignedHeight": 720},
    "stageTablePreloaderLandscape": [{"type": "group", "id": "appLoadingScreen"}]})";
constexpr const char* kTable = R"({
    "designedViewportVars": {"stageDesignedWidth": 1280, "stageDesignedHeight": 720},
    "stageGameLandscape": [
      {"type": "framelayout", "id": "pokerTableGameStageMainContainer", "layout_size": ["match_parent", "match_parent"],
       "visible": false, "children": [
        {"type": "quad", "id": "scaleBackdrop", "layout_size": ["match_parent", "match_parent"]},
        {"type": "group", "id": "tableBackground", "pivot": [640, 360], "children": [
          {"type": "image", "id": "scaleFelt", "x": 640, "y": 360, "width": 1280, "height": 720,
           "anchor": [0.5, 0.5]}]},
        {"type": "framelayout", "id": "gameGroup", "layout_size": ["match_parent", "match_parent"], "children": [
          {"type": "framelayout", "id": "tablePlayerPos0", "layout_gravity": "top|left", "layout_size": [150, 45],
           "layout_marginLeft": 565, "layout_marginTop": 578},
          {"type": "framelayout", "id": "tablePlayerPos1", "layout_gravity": "top|left", "layout_size": [150, 45],
           "layout_marginLeft": 1043, "layout_marginTop": 216},
          {"type": "framelayout", "id": "tableCardsScene", "layout_gravity": "top|left", "layout_size": [350, 88],
           "layout_marginLeft": 465, "layout_marginTop": 298},
          {"type": "framelayout", "id": "scalePot", "layout_gravity": "top|left", "layout_size": [100, 28],
           "layout_marginLeft": 590, "layout_marginTop": 412}]}]}]})";

// Where each object stands on the felt as designed: its top left corner in the felt's 1280 x 720 frame.
struct SOnFelt {
    const char* pszId;
    int x, y;
};
constexpr SOnFelt kOnFelt[] = {
    {"tablePlayerPos0", 565, 578},
    {"tablePlayerPos1", 1043, 216},
    {"tableCardsScene", 465, 298},
    {"scalePot", 590, 412},
};

std::string Text(const Rect& rc)
{
    return "(" + std::to_string(rc.left) + ", " + std::to_string(rc.top) + ", " + std::to_string(rc.right) + ", " +
           std::to_string(rc.bottom) + ")";
}

// The object's rectangle in the window's pixels, as the stage's viewport shows the stage.
Rect WindowRectOf(libzarn::IStage* pStage, const char* pszId)
{
    pStage->Lock();
    Rect rc;
    if (const std::shared_ptr<libzarn::IDisplayObject> spObject = pStage->GetDisplayObjectPtr(pszId))
        spObject->GetBounds(pStage, rc);
    const Size size = pStage->GetSize();
    const Rect viewport = pStage->GetViewport();
    pStage->Unlock();
    if (size.width <= 0 || size.height <= 0)
        return Rect();
    const auto x = [&](int n) { return viewport.left + static_cast<double>(n) * viewport.GetWidth() / size.width; };
    const auto y = [&](int n) { return viewport.top + static_cast<double>(n) * viewport.GetHeight() / size.height; };
    return Rect(static_cast<int>(std::lround(x(rc.left))), static_cast<int>(std::lround(y(rc.top))),
                static_cast<int>(std::lround(x(rc.right))), static_cast<int>(std::lround(y(rc.bottom))));
}

Rect ViewportOf(libzarn::IStage* pStage)
{
    pStage->Lock();
    const Rect rc = pStage->GetViewport();
    pStage->Unlock();
    return rc;
}

bool WaitForViewport(CTestPokerTable& table, const Rect& rc)
{
    const auto tpEnd = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (ViewportOf(table.MainStage()) != rc && std::chrono::steady_clock::now() < tpEnd)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    return ViewportOf(table.MainStage()) == rc;
}

class TableGameStageScaleTest : public ktvpokertest::CFrameworkSuite {};

TEST_F(TableGameStageScaleTest, TheStageKeepsItsDesignedUnitsAtTheViewportsRatio)
{
    struct SCase {
        Rect rcViewport;
        Size size;
    };
    const SCase aCases[] = {
        {{0, 0, 1280, 720}, {1280, 720}},    // as designed
        {{0, 0, 1365, 768}, {1280, 720}},    // the same ratio, larger
        {{0, 0, 683, 384}, {1281, 720}},     // a quarter tile, a little wider
        {{0, 0, 1024, 768}, {1280, 960}},    // narrower: taller in units
        {{80, 0, 2480, 1080}, {1600, 720}},  // wider: wider in units
        {{10, 20, 10, 20}, {0, 0}},          // nothing to show
    };
    for (const SCase& c : aCases)
        EXPECT_EQ(CKtvPokerTableBase::GameStageSizeForViewport(c.rcViewport, {1280, 720}), c.size)
            << Text(c.rcViewport);
    // The game group's origin follows the felt's: on the middle of the width, a quarter of the extra height down.
    EXPECT_EQ(CKtvPokerTableBase::GameGroupOriginForStage({1280, 720}, {1280, 720}), (libzarn::TPoint<int>{0, 0}));
    EXPECT_EQ(CKtvPokerTableBase::GameGroupOriginForStage({1600, 720}, {1280, 720}), (libzarn::TPoint<int>{160, 0}));
    EXPECT_EQ(CKtvPokerTableBase::GameGroupOriginForStage({1280, 960}, {1280, 720}), (libzarn::TPoint<int>{0, 60}));
}

TEST_F(TableGameStageScaleTest, SeatsBoardAndPotsKeepTheirPlacesOnTheFeltAtEveryWindowSize)
{
    CTableTestHarness harness(kPreloader, kTable);
    CTableTestHarness::Parameters params;
    params.m_nCashGameId = 11;
    params.m_strInstance = "cg000001";
    ASSERT_EQ(harness.Open(params), 0);
    ASSERT_TRUE(harness.WaitLoaded());
    auto spTable = harness.Table();
    libzarn::IWindow* pWindow = spTable->MainStage()->GetWindowDevice();
    ASSERT_TRUE(pWindow);
    const Size sizeBefore = pWindow->GetSize();
    struct SCase {
        const char* pszName;
        Size sizeWindow;
        Rect rcTile;  // empty: the whole window
        Rect rcViewport;
    };
    const SCase aCases[] = {
        {"as designed", {1280, 720}, {}, {0, 0, 1280, 720}},
        {"the window's opening size", {1365, 768}, {}, {0, 0, 1365, 768}},
        {"a narrower window", {1024, 768}, {}, {0, 0, 1024, 768}},
        {"a tiled quarter", {1366, 768}, {683, 384, 1366, 768}, {683, 384, 1366, 768}},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszName);
        ktvpokertest::CHeadlessWindows::UserResize(pWindow, c.sizeWindow);
        if (c.rcTile.right > c.rcTile.left)
            spTable->SetTileableGameModuleArea(c.rcTile);
        ASSERT_TRUE(WaitForViewport(*spTable, c.rcViewport)) << Text(ViewportOf(spTable->MainStage()));
        ASSERT_TRUE(ktvpokertest::Settled(harness));
        libzarn::IStage* pStage = spTable->MainStage();
        // The felt is scaled as one into the viewport and lies inside it.
        const Rect rcFelt = WindowRectOf(pStage, "scaleFelt");
        const double dScale = rcFelt.GetWidth() / 1280.0;
        EXPECT_NEAR(rcFelt.GetHeight() / 720.0, dScale, 0.01) << Text(rcFelt);
        EXPECT_GE(rcFelt.left, c.rcViewport.left - 1) << Text(rcFelt);
        EXPECT_GE(rcFelt.top, c.rcViewport.top - 1) << Text(rcFelt);
        EXPECT_LE(rcFelt.right, c.rcViewport.right + 1) << Text(rcFelt);
        EXPECT_LE(rcFelt.bottom, c.rcViewport.bottom + 1) << Text(rcFelt);
        // Each object stands where the design puts it on the felt, to within a pixel of the window.
        for (const SOnFelt& on : kOnFelt) {
            const Rect rc = WindowRectOf(pStage, on.pszId);
            EXPECT_NEAR(rc.left, rcFelt.left + on.x * dScale, 1.5)
                << on.pszId << " " << Text(rc) << " felt " << Text(rcFelt);
            EXPECT_NEAR(rc.top, rcFelt.top + on.y * dScale, 1.5)
                << on.pszId << " " << Text(rc) << " felt " << Text(rcFelt);
        }
        // The backdrop still covers the whole viewport.
        const Rect rcBackdrop = WindowRectOf(pStage, "scaleBackdrop");
        EXPECT_LE(rcBackdrop.left, c.rcViewport.left) << Text(rcBackdrop);
        EXPECT_LE(rcBackdrop.top, c.rcViewport.top) << Text(rcBackdrop);
        EXPECT_GE(rcBackdrop.right, c.rcViewport.right) << Text(rcBackdrop);
        EXPECT_GE(rcBackdrop.bottom, c.rcViewport.bottom) << Text(rcBackdrop);
    }
    ktvpokertest::CHeadlessWindows::UserResize(pWindow, sizeBefore);
}

} // namespace

} // namespace gamestagescaletest
