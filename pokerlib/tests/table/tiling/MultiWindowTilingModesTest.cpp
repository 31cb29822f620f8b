#include <filesystem>

#include <gtest/gtest.h>

#include "pokerlib/tests/table/tiling/support/CMultiWindowTilingFixture.h"
#include "pokerlib/tests/table/tiling/support/CProbeWindow.h"

namespace ktvpokertest {
namespace {

using libzarn::TPoint;
using libzarn::TRect;
using libzarn::TSize;

class MultiWindowTilingModesTest : public CMultiWindowTilingFixture {};

constexpr const char* kModes = R"({"multiWindowTilingService": {"tileModes": {
    "1": {"aspectRatio": [4, 3], "minSizeWindow": [480, 360], "maxSizeWindow": [80, 600], "fitByMonitorWidth": false},
    "2": {"aspectRatio": [16, 9], "minSizeWindow": [90, 400]},
    "3": {"aspectRatio": [0, 9], "minSizeWindow": [480, 270]},
    "abc": {"aspectRatio": [16, 9], "minSizeWindow": [480, 270]},
    "4": {"aspectRatio": [21, 9], "minSizeWindow": [480, 270], "maxSizeWindow": [1600, 900]}}}})";

TEST_F(MultiWindowTilingModesTest, ModesBreakingARuleAreLeftOutAndModeZeroIsBuiltIn)
{
    Manager& manager = Start(kModes);
    const auto modes = manager.GetTileModes();
    ASSERT_EQ(modes.size(), 3u);
    const Manager::STileModeInfo& zero = modes.at(0);
    EXPECT_EQ(zero.m_sizeAspectRatio, TSize<int>(16, 9));
    EXPECT_EQ(zero.m_sizeMinWindow, TSize<int>(604, 340));
    EXPECT_EQ(zero.m_sizeMaxWindow, TSize<int>(2048, 1152));
    EXPECT_TRUE(zero.m_bFitByMonitorWidth);
    // A maximum below 100 means none.
    EXPECT_EQ(modes.at(1).m_sizeMaxWindow, TSize<int>(0, 0));
    EXPECT_FALSE(modes.at(1).m_bFitByMonitorWidth);
    EXPECT_EQ(modes.at(4).m_sizeMaxWindow, TSize<int>(1600, 900));
    EXPECT_TRUE(modes.at(4).m_bFitByMonitorWidth);
    // Without the setting the mode is 0.
    EXPECT_EQ(manager.GetCurrentTileMode(), 0);
    EXPECT_FALSE(manager.SetAndCacheCurrentTileModeInfo(2));
    EXPECT_TRUE(manager.SetAndCacheCurrentTileModeInfo(4));
    EXPECT_EQ(manager.GetCurrentTileModeInfo().m_sizeAspectRatio, TSize<int>(21, 9));
}

TEST_F(MultiWindowTilingModesTest, TheSettingChoosesModeOneAndFallsBackWhenItIsNotConfigured)
{
    m_spDatabase->m_settings.Set("settingTilingMode1", CKtvVariant(true));
    EXPECT_EQ(Start(kModes).GetCurrentTileMode(), 1);
    // Mode 1 with a minimum of 90 is left out: the setting then selects mode 0.
    EXPECT_EQ(Start(R"({"multiWindowTilingService": {"tileModes": {
        "1": {"aspectRatio": [16, 9], "minSizeWindow": [90, 400]}}}})")
                  .GetCurrentTileMode(),
              0);
}

TEST_F(MultiWindowTilingModesTest, WindowPropertiesFollowTheModeOnlyWhereTheWindowHasThem)
{
    Manager& manager = Start(kModes);
    const Manager::STileModeInfo info = manager.GetTileModes().at(4);
    CProbeWindow bare;
    manager.SetWindowTileModeProperties(&bare, info);
    EXPECT_EQ(bare.m_sizeMin, TSize<int>(480, 270));
    EXPECT_EQ(bare.m_sizeRatio, TSize<int>(-1, -1));
    EXPECT_EQ(bare.m_sizeMax, TSize<int>(-1, -1));

    CProbeWindow limited;
    limited.m_sizeRatio = {4, 3};
    limited.m_sizeMax = {3000, 2000};
    manager.SetWindowTileModeProperties(&limited, info);
    EXPECT_EQ(limited.m_sizeRatio, TSize<int>(21, 9));
    EXPECT_EQ(limited.m_sizeMax, TSize<int>(1600, 900));
    // A mode without a maximum leaves the window's.
    manager.SetWindowTileModeProperties(&limited, manager.GetTileModes().at(1));
    EXPECT_EQ(limited.m_sizeMax, TSize<int>(1600, 900));
    manager.SetWindowTileModeProperties(nullptr, info);
}

