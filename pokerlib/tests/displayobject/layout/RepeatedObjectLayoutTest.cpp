// The repeated-object layout: its grid read back through the quads it draws (justified, not justified, fixed
// counts, gaps in pixels, vw and vh), its measure, and the bounds on degenerate steps and huge counts.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/displayobj/images/IImage.h"
#include "pokerlib/displayobject/layout/CRepeatedObjectLayout.h"
#include "pokerlib/tests/displayobject/support/CDrawnObjectsFixture.h"

namespace {

using ktvpokerlib::CRepeatedObjectLayout;
using libzarn::TPoint;

// The grid is checked from two sides: the positions the layout reports and the corners of the
// quads it really draws. Build brings a layout to the point where both can be read.
class RepeatedObjectLayoutTest : public ktvpokertest::CDrawnObjectsFixture {
protected:
    // A layout of the definition on a stage of the size, measured and laid out to width by height, with a texture
    // on its object when the object is an image.
    std::shared_ptr<CRepeatedObjectLayout> Build(const std::string& definition, int width, int height,
                                                 libzarn::TSize<int> stage = {800, 600}, int fixedH = 0,
                                                 int fixedV = 0)
    {
        // A checked cast, so a definition that yields some other object gives an empty pointer,
        // which the tests assert on before they use it.
        auto spLayout = std::dynamic_pointer_cast<CRepeatedObjectLayout>(
            CRepeatedObjectLayout::CreateWithInit(Parse(definition.c_str())));
        if (!spLayout)
            return {};
        if (const auto& spObject = spLayout->GetRepeatedObject()) {
            // The interface pointer comes back untyped. Casting it to IImage is valid because
            // exactly that interface was asked for; an object that is no image gives null and gets
            // no texture.
            if (auto* pImage = static_cast<libzarn::IImage*>(spObject->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_IMAGE)))
                pImage->SetTexture(m_spTexture);
        }
        // Added before the measure because gaps in vw and vh are shares of the stage's size.
        Stage(stage).AddChild(spLayout, false);
        // Set before the measure and layout so that the grid is built with them. A count of 0, the
        // default here, means not fixed.
        spLayout->SetFixedHorzObjectsCount(fixedH);
        spLayout->SetFixedVertObjectsCount(fixedV);
        spLayout->GetLayoutParams();
        spLayout->Measure(Exactly(width), Exactly(height));
        spLayout->Layout(0, 0, width, height);
        return spLayout;
    }
    // The top-left corners of the drawn quads.
    std::vector<TPoint<int>> DrawnCorners(CRepeatedObjectLayout& layout)
    {
        // The corners keep the order of drawing, so comparing them with the expected list checks
        // the order of the copies too. Vertex coordinates are floats and are cut to whole pixels.
        std::vector<TPoint<int>> corners;
        for (const auto& quad : Quads(Draw(layout)))
            corners.emplace_back(static_cast<int>(quad.left), static_cast<int>(quad.top));
        return corners;
    }

    // The texture has the size of the 20 x 10 object most cases use, and the layouts of one test
    // share it.
    std::shared_ptr<libzarn::ITexture> m_spTexture = m_driver.MakeTexture(20, 10);
};

// The keys go in after objectDef, so they are either empty or begin with a comma. The closing
// brace is added here.
std::string Image20x10(const std::string& keys)
{
    return R"({"objectDef": {"type": "image", "layout_width": 20, "layout_height": 10})" + keys + "}";
}

// Points of one row, sharing y, for the cases that vary in x alone.
std::vector<TPoint<int>> Row(std::initializer_list<int> xs, int y = 0)
{
    std::vector<TPoint<int>> points;
    for (int x : xs)
        points.emplace_back(x, y);
    return points;
}

