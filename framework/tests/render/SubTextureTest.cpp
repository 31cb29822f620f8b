/*
 * Checks how a texture cut from a region of a parent reports its size, maps unit coordinates into
 * the parent and fits quads to a frame. Textures come from CTexture::CreateFromTexture, usually on
 * a parent built by MakeRoot, and Map reads the mapping back one coordinate pair at a time.
 * Rotated regions are checked against a grid of numbers kept beside the texture, so no real image
 * data is needed. The frame cases send the vertices of MakeQuad through AdjustVertexData and
 * compare them with ExpectPositions.
 */
#include "framework/render/CSubTexture.h"
#include "framework/render/CVertexData2D.h"
#include "framework/tests/render/support/CTestTexture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using libzarn::CSubTexture;
using libzarn::CTexture;
using libzarn::CVertexData2D;
using libzarn::ITexture;
using libzarn::TRect;
using libzarn::TSize;
using libzarn::test::CTestTexture;

// A default rectangle stands for no frame: GetTextureFrame then returns false. Passed as a region,
// the same value selects the whole parent.
const TRect<int> NO_FRAME;

std::shared_ptr<CTestTexture> MakeRoot(int width, int height)
{
    return std::make_shared<CTestTexture>(TSize<int>(width, height), std::vector<std::vector<unsigned char>>{{0}},
                                          false, false, false);
}

// The parent coordinates of (u, v) after the texture's mapping.
std::pair<float, float> Map(ITexture& texture, float u, float v)
{
    float uv[2] = {u, v};
    texture.AdjustTexCoords(uv, 0, 1);
    return {uv[0], uv[1]};
}

// A 4-vertex quad of the framework's order with the standard texture coordinates.
CVertexData2D MakeQuad(float left, float top, float right, float bottom)
{
    // Vertices run bottom left, bottom right, top left, top right, with y growing downwards. The
    // expected positions in the frame tests are listed in this order.
    CVertexData2D quad(4, false);
    const float positions[4][2] = {{left, bottom}, {right, bottom}, {left, top}, {right, top}};
    const float coordinates[4][2] = {{0, 1}, {1, 1}, {0, 0}, {1, 0}};
    for (int i = 0; i < 4; ++i) {
        quad.SetPosition(i, positions[i][0], positions[i][1]);
        quad.SetTxCoordinates(i, coordinates[i][0], coordinates[i][1]);
    }
    return quad;
}

void ExpectPositions(const CVertexData2D& quad, const float (&expected)[4][2], const char* what)
{
    for (int i = 0; i < 4; ++i) {
        float x = 0, y = 0;
        ASSERT_TRUE(quad.GetPosition(i, x, y));
        EXPECT_EQ(x, expected[i][0]) << what << ", vertex " << i;
        EXPECT_EQ(y, expected[i][1]) << what << ", vertex " << i;
    }
}

TEST(SubTextureTest, EmptyRegionCoversTheWholeParent)
{
    auto root = MakeRoot(64, 32);
    // One empty side is enough: the second rectangle has width 0 but height 4, the third height 0
    // but width 17. The place of the empty rectangle plays no part.
    for (const TRect<int>& region : {TRect<int>(), TRect<int>(5, 5, 5, 9), TRect<int>(3, 7, 20, 7)}) {
        auto sub = CTexture::CreateFromTexture(root, region, NO_FRAME, false);
        ASSERT_TRUE(sub);
        EXPECT_EQ(sub->GetSize(), TSize<int>(64, 32));
        TRect<int> stored;
        ASSERT_TRUE(sub->GetTextureRegion(stored));
        EXPECT_EQ(stored, TRect<int>(0, 0, 64, 32));
        auto [u, v] = Map(*sub, 1.0f, 1.0f);
        EXPECT_FLOAT_EQ(u, 1.0f);
        EXPECT_FLOAT_EQ(v, 1.0f);
    }
}

