// The median graph drawn headless and read back: a 100 x 50 graph of [1, 2, 3, 4] with median 2 shows its polyline
// and its median line at the pixels of their segments and nothing elsewhere; without data it draws nothing at all.

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "client/lobby/playerProfile/gameLab/controls/CGameLabMedianGraphCtrl.h"
#include "client/tests/lobby/playerProfile/gameLab/support/CGameLabStatisticsDefinitions.h"
#include "pokerlib/tests/platform/support/CHeadlessFrames.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "pokerlib/tests/support/CViewHarnessModule.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"

namespace {

using ktvpokertest::CViewHarnessModule;

class GameLabMedianGraphFrameTest : public ktvpokertest::CFrameworkSuite {
protected:
    static bool IsGreen(const std::array<uint8_t, 3>& rgb) { return rgb[1] > 120 && rgb[0] < 100 && rgb[2] < 100; }
    static bool IsWhite(const std::array<uint8_t, 3>& rgb) { return rgb[0] > 200 && rgb[1] > 200 && rgb[2] > 200; }
    // Whether a pixel within one of (x, y) passes the test: lines are one pixel wide.
    template <typename TTest>
    static bool Near(const ktvpokertest::SPresentedFrame& frame, int x, int y, TTest test)
    {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (test(frame.Rgb(x + dx, y + dy)))
                    return true;
        return false;
    }
};

TEST_F(GameLabMedianGraphFrameTest, TheLinesLieOnTheirSegmentsAndNothingIsDrawnWithoutData)
{
    ktvclienttest::gamelab::RegisterStatisticsTypes();
    CViewHarnessModule harness;
    ASSERT_TRUE(harness.IsUp());
    ASSERT_TRUE(harness.Build(R"({"type": "framelayout", "id": "host", "layout_size": [800, 600],
        "layout_gravity": "top|left", "children": [{"type": "mediangraph", "id": "graph", "layout_size": [100, 50],
        "layout_gravity": "top|left", "colorMedianLine": 4294967295, "colorGraphData": 4278255360}]})"));
    auto* pGraph = dynamic_cast<CGameLabMedianGraphCtrl*>(harness.Find("graph").get());
    ASSERT_NE(pGraph, nullptr);
    {
        ktvpokerlib::CKtvStageLock lock(harness.Stage());
        pGraph->SetMedianValue(2.0f);
    }
    std::optional<ktvpokertest::SPresentedFrame> frame = ktvpokertest::PresentRootWindow();
    ASSERT_TRUE(frame.has_value());
    EXPECT_FALSE(Near(*frame, 50, 37, IsWhite)) << "no data: not even the median line";

    {
        ktvpokerlib::CKtvStageLock lock(harness.Stage());
        pGraph->SetGraphData({1, 2, 3, 4});
    }
    frame = ktvpokertest::PresentRootWindow();
    ASSERT_TRUE(frame.has_value());
    // The middle of each polyline segment, and points along the median line from (0, 50) to (100, 25).
    const std::array<std::array<int, 2>, 4> polyline = {{{12, 43}, {37, 31}, {62, 18}, {87, 6}}};
    for (const auto& [x, y] : polyline)
        EXPECT_TRUE(Near(*frame, x, y, IsGreen)) << "polyline at " << x << "," << y;
    const std::array<std::array<int, 2>, 3> median = {{{20, 45}, {50, 37}, {80, 30}}};
    for (const auto& [x, y] : median)
        EXPECT_TRUE(Near(*frame, x, y, IsWhite)) << "median at " << x << "," << y;
    // Away from both lines, and outside the control.
    for (const auto& [x, y] : std::array<std::array<int, 2>, 3>{{{10, 5}, {90, 45}, {150, 20}}}) {
        EXPECT_FALSE(IsGreen(frame->Rgb(x, y))) << x << "," << y;
        EXPECT_FALSE(IsWhite(frame->Rgb(x, y))) << x << "," << y;
    }
}

// The page sets the data on its thread, under the stage lock, while the render thread draws frames that read it.
TEST_F(GameLabMedianGraphFrameTest, DataSetWhileFramesAreDrawnIsReadWhole)
{
    ktvclienttest::gamelab::RegisterStatisticsTypes();
    CViewHarnessModule harness;
    ASSERT_TRUE(harness.IsUp());
    ASSERT_TRUE(harness.Build(R"({"type": "framelayout", "id": "host", "layout_size": [800, 600],
        "layout_gravity": "top|left", "children": [{"type": "mediangraph", "id": "graph", "layout_size": [100, 50],
        "layout_gravity": "top|left", "colorGraphData": 4278255360}]})"));
    auto* pGraph = dynamic_cast<CGameLabMedianGraphCtrl*>(harness.Find("graph").get());
    ASSERT_NE(pGraph, nullptr);
    // A second thread stands for the page's: it sets under the stage lock, as the page's content update does.
    std::atomic<bool> bDone{false};
    std::thread setter([&] {
        std::vector<float> vecData;
        while (!bDone) {
            vecData.push_back(static_cast<float>(vecData.size() % 7));
            if (vecData.size() > 64)
                vecData.clear();
            ktvpokerlib::CKtvStageLock lock(harness.Stage());
            pGraph->SetMedianValue(static_cast<float>(vecData.size() % 5));
            pGraph->SetGraphData(vecData);
        }
    });
    int nFrames = 0;
    for (int n = 0; n < 3; ++n)
        if (ktvpokertest::PresentRootWindow())
            ++nFrames;
    bDone = true;
    setter.join();
    EXPECT_EQ(nFrames, 3);
    {
        ktvpokerlib::CKtvStageLock lock(harness.Stage());
        pGraph->SetMedianValue(0.0f);
        pGraph->SetGraphData({4});
    }
    const std::optional<ktvpokertest::SPresentedFrame> frame = ktvpokertest::PresentRootWindow();
    ASSERT_TRUE(frame.has_value());
    EXPECT_TRUE(Near(*frame, 50, 25, IsGreen)) << "the last data set is the one drawn";
}

} // namespace
