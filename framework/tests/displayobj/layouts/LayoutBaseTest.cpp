// The layout base's building blocks: the child measure spec over every size code and parent mode (sizes clamped
// before they are masked), margins in percent of the parent spec, placing by gravity with its floor halving and
// pivot fractions, hover colouring of the children and the background built from a definition.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "framework/app/CBoss.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/displayobj/layouts/CFrameLayout.h"
#include "framework/displayobj/layouts/CLayoutBase.h"
#include "framework/displayobj/layouts/CLinearLayout.h"
#include "framework/displayobj/CMeasureConstraint.h"
#include "framework/displayobj/images/CQuad.h"
#include "framework/tests/displayobj/support/CWrapProbe.h"
#include "framework/tests/displayobj/support/MeasureTestSupport.h"
#include "shared/variant/CKtvVariant.h"

namespace {

using libzarn::CFrameLayout;
using libzarn::CLayoutBase;
using libzarn::CLayoutParams;
using libzarn::CMeasureConstraint;
using libzarn::SColor;
using libzarn::TSize;
using ktvtest::CWrapProbe;

using namespace ktvtest::measure;
// Both mode bits are set, a combination that is none of exactly, at most or unspecified. The size
// bits below them are 0 until Constraint adds a size.
constexpr int MODE3 = static_cast<int>(0xC0000000u);

TEST(LayoutBaseTest, ChildMeasureSpecCoversEveryCodeAndParentMode)
{
    struct SCase {
        const char* name;
        int parentSpec;
        // Space along the axis that is already taken, such as padding and margins; it reduces
        // match-parent and wrap sizes but not pixel sizes or shares.
        int used;
        // Zero or more is a size in pixels. -1 matches the parent, -2 wraps, -3 takes a share of
        // the parent, and -4 and -5 take a share of the design width and height.
        int code;
        float share;
        int expected;
    };
    // Width and height differ so that mixing up codes -4 and -5 shows: 0.25 of 1000 and 0.5 of 500
    // both give 250, but swapped they would give 125 and 500.
    const TSize<int> design(1000, 500);
    // Match parent and wrap get 400 - 40 = 360, while a share of 0.5 gets 200 because the used 40
    // is not taken off. A share of 3 gives 1.5, rounded to 2. The extreme rows need care before
    // any cast to int: converting NaN or 1e30 is undefined in C++, and 400 + 0x7FFFFFFF does not
    // fit an int. The results are 0 for NaN and the 30-bit limit 0x3FFFFFFF for the other two.
    const SCase cases[] = {
        {"pixels under exactly", Constraint(400, E), 40, 100, 0.0f, Constraint(100, E)},
        {"pixels under at most", Constraint(400, A), 40, 100, 0.0f, Constraint(100, E)},
        {"pixels under unspecified", Constraint(400, U), 40, 100, 0.0f, Constraint(100, E)},
        {"pixels above the parent", Constraint(50, A), 0, 100, 0.0f, Constraint(100, E)},
        {"match parent under exactly", Constraint(400, E), 40, -1, 0.0f, Constraint(360, E)},
        {"match parent under at most", Constraint(400, A), 40, -1, 0.0f, Constraint(360, A)},
        {"match parent under unspecified", Constraint(400, U), 40, -1, 0.0f, Constraint(0, U)},
        {"wrap under exactly", Constraint(400, E), 40, -2, 0.0f, Constraint(360, A)},
        {"wrap under at most", Constraint(400, A), 40, -2, 0.0f, Constraint(360, A)},
        {"wrap under unspecified", Constraint(400, U), 40, -2, 0.0f, Constraint(0, U)},
        {"share of the whole parent, not the rest", Constraint(400, E), 40, -3, 0.5f, Constraint(200, E)},
        {"share under at most", Constraint(400, A), 40, -3, 0.5f, Constraint(200, A)},
        {"share under unspecified", Constraint(400, U), 40, -3, 0.5f, Constraint(200, U)},
        {"share rounds half up", Constraint(3, E), 0, -3, 0.5f, Constraint(2, E)},
        {"share of the design width", Constraint(400, A), 0, -4, 0.25f, Constraint(250, E)},
        {"share of the design height", Constraint(400, U), 0, -5, 0.5f, Constraint(250, E)},
        {"unknown negative code", Constraint(400, E), 0, -6, 0.5f, Constraint(0, U)},
        {"used space beyond the parent leaves 0", Constraint(400, E), 500, -1, 0.0f, Constraint(0, E)},
        {"parent mode 3 gives unspecified 0", Constraint(400, MODE3), 0, 100, 0.0f, Constraint(0, U)},
        // Sizes are clamped before masking: a negative share asks for 0, not for about a billion pixels.
        {"negative share", Constraint(400, E), 0, -3, -0.5f, Constraint(0, E)},
        {"huge share", Constraint(400, E), 0, -3, 1e30f, Constraint(0x3FFFFFFF, E)},
        {"NaN share", Constraint(400, E), 0, -3, std::numeric_limits<float>::quiet_NaN(), Constraint(0, E)},
        {"infinite design share", Constraint(400, E), 0, -4, std::numeric_limits<float>::infinity(), Constraint(0x3FFFFFFF, E)},
        {"pixels above 30 bits", Constraint(400, E), 0, 0x7FFFFFFF, 0.0f, Constraint(0x3FFFFFFF, E)},
        {"negative used space", Constraint(400, E), -0x7FFFFFFF, -1, 0.0f, Constraint(0x3FFFFFFF, E)},
    };
    for (const SCase& c : cases)
        EXPECT_EQ(CLayoutBase::GetChildMeasureSpec(c.parentSpec, c.used, c.code, c.share, design), c.expected)
            << c.name;
}

TEST(LayoutBaseTest, PercentMarginsComeFromTheParentSpecBeforeTheChildIsMeasured)
{
    auto frame = CFrameLayout::Create();
    frame->SetPadding(5, 0, 5, 0);
    auto child = CWrapProbe::Make(10, 10, -1, -1);
    // This is a reference into the child, so the margins that the measure call works out can be
    // read back through it below.
    CLayoutParams& lp = child->Params();
    lp.m_nMarginModeLeft = CLayoutParams::MARGIN_PERCENT_OF_PARENT;
    lp.m_fMarginValueLeft = 0.1f;
    lp.m_nMarginModeBottom = CLayoutParams::MARGIN_PERCENT_OF_PARENT;
    lp.m_fMarginValueBottom = 0.25f;
    // The percentages apply to the full spec sizes: 0.1 of 300 is 30 and 0.25 of 200 is 50.
    // Neither the used 20 nor the padding is taken off first. The pixel margins must be resolved
    // before the child's spec is built, because that spec subtracts them.
    frame->MeasureChildWithMargins(child.get(), Constraint(300, E), 20, Constraint(200, E), 0);
    EXPECT_EQ(lp.m_nMarginLeft, 30);
    EXPECT_EQ(lp.m_nMarginBottom, 50);
    ASSERT_EQ(child->m_vecSpecs.size(), 1u);
    // 300 less the used 20, the padding 10 and the margin 30.
    EXPECT_EQ(child->m_vecSpecs[0].first, Constraint(240, E));
    // Down the frame there is no padding and no used space, so only the bottom margin counts: 200
    // - 50 = 150.
    EXPECT_EQ(child->m_vecSpecs[0].second, Constraint(150, E));

    // MeasureChild subtracts the padding only; a null child is ignored.
    frame->MeasureChild(child.get(), Constraint(300, A), Constraint(200, A));
    // 300 - 10 = 290: the left margin of 30, still stored from the call before, is left out.
    EXPECT_EQ(child->m_vecSpecs.back().first, Constraint(290, A));
    frame->MeasureChildWithMargins(nullptr, Constraint(300, E), 0, Constraint(200, E), 0);
    // Neither null call has an expectation after it; the test passes if both return normally.
    frame->LayoutChildWithGravity(nullptr, 0, 0, 10, 10, false);
}

TEST(LayoutBaseTest, LayoutChildWithGravityPlacesByGravityWithFloorHalving)
{
    struct SCase {
        const char* name;
        int gravity;
        int width;
        // Left, top, right, bottom, in the order SetMargins takes them.
        int margins[4];
        bool forceLeft;
        int expectedX;
        int expectedY;
    };
    // The rectangle is 0..100 across and 0..60 down; the child is 30 x 20 unless said otherwise.
    const SCase cases[] = {
        {"no gravity places left and top", -1, 30, {4, 6, 0, 0}, false, 4, 6},
        {"right less the right margin", 0x35, 30, {0, 0, 5, 0}, false, 65, 0},
        {"right forced to the left", 0x35, 30, {7, 0, 5, 0}, true, 7, 0},
        {"centred", 0x11, 30, {0, 0, 0, 0}, false, 35, 20},
        {"centred with margins", 0x11, 30, {4, 2, 2, 0}, false, 37, 22},
        {"31 in 100 floors", 0x11, 31, {0, 0, 0, 0}, false, 34, 20},
        {"bottom less the bottom margin", 0x53, 30, {0, 0, 0, 3}, false, 0, 37},
    };
    // One frame serves every case because the child is passed in directly and is not added to it,
    // so no case affects the next.
    auto frame = CFrameLayout::Create();
    for (const SCase& c : cases) {
        auto child = CWrapProbe::Make(c.width, 20, c.width, 20);
        child->Params().m_nGravity = c.gravity;
        child->SetMargins(c.margins[0], c.margins[1], c.margins[2], c.margins[3]);
        // Placing works from the measured size, so the measure has to come first.
        child->Measure(Constraint(c.width, E), Constraint(20, E));
        frame->LayoutChildWithGravity(child.get(), 0, 0, 100, 60, c.forceLeft);
        EXPECT_EQ(child->m_last.left, c.expectedX) << c.name;
        EXPECT_EQ(child->m_last.top, c.expectedY) << c.name;
        EXPECT_EQ(child->m_last.right - child->m_last.left, c.width) << c.name;
    }

    // Centring a 31-pixel child in 30 pixels rounds towards minus infinity.
    auto wide = CWrapProbe::Make(31, 31, 31, 31);
    wide->Params().m_nGravity = 0x11;
    wide->Measure(Constraint(31, E), Constraint(31, E));
    frame->LayoutChildWithGravity(wide.get(), 0, 0, 30, 30, false);
    // (30 - 31) / 2 is -0.5 and floors to -1. Plain integer division would give 0, which is what
    // the frame's own layout pass produces, so the two placing paths are not interchangeable.
    EXPECT_EQ(wide->m_last.left, -1);
    EXPECT_EQ(wide->m_last.top, -1);
}

// The pivot is the fraction of the measured size, 0.5 x 40 = 20 and 0.5 x 20 = 10. The child is
// then shifted right and down by that same amount from the corner where it would otherwise sit, so
// its position equals its pivot here.
TEST(LayoutBaseTest, PivotFractionsSetThePivotAndMoveTheChild)
{
    auto frame = CFrameLayout::Create();
    auto child = CWrapProbe::Make(40, 20, 40, 20);
    child->Params().m_fPivotFractionX = 0.5f;
    child->Params().m_fPivotFractionY = 0.5f;
    child->Measure(Constraint(40, E), Constraint(20, E));
    frame->LayoutChildWithGravity(child.get(), 0, 0, 100, 100, false);
    EXPECT_EQ(child->GetPivotX(), 20);
    EXPECT_EQ(child->GetPivotY(), 10);
    EXPECT_EQ(child->m_last.left, 20);
    EXPECT_EQ(child->m_last.top, 10);
}

TEST(LayoutBaseTest, HoverColouringRecoloursTheChildrenButNotTheLayout)
{
    CKtvVariant definition;
    definition.Reset(CKtvVariant::Type::MAP);
    // This colour doubles as the normal state colour that the children receive when the mouse
    // leaves.
    definition.AddToMap("color", CKtvVariant(static_cast<long long>(0xFF102030LL)));
    definition.AddToMap("hoveredLayout", CKtvVariant(true));
    definition.AddToMap("colorHover", CKtvVariant(0x80FFFFFFu));
    auto layout = std::static_pointer_cast<CFrameLayout>(CFrameLayout::CreateWithInit(definition));
    ASSERT_TRUE(layout);
    EXPECT_TRUE(layout->GetHoveredLayoutFlag());
    EXPECT_TRUE(layout->GetTouchable());
    EXPECT_EQ(layout->GetHoveredLayoutNormalStateColor(), SColor(0xFF102030u));
    EXPECT_EQ(layout->GetHoveredLayoutHoverStateColor(), SColor(0x80FFFFFFu)) << "taken as written";
    auto text = libzarn::CQuad::Create();
    layout->AddChild(text, false);
    // Read before hovering, so that the check after OnMouseOver has something to compare with.
    // GetColor alone cannot show it, since the layout's reported colour does change to the hover
    // colour.
    const int ownVertex = layout->GetVertexColor(0);

    CKtvVariant message;
    message.Reset(CKtvVariant::Type::MAP);
    layout->OnMouseOver(message);
    EXPECT_EQ(text->GetColor(), SColor(0x80FFFFFFu));
    EXPECT_EQ(layout->GetColor(), SColor(0x80FFFFFFu));
    EXPECT_EQ(layout->GetVertexColor(0), ownVertex) << "the layout's own vertices keep their colour";
    layout->OnMouseLeave(message);
    // The colour comes from the layout's stored normal state, not from a colour remembered for the
    // child; nothing in this test gave the text this value beforehand.
    EXPECT_EQ(text->GetColor(), SColor(0xFF102030u));

    // Disabled layouts leave their children alone.
    text->SetColor(SColor(0xFF000001u));
    layout->SetEnabled(false);
    layout->OnMouseOver(message);
    // The marker 0xFF000001 matches neither the hover nor the normal colour, so a repaint of
    // either kind would be noticed.
    EXPECT_EQ(text->GetColor(), SColor(0xFF000001u));

    // "colorHover" without "hoveredLayout" does nothing.
    CKtvVariant plain;
    plain.Reset(CKtvVariant::Type::MAP);
    plain.AddToMap("colorHover", CKtvVariant(0x80FFFFFFu));
    auto other = std::static_pointer_cast<CFrameLayout>(CFrameLayout::CreateWithInit(plain));
    EXPECT_FALSE(other->GetHoveredLayoutFlag());
    // The hover colour stays 0, so the key is not merely inactive: its value is not taken over at
    // all.
    EXPECT_EQ(other->GetHoveredLayoutHoverStateColor(), SColor(0u));
}

TEST(LayoutBaseTest, TheBackgroundIsBuiltByTheBossCreatorAndIsNoChild)
{
    libzarn::CBoss* boss = libzarn::CBoss::GetInstance();
    ASSERT_NE(boss, nullptr);
    // The boss is shared by the whole process. The test installs a creator only if there is none
    // and takes away only the one it installed, so other tests find the boss as it was.
    const bool hadCreator = boss->GetDisplayObjectsCreator() != nullptr;
    if (!hadCreator)
        boss->SetDisplayObjectsCreator(new libzarn::CDisplayObjectsCreator());

    CKtvVariant background;
    background.Reset(CKtvVariant::Type::MAP);
    // The creator picks the class to build from "type"; the nested map is a complete object
    // definition of its own.
    background.AddToMap("type", CKtvVariant("quad"));
    CKtvVariant definition;
    definition.Reset(CKtvVariant::Type::MAP);
    definition.AddToMap("layout_background", background);
    auto layout = std::static_pointer_cast<CFrameLayout>(CFrameLayout::CreateWithInit(definition));
    ASSERT_TRUE(layout->GetLayoutBackground());
    // The background knows the layout as its parent but is missing from the child list, so code
    // that walks the children does not meet it.
    EXPECT_EQ(layout->GetLayoutBackground()->GetParent(), layout.get());
    EXPECT_EQ(layout->GetChildrenCount(), 0);

    // A value of another kind leaves the background as it was.
    CKtvVariant wrong;
    wrong.Reset(CKtvVariant::Type::MAP);
    wrong.AddToMap("layout_background", CKtvVariant("quad"));
    // Holding the pointer lets the check below compare identity: an equal but rebuilt background
    // would fail it.
    const auto before = layout->GetLayoutBackground();
    layout->SetPropertiesAsVariant(wrong);
    EXPECT_EQ(layout->GetLayoutBackground(), before);

    if (!hadCreator)
        boss->SetDisplayObjectsCreator(nullptr);
}

} // namespace

