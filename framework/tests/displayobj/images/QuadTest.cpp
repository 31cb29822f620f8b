// The quad's definition keys for corner colours and alphas (odd entries skipped, indexes outside the quad changing
// nothing), its measure and bounds, and the multi-colour quad's parts: clamped to the quad, soft edges fading from
// the colour to transparent, and fractions that follow the quad's size.
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <vector>

#include "framework/displayobj/CMeasureConstraint.h"
#include "framework/displayobj/images/CQuad.h"
#include "framework/displayobj/images/CQuadMultiColor.h"
#include "shared/variant/CKtvVariant.h"

namespace {

using libzarn::CMeasureConstraint;
using libzarn::CQuad;
using libzarn::CQuadMultiColor;
using libzarn::TRect;

// Nested calls give lists of lists. Empty braces still give a list, with no elements, which is not
// the same as an unset variant; the last definition test relies on that to clear the parts.
CKtvVariant List(std::initializer_list<CKtvVariant> items)
{
    CKtvVariant list;
    list.Reset(CKtvVariant::Type::VECTOR);
    for (const CKtvVariant& item : items)
        list.AddToVector(item);
    return list;
}

// A definition with one key, so each case exercises that key alone.
CKtvVariant Def(const char* key, const CKtvVariant& value)
{
    CKtvVariant map;
    map.Reset(CKtvVariant::Type::MAP);
    map.AddToMap(key, value);
    return map;
}

// The size is set after the definition was read, so the corner values must also survive a resize.
std::shared_ptr<CQuad> QuadOf(const CKtvVariant& definition)
{
    auto quad = std::static_pointer_cast<CQuad>(CQuad::CreateWithInit(definition));
    quad->SetSize(10, 10);
    return quad;
}

TEST(QuadTest, VertexColorEntriesColourTheCorners)
{
    struct SCase {
        const char* name;
        CKtvVariant list;
        unsigned int expected[4];
    };
    // Corners start in the display object's default colour, opaque black.
    constexpr unsigned int k = 0xFF000000u;
    // A bare number colours the corner of its own position, a pair names the corner first. An RGB
    // value without alpha becomes opaque, 0xFF0000 turning into 0xFFFF0000, while an alpha of 0x80
    // is kept. In the case of the later entry, corner 0 is first blue by position and then green
    // by its pair.
    const SCase cases[] = {
        {"positional RGB made opaque", List({0xFF0000, 0x00FF00}), {0xFFFF0000u, 0xFF00FF00u, k, k}},
        {"pair with alpha kept", List({List({3, 0x80FFFFFFLL})}), {k, k, k, 0x80FFFFFFu}},
        {"pair with an RGB list", List({List({3, List({255, 0, 0})})}), {k, k, k, 0xFFFF0000u}},
        {"pair index of a float kind is skipped", List({List({3.5, 0xFFFFFF})}), {k, k, k, k}},
        {"pair colour list of another length changes nothing", List({List({1, List({255, 0})})}), {k, k, k, k}},
        {"pair index outside the quad", List({List({4, 0xFFFFFF}), List({-1, 0xFFFFFF})}), {k, k, k, k}},
        {"a huge pair index", List({List({10000000000LL, 0xFFFFFF})}), {k, k, k, k}},
        {"positions past the fourth are ignored", List({1, 2, 3, 4, 0xFFFFFF}),
         {0xFF000001u, 0xFF000002u, 0xFF000003u, 0xFF000004u}},
        {"a later entry wins", List({0x0000FF, List({0, 0x00FF00})}), {0xFF00FF00u, k, k, k}},
        {"odd entries are skipped", List({CKtvVariant("red"), List({1}), List({1, 2, 3})}), {k, k, k, k}},
    };
    for (const SCase& c : cases) {
        // A fresh quad for each case, as colours left over from another one would pass for
        // results.
        auto quad = QuadOf(Def("vertex_color", c.list));
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(static_cast<unsigned int>(quad->GetVertexColor(i)), c.expected[i]) << c.name << ", vertex " << i;
    }
}

TEST(QuadTest, VertexAlphaEntriesChangeOnlyTheirCorners)
{
    struct SCase {
        const char* name;
        CKtvVariant list;
        float expected[4];
    };
    // The index is read more loosely than for colours: 3.0 names corner 3 here, where a colour
    // pair with a fractional kind of index is skipped. The index 1e10 does not fit an int and must
    // still change nothing.
    const SCase cases[] = {
        {"positional", List({1, 0.5}), {1.0f, 0.5f, 1.0f, 1.0f}},
        {"pair", List({List({2, 0})}), {1.0f, 1.0f, 0.0f, 1.0f}},
        {"pair index of any kind", List({List({3.0, 0.25})}), {1.0f, 1.0f, 1.0f, 0.25f}},
        {"index outside the quad", List({List({4, 0}), List({1e10, 0}), List({-1, 0})}), {1.0f, 1.0f, 1.0f, 1.0f}},
        {"positions past the fourth", List({1, 1, 1, 1, 0}), {1.0f, 1.0f, 1.0f, 1.0f}},
    };
    for (const SCase& c : cases) {
        auto quad = QuadOf(Def("vertex_alpha", c.list));
        // The tolerance leaves room for an alpha rounded to 8 bits, where 0.5 may come back as 127
        // / 255, about 0.498.
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(quad->GetVertexAlpha(i), c.expected[i], 0.01f) << c.name << ", vertex " << i;
    }
}

TEST(QuadTest, SettersOutsideTheQuadReadAndChangeNothing)
{
    auto quad = CQuad::Create();
    // One below the range, the first one past it, and one far off.
    for (int index : {-1, 4, 1000}) {
        quad->SetVertexColor(index, 0x12345678);
        quad->SetVertexAlpha(index, 0.5f);
        // A real corner starts at 0xFF000000, so the 0 read here cannot come from one of the four.
        EXPECT_EQ(quad->GetVertexColor(index), 0);
        EXPECT_EQ(quad->GetVertexAlpha(index), 0.0f);
    }
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(static_cast<unsigned int>(quad->GetVertexColor(i)), 0xFF000000u);
    EXPECT_EQ(quad->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_QUAD), quad.get());
    EXPECT_TRUE(quad->GetGPUPorgram().empty()) << "chosen at the first render";
}

