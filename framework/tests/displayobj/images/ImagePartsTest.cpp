// The image's stretched parts: the cells a scale area cuts (three or nine, regions in texture pixels), border cells
// that keep their size while the middle stretches, and the shrinking when the borders do not fit.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "framework/displayobj/images/CImage.h"
#include "framework/tests/render/support/CTestTexture.h"

namespace libzarn {

namespace {

// A texture that matters only for its size: one byte takes the place of the pixels, as the tests
// here check cells, sizes and colours and draw nothing.
std::shared_ptr<ITexture> MakeTexture(int width, int height)
{
    return std::make_shared<test::CTestTexture>(TSize<int>(width, height),
                                                std::vector<std::vector<unsigned char>>{{0}}, false, false, false);
}

// Where a cell must lie inside the image. For a hidden cell only the visibility is compared, so
// its four numbers just show where the collapsed cell would be.
struct SCellExpectation {
    int x, y, width, height;
    bool visible;
};

// One layout to check. The area is left, top, right, bottom in texture pixels, and the cells run
// row by row from the top left. An area without width cuts the texture into three rows, one
// without height into three columns, and one with both into nine cells.
struct SPartsCase {
    const char* name;
    TSize<int> texture;
    TRect<int> area;
    TSize<int> image;
    std::vector<SCellExpectation> cells;
};

// A three-patch scales its caps with the side it does not stretch: the vertical one is 20 wide
// from 40 texels, so its 10-texel caps become 5 and the middle takes 90 of 100; the horizontal one
// is 80 high from 40, so 10 becomes 20. A nine-patch keeps its borders in texture pixels: 20 left
// and 60 - 40 = 20 right leave 60 of 100 to the middle.
TEST(ImageParts, LaysOutBordersAndStretchesTheMiddle)
{
    // Borders that do not fit share the space in proportion: 20 and 21 in 30 give 20 * 30 / 41 =
    // 14.6, rounded to 15, and the other border gets the remaining 15. With a height of 21,
    // borders of 10 and 10 leave one pixel, which the top row takes to become 11 while the middle
    // row is hidden.
    const SPartsCase cases[] = {
        {"vertical three-patch", {40, 40}, {10, 10, 10, 30}, {20, 100},
         {{0, 0, 20, 5, true}, {0, 5, 20, 90, true}, {0, 95, 20, 5, true}}},
        {"horizontal three-patch", {40, 40}, {10, 10, 30, 10}, {200, 80},
         {{0, 0, 20, 80, true}, {20, 0, 160, 80, true}, {180, 0, 20, 80, true}}},
        {"nine-patch", {60, 60}, {20, 10, 40, 50}, {100, 80},
         {{0, 0, 20, 10, true}, {20, 0, 60, 10, true}, {80, 0, 20, 10, true},
          {0, 10, 20, 60, true}, {20, 10, 60, 60, true}, {80, 10, 20, 60, true},
          {0, 70, 20, 10, true}, {20, 70, 60, 10, true}, {80, 70, 20, 10, true}}},
        {"borders 20 and 20 in 30 shrink to 15", {60, 60}, {20, 10, 40, 50}, {30, 80},
         {{0, 0, 15, 10, true}, {15, 0, 0, 10, false}, {15, 0, 15, 10, true},
          {0, 10, 15, 60, true}, {15, 10, 0, 60, false}, {15, 10, 15, 60, true},
          {0, 70, 15, 10, true}, {15, 70, 0, 10, false}, {15, 70, 15, 10, true}}},
        {"borders 20 and 21 in 30: 15 and 15", {61, 60}, {20, 10, 40, 50}, {30, 80},
         {{0, 0, 15, 10, true}, {15, 0, 0, 10, false}, {15, 0, 15, 10, true},
          {0, 10, 15, 60, true}, {15, 10, 0, 60, false}, {15, 10, 15, 60, true},
          {0, 70, 15, 10, true}, {15, 70, 0, 10, false}, {15, 70, 15, 10, true}}},
        {"a one-pixel middle row goes to the top row", {60, 60}, {20, 10, 40, 50}, {100, 21},
         {{0, 0, 20, 11, true}, {20, 0, 60, 11, true}, {80, 0, 20, 11, true},
          {0, 11, 20, 0, false}, {20, 11, 60, 0, false}, {80, 11, 20, 0, false},
          {0, 11, 20, 10, true}, {20, 11, 60, 10, true}, {80, 11, 20, 10, true}}},
    };
    for (const SPartsCase& c : cases) {
        auto image = CImage::Create();
        image->SetSize(c.image.width, c.image.height);
        auto texture = MakeTexture(c.texture.width, c.texture.height);
        image->SetTexture(texture);
        // The area comes after the texture, because setting a texture drops the parts.
        image->SetScaleArea(c.area);
        const auto& parts = image->GetScaledParts();
        // Must stop the test on a mismatch, since the loop below indexes the expected cells by
        // part number.
        ASSERT_EQ(parts.size(), c.cells.size()) << c.name;
        for (size_t i = 0; i < parts.size(); ++i) {
            const SCellExpectation& e = c.cells[i];
            EXPECT_EQ(parts[i]->GetVisible(), e.visible) << c.name << " part " << i;
            // A collapsed cell has no area to show, so its position and size are left unchecked.
            if (!e.visible)
                continue;
            EXPECT_EQ(parts[i]->GetPos(), TPoint<int>(e.x, e.y)) << c.name << " part " << i;
            EXPECT_EQ(parts[i]->GetSize(), TSize<int>(e.width, e.height)) << c.name << " part " << i;
        }
    }
}

// One image is carried through a series of changes, so the checks depend on their order: the flip
// is tested at the width of 120 set just before it.
TEST(ImageParts, CellsShowTheirRegionAndFollowTheImage)
{
    auto image = CImage::Create();
    image->SetSize(100, 80);
    auto texture = MakeTexture(60, 60);
    image->SetTexture(texture);
    image->SetScaleArea(TRect<int>(20, 10, 40, 50));
    ASSERT_EQ(image->GetScaledParts().size(), 9u);
    // The sub-texture has the size of the region cut out, (40 - 20) x (50 - 10) = 20 x 40, not
    // that of the 60 x 60 cell it is stretched over.
    EXPECT_EQ(image->GetScaledParts()[4]->GetTexture()->GetSize(), TSize<int>(20, 40)) << "the centre cell";
    EXPECT_EQ(image->GetScaledParts()[8]->GetTexture()->GetSize(), TSize<int>(20, 10)) << "the bottom-right cell";

    // Set once the cells exist, so the values have to reach parts that are already laid out.
    image->SetColor(SColor(0xFF336699u));
    image->SetBlackWhiteState(true);
    for (const auto& part : image->GetScaledParts()) {
        EXPECT_EQ(part->GetColor(), SColor(0xFF336699u));
        EXPECT_TRUE(part->GetBlackWhiteState());
        EXPECT_TRUE(part->GetKeepTextureStrongRef()) << "cells hold their sub-textures";
    }
    image->SetSize(120, 80);
    // The right column keeps its 20 pixels, so it moves from 80 to 120 - 20 = 100.
    EXPECT_EQ(image->GetScaledParts()[2]->GetPos(), TPoint<int>(100, 0)) << "re-laid out on resize";
    image->SetFlipTextureU(true);
    // Part 0 stays the texture's top-left region and only its place changes, to 120 - 20 = 100;
    // the order of the list is not mirrored.
    EXPECT_EQ(image->GetScaledParts()[0]->GetPos(), TPoint<int>(100, 0)) << "a flip mirrors the columns";

    image->SetScaleArea(TRect<int>());
    EXPECT_TRUE(image->GetScaledParts().empty());
    // Gives the image parts again; without this the list would still be empty and the last check
    // would prove nothing.
    image->SetScaleArea(TRect<int>(10, 10, 10, 30));
    // The same size as before, so it is the change of texture that drops the parts, not a change
    // of dimensions.
    auto other = MakeTexture(60, 60);
    image->SetTexture(other);
    EXPECT_TRUE(image->GetScaledParts().empty()) << "a new texture drops the parts";
}

} // namespace

} // namespace libzarn

