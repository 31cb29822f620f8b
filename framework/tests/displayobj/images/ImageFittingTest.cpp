// The fitting of a texture into an image's content rectangle: every scale type wider and narrower than the texture,
// odd centring differences, zero sides that must not divide, and the texture coordinates of flips, quarter turns and
// render targets, checked vertex by vertex.

#include <gtest/gtest.h>

#include "framework/displayobj/images/CImageFitting.h"

namespace libzarn {

namespace {

using Fit = CImageFitting::SFit;

// One row of the fitting table: the arguments of a single Fit call and the rectangle and texture
// coordinates it has to return. The expected values are listed as x0, x1, y0, y1, then uL, uR, vT,
// vB, so left and right come before top and bottom.
struct SFitCase {
    const char* name;
    eImageScaleType type;
    // Handed to Fit in this order. In the "padding offsets" row 10, 20, 100, 100, 200, 100 give x
    // 10 .. 110 and y 45 .. 95: the drawn height is 50, and half of the 50 left over is added to
    // the offset 20.
    int pl, pt, cw, ch, tw, th;
    Fit expected;
};

// The fit types shrink the rectangle and keep the whole texture: 200 x 100 in 100 x 100 is drawn
// 100 x 50, at y 0, 25 or 50 for start, center and end. The crop types keep the rectangle and
// narrow the coordinates instead: 100 of 200 texels show, so u covers 0.5, starting at 0, 0.25 or
// 0.5. Rows with a zero or negative side expect the content rectangle unchanged and the full 0 ..
// 1 range.
TEST(ImageFitting, PlacesEveryScaleType)
{
    // Content 100 x 100 with a 200 x 100 texture (the content is narrower) and with a 100 x 200 one (wider).
    const SFitCase cases[] = {
        {"fitxy", IMAGE_SCALE_FIT_XY, 0, 0, 100, 100, 200, 100, {0, 100, 0, 100, 0, 1, 0, 1}},
        {"centerinside", IMAGE_SCALE_CENTER_INSIDE, 0, 0, 100, 100, 200, 100, {0, 100, 0, 100, 0, 1, 0, 1}},
        {"fitcenter narrower", IMAGE_SCALE_FIT_CENTER, 0, 0, 100, 100, 200, 100, {0, 100, 25, 75, 0, 1, 0, 1}},
        {"fitcenter wider", IMAGE_SCALE_FIT_CENTER, 0, 0, 100, 100, 100, 200, {25, 75, 0, 100, 0, 1, 0, 1}},
        {"fitcenter odd", IMAGE_SCALE_FIT_CENTER, 0, 0, 101, 100, 100, 200, {25, 75, 0, 100, 0, 1, 0, 1}},
        {"fitstart narrower", IMAGE_SCALE_FIT_START, 0, 0, 100, 100, 200, 100, {0, 100, 0, 50, 0, 1, 0, 1}},
        {"fitstart wider", IMAGE_SCALE_FIT_START, 0, 0, 100, 100, 100, 200, {0, 50, 0, 100, 0, 1, 0, 1}},
        {"fitend narrower", IMAGE_SCALE_FIT_END, 0, 0, 100, 100, 200, 100, {0, 100, 50, 100, 0, 1, 0, 1}},
        {"fitend wider", IMAGE_SCALE_FIT_END, 0, 0, 100, 100, 100, 200, {50, 100, 0, 100, 0, 1, 0, 1}},
        {"centercrop narrower", IMAGE_SCALE_CENTER_CROP, 0, 0, 100, 100, 200, 100,
         {0, 100, 0, 100, 0.25f, 0.75f, 0, 1}},
        {"centercrop wider", IMAGE_SCALE_CENTER_CROP, 0, 0, 100, 100, 100, 200, {0, 100, 0, 100, 0, 1, 0.25f, 0.75f}},
        {"startcrop narrower", IMAGE_SCALE_START_CROP, 0, 0, 100, 100, 200, 100, {0, 100, 0, 100, 0, 0.5f, 0, 1}},
        {"startcrop wider", IMAGE_SCALE_START_CROP, 0, 0, 100, 100, 100, 200, {0, 100, 0, 100, 0, 1, 0, 0.5f}},
        {"endcrop narrower", IMAGE_SCALE_END_CROP, 0, 0, 100, 100, 200, 100, {0, 100, 0, 100, 0.5f, 1, 0, 1}},
        {"endcrop wider", IMAGE_SCALE_END_CROP, 0, 0, 100, 100, 100, 200, {0, 100, 0, 100, 0, 1, 0.5f, 1}},
        {"center odd difference", IMAGE_SCALE_CENTER, 0, 0, 11, 4, 4, 4, {3, 8, 0, 4, 0, 1, 0, 1}},
        {"center crops the middle", IMAGE_SCALE_CENTER, 0, 0, 50, 100, 100, 100,
         {0, 50, 0, 100, 0.25f, 0.75f, 0, 1}},
        {"padding offsets", IMAGE_SCALE_FIT_CENTER, 10, 20, 100, 100, 200, 100, {10, 110, 45, 95, 0, 1, 0, 1}},
        {"matching size", IMAGE_SCALE_FIT_START, 0, 0, 40, 20, 40, 20, {0, 40, 0, 20, 0, 1, 0, 1}},
        {"zero content height", IMAGE_SCALE_FIT_CENTER, 0, 0, 100, 0, 200, 100, {0, 100, 0, 0, 0, 1, 0, 1}},
        {"zero texture height", IMAGE_SCALE_CENTER_CROP, 0, 0, 100, 100, 200, 0, {0, 100, 0, 100, 0, 1, 0, 1}},
        {"negative content", IMAGE_SCALE_FIT_END, 0, 0, -5, 100, 200, 100, {0, -5, 0, 100, 0, 1, 0, 1}},
    };
    // Odd differences round down, but not alike. Fitcenter in 101 leaves 51 and starts at 25,
    // keeping its width of 50 (25 .. 75). Center with 4 in 11 leaves 7 and takes 3 off both sides,
    // so the picture becomes 5 wide (3 .. 8).
    for (const SFitCase& c : cases) {
        const Fit f = CImageFitting::Fit(c.type, c.pl, c.pt, c.cw, c.ch, c.tw, c.th);
        // Edges are compared exactly, so an offset rounded the other way fails; the texture
        // coordinates below get the usual float tolerance.
        EXPECT_EQ(f.x0, c.expected.x0) << c.name;
        EXPECT_EQ(f.x1, c.expected.x1) << c.name;
        EXPECT_EQ(f.y0, c.expected.y0) << c.name;
        EXPECT_EQ(f.y1, c.expected.y1) << c.name;
        EXPECT_FLOAT_EQ(f.uL, c.expected.uL) << c.name;
        EXPECT_FLOAT_EQ(f.uR, c.expected.uR) << c.name;
        EXPECT_FLOAT_EQ(f.vT, c.expected.vT) << c.name;
        EXPECT_FLOAT_EQ(f.vB, c.expected.vB) << c.name;
    }
}

// Words match whatever their case, but only as a whole.
TEST(ImageFitting, ParsesScaleTypeWordsWithoutCase)
{
    EXPECT_EQ(CImageFitting::ParseScaleTypeString("centercrop"), IMAGE_SCALE_CENTER_CROP);
    EXPECT_EQ(CImageFitting::ParseScaleTypeString("CenterCROP"), IMAGE_SCALE_CENTER_CROP);
    EXPECT_EQ(CImageFitting::ParseScaleTypeString("FITXY"), IMAGE_SCALE_FIT_XY);
    EXPECT_EQ(CImageFitting::ParseScaleTypeString("centerinside"), IMAGE_SCALE_CENTER_INSIDE);
    // One letter too many is no match, not even by prefix, and an unknown word falls back to
    // fitcenter instead of reporting an error.
    EXPECT_EQ(CImageFitting::ParseScaleTypeString("centercrops"), IMAGE_SCALE_FIT_CENTER);
    EXPECT_EQ(CImageFitting::ParseScaleTypeString(""), IMAGE_SCALE_FIT_CENTER);
}

// An orientation and the (u, v) pair expected at the four vertices, in the order bottom-left,
// bottom-right, top-left, top-right.
struct SOrientationCase {
    const char* name;
    CImageFitting::SOrientation orientation;
    float uv[4][2];
};

// The v range 0 .. 0.5 is off centre on purpose of telling two operations apart: flipV mirrors
// about the whole texture, v to 1 - v, so 0 .. 0.5 becomes 1 .. 0.5, while a reverted render
// target swaps the two ends and stays within 0 .. 0.5. The u range 0.25 .. 0.75 is symmetric, so
// there both operations would give the same numbers.
TEST(ImageFitting, FlipsAndTurnsTheTextureCoordinates)
{
    // The texture rectangle u 0.25 .. 0.75, v 0 .. 0.5 over the quad (1, 2) .. (3, 4).
    const Fit fit{1, 3, 2, 4, 0.25f, 0.75f, 0, 0.5f};
    // The "plain" row and the single-flag rows hold only while a default-constructed orientation
    // has its flags off.
    CImageFitting::SOrientation plain, flipU, flipV, cw, ccw, target, revertedTarget, flippedTarget;
    flipU.flipU = true;
    flipV.flipV = true;
    // Clockwise moves the texture's top-left corner (0.25, 0) to the quad's top-right vertex, the
    // last pair of its row; counter-clockwise moves it to the bottom-left, the first pair.
    cw.rotateCW = true;
    ccw.rotateCCW = true;
    target.renderTarget = true;
    revertedTarget.renderTarget = revertedTarget.rttReverted = true;
    // Both a flip and a turn are set, yet the row expects the plain coordinates, because
    // renderTarget takes precedence over them.
    flippedTarget.renderTarget = flippedTarget.flipU = flippedTarget.rotateCW = true;
    const SOrientationCase cases[] = {
        {"plain", plain, {{0.25f, 0.5f}, {0.75f, 0.5f}, {0.25f, 0}, {0.75f, 0}}},
        {"flip u", flipU, {{0.75f, 0.5f}, {0.25f, 0.5f}, {0.75f, 0}, {0.25f, 0}}},
        {"flip v", flipV, {{0.25f, 0.5f}, {0.75f, 0.5f}, {0.25f, 1}, {0.75f, 1}}},
        {"clockwise", cw, {{0.75f, 0.5f}, {0.75f, 0}, {0.25f, 0.5f}, {0.25f, 0}}},
        {"counter-clockwise", ccw, {{0.25f, 0}, {0.25f, 0.5f}, {0.75f, 0}, {0.75f, 0.5f}}},
        {"render target", target, {{0.25f, 0.5f}, {0.75f, 0.5f}, {0.25f, 0}, {0.75f, 0}}},
        {"reverted render target", revertedTarget, {{0.25f, 0}, {0.75f, 0}, {0.25f, 0.5f}, {0.75f, 0.5f}}},
        {"render target ignores flips and turns", flippedTarget,
         {{0.25f, 0.5f}, {0.75f, 0.5f}, {0.25f, 0}, {0.75f, 0}}},
    };
    // The same for all rows: an orientation changes texture coordinates and leaves the corners
    // where they are.
    const float positions[4][2] = {{1, 4}, {3, 4}, {1, 2}, {3, 2}};
    for (const SOrientationCase& c : cases) {
        // A new quad for each row, so that no coordinates from the row before can satisfy a check.
        CVertexData2D quad(4, false);
        CImageFitting::Apply(fit, c.orientation, quad);
        for (int i = 0; i < 4; ++i) {
            // None of the expected positions is 0, so a position that is not written back shows up
            // as a failure.
            float x = 0, y = 0, u = 0, v = 0;
            quad.GetPosition(i, x, y);
            quad.GetTxCoordinates(i, u, v);
            EXPECT_EQ(x, positions[i][0]) << c.name << " vertex " << i;
            EXPECT_EQ(y, positions[i][1]) << c.name << " vertex " << i;
            EXPECT_FLOAT_EQ(u, c.uv[i][0]) << c.name << " vertex " << i;
            EXPECT_FLOAT_EQ(v, c.uv[i][1]) << c.name << " vertex " << i;
        }
    }
}

} // namespace

} // namespace libzarn