TEST_F(RepeatedObjectLayoutTest, CopiesStandAtTheGridPointsTheDrawCallsShow)
{
    // The expected points run along a row from left to right and then down to the next row.
    struct SCase {
        const char* pszName;
        std::string strKeys;
        int width, height;
        libzarn::TSize<int> stage;
        int fixedH, fixedV;
        std::vector<TPoint<int>> expected;
    };
    // Justified, 3 copies with gaps of 10 need 80 of the 100 pixels and a fourth would need 110,
    // so 3 stay and the gaps grow to (100 - 3 * 20) / 2 = 20. Not justified, copies go on while
    // they start inside the box: the one at 90 ends at 110. A fixed count divides the box and
    // drops the gap: 100 / 4 = 25. In the last case the rows stand 30 / 3 = 10 apart although
    // object and gap together take 20.
    const std::vector<SCase> cases = {
        {"justified: 3 copies, the gap stretched to 20", R"(, "dividerSize": [10, 0])", 100, 10, {800, 600}, 0, 0,
         Row({0, 40, 80})},
        {"not justified", R"(, "dividerSize": [10, 0], "justifyObjects": false)", 100, 10, {800, 600}, 0, 0,
         Row({0, 30, 60, 90})},
        {"a fixed count of 4 turns justification off", R"(, "dividerSize": [10, 0])", 100, 10, {800, 600}, 4, 0,
         Row({0, 25, 50, 75})},
        {"a fixed count of 1 is no fixed count", R"(, "dividerSize": [10, 0])", 100, 10, {800, 600}, 1, 0,
         Row({0, 40, 80})},
        {"1vh on a stage 50 high is raised to 1 pixel", R"(, "dividerSize": ["1vh", 0], "justifyObjects": false)",
         100, 10, {200, 50}, 0, 0, Row({0, 21, 42, 63, 84})},
        {"10vw on a stage 200 wide is 20 pixels", R"(, "dividerSize": ["10vw", 0], "justifyObjects": false)", 100,
         10, {200, 50}, 0, 0, Row({0, 40, 80})},
        {"three elements are ignored", R"(, "dividerSize": [10, 0, 5], "justifyObjects": false)", 100, 10,
         {800, 600}, 0, 0, Row({0, 20, 40, 60, 80})},
        {"rows and columns", R"(, "dividerSize": [5, 5], "justifyObjects": false)", 50, 25, {800, 600}, 0, 0,
         {{0, 0}, {25, 0}, {0, 15}, {25, 15}}},
        {"justified rows: (40 - 20) / 1 between two rows", R"(, "dividerSize": [0, 5])", 20, 40, {800, 600}, 0, 0,
         {{0, 0}, {0, 30}}},
        {"fixed counts both ways", R"(, "dividerSize": [10, 10])", 60, 30, {800, 600}, 2, 3,
         {{0, 0}, {30, 0}, {0, 10}, {30, 10}, {0, 20}, {30, 20}}},
    };
    for (const SCase& c : cases) {
        auto spLayout = Build(Image20x10(c.strKeys), c.width, c.height, c.stage, c.fixedH, c.fixedV);
        ASSERT_TRUE(spLayout) << c.pszName;
        EXPECT_EQ(spLayout->GetPositions(), c.expected) << c.pszName;
        EXPECT_EQ(DrawnCorners(*spLayout), c.expected) << c.pszName;
        // Takes this layout off its stage before the next case builds another.
        spLayout->RemoveFromParent(false);
    }
}

// A grid that fills a box by stepping through it would not end with a step of zero or less, and
// large counts would need a huge list. The layout falls back to one copy for the first and stops
// at MAX_POSITIONS for the second.
TEST_F(RepeatedObjectLayoutTest, DegenerateStepsAndHugeCountsStayBounded)
{
    struct SCase {
        const char* pszName;
        std::string strDefinition;
        int width, height, fixedH, fixedV;
        size_t expected;
    };
    // The outer brace is left open here and closed by the case that adds its gap, unlike
    // Image20x10, which returns finished text.
    const std::string zeroObject = R"({"objectDef": {"type": "image", "layout_width": 0, "layout_height": 0})";
    // Gaps of -30 give steps of 20 - 30 = -10 across and 10 - 30 = -20 down, so one copy is left.
    // A gap of -10 still advances by 10, giving 100 / 10 = 10 overlapping copies. The 4000 square
    // box has room for 16,000,000 objects, and a million times a million doesn't even fit in 32
    // bits, so both end at the limit. An empty box holds no copies, even with fixed counts.
    const std::vector<SCase> cases = {
        {"a 0 x 0 object with no gap: one copy", zeroObject + R"(, "dividerSize": [0, 0]})", 100, 100, 0, 0, 1},
        {"gaps more negative than the object", Image20x10(R"(, "dividerSize": [-30, -30])"), 100, 100, 0, 0, 1},
        {"a negative gap that still advances", Image20x10(R"(, "dividerSize": [-10, 0], "justifyObjects": false)"),
         100, 10, 0, 0, 10},
        {"1 pixel objects in a 4000 square box", R"({"objectDef": {"type": "image", "layout_width": 1,
         "layout_height": 1}})", 4000, 4000, 0, 0, CRepeatedObjectLayout::MAX_POSITIONS},
        {"fixed counts of a million", Image20x10(""), 100, 100, 1000000, 1000000, CRepeatedObjectLayout::MAX_POSITIONS},
        {"fixed counts in an empty box", Image20x10(""), 0, 0, 2, 2, 0},
    };
    for (const SCase& c : cases) {
        auto spLayout = Build(c.strDefinition, c.width, c.height, {800, 600}, c.fixedH, c.fixedV);
        ASSERT_TRUE(spLayout) << c.pszName;
        EXPECT_EQ(spLayout->GetPositions().size(), c.expected) << c.pszName;
        spLayout->RemoveFromParent(false);
    }
}

