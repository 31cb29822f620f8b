// The casino tile's icons through the real cached-assets loader and file cache from the sandbox's HTTPS service:
// an icon that arrives is set from the assets manager, a missing one ends its load without a new attempt until the
// next opening, which asks for it once more and sets the loaded icon at once.

#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "framework/app/CBoss.h"
#include "framework/assets/CAssetsManager.h"
#include "framework/displayobj/images/CImage.h"
#include "pokerlib/tests/services/cachedfiles/support/CCachedFilesSandboxFixture.h"
#include "pokerlib/tests/support/CViewHarnessModule.h"
#include "pokerlib/tests/ui/widgets/support/CFakeCIPService.h"
#include "pokerlib/ui/widgets/CKtvPokerTableCIPWidgetCtrl.h"

using ktvpokerlib::CKtvPokerTableCIPWidgetCtrl;

namespace {

// No counter is named here although the game has 3 free spins, so the tile is bound and shown
// without that part. Child 0 is the icon and child 1 the label, the numbers HasTexture takes.
constexpr const char* TILE = R"({"type": "group", "id": "root", "width": 320, "height": 240, "children": [
    {"type": "group", "id": "tableCasinoTile", "x": 100, "y": 100, "width": 60, "height": 60, "visible": false,
     "tag": {"childrenPatterns": {"imageGameIcon": "0", "imageNewLabel": "1"}},
     "children": [{"type": "image", "width": 60, "height": 60}, {"type": "image", "width": 20, "height": 10}]}]})";

