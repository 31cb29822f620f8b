// Quads and layouts drawn headlessly through the Metal driver from a stage, checked by reading back the presented
// pixels: corner colours blending across the quad, coloured parts with soft edges, a layout's background under its
// children, and a transparent layout drawing nothing at all.
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>

#include "framework/app/CBoss.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/render/CRenderSupport.h"
#include "framework/render/GPUProgramNames.h"
#include "framework/stage/CStage.h"
#include "framework/displayobj/layouts/CFrameLayout.h"
#include "framework/displayobj/CLayoutParams.h"
#include "framework/displayobj/images/CQuad.h"
#include "framework/displayobj/images/CQuadMultiColor.h"
#include "framework/tests/platform/metal/support/MetalTestSupport.h"
#include "shared/variant/CKtvVariant.h"

namespace {

using libzarn::CFrameLayout;
using libzarn::CQuad;
using libzarn::CQuadMultiColor;
using libzarn::CRenderSupport;
using libzarn::CStage;
using libzarn::SColor;
using libzarn::TRect;
using libzarn::metaltest::MetalDriverTest;
using libzarn::metaltest::Near;
using libzarn::metaltest::Rgba;
using libzarn::metaltest::SFrame;

// The pixel positions below are worked out from this size: a quarter of the width is 16, half of
// it 32, and half the height 24. A change here means new sample points throughout.
constexpr int kWidth = 64;
constexpr int kHeight = 48;

// Puts a stage and a render support on top of the driver and window of the Metal fixture. A test
// fills the stage, calls Frame once for each picture it wants, and compares single pixels of the
// result.
class QuadRenderTest : public MetalDriverTest {
protected:
    void SetUp() override
    {
        MetalDriverTest::SetUp();
        // A fatal failure in the base only ends the base's own function, so it has to be asked for
        // here. Returning leaves both pointers null, which TearDown can reset all the same.
        if (HasFatalFailure())
            return;
        m_upSupport = std::make_unique<CRenderSupport>(&m_driver);
        m_spStage = std::make_shared<CStage>(&m_window);
    }
    void TearDown() override
    {
        // The stage and its objects go first, then the support, both while the driver they were
        // used with still exists.
        m_spStage.reset();
        m_upSupport.reset();
    }

    // Draws the stage's present content as one whole frame and returns the pixels read back. It
    // may be called again after a change, and each call shows the new state without remains of the
    // previous one.
    SFrame Frame()
    {
        // A non-fatal check, because the fatal kind returns without a value and cannot be used in
        // a function that gives back a frame.
        EXPECT_TRUE(m_driver.BeginScene(false, false, false));
        m_upSupport->StartRender();
        m_spStage->Lock();
        m_spStage->Render(m_upSupport.get(), 1.0f);
        m_spStage->Unlock();
        // Quads are collected into batches while the stage renders; the last batch must be sent
        // before the frame is ended and read, or its quads would be absent from the picture.
        m_upSupport->FinishQuadBatch();
        return EndFrame();
    }

    // The stage shares ownership of the quad, so a test may drop the returned pointer or keep it
    // to change the quad between frames.
    std::shared_ptr<CQuad> AddQuad(int x, int y, int width, int height, SColor color)
    {
        auto quad = CQuad::Create();
        quad->SetPos(x, y);
        quad->SetSize(width, height);
        quad->SetColor(color);
        m_spStage->AddChild(quad, false);
        return quad;
    }

