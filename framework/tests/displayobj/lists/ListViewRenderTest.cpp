// List views drawn headlessly through the Metal driver and read back: items with the divider between them (and
// none after the last item), items shifted by a scroll, and the clip at the list's bounds.
#include <gtest/gtest.h>

#include <memory>

#include "framework/displayobj/layouts/CFrameLayout.h"
#include "framework/displayobj/CLayoutParams.h"
#include "framework/displayobj/lists/CListView.h"
#include "framework/displayobj/CMeasureConstraint.h"
#include "framework/displayobj/images/CQuad.h"
#include "framework/render/CRenderSupport.h"
#include "framework/stage/CStage.h"
#include "framework/tests/displayobj/support/CCountingListProvider.h"
#include "framework/tests/platform/metal/support/MetalTestSupport.h"

namespace {

using libzarn::CListView;
using libzarn::CQuad;
using libzarn::SColor;
using libzarn::metaltest::MetalDriverTest;
using libzarn::metaltest::Near;
using libzarn::metaltest::SFrame;

// Builds a list of solid-coloured items in a 64 x 48 stage, draws one frame and compares single
// pixels of column 10 with exact colours. Each test calls Build, may scroll the list, then calls
// Frame, which returns the pixels read back from the driver. Items are 10 high and dividers 2, so
// item n starts at row 12 x n less the scrolled distance, and the row number alone tells which
// colour must be there.
constexpr libzarn::metaltest::Rgba kRed{255, 0, 0, 255};
constexpr libzarn::metaltest::Rgba kBlue{0, 0, 255, 255};
constexpr libzarn::metaltest::Rgba kNothing{0, 0, 0, 0};

class ListViewRenderTest : public MetalDriverTest {
protected:
    void SetUp() override
    {
        MetalDriverTest::SetUp();
        // A fatal assertion in the base SetUp only leaves that function, so without this check the
        // objects below would be built on a driver that did not come up.
        if (HasFatalFailure())
            return;
        m_upSupport = std::make_unique<libzarn::CRenderSupport>(&m_driver);
        m_spStage = std::make_shared<libzarn::CStage>(&m_window);
        m_spStage->SetSize(64, 48);
    }
    void TearDown() override
    {
        // The support and the stage were given pointers to the base fixture's driver and window,
        // so they are dropped here while both still exist.
        m_spList.reset();
        m_spStage.reset();
        m_upSupport.reset();
    }

    // Red items 10 high, a blue divider 2 high, in a list of 64 x height.
    void Build(int count, int height)
    {
        m_spList = CListView::Create();
        libzarn::CLayoutParams own;
        own.m_nWidth = 64;
        own.m_nHeight = height;
        m_spList->SetLayoutParams(own);
        auto divider = CQuad::Create();
        libzarn::CLayoutParams params;
        params.m_nWidth = libzarn::CLayoutParams::MATCH_PARENT;
        params.m_nHeight = 2;
        divider->SetLayoutParams(params);
        divider->SetColor(SColor(0xFF0000FFu));
        m_spList->SetDivider(divider);
        // The stage sizes its own children to itself: the list sits in a full-stage frame.
        auto root = libzarn::CFrameLayout::Create();
        libzarn::CLayoutParams full;
        full.m_nWidth = libzarn::CLayoutParams::MATCH_PARENT;
        full.m_nHeight = libzarn::CLayoutParams::MATCH_PARENT;
        root->SetLayoutParams(full);
        root->AddChild(m_spList, false);
        m_spStage->AddChild(root, false);
        m_spProvider = std::make_shared<ktvtest::CCountingListProvider>(count, 10);
        // Set before the list gets the provider, so that the first items made are already red. It
        // reads m_spProvider through this when called, which keeps the provider from holding a
        // reference to itself.
        m_spProvider->m_fnMake = [this] {
            auto item = m_spProvider->MakeQuad();
            item->SetColor(SColor(0xFFFF0000u));
            return item;
        };
        m_spList->SetDataProvider(m_spProvider);
        using MC = libzarn::CMeasureConstraint;
        // Measured and laid out by hand so that the children exist before a test scrolls; no frame
        // has run by then.
        m_spList->Measure(MC::Make(64, MC::EXACTLY), MC::Make(height, MC::EXACTLY));
        m_spList->Layout(0, 0, 64, height);
    }

    SFrame Frame()
    {
        EXPECT_TRUE(m_driver.BeginScene(false, false, false));
        m_upSupport->StartRender();
        m_spStage->Lock();
        m_spStage->Render(m_upSupport.get(), 1.0f);
        m_spStage->Unlock();
        // Ends the quad batch before EndFrame, so that quads still collected in the support are
        // part of the pixels read back.
        m_upSupport->FinishQuadBatch();
        return EndFrame();
    }

    std::unique_ptr<libzarn::CRenderSupport> m_upSupport;
    std::shared_ptr<libzarn::CStage> m_spStage;
    std::shared_ptr<CListView> m_spList;
    std::shared_ptr<ktvtest::CCountingListProvider> m_spProvider;
};

TEST_F(ListViewRenderTest, DividersSitBetweenItemsOnly)
{
    Build(2, 48);
    const SFrame frame = Frame();
    // Item 0 covers rows 0 to 9, the divider 10 and 11, item 1 rows 12 to 21. Both divider rows
    // and the row after them are probed, so a divider of the wrong height fails.
    EXPECT_TRUE(Near(frame.At(10, 5), kRed, 0));
    EXPECT_TRUE(Near(frame.At(10, 10), kBlue, 0));
    EXPECT_TRUE(Near(frame.At(10, 11), kBlue, 0));
    EXPECT_TRUE(Near(frame.At(10, 12), kRed, 0));
    EXPECT_TRUE(Near(frame.At(10, 22), kNothing, 0)) << "no divider after the last item";
    EXPECT_TRUE(Near(frame.At(10, 40), kNothing, 0));
}

TEST_F(ListViewRenderTest, ScrolledItemsAreClippedToTheList)
{
    // The list is 30 high in a stage of 48, which leaves rows 30 to 47 to show anything drawn
    // outside its bounds.
    Build(100, 30);
    m_spList->ScrollListViewItemsBy(-5, false, true);
    const SFrame frame = Frame();
    EXPECT_TRUE(Near(frame.At(10, 0), kRed, 0));
    EXPECT_TRUE(Near(frame.At(10, 5), kBlue, 0)) << "the first divider moved up by 5";
    EXPECT_TRUE(Near(frame.At(10, 7), kRed, 0));
    // Row y now shows content row y + 5: row 28 is 33, the last row of item 2 (24 to 33), and row
    // 29 is 34, the first row of its divider. The divider's second row would land on row 30.
    EXPECT_TRUE(Near(frame.At(10, 28), kRed, 0));
    EXPECT_TRUE(Near(frame.At(10, 29), kBlue, 0));
    EXPECT_TRUE(Near(frame.At(10, 30), kNothing, 0)) << "the straddling divider is cut at the list's bottom";
    EXPECT_TRUE(Near(frame.At(10, 40), kNothing, 0));
}

} // namespace