class TableCIPWidgetIconsSandboxTest : public ktvpokertest::CCachedFilesSandboxFixture {
protected:
    void SetUp() override
    {
        CCachedFilesSandboxFixture::SetUp();
        Start(true);
        // The lambda reads the fixture's members at the time of each lookup. While spService is
        // null the cached files service is reported as not offered. It captures this, so it must
        // not be called once the fixture is gone.
        CKtvPokerLibApplicationFactory::SetServiceQuery([this](const char* pszIID, void** ppService) {
            if (std::strcmp(pszIID, ktvpokerlib::IHttpListenerPoolService::IID) == 0)
                *ppService = static_cast<ktvpokerlib::IHttpListenerPoolService*>(&pool);
            else if (std::strcmp(pszIID, ktvpokerlib::IKtvCachedFilesService::IID) == 0 && spService)
                *ppService = static_cast<ktvpokerlib::IKtvCachedFilesService*>(spService.get());
            else if (std::strcmp(pszIID, ktvpokerlib::IKtvPokerCIPService::IID) == 0)
                *ppService = static_cast<ktvpokerlib::IKtvPokerCIPService*>(&cip);
            else
                return false;
            return true;
        });
        // The process id makes the name differ between test processes: 4711 gives "slot4711". An
        // icon cached under another process's name then cannot stand in for a download here.
        strGame = "slot" + std::to_string(getpid());
        // The game is new, so an opening needs two pictures: its own icon and the label.
        cip.SetGame(strGame, true, 3);
    }
    void TearDown() override
    {
        // The harness is held by a unique_ptr so that it can end here. As a plain member it would
        // live until after TearDown, when the base fixture has already been taken down.
        upHarness.reset();
        // The assets manager is shared by the whole process and would keep the icon beyond this
        // test. It may be missing, and then there is nothing to remove.
        if (libzarn::CAssetsManager* pAssets = libzarn::CBoss::GetInstance()->GetSharedAssetsManager())
            pAssets->RemoveTexture(TKtvString<char>(IconName().c_str()), true);
        CCachedFilesSandboxFixture::TearDown();
    }
    std::string IconName() const { return std::string(CKtvPokerTableCIPWidgetCtrl::ICON_TEXTURE_PREFIX) + strGame; }
    // Gives the part that follows "cache:app:/" in the tile's descriptors, so the route set up by
    // ServePng and the requests counted later speak of the same file.
    std::string CdnName(const std::string& strTexture) const { return "assets/table/cip/" + strTexture + ".png"; }
    // Writes a small picture to the scratch folder and routes the GET for its name to that file. A
    // name that never passes through here has no route from this test, which is how the label
    // comes to be missing.
    void ServePng(const std::string& strName)
    {
        const std::string strPath = scratch + "/png/" + strName;
        std::filesystem::create_directories(std::filesystem::path(strPath).parent_path());
        FILE* pFile = std::fopen(strPath.c_str(), "wb");
        // A fatal assertion leaves this helper only, not the test that called it. The test would
        // go on without the route and fail later, at the check of the icon.
        ASSERT_NE(pFile, nullptr);
        png_structp pPng = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
        png_infop pInfo = png_create_info_struct(pPng);
        png_init_io(pPng, pFile);
        png_set_IHDR(pPng, pInfo, 8, 8, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                     PNG_FILTER_TYPE_DEFAULT);
        png_write_info(pPng, pInfo);
        // One row of 8 pixels with 4 bytes each, 32 bytes in all, is written eight times to fill
        // the 8 x 8 picture announced in the header.
        std::vector<png_byte> row(8 * 4, 0xC0);
        for (int y = 0; y < 8; ++y)
            png_write_row(pPng, row.data());
        png_write_end(pPng, nullptr);
        png_destroy_write_struct(&pPng, &pInfo);
        // Closing writes out what is still buffered. It must come before the route is set, or the
        // service could hand out a file that is cut short.
        std::fclose(pFile);
        Route({"{\"method\":\"GET\",\"path\":" + ktvsandbox::CSandboxControl::Quote(CdnPath(strName)) +
               ",\"file\":" + ktvsandbox::CSandboxControl::Quote(strPath) + "}"});
    }
    // Hands the window's messages to the tile until its load has ended (generous budget).
    bool WaitLoadEnded()
    {
        // Up to 2000 turns with 10 ms of sleep, about 20 seconds. Messages are handled before the
        // state is read, because the tile learns of the end of its load through them.
        for (int i = 0; i < 2000; ++i) {
            if (!upHarness->Pump())
                return false;
            if (!spTile->IsIconLoading())
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }
    bool HasTexture(int nChild)
    {
        auto spImage =
            std::dynamic_pointer_cast<libzarn::CImage>(upHarness->Find("tableCasinoTile")->GetChildAt(nChild));
        // False covers three cases: no child, a child that is no image, and an image without a
        // texture.
        return spImage && spImage->GetTexture() != nullptr;
    }

    ktvpokertest::CFakeCIPService cip;
    std::string strGame;
    std::unique_ptr<ktvpokertest::CViewHarnessModule> upHarness = std::make_unique<ktvpokertest::CViewHarnessModule>();
    std::shared_ptr<CKtvPokerTableCIPWidgetCtrl> spTile = std::make_shared<CKtvPokerTableCIPWidgetCtrl>();
};

TEST_F(TableCIPWidgetIconsSandboxTest, AMissingLabelIsAskedForOncePerOpening)
{
    // Serves the game icon and leaves the label out on purpose, so a single load has one picture
    // that arrives and one that fails.
    ServePng(CdnName(IconName()));
    ASSERT_TRUE(upHarness->Build(TILE));
    ASSERT_TRUE(upHarness->Bind(spTile, "tableCasinoTile", nullptr));
    spTile->SetCIPGameId(TKtvString<char>(strGame.c_str()));
    ASSERT_TRUE(spTile->Show(true));
    EXPECT_EQ(spTile->GetLastRequestedTextures().size(), 2u) << "icon and new label";
    ASSERT_TRUE(WaitLoadEnded());
    EXPECT_TRUE(HasTexture(0)) << "the icon that arrived";
    EXPECT_FALSE(HasTexture(1)) << "the label's file is missing";
    // The first opening made one request for the label. The same count after the second opening
    // must be 2, so each opening adds exactly one.
    EXPECT_EQ(Gets(CdnName(CKtvPokerTableCIPWidgetCtrl::NEW_LABEL_TEXTURE), 1).size(), 1u);
    // Further messages of the games list start nothing.
    upHarness->Post("", CKtvPokerTableCIPWidgetCtrl::ZRM_KTVPOKERLIB_CIP_GAMES_DATA_UPDATED);
    // The load has already ended with the label still missing, so a tile that retried on every
    // message would be loading again after this pump.
    ASSERT_TRUE(upHarness->Pump());
    EXPECT_FALSE(spTile->IsIconLoading());

    ASSERT_TRUE(spTile->Show(false));
    EXPECT_FALSE(HasTexture(0)) << "textures are detached while closed";
    ASSERT_TRUE(spTile->Show(true));
    // Checked before any message is pumped, so the picture cannot come from a new download. It
    // must have been set within Show itself.
    EXPECT_TRUE(HasTexture(0)) << "the loaded icon is set from the assets manager at once";
    EXPECT_EQ(spTile->GetLastRequestedTextures().size(), 1u) << "only the label is asked for again";
    ASSERT_TRUE(WaitLoadEnded());
    EXPECT_EQ(Gets(CdnName(CKtvPokerTableCIPWidgetCtrl::NEW_LABEL_TEXTURE), 2).size(), 2u);
    // Still one after two openings: the second one found the icon among the loaded textures and
    // left it out of its request.
    EXPECT_EQ(Gets(CdnName(IconName()), 1).size(), 1u) << "the icon was fetched once";
}

} // namespace