TEST(SubTextureTest, RegionMapsTheUnitSquareIntoItsPartOfTheParent)
{
    auto root = MakeRoot(128, 128);
    auto sub = std::dynamic_pointer_cast<CSubTexture>(
        CTexture::CreateFromTexture(root, TRect<int>(32, 16, 96, 80), NO_FRAME, false));
    ASSERT_TRUE(sub);
    EXPECT_EQ(sub->GetSize(), TSize<int>(64, 64));
    EXPECT_EQ(sub->GetOriginalSize(), TSize<int>(64, 64)) << "without a frame the untrimmed size is the size";
    // Region edges are divided by the parent size: 32 / 128 = 0.25, 16 / 128 = 0.125, 96 / 128 =
    // 0.75, 80 / 128 = 0.625. The clipping rectangle holds the same numbers as smallest u, v, then
    // largest u, v.
    auto [u0, v0] = Map(*sub, 0.0f, 0.0f);
    auto [u1, v1] = Map(*sub, 1.0f, 1.0f);
    EXPECT_FLOAT_EQ(u0, 0.25f);
    EXPECT_FLOAT_EQ(v0, 0.125f);
    EXPECT_FLOAT_EQ(u1, 0.75f);
    EXPECT_FLOAT_EQ(v1, 0.625f);
    const glm::vec4& clip = sub->GetClippingRect();
    EXPECT_FLOAT_EQ(clip.x, 0.25f);
    EXPECT_FLOAT_EQ(clip.y, 0.125f);
    EXPECT_FLOAT_EQ(clip.z, 0.75f);
    EXPECT_FLOAT_EQ(clip.w, 0.625f);
    EXPECT_EQ(sub->GetRootTexture(), root.get());
    EXPECT_EQ(sub->GetDeviceTextureID(), root->GetDeviceTextureID());
}

TEST(SubTextureTest, NestedRegionsLandInTheInnermostRegionOfTheRoot)
{
    // Each region is relative to the texture it is cut from: level2 starts at root pixel (10 + 5,
    // 20 + 10), and level3 adds (0, 0) to that with a size of 10 x 5.
    auto root = MakeRoot(100, 100);
    auto level1 = CTexture::CreateFromTexture(root, TRect<int>(10, 20, 60, 70), NO_FRAME, false);
    auto level2 = CTexture::CreateFromTexture(level1, TRect<int>(5, 10, 25, 30), NO_FRAME, false);
    auto level3 = CTexture::CreateFromTexture(level2, TRect<int>(0, 0, 10, 5), NO_FRAME, false);
    ASSERT_TRUE(level3);
    // Root pixels (15, 30) to (25, 35).
    float coordinates[8] = {0, 1, 1, 1, 0, 0, 1, 0};
    level3->AdjustTexCoords(coordinates, 0, 4);
    const float expected[8] = {0.15f, 0.35f, 0.25f, 0.35f, 0.15f, 0.30f, 0.25f, 0.30f};
    for (int i = 0; i < 8; ++i)
        EXPECT_NEAR(coordinates[i], expected[i], 1e-6f) << i;
    EXPECT_EQ(level3->GetDeviceTextureID(), root->GetDeviceTextureID());
    EXPECT_TRUE(level3->IsValid());
    // The root object is still alive here, so it is Destroy that makes level3 invalid; validity
    // must follow the root's present state through all levels.
    root->Destroy();
    EXPECT_FALSE(level3->IsValid());
}

// An upright 3 x 2 image stored turned a quarter clockwise in an 8 x 6 parent, at (4, 1)-(6, 4).
class RotatedRegionTest : public ::testing::Test {
protected:
    static constexpr int W = 8, H = 6, UPRIGHT_W = 3, UPRIGHT_H = 2, LEFT = 4, TOP = 1;

    // Gives 1, 2, 3 and 11, 12, 13 for the two rows, so no pixel equals another, the background 0
    // or the -1 of Sample.
    static int Upright(int x, int y) { return 10 * y + x + 1; }

    RotatedRegionTest() : m_parent(W * H, 0)
    {
        // Upright x becomes the parent row, and upright y, counted backwards, the column. The top
        // left value 1 lands at parent pixel (5, 1), the bottom right value 13 at (4, 3).
        for (int y = 0; y < UPRIGHT_H; ++y)
            for (int x = 0; x < UPRIGHT_W; ++x)
                m_parent[(TOP + x) * W + LEFT + (UPRIGHT_H - 1 - y)] = Upright(x, y);
    }

