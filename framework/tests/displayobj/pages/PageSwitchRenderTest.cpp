// Page switches and wheel views drawn headlessly through the Metal driver and read back: two pages halfway through
// a change share the view side by side, and a wheel's selector is drawn over its items on the centre line.
#include <gtest/gtest.h>

#include <memory>

#include "framework/app/CBoss.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/displayobj/layouts/CFrameLayout.h"
#include "framework/displayobj/CLayoutParams.h"
#include "framework/displayobj/CMeasureConstraint.h"
#include "framework/displayobj/pages/CPageSwitch.h"
#include "framework/displayobj/images/CQuad.h"
#include "framework/displayobj/lists/CWheelView.h"
#include "framework/render/CRenderSupport.h"
#include "framework/stage/CStage.h"
#include "framework/tests/displayobj/support/CCountingListProvider.h"
#include "framework/tests/displayobj/support/CPageSwitchAdapterProbe.h"
#include "framework/tests/platform/metal/support/MetalTestSupport.h"

namespace {

using libzarn::CQuad;
using libzarn::SColor;
using libzarn::metaltest::MetalDriverTest;
using libzarn::metaltest::Near;
using libzarn::metaltest::SFrame;
using MC = libzarn::CMeasureConstraint;

// Lays out a page switch or a wheel view on a 64 by 48 stage, draws one frame through the driver
// and checks single pixels of the picture read back. Solid red and blue quads make it clear which
// object covers a pixel, and kNothing is what remains where nothing was drawn. The fixture
// supplies stage, root frame and render support; each test adds its object to the root, measures
// and lays it out, then calls Frame().
constexpr libzarn::metaltest::Rgba kRed{255, 0, 0, 255};
constexpr libzarn::metaltest::Rgba kBlue{0, 0, 255, 255};
constexpr libzarn::metaltest::Rgba kNothing{0, 0, 0, 0};

libzarn::CLayoutParams Full()
{
    libzarn::CLayoutParams full;
    full.m_nWidth = libzarn::CLayoutParams::MATCH_PARENT;
    full.m_nHeight = libzarn::CLayoutParams::MATCH_PARENT;
    return full;
}

class PageSwitchRenderTest : public MetalDriverTest {
protected:
    void SetUp() override
    {
        MetalDriverTest::SetUp();
        // A fatal failure in the base SetUp returns only from that function. Without this check
        // the lines below would go on with a driver that was not set up.
        if (HasFatalFailure())
            return;
        m_upSupport = std::make_unique<libzarn::CRenderSupport>(&m_driver);
        m_spStage = std::make_shared<libzarn::CStage>(&m_window);
        m_spStage->SetSize(64, 48);
        // The stage sizes its own children to itself: the objects sit in a full-stage frame.
        m_spRoot = libzarn::CFrameLayout::Create();
        m_spRoot->SetLayoutParams(Full());
        m_spStage->AddChild(m_spRoot, false);
    }
    // Releases the objects before the stage and the stage before the render support. This also
    // runs after an early return from SetUp, when resetting the empty pointers does nothing.
    void TearDown() override
    {
        m_spRoot.reset();
        m_spStage.reset();
        m_upSupport.reset();
    }

    SFrame Frame()
    {
        // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value.
        EXPECT_TRUE(m_driver.BeginScene(false, false, false));
        m_upSupport->StartRender();
        m_spStage->Lock();
        m_spStage->Render(m_upSupport.get(), 1.0f);
        m_spStage->Unlock();
        // Quads are collected in batches; the last one has to be flushed before EndFrame(), or its
        // quads would be missing from the picture.
        m_upSupport->FinishQuadBatch();
        return EndFrame();
    }