TEST(QuadTest, MeasuresToItsSpecsWithinItsMinimumAndMaximum)
{
    struct SCase {
        const char* name;
        int widthSpec;
        int heightSpec;
        int expectedWidth;
        int expectedHeight;
    };
    constexpr int E = CMeasureConstraint::EXACTLY;
    constexpr int A = CMeasureConstraint::AT_MOST;
    // The horizontal paddings add up to 4 and the vertical ones to 8. An offer of at most 500
    // leaves 496, which the maximum cuts to 200; at most 80 leaves 72. An exact size is taken
    // whole, padding or not.
    const SCase cases[] = {
        {"exactly", CMeasureConstraint::Make(120, E), CMeasureConstraint::Make(80, E), 120, 80},
        {"at most less padding, within the maximum", CMeasureConstraint::Make(500, A),
         CMeasureConstraint::Make(80, A), 200, 72},
        {"unspecified 0 gives the minimum", 0, 0, 15, 25},
    };
    for (const SCase& c : cases) {
        auto quad = CQuad::Create();
        // The order is left, top, right, bottom; unequal values show up a mix-up of the two axes.
        quad->SetPadding(2, 4, 2, 4);
        quad->SetMaximumSize(200, 300);
        quad->SetMinimumSize(15, 25);
        quad->Measure(c.widthSpec, c.heightSpec);
        EXPECT_EQ(quad->GetMeasuredWidth(), c.expectedWidth) << c.name;
        EXPECT_EQ(quad->GetMeasuredHeight(), c.expectedHeight) << c.name;
    }
}

