// The image as a layout container: measuring by the texture (aspect kept under adjust view bounds, the offer taken
// by the stretched fit), an active area stretched over the parent's rectangle, the definition keys, areas that are
// ignored or reset, and a strong texture handed to the driver when the image was its last holder.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "framework/displayobj/images/CImage.h"
#include "framework/displayobj/CMeasureConstraint.h"
#include "framework/render/CRenderSupport.h"
#include "framework/tests/render/support/CTestTexture.h"
#include "framework/tests/render/support/CTestVideoDriver.h"
#include "shared/defparser/CKtvDefinitionParser2.h"

namespace libzarn {

namespace {

using MC = CMeasureConstraint;

// The pixel data is a single zero byte whatever the size, which is enough because these tests look
// at sizes and areas and never at pixels. The caller gets the first reference, so it decides with
// its own local when the texture may die.
std::shared_ptr<ITexture> MakeImageTexture(int width, int height)
{
    return std::make_shared<test::CTestTexture>(TSize<int>(width, height),
                                                std::vector<std::vector<unsigned char>>{{0}}, false, false, false);
}

// Counts the length itself, so the text must end in a null character. The result is returned by
// value and does not depend on the parser, which ends with this function.
CKtvVariant Json(const char* text)
{
    CKtvVariant out;
    ktvdefparser::CKtvDefinitionParser2 parser(text, static_cast<int>(std::char_traits<char>::length(text)), {}, {});
    parser.ParseJson(out);
    return out;
}

// The cast is unchecked: it holds because the factory called is that of CImage itself.
std::shared_ptr<CImage> ImageOf(const char* json)
{
    return std::static_pointer_cast<CImage>(CImage::CreateWithInit(Json(json)));
}

// The specs are either packed by MC::Make from a size and a mode, or a plain 0 for an unspecified
// offer. The last two numbers are the expected sizes with any other bits of the measured value
// masked off.
struct SMeasureCase {
    const char* name;
    const char* definition;
    int widthSpec, heightSpec;
    int width, height;
};

TEST(Image, MeasuresByTheTexture)
{
    // The texture is 200 by 100. Under adjust view bounds an offer of 100 by 100 halves the width,
    // so the height follows to 50. The unspecified stretched fit has nothing to fill and keeps 3 +
    // 3 = 6 of padding. The active area's last two numbers are a width and a height: read as right
    // and bottom edges, [10, 10, 30, 20] would measure 20 by 10 instead of 30 by 20.
    const SMeasureCase cases[] = {
        {"adjust view bounds keeps the aspect", R"({"adjustViewBounds": true})", MC::Make(100, MC::AT_MOST),
         MC::Make(100, MC::AT_MOST), 100, 50},
        {"fitxy takes an exact offer", R"({"scaletype": "fitxy"})", MC::Make(70, MC::EXACTLY),
         MC::Make(30, MC::EXACTLY), 70, 30},
        {"fitxy takes an at most offer", R"({"scaletype": "fitxy"})", MC::Make(70, MC::AT_MOST),
         MC::Make(30, MC::AT_MOST), 70, 30},
        {"fitxy unspecified is its padding", R"({"scaletype": "fitxy", "padding": 3})", 0, 0, 6, 6},
        {"fitcenter unspecified is the texture", R"({})", 0, 0, 200, 100},
        {"rotation exchanges the sides", R"({"rotateTextureCW": true})", 0, 0, 100, 200},
        {"active area", R"({"active_area": [10, 10, 30, 20]})", 0, 0, 30, 20},
    };
    for (const SMeasureCase& c : cases) {
        auto image = ImageOf(c.definition);
        // An image without size takes the texture's size in SetTexture. Giving it another size
        // first keeps that from being mistaken for the result of OnMeasure.
        image->SetSize(1, 1);
        auto texture = MakeImageTexture(200, 100);
        image->SetTexture(texture);
        image->OnMeasure(c.widthSpec, c.heightSpec);
        EXPECT_EQ(image->GetMeasuredWidth() & MC::MEASURED_SIZE_MASK, c.width) << c.name;
        EXPECT_EQ(image->GetMeasuredHeight() & MC::MEASURED_SIZE_MASK, c.height) << c.name;
    }
    // With neither a texture nor padding, an unspecified offer leaves nothing to measure.
    auto empty = CImage::Create();
    empty->OnMeasure(0, 0);
    EXPECT_EQ(empty->GetMeasuredWidth(), 0) << "no texture, no size";
}

TEST(Image, StretchesTheActiveAreaOverTheParentsRectangle)
{
    auto image = ImageOf(R"({"scale_area_design_width": 0})");
    auto texture = MakeImageTexture(40, 40);
    image->SetTexture(texture);
    image->SetActiveArea(TRect<int>(10, 10, 30, 30));
    ASSERT_EQ(image->GetActiveArea(), TRect<int>(10, 10, 30, 30));
    // The active area is 20 wide and the parent's rectangle 40, so the scale is 2 and the whole 40
    // pixel texture becomes 80. The area starts 10 pixels into the texture, 20 after scaling, so
    // the image begins at 100 - 20 = 80 and its margins reach outside the rectangle.
    image->Layout(100, 100, 140, 140);
    EXPECT_EQ(image->GetPos(), TPoint<int>(80, 80));
    EXPECT_EQ(image->GetSize(), TSize<int>(80, 80));
}

TEST(Image, ResetsOrIgnoresAreasOutsideTheTexture)
{
    auto image = CImage::Create();
    auto texture = MakeImageTexture(40, 20);
    image->SetTexture(texture);
    // An edge past the texture, a negative edge and an area without width each clear the active
    // area, while one that covers the texture exactly is still within it.
    const struct {
        TRect<int> area;
        TRect<int> kept;
    } active[] = {
        {TRect<int>(0, 0, 41, 10), TRect<int>()},
        {TRect<int>(-1, 0, 10, 10), TRect<int>()},
        {TRect<int>(5, 5, 5, 10), TRect<int>()},
        {TRect<int>(0, 0, 40, 20), TRect<int>(0, 0, 40, 20)},
    };
    for (const auto& c : active) {
        // A valid area goes in first, so that an empty result proves a reset and not merely a
        // refusal of the new value.
        image->SetActiveArea(TRect<int>(1, 1, 2, 2));
        image->SetActiveArea(c.area);
        EXPECT_EQ(image->GetActiveArea(), c.kept);
    }
    image->SetActiveArea(TRect<int>(0, 0, 40, 20));
    // Unlike the areas above, one whose right and bottom lie before its left and top leaves the
    // earlier area standing.
    image->SetActiveArea(TRect<int>(10, 10, 5, 5));
    EXPECT_EQ(image->GetActiveArea(), TRect<int>(0, 0, 40, 20)) << "an inverted area is ignored";

    image->SetScaleArea(TRect<int>(10, 5, 30, 15));
    EXPECT_EQ(image->GetScaleArea(), TRect<int>(10, 5, 30, 15));
    // The scale area follows another rule than the active area: a right edge of 50 on a texture 40
    // wide is refused and the previous area stays, where the active area would be emptied.
    image->SetScaleArea(TRect<int>(10, 5, 50, 15));
    EXPECT_EQ(image->GetScaleArea(), TRect<int>(10, 5, 30, 15)) << "past the texture: ignored";
    image->SetScaleArea(TRect<int>(-4, 5, 30, 15));
    EXPECT_EQ(image->GetScaleArea(), TRect<int>(10, 5, 30, 15)) << "negative: ignored";
}

TEST(Image, ReadsItsDefinitionKeys)
{
    // The scale type is spelled in mixed case on purpose, since its name is matched without regard
    // to case.
    auto image = ImageOf(R"({"rotateTextureCW": true, "rotateTextureCCW": true, "flipTextureV": true,
                             "scaletype": "CENTERcrop", "bwStateOn": true, "keepTextureStrongRef": true})");
    EXPECT_FALSE(image->GetRotateTextureCW());
    EXPECT_TRUE(image->GetRotateTextureCCW()) << "both given: counter-clockwise only";
    EXPECT_TRUE(image->GetFlipTextureV());
    EXPECT_EQ(image->GetScaleType(), IMAGE_SCALE_CENTER_CROP);
    EXPECT_TRUE(image->GetBlackWhiteState());
    EXPECT_TRUE(image->GetKeepTextureStrongRef());