    // The parent pixel a texture samples at (u, v), nearest.
    int Sample(ITexture& texture, float u, float v)
    {
        auto [pu, pv] = Map(texture, u, v);
        // A plain int conversion would turn -0.3 into pixel 0 and hide a mapping that leaves the
        // parent; floor gives -1, which the range check catches.
        const int px = int(std::floor(pu * W));
        const int py = int(std::floor(pv * H));
        if (px < 0 || px >= W || py < 0 || py >= H)
            return -1;
        return m_parent[py * W + px];
    }

    std::shared_ptr<CTestTexture> m_root = MakeRoot(W, H);
    std::vector<int> m_parent;
};

TEST_F(RotatedRegionTest, QuadOfTheUprightSizeShowsTheImageUpright)
{
    auto sub = CTexture::CreateFromTexture(m_root, TRect<int>(LEFT, TOP, LEFT + UPRIGHT_H, TOP + UPRIGHT_W), NO_FRAME,
                                           true);
    ASSERT_TRUE(sub);
    EXPECT_EQ(sub->GetSize(), TSize<int>(UPRIGHT_W, UPRIGHT_H));
    // Pixel centres keep rounding away from pixel borders. For x = 0, y = 0 the point (1/6, 1/4)
    // must fall in parent pixel (5, 1) and read 1.
    for (int y = 0; y < UPRIGHT_H; ++y)
        for (int x = 0; x < UPRIGHT_W; ++x)
            EXPECT_EQ(Sample(*sub, (x + 0.5f) / UPRIGHT_W, (y + 0.5f) / UPRIGHT_H), Upright(x, y)) << x << "," << y;
    // The clipping rectangle keeps the parent's orientation, (4, 1)-(6, 4), and is not turned with
    // the image.
    const glm::vec4& clip = std::dynamic_pointer_cast<CSubTexture>(sub)->GetClippingRect();
    EXPECT_FLOAT_EQ(clip.x, 4.0f / W);
    EXPECT_FLOAT_EQ(clip.y, 1.0f / H);
    EXPECT_FLOAT_EQ(clip.z, 6.0f / W);
    EXPECT_FLOAT_EQ(clip.w, 4.0f / H);
}

// The part's right edge of 3 fits the upright size 3 x 2 but not the stored 2 x 3, so the region
// has to be read in upright coordinates. Its first pixel is upright (1, 0), value 2, stored at
// parent pixel (5, 2).
TEST_F(RotatedRegionTest, RegionOfARotatedRegionIsTakenFromTheUprightImage)
{
    auto rotated = CTexture::CreateFromTexture(m_root, TRect<int>(LEFT, TOP, LEFT + UPRIGHT_H, TOP + UPRIGHT_W),
                                               NO_FRAME, true);
    // The right two columns of the upright image, as a scaled image's part would cut them.
    auto part = CTexture::CreateFromTexture(rotated, TRect<int>(1, 0, 3, 2), NO_FRAME, false);
    ASSERT_TRUE(part);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x)
            EXPECT_EQ(Sample(*part, (x + 0.5f) / 2, (y + 0.5f) / 2), Upright(1 + x, y)) << x << "," << y;
}

TEST(SubTextureTest, FrameGivesTheUntrimmedSize)
{
    auto root = MakeRoot(128, 128);
    // The frame is relative to the image's top left corner, hence the negative left and top. Its
    // width is 90 + 10 = 100 and its height 45 + 5 = 50, with 90 - 80 = 10 pixels trimmed at the
    // right.
    auto sub = CTexture::CreateFromTexture(root, TRect<int>(0, 0, 80, 40), TRect<int>(-10, -5, 90, 45), false);
    ASSERT_TRUE(sub);
    EXPECT_EQ(sub->GetSize(), TSize<int>(80, 40));
    EXPECT_EQ(sub->GetOriginalSize(), TSize<int>(100, 50));
    TRect<int> frame;
    ASSERT_TRUE(sub->GetTextureFrame(frame));
    EXPECT_EQ(frame, TRect<int>(-10, -5, 90, 45));
    auto plain = CTexture::CreateFromTexture(root, TRect<int>(0, 0, 80, 40), NO_FRAME, false);
    EXPECT_FALSE(plain->GetTextureFrame(frame));
}