TEST(QuadTest, BoundsAreCheapForItselfAndItsUnrotatedParent)
{
    auto parent = CQuad::Create();
    auto quad = CQuad::Create();
    parent->AddChild(quad, false);
    quad->SetPos(30, 40);
    quad->SetSize(20, 10);
    quad->SetPivot(4, 2);
    quad->SetScale(2.0f);
    TRect<int> bounds;
    // In its own space the quad's position, pivot and scale play no part.
    quad->GetBounds(quad.get(), bounds);
    EXPECT_EQ(bounds, TRect<int>(0, 0, 20, 10));
    quad->GetBounds(parent.get(), bounds);
    // The pivot (4, 2) stays in place while the scale doubles everything round it, so the box
    // starts 8 and 4 pixels before the position and measures 40 by 20: from (22, 36) to (62, 56).
    EXPECT_EQ(bounds, TRect<int>(30 - 8, 40 - 4, 30 - 8 + 40, 40 - 4 + 20));
    quad->SetRotation(90.0f);
    quad->GetBounds(parent.get(), bounds);
    // The rotated corners' box, to within the matrix's rounding.
    EXPECT_NEAR(bounds.GetWidth(), 20, 1);
    EXPECT_NEAR(bounds.GetHeight(), 40, 1);
}

// The edges are fractions of the quad from 0 to 1, not percent. The alphas go by vertex: bottom
// left, bottom right, top left, top right.
struct SPart {
    float left, right, top, bottom;
    float alphas[4];
};

// Copies each part into plain numbers, so that a case can be written as a literal and compared
// field by field. The order of the parts is kept, since the cases depend on it.
std::vector<SPart> PartsOf(const CQuadMultiColor& quad)
{
    std::vector<SPart> parts;
    for (const auto& part : quad.GetColoredParts()) {
        SPart p{part.left, part.right, part.top, part.bottom, {}};
        for (int i = 0; i < 4; ++i)
            part.vertices.GetVertexAlpha(i, p.alphas[i]);
        parts.push_back(p);
    }
    return parts;
}

TEST(QuadTest, ColoredPartsAreClampedToTheQuadAndFadeAtTheirSoftEdges)
{
    struct SCase {
        const char* name;
        TRect<int> rect;
        TRect<int> soft;
        std::vector<SPart> expected;
    };
    // The body comes first, its fades after it. A positive softness is taken out of the body: 10
    // on the left gives a body from 0.1 and a fade from 0 to 0.1. A negative one is added outside:
    // from 95 it would reach 105, is cut at 100, and is fully transparent there rather than half
    // faded. A softness of 20 does not fit a body 10 wide, so it goes outside to the left, where
    // nothing of the quad remains and the fade is dropped.
    const SCase cases[] = {
        {"whole quad", {0, 0, 100, 100}, {}, {{0, 1, 0, 1, {1, 1, 1, 1}}}},
        {"left fade inside", {0, 0, 100, 100}, {10, 0, 0, 0},
         {{0.1f, 1, 0, 1, {1, 1, 1, 1}}, {0, 0.1f, 0, 1, {0, 1, 0, 1}}}},
        {"right fade outside, clamped", {0, 0, 95, 100}, {0, 0, -10, 0},
         {{0, 0.95f, 0, 1, {1, 1, 1, 1}}, {0.95f, 1, 0, 1, {1, 0, 1, 0}}}},
        {"top and bottom fades", {0, 20, 100, 80}, {0, 10, 0, 10},
         {{0, 1, 0.3f, 0.7f, {1, 1, 1, 1}}, {0, 1, 0.2f, 0.3f, {1, 1, 0, 0}}, {0, 1, 0.7f, 0.8f, {0, 0, 1, 1}}}},
        {"edges beyond the quad on all four sides", {-50, -20, 150, 300}, {}, {{0, 1, 0, 1, {1, 1, 1, 1}}}},
        {"a fade that cannot fit inside goes outside, kept in the quad", {0, 0, 10, 100}, {20, 0, 0, 0},
         {{0, 0.1f, 0, 1, {1, 1, 1, 1}}}},
        {"inverted left and right", {80, 0, 20, 100}, {}, {}},
        {"inverted top and bottom", {0, 80, 100, 20}, {}, {}},
        {"no height", {0, 50, 100, 50}, {}, {}},
        {"entirely outside", {120, 0, 200, 100}, {}, {}},
    };
    for (const SCase& c : cases) {
        auto quad = CQuadMultiColor::Create();
        quad->SetSize(200, 100);
        quad->AddColoredPart(c.rect, c.soft, libzarn::SColor(0xFF00FF00u));
        const std::vector<SPart> parts = PartsOf(*quad);
        // Fatal, because the loop below indexes both lists by the same number.
        ASSERT_EQ(parts.size(), c.expected.size()) << c.name;
        for (size_t i = 0; i < parts.size(); ++i) {
            const SPart& a = parts[i];
            const SPart& e = c.expected[i];
            EXPECT_NEAR(a.left, e.left, 1e-5) << c.name << ", part " << i;
            EXPECT_NEAR(a.right, e.right, 1e-5) << c.name << ", part " << i;
            EXPECT_NEAR(a.top, e.top, 1e-5) << c.name << ", part " << i;
            EXPECT_NEAR(a.bottom, e.bottom, 1e-5) << c.name << ", part " << i;
            for (int v = 0; v < 4; ++v)
                EXPECT_NEAR(a.alphas[v], e.alphas[v], 0.01f) << c.name << ", part " << i << ", vertex " << v;
        }
    }
}