    // Three values of the wrong kind or length. The two areas merely have to be survived; the
    // scale type must stay at its default.
    auto other = ImageOf(R"({"scaletype": 5, "scale_area": [1, 2, 3], "active_area": "x"})");
    EXPECT_EQ(other->GetScaleType(), IMAGE_SCALE_FIT_CENTER) << "not a string: ignored";

    auto named = ImageOf(R"({"texture": "table/felt.png"})");
    std::string name;
    named->GetTextureName(name);
    EXPECT_EQ(name, "table/felt.png") << "kept though no texture of that name is loaded";
    EXPECT_FALSE(named->GetTexture());

    auto adjusting = CImage::Create();
    // The stretched fit would ignore the aspect that adjust view bounds has to keep, so switching
    // the latter on moves the scale type back to the centred fit.
    adjusting->SetScaleType(IMAGE_SCALE_FIT_XY);
    adjusting->SetAdjustViewBounds(true);
    EXPECT_EQ(adjusting->GetScaleType(), IMAGE_SCALE_FIT_CENTER);
    adjusting->SetScaleAreaDesignedHeight(600);
    EXPECT_EQ(adjusting->GetScaleAreaDesignedWidth(), 0);
    // The two designed sizes exclude each other: the height of 600 set just before falls to 0 as
    // soon as a width is given.
    adjusting->SetScaleAreaDesignedWidth(1024);
    EXPECT_EQ(adjusting->GetScaleAreaDesignedHeight(), 0);
}

TEST(Image, ANewTextureDropsTheScaleAreaTheSameOneKeepsIt)
{
    auto image = CImage::Create();
    auto texture = MakeImageTexture(40, 20);
    image->SetTexture(texture);
    // Left and right are both 10, so the area has no width, yet it is accepted; an active area of
    // that shape would be reset.
    image->SetScaleArea(TRect<int>(10, 10, 10, 20));
    image->SetTexture(texture);
    EXPECT_EQ(image->GetScaleArea(), TRect<int>(10, 10, 10, 20));
    // Same dimensions as the first texture, so it is the change of object, not of size, that drops
    // the scale area.
    auto other = MakeImageTexture(40, 20);
    image->SetTexture(other);
    EXPECT_EQ(image->GetScaleArea(), TRect<int>());

    // A texture with a padded size maps its coordinates into the used part.
    image->SetTextureCoords(1, 1.0f, 1.0f);
    EXPECT_TRUE(image->IsVertexDataChanged());
}

TEST(Image, HandsAStrongTextureItLastHeldToTheDriver)
{
    // Declared before the support and the image, so it is destroyed after both; the support keeps
    // using the address it is given.
    test::CTestVideoDriver driver;
    CRenderSupport support(&driver);
    std::weak_ptr<ITexture> weak;
    {
        auto image = CImage::Create();
        image->SetKeepTextureStrongRef(true);
        auto texture = MakeImageTexture(8, 8);
        weak = texture;
        image->SetTexture(texture);
        // Without this the local would still own the texture when the image dies, and the image
        // would not be its last holder. The weak pointer watches without owning.
        texture.reset();
        support.StartRender();
        image->Render(&support, 1.0f);
        support.FinishQuadBatch();
        EXPECT_FALSE(weak.expired());
    }
    // Destroyed on the render side, not by the image's destructor.
    EXPECT_FALSE(weak.expired()) << "waiting in the driver's garbage";
}

} // namespace

} // namespace libzarn
