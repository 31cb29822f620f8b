/*
 * Checks the vertex container CVertexData2D: initial values, resizing, index limits, colour and
 * alpha handling, transformed copies, bounds and the coordinate swap for render targets. Values go
 * in through the setters and come back through the getters or the raw arrays, which hold three
 * position floats, four colour floats, two texture coordinates and one texture unit per vertex.
 * The transform cases share two constant matrices whose results are worked out by hand. Runs of
 * vertices are given as a first index and a count, and are clipped to the vertices that exist.
 */
#include "framework/render/CVertexData2D.h"

#include <cstring>

#include <gtest/gtest.h>
#include <algorithm>

#include <glm/gtc/type_ptr.hpp>

namespace {

using libzarn::CVertexData2D;
using libzarn::SColor;
using libzarn::TRect;

// A matrix from its stored floats m0 ... m15.
glm::mat4 FromStored(const float (&m)[16])
{
    // make_mat4 keeps the order of the floats and does not transpose. The tests expect the two
    // matrices to be read differently: the model-view takes x' from m0, m1 and m12 and y' from m4,
    // m5 and m13, while the projection takes X from m0, m4, m8 and m12. Transposing either one
    // breaks the expected numbers.
    return glm::make_mat4(m);
}

// x' = 2x + 3y + 10, y' = -x + 0.5y + 20, z' = 4z + 5: every coefficient different, so a wrong index shows.
const float MODEL_VIEW[16] = {2, 3, 0, 0, -1, 0.5f, 0, 0, 0, 0, 4, 0, 10, 20, 5, 1};
// Applied column-major: X = 0.5x + 0.25y + 0.1z - 1, Y = 0.2x - 0.5y + 1, Z = -0.01z + 0.5.
const float PROJECTION[16] = {0.5f, 0.2f, 0, 0, 0.25f, -0.5f, 0, 0, 0.1f, 0, -0.01f, 0, -1, 1, 0.5f, 1};

TEST(VertexDataTest, NewVerticesAreWhiteAtTheOriginWithoutTexture)
{
    CVertexData2D data(4, false);
    for (int i = 0; i < 4; ++i) {
        // The outputs start at values other than the expected ones, so a getter that returns true
        // without writing is noticed.
        float x = -1, y = -1, z = -1, u = -1, v = -1;
        int argb = 0;
        ASSERT_TRUE(data.GetPosition3D(i, x, y, z));
        EXPECT_EQ(x + y + z, 0.0f);
        ASSERT_TRUE(data.GetTxCoordinates(i, u, v));
        EXPECT_EQ(u + v, 0.0f);
        ASSERT_TRUE(data.GetVertexColor(i, argb));
        EXPECT_EQ(uint32_t(argb), 0xFFFFFFFFu);
        EXPECT_EQ(data.GetTxUnitIDsArray()[i], -2.0f);
    }
}

TEST(VertexDataTest, GrowingKeepsOldVerticesAndInitialisesNewOnes)
{
    CVertexData2D data(1, false);
    data.SetPosition(0, 5.0f, 6.0f);
    data.SetVertexColor(0, 0x11223344);
    data.SetTxUnitID(0, 3);
    data.SetVerticesCount(3);
    float x = 0, y = 0;
    int argb = 0;
    ASSERT_TRUE(data.GetPosition(0, x, y));
    EXPECT_EQ(x, 5.0f);
    EXPECT_EQ(y, 6.0f);
    // The colour is stored as four floats, so this also checks that the bytes survive the way to
    // float and back.
    ASSERT_TRUE(data.GetVertexColor(0, argb));
    EXPECT_EQ(argb, 0x11223344);
    ASSERT_TRUE(data.GetVertexColor(2, argb));
    EXPECT_EQ(uint32_t(argb), 0xFFFFFFFFu);
    EXPECT_EQ(data.GetTxUnitIDsArray()[0], 3.0f);
    EXPECT_EQ(data.GetTxUnitIDsArray()[2], -2.0f);
}

TEST(VertexDataTest, ResizingKeepsEveryArrayOfTheVerticesLeft)
{
    // Distinct values in all four arrays, then shrinking and growing in turn: the vertices kept keep all of theirs,
    // the new ones get the initial values.
    CVertexData2D data(3, false);
    for (int i = 0; i < 3; ++i) {
        data.SetPosition3D(i, float(10 + i), float(20 + i), float(30 + i));
        data.SetVertexColor(i, 0.1f * float(i), 0.2f, 0.3f, 0.4f + 0.1f * float(i));
        data.SetTxCoordinates(i, 0.5f + float(i), 0.25f * float(i));
        data.SetTxUnitID(i, i + 1);
    }
    // The count of kept vertices can only fall: it goes 3, 2, 2, 2, 0, 0 over the sizes below.
    // After growing from 2 to 4, vertex 2 must show initial values and not the ones it held before
    // shrinking.
    unsigned int kept = 3;  // the vertices that still hold their own values
    for (unsigned int count : {5u, 2u, 4u, 2u, 0u, 3u}) {
        SCOPED_TRACE(count);
        kept = std::min(kept, count);
        data.SetVerticesCount(count);
        ASSERT_EQ(data.GetVerticesCount(), count);
        for (int i = 0; i < int(count); ++i) {
            const bool bKept = i < int(kept);
            float x = 0, y = 0, z = 0, u = 0, v = 0, a = 0;
            ASSERT_TRUE(data.GetPosition3D(i, x, y, z));
            EXPECT_EQ(x, bKept ? float(10 + i) : 0.0f);
            EXPECT_EQ(y, bKept ? float(20 + i) : 0.0f);
            EXPECT_EQ(z, bKept ? float(30 + i) : 0.0f);
            EXPECT_EQ(data.GetColorsArray()[4 * i], bKept ? 0.1f * float(i) : 1.0f);
            ASSERT_TRUE(data.GetVertexAlpha(i, a));
            EXPECT_EQ(a, bKept ? 0.4f + 0.1f * float(i) : 1.0f);
            ASSERT_TRUE(data.GetTxCoordinates(i, u, v));
            EXPECT_EQ(u, bKept ? 0.5f + float(i) : 0.0f);
            EXPECT_EQ(v, bKept ? 0.25f * float(i) : 0.0f);
            EXPECT_EQ(data.GetTxUnitIDsArray()[i], bKept ? float(i + 1) : CVertexData2D::NO_TEXTURE_UNIT);
        }
        float x = 0, y = 0;
        EXPECT_FALSE(data.GetPosition(int(count), x, y));
    }
}

TEST(VertexDataTest, IndicesOutsideTheVerticesFailOrDoNothing)
{
    CVertexData2D data(2, false);
    // Just before the start, just past the end, and far outside. The values written differ from
    // the initial ones (positions 0, white, unit -2), so a stray write would show in the
    // comparison with fresh data.
    for (int index : {-1, 2, 1000}) {
        float f = 7, g = 7, h = 7;
        int i = 7, j = 7, k = 7;
        EXPECT_FALSE(data.GetPosition(index, f, g));
        EXPECT_FALSE(data.GetPosition(index, i, j));
        EXPECT_FALSE(data.GetPosition3D(index, f, g, h));
        EXPECT_FALSE(data.GetPosition3D(index, i, j, k));
        EXPECT_FALSE(data.GetTxCoordinates(index, f, g));
        EXPECT_FALSE(data.GetVertexColor(index, i));
        EXPECT_FALSE(data.GetVertexAlpha(index, f));
        data.SetPosition(index, 1.0f, 1.0f);
        data.SetPosition3D(index, 1, 1, 1);
        data.TranslateVertex(index, 1, 1);
        data.SetTxCoordinates(index, 1, 1);
        data.SetTxUnitID(index, 1);
        data.SetVertexColor(index, 0);
        data.SetVertexAlpha(index, 0);
        data.RevertTxCoordinatesforRTT(index);
    }
    // Nothing was written anywhere.
    CVertexData2D fresh(2, false);
    for (int i = 0; i < 2 * 3; ++i)
        EXPECT_EQ(data.GetPositionsArray()[i], fresh.GetPositionsArray()[i]);
    for (int i = 0; i < 2 * 4; ++i)
        EXPECT_EQ(data.GetColorsArray()[i], fresh.GetColorsArray()[i]);
    EXPECT_EQ(data.GetTxUnitIDsArray()[1], -2.0f);
}

TEST(VertexDataTest, IntPositionsTruncateTowardZeroAndTranslateAddsToXY)
{
    CVertexData2D data(1, false);
    data.SetPosition3D(0, -1.7f, 2.9f, 4.5f);
    int x = 0, y = 0, z = 0;
    ASSERT_TRUE(data.GetPosition3D(0, x, y, z));
    // Truncation gives -1 for -1.7, where rounding down would give -2.
    EXPECT_EQ(x, -1);
    EXPECT_EQ(y, 2);
    EXPECT_EQ(z, 4);
    data.SetPosition(0, 10, 20);
    data.TranslateVertex(0, -3, 4);
    float fx = 0, fy = 0, fz = 0;
    ASSERT_TRUE(data.GetPosition3D(0, fx, fy, fz));
    EXPECT_EQ(fx, 7.0f);
    EXPECT_EQ(fy, 24.0f);
    EXPECT_EQ(fz, 4.5f); // the 2D setter leaves z alone
}

TEST(VertexDataTest, TextureUnitRunsAreClippedToTheEnd)
{
    // Unit 5 is set from first onwards. A count of 100 from vertex 2 is cut to vertices 2 and 3,
    // but a negative first drops the whole run: -1 with count 3 does not set vertices 0 and 1.
    struct Case {
        int first, count;
        float expected[4];
    } cases[] = {
        {1, 2, {-2, 5, 5, -2}},
        {2, 100, {-2, -2, 5, 5}},
        {4, 1, {-2, -2, -2, -2}},
        {-1, 3, {-2, -2, -2, -2}},
        {0, 0, {-2, -2, -2, -2}},
    };
    for (const Case& c : cases) {
        CVertexData2D data(4, false);
        data.SetTxUnitID(c.first, c.count, 5);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(data.GetTxUnitIDsArray()[i], c.expected[i]) << "first " << c.first << " count " << c.count;
    }
}

TEST(VertexDataTest, ColoursConvertFromAARRGGBBWithoutPremultiplying)
{
    CVertexData2D data(2, true);
    // 0x80FF4000 is alpha 0x80, red 0xFF, green 0x40, blue 0x00, stored in the order red, green,
    // blue, alpha. The data is flagged premultiplied, yet red stays 1.0 and is not reduced to
    // about 0.5: the setter expects the caller to supply channels that fit the flag.
    data.SetUniformColor(SColor(0x80FF4000u));
    const float* c = data.GetColorsArray();
    EXPECT_FLOAT_EQ(c[0], 1.0f);
    EXPECT_FLOAT_EQ(c[1], 0x40 / 255.0f);
    EXPECT_FLOAT_EQ(c[2], 0.0f);
    EXPECT_FLOAT_EQ(c[3], 0x80 / 255.0f);
    data.SetUniformColor(glm::vec4(0.1f, 0.2f, 0.3f, 0.4f));
    EXPECT_FLOAT_EQ(data.GetColorsArray()[6], 0.3f);
    data.SetVertexColor(1, SColor(0x01020304u));
    int argb = 0;
    ASSERT_TRUE(data.GetVertexColor(1, argb));
    EXPECT_EQ(argb, 0x01020304);
    data.SetVertexAlpha(1, 0.5f);
    float alpha = 0;
    ASSERT_TRUE(data.GetVertexAlpha(1, alpha));
    EXPECT_EQ(alpha, 0.5f);
}

TEST(VertexDataTest, ScaleAlphaScalesAllChannelsOnlyWhenPremultiplied)
{
    for (bool bPremultiplied : {false, true}) {
        CVertexData2D data(3, bPremultiplied);
        data.SetUniformColor(0.8f, 0.6f, 0.4f, 1.0f);
        // The factor comes before the count, and a count of -1 runs to the last vertex.
        // Premultiplied channels already contain alpha and must shrink with it, 0.8 x 0.5 = 0.4;
        // otherwise alpha alone is scaled and red stays 0.8.
        data.ScaleAlpha(1, 0.5f, -1); // vertices 1 and 2
        const float* c = data.GetColorsArray();
        EXPECT_EQ(c[3], 1.0f) << "vertex 0 is outside the run";
        EXPECT_FLOAT_EQ(c[4], bPremultiplied ? 0.4f : 0.8f);
        EXPECT_FLOAT_EQ(c[5], bPremultiplied ? 0.3f : 0.6f);
        EXPECT_FLOAT_EQ(c[6], bPremultiplied ? 0.2f : 0.4f);
        EXPECT_FLOAT_EQ(c[7], 0.5f);
        EXPECT_FLOAT_EQ(c[11], 0.5f);
    }
    CVertexData2D data(2, true);
    data.ScaleAlpha(1, 0.5f, 100); // clipped to vertex 1
    data.ScaleAlpha(5, 0.5f, 1);   // nothing
    data.ScaleAlpha(0, 1.0f, 2);   // a factor of 1 does nothing
    // Vertex 1 ends at 0.5, so it was scaled once: neither the run starting at 5 nor the one with
    // factor 1 touched it.
    EXPECT_EQ(data.GetColorsArray()[3], 1.0f);
    EXPECT_EQ(data.GetColorsArray()[7], 0.5f);
}

TEST(VertexDataTest, AssignmentKeepsTheDestinationsPremultipliedFlag)
{
    CVertexData2D premultiplied(2, true);
    premultiplied.SetPosition(1, 3.0f, 4.0f);
    CVertexData2D straight(5, false);
    // Assignment takes over the count and the vertices but not the flag, so a later ScaleAlpha on
    // the target still follows the target's own mode. The copy constructor below does take the
    // flag. Array index 3 is the x of vertex 1.
    straight = premultiplied;
    EXPECT_FALSE(straight.IsPremultipliedAlpha());
    EXPECT_EQ(straight.GetVerticesCount(), 2u);
    EXPECT_EQ(straight.GetPositionsArray()[3], 3.0f);
    CVertexData2D copy(premultiplied);
    EXPECT_TRUE(copy.IsPremultipliedAlpha());
}

TEST(VertexDataTest, CopyTransformedMapsPositionsByTheModelViewAndProjection)
{
    CVertexData2D source(2, false);
    source.SetPosition3D(1, 1.0f, 2.0f, 3.0f);
    source.SetVertexColor(1, 0xFF336699);
    source.SetTxCoordinates(1, 0.25f, 0.75f);
    source.SetTxUnitID(1, 4);
    const glm::mat4 modelView = FromStored(MODEL_VIEW);
    const glm::mat4 projection = FromStored(PROJECTION);

    CVertexData2D target(4, false);
    // Source vertex 1 goes to target vertex 2. For (1, 2, 3) the model-view gives x = 2 + 6 + 10 =
    // 18, y = -1 + 1 + 20 = 20 and z = 12 + 5 = 17.
    source.CopyTransformedTo(target, 2, &modelView, 1, 1, false, nullptr);
    float x = 0, y = 0, z = 0;
    ASSERT_TRUE(target.GetPosition3D(2, x, y, z));
    EXPECT_FLOAT_EQ(x, 18.0f);
    EXPECT_FLOAT_EQ(y, 20.0f);
    EXPECT_FLOAT_EQ(z, 17.0f);
    int argb = 0;
    ASSERT_TRUE(target.GetVertexColor(2, argb));
    EXPECT_EQ(uint32_t(argb), 0xFF336699u);
    float u = 0, v = 0;
    ASSERT_TRUE(target.GetTxCoordinates(2, u, v));
    EXPECT_EQ(u, 0.25f);
    EXPECT_EQ(v, 0.75f);
    EXPECT_EQ(target.GetTxUnitIDsArray()[2], -2.0f) << "units are copied only on request";

    // The projection is applied to the result of the model-view, (18, 20, 17): X = 9 + 5 + 1.7 - 1
    // = 14.7, Y = 3.6 - 10 + 1 = -5.4, Z = -0.17 + 0.5 = 0.33.
    source.CopyTransformedTo(target, 0, &modelView, 1, 1, true, &projection);
    ASSERT_TRUE(target.GetPosition3D(0, x, y, z));
    EXPECT_FLOAT_EQ(x, 14.7f);
    EXPECT_FLOAT_EQ(y, -5.4f);
    EXPECT_FLOAT_EQ(z, 0.33f);
    EXPECT_EQ(target.GetTxUnitIDsArray()[0], 4.0f);

    // Without a model-view the positions are copied as they are, the projection included.
    source.CopyTransformedTo(target, 3, nullptr, 1, 1, false, &projection);
    ASSERT_TRUE(target.GetPosition3D(3, x, y, z));
    EXPECT_EQ(x, 1.0f);
    EXPECT_EQ(y, 2.0f);
    EXPECT_EQ(z, 3.0f);
}

TEST(VertexDataTest, CopyTransformedNeverWritesBeyondTheTarget)
{
    CVertexData2D source(4, false);
    for (int i = 0; i < 4; ++i)
        source.SetPosition(i, float(i + 1), 0.0f);
    CVertexData2D target(3, false);
    // Source x values are 1 to 4. Vertices 1 and 2 of the target take the first two, so vertex 2
    // ends with x = 2; the target is not enlarged to hold the rest.
    source.CopyTransformedTo(target, 1, nullptr, 0, -1, false, nullptr); // four vertices into room for two
    float x = 0, y = 0;
    ASSERT_TRUE(target.GetPosition(2, x, y));
    EXPECT_EQ(x, 2.0f);
    source.CopyTransformedTo(target, 3, nullptr, 0, -1, false, nullptr); // no room at all
    source.CopyTransformedTo(target, -1, nullptr, 0, -1, false, nullptr);
    EXPECT_EQ(target.GetVerticesCount(), 3u);
}

TEST(VertexDataTest, CopyTransformedIntoItselfReadsEachVertexBeforeOverwritingIt)
{
    CVertexData2D data(5, false);
    for (int i = 0; i < 5; ++i)
        data.SetPosition(i, float(i), 0.0f);
    // Source and target overlap. A plain front to back loop would write 0 to vertex 1, read it
    // again for vertex 2 and spread 0 to the end; the expected x values are 0, 0, 1, 2, 3.
    data.CopyTransformedTo(data, 1, nullptr, 0, 4, false, nullptr); // shift up by one
    for (int i = 1; i < 5; ++i) {
        float x = 0, y = 0;
        ASSERT_TRUE(data.GetPosition(i, x, y));
        EXPECT_EQ(x, float(i - 1));
    }
}

TEST(VertexDataTest, CopyTransformedIntoOtherDataMatchesTheCopyWithinTheData)
{
    // Copies into other data take a loop of their own; copies within the data take the general one. Both must
    // write the same floats, bit for bit, for every run, matrix and unit choice.
    CVertexData2D source(8, false);
    // Values vary with the index in all four arrays, so a copy from the wrong vertex is seen. The
    // colour is summed as unsigned to stay clear of signed overflow.
    for (int i = 0; i < 8; ++i) {
        source.SetPosition3D(i, 0.37f * float(i) - 1.1f, 2.9f - 0.61f * float(i), 0.13f * float(i));
        source.SetVertexColor(i, int(0x80402010u + uint32_t(i) * 0x01030507u));
        source.SetTxCoordinates(i, 0.1f * float(i), 1.0f - 0.07f * float(i));
        source.SetTxUnitID(i, i % 3);
    }
    const glm::mat4 modelView = FromStored(MODEL_VIEW);
    const glm::mat4 projection = FromStored(PROJECTION);
    struct SCase {
        int first, count, targetIndex;
        const glm::mat4* pModelView;
        const glm::mat4* pProjection;
        bool bUnits;
    };
    // The fourth case copies vertices 2 to 7 onto themselves. The last one reads from 3 and writes
    // from 4, so it is clipped to four vertices and overlaps when done within the data; it must
    // still match the copy from an untouched source.
    const SCase cases[] = {{0, 4, 4, &modelView, &projection, true}, {0, 4, 4, &modelView, nullptr, false},
                           {1, 3, 5, nullptr, &projection, true},    {2, -1, 2, nullptr, nullptr, false},
                           {0, 2, 6, &modelView, &projection, false}, {3, 100, 4, &modelView, nullptr, true}};
    for (const SCase& c : cases) {
        CVertexData2D within(source);
        within.CopyTransformedTo(within, c.targetIndex, c.pModelView, c.first, c.count, c.bUnits, c.pProjection);
        CVertexData2D other(source);
        source.CopyTransformedTo(other, c.targetIndex, c.pModelView, c.first, c.count, c.bUnits, c.pProjection);
        // Whole arrays are compared, not just the run, so vertices outside it must also be equal.
        // memcmp is stricter than ==, as it tells 0 from -0.
        const size_t n = source.GetVerticesCount();
        auto same = [](const float* a, const float* b, size_t count) { return std::memcmp(a, b, count * 4) == 0; };
        EXPECT_TRUE(same(within.GetPositionsArray(), other.GetPositionsArray(), n * 3)) << c.first << " " << c.count;
        EXPECT_TRUE(same(within.GetColorsArray(), other.GetColorsArray(), n * 4)) << c.first << " " << c.count;
        EXPECT_TRUE(same(within.GetTxCoordinatesArray(), other.GetTxCoordinatesArray(), n * 2));
        EXPECT_TRUE(same(within.GetTxUnitIDsArray(), other.GetTxUnitIDsArray(), n));
    }
}

TEST(VertexDataTest, BoundsFollowTheMatrixAndTruncateTowardZero)
{
    CVertexData2D data(3, false);
    data.SetPosition(0, 1.0f, 2.0f);   // -> (18, 20)
    data.SetPosition(1, -3.0f, 4.0f);  // -> (16, 25)
    data.SetPosition(2, 0.25f, -7.0f); // -> (-10.5, 16.25)
    const glm::mat4 m = FromStored(MODEL_VIEW);
    TRect<int> bounds;
    // The smallest and largest x are -10.5 and 18, the smallest and largest y 16.25 and 25.
    // Truncation turns -10.5 into -10, so the rectangle can lie slightly inside the true bounds.
    data.GetBounds(bounds, &m, 0, -1);
    EXPECT_EQ(bounds, TRect<int>(-10, 16, 18, 25));
    data.GetBounds(bounds, &m, 1, 100);
    EXPECT_EQ(bounds, TRect<int>(-10, 16, 16, 25));
    // Left and top come from the translation (10, 20) while right and bottom are 0, so right -
    // left is -10 and the result must not be used as a size.
    data.GetBounds(bounds, &m, 3, 1);
    EXPECT_EQ(bounds, TRect<int>(10, 20, 0, 0)) << "an empty run gives the translation";
    data.GetBounds(bounds, nullptr, 3, 1);
    EXPECT_EQ(bounds, TRect<int>(0, 0, 0, 0));
    // Without a matrix the vertices have no effect on the result: left and top are the largest
    // int, right and bottom its negative. Left is then greater than right, so callers need a
    // matrix to get usable bounds.
    data.GetBounds(bounds, nullptr, 0, 3);
    EXPECT_EQ(bounds, TRect<int>(2147483647, 2147483647, -2147483647, -2147483647));
}

TEST(VertexDataTest, RevertForRenderTargetsSwapsTheBottomAndTopPairs)
{
    CVertexData2D data(5, false);
    const float quad[4][2] = {{0, 1}, {1, 1}, {0, 0}, {1, 0}};
    for (int i = 0; i < 4; ++i)
        data.SetTxCoordinates(i + 1, quad[i][0], quad[i][1]);
    // The swap exchanges vertices 1 and 3 and vertices 2 and 4, which for this quad turns v into 1
    // - v and leaves u alone. Starting at 1 shows that the index is honoured.
    data.RevertTxCoordinatesforRTT(1);
    const float expected[4][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    for (int i = 0; i < 4; ++i) {
        float u = 0, v = 0;
        ASSERT_TRUE(data.GetTxCoordinates(i + 1, u, v));
        EXPECT_EQ(u, expected[i][0]);
        EXPECT_EQ(v, expected[i][1]);
    }
    // Vertex 2 holds v = 0 and vertex 4 holds v = 1 by now, so a partial swap of the vertices that
    // exist would show up as v = 1 in vertex 2.
    data.RevertTxCoordinatesforRTT(2); // index + 3 is not a vertex
    float u = 0, v = 0;
    ASSERT_TRUE(data.GetTxCoordinates(2, u, v));
    EXPECT_EQ(v, 0.0f);
}

} // namespace