TEST(QuadTest, ColoredPartsFollowTheSizeAndDefinitionsReplaceThem)
{
    // Five entries of which two are well formed. A malformed one is dropped by itself and does not
    // stop the others from being read.
    auto quad = std::static_pointer_cast<CQuadMultiColor>(CQuadMultiColor::CreateWithInit(
        Def("colored_parts", List({List({List({10, 20, 50, 100}), 0xFF00FF00LL}),
                                   List({List({0, 0, 100, 100}), 0x336699}),            // transparent, still a part
                                   List({List({0, 0, 100}), 0xFF00FF00LL}),             // not four numbers
                                   List({List({0, 0, 100, 100})}),                      // no colour
                                   List({List({0, 0, 100, 100}), 1, List({1}), 2})}))));  // four elements
    ASSERT_EQ(quad->GetColoredParts().size(), 2u);
    quad->SetSize(200, 50);
    int x = 0;
    int y = 0;
    // Vertex 3 is the top right corner: 50 percent of 200 is 100, and 20 percent of 50 is 10.
    quad->GetColoredParts()[0].vertices.GetPosition(3, x, y);
    EXPECT_EQ(x, 100);
    EXPECT_EQ(y, 10);
    quad->SetSize(400, 100);
    // Vertex 0 is the bottom left corner: 10 percent of 400 is 40, and the full height is 100. The
    // fractions are applied anew to each size, so repeated resizing does not add up rounding
    // errors.
    quad->GetColoredParts()[0].vertices.GetPosition(0, x, y);
    EXPECT_EQ(x, 40);
    EXPECT_EQ(y, 100);
    int argb = 0;
    quad->GetColoredParts()[1].vertices.GetVertexColor(0, argb);
    // Made unsigned before the shift, which would otherwise drag the sign bit of an opaque colour
    // along.
    EXPECT_EQ(static_cast<unsigned int>(argb) >> 24, 0u) << "no alpha is added to a part's colour";

    // A list in a definition replaces the parts instead of adding to them, so an empty one removes
    // them all.
    quad->SetPropertiesAsVariant(Def("colored_parts", List({})));
    EXPECT_TRUE(quad->GetColoredParts().empty());
}

} // namespace

namespace {

TEST(QuadTest, PaddingsAtTheIntLimitsMeasureAndPlaceWithoutOverflow)
{
    auto quad = libzarn::CQuad::Create();
    // Each padding is the largest int, so the sum of two opposite ones, 4294967294, no longer fits
    // the type and cannot be formed in plain int arithmetic.
    quad->SetPadding(2147483647, 2147483647, 2147483647, 2147483647);
    quad->Measure(libzarn::CMeasureConstraint::Make(100, libzarn::CMeasureConstraint::AT_MOST),
                  libzarn::CMeasureConstraint::Make(100, libzarn::CMeasureConstraint::AT_MOST));
    // The padding exceeds the offer by far, and the measure stops at 0 instead of turning
    // negative.
    EXPECT_EQ(quad->GetMeasuredWidth(), 0);
    EXPECT_EQ(quad->GetMeasuredHeight(), 0);
    quad->SetSize(100, 100);
    libzarn::TRect<int> bounds;
    quad->GetBounds(quad.get(), bounds);
    // With one padding taken off, 100 - 2147483647 would still fit an int; with both it is far
    // below the smallest one, where the edge has to stop. That smallest value is written as a
    // difference because 2147483648 is itself no int.
    EXPECT_EQ(bounds.right, -2147483647 - 1) << "the inner edge saturates";
}

} // namespace
