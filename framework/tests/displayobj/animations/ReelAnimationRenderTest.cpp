// The reel drawn headlessly through the Metal driver and read back: each symbol's quad lands on its row at the
// shown frame, a symbol cut by the top of the reel shows only its visible part, and the clip rectangle cuts the
// symbols drawn past it.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "framework/displayobj/animations/CReelAnimation.h"
#include "framework/render/CRenderSupport.h"
#include "framework/stage/CStage.h"
#include "framework/tests/displayobj/support/CRenderProbe.h"
#include "framework/tests/platform/metal/support/MetalTestSupport.h"

namespace libzarn {

namespace {

using metaltest::Near;
using metaltest::Rgba;
using metaltest::SFrame;

const Rgba kRed = {255, 0, 0, 255};
const Rgba kGreen = {0, 255, 0, 255};
const Rgba kBlue = {0, 0, 255, 255};
const Rgba kClear = {0, 0, 0, 0};

class ReelAnimationRenderTest : public metaltest::MetalDriverTest {
protected:
    void SetUp() override
    {
        MetalDriverTest::SetUp();
        if (HasFatalFailure())
            return;
        m_upSupport = std::make_unique<CRenderSupport>(&m_driver);
        m_spStage = std::make_shared<CStage>(&m_window);
        m_spReel = CReelAnimation::Create();
        m_spReel->SetSize(20, 48);
        m_spReel->SetFrameCount(48);
        m_spReel->SetSymbolFrameDimensions(20, 16);
        const SColor colours[] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu};
        for (int i = 0; i < 3; ++i) {
            auto symbol = ktvtest::CRenderProbe::Make(0, 0, 20, 16, colours[i]);
            symbol->SetPivot(10, 8);
            m_spReel->SetReelSymbolObject(i, symbol);
        }
        m_spReel->SetReelStrip({0, 1, 2}, 0);
        m_spStage->AddChild(m_spReel, false);
    }
    void TearDown() override
    {
        m_spStage.reset();
        m_upSupport.reset();
    }
    SFrame Frame()
    {
        EXPECT_TRUE(m_driver.BeginScene(false, false, false));
        m_upSupport->StartRender();
        m_spStage->Lock();
        m_spStage->Render(m_upSupport.get(), 1.0f);
        m_spStage->Unlock();
        EXPECT_EQ(m_upSupport->GetClipStackDepth(), 0u);
        m_upSupport->FinishQuadBatch();
        return EndFrame();
    }

    std::unique_ptr<CRenderSupport> m_upSupport;
    std::shared_ptr<CStage> m_spStage;
    std::shared_ptr<CReelAnimation> m_spReel;
};

TEST_F(ReelAnimationRenderTest, DrawsEachSymbolOnItsRow)
{
    const SFrame frame = Frame();
    EXPECT_TRUE(Near(frame.At(5, 4), kRed, 1));
    EXPECT_TRUE(Near(frame.At(15, 20), kGreen, 1));
    EXPECT_TRUE(Near(frame.At(10, 44), kBlue, 1));
    EXPECT_TRUE(Near(frame.At(25, 20), kClear, 1)) << "nothing right of the reel";
}

TEST_F(ReelAnimationRenderTest, ScrollsTheStripDownAsTheFrameGrows)
{
    // A quarter of a symbol on: the last symbol's lower quarter shows on top, the others move down by 4 pixels.
    m_spReel->ShowFrame(4);
    const SFrame frame = Frame();
    EXPECT_TRUE(Near(frame.At(10, 1), kBlue, 1));
    EXPECT_TRUE(Near(frame.At(10, 5), kRed, 1));
    EXPECT_TRUE(Near(frame.At(10, 19), kRed, 1));
    EXPECT_TRUE(Near(frame.At(10, 21), kGreen, 1));
    EXPECT_TRUE(Near(frame.At(10, 37), kBlue, 1));
}

TEST_F(ReelAnimationRenderTest, ClipsToItsClipRectangle)
{
    m_spReel->SetClipRect(TRect<int>(0, 0, 20, 24));
    const SFrame frame = Frame();
    EXPECT_TRUE(Near(frame.At(10, 4), kRed, 1));
    EXPECT_TRUE(Near(frame.At(10, 20), kGreen, 1));
    EXPECT_TRUE(Near(frame.At(10, 30), kClear, 1));
    EXPECT_TRUE(Near(frame.At(10, 44), kClear, 1));
}

} // namespace

} // namespace libzarn
