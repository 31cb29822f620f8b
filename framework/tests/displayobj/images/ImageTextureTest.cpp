// The image's texture as filters use it: the natural size taken by an image without size, and the hold on a texture
// given as an object, which lasts until it is replaced or cleared (textures found by name: ImageAssetsTest).

#include <gtest/gtest.h>

#include "framework/displayobj/images/CImage.h"
#include "framework/tests/render/support/CTestTexture.h"

namespace libzarn {

namespace {

std::shared_ptr<ITexture> MakeBlankTexture(int width, int height)
{
    return std::make_shared<test::CTestTexture>(TSize<int>(width, height),
                                                std::vector<std::vector<unsigned char>>{{0}}, false, false, false);
}

TEST(ImageTexture, AnImageWithoutSizeTakesTheTexturesSize)
{
    auto spImage = CImage::Create();
    auto spTexture = MakeBlankTexture(40, 20);
    spImage->SetTexture(spTexture);
    EXPECT_EQ(spImage->GetSize(), TSize<int>(40, 20));
    EXPECT_EQ(spImage->GetTexture(), spTexture);
    EXPECT_EQ(spImage->GetColor(), SColor(0xFFFFFFFFu)) << "drawn untinted";

    spImage->SetTexture(MakeBlankTexture(10, 10));
    EXPECT_EQ(spImage->GetSize(), TSize<int>(40, 20)) << "a sized image keeps its size";

    // Its quad spans the size, with the whole texture.
    CVertexData2D quad(4, false);
    spImage->SetTexture(spTexture);
    spImage->CopyVertexDataTransformedTo(quad, 0, nullptr, false);
    float x = 0, y = 0, u = 0, v = 0;
    quad.GetPosition(1, x, y);
    quad.GetTxCoordinates(1, u, v);
    EXPECT_EQ(x, 40.0f);
    EXPECT_EQ(y, 20.0f);
    EXPECT_EQ(u, 1.0f);
    EXPECT_EQ(v, 1.0f);
}

TEST(ImageTexture, AGivenTextureIsKeptUntilItIsReplacedOrCleared)
{
    auto spImage = CImage::Create();
    auto* pImage = static_cast<IImage*>(spImage->QueryInterface(DISPLAY_OBJECT_INTERFACE_IMAGE));
    ASSERT_EQ(pImage, static_cast<IImage*>(spImage.get()));

    // Passed straight from its maker: the image is the texture's only owner.
    pImage->SetTexture(MakeBlankTexture(8, 8));
    std::weak_ptr<ITexture> wpTexture = pImage->GetTexture();
    EXPECT_TRUE(pImage->GetTexture()) << "kept by the image";
    pImage->SetKeepTextureStrongRef(true);
    pImage->SetKeepTextureStrongRef(false);
    EXPECT_TRUE(pImage->GetTexture()) << "the keep flag concerns textures found by name";

    // A new texture replaces it: the old one is let go.
    auto spTexture = MakeBlankTexture(8, 8);
    pImage->SetTexture(spTexture);
    EXPECT_TRUE(wpTexture.expired());
    EXPECT_EQ(spTexture.use_count(), 2);

    pImage->ClearTexture();
    EXPECT_FALSE(pImage->GetTexture());
    EXPECT_EQ(spTexture.use_count(), 1) << "cleared from both holds";

    pImage->SetKeepTextureStrongRef(true);
    pImage->SetTexture(spTexture);
    pImage->SetTexture(std::shared_ptr<ITexture>());
    EXPECT_FALSE(pImage->GetTexture());
    EXPECT_EQ(spTexture.use_count(), 1) << "an empty texture clears";
}

} // namespace

} // namespace libzarn