    std::unique_ptr<CRenderSupport> m_upSupport;
    std::shared_ptr<CStage> m_spStage;
};

TEST_F(QuadRenderTest, AQuadFillsItsRectangleAndBlendsItsCornerColours)
{
    auto solid = AddQuad(4, 4, 16, 8, SColor(0xFFFF0000u));
    auto gradient = AddQuad(0, 24, kWidth, 24, SColor(0xFFFF0000u));
    // Vertices 1 and 3 are the two right corners, so the blend runs from left to right and every
    // row looks alike.
    gradient->SetVertexColor(1, SColor(0xFF0000FFu));
    gradient->SetVertexColor(3, SColor(0xFF0000FFu));
    const SFrame frame = Frame();
    EXPECT_TRUE(Near(frame.At(4, 4), {255, 0, 0, 255}, 0));
    // The last pixel inside: 4 + 16 - 1 = 19 across and 4 + 8 - 1 = 11 down. Column 20 must
    // already be empty.
    EXPECT_TRUE(Near(frame.At(19, 11), {255, 0, 0, 255}, 0));
    EXPECT_TRUE(Near(frame.At(20, 4), {0, 0, 0, 0}, 0)) << "nothing right of the quad";
    EXPECT_TRUE(Near(frame.At(3, 4), {0, 0, 0, 0}, 0));
    // Left red, right blue, the middle between.
    EXPECT_TRUE(Near(frame.At(0, 36), {251, 0, 4, 255}, 6));
    // Colours are taken at pixel centres. The last column lies at 63.5 of 64, which leaves about 2
    // of 255 for red, so a tolerance is needed where the solid quad is compared exactly.
    EXPECT_TRUE(Near(frame.At(63, 36), {4, 0, 251, 255}, 6));
    EXPECT_TRUE(Near(frame.At(32, 36), {127, 0, 128, 255}, 6));
    EXPECT_EQ(solid->GetGPUPorgram(), libzarn::LIBZARNELO_SHADER_NAME_QUAD2D)
        << "the sprite program samples one texture here, so the untextured one is chosen";
}

TEST_F(QuadRenderTest, ANamedProgramIsKept)
{
    auto quad = AddQuad(0, 0, 8, 8, SColor(0xFFFF0000u));
    // Named before the first frame, since that is when a quad without a program gets one chosen
    // for it.
    quad->SetGPUProgram(libzarn::LIBZARNELO_SHADER_NAME_SPRITE2D);
    Frame();
    EXPECT_EQ(quad->GetGPUPorgram(), libzarn::LIBZARNELO_SHADER_NAME_SPRITE2D);
}

TEST_F(QuadRenderTest, ColoredPartsDrawInPercentWithSoftEdges)
{
    auto quad = CQuadMultiColor::Create();
    quad->SetSize(kWidth, kHeight);
    // Left half green, fading in over its leftmost quarter of the quad; right half blue; its own colour unused.
    quad->SetColor(SColor(0xFFFF0000u));
    // Half the width is 32 pixels and the soft 25 percent takes the first 16 of them. Column 0
    // then has an alpha of about 0.5 / 16, or 8 of 255, and column 15 about 247, while column 20
    // is past the fade and fully green.
    quad->AddColoredPart(TRect<int>(0, 0, 50, 100), TRect<int>(25, 0, 0, 0), SColor(0xFF00FF00u));
    // Ends at half the height, row 24, so row 30 below it stays empty.
    quad->AddColoredPart(TRect<int>(50, 0, 100, 50), TRect<int>(), SColor(0xFF0000FFu));
    m_spStage->AddChild(quad, false);
    const SFrame frame = Frame();
    EXPECT_TRUE(Near(frame.At(20, 10), {0, 255, 0, 255}, 0));
    EXPECT_TRUE(Near(frame.At(40, 10), {0, 0, 255, 255}, 0));
    EXPECT_TRUE(Near(frame.At(40, 30), {0, 0, 0, 0}, 0)) << "the lower right holds no part and no own rectangle";
    // The fade: nearly transparent at the left edge, nearly green at 16 pixels.
    EXPECT_LT(frame.At(0, 20)[3], 24);
    EXPECT_GT(frame.At(15, 20)[3], 220);
    EXPECT_GT(frame.At(8, 20)[3], frame.At(4, 20)[3]);

    // The parts follow the size.
    quad->SetSize(kWidth / 2, kHeight);
    const SFrame half = Frame();
    // At half the width the parts meet at column 16 instead of 32, so column 20 has changed from
    // green to blue, and column 40 is now outside the quad.
    EXPECT_TRUE(Near(half.At(20, 10), {0, 0, 255, 255}, 0));
    EXPECT_TRUE(Near(half.At(40, 10), {0, 0, 0, 0}, 0));
}

TEST_F(QuadRenderTest, ALayoutDrawsItsBackgroundUnderItsChildrenAndNothingWhenTransparent)
{
    libzarn::CBoss* boss = libzarn::CBoss::GetInstance();
    // The creator belongs to the process-wide instance and is needed to build the background from
    // its type name. One set by somebody else is left alone; one set here is taken out again at
    // the end, which a failed check cannot skip because all checks between are non-fatal.
    const bool hadCreator = boss->GetDisplayObjectsCreator() != nullptr;
    if (!hadCreator)
        boss->SetDisplayObjectsCreator(new libzarn::CDisplayObjectsCreator());
    CKtvVariant background;
    background.Reset(CKtvVariant::Type::MAP);
    background.AddToMap("type", CKtvVariant("quad"));
    background.AddToMap("color", CKtvVariant(0x0000FF));
    CKtvVariant definition;
    definition.Reset(CKtvVariant::Type::MAP);
    definition.AddToMap("layout_background", background);
    auto frame = std::static_pointer_cast<CFrameLayout>(CFrameLayout::CreateWithInit(definition));
    auto child = CQuad::Create();
    child->GetLayoutParams()->m_nWidth = 16;
    child->GetLayoutParams()->m_nHeight = 8;
    // With this gravity the child of 16 by 8 sits in the centre: (64 - 16) / 2 = 24 and (48 - 8) /
    // 2 = 20. Pixel (24, 20) is therefore its first, and column 23 still shows the background.
    child->GetLayoutParams()->m_nGravity = 0x11;
    child->SetColor(SColor(0xFFFF0000u));
    frame->AddChild(child, false);
    // A third colour, so that the frame's own colour showing through in place of the background
    // would be noticed.
    frame->SetColor(SColor(0xFF00FF00u));
    m_spStage->AddChild(frame, true);

    SFrame shown = Frame();
    EXPECT_TRUE(Near(shown.At(2, 2), {0, 0, 255, 255}, 0)) << "the background fills the measured frame";
    EXPECT_TRUE(Near(shown.At(32, 24), {255, 0, 0, 255}, 0)) << "the centred child over it";
    EXPECT_TRUE(Near(shown.At(24, 20), {255, 0, 0, 255}, 0));
    EXPECT_TRUE(Near(shown.At(23, 20), {0, 0, 255, 255}, 0));

    // The child's own alpha is untouched; it has to vanish because its parent is transparent.
    frame->SetAlpha(0.0f);
    SFrame hidden = Frame();
    EXPECT_TRUE(Near(hidden.At(2, 2), {0, 0, 0, 0}, 0));
    EXPECT_TRUE(Near(hidden.At(32, 24), {0, 0, 0, 0}, 0));
    if (!hadCreator)
        boss->SetDisplayObjectsCreator(nullptr);
}

} // namespace