namespace libzarn {

namespace {

// The patch holds two lists of four sizes, columns and rows, and the fifth size is what the
// texture has left: 100 - (10 + 20 + 30 + 20) = 20. In the 200-wide row the first, third and fifth
// columns keep 10 + 30 + 20 = 60, and the other two share the remaining 140 as 70 each.
TEST(ImageParts, A25PatchStretchesItsSecondAndFourthCells)
{
    CKtvVariant patch, columns, rows;
    for (int v : {10, 20, 30, 20}) {
        columns.AddToVector(v);
        rows.AddToVector(v);
    }
    patch.AddToVector(columns);
    patch.AddToVector(rows);
    const struct {
        const char* name;
        int width;
        int x[5];
        int w[5];
    } cases[] = {
        {"wide", 200, {0, 10, 80, 110, 180}, {10, 70, 30, 70, 20}},
        {"narrower than the fixed columns", 40, {0, 5, 5, 35, 35}, {5, 0, 30, 0, 15}},
    };
    for (const auto& c : cases) {
        auto image = CImage::Create();
        image->SetSize(c.width, 100);
        auto texture = std::make_shared<test::CTestTexture>(
            TSize<int>(100, 100), std::vector<std::vector<unsigned char>>{{0}}, false, false, false);
        image->SetTexture(texture);
        image->SetArea25Patch(patch);
        const auto& parts = image->GetScaledParts();
        ASSERT_EQ(parts.size(), 25u) << c.name;
        // The first five parts are the top row, so the part index is also the column.
        for (int column = 0; column < 5; ++column) {
            const auto& part = parts[size_t(column)];
            // A column squeezed to no width is hidden, and its position is then not compared.
            EXPECT_EQ(part->GetVisible(), c.w[column] > 0) << c.name << " column " << column;
            if (c.w[column] > 0) {
                EXPECT_EQ(part->GetPosX(), c.x[column]) << c.name << " column " << column;
                EXPECT_EQ(part->GetWidth(), c.w[column]) << c.name << " column " << column;
            }
        }
    }

    // Sums past the texture, negative entries and other shapes change nothing.
    auto image = CImage::Create();
    auto texture = std::make_shared<test::CTestTexture>(TSize<int>(50, 50),
                                                        std::vector<std::vector<unsigned char>>{{0}}, false, false,
                                                        false);
    image->SetTexture(texture);
    image->SetArea25Patch(patch);
    EXPECT_TRUE(image->GetScaledParts().empty()) << "80 of 50 pixels";
    // Holds the columns list alone, where a patch needs the rows as well.
    CKtvVariant wrong;
    wrong.AddToVector(columns);
    image->SetArea25Patch(wrong);
    EXPECT_TRUE(image->GetScaledParts().empty());
}

} // namespace

} // namespace libzarn

