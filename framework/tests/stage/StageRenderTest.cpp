// The stage's frame drawn headlessly through the Metal driver and read back: its viewport and projection, its own
// clip rectangle with insets, children without a visible area left out, alpha, suspended rendering, and the render
// support's stacks left as they were found.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "framework/render/CRenderSupport.h"
#include "framework/stage/CStage.h"
#include "framework/tests/displayobj/support/CRenderProbe.h"
#include "framework/tests/platform/metal/support/MetalTestSupport.h"

namespace {

using libzarn::CRenderSupport;
using libzarn::CStage;
using libzarn::TRect;
using libzarn::metaltest::MetalDriverTest;
using libzarn::metaltest::Near;
using libzarn::metaltest::Rgba;
using libzarn::metaltest::SFrame;
using ktvtest::CLayoutProbe;
using ktvtest::CRenderProbe;

// These have to agree with the size of the window the base fixture provides, since the tests
// expect a full frame to span exactly this rectangle.
constexpr int kWidth = 64;
constexpr int kHeight = 48;
const Rgba kClear = {0, 0, 0, 0};
const Rgba kRed = {255, 0, 0, 255};

// The rectangle that holds every pixel of the colour, and whether every pixel inside it has the colour.
struct SCoverage {
    // Right and bottom lie one past the last matching pixel, so a full frame reads (0, 0, 64, 48).
    TRect<int> bounds;
    bool solid = true;
};

// Grows a rectangle around the matching pixels while counting them, then compares the count with
// the rectangle's area: three matches spread over a 2 by 2 rectangle give 3 against 4, so not
// solid. When nothing matches, the bounds are a default rectangle, and it is the bounds that tests
// for an empty picture compare.
SCoverage CoverageOf(const SFrame& frame, const Rgba& colour)
{
    SCoverage c;
    // Starts inside out, so that the first match sets all four edges through min and max: a pixel
    // at (10, 5) gives (10, 5, 11, 6).
    c.bounds = TRect<int>(frame.width, frame.height, 0, 0);
    int count = 0;
    for (int y = 0; y < frame.height; ++y) {
        for (int x = 0; x < frame.width; ++x) {
            if (!Near(frame.At(x, y), colour, 1))
                continue;
            ++count;
            c.bounds = TRect<int>(std::min(c.bounds.left, x), std::min(c.bounds.top, y),
                                  std::max(c.bounds.right, x + 1), std::max(c.bounds.bottom, y + 1));
        }
    }
    // Without this the inside-out starting rectangle would be returned for a frame with no match.
    if (count == 0)
        c.bounds = TRect<int>();
    c.solid = count == (c.bounds.right - c.bounds.left) * (c.bounds.bottom - c.bounds.top);
    return c;
}

class StageRenderTest : public MetalDriverTest {
protected:
    void SetUp() override
    {
        MetalDriverTest::SetUp();
        // A fatal failure in the base set-up only returns from that function, so it has to be
        // checked before the driver and window are used here.
        if (HasFatalFailure())
            return;
        m_upSupport = std::make_unique<CRenderSupport>(&m_driver);
        m_spStage = std::make_shared<CStage>(&m_window);
    }
    void TearDown() override
    {
        // The stage goes before the render support, the reverse of their creation.
        m_spStage.reset();
        m_upSupport.reset();
    }

    // Draws one complete frame and returns the picture read back. The scene has to be open before
    // the render support starts.
    SFrame Frame(float parentAlpha = 1.0f)
    {
        // A non-fatal check, since the fatal kind cannot be used in a function that returns a
        // value.
        EXPECT_TRUE(m_driver.BeginScene(false, false, false));
        m_upSupport->StartRender();
        m_spStage->Lock();
        m_spStage->Render(m_upSupport.get(), parentAlpha);
        m_spStage->Unlock();
        // Quads still gathered in the batch have to be drawn before the frame ends, or they would
        // be absent from the picture.
        m_upSupport->FinishQuadBatch();
        return EndFrame();
    }
    std::shared_ptr<CRenderProbe> AddBox(int x, int y, int width, int height, libzarn::SColor colour)
    {
        auto box = CRenderProbe::Make(x, y, width, height, colour);
        m_spStage->AddChild(box, false);
        return box;
    }

