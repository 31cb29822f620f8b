// Display objects that take resources by name from the shared assets manager: the hot zone of a loaded bitmap
// and the mask texture.

#include <gtest/gtest.h>

#include <memory>

#include "framework/assets/CAssetsManager.h"
#include "framework/render/ITexture.h"
#include "framework/tests/assets/support/CImageFixtures.h"
#include "framework/tests/assets/support/CRecordingWindowsHost.h"
#include "framework/tests/displayobj/support/CInputProbe.h"
#include "framework/tests/render/support/CTestTexture.h"
#include "framework/tests/render/support/CTestVideoDriver.h"
#include "shared/variant/CKtvVariant.h"

namespace {

using libzarn::CAssetsManager;
using libzarn::ITexture;
using libzarn::TSize;
using libzarn::test::CImageFixtures;
using ktvtest::CInputProbe;

// A host that lends its assets manager.
class CAssetsHost : public libzarn::test::CRecordingWindowsHost {
public:
    CAssetsManager* GetSharedAssetsManager() const override { return m_pAssets; }
    // Borrowed, not owned: null until the fixture's SetUp points it at its own manager.
    CAssetsManager* m_pAssets = nullptr;
};

class DisplayObjectSharedAssetsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_assets.Init(&m_driver));
        // The tests give their objects only a resource name, never the manager itself; the host
        // lends it through this pointer.
        m_host.m_pAssets = &m_assets;
        ASSERT_TRUE(m_assets.SetNonThreadedMode(true));
    }
    // Loads a 2x1 bitmap, black on the left and white on the right, under the id.
    void LoadBitmap(const char* pszID)
    {
        // A 24-bit row is padded to a multiple of four bytes: two pixels take 6 bytes, so the last
        // two zeros are padding, not a third pixel.
        const libzarn::test::Bytes bmp = CImageFixtures::MakeBmp(2, 1, 24, 0, {0, 0, 0, 255, 255, 255, 0, 0});
        CKtvBlob data;
        data.m_vecData.assign(bmp.begin(), bmp.end());
        int64_t llID = 0;
        ASSERT_EQ(m_assets.StartTransaction(llID), CAssetsManager::AR_OK);
        ASSERT_EQ(m_assets.EnqueueBitmap(llID, data, pszID, "", true), CAssetsManager::AR_QUEUED);
        ASSERT_EQ(m_assets.LoadQueue(llID, {}), CAssetsManager::AR_QUEUED);
        // The queued load finishes over frame events, so the loop plays the frames itself. The
        // limit of 10 makes a stalled load fail at the check below instead of hanging the test.
        for (int i = 0; i < 10 && m_assets.IsActiveTransaction(llID); ++i)
            m_assets.OnNextFrameEvent(nullptr);
        ASSERT_NE(m_assets.GetBitmap(pszID), nullptr);
    }

    CAssetsHost m_host;
    libzarn::test::CTestVideoDriver m_driver;
    // Declared last so that it is destroyed first, while the driver it was initialised with still
    // exists.
    CAssetsManager m_assets;
};

TEST_F(DisplayObjectSharedAssetsTest, HotZoneFromALoadedBitmapByName)
{
    LoadBitmap("hz");
    // The object has the bitmap's size, 2x1, so point (0, 0) falls on the black pixel and (1, 0)
    // on the white one.
    auto object = CInputProbe::Make("o", 0, 0, 2, 1);
    CKtvVariant definition;
    definition.AddToMap("hotzone", "hz");
    object->SetPropertiesAsVariant(definition);
    ASSERT_TRUE(object->IsHotZoneEnabled());
    EXPECT_FALSE(object->IsPointInHotZone({0, 0})) << "the black pixel is outside";
    EXPECT_TRUE(object->IsPointInHotZone({1, 0}));

    // A fresh object, so the zone enabled above cannot carry over into this check.
    auto unknown = CInputProbe::Make("u", 0, 0, 2, 1);
    CKtvVariant missing;
    missing.AddToMap("hotzone", "none");
    unknown->SetPropertiesAsVariant(missing);
    EXPECT_FALSE(unknown->IsHotZoneEnabled());
}

TEST_F(DisplayObjectSharedAssetsTest, MaskTextureByName)
{
    // One byte of pixel data is enough, as the test compares pointers and draws nothing.
    auto spMask = std::make_shared<libzarn::test::CTestTexture>(
        TSize<int>(4, 4), std::vector<std::vector<unsigned char>>{{0}}, false, false, false);
    m_assets.AddTexture("mask", spMask, "");
    auto object = CInputProbe::Make("o", 0, 0, 4, 4);
    CKtvVariant definition;
    definition.AddToMap("mask_texture", "mask");
    object->SetPropertiesAsVariant(definition);
    EXPECT_EQ(object->GetMaskTexture(), spMask);
    // The const overload returns the mask's name, the non-const one the texture, hence the cast.
    EXPECT_EQ(static_cast<const CInputProbe&>(*object).GetMaskTexture(), "mask");
    object->SetMaskTexture(std::string("none"));
    EXPECT_EQ(object->GetMaskTexture(), nullptr) << "an unknown name clears the mask";
    // The requested name is kept even though no texture was found for it.
    EXPECT_EQ(static_cast<const CInputProbe&>(*object).GetMaskTexture(), "none");
}

} // namespace
