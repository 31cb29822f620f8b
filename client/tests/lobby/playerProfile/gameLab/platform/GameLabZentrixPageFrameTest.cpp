// The multiplier-format page drawn headless with recorded running results and read back: its graph's polyline is
// drawn where the graph lies on the page once results exist, and nothing of it before.

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <regex>
#include <string>

#include "client/lobby/playerProfile/gameLab/controls/CGameLabMedianGraphCtrl.h"
#include "client/lobby/playerProfile/gameLab/zentrix/CGameLabSectionZentrixPage.h"
#include "client/tests/lobby/playerProfile/gameLab/support/CGameLabStatisticsSuite.h"
#include "pokerlib/tests/platform/support/CHeadlessFrames.h"

namespace {

using namespace ktvclienttest::gamelab;

// Builds the page by hand on the suite's harness. m_definitions, m_upPage and m_upHarness come
// from the base suite, so they outlive the raw pointers used in the test.
class GameLabZentrixPageFrameTest : public CGameLabStatisticsSuite {
protected:
    // Green has to dominate clearly, which keeps white text and grey backgrounds from counting as
    // the polyline.
    static bool IsGreen(const std::array<uint8_t, 3>& rgb) { return rgb[1] > 120 && rgb[0] < 100 && rgb[2] < 100; }
    static bool NearGreen(const ktvpokertest::SPresentedFrame& frame, libzarn::TPoint<int> at)
    {
        // The line is thin and its ideal points fall between pixels, so the 3 x 3 block around the
        // point is searched: (37, 31) covers x 36 to 38 and y 30 to 32.
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (IsGreen(frame.Rgb(at.x + dx, at.y + dy)))
                    return true;
        return false;
    }
};

TEST_F(GameLabZentrixPageFrameTest, TheGraphOfRecordedResultsIsDrawnOnThePage)
{
    // Drawn sizes are layout sizes.
    const std::string strText = std::regex_replace(StatisticsDefinitions(STATS_ZENTRIX),
                                                   std::regex(R"re("width": (\d+), "height": (\d+))re"),
                                                   R"("layout_size": [$1, $2], "layout_gravity": "top|left")");
    m_definitions = ktvpokertest::CViewHarnessModule::Definitions(strText);
    // This first answer has a tournament count but no running results, which is the state in which
    // the graph must stay undrawn.
    AnswerStats(STATS_ZENTRIX, R"({"tournamentsPlayed": 5})");
    auto upPage = std::make_unique<CGameLabSectionZentrixPage>();
    // The typed pointer is taken before the move, since m_upPage owns the page from then on and
    // the test still needs the derived class's set.
    CGameLabSectionZentrixPage* pPage = upPage.get();
    m_upPage = std::move(upPage);
    pPage->SetCreationParams(
        ktvpokertest::CViewHarnessModule::DefinitionValue(StatisticsCreationParams(STATS_ZENTRIX)));
    ASSERT_TRUE(pPage->Create(m_upHarness->Find("host"), &m_definitions));
    {
        // The tree of a live stage is changed only under its lock, and the block releases it
        // before a frame is presented.
        ktvpokerlib::CKtvStageLock lock(m_upHarness->Stage());
        m_upHarness->Find("host")->AddChild(*pPage->GetPageContainerDisplayObjectPtr(), true);
    }
    pPage->Show(true);
    CGameLabMedianGraphCtrl* pGraph = pPage->GetCurrentSet()->pGraph;
    ASSERT_NE(pGraph, nullptr);
    std::optional<ktvpokertest::SPresentedFrame> frame = ktvpokertest::PresentRootWindow();
    ASSERT_TRUE(frame.has_value());
    // With values 1 to 4 on a 100 x 50 graph, the second segment runs from (25, 37.5) to (50, 25),
    // so its middle is about (37, 31). The graph lies somewhere inside the page, hence the
    // conversion to global coordinates.
    const libzarn::TPoint<int> middle = pGraph->LocalCoordinatesToGlobal(libzarn::TPoint<int>(37, 31));
    EXPECT_FALSE(NearGreen(*frame, middle)) << "no results: the graph is locked";

    {
        // The refresh hands the graph new data that drawing reads, so it runs under the stage lock
        // as well.
        ktvpokerlib::CKtvStageLock lock(m_upHarness->Stage());
        RefreshStats(STATS_ZENTRIX, R"({"tournamentsPlayed": 120, "runningLotteryResults": [1, 2, 3, 4],
                                       "lotteryExpectedResult": 2})");
    }
    frame = ktvpokertest::PresentRootWindow();
    ASSERT_TRUE(frame.has_value());
    // The middles of the four segments of the worked example, where the graph lies.
    for (const auto& [x, y] : std::array<std::array<int, 2>, 4>{{{12, 43}, {37, 31}, {62, 18}, {87, 6}}}) {
        // Converted again after the refresh instead of reusing the earlier offset, so a layout
        // that moved with the new data is still sampled correctly.
        const libzarn::TPoint<int> at = pGraph->LocalCoordinatesToGlobal(libzarn::TPoint<int>(x, y));
        EXPECT_TRUE(NearGreen(*frame, at)) << x << "," << y << " at " << at.x << "," << at.y;
    }
}

} // namespace
