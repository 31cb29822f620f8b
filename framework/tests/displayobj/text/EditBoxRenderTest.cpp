// An edit box drawn headlessly through the Metal driver and read back, on the fixed-box fake font (solid 8 x 16
// glyph boxes): its text in the text colour, the selection under the selected characters only, and the caret right
// of the last character in the visible half of its blink and gone in the other.
#include <gtest/gtest.h>

#include <memory>

#include "framework/displayobj/text/CEditBox.h"
#include "framework/displayobj/text/CTextField.h"
#include "framework/render/CRenderSupport.h"
#include "framework/stage/CStage.h"
#include "framework/tests/platform/metal/support/MetalTestSupport.h"
#include "framework/tests/support/CFakeTTFont.h"
#include "framework/tests/support/CManualClock.h"

namespace {

using libzarn::CEditBox;
using libzarn::CRenderSupport;
using libzarn::CStage;
using libzarn::CTextField;
using libzarn::ITTFont;
using libzarn::SColor;
using libzarn::metaltest::MetalDriverTest;
using libzarn::metaltest::SFrame;

class EditBoxRenderTest : public MetalDriverTest {
protected:
    void SetUp() override
    {
        MetalDriverTest::SetUp();
        // A fatal assertion leaves only the function it stands in, so a failure in the base set-up
        // has to be checked for here, before the driver is used.
        if (HasFatalFailure())
            return;
        // The lambda holds the font itself and not the fixture. It ignores the name it is asked
        // for, so "fake" in the definition is only a placeholder.
        auto font = m_spFont;
        CTextField::SetFontResolver([font](const TKtvString<char>&) -> std::shared_ptr<ITTFont> { return font; });
        m_upSupport = std::make_unique<CRenderSupport>(&m_driver);
        m_spStage = std::make_shared<CStage>(&m_window);
        m_spStage->DisableStageLayoutMode(true);
    }
    void TearDown() override
    {
        m_spStage.reset();
        m_upSupport.reset();
        // The resolver is static and would keep the font in use beyond this test.
        CTextField::SetFontResolver({});
    }
    // Draws the stage once and reads the picture back. The stage is locked while it renders, and
    // the quad batch is finished before the frame ends, since quads still waiting in it would be
    // missing from the picture.
    SFrame Frame()
    {
        EXPECT_TRUE(m_driver.BeginScene(false, false, false));
        m_upSupport->StartRender();
        m_spStage->Lock();
        m_spStage->Render(m_upSupport.get(), 1.0f);
        m_spStage->Unlock();
        m_upSupport->FinishQuadBatch();
        return EndFrame();
    }

    std::shared_ptr<ktvtest::CFakeTTFont> m_spFont = std::make_shared<ktvtest::CFakeTTFont>();
    std::shared_ptr<ktvtest::CManualClock> m_spClock = std::make_shared<ktvtest::CManualClock>();
    std::unique_ptr<CRenderSupport> m_upSupport;
    std::shared_ptr<CStage> m_spStage;
};

TEST_F(EditBoxRenderTest, TextSelectionAndTheBlinkingCaretAppearWhereTheyBelong)
{
    CKtvVariant definition;
    definition.AddToMap("font", "fake");
    definition.AddToMap("align", "left|top");
    // Colours are listed as alpha, red, green, blue. The text is half transparent so that the
    // opaque green selection under it can be seen through the glyph box.
    CKtvVariant halfRed;
    for (int channel : {0x80, 0xFF, 0, 0})
        halfRed.AddToVector(channel);
    CKtvVariant green;
    for (int channel : {0xFF, 0, 0xFF, 0})
        green.AddToVector(channel);
    definition.AddToMap("text_color", halfRed);
    definition.AddToMap("selection_color", green);
    auto box = std::static_pointer_cast<CEditBox>(CEditBox::CreateWithInit(definition));
    box->SetClock(m_spClock);
    box->SetSize(64, 16);
    m_spStage->AddChild(box, false);
    box->SetFocusedState(true);
    box->SetText("abc");
    box->Measure(0x40000000 | 64, 0x40000000 | 16);
    box->Layout(0, 0, 64, 16);
    box->SetTextMarkers(0, 1, false);
    box->ResetBlinkTimer();

    const SFrame shown = Frame();
    // Each glyph box is 8 wide, so x = 3 lies in 'a', x = 11 in 'b' and x = 40 beyond the text,
    // which ends at 24. Channels 0, 1 and 3 of a pixel are red, green and alpha.
    const auto a = shown.At(3, 8);
    const auto b = shown.At(11, 8);
    EXPECT_GT(a[1], 60) << "the selection shows through the first, selected character";
    EXPECT_GT(a[0], 60);
    EXPECT_LT(b[1], 10) << "no selection under the second character";
    EXPECT_GT(b[0], 60) << "the second character is drawn in the text colour";
    EXPECT_EQ(shown.At(40, 8)[3], 0) << "nothing right of the text";
    EXPECT_EQ(box->GetCaretQuad()->GetPosX(), 24) << "setting the text put the cursor at its end";

    box->MoveCursorToPos(3);
    box->ResetBlinkTimer();
    const SFrame caret = Frame();
    EXPECT_GT(caret.At(24, 8)[0], 60) << "the caret stands right of the last character";
    // The caret changes every 350 ms, so 400 ms after the restart falls in the hidden half. An
    // alpha of 0 means that nothing at all was drawn in that column.
    m_spClock->AdvanceMs(400);
    const SFrame hidden = Frame();
    EXPECT_EQ(hidden.At(24, 8)[3], 0) << "and is gone in the hidden half of the blink";
}

} // namespace
