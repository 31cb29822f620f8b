// The linear layout: weight shares along the line (truncated, the last child taking the rest, no share once the
// weight is used up), the proportional re-measure of an unspecified column, the largest-child mode, cross sizes,
// placing by gravity with truncating halving and pivot fractions, and its definition keys.
#include <gtest/gtest.h>

#include <initializer_list>
#include <limits>
#include <memory>
#include <vector>

#include "framework/displayobj/layouts/CLinearLayout.h"
#include "framework/displayobj/CMeasureConstraint.h"
#include "framework/tests/displayobj/support/CWrapProbe.h"
#include "framework/tests/displayobj/support/MeasureTestSupport.h"
#include "shared/variant/CKtvVariant.h"

namespace {

using libzarn::CLinearLayout;
using libzarn::CMeasureConstraint;
using libzarn::ILinearLayout;
using ktvtest::CWrapProbe;

using namespace ktvtest::measure;

// One child described along the layout's line only, so that the same tables can serve rows and
// columns; AddChildren fills in the other axis.
struct SChild {
    int code;      // width code along a row, height code along a column
    float weight;
    int wanted;    // the size the child wants along the line
};

// A negative weightSum means that none is set, and the layout then shares by the sum of the
// children's weights. Zero is passed on as a real value.
std::shared_ptr<CLinearLayout> Line(bool vertical, float weightSum = -1.0f)
{
    auto layout = CLinearLayout::Create();
    layout->SetOrientation(vertical ? ILinearLayout::LINEAR_LAYOUT_VERTICAL : ILinearLayout::LINEAR_LAYOUT_HORIZONTAL);
    if (weightSum >= 0.0f)
        layout->SetWeightSum(weightSum);
    return layout;
}

// Across the line each probe wraps a wanted size of 10. The returned pointers are in the order of
// the list, so a test can match child i with its expected value and read the recorded specs after
// the measure.
std::vector<std::shared_ptr<CWrapProbe>> AddChildren(CLinearLayout& layout, bool vertical,
                                                     std::initializer_list<SChild> children)
{
    std::vector<std::shared_ptr<CWrapProbe>> made;
    for (const SChild& c : children) {
        // Make takes the wanted width and height, then the width and height codes, so a column
        // swaps both pairs compared with a row.
        auto probe = vertical ? CWrapProbe::Make(10, c.wanted, -2, c.code, c.weight)
                              : CWrapProbe::Make(c.wanted, 10, c.code, -2, c.weight);
        layout.AddChild(probe, false);
        made.push_back(probe);
    }
    return made;
}

TEST(LinearLayoutTest, WeightsShareTheLeftoverSpaceOfARow)
{
    struct SCase {
        const char* name;
        int width;
        float weightSum;
        std::initializer_list<SChild> children;
        std::vector<int> expected;
    };
    // Each share is taken from what is left of space and weight: 100 gives 100 / 3 = 33, then 67 /
    // 2 = 33, then 34. With a weight sum of 1 the first child uses up all 300 and the weight,
    // leaving 0 for the others. A sized child keeps its size and adds its share: 50 + (400 - 50 -
    // 100) = 300. An infinite weight leaves even its finite sibling with 0.
    const SCase cases[] = {
        {"300 in three", 300, -1.0f, {{0, 1, 0}, {0, 1, 0}, {0, 1, 0}}, {100, 100, 100}},
        {"100 in three: truncated, the last takes the rest", 100, -1.0f, {{0, 1, 0}, {0, 1, 0}, {0, 1, 0}},
         {33, 33, 34}},
        {"weight sum 4 leaves the rest empty", 400, 4.0f, {{0, 1, 0}}, {100}},
        {"weights 1 and 2", 300, -1.0f, {{0, 1, 0}, {0, 2, 0}}, {100, 200}},
        {"a sized weighted child beside a fixed one", 400, -1.0f, {{50, 1, 50}, {100, 0, 100}}, {300, 100}},
        {"a weight sum below the weights shares nothing after it is used up", 300, 1.0f,
         {{0, 1, 0}, {0, 1, 0}, {0, 1, 0}}, {300, 0, 0}},
        {"weights at or below 0 take nothing", 300, -1.0f, {{0, -1, 0}, {0, 1, 0}, {40, 0, 40}}, {0, 260, 40}},
        {"an infinite weight takes nothing", 300, -1.0f, {{0, std::numeric_limits<float>::infinity(), 0}, {0, 1, 0}},
         {0, 0}},
    };
    for (const SCase& c : cases) {
        auto layout = Line(false, c.weightSum);
        auto children = AddChildren(*layout, false, c.children);
        layout->Measure(Constraint(c.width, E), Constraint(50, E));
        ASSERT_EQ(children.size(), c.expected.size()) << c.name;
        for (size_t i = 0; i < children.size(); ++i)
            EXPECT_EQ(children[i]->GetMeasuredWidth(), c.expected[i]) << c.name << ", child " << i;
        // The exact width holds even when the shares do not fill it, as with weight sum 4, where
        // the child covers only 100 of 400.
        EXPECT_EQ(layout->GetMeasuredWidth(), c.width) << c.name;
    }
}

TEST(LinearLayoutTest, ColumnsShareByWeightAndPlaceChildrenOneBelowTheOther)
{
    auto layout = Line(true);
    auto children = AddChildren(*layout, true, {{0, 1, 0}, {30, 0, 30}, {0, 3, 0}});
    children[1]->SetMargins(0, 5, 0, 5);
    layout->Measure(Constraint(100, E), Constraint(200, E));
    layout->Layout(0, 0, 100, 200);
    // The fixed child and its margins come off first, 200 - 30 - 5 - 5 = 160. Weights 1 and 3 then
    // split that into 40 and 120.
    EXPECT_EQ(children[0]->GetMeasuredHeight(), 40);
    EXPECT_EQ(children[2]->GetMeasuredHeight(), 120);
    EXPECT_EQ(children[0]->m_last.top, 0);
    // The margins move the running position: 40 + 5 = 45 for this child, then 45 + 30 + 5 = 80 for
    // the next, whose 120 end exactly at 200.
    EXPECT_EQ(children[1]->m_last.top, 45);
    EXPECT_EQ(children[2]->m_last.top, 80);
    EXPECT_EQ(children[2]->m_last.bottom, 200);
}

TEST(LinearLayoutTest, AnUnspecifiedColumnWithAWeightSumSizesWeightedChildrenInProportion)
{
    // With the height unspecified there is no leftover space to share, so the explicit weight sum
    // is what allows the weighted children to be sized in proportion.
    auto layout = Line(true, 2.0f);
    layout->SetPadding(0, 3, 0, 4);
    auto children = AddChildren(*layout, true, {{0, 1, 0}, {0, 1, 50}});
    children[0]->SetMargins(0, 1, 0, 2);
    layout->Measure(Constraint(100, E), Constraint(0, U));
    // This child wants 0 and gets its height from its sibling: 50 pixels at half the weight sum
    // mean 100 in all, of which weight 1 of 2 is 50.
    EXPECT_EQ(children[0]->GetMeasuredHeight(), 50);
    EXPECT_EQ(children[1]->GetMeasuredHeight(), 50);
    EXPECT_EQ(layout->GetMeasuredHeight(), 50 + 50 + 1 + 2 + 3 + 4);
}

TEST(LinearLayoutTest, MeasureWithLargestChildGivesEveryWeightedChildTheTallestHeight)
{
    CKtvVariant definition;
    definition.Reset(CKtvVariant::Type::MAP);
    definition.AddToMap("orientation", CKtvVariant("vertical"));
    definition.AddToMap("measureWithLargestChild", CKtvVariant(true));
    auto layout = std::static_pointer_cast<CLinearLayout>(CLinearLayout::CreateWithInit(definition));
    ASSERT_TRUE(layout->GetMeasureWithLargestChild());
    // The wanted heights differ on purpose: 20 and 40 must both be raised to the tallest 70.
    auto children = AddChildren(*layout, true, {{-2, 1, 20}, {-2, 1, 70}, {-2, 1, 40}});
    children[0]->SetMargins(0, 2, 0, 3);
    layout->Measure(Constraint(100, E), Constraint(1000, A));
    for (const auto& child : children)
        EXPECT_EQ(child->GetMeasuredHeight(), 70);
    // The children do not spread over the 1000 on offer; the column is 210 plus the first child's
    // margins, 2 + 3.
    EXPECT_EQ(layout->GetMeasuredHeight(), 3 * 70 + 5);
}

TEST(LinearLayoutTest, CrossSizesFollowTheWidestChildAndMatchParentChildrenAreMadeUniform)
{
    auto layout = Line(true);
    auto fixed = CWrapProbe::Make(80, 10, -2, -2);
    auto filling = CWrapProbe::Make(10, 10, -1, -2);
    fixed->SetMargins(5, 0, 5, 0);
    layout->AddChild(fixed, false);
    layout->AddChild(filling, false);
    layout->Measure(Constraint(300, A), Constraint(300, A));
    // The widest child counts with its margins, 80 + 5 + 5 = 90. The match-parent child does not
    // stretch the column to the 300 it could have.
    EXPECT_EQ(layout->GetMeasuredWidth(), 90);
    EXPECT_EQ(filling->GetMeasuredWidth(), 90) << "measured again at the column's width";
    EXPECT_EQ(layout->GetMeasuredHeight(), 20);
}

TEST(LinearLayoutTest, GravityPlacesTheBlockAndChildrenWithTruncatingHalves)
{
    struct SCase {
        const char* name;
        bool vertical;
        int layoutGravity;
        int childGravity;
        int margins[4];
        int expectedX;
        int expectedY;
    };
    // The layout is 200 x 200; one child of 31 x 31 (the block totals 31 along the line).
    const SCase cases[] = {
        {"column at the bottom", true, 0x53, -1, {0, 4, 0, 0}, 0, 200 - 35 + 4},
        {"column centred: (200 - 31) / 2 truncates", true, 0x11, -1, {0, 0, 0, 0}, 84, 84},
        {"column child at the right", true, 0x33, 0x35, {0, 0, 6, 0}, 200 - 31 - 6, 0},
        {"row centred", false, 0x11, -1, {0, 0, 0, 0}, 84, 84},
        {"row at the right", false, 0x35, -1, {0, 0, 0, 0}, 169, 0},
        {"row child with left only sits at the top padding without its top margin", false, 0x800033, 0x03,
         {0, 9, 0, 0}, 0, 0},
        {"row child at the top keeps its margin", false, 0x800033, 0x33, {0, 9, 0, 0}, 0, 9},
        {"row child at the bottom", false, 0x800033, 0x53, {0, 0, 0, 2}, 0, 200 - 31 - 2},
    };
    for (const SCase& c : cases) {
        auto layout = Line(c.vertical);
        layout->SetGravity(c.layoutGravity);
        auto child = CWrapProbe::Make(31, 31, 31, 31);
        child->Params().m_nGravity = c.childGravity;
        child->SetMargins(c.margins[0], c.margins[1], c.margins[2], c.margins[3]);
        layout->AddChild(child, false);
        layout->Measure(Constraint(200, E), Constraint(200, E));
        layout->Layout(0, 0, 200, 200);
        EXPECT_EQ(child->m_last.left, c.expectedX) << c.name;
        EXPECT_EQ(child->m_last.top, c.expectedY) << c.name;
    }
}

TEST(LinearLayoutTest, PivotFractionsMoveTheChildAndTheRestOfTheColumn)
{
    auto layout = Line(true);
    auto first = CWrapProbe::Make(40, 20, 40, 20);
    first->Params().m_fPivotFractionX = 0.5f;
    first->Params().m_fPivotFractionY = 0.5f;
    auto second = CWrapProbe::Make(40, 20, 40, 20);
    layout->AddChild(first, false);
    layout->AddChild(second, false);
    layout->Measure(Constraint(100, E), Constraint(100, E));
    layout->Layout(0, 0, 100, 100);
    EXPECT_EQ(first->m_last.left, 20);
    EXPECT_EQ(first->m_last.top, 10);
    // The first child is 20 tall and is shifted by 0.5 x 20 = 10, so it covers 10 to 30. Starting
    // the second at 20 would make them overlap.
    EXPECT_EQ(second->m_last.top, 30) << "the pivot offset stays in the running position";
}

TEST(LinearLayoutTest, InvisibleChildrenTakeNoSpaceAndAnEmptyLayoutMeasuresItsPadding)
{
    auto layout = Line(false);
    layout->SetPadding(3, 4, 5, 6);
    layout->SetMinimumSize(10, 30);
    auto hidden = CWrapProbe::Make(100, 100, 100, 100);
    hidden->SetVisible(false);
    layout->AddChild(hidden, false);
    layout->Measure(Constraint(500, A), Constraint(500, A));
    // The padding of 3 + 5 = 8 is below the minimum of 10, and 4 + 6 = 10 is below 30, so both
    // minimums win. The bare column further down has no minimum and shows the plain 8 x 10.
    EXPECT_EQ(layout->GetMeasuredWidth(), 10);
    EXPECT_EQ(layout->GetMeasuredHeight(), 30);
    // The hidden child is skipped before measuring, not measured and then left out of the total.
    EXPECT_TRUE(hidden->m_vecSpecs.empty());

    auto bare = Line(true);
    bare->SetPadding(3, 4, 5, 6);
    bare->Measure(Constraint(500, A), Constraint(500, A));
    EXPECT_EQ(bare->GetMeasuredWidth(), 8);
    EXPECT_EQ(bare->GetMeasuredHeight(), 10);
}

TEST(LinearLayoutTest, SetGravityCompletesANewValueAndDefinitionsKeepTheParsedOne)
{
    struct SCase {
        int given;
        int stored;
    };
    // A missing vertical part becomes top, adding 0x30. A missing horizontal part becomes left and
    // also sets 0x800000, so 0x50 turns into 0x800053 and 0x00 into 0x800033. 0x11 has both parts
    // and is kept.
    const SCase cases[] = {{0x50, 0x800053}, {0x05, 0x35}, {0x00, 0x800033}, {0x11, 0x11}};
    for (const SCase& c : cases) {
        auto layout = Line(false);
        layout->SetGravity(c.given);
        EXPECT_EQ(layout->GetGravity(), c.stored) << std::hex << c.given;
    }
    CKtvVariant definition;
    definition.Reset(CKtvVariant::Type::MAP);
    definition.AddToMap("gravity", CKtvVariant("bottom"));
    definition.AddToMap("weightSum", CKtvVariant(-3.0));
    definition.AddToMap("baselineAligned", CKtvVariant(1));
    definition.AddToMap("baselineAlignedChildIndex", CKtvVariant(2));
    definition.AddToMap("orientation", CKtvVariant("diagonal"));
    auto layout = std::static_pointer_cast<CLinearLayout>(CLinearLayout::CreateWithInit(definition));
    // The definition path skips that completion, so "bottom" stays 0x50 where SetGravity would
    // have stored 0x800053.
    EXPECT_EQ(layout->GetGravity(), 0x50);
    // A negative sum from a definition is raised to 0.
    EXPECT_EQ(layout->GetWeightSum(), 0.0f);
    EXPECT_FALSE(layout->GetBaselineAligned()) << "only a bool counts";
    EXPECT_EQ(layout->GetBaselineAlignedChildIndex(), 2);
    // An unknown orientation word is no error; the layout is simply a row.
    EXPECT_EQ(layout->GetOrientation(), ILinearLayout::LINEAR_LAYOUT_HORIZONTAL);
    // Nothing has measured or placed the layout yet, so the request from its creation is still
    // pending.
    EXPECT_TRUE(layout->IsLayoutRequested());
    EXPECT_EQ(layout->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_LINEAR_LAYOUT),
              static_cast<ILinearLayout*>(layout.get()));
    // A layout answers for the quad interface too, and there the result is the object's own
    // address.
    EXPECT_EQ(layout->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_QUAD), layout.get());
}

TEST(LinearLayoutTest, BaselineAlignedRowsMeasureZeroWidthWeightedChildrenUnspecified)
{
    CKtvVariant definition;
    definition.Reset(CKtvVariant::Type::MAP);
    definition.AddToMap("baselineAligned", CKtvVariant(true));
    // No "orientation" key is given, so the layout is a row, which matches the false passed to
    // AddChildren.
    auto layout = std::static_pointer_cast<CLinearLayout>(CLinearLayout::CreateWithInit(definition));
    auto children = AddChildren(*layout, false, {{0, 1, 10}, {0, 1, 10}});
    layout->Measure(Constraint(300, E), Constraint(50, E));
    // At least two specs are required, not exactly two, so further measures are allowed; the
    // assertion also guards the indexing that follows.
    ASSERT_GE(children[0]->m_vecSpecs.size(), 2u);
    // A packed 0 is size 0 with the unspecified mode, on both axes. It lets each child report its
    // own size before the space is shared out, 300 / 2 = 150 for each.
    EXPECT_EQ(children[0]->m_vecSpecs[0], std::make_pair(0, 0));
    EXPECT_EQ(children[0]->GetMeasuredWidth(), 150) << "then the share alone, as width 0 asks";
}

} // namespace
