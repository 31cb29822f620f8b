// The weak hold on a video driver: holders of one driver share a handle that lapses when the driver announces its
// destruction, and images, text fields and packed animations that drew with a driver may outlive it (their textures
// are then let go instead of being handed to the gone driver; the sanitizer build catches any call into it).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/assets/fonts/CTTFont.h"
#include "framework/displayobj/images/CImage.h"
#include "framework/displayobj/animations/CPackedFrameAnimation.h"
#include "framework/displayobj/text/CTextField.h"
#include "framework/displayobj/CVideoDriverHandle.h"
#include "framework/render/ColorFormat.h"
#include "framework/render/CRenderSupport.h"
#include "framework/tests/platform/metal/support/MetalTestSupport.h"
#include "framework/tests/support/KpafWriter.h"

namespace {

using libzarn::CImage;
using libzarn::CPackedFrameAnimation;
using libzarn::CRenderSupport;
using libzarn::CTextField;
using libzarn::CVideoDriverHandle;
using libzarn::CVideoDriverMetal;
using libzarn::ITexture;
using libzarn::metaltest::MetalDriverTest;

class VideoDriverHandleTest : public MetalDriverTest {
protected:
    std::unique_ptr<CVideoDriverMetal> MakeDriver()
    {
        auto driver = std::make_unique<CVideoDriverMetal>();
        EXPECT_TRUE(driver->Initialize(&m_window, &m_shared));
        return driver;
    }
};

TEST_F(VideoDriverHandleTest, HoldersShareAHandleThatLapsesWithTheDriver)
{
    EXPECT_FALSE(CVideoDriverHandle::Of(nullptr));
    auto driver = MakeDriver();
    auto first = CVideoDriverHandle::Of(driver.get());
    ASSERT_TRUE(first);
    EXPECT_EQ(CVideoDriverHandle::Of(driver.get()), first);
    EXPECT_EQ(first->Get(), driver.get());

    driver.reset();
    EXPECT_EQ(first->Get(), nullptr);
    // A texture handed over now is simply let go.
    std::vector<unsigned char> pixel{1, 2, 3, 255};
    std::shared_ptr<ITexture> texture = m_driver.AddTexture(pixel.data(), 1, 1, libzarn::ECF_A8R8G8B8, false, false,
                                                            false, false);
    ASSERT_TRUE(texture);
    std::weak_ptr<ITexture> watch = texture;
    first->GarbageTexture(std::move(texture));
    EXPECT_TRUE(watch.expired());

    // A later driver, even at the same address, gets a live handle of its own.
    auto next = MakeDriver();
    auto second = CVideoDriverHandle::Of(next.get());
    ASSERT_TRUE(second);
    EXPECT_NE(second, first);
    EXPECT_EQ(second->Get(), next.get());
}

TEST_F(VideoDriverHandleTest, ObjectsThatDrewWithADriverOutliveIt)
{
    std::shared_ptr<libzarn::CTTFont> font =
        libzarn::CTTFont::Create(std::string(KTV_DEJAVU_FONT_DIR) + "/DejaVuSans.ttf");
    ASSERT_TRUE(font) << "fonts-dejavu-core is installed";
    CTextField::SetFontResolver([font](const TKtvString<char>&) -> std::shared_ptr<libzarn::ITTFont> { return font; });

    auto driver = MakeDriver();
    auto support = std::make_unique<CRenderSupport>(driver.get());

    std::vector<unsigned char> pixels(4 * 4 * 4, 200);
    auto image = CImage::Create();
    image->SetKeepTextureStrongRef(true);
    image->SetTexture(driver->AddTexture(pixels.data(), 4, 4, libzarn::ECF_A8R8G8B8, false, false, false, false));
    ASSERT_TRUE(image->GetTexture());

    auto animation = CPackedFrameAnimation::Create();
    const std::vector<uint8_t> file = ktvtest::WriteSolidKpaf(4, 4, 10, 2);
    ASSERT_TRUE(animation->SetAnimationFileData(file.data(), file.size(), true));

    auto field = CTextField::Create();
    field->SetSize(48, 32);
    field->SetFont("DejaVuSans");
    field->SetFontSize(static_cast<unsigned short>(20));
    field->SetText("HH");

    ASSERT_TRUE(driver->BeginScene(false, false, false));
    support->StartRender();
    image->Render(support.get(), 1.0f);
    animation->Render(support.get(), 1.0f);
    field->Render(support.get(), 1.0f);
    support->FinishQuadBatch();
    EXPECT_TRUE(driver->EndScene());
    ASSERT_TRUE(field->GetTexture()) << "the text was drawn into a texture of the driver";

    support.reset();
    driver.reset();
    // Each lets its texture go without calling the gone driver.
    image.reset();
    animation.reset();
    field.reset();
    CTextField::SetFontResolver({});
}

} // namespace