    std::unique_ptr<CRenderSupport> m_upSupport;
    std::shared_ptr<CStage> m_spStage;
};

TEST_F(StageRenderTest, TheStageRectangleIsShownInTheViewport)
{
    // The box spans -20 to 180 both ways, well past the stage, so the edges found in the picture
    // are those of the viewport and not of the box.
    AddBox(-20, -20, 200, 200, 0xFFFF0000);
    SCoverage c = CoverageOf(Frame(), kRed);
    EXPECT_EQ(c.bounds, TRect<int>(0, 0, kWidth, kHeight));
    EXPECT_TRUE(c.solid);

    // The whole stage squeezed into the top-left quarter of the window.
    m_spStage->SetViewport(TRect<int>(0, 0, kWidth / 2, kHeight / 2));
    c = CoverageOf(Frame(), kRed);
    EXPECT_EQ(c.bounds, TRect<int>(0, 0, kWidth / 2, kHeight / 2));
    EXPECT_TRUE(c.solid);
}

TEST_F(StageRenderTest, TheOwnClipRectangleLessItsInsetsCutsEveryChild)
{
    AddBox(0, 0, kWidth, kHeight, 0xFFFF0000);
    m_spStage->SetClipRect(TRect<int>(10, 10, 50, 40));
    // The insets are fractions of the clip rectangle's own size. It is 40 wide, so 0.1 takes 4
    // pixels off each side and 10..50 becomes 14..46, while the zero insets leave 10..40
    // vertically.
    m_spStage->SetClipRectArea(libzarn::TRect<float>(0.1f, 0.0f, 0.1f, 0.0f));
    SCoverage c = CoverageOf(Frame(), kRed);
    EXPECT_EQ(c.bounds, TRect<int>(14, 10, 46, 40));
    EXPECT_TRUE(c.solid);

    // An empty rectangle switches the clip off again.
    m_spStage->SetClipRect(TRect<int>());
    c = CoverageOf(Frame(), kRed);
    // The insets are still set at this point, yet they cut nothing without a clip rectangle to
    // apply to.
    EXPECT_EQ(c.bounds, TRect<int>(0, 0, kWidth, kHeight));
}

TEST_F(StageRenderTest, InsetsThatLeaveNothingDrawNothingAndLeaveTheStacksAsFound)
{
    AddBox(0, 0, kWidth, kHeight, 0xFFFF0000);
    m_spStage->SetClipRect(TRect<int>(10, 10, 50, 40));
    // Of the 40 pixels of width, 24 go from the left and 20 from the right. The left edge lands on
    // 34 and the right on 30, so nothing remains between them.
    m_spStage->SetClipRectArea(libzarn::TRect<float>(0.6f, 0.0f, 0.5f, 0.0f));

    ASSERT_TRUE(m_driver.BeginScene(false, false, false));
    m_upSupport->StartRender();
    // A recognisable projection, identity with a 42 in its translation, shows whether Render puts
    // back what it found. The frame is written out here instead of calling Frame so that this
    // state can be set before Render and read right after it.
    glm::mat4 marker(1.0f);
    marker[3][0] = 42.0f;
    m_upSupport->SetProjectionMatrix(marker);
    m_spStage->Render(m_upSupport.get(), 1.0f);
    EXPECT_EQ(m_upSupport->GetProjectionMatrix(), marker);
    EXPECT_EQ(m_upSupport->GetClipStackDepth(), 0u);
    m_upSupport->FinishQuadBatch();
    const SFrame frame = EndFrame();
    EXPECT_EQ(CoverageOf(frame, kRed).bounds, TRect<int>());
    // This point is inside the clip rectangle before insets, so it would be red if the insets were
    // ignored.
    EXPECT_TRUE(Near(frame.At(30, 20), kClear, 0));
}

TEST_F(StageRenderTest, ChildrenWithoutAVisibleAreaAreNotVisited)
{
    const std::function<void(CRenderProbe&)> changes[] = {
        [](CRenderProbe& o) { o.SetVisible(false); },
        [](CRenderProbe& o) { o.SetAlpha(0.0f); },
        [](CRenderProbe& o) { o.SetScaleX(0.0f); },
        [](CRenderProbe& o) { o.SetScaleY(0.0f); },
    };
    for (const auto& change : changes) {
        // Clears out the previous case's box; an end of -1 means up to the last child.
        m_spStage->RemoveChildren(0, -1, false);
        auto box = AddBox(0, 0, kWidth, kHeight, 0xFFFF0000);
        // The child is itself visible, so its count of zero shows that the whole branch is skipped
        // and not just the box's own drawing.
        auto inner = CRenderProbe::Make(0, 0, 8, 8, 0xFFFF0000);
        box->AddChild(inner, false);
        change(*box);
        const SFrame frame = Frame();
        EXPECT_EQ(box->m_nRenders, 0);
        EXPECT_EQ(inner->m_nRenders, 0);
        EXPECT_EQ(CoverageOf(frame, kRed).bounds, TRect<int>());
    }
}

TEST_F(StageRenderTest, TheParentAlphaAndTheStageAlphaMultiply)
{
    AddBox(0, 0, kWidth, kHeight, 0xFFFFFFFF);
    m_spStage->SetAlpha(0.5f);
    const SFrame frame = Frame(0.5f);
    // White at 0.25 over the cleared target.
    EXPECT_TRUE(Near(frame.At(10, 10), {64, 64, 64, 16}, 2));
}

TEST_F(StageRenderTest, SuspendedRenderingStillLaysOutButDrawsNothing)
{
    auto root = CLayoutProbe::Make();
    m_spStage->AddChild(root, false);
    AddBox(0, 0, kWidth, kHeight, 0xFFFF0000);
    // The flag sits on the render support and has to survive the start of the frame inside Frame.
    // One layout pass is still expected from the probe, while the box leaves no pixel.
    m_upSupport->SetRenederingSuspendedFlag(true);
    const SFrame frame = Frame();
    EXPECT_EQ(root->m_vecLayouts.size(), 1u);
    EXPECT_EQ(CoverageOf(frame, kRed).bounds, TRect<int>());
}

} // namespace
