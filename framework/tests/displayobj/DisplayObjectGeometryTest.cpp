// Display-object geometry: the transformation matrix for pivot, anchor, skew, rotations and scale against
// hand-computed values, position and size setters, bounds, matrices between objects and stage coordinates.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "framework/stage/CStage.h"
#include "framework/displayobj/CDisplayObject.h"
#include "framework/displayobj/CLayoutParams.h"
#include "framework/displayobj/DisplayObjectMatrix.h"
#include "framework/tests/displayobj/support/CProbeDisplayObject.h"
#include "framework/tests/displayobj/support/CRecordingWindow.h"

using libzarn::CDisplayObject;
using libzarn::IDisplayObject;
using libzarn::TPoint;
using libzarn::TPoint3D;
using libzarn::TRect;
using libzarn::TSize;
using libzarn::displaymatrix::Apply;
using libzarn::displaymatrix::At;
using ktvtest::CProbeDisplayObject;

namespace {

// Slack for comparing mapped pixel positions. The sine and cosine of 90 degrees are not exact in
// float, so an exact comparison would fail for reasons that have nothing to do with the geometry.
constexpr float kTolerance = 1e-3f;

struct SMapping {
    float x, y;           // local point
    float expectX, expectY; // in the parent's coordinates
};

// One row of the table: setup gets a newly created object, so nothing carries over from the row
// before, and each mapping is then checked against the same matrix.
struct STransformCase {
    const char* name;
    std::function<void(CDisplayObject&)> setup;
    std::vector<SMapping> mappings;
};

} // namespace

