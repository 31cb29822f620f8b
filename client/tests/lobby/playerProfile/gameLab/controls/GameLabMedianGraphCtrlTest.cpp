// The median graph's vertices (the polyline from the bottom-left corner and the median line), its rebuild and
// alpha-only rewrite, its properties, and its draw on a test driver: one line draw per frame, the quad batch flushed
// before, the buffer recycled when the vertices change, nothing drawn without data.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "client/lobby/playerProfile/gameLab/controls/CGameLabMedianGraphCtrl.h"
#include "framework/render/CRenderSupport.h"
#include "framework/render/CVertexData2D.h"
#include "framework/render/GPUProgramNames.h"
#include "framework/tests/render/support/CRecordingVideoDriver.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"

namespace {

using Graph = CGameLabMedianGraphCtrl;

struct SPoint {
    float x;
    float y;
};

class GameLabMedianGraphCtrlTest : public ktvpokertest::CFrameworkSuite {
protected:
    // The setters only store their values and mark a rebuild; vertices appear when PrepareVertices
    // or Render is called. At the default size of 100 by 50, a value lies at y = 50 - 50 * value /
    // scale.
    static std::shared_ptr<Graph> Make(const std::vector<float>& vecData, float fMedian, int w = 100, int h = 50)
    {
        std::shared_ptr<Graph> spGraph = Graph::Create();
        spGraph->SetSize(w, h);
        spGraph->SetMedianValue(fMedian);
        spGraph->SetGraphData(vecData);
        return spGraph;
    }
    // Returns copies, so points taken before a rewrite can still be compared with those after it.
    static std::vector<SPoint> Points(const Graph& graph)
    {
        std::vector<SPoint> vec;
        for (const auto& v : graph.GetVertices())
            vec.push_back({v.x, v.y});
        return vec;
    }
    static CKtvVariant Json(const char* pszText)
    {
        CKtvVariant value;
        ktvpokerlib::dbread::ParseJsonText(pszText, value);
        return value;
    }
};

// The scale is the largest of the values and the median, and each of the n values moves x on by
// width / n. For {1, 2, 3, 4} the scale is 4 and the step 25, so the value 1 lies at (25, 37.5).
TEST_F(GameLabMedianGraphCtrlTest, VerticesRunFromTheBottomLeftCornerThroughEveryValue)
{
    struct SCase {
        const char* pszName;
        std::vector<float> vecData;
        float fMedian;
        std::vector<SPoint> vecExpected;
    };
    // Each segment has its own two vertices, so inner points appear twice. The last two are the
    // median line, from the bottom-left corner to the median's height at the right edge. In the
    // second case the median of 4 sets the scale: it ends at y = 0 and the value 2 at 25.
    const SCase cases[] = {
        {"worked example", {1, 2, 3, 4}, 2,
         {{0, 50}, {25, 37.5f}, {25, 37.5f}, {50, 25}, {50, 25}, {75, 12.5f}, {75, 12.5f}, {100, 0}, {0, 50}, {100, 25}}},
        {"median above the last value", {1, 2}, 4, {{0, 50}, {50, 37.5f}, {50, 37.5f}, {100, 25}, {0, 50}, {100, 0}}},
        {"one value", {3}, 1, {{0, 50}, {100, 0}, {0, 50}, {100, 100.0f / 3.0f}}},
        // An earlier peak sets the scale: nothing is drawn above the control.
        {"peak before the end", {1, 8, 2}, 4,
         {{0, 50}, {100.0f / 3, 43.75f}, {100.0f / 3, 43.75f}, {200.0f / 3, 0}, {200.0f / 3, 0}, {100, 37.5f}, {0, 50},
          {100, 25}}},
        // Negative values and values that are no number lie on the bottom edge.
        {"negative and not a number", {-2, std::numeric_limits<float>::quiet_NaN(), 2}, 1,
         {{0, 50}, {100.0f / 3, 50}, {100.0f / 3, 50}, {200.0f / 3, 50}, {200.0f / 3, 50}, {100, 0}, {0, 50}, {100, 25}}},
    };
    for (const SCase& c : cases) {
        std::shared_ptr<Graph> spGraph = Make(c.vecData, c.fMedian);
        EXPECT_TRUE(spGraph->PrepareVertices(1.0f)) << c.pszName;
        const std::vector<SPoint> vec = Points(*spGraph);
        // Two vertices per value and two for the median line. The check comes before the loop that
        // indexes the expected points.
        ASSERT_EQ(vec.size(), 2 * c.vecData.size() + 2) << c.pszName;
        for (size_t i = 0; i < vec.size(); ++i) {
            EXPECT_NEAR(vec[i].x, c.vecExpected[i].x, 1e-4) << c.pszName << " vertex " << i;
            EXPECT_NEAR(vec[i].y, c.vecExpected[i].y, 1e-4) << c.pszName << " vertex " << i;
        }
        for (const auto& v : spGraph->GetVertices())
            EXPECT_EQ(v.z, 0.0f);
    }
}

// The scale must be positive and finite. All zeros, only negative numbers or an infinite value
// give none, and without values even a median of 2 draws nothing.
TEST_F(GameLabMedianGraphCtrlTest, NoDataOrNoScaleBuildsNoVertexAtAll)
{
    const std::pair<std::vector<float>, float> cases[] = {
        {{}, 2.0f}, {{0, 0}, 0.0f}, {{-3, -1}, -2.0f}, {{std::numeric_limits<float>::infinity()}, 0.0f}};
    for (const auto& [vecData, fMedian] : cases) {
        std::shared_ptr<Graph> spGraph = Make(vecData, fMedian);
        EXPECT_FALSE(spGraph->PrepareVertices(1.0f)) << vecData.size();
        EXPECT_TRUE(spGraph->GetVertices().empty()) << "not even the median line";
        // An empty result still counts as built: the mark is cleared and the alpha noted, so the
        // next frame has nothing to do over again.
        EXPECT_FALSE(spGraph->IsRebuildPending());
        EXPECT_EQ(spGraph->GetAppliedAlpha(), 1.0f);
    }
}

// The default median line is white with an alpha of 13 / 255, which a fade to 0.5 brings to about
// 0.025. Red, green and blue keep their values, as the colours are not premultiplied.
TEST_F(GameLabMedianGraphCtrlTest, ColoursCarryTheirOwnAlphaTimesTheCombinedAlphaAfterAFade)
{
    std::shared_ptr<Graph> spGraph = Make({1, 2, 3, 4}, 2);
    ASSERT_TRUE(spGraph->PrepareVertices(1.0f));
    // True tells the caller to upload the vertices, so a second call with the same alpha and no
    // change must return false.
    EXPECT_FALSE(spGraph->PrepareVertices(1.0f)) << "nothing changed: no upload";
    const std::vector<SPoint> before = Points(*spGraph);
    ASSERT_TRUE(spGraph->PrepareVertices(0.5f)) << "a fade rewrites and uploads";
    const auto& vec = spGraph->GetVertices();
    const auto& median = vec[vec.size() - 1];
    EXPECT_FLOAT_EQ(median.r, 1.0f);
    EXPECT_FLOAT_EQ(median.g, 1.0f);
    EXPECT_FLOAT_EQ(median.b, 1.0f);
    EXPECT_FLOAT_EQ(median.a, 13.0f / 255.0f * 0.5f);
    EXPECT_FLOAT_EQ(vec[0].r, 0x3A / 255.0f);
    EXPECT_FLOAT_EQ(vec[0].g, 0xAA / 255.0f);
    EXPECT_FLOAT_EQ(vec[0].b, 0x35 / 255.0f);
    EXPECT_FLOAT_EQ(vec[0].a, 0.5f);
    const std::vector<SPoint> after = Points(*spGraph);
    for (size_t i = 0; i < after.size(); ++i)
        EXPECT_EQ(after[i].y, before[i].y) << "a fade keeps the geometry";
}

// PrepareVertices clears the mark between the steps, so each check sees the effect of one setter
// alone.
TEST_F(GameLabMedianGraphCtrlTest, OnlyChangesMarkARebuild)
{
    std::shared_ptr<Graph> spGraph = Make({1, 2}, 2);
    spGraph->PrepareVertices(1.0f);
    spGraph->SetMedianValue(2.0f);
    EXPECT_FALSE(spGraph->IsRebuildPending()) << "the same median";
    spGraph->SetMedianValue(3.0f);
    EXPECT_TRUE(spGraph->IsRebuildPending());
    EXPECT_EQ(spGraph->GetMedianValue(), 3.0f);
    spGraph->PrepareVertices(1.0f);
    // NaN compares unequal to everything, itself included, so setting it marks a rebuild even when
    // the median is already NaN.
    spGraph->SetMedianValue(std::numeric_limits<float>::quiet_NaN());
    EXPECT_TRUE(spGraph->IsRebuildPending());
    spGraph->PrepareVertices(1.0f);
    spGraph->SetMedianValue(std::numeric_limits<float>::quiet_NaN());
    EXPECT_TRUE(spGraph->IsRebuildPending()) << "a NaN differs from a NaN";
    spGraph->PrepareVertices(1.0f);
    spGraph->SetSize(200, 50);
    EXPECT_TRUE(spGraph->IsRebuildPending()) << "a new size";
    spGraph->PrepareVertices(1.0f);
    // A single multiplier leaves the list empty and still marks a rebuild; from the two given
    // below, both are kept in order.
    spGraph->SetAvailableMultipliers({2.0f});
    EXPECT_TRUE(spGraph->IsRebuildPending());
    EXPECT_TRUE(spGraph->GetAvailableMultipliers().empty()) << "a single multiplier stores none";
    spGraph->SetAvailableMultipliers({2.0f, 5.0f});
    EXPECT_EQ(spGraph->GetAvailableMultipliers(), (std::vector<float>{2.0f, 5.0f}));
}

// A colour may be a list or an ARGB number. Three entries are red, green and blue with full alpha,
// four begin with alpha, so [16, 1, 2, 3] gives 0x10010203; 2147483903 is 0x800000FF.
TEST_F(GameLabMedianGraphCtrlTest, PropertiesParseColoursAndKeepTheRest)
{
    std::shared_ptr<libzarn::IDisplayObject> spObject = Graph::CreateWithInit(Json(
        R"({"colorMedianLine": [255, 0, 0], "colorGraphData": 2147483903, "colorRealAverageValue": [16, 1, 2, 3],
            "showRealAverageValueLine": true, "lineThickness": 3.5, "width": 80, "height": 40})"));
    auto* pGraph = dynamic_cast<Graph*>(spObject.get());
    ASSERT_NE(pGraph, nullptr);
    EXPECT_EQ(pGraph->GetMedianLineColor().m_uARGB, 0xFFFF0000u);
    EXPECT_EQ(pGraph->GetGraphColor().m_uARGB, 0x800000FFu);
    EXPECT_EQ(pGraph->GetRealAverageColor().m_uARGB, 0x10010203u);
    EXPECT_TRUE(pGraph->GetShowRealAverageValueLine());
    EXPECT_FLOAT_EQ(pGraph->GetLineThickness(), 3.5f);
    EXPECT_EQ(pGraph->GetWidth(), 80) << "the layout's own keys apply first";
    // A graph made without properties has to fall back on the class's defaults.
    std::shared_ptr<Graph> spDefault = Graph::Create();
    EXPECT_EQ(spDefault->GetMedianLineColor().m_uARGB, Graph::DEFAULT_MEDIAN_LINE_COLOR);
    EXPECT_EQ(spDefault->GetGraphColor().m_uARGB, Graph::DEFAULT_GRAPH_COLOR);
    EXPECT_FLOAT_EQ(spDefault->GetLineThickness(), 1.0f);
}

// The same graph goes through the whole test, so each count builds on the frames before it.
TEST_F(GameLabMedianGraphCtrlTest, ADrawIssuesOneDrawCallAndRecyclesItsBufferOnlyWhenTheVerticesChange)
{
    libzarn::test::CRecordingVideoDriver driver;
    ASSERT_NE(driver.AddProgram(libzarn::LIBZARNELO_SHADER_NAME_COLOR_MVP), nullptr);
    libzarn::CRenderSupport support(&driver);
    std::shared_ptr<Graph> spGraph = Make({}, 2);
    spGraph->Render(&support, 1.0f);
    EXPECT_EQ(support.GetDrawCount(), 0) << "no data: nothing drawn";
    spGraph->SetGraphData({1, 2, 3, 4});
    spGraph->Render(&support, 1.0f);
    EXPECT_EQ(support.GetDrawCount(), 1);
    ASSERT_EQ(driver.GetCreatedBuffers().size(), 1u);
    // Taken after the first draw, so the later checks count only the buffers released from here
    // on.
    const uint64_t llReleased = driver.GetBufferReleaseCount();
    spGraph->Render(&support, 1.0f);
    EXPECT_EQ(support.GetDrawCount(), 2);
    EXPECT_EQ(driver.GetBufferReleaseCount(), llReleased) << "an unchanged frame keeps its buffer";
    // Two values need 6 vertices instead of 10; the old buffer is released once, in the frame that
    // draws the new ones.
    spGraph->SetGraphData({4, 3});
    spGraph->Render(&support, 1.0f);
    EXPECT_EQ(support.GetDrawCount(), 3);
    EXPECT_EQ(driver.GetBufferReleaseCount(), llReleased + 1) << "new vertices hand the old buffer back";
    // The graph can be transparent through the alpha passed to Render or through its own. Both
    // frames must add no draw, and the final count shows that they release no buffer either.
    spGraph->Render(&support, 0.0f);
    spGraph->SetAlpha(0.0f);
    spGraph->Render(&support, 1.0f);
    EXPECT_EQ(support.GetDrawCount(), 3) << "a transparent graph draws nothing";
    // Destroyed here, while the driver still exists, so that the last release can be counted.
    spGraph.reset();
    EXPECT_EQ(driver.GetBufferReleaseCount(), llReleased + 2) << "the last buffer goes back with the graph";
}

// The quads were added earlier and must lie beneath the lines, so the graph has to flush the batch
// before it draws its own.
TEST_F(GameLabMedianGraphCtrlTest, QuadsBatchedBeforeTheGraphAreDrawnFirst)
{
    libzarn::test::CRecordingVideoDriver driver;
    ASSERT_NE(driver.AddProgram(libzarn::LIBZARNELO_SHADER_NAME_COLOR_MVP), nullptr);
    ASSERT_NE(driver.AddProgram(libzarn::LIBZARNELO_SHADER_NAME_QUAD2D), nullptr);
    libzarn::CRenderSupport support(&driver);
    // Four vertices make one quad, which waits in the batch until something flushes it.
    const auto batchQuad = [&] {
        support.AddQuadBatch(libzarn::CVertexData2D(4, true), libzarn::LIBZARNELO_SHADER_NAME_QUAD2D, nullptr,
                             libzarn::SBlendFunc::ALPHA_NON_PREMULTIPLIED, libzarn::COLOR_WRITE_MASK_ALL, false);
    };
    batchQuad();
    ASSERT_EQ(support.GetBatchQuadCount(), 1);
    // With no vertices the graph has to return before the flush; otherwise an empty graph would
    // split a batch for nothing.
    std::shared_ptr<Graph> spGraph = Make({}, 2);
    spGraph->Render(&support, 1.0f);
    EXPECT_EQ(support.GetBatchQuadCount(), 1) << "a graph without data leaves the batch alone";
    spGraph->SetGraphData({1, 2});
    spGraph->Render(&support, 1.0f);
    EXPECT_EQ(support.GetBatchQuadCount(), 0) << "the batch is flushed before the lines";
    EXPECT_EQ(driver.GetDraws().size(), 1u) << "the batched quad was drawn";
}

} // namespace