TEST_F(MultiWindowTilingModesTest, GridGeometry)
{
    Manager& manager = Start();
    struct Case {
        const char* name;
        TSize<int> content, frame, ratio, valid;
        TRect<int> area;
        TPoint<int> request;
        int sizing;
        bool ok;
        TPoint<int> cells;
        TSize<int> target;
        TPoint<int> spacing;
    };
    const TRect<int> wide{0, 0, 1920, 1080};
    const Case cases[] = {
        // Spacing: spread between the edges from three columns, capped at the target width.
        {"3 columns", {600, 300}, {0, 0}, {-1, -1}, {}, wide, {3, 2}, 1, true, {3, 2}, {600, 300}, {600, 300}},
        {"4 columns", {600, 300}, {0, 0}, {-1, -1}, {}, wide, {4, 2}, 1, true, {4, 2}, {600, 300}, {440, 300}},
        {"2 columns", {600, 300}, {0, 0}, {-1, -1}, {}, wide, {2, 2}, 1, true, {2, 2}, {600, 300}, {600, 300}},
        // A 0 by 0 request counts the content sizes that fit.
        {"0 by 0", {800, 450}, {0, 28}, {16, 9}, {}, kWork0, {0, 0}, 1, true, {2, 2}, {800, 478}, {800, 478}},
        // Filling 2 by 2 cells with 28-pixel title bars: width kept, height from the ratio (a float, truncated:
        // 960 / 1.7777778 = 539.99998) plus the bar.
        {"fill 2x2", {800, 450}, {0, 28}, {16, 9}, {}, kWork0, {2, 2}, 2, true, {2, 2}, {960, 567}, {960, 473}},
        // One column keeps the cell height and takes the width from the ratio.
        {"fill 1x2", {800, 450}, {0, 28}, {16, 9}, {}, kWork0, {1, 2}, 2, true, {1, 2}, {874, 520}, {874, 520}},
        // No ratio of its own: the tile mode's.
        {"fill no ratio", {800, 450}, {0, 28}, {-1, -1}, {}, kWork0, {2, 2}, 2, true, {2, 2}, {960, 567}, {960, 473}},
        // The window's limits have the last word on the target.
        {"fill limited", {800, 450}, {0, 28}, {16, 9}, {900, 534}, kWork0, {2, 2}, 2, true, {2, 2}, {900, 534},
         {900, 506}},
        // A window wider than the area: the slots do not move off to the left.
        {"too wide", {2000, 300}, {0, 0}, {-1, -1}, {}, wide, {3, 1}, 1, true, {3, 1}, {2000, 300}, {0, 300}},
        // Refused: filling needs columns and rows, a grid needs content and at most 16 a side.
        {"fill 0 rows", {800, 450}, {0, 28}, {16, 9}, {}, kWork0, {2, 0}, 2, false, {}, {}, {}},
        {"no content width", {0, 450}, {0, 28}, {16, 9}, {}, kWork0, {0, 0}, 1, false, {}, {}, {}},
        {"no content height", {800, 0}, {0, 28}, {16, 9}, {}, kWork0, {2, 2}, 1, false, {}, {}, {}},
        {"17 columns", {100, 100}, {0, 0}, {-1, -1}, {}, wide, {17, 1}, 1, false, {}, {}, {}},
        {"empty area", {800, 450}, {0, 0}, {-1, -1}, {}, TRect<int>{5, 5, 5, 5}, {2, 2}, 1, false, {}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CProbeWindow window;
        window.m_sizeContent = c.content;
        window.m_sizeFrame = c.frame;
        window.m_sizeRatio = c.ratio;
        if (c.valid.width > 0)
            window.m_optValid = c.valid;
        Grid grid;
        ASSERT_EQ(manager.CreateGridV2(&window, c.area, c.request, c.sizing, grid), c.ok);
        if (!c.ok) {
            EXPECT_EQ(grid.m_ptGridSize, TPoint<int>(0, 0)) << "a refused grid is left alone";
            continue;
        }
        EXPECT_EQ(grid.m_ptGridSize, c.cells);
        EXPECT_EQ(grid.m_sizeTargetWindow, c.target);
        EXPECT_EQ(grid.m_ptSpacing, c.spacing);
        EXPECT_EQ(grid.m_ptOrigin, TPoint<int>(c.area.left, c.area.top));
        EXPECT_EQ(grid.m_nSizingType, c.sizing);
    }
    // Sizing type 0 keeps the grid's.
    CProbeWindow window;
    Grid grid;
    grid.m_nSizingType = 2;
    ASSERT_TRUE(manager.CreateGridV2(&window, kWork0, {2, 2}, 0, grid));
    EXPECT_EQ(grid.m_nSizingType, 2);
    EXPECT_EQ(grid.m_sizeTargetWindow, TSize<int>(960, 567));
}

} // namespace
} // namespace ktvpokertest
