// The all-in equity graph drawn on the headless root window and read back: a segment from a low to a high equity
// rises on screen (its right end drawn above its left end), and one from high to low falls.

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <optional>
#include <string>

#include "framework/stage/CStage.h"
#include "pokerlib/table/handinfo/CKtvPokerTableEquityGraph.h"
#include "pokerlib/tests/platform/support/CHeadlessFrames.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "pokerlib/tests/table/emote/support/CEmoteWidgetFixture.h"
#include "pokerlib/tests/table/seats/support/CSeatsStageFixture.h"
#include "pokerlib/tests/table/state/support/TableMessages.h"
#include "pokerlib/tests/ui/support/CViewStage.h"

using namespace ktvpokerlib;

namespace {

using Graph = CKtvPokerTableEquityGraph;

// Draws one segment in pure red on a real window and finds its two ends by colour. SetUp puts
// texture, definitions and tree in place before Create, which is handed the definitions and the
// placeholder found in the tree.
class TableEquityGraphFramesTest : public ktvpokertest::CFrameworkSuite {
protected:
    void SetUp() override
    {
        CFrameworkSuite::SetUp();
        // The texture is white, so red in the frame has to come from the configured line colour.
        ASSERT_TRUE(m_textures.AddBytes("eqFramesWhite", {0xFF, 0xFF, 0xFF, 0xFF}));
        m_upStage = std::make_unique<ktvpokertest::CViewStage>();
        ASSERT_NE(m_upStage->Stage(), nullptr);
        // Both colours are 0xFFFF0000, opaque red, so the segment has no gradient that could fall
        // outside the filter in RedEnds. The empty point containers keep dots and labels out of
        // the picture.
        m_definitions.SetParameter("tableAllInEquityGraphConfig", ktvpokertest::ParseTableJson(
            R"({"tweenDuration": 0, "equityWinningColor": 4294901760, "equityLosingColor": 4294901760,
                "landscape": {"childrenPatterns": {"equityLineContainers": ["0"], "equityLine": "0",
                "equityPointContainers": [], "equityDot": "0", "equityText": "1"},
                "lineMaxWidth": 50, "lineMaxHeight": 80, "textVerticalOffsetPercent": 0.1}})"));
        // The key is the tag's configurationDefId, "graphDef", with the orientation added. The
        // pivot at the left middle makes the image turn about its left end.
        m_definitions.SetParameter("graphDefLandscape", ktvpokertest::ParseTableJson(
            R"({"type": "framelayout", "layout_size": [200, 200], "layout_gravity": "top|left", "children": [
                {"type": "framelayout", "id": "tableAllInEquityGraphElements",
                 "layout_size": ["match_parent", "match_parent"], "children": [
                    {"type": "framelayout", "layout_size": ["match_parent", "match_parent"], "visible": false,
                     "clip": true, "children": [{"type": "image", "texture": "eqFramesWhite", "scaletype": "fitxy",
                        "layout_size": [10, 6], "layout_gravity": "left|center_vertical",
                        "layout_pivot": [0, 0.5]}]}]}]})"));
        ASSERT_NE(m_upStage->Add(R"({"type": "framelayout", "width": 320, "height": 240,
            "layout_size": [320, 240], "children": [{"type": "group", "id": "tableAllInEquityGraph",
            "tag": {"configurationDefId": "graphDef"}}]})"),
                  nullptr);
        m_upGraph = std::make_unique<Graph>(&m_table);
        ASSERT_TRUE(m_upGraph->Create(m_upStage->Find("tableAllInEquityGraph"), &m_definitions));
    }
    void TearDown() override
    {
        // The graph goes first because it was created on an object of the stage.
        m_upGraph.reset();
        m_upStage.reset();
    }
    // The y of the leftmost and of the rightmost strongly red pixel of the frame; answers their distance in x.
    static int RedEnds(const ktvpokertest::SPresentedFrame& frame, int& nLeftY, int& nRightY)
    {
        // With no red pixel the result is -1 - INT_MAX, which still fits an int and is negative,
        // and both y values stay as the caller set them.
        int nMinX = INT_MAX, nMaxX = -1;
        for (int y = 0; y < frame.height; ++y)
            for (int x = 0; x < frame.width; ++x) {
                const auto rgb = frame.Rgb(x, y);
                // The margins let slightly blended edge pixels count as red.
                if (rgb[0] < 180 || rgb[1] > 80 || rgb[2] > 80)
                    continue;
                // The strict comparison keeps the first pixel met in a column, and rows are
                // scanned from the top, so the y is that of the column's upper edge.
                if (x < nMinX) {
                    nMinX = x;
                    nLeftY = y;
                }
                if (x > nMaxX) {
                    nMaxX = x;
                    nRightY = y;
                }
            }
        return nMaxX - nMinX;
    }
    int Draw(float fFrom, float fTo, int& nLeftY, int& nRightY)
    {
        m_map = {{0, {fFrom, 1}}, {1, {fTo, 1}}};
        m_table.m_state.m_nStreet = 1;
        // Hiding first makes the second drawing of a test start afresh instead of continuing from
        // the first one's segment.
        m_upGraph->Show(false);
        m_upGraph->SetEquityMap(&m_map);
        m_upGraph->Show(true);
        ktvpokertest::PresentRootWindow();
        // The frame of this second present is the one read; without a frame Draw answers -1, which
        // fails the callers' width check.
        std::optional<ktvpokertest::SPresentedFrame> frame = ktvpokertest::PresentRootWindow();
        return frame ? RedEnds(*frame, nLeftY, nRightY) : -1;
    }

    ktvpokertest::CEmoteTextures m_textures{"equityGraphFramesTest"};
    std::unique_ptr<ktvpokertest::CViewStage> m_upStage;
    ktvpokertest::CSeatsTable m_table;
    CKtvObject m_definitions;
    // The graph is given this map's address, so the map is declared before the graph and outlives
    // it.
    Graph::EquityMap m_map;
    std::unique_ptr<Graph> m_upGraph;
};

TEST_F(TableEquityGraphFramesTest, ARisingSegmentRisesOnScreen)
{
    int nLeftY = 0, nRightY = 0;
    // Screen y grows downwards, so the higher equity has the smaller y. The width is asserted
    // first because the y values mean nothing when no red was found.
    ASSERT_GT(Draw(20.0f, 80.0f, nLeftY, nRightY), 40) << "the segment is drawn across";
    EXPECT_LT(nRightY + 10, nLeftY) << "rising: the right end higher on screen";
    ASSERT_GT(Draw(80.0f, 20.0f, nLeftY, nRightY), 40);
    EXPECT_GT(nRightY, nLeftY + 10) << "falling";
}

} // namespace
