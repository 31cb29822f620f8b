// The tournament logo of the registration popup through the real cached-assets loader and file cache from the
// sandbox's HTTPS service: a logo over https arrives and shows, closing takes it off the image and out of the
// assets manager, and addresses that are not https or too short are never asked for.

#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "framework/app/CBoss.h"
#include "framework/assets/CAssetsManager.h"
#include "framework/displayobj/images/CImage.h"
#include "pokerlib/tests/services/cachedfiles/support/CCachedFilesSandboxFixture.h"
#include "pokerlib/tests/support/CBroadcastWitness.h"
#include "pokerlib/tests/support/CViewHarnessModule.h"
#include "pokerlib/tests/ui/buyin/support/CMttBuyInDatabase.h"
#include "pokerlib/tests/ui/buyin/support/MttBuyInDefinition.h"
#include "pokerlib/ui/buyin/CKtvPokerMttBuyInPopup.h"

using MttPopup = ktvpokerlib::CKtvPokerMttBuyInPopup;

namespace {

// Owns one popup bound to a harness view, and a logo file name for this process. A test writes and
// routes the file with ServePng, puts an address into tournament 12 with SetImage, opens the popup
// and, where a load is expected, pumps messages until it has ended.
class MttBuyInPopupLogoSandboxTest : public ktvpokertest::CCachedFilesSandboxFixture {
protected:
    void SetUp() override
    {
        CCachedFilesSandboxFixture::SetUp();
        Start(false);
        CKtvPokerLibApplicationFactory::SetAppDatabase(m_spDatabase);
        // The same name serves as file name, CDN path and texture id. The process id in it keeps
        // test processes running side by side from asking for each other's logo.
        m_strName = "mttlogo" + std::to_string(getpid()) + ".png";
        ASSERT_TRUE(m_upHarness->Build(ktvpokertest::MttBuyInDefinition("mtt")));
        // Made once the database is in place: the popup finds its tables when it is made.
        m_spPopup = std::make_shared<MttPopup>();
        CKtvObject definitions = ktvpokertest::CViewHarnessModule::Definitions(ktvpokertest::MttBuyInDefinitions());
        ASSERT_TRUE(m_upHarness->Bind(m_spPopup, "mtt", &definitions));
    }
    void TearDown() override
    {
        // The popup goes before the harness that holds the view objects it is bound to, and both
        // go before the base fixture is torn down.
        m_spPopup.reset();
        m_upHarness.reset();
        // The assets manager is reached through a singleton and outlives the test, so a logo left
        // there by a failed check is removed by its id.
        if (libzarn::CAssetsManager* pAssets = libzarn::CBoss::GetInstance()->GetSharedAssetsManager())
            pAssets->RemoveTexture(TKtvString<char>(m_strName.c_str()), true);
        CCachedFilesSandboxFixture::TearDown();
    }
    // Writes the image first and adds the route last, so the service is not told of a file that is
    // still incomplete. A failed assertion in here ends this method but not the test that called
    // it.
    void ServePng()
    {
        const std::string strPath = scratch + "/png/" + m_strName;
        std::filesystem::create_directories(std::filesystem::path(strPath).parent_path());
        FILE* pFile = std::fopen(strPath.c_str(), "wb");
        ASSERT_NE(pFile, nullptr);
        png_structp pPng = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
        png_infop pInfo = png_create_info_struct(pPng);
        png_init_io(pPng, pFile);
        png_set_IHDR(pPng, pInfo, 8, 8, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                     PNG_FILTER_TYPE_DEFAULT);
        png_write_info(pPng, pInfo);
        // One row is 8 pixels of 4 bytes, 32 bytes in all. Every byte is equal, so the same buffer
        // can be written for each of the 8 rows.
        std::vector<png_byte> row(8 * 4, 0xC0);
        for (int y = 0; y < 8; ++y)
            png_write_row(pPng, row.data());
        png_write_end(pPng, nullptr);
        png_destroy_write_struct(&pPng, &pInfo);
        // Closing flushes what stdio still buffers; the route added next names a complete file.
        std::fclose(pFile);
        Route({"{\"method\":\"GET\",\"path\":" + ktvsandbox::CSandboxControl::Quote(CdnPath(m_strName)) +
               ",\"file\":" + ktvsandbox::CSandboxControl::Quote(strPath) + "}"});
    }
    void SetImage(const std::string& strUrl)
    {
        // The start lies far ahead and the closing 3600 seconds after it, so the registration is
        // open whenever the test runs. Tournament 12 is the id both tests open.
        m_spDatabase->m_tournaments.Update(
            ktvpokertest::Json(("{\"trid\":12,\"rules\":{\"tname\":\"Cup\",\"time\":4102444800,"
                                "\"registrationCloses\":4102448400,\"image\":" +
                                ktvsandbox::CSandboxControl::Quote(strUrl) + "}}")
                                   .c_str()),
            "rules", 0);
    }
    // Hands the window's messages to the popup until its logo load has ended (generous budget).
    bool WaitLoadEnded()
    {
        // 2000 rounds with a sleep of 10 ms give the load at least 20 seconds. A pump that fails
        // ends the wait at once.
        for (int i = 0; i < 2000; ++i) {
            if (!m_upHarness->Pump())
                return false;
            // Asked after the pump, because the end of the load reaches the popup through the
            // window's messages.
            if (!m_spPopup->IsLogoLoading())
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }
    libzarn::CImage* Logo() const
    {
        // Null when the object is not an image, so a test checks the result once before it uses
        // it.
        return dynamic_cast<libzarn::CImage*>(m_upHarness->Find("mttImageMttLogo").get());
    }

    std::shared_ptr<ktvpokertest::CMttBuyInDatabase> m_spDatabase = std::make_shared<ktvpokertest::CMttBuyInDatabase>();
    std::string m_strName;
    std::unique_ptr<ktvpokertest::CViewHarnessModule> m_upHarness = std::make_unique<ktvpokertest::CViewHarnessModule>();
    std::shared_ptr<MttPopup> m_spPopup;
};

TEST_F(MttBuyInPopupLogoSandboxTest, AnHttpsLogoArrivesShowsAndGoesWithTheClosing)
{
    ServePng();
    SetImage(base + m_strName);
    m_spPopup->Open(12, 0);
    ASSERT_TRUE(m_spPopup->GetVisible());
    // Read before the first pump, while the arrival of the logo cannot have been handled yet.
    EXPECT_TRUE(m_spPopup->IsLogoLoading());
    ASSERT_TRUE(WaitLoadEnded());
    ASSERT_NE(Logo(), nullptr);
    EXPECT_NE(Logo()->GetTexture(), nullptr);
    EXPECT_TRUE(Logo()->GetVisible());
    EXPECT_STREQ(m_spPopup->GetLogoTextureId().c_str(), m_strName.c_str());
    EXPECT_EQ(Gets(m_strName, 1).size(), 1u);

    ASSERT_TRUE(m_spPopup->Show(false));
    // The image has to let go of the texture first; the lookup in the assets manager below then
    // shows that the popup kept no hold on it either.
    EXPECT_EQ(Logo()->GetTexture(), nullptr);
    EXPECT_FALSE(Logo()->GetVisible());
    libzarn::CAssetsManager* pAssets = libzarn::CBoss::GetInstance()->GetSharedAssetsManager();
    ASSERT_NE(pAssets, nullptr);
    EXPECT_EQ(pAssets->GetTexture(TKtvString<char>(m_strName.c_str())), nullptr) << "nothing else held the logo";
}

TEST_F(MttBuyInPopupLogoSandboxTest, AddressesThatAreNotHttpsOrTooShortAreNeverAskedFor)
{
    ServePng();
    const std::string strHttp = "http" + base.substr(5) + m_strName;
    for (const std::string& strUrl : {strHttp, std::string("https://a.b/"), std::string("file:///etc/passwd")}) {
        SCOPED_TRACE(strUrl);
        SetImage(strUrl);
        m_spPopup->Open(12, 0);
        ASSERT_TRUE(m_spPopup->GetVisible());
        // The refusal must show directly after opening. The pump that follows gives a load started
        // by mistake the chance to put a texture on the image.
        EXPECT_FALSE(m_spPopup->IsLogoLoading());
        ASSERT_TRUE(m_upHarness->Pump());
        EXPECT_EQ(Logo()->GetTexture(), nullptr);
        ASSERT_TRUE(m_spPopup->Show(false));
    }
    // Of the three addresses the http one alone ends in the served name, so this looks for its
    // request; the other two are judged by the checks in the loop.
    EXPECT_TRUE(Gets(m_strName, 0).empty());
}

} // namespace