TEST(SubTextureTest, QuadIsFittedToTheTrimForEachMode)
{
    // Trims of 6 (left), 14 (right), 4 (top) and 6 (bottom) pixels around an 80 x 40 image; drawn at scale 2.
    auto root = MakeRoot(128, 128);
    auto sub = CTexture::CreateFromTexture(root, TRect<int>(0, 0, 80, 40), TRect<int>(-6, -4, 94, 46), false);
    // Quad edges move inwards by trim times scale. Mode 0: left 6 x 2 = 12, right 200 - 14 x 2 =
    // 172, top 4 x 2 = 8, bottom 100 - 6 x 2 = 88. Mirroring swaps the two trims of an axis, so
    // mode 1 runs from 28 to 188. Mode 1 moves x alone, mode 2 y alone, mode 3 both.
    struct Case {
        int mode;
        float expected[4][2];
        const char* what;
    } cases[] = {
        {0, {{12, 88}, {172, 88}, {12, 8}, {172, 8}}, "trimmed image inside the untrimmed quad"},
        {1, {{28, 100}, {188, 100}, {28, 0}, {188, 0}}, "mirrored horizontally"},
        {2, {{0, 92}, {200, 92}, {0, 12}, {200, 12}}, "mirrored vertically"},
        {3, {{28, 92}, {188, 92}, {28, 12}, {188, 12}}, "mirrored both ways"},
        {4, {{0, 100}, {200, 100}, {0, 0}, {200, 0}}, "other flags: no trim"},
    };
    for (const Case& c : cases) {
        CVertexData2D quad = MakeQuad(0, 0, 200, 100);
        sub->AdjustVertexData(quad, 0, 4, c.mode);
        ExpectPositions(quad, c.expected, c.what);
        float u = 0, v = 0;
        // Vertex 1 starts at (1, 1), the region's far corner. Its mapped coordinates are the same
        // in each mode, since the mode affects positions alone.
        ASSERT_TRUE(quad.GetTxCoordinates(1, u, v));
        EXPECT_FLOAT_EQ(u, 80.0f / 128);
        EXPECT_FLOAT_EQ(v, 40.0f / 128);
    }
}

TEST(SubTextureTest, OnlyFramedQuadsMove)
{
    auto root = MakeRoot(128, 128);
    const float untouched[4][2] = {{0, 100}, {200, 100}, {0, 0}, {200, 0}};
    // No frame; a frame without width; a run that is not a quad.
    auto plain = CTexture::CreateFromTexture(root, TRect<int>(0, 0, 80, 40), NO_FRAME, false);
    auto flat = CTexture::CreateFromTexture(root, TRect<int>(0, 0, 80, 40), TRect<int>(3, -4, 3, 46), false);
    auto framed = CTexture::CreateFromTexture(root, TRect<int>(0, 0, 80, 40), TRect<int>(-6, -4, 94, 46), false);
    for (auto& [texture, count] : {std::pair{plain, 4}, std::pair{flat, 4}, std::pair{framed, 3}}) {
        CVertexData2D quad = MakeQuad(0, 0, 200, 100);
        texture->AdjustVertexData(quad, 0, count, 0);
        ExpectPositions(quad, untouched, "unmoved");
    }
    // A run beyond the vertices maps what exists and writes nothing outside.
    CVertexData2D quad = MakeQuad(0, 0, 200, 100);
    // The run names vertices 2 to 5 of a quad with 4. Vertex 3 shows that the existing part is
    // mapped, vertex 1 that nothing before the start changes.
    framed->AdjustVertexData(quad, 2, 4, 0);
    float u = 0, v = 0;
    ASSERT_TRUE(quad.GetTxCoordinates(3, u, v));
    EXPECT_FLOAT_EQ(u, 80.0f / 128);
    ASSERT_TRUE(quad.GetTxCoordinates(1, u, v));
    EXPECT_EQ(u, 1.0f);
}