    std::unique_ptr<libzarn::CRenderSupport> m_upSupport;
    std::shared_ptr<libzarn::CStage> m_spStage;
    std::shared_ptr<libzarn::CFrameLayout> m_spRoot;
};

TEST_F(PageSwitchRenderTest, PagesHalfwayShareTheView)
{
    auto pages = libzarn::CPageSwitch::Create();
    CKtvVariant definition;
    definition.Reset(CKtvVariant::Type::MAP);
    // Linear movement makes half the time half the distance, and without a margin there is no gap
    // where the pages meet.
    definition.AddToMap("transition", CKtvVariant("linear"));
    definition.AddToMap("pageMargin", CKtvVariant(0));
    pages->SetPropertiesAsVariant(definition);
    pages->SetLayoutParams(Full());
    m_spRoot->AddChild(pages, false);
    auto adapter = std::make_shared<ktvtest::CPageSwitchAdapterProbe>(pages.get(), 2);
    const SColor colours[2] = {SColor(0xFFFF0000u), SColor(0xFF0000FFu)};
    for (int i = 0; i < 2; ++i) {
        auto quad = CQuad::Create();
        quad->SetLayoutParams(Full());
        quad->SetColor(colours[i]);
        adapter->m_vecPages[static_cast<size_t>(i)]->AddChild(quad, false);
    }
    pages->SetPageSwitchAdapter(adapter);
    pages->SetSelectedPageIndex(0);
    pages->Measure(MC::Make(64, MC::EXACTLY), MC::Make(48, MC::EXACTLY));
    pages->Layout(0, 0, 64, 48);
    SFrame frame = Frame();
    EXPECT_TRUE(Near(frame.At(50, 20), kRed, 0));

    // Selected only after the layout and a first frame, so the change starts from page 0 at rest
    // and is animated.
    pages->SetSelectedPageIndex(1);
    // After 125 ms the pages have moved half of the 64 pixel width: page 0 ends at x 31 and page 1
    // begins at 32.
    pages->UpdateFrame(125);
    frame = Frame();
    EXPECT_TRUE(Near(frame.At(10, 20), kRed, 0));
    EXPECT_TRUE(Near(frame.At(31, 20), kRed, 0));
    EXPECT_TRUE(Near(frame.At(32, 20), kBlue, 0));
    EXPECT_TRUE(Near(frame.At(60, 20), kBlue, 0));
}

TEST_F(PageSwitchRenderTest, WheelSelectorIsDrawnOverTheItems)
{
    libzarn::CBoss::GetInstance()->SetDisplayObjectsCreator(new libzarn::CDisplayObjectsCreator());
    CKtvVariant selector;
    selector.Reset(CKtvVariant::Type::MAP);
    selector.AddToMap("type", CKtvVariant("quad"));
    selector.AddToMap("layout_width", CKtvVariant("match_parent"));
    selector.AddToMap("layout_height", CKtvVariant(4));
    CKtvVariant definition;
    definition.Reset(CKtvVariant::Type::MAP);
    definition.AddToMap("selectorView", selector);
    auto wheel = std::static_pointer_cast<libzarn::CWheelView>(libzarn::CWheelView::CreateWithInit(definition));
    // The creator is needed only while the selector is built from its definition. Clearing it
    // before the assertion leaves no global state behind if that fails.
    libzarn::CBoss::GetInstance()->SetDisplayObjectsCreator(nullptr);
    ASSERT_TRUE(wheel->GetSelectorView());
    // The definition gives the selector no colour, so it is set here to stand out from the red
    // items.
    if (auto* quad = dynamic_cast<CQuad*>(wheel->GetSelectorView().get()))
        quad->SetColor(SColor(0xFF0000FFu));
    libzarn::CLayoutParams own;
    own.m_nWidth = 64;
    own.m_nHeight = 48;
    wheel->SetLayoutParams(own);
    m_spRoot->AddChild(wheel, false);
    auto provider = std::make_shared<ktvtest::CCountingListProvider>(3, 10);
    // Captured by reference because a copied shared_ptr, stored inside the provider itself, would
    // keep it alive forever. The function may therefore run only while this local variable exists.
    provider->m_fnMake = [&provider] {
        auto item = provider->MakeQuad();
        item->SetColor(SColor(0xFFFF0000u));
        return item;
    };
    wheel->SetDataProvider(provider);
    wheel->Measure(MC::Make(64, MC::EXACTLY), MC::Make(48, MC::EXACTLY));
    wheel->Layout(0, 0, 64, 48);
    const SFrame frame = Frame();
    // Line 22 + 2 = 24; item 0 centred on it spans 19..29, items 1 and 2 follow down to 49.
    EXPECT_TRUE(Near(frame.At(10, 10), kNothing, 0));
    // Row 20 belongs to item 0 but lies above the selector, which covers rows 22 to 25.
    EXPECT_TRUE(Near(frame.At(10, 20), kRed, 0));
    // Item 0 covers row 23 too, so blue here shows that the selector is drawn after the items.
    EXPECT_TRUE(Near(frame.At(10, 23), kBlue, 0));
    EXPECT_TRUE(Near(frame.At(10, 40), kRed, 0));
}

} // namespace