TEST(DisplayObjectGeometry, TransformationMatrixMapsPointsAsComputedByHand)
{
    const std::vector<STransformCase> cases = {
        {"pivot and scale",
         [](CDisplayObject& o) {
             // The pivot comes off first, then the scale applies, then the position is added: (0,
             // 0) becomes (-10, -10), then (-20, -20), then (80, 30). The pivot itself lands on
             // the position at any scale.
             o.SetPos(100, 50);
             o.SetPivot(10, 10);
             o.SetScale(2.0f);
         },
         {{10, 10, 100, 50}, {0, 0, 80, 30}, {20, 10, 120, 50}}},
        {"rotation 90 about the position",
         [](CDisplayObject& o) {
             // A positive angle turns +x towards +y: (1, 0) becomes (0, 1) and lands at (30, 41),
             // while (0, 1) becomes (-1, 0) and lands at (29, 40).
             o.SetPos(30, 40);
             o.SetRotation(90.0f);
         },
         {{1, 0, 30, 41}, {0, 1, 29, 40}, {0, 0, 30, 40}}},
        {"rotation 30 with scale and pivot",
         [](CDisplayObject& o) {
             // Unequal scales show that scaling comes before rotation. (5, 8) less the pivot is
             // (0, 1), scaled (0, 3), rotated (-3 sin 30, 3 cos 30) = (-1.5, 2.598). Rotating
             // first would give -1 for x.
             o.SetPos(100, 200);
             o.SetPivot(5, 7);
             o.SetScale(TPoint3D<float>(2.0f, 3.0f, 1.0f));
             o.SetRotation(30.0f);
         },
         // v - pivot = (10, 0) scaled (20, 0), rotated 30 degrees: (20 cos 30, 20 sin 30).
         {{5, 7, 100, 200}, {15, 7, 100 + 17.320508f, 200 + 10.0f}, {5, 8, 100 - 1.5f, 200 + 2.598076f}}},
        {"rotation about y seen edge-on",
         [](CDisplayObject& o) {
             // At 90 degrees about y the x offset from the pivot is multiplied by cos 90 = 0, so
             // both ends of the span from 0 to 10 fall on x = 50.
             o.SetPos(50, 60);
             o.SetPivot(10, 0);
             o.SetRotationY(90.0f);
         },
         {{0, 0, 50, 60}, {10, 0, 50, 60}}},
        {"rotation about x seen edge-on",
         [](CDisplayObject& o) {
             // Here the y offset collapses instead and x is left alone: (4, 0) keeps its 4 and
             // lands at x = 5 + 4 = 9, y = 5.
             o.SetPos(5, 5);
             o.SetPivot(0, 10);
             o.SetRotationX(90.0f);
         },
         {{0, 10, 5, 5}, {0, 0, 5, 5}, {4, 0, 9, 5}}},
        {"skew x 45 adds y to x",
         [](CDisplayObject& o) {
             // With tan 45 = 1, x' = x + y: (0, 10) becomes (10, 10) and is moved to (17, 19). A
             // point with y = 0, such as (3, 0), is only moved.
             o.SetPos(7, 9);
             o.SetSkewX(45);
         },
         {{0, 10, 17, 19}, {3, 0, 10, 9}}},
        {"skew y 45 with a pivot",
         [](CDisplayObject& o) {
             o.SetPivot(4, 0);
             o.SetSkewY(45);
         },
         // Row 1 becomes (1, 1): y' = x + y - 4 once the pivot is taken off; x' = x - 4.
         {{4, 0, 0, 0}, {4, 6, 0, 6}, {0, 0, -4, -4}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto object = CDisplayObject::Create();
        c.setup(*object);
        const glm::mat4& m = object->GetTransformationMatrix();
        // These four entries must be exactly 0, 0, 0 and 1 whatever the setup did, which keeps the
        // mapping affine. They are compared without tolerance because no angle or scale may leak
        // into them.
        EXPECT_EQ(At(m, 3), 0.0f);
        EXPECT_EQ(At(m, 7), 0.0f);
        EXPECT_EQ(At(m, 11), 0.0f);
        EXPECT_EQ(At(m, 15), 1.0f);
        for (const SMapping& p : c.mappings) {
            const glm::vec3 out = Apply(m, p.x, p.y);
            EXPECT_NEAR(out.x, p.expectX, kTolerance) << "(" << p.x << ", " << p.y << ")";
            EXPECT_NEAR(out.y, p.expectY, kTolerance) << "(" << p.x << ", " << p.y << ")";
        }
    }
}

TEST(DisplayObjectGeometry, MatrixEntriesOfScaleAndRotation)
{
    // Three different scale factors tell the axes apart: an entry that took the wrong factor would
    // show a 2, 3 or 4 in the wrong place.
    auto object = CDisplayObject::Create();
    object->SetScale(TPoint3D<float>(2.0f, 3.0f, 4.0f));
    object->SetRotation(90.0f);
    object->SetPosZ(12);
    const glm::mat4& m = object->GetTransformationMatrix();
    // Rows: (c sx, -s sy) and (s sx, c sy); the z scale plays no part; the depth is the translation's z.
    EXPECT_NEAR(At(m, 0), 0.0f, kTolerance);
    // With c = 0 and s = 1 the entry -s sy is -1 * 3, and s sx below is 1 * 2.
    EXPECT_NEAR(At(m, 1), -3.0f, kTolerance);
    EXPECT_NEAR(At(m, 4), 2.0f, kTolerance);
    EXPECT_NEAR(At(m, 5), 0.0f, kTolerance);
    // Exactly 1 although the z scale is 4.
    EXPECT_EQ(At(m, 10), 1.0f);
    EXPECT_EQ(At(m, 14), 12.0f);
}

TEST(DisplayObjectGeometry, AnchorPointMakesThePivotFollowTheSize)
{
    // The pivot is the anchor times the size, truncated to whole pixels: 200 * 0.5 = 100, and
    // after SetWidth(101) 50.5 becomes 50. After each size change the matrix is fetched before the
    // pivot is read, and its result is dropped on purpose.
    auto object = CDisplayObject::Create();
    object->SetSize(200, 100);
    object->SetAnchorPoint(TPoint<float>(0.5f, 0.5f));
    object->GetTransformationMatrix();
    EXPECT_EQ(object->GetPivot(), TPoint<int>(100, 50));
    object->SetSize(300, 100);
    object->GetTransformationMatrix();
    EXPECT_EQ(object->GetPivot(), TPoint<int>(150, 50));
    object->SetWidth(101);
    object->GetTransformationMatrix();
    EXPECT_EQ(object->GetPivot(), TPoint<int>(50, 50));

    // While the object has no size, an anchor leaves a pivot set by hand alone, so 7 survives.
    // Once there is a width the anchor takes over: 40 * 0.5 = 20, and a height of 0 gives 0 in
    // place of the old 3.
    auto empty = CDisplayObject::Create();
    empty->SetPivot(7, 3);
    empty->SetAnchorPointX(0.5f);
    EXPECT_EQ(empty->GetPivotX(), 7);
    empty->SetSize(40, 0);
    empty->GetTransformationMatrix();
    EXPECT_EQ(empty->GetPivot(), TPoint<int>(20, 0));

    // With a size already present the anchor setter updates the pivot at once, without a matrix in
    // between: 60 * 0.25 = 15.
    auto sized = CDisplayObject::Create();
    sized->SetSize(80, 60);
    sized->SetAnchorPointY(0.25f);
    EXPECT_EQ(sized->GetPivotY(), 15);
}

TEST(DisplayObjectGeometry, PositionSetters)
{
    auto object = CProbeDisplayObject::Make();
    // The integer depth and the z of the float position are separate values. The three-int setter
    // fills both, the two-int setter resets the float z to 0 but keeps the integer depth at 3.
    object->SetPos(TPoint3D<int>(1, 2, 3));
    EXPECT_EQ(object->GetPos3D(), TPoint3D<float>(1, 2, 3));
    object->SetPos(TPoint<int>(4, 5));
    EXPECT_EQ(object->GetPos3D(), TPoint3D<float>(4, 5, 0));
    EXPECT_EQ(object->GetPosZ(), 3);
    // Reading back as integers truncates: 4.5 and 5.5 become 4 and 5. The 6.5 does not reach the
    // integer depth, which is still 3 in the range check below.
    object->SetPos3D(TPoint3D<float>(4.5f, 5.5f, 6.5f));
    EXPECT_EQ(object->GetPos(), TPoint<int>(4, 5));

    object->SetPosX(9);
    // The probe records a position change as new x, new y, old x, old y. Setting x alone still
    // reports both axes.
    EXPECT_EQ(std::vector<int>(object->m_nLastPosChange, object->m_nLastPosChange + 4), (std::vector<int>{9, 5, 4, 5}));
    object->SetSize(10, 20);
    EXPECT_EQ(object->GetPosRight(), 19);
    EXPECT_EQ(object->GetPosBottom(), 25);

    // A depth outside -1024 to 1024 is refused, not clamped: the earlier 3 stays. Both limits
    // themselves are accepted.
    for (int z : {1025, -1025}) {
        object->SetPosZ(z);
        EXPECT_EQ(object->GetPosZ(), 3) << z;
    }
    object->SetPosZ(1024);
    EXPECT_EQ(object->GetPosZ(), 1024);
    object->SetPosZ(-1024);
    EXPECT_EQ(object->GetPosZ(), -1024);
}

TEST(DisplayObjectGeometry, QuadFollowsSizeAndPadding)
{
    auto object = CProbeDisplayObject::Make();
    object->SetPadding(2, 3, 4, 5);
    object->SetSize(100, 50);
    int x = 0;
    int y = 0;
    // Corners come in the order larger y first, smaller x first within a row. The near edges are
    // the first two paddings, 2 and 3; the far ones are the size less both paddings of the axis,
    // 100 - (2 + 4) = 94 and 50 - (3 + 5) = 42.
    const int expected[4][2] = {{2, 50 - 8}, {100 - 6, 50 - 8}, {2, 3}, {100 - 6, 3}};
    for (int i = 0; i < 4; ++i) {
        // Asserted rather than expected, because x and y would otherwise still hold the previous
        // corner.
        ASSERT_TRUE(object->Quad().GetPosition(i, x, y));
        EXPECT_EQ(x, expected[i][0]) << i;
        EXPECT_EQ(y, expected[i][1]) << i;
    }
}

TEST(DisplayObjectGeometry, BoundsOfGroups)
{
    // Without size or children the result has just the corner, position less pivot (12 - 2, 34 -
    // 4), with 0 in the right and bottom fields. With a size these fields become 10 + 20 and 30 +
    // 10.
    auto lone = CDisplayObject::Create();
    lone->SetPos(12, 34);
    lone->SetPivot(2, 4);
    TRect<int> bounds;
    lone->GetBounds(nullptr, bounds);
    EXPECT_EQ(bounds, TRect<int>(10, 30, 0, 0));
    lone->SetSize(20, 10);
    lone->GetBounds(nullptr, bounds);
    EXPECT_EQ(bounds, TRect<int>(10, 30, 30, 40)) << "with a size, its own rectangle";

    auto group = CDisplayObject::Create();
    auto a = CProbeDisplayObject::Make();
    auto b = CProbeDisplayObject::Make();
    // The children report fixed rectangles, so the check depends only on how the group joins them.
    // The second does not touch the first, and the union takes the smallest left and top and the
    // largest right and bottom.
    a->ReportBounds(TRect<int>(0, 0, 10, 10));
    b->ReportBounds(TRect<int>(20, 5, 30, 40));
    group->AddChild(a, false);
    // Measured in the group's own coordinates, which keeps its transformation out of the result.
    group->GetBounds(group.get(), bounds);
    EXPECT_EQ(bounds, TRect<int>(0, 0, 10, 10));
    group->AddChild(b, false);
    group->GetBounds(group.get(), bounds);
    EXPECT_EQ(bounds, TRect<int>(0, 0, 30, 40));
}

TEST(DisplayObjectGeometry, MatricesBetweenObjects)
{
    // stage (scaled 2, at 1000, 0) > parent at (100, 100) > child rotated 90 at (10, 0); sibling at (0, 50).
    ktvtest::CRecordingWindow window;
    // The stage gets a plain pointer to the window. The window is declared first and therefore
    // destroyed after the stage variable.
    auto stage = std::make_shared<libzarn::CStage>(&window);
    stage->SetPos(1000, 0);
    stage->SetScale(2.0f);
    auto parent = CDisplayObject::Create();
    auto child = CDisplayObject::Create();
    auto sibling = CDisplayObject::Create();
    parent->SetPos(100, 100);
    child->SetPos(10, 0);
    child->SetRotation(90.0f);
    sibling->SetPos(0, 50);
    stage->AddChild(parent, false);
    parent->AddChild(child, false);
    parent->AddChild(sibling, false);

    glm::mat4 m;
    // An object measured against itself gives exactly the identity, its own rotation and position
    // included nowhere.
    child->CalculateTransformationMatrix(child.get(), m);
    EXPECT_EQ(m, glm::mat4(1.0f));

    // Into the parent: the child's own matrix; local (5, 0) lands at (10, 5).
    child->CalculateTransformationMatrix(parent.get(), m);
    glm::vec3 p = Apply(m, 5, 0);
    EXPECT_NEAR(p.x, 10, kTolerance);
    EXPECT_NEAR(p.y, 5, kTolerance);

    // Into the root, through the stage's own matrix: (110, 105) scaled by 2 and moved by 1000.
    child->CalculateTransformationMatrix(nullptr, m);
    p = Apply(m, 5, 0);
    EXPECT_NEAR(p.x, 1220, kTolerance);
    EXPECT_NEAR(p.y, 210, kTolerance);

    // From the parent into its child: the inverse.
    parent->CalculateTransformationMatrix(child.get(), m);
    p = Apply(m, 10, 5);
    EXPECT_NEAR(p.x, 5, kTolerance);
    EXPECT_NEAR(p.y, 0, kTolerance);

    // Between siblings, through their common parent: child (5, 0) is parent (10, 5), sibling (10, -45).
    child->CalculateTransformationMatrix(sibling.get(), m);
    p = Apply(m, 5, 0);
    EXPECT_NEAR(p.x, 10, kTolerance);
    EXPECT_NEAR(p.y, -45, kTolerance);

    // Stage coordinates leave out the stage's own matrix.
    EXPECT_EQ(child->LocalCoordinatesToGlobal(TPoint<int>(5, 0)), TPoint<int>(110, 105));
    // Back, through a child scaled 2 so that the local coordinates are halves, away from truncation edges:
    // stage (107, 113) is parent (7, 13); x' = 10 - 2y and y' = 2x give the local (6.5, 1.5).
    auto scaled = CDisplayObject::Create();
    scaled->SetPos(10, 0);
    scaled->SetRotation(90.0f);
    scaled->SetScale(2.0f);
    parent->AddChild(scaled, false);
    EXPECT_EQ(scaled->GlobalCoordinatesToLocal(TPoint<int>(107, 113)), TPoint<int>(6, 1));
    // Stage (111, 105) is parent (11, 5), so local x = 5 / 2 = 2.5 and y = (10 - 11) / 2 = -0.5.
    // The expected (2, 0) shows truncation towards zero; rounding down would give -1 for y.
    EXPECT_EQ(scaled->GlobalCoordinatesToLocal(TPoint<int>(111, 105)), TPoint<int>(2, 0));

    // Objects in different trees share no ancestor: identity.
    auto stranger = CDisplayObject::Create();
    // The offset of 3 would show up in the result if the stranger's matrix were used. The matrix
    // also still holds the sibling result, so the identity has to be written, not just left in
    // place.
    stranger->SetPos(3, 3);
    child->CalculateTransformationMatrix(stranger.get(), m);
    EXPECT_EQ(m, glm::mat4(1.0f));
}

TEST(DisplayObjectGeometry, ZeroScaleConvertsWithoutOverflow)
{
    // A stage may be built without a window.
    auto stage = std::make_shared<libzarn::CStage>(nullptr);
    auto object = CDisplayObject::Create();
    // Scale 0 leaves a matrix that has no inverse. Converting an infinite or NaN float to int is
    // undefined in C++, so the conversion must avoid it. The test only asks that the calls return
    // and ignores their values.
    object->SetScale(0.0f);
    stage->AddChild(object, false);
    // A singular matrix: the result is meaningless but defined.
    (void)object->GlobalCoordinatesToLocal(TPoint<int>(10, 10));
    stage->SetScale(0.0f);
    (void)stage->GlobalCoordinatesToLocal(TPoint<int>(10, 10));
}

TEST(DisplayObjectGeometry, RectangleClipping)
{
    // clipAgainst changes its object in place, so each case works on a copy of a.
    struct Case {
        TRect<int> a, b, expected;
    };
    // For disjoint rectangles the larger left edge, 20, lies beyond the smaller right edge, 10.
    // The expected result is then an empty rectangle at that right edge, (10, 10, 10, 10), and it
    // is the same whichever rectangle is clipped.
    const Case cases[] = {
        {{0, 0, 10, 10}, {20, 20, 30, 30}, {10, 10, 10, 10}},
        {{0, 0, 10, 10}, {5, 5, 30, 30}, {5, 5, 10, 10}},
        {{0, 0, 100, 100}, {10, 20, 30, 40}, {10, 20, 30, 40}},
        {{20, 20, 30, 30}, {0, 0, 10, 10}, {10, 10, 10, 10}},
    };
    for (const Case& c : cases) {
        TRect<int> r = c.a;
        r.clipAgainst(c.b);
        EXPECT_EQ(r, c.expected);
    }
}

TEST(DisplayObjectGeometry, PropertiesByName)
{
    auto object = CDisplayObject::Create();
    // Writing is case-sensitive: "ALPHA" is ignored and the alpha stays 1. Reading ignores case,
    // so the same spelling works with GetPropertyValue below.
    object->SetPropertyValue("ALPHA", CKtvVariant(0.5));
    EXPECT_EQ(object->GetAlpha(), 1.0f);
    object->SetPropertyValue("alpha", CKtvVariant(0.5));
    EXPECT_EQ(object->GetAlpha(), 0.5f);
    CKtvVariant value;
    EXPECT_TRUE(object->GetPropertyValue("ALPHA", value));
    EXPECT_FLOAT_EQ(value.AsFloat(), 0.5f);

    // Whole-pixel properties truncate a fractional value, so 12.7 is stored as 12.
    object->SetPropertyValue("x", CKtvVariant(12.7));
    EXPECT_EQ(object->GetPosX(), 12);
    object->SetPropertyValue("skew", CKtvVariant(30));
    EXPECT_EQ(object->GetSkew(), TPoint<int>(30, 30));
    object->SetPropertyValue("scale", CKtvVariant(3.0f));
    EXPECT_EQ(object->GetScale(), TPoint3D<float>(3, 3, 3));
    // Only the low byte of a colour channel counts: 0x1AB becomes 0xAB. The other channels keep
    // what they had.
    object->SetPropertyValue("colorRed", CKtvVariant(0x1AB));
    EXPECT_EQ(object->GetColor().m_uARGB, 0xFFAB0000u);
    EXPECT_TRUE(object->GetPropertyValue("colorred", value));
    EXPECT_EQ(value.AsUInt(), 0xABu);

    // An unknown name also returns true and leaves the variant as it was, so the return value does
    // not tell a caller whether the property exists.
    CKtvVariant untouched(42);
    EXPECT_TRUE(object->GetPropertyValue("nosuchproperty", untouched));
    EXPECT_EQ(untouched.AsInt(), 42);
    // Relative layout values are 0 for a pixel layout.
    EXPECT_TRUE(object->GetPropertyValue("layoutWidth", value));
    // The variant held 0xAB before the call, so the 0 really was written.
    EXPECT_EQ(value.AsFloat(), 0.0f);
}

// Each name a tween may write lands in the value read back under the same name, for every alias: a name sent to
// the wrong setter reads back the default instead.
TEST(DisplayObjectGeometry, EveryWritableNameReadsBackItsValue)
{
    // Written and read names are kept apart because the written ones need their exact spelling,
    // and because "scale" and "skew" set several axes while one of them is read back.
    struct Case {
        const char* set;
        const char* get;
        double value;
    };
    // All rows run on one object and each is read back right after its write, so later rows may
    // overwrite earlier ones. Aliases use different values, such as 30 for "rot" and 31 for
    // "rotation", so a write that does nothing cannot pass on the value left by its alias.
    const Case cases[] = {
        {"x", "x", 11}, {"y", "y", 12}, {"z", "z", 13}, {"x3d", "x3d", 1.5}, {"y3d", "y3d", 2.5},
        {"z3d", "z3d", 3.5}, {"zorder", "zorder", 9}, {"pivotx", "pivotx", 3}, {"pivoty", "pivoty", 4},
        {"width", "width", 70}, {"height", "height", 80}, {"alpha", "alpha", 0.25}, {"rot", "rot", 30},
        {"rotation", "rotation", 31}, {"rotx", "rotx", 40}, {"rotationx", "rotationx", 41}, {"roty", "roty", 50},
        {"rotationy", "rotationy", 51}, {"scalex", "scalex", 2}, {"scaley", "scaley", 3}, {"scalez", "scalez", 4},
        {"scale", "scaley", 5}, {"skewx", "skewx", 5}, {"skewy", "skewy", 6}, {"skew", "skewy", 7},
        {"color", "color", 0x80112233u}, {"colorRed", "colorred", 0x44}, {"colorGreen", "colorgreen", 0x55},
        {"colorBlue", "colorblue", 0x66}, {"layoutWidth", "layoutwidth", 0.5}, {"layoutHeight", "layoutheight", 0.25},
        {"layout_marginTop", "layout_margintop", 0.1}, {"layout_marginLeft", "layout_marginleft", 0.2},
        {"layout_marginBottom", "layout_marginbottom", 0.3}, {"layout_marginRight", "layout_marginright", 0.4},
        {"clipAreaX", "clipareax", 1}, {"clipAreaY", "clipareay", 2}, {"clipAreaRight", "cliparearight", 30},
        {"clipAreaBottom", "clipareabottom", 40},
    };
    auto object = CDisplayObject::Create();
    CLayoutParams& params = *object->GetLayoutParams();
    // The modes must be relative before the layout names are written, since a pixel layout reads
    // back 0 for them. The reference is to the object's own parameters, so no setter call follows.
    params.m_nWidth = params.m_nHeight = CLayoutParams::FRACTION_OF_PARENT;
    params.m_nMarginModeTop = params.m_nMarginModeLeft = CLayoutParams::MARGIN_PERCENT_OF_PARENT;
    params.m_nMarginModeBottom = params.m_nMarginModeRight = CLayoutParams::MARGIN_PERCENT_OF_PARENT;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.set);
        // A whole value above 0xFFFF goes in as unsigned, which here is just the colour:
        // 0x80112233 does not fit a signed int. The rest, fractions included, are passed as
        // double.
        object->SetPropertyValue(c.set, c.value == static_cast<unsigned int>(c.value) && c.value > 0xFFFF
                                            ? CKtvVariant(static_cast<unsigned int>(c.value))
                                            : CKtvVariant(c.value));
        CKtvVariant read;
        ASSERT_TRUE(object->GetPropertyValue(c.get, read));
        EXPECT_NEAR(read.AsDouble(), c.value, 1e-6);
    }
    // Booleans are checked apart from the numbers. One is expected true and two false, so a getter
    // that answers the same for each name fails.
    object->SetPropertyValue("visible", CKtvVariant(false));
    object->SetPropertyValue("touchable", CKtvVariant(false));
    object->SetPropertyValue("enableDepthTest", CKtvVariant(true));
    for (const char* name : {"visible", "touchable", "enabledepthtest"}) {
        CKtvVariant read;
        ASSERT_TRUE(object->GetPropertyValue(name, read));
        EXPECT_EQ(read.AsBool(), std::string(name) == "enabledepthtest") << name;
    }
}