TEST(SubTextureTest, RegionsOutsideTheParentAreRefused)
{
    auto root = MakeRoot(64, 32);
    // A refusal is a null pointer. Inverted edges, as in right 5 with left 10, are refused, unlike
    // equal edges, which select the whole parent. Right and bottom are exclusive, so 64 and 32
    // still fit below.
    for (const TRect<int>& region : {TRect<int>(-1, 0, 10, 10), TRect<int>(0, 0, 65, 10), TRect<int>(10, 10, 5, 20),
                                     TRect<int>(0, 30, 10, 33), TRect<int>(0, 10, 10, 5)})
        EXPECT_FALSE(CTexture::CreateFromTexture(root, region, NO_FRAME, false))
            << region.left << "," << region.top << "," << region.right << "," << region.bottom;
    EXPECT_TRUE(CTexture::CreateFromTexture(root, TRect<int>(0, 0, 64, 32), NO_FRAME, false));
    EXPECT_FALSE(CTexture::CreateFromTexture(MakeRoot(0, 32), TRect<int>(), NO_FRAME, false)) << "parent without area";
}

TEST(SubTextureTest, WithoutParentItKeepsTheDefaultsAndIsInvalid)
{
    // A null parent is not refused like a bad region: the caller gets an object and has to ask
    // IsValid. The region passed in is not kept, and coordinates pass through unchanged.
    auto sub = CTexture::CreateFromTexture(nullptr, TRect<int>(1, 2, 3, 4), TRect<int>(0, 0, 8, 8), true);
    ASSERT_TRUE(sub);
    EXPECT_FALSE(sub->IsValid());
    EXPECT_EQ(sub->GetDeviceTextureID(), nullptr);
    EXPECT_FALSE(sub->HasMipMaps());
    TRect<int> region;
    ASSERT_TRUE(sub->GetTextureRegion(region));
    EXPECT_EQ(region, TRect<int>(0, 0, 1, 1));
    EXPECT_EQ(sub->GetSize(), TSize<int>(0, 0));
    auto [u, v] = Map(*sub, 0.5f, 0.25f);
    EXPECT_EQ(u, 0.5f);
    EXPECT_EQ(v, 0.25f);
}

TEST(SubTextureTest, SamplingFlagsComeFromTheParentAndChangesAreMarked)
{
    auto root = std::make_shared<CTestTexture>(TSize<int>(4, 4), std::vector<std::vector<unsigned char>>{{0}}, true,
                                               true, false);
    auto sub = CTexture::CreateFromTexture(root, TRect<int>(), NO_FRAME, false);
    EXPECT_TRUE(sub->GetSmoothing());
    EXPECT_TRUE(sub->GetRepeat());
    EXPECT_FALSE(sub->HasSmoothingChanged());
    EXPECT_FALSE(sub->HasRepeatChanged());
    sub->SetSmoothing(true);
    EXPECT_FALSE(sub->HasSmoothingChanged()) << "the same value is no change";
    sub->SetSmoothing(false);
    sub->SetRepeat(false);
    EXPECT_FALSE(sub->GetSmoothing());
    EXPECT_TRUE(sub->HasSmoothingChanged());
    EXPECT_TRUE(sub->HasRepeatChanged());
    // Returning to the parent's value does not clear the mark: it records that the flag was
    // changed, not that it differs now.
    sub->SetSmoothing(true);
    EXPECT_TRUE(sub->HasSmoothingChanged()) << "the changed flag stays set";
}

TEST(SubTextureTest, SelfPointerNeedsAnOwningSharedPointer)
{
    auto root = MakeRoot(4, 4);
    auto sub = CTexture::CreateFromTexture(root, TRect<int>(), NO_FRAME, false);
    EXPECT_EQ(sub->GetSelfDisplayObjectPtr(), sub);
    // No shared pointer owns this stack object, so there is none to share and the call throws
    // instead of returning null.
    CSubTexture unowned(root, TRect<int>(), NO_FRAME, false);
    EXPECT_THROW(unowned.GetSelfDisplayObjectPtr(), std::bad_weak_ptr);
}

} // namespace