TEST_F(RepeatedObjectLayoutTest, WithoutAnObjectItMeasuresToItsSpecAndDrawsNothing)
{
    // The objectDef is a string here and not an object, so nothing is created to repeat. The gap
    // alone draws nothing.
    auto spLayout = Build(R"({"dividerSize": [4, 4], "objectDef": "image"})", 70, 30);
    ASSERT_TRUE(spLayout);
    EXPECT_FALSE(spLayout->GetRepeatedObject());
    EXPECT_EQ(spLayout->GetMeasuredWidth(), 70);
    EXPECT_EQ(spLayout->GetMeasuredHeight(), 30);
    EXPECT_TRUE(Draw(*spLayout).empty());
}

TEST_F(RepeatedObjectLayoutTest, TheObjectIsNoChildAndFollowsTheLayoutsStage)
{
    auto spLayout = Build(Image20x10(R"(, "dividerSize": [10, 0])"), 100, 10);
    ASSERT_TRUE(spLayout && spLayout->GetRepeatedObject());
    const auto& spObject = spLayout->GetRepeatedObject();
    // The object has the layout as its parent without being in its child list, so code that walks
    // the children doesn't meet it. Its stage and its size of 20 x 10 therefore have to come from
    // the layout itself.
    EXPECT_EQ(spLayout->GetChildrenCount(), 0);
    EXPECT_EQ(spObject->GetParent(), spLayout.get());
    EXPECT_EQ(spObject->GetStage(), m_spStage.get());
    EXPECT_EQ(spObject->GetWidth(), 20);
    EXPECT_EQ(spObject->GetHeight(), 10);
    // Leaving the stage must be passed on to the object by hand, since it is no child.
    spLayout->RemoveFromParent(false);
    EXPECT_EQ(spObject->GetStage(), nullptr) << "a layout off its stage leaves its object none to outlive";

    // Alpha reaches every copy; a transparent or hidden layout draws nothing.
    const auto& draws = Draw(*spLayout, 0.5f);
    // One draw call carries the whole grid: 3 copies, at 0, 40 and 80, with 4 vertices each make
    // 12.
    ASSERT_EQ(draws.size(), 1u);
    ASSERT_EQ(draws[0].vecVertices.size(), 12u);
    // Vertex 8 is the first one of the third copy, so the alpha has reached the end of the batch.
    EXPECT_NEAR(draws[0].vecVertices[8].a, 0.5f, 1e-6f);
    EXPECT_TRUE(Draw(*spLayout, 0.0f).empty());
    // Before this the zero came in with the draw; now it is the layout's own alpha.
    spLayout->SetAlpha(0.0f);
    EXPECT_TRUE(Draw(*spLayout).empty());
}

TEST_F(RepeatedObjectLayoutTest, TheMeasureKeepsToTheMinimumAndMaximumSizes)
{
    // The first size is of no interest: the limits are set afterwards and take effect at the next
    // Measure.
    auto spLayout = Build(Image20x10(""), 10, 10);
    ASSERT_TRUE(spLayout);
    spLayout->SetMinimumSize(50, 40);
    spLayout->SetMaximumSize(80, 60);
    // Width and height treat an exact size below the minimum differently: the width is raised from
    // 30 to the minimum of 50, while the height stays at 30 although its minimum is 40.
    spLayout->Measure(Exactly(30), Exactly(30));
    EXPECT_EQ(spLayout->GetMeasuredWidth(), 50);
    // The mask keeps the low 24 bits, so anything stored above the size in the measured height is
    // left out of the comparison.
    EXPECT_EQ(spLayout->GetMeasuredHeight() & 0xFFFFFF, 30) << "an exact height wins below the maximum";
    // Above the maximum both sides behave alike: 100 becomes 80 and 60.
    spLayout->Measure(Exactly(100), Exactly(100));
    EXPECT_EQ(spLayout->GetMeasuredWidth(), 80);
    EXPECT_EQ(spLayout->GetMeasuredHeight(), 60);
}

} // namespace