namespace {

// Signed overflow is undefined in C++, so the sums of paddings and positions have to be limited to
// the int range rather than left to wrap.
TEST(LayoutBaseTest, ExtremePaddingsAndPositionsLayOutWithoutOverflow)
{
    // A row whose paddings sit at the int limits, holding a quad with a child: every sum saturates.
    auto row = libzarn::CLinearLayout::Create();
    // The smallest int is written as a subtraction because 2147483648 does not fit an int literal.
    // The top and bottom paddings alone would add up to about twice the largest int.
    row->SetPadding(-2147483647 - 1, 2147483647, 2147483647, 2147483647);
    auto quad = libzarn::CQuad::Create();
    // The child's own vertical paddings overflow as well, so saturation is needed both inside the
    // quad's measure and in the row's total.
    quad->SetPadding(0, 2147483647, 0, 2147483647);
    quad->AddChild(libzarn::CQuad::Create(), false);
    row->AddChild(quad, false);
    row->Measure(CMeasureConstraint::Make(300, CMeasureConstraint::EXACTLY),
                 CMeasureConstraint::Make(300, CMeasureConstraint::AT_MOST));
    row->Layout(0, 0, 300, row->GetMeasuredHeight());
    // The left padding arrives unchanged as the position; a wrapped sum would have moved it away
    // from the lower limit.
    EXPECT_EQ(quad->GetPosX(), -2147483647 - 1);
    // Only the sign is checked, since a wrapped total could turn up as a negative height.
    EXPECT_GE(row->GetMeasuredHeight(), 0);
}

} // namespace