namespace libzarn {

namespace {

// The colour change of a three-patch runs over the middle part, and a cap takes the colour of the
// image edge it sits on. Vertex 1 is the bottom-right corner: in the vertical patch the bottom cap
// gets it on both right vertices, 1 and 3, so that the cap's upper edge meets the middle's lower
// edge in the same colour; in the horizontal one the right cap gets it on both bottom vertices, 0
// and 1.
TEST(ImageParts, AThreePatchCarriesVertexColoursOnItsMiddle)
{
    const struct {
        const char* name;
        TRect<int> area;
        // For image vertex 1 (bottom-right): the cap part and its two vertices.
        int cap, capVertices[2];
    } cases[] = {
        {"vertical", {0, 10, 0, 30}, 2, {1, 3}},
        {"horizontal", {10, 0, 30, 0}, 2, {0, 1}},
    };
    for (const auto& c : cases) {
        auto image = CImage::Create();
        image->SetSize(40, 40);
        auto texture = std::make_shared<test::CTestTexture>(
            TSize<int>(40, 40), std::vector<std::vector<unsigned char>>{{0}}, false, false, false);
        image->SetTexture(texture);
        image->SetScaleArea(c.area);
        ASSERT_EQ(image->GetScaledParts().size(), 3u) << c.name;
        // Set after the area, so the colour must be passed on to existing parts.
        image->SetVertexColor(1, SColor(0xFF00FF00u));
        const auto& parts = image->GetScaledParts();
        EXPECT_EQ(uint32_t(parts[1]->GetVertexColor(1)), 0xFF00FF00u) << c.name << " middle";
        for (int v : c.capVertices)
            EXPECT_EQ(uint32_t(parts[size_t(c.cap)]->GetVertexColor(v)), 0xFF00FF00u) << c.name << " cap " << v;
        // Part 0 is the top or left cap, which does not touch the bottom-right corner and so stays
        // white.
        EXPECT_EQ(uint32_t(parts[0]->GetVertexColor(1)), 0xFFFFFFFFu) << c.name << " the other cap keeps its colour";
    }
}

} // namespace

} // namespace libzarn
