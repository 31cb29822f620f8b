// The frame layout: the size of its largest child (anchor-corrected, within its maximum), the second exact measure
// of two or more match-parent children, children measured after the frame's size is known, invisible children, and
// placing by gravity with truncating halving.
#include <gtest/gtest.h>

#include <memory>

#include "framework/displayobj/layouts/CFrameLayout.h"
#include "framework/displayobj/CMeasureConstraint.h"
#include "framework/tests/displayobj/support/CWrapProbe.h"
#include "framework/tests/displayobj/support/MeasureTestSupport.h"
#include "shared/variant/CKtvVariant.h"

namespace {

using libzarn::CFrameLayout;
using libzarn::CMeasureConstraint;
using ktvtest::CWrapProbe;

using namespace ktvtest::measure;

TEST(FrameLayoutTest, TakesTheSizeOfItsLargestChildUnlessMeasuredExactly)
{
    struct SCase {
        const char* name;
        int mode;
        int expectedWidth;
        int expectedHeight;
    };
    // Width and height maxima are taken separately: the second child gives the 250, the first
    // gives the 50. Padding is added once around them, 3 + 3 = 6 across and 2 + 2 = 4 down, so at
    // most yields 256 x 54. Under exactly, the spec's 300 x 200 wins whatever the children want.
    const SCase cases[] = {
        {"exactly", E, 300, 200},
        {"at most", A, 250 + 6, 50 + 4},
    };
    for (const SCase& c : cases) {
        auto frame = CFrameLayout::Create();
        frame->SetPadding(3, 2, 3, 2);
        frame->AddChild(CWrapProbe::Make(100, 50), false);
        frame->AddChild(CWrapProbe::Make(250, 20), false);
        frame->Measure(Constraint(300, c.mode), Constraint(200, c.mode));
        EXPECT_EQ(frame->GetMeasuredWidth(), c.expectedWidth) << c.name;
        EXPECT_EQ(frame->GetMeasuredHeight(), c.expectedHeight) << c.name;
    }
}

TEST(FrameLayoutTest, AnAnchoredChildCountsWithoutItsAnchoredPart)
{
    auto frame = CFrameLayout::Create();
    auto child = CWrapProbe::Make(100, 100);
    // An anchor of 0.5 takes half of the 100 pixels off each axis, leaving 50. The margins are
    // given as left, top, right, bottom, so they add 1 + 3 = 4 across and 2 + 4 = 6 down, and are
    // not reduced by the anchor.
    child->SetAnchorPoint(libzarn::TPoint<float>(0.5f, 0.5f));
    child->SetMargins(1, 2, 3, 4);
    frame->AddChild(child, false);
    frame->Measure(Constraint(400, A), Constraint(400, A));
    EXPECT_EQ(frame->GetMeasuredWidth(), 50 + 4);
    EXPECT_EQ(frame->GetMeasuredHeight(), 50 + 6);
}

TEST(FrameLayoutTest, TwoOrMoreMatchParentChildrenAreMeasuredAgainExactly)
{
    // One and two filling children are run separately because the second measure starts only at
    // two match-parent children.
    for (int count : {1, 2}) {
        auto frame = CFrameLayout::Create();
        frame->SetPadding(10, 0, 10, 0);
        auto sizing = CWrapProbe::Make(200, 30);
        frame->AddChild(sizing, false);
        // The array has room for two, so the largest count in the loop above must not exceed 2.
        std::shared_ptr<CWrapProbe> filling[2];
        for (int i = 0; i < count; ++i) {
            filling[i] = CWrapProbe::Make(20, 30, -1, -2);
            filling[i]->SetMargins(5, 0, 7, 0);
            frame->AddChild(filling[i], false);
        }
        // The sizing child sets the width: 200 + 10 + 10 = 220. A filling child wants only 20 + 5
        // + 7 = 32 and so cannot widen the frame.
        frame->Measure(Constraint(400, A), Constraint(100, A));
        EXPECT_EQ(frame->GetMeasuredWidth(), 220);
        if (count == 1) {
            ASSERT_EQ(filling[0]->m_vecSpecs.size(), 1u) << "a single match-parent child keeps its first measure";
            // The first measure happens before the frame knows its width, so the child is offered
            // the parent's limit less padding and margins, 400 - 20 - 12 = 368, and only as at
            // most.
            EXPECT_EQ(filling[0]->m_vecSpecs[0].first, Constraint(400 - 20 - 12, A));
        } else {
            for (int i = 0; i < count; ++i) {
                ASSERT_EQ(filling[i]->m_vecSpecs.size(), 2u);
                // The second measure uses the frame's final width instead of the parent's 400: 220
                // - 20 - 12 = 188, now exact.
                EXPECT_EQ(filling[i]->m_vecSpecs[1].first, Constraint(220 - 20 - 12, E));
                EXPECT_EQ(filling[i]->GetMeasuredWidth(), 188);
            }
        }
    }
}

TEST(FrameLayoutTest, MatchParentChildrenWiderThanTheFrameAreMeasuredAtZeroNotABillion)
{
    auto frame = CFrameLayout::Create();
    for (int i = 0; i < 2; ++i) {
        auto child = CWrapProbe::Make(10, 10, -1, -1);
        // The margins total 100 on each axis while the frame may reach only 20, so the space left
        // is 20 - 100 = -80. A spec keeps its size in the low 30 bits, so masking -80 without
        // clamping it to 0 first would ask for 1073741744 pixels.
        child->SetMargins(50, 50, 50, 50);
        frame->AddChild(child, false);
    }
    frame->SetMaximumSize(20, 20);
    frame->Measure(Constraint(400, A), Constraint(400, A));
    // The downcast holds because the loop above added nothing but CWrapProbe children.
    auto* child = static_cast<CWrapProbe*>(frame->GetChildAt(0).get());
    ASSERT_EQ(child->m_vecSpecs.size(), 2u);
    EXPECT_EQ(child->m_vecSpecs[1].first, Constraint(0, E));
    EXPECT_EQ(child->m_vecSpecs[1].second, Constraint(0, E));
}

TEST(FrameLayoutTest, IgnoreMeasureChildrenDoNotEnlargeTheFrameAndAreMeasuredAfterIt)
{
    auto frame = CFrameLayout::Create();
    frame->AddChild(CWrapProbe::Make(100, 40), false);
    auto big = CWrapProbe::Make(500, 500, -1, -2);
    // The flag takes the child out of the size calculation; without it the wanted height of 500
    // would compete with the 40 of the first child.
    big->Params().m_bIgnoreMeasure = true;
    big->SetMargins(10, 0, 10, 0);
    frame->AddChild(big, false);
    frame->Measure(Constraint(400, A), Constraint(400, A));
    EXPECT_EQ(frame->GetMeasuredWidth(), 100);
    EXPECT_EQ(frame->GetMeasuredHeight(), 40);
    ASSERT_EQ(big->m_vecSpecs.size(), 1u);
    // One measure is enough because it runs once the frame is 100 wide: 100 - 10 - 10 = 80, exact.
    EXPECT_EQ(big->m_vecSpecs[0].first, Constraint(80, E));
    // The wrap height comes from the spec the frame was given, at most 400, and not from the
    // frame's measured height of 40.
    EXPECT_EQ(big->m_vecSpecs[0].second, Constraint(400, A));
}

TEST(FrameLayoutTest, SizeMaxBeatsAnExactParent)
{
    CKtvVariant definition;
    definition.Reset(CKtvVariant::Type::MAP);
    auto frame = std::static_pointer_cast<CFrameLayout>(CFrameLayout::CreateWithInit(definition));
    // -1 stands for no maximum, which is what an empty definition leaves in place.
    EXPECT_EQ(frame->GetMaximumWidth(), -1);
    // Only the width is limited. It cuts the exact 400 down to 200, while the -1 for the height
    // lets the exact 100 through.
    frame->SetMaximumSize(200, -1);
    frame->AddChild(CWrapProbe::Make(300, 30), false);
    frame->Measure(Constraint(400, E), Constraint(100, E));
    EXPECT_EQ(frame->GetMeasuredWidth(), 200);
    EXPECT_EQ(frame->GetMeasuredHeight(), 100);
}

TEST(FrameLayoutTest, InvisibleChildrenCountOnlyWithMeasureAllChildren)
{
    for (bool all : {false, true}) {
        CKtvVariant definition;
        definition.Reset(CKtvVariant::Type::MAP);
        definition.AddToMap("measureAllChildren", CKtvVariant(all));
        auto frame = std::static_pointer_cast<CFrameLayout>(CFrameLayout::CreateWithInit(definition));
        auto hidden = CWrapProbe::Make(120, 60);
        hidden->SetVisible(false);
        frame->AddChild(hidden, false);
        frame->Measure(Constraint(400, A), Constraint(400, A));
        frame->Layout(0, 0, frame->GetMeasuredWidth(), frame->GetMeasuredHeight());
        // Without the flag the hidden child adds nothing and the frame measures 0; with it the
        // child's 120 counts although it stays invisible.
        EXPECT_EQ(frame->GetMeasuredWidth(), all ? 120 : 0);
        // The -1 shows that the probe's recorded rectangle was not written by the layout pass.
        EXPECT_EQ(hidden->m_last.left, all ? 0 : -1) << "placed only when measured";
    }
}

TEST(FrameLayoutTest, GravityPlacesChildrenWithTruncatingHalves)
{
    struct SCase {
        const char* name;
        int gravity;
        int size;
        int frameSize;
        int rightMargin;
        int expectedX;
    };
    // The right case is 100 - 30 - 4 = 66. The centred case is (30 - 31) / 2 = -0.5, which
    // truncates to 0, whereas LayoutChildWithGravity floors the same value to -1. The left case
    // ignores the right margin of 4.
    const SCase cases[] = {
        {"right", 0x35, 30, 100, 4, 66},
        {"centre of 31 in 30 truncates to 0", 0x11, 31, 30, 0, 0},
        {"left", 0x33, 30, 100, 4, 0},
    };
    for (const SCase& c : cases) {
        auto frame = CFrameLayout::Create();
        auto child = CWrapProbe::Make(c.size, c.size, c.size, c.size);
        child->Params().m_nGravity = c.gravity;
        child->SetMargins(0, 0, c.rightMargin, 0);
        frame->AddChild(child, false);
        frame->Measure(Constraint(c.frameSize, E), Constraint(c.frameSize, E));
        frame->Layout(0, 0, c.frameSize, c.frameSize);
        EXPECT_EQ(child->m_last.left, c.expectedX) << c.name;
    }

    // With force left gravity the right gravity starts at the left padding plus the margin.
    auto frame = CFrameLayout::Create();
    frame->SetPadding(2, 0, 0, 0);
    auto child = CWrapProbe::Make(30, 30, 30, 30);
    child->Params().m_nGravity = 0x35;
    child->SetMargins(3, 0, 0, 0);
    frame->AddChild(child, false);
    frame->Measure(Constraint(100, E), Constraint(100, E));
    // The child lands at 2 + 3 = 5; without the final true it would end at the right edge, at 100
    // - 30 = 70. It has to be measured first, since placing relies on its measured size.
    frame->LayoutChildren(0, 0, 100, 100, true);
    EXPECT_EQ(child->m_last.left, 5);
}

TEST(FrameLayoutTest, AnEmptyFrameMeasuresItsPaddingAndAnswersItsInterface)
{
    auto frame = CFrameLayout::Create();
    frame->SetPadding(1, 2, 3, 4);
    // The minimum applies per axis, after padding: 1 + 3 = 4 already exceeds 3, while 2 + 4 = 6 is
    // raised to 50.
    frame->SetMinimumSize(3, 50);
    frame->Measure(Constraint(400, A), Constraint(400, A));
    EXPECT_EQ(frame->GetMeasuredWidth(), 4);
    EXPECT_EQ(frame->GetMeasuredHeight(), 50);
    frame->Layout(0, 0, 4, 50);
    EXPECT_FALSE(frame->IsLayoutRequested());
    // The expected pointer is cast to the interface first because a base subobject can have a
    // different address from the whole object.
    EXPECT_EQ(frame->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_FRAME_LAYOUT),
              static_cast<libzarn::IFrameLayout*>(frame.get()));
}

} // namespace
