// The pager behind the leaderboards pages: how far a view slides for each margin unit and reference size, and
// which of the two slots a details index takes.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "framework/displayobj/CLayoutParams.h"
#include "pokerlib/tests/ui/promotions/leaderboards/support/CLeaderboardsViewsFixture.h"
#include "pokerlib/ui/promotions/leaderboards/CPromoContextDetailsPager.h"

using ktvpokerlib::CPromoContextDetailsPager;

namespace {

class LeaderboardsPromoViewPagesPagerTest : public ktvpokertest::CLeaderboardsViewsFixture {};

TEST_F(LeaderboardsPromoViewPagesPagerTest, TheSlideOffsetIsTheViewsShareOfTheReferencePlusAMargin)
{
    libzarn::CStage* pStage = m_upHarness->Stage();
    const float fWidth = static_cast<float>(pStage->GetWidth());
    const float fHeight = static_cast<float>(pStage->GetHeight());
    ASSERT_GT(fWidth, 0.0f);
    const std::shared_ptr<libzarn::IDisplayObject> spView =
        m_upHarness->Build(R"({"type": "group", "id": "slider", "width": 120, "height": 60})");
    ASSERT_TRUE(spView);
    using EMargin = CPromoContextDetailsPager::EMargin;
    struct SCase {
        int nMode;
        EMargin eMargin;
        float fExpected;
    } const cases[] = {
        {libzarn::CLayoutParams::MARGIN_VIEWPORT_WIDTH, EMargin::LEFT, 120.0f / fWidth + 0.02f},
        {libzarn::CLayoutParams::MARGIN_VIEWPORT_HEIGHT, EMargin::LEFT, 120.0f / fHeight + 0.02f},
        {libzarn::CLayoutParams::MARGIN_VIEWPORT_WIDTH, EMargin::TOP, 60.0f / fWidth + 0.02f},
        {libzarn::CLayoutParams::MARGIN_VIEWPORT_HEIGHT, EMargin::TOP, 60.0f / fHeight + 0.02f},
        {libzarn::CLayoutParams::MARGIN_PIXELS, EMargin::LEFT, 1.0f},
        {libzarn::CLayoutParams::MARGIN_PERCENT_OF_PARENT, EMargin::TOP, -1.0f},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.nMode);
        libzarn::CLayoutParams* pParams = spView->GetLayoutParams();
        pParams->m_nMarginModeLeft = pParams->m_nMarginModeTop = c.nMode;
        EXPECT_FLOAT_EQ(CPromoContextDetailsPager::SlideOffset(spView.get(), c.eMargin, pStage), c.fExpected);
    }
    // A designed layout of no size (a minimised window) moves a whole unit instead of dividing by zero.
    const float fRatio = pStage->GetLayoutDesignedAspectRatio();
    const libzarn::TSize<int> size = pStage->GetLayoutDesignedSize();
    pStage->SetLayoutDesignedAspectRatio(1.5f);
    pStage->SetLayoutDesignedSize(0, 0);
    spView->GetLayoutParams()->m_nMarginModeLeft = libzarn::CLayoutParams::MARGIN_VIEWPORT_WIDTH;
    spView->GetLayoutParams()->m_nMarginModeTop = libzarn::CLayoutParams::MARGIN_VIEWPORT_HEIGHT;
    EXPECT_FLOAT_EQ(CPromoContextDetailsPager::SlideOffset(spView.get(), EMargin::LEFT, pStage), 1.0f);
    EXPECT_FLOAT_EQ(CPromoContextDetailsPager::SlideOffset(spView.get(), EMargin::TOP, pStage), -1.0f);
    pStage->SetLayoutDesignedSize(600, 400);
    EXPECT_FLOAT_EQ(CPromoContextDetailsPager::SlideOffset(spView.get(), EMargin::LEFT, pStage), 120.0f / 600 + 0.02f)
        << "a designed layout is the reference";
    pStage->SetLayoutDesignedAspectRatio(fRatio);
    pStage->SetLayoutDesignedSize(size);
    EXPECT_FLOAT_EQ(CPromoContextDetailsPager::SlideOffset(nullptr, EMargin::TOP, pStage), -1.0f);
}

TEST_F(LeaderboardsPromoViewPagesPagerTest, ADetailsIndexAlwaysFindsASlot)
{
    struct SCase {
        int nSlot0;
        int nSlot1;
        int nIndex;
        int nCurrent;
        bool bVisible0;
        bool bVisible1;
        int nExpected;
    } const cases[] = {
        {4, 7, 7, 4, true, false, 1},   // already bound
        {4, 7, 2, 4, true, false, 1},   // the slot not showing the current index
        {4, -1, 2, 4, true, false, 1},  // an empty slot
        {7, 4, 2, 4, false, true, 0},
        {4, 4, 2, 4, true, true, 1},    // both show the current index: no slot qualifies, the last one
        {4, 7, 2, -1, true, false, 1},  // nothing current: the hidden slot
        {4, 7, 2, -1, false, true, 0},
        {4, 7, 2, -1, true, true, 1},   // nothing current and both shown: the last one
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.nSlot0) + "/" + std::to_string(c.nSlot1) + " index " + std::to_string(c.nIndex) +
                     " current " + std::to_string(c.nCurrent));
        CPromoContextDetailsPager pager(nullptr, {});
        pager.BindSlot(0, c.nSlot0);
        pager.BindSlot(1, c.nSlot1);
        const bool arrVisible[] = {c.bVisible0, c.bVisible1};
        EXPECT_EQ(pager.ChooseSlot(c.nIndex, c.nCurrent, [&](int n) { return arrVisible[n]; }), c.nExpected);
    }
}

} // namespace
