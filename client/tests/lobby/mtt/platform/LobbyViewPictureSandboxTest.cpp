// The tournament lobby view's picture through the real cached-assets loader and file cache from the sandbox's
// HTTPS service: a tournament's picture arrives and shows, switching to another tournament takes it off the image
// and out of the assets manager, and a picture the service does not have (404) ends the load with no picture on the
// image and is asked for once while the tournament shows.

#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "client/tests/lobby/mtt/support/CLobbyViewSuite.h"
#include "framework/app/CBoss.h"
#include "framework/assets/CAssetsManager.h"
#include "framework/displayobj/images/IImage.h"
#include "pokerlib/services/cachedfiles/CKtvCachedFilesService.h"
#include "pokerlib/services/http/CHttpListenerPoolService.h"
#include "sandbox/support/CSandboxControl.h"
#include "sandbox/support/CSandboxState.h"
#include "shared/files/CKtvPathResolver.h"
#include "shared/http/CKtvHttpListener2.h"

namespace ktvclienttest {
namespace {

using namespace std::chrono_literals;

class LobbyViewPictureSandboxTest : public CLobbyViewSuite {
protected:
    void SetUp() override
    {
        CKtvHttpListener2::SetGlobalCABundleFile(m_state.caFile);
        static std::atomic<int> s_nRun{0};
        const std::string strTest = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // Numbered too: the sandbox keeps the requests a repeated test made under its earlier owner.
        m_strOwner = "mttpic-" + std::to_string(getpid()) + "-" + std::to_string(++s_nRun) + "-" + strTest;
        m_strScratch = std::string(KTV_CLIENT_TEST_SCRATCH_DIR) + "/" + m_strOwner;
        std::filesystem::remove_all(m_strScratch);
        std::filesystem::create_directories(m_strScratch);
        setenv("XDG_CACHE_HOME", (m_strScratch + "/cache").c_str(), 1);
        CKtvPathResolver::Instance().SetAppName("");
        CKtvPathResolver::Instance().SetAppName(m_strOwner.c_str());
        m_strBase = m_state.httpsBase + CdnPath("");
        CLobbyViewSuite::SetUp();
        m_spDatabase->m_config.AddCustomParameter("cdnassets", CKtvVariant(m_strBase.c_str()));
        ASSERT_TRUE(m_pool.InitializeService(CKtvVariant()));
        // The view's own services as the suite answers them, and the file cache with its listeners.
        CKtvPokerLibApplicationFactory::SetServiceQuery([this](const char* pszIID, void** ppService) {
            if (std::strcmp(pszIID, ktvpokerlib::IHttpListenerPoolService::IID) == 0) {
                *ppService = static_cast<ktvpokerlib::IHttpListenerPoolService*>(&m_pool);
                return true;
            }
            if (std::strcmp(pszIID, ktvpokerlib::IKtvCachedFilesService::IID) == 0 && m_upFiles) {
                *ppService = static_cast<ktvpokerlib::IKtvCachedFilesService*>(m_upFiles.get());
                return true;
            }
            if (std::strcmp(pszIID, ktvpokerlib::IKtvPokerTournamentMonitorService::IID) == 0) {
                *ppService = static_cast<ktvpokerlib::IKtvPokerTournamentMonitorService*>(&m_services.monitor);
                return true;
            }
            return false;
        });
        // Made once the query answers: the cache finds its listeners when it is made.
        m_upFiles = std::make_unique<ktvpokerlib::CKtvCachedFilesService>();
        ASSERT_TRUE(m_upFiles->InitializeService(FilesConfig()));
        ASSERT_TRUE(m_upFiles->StartService());
    }
    void TearDown() override
    {
        m_spView.reset();
        if (m_upFiles)
            m_upFiles->StopService();
        CKtvPokerLibApplicationFactory::SetServiceQuery(nullptr);
        m_upFiles.reset();
        m_pool.DestroyService();
        if (libzarn::CAssetsManager* pAssets = libzarn::CBoss::GetInstance()->GetSharedAssetsManager())
            for (const std::string& strId : m_vecTextureIds)
                pAssets->RemoveTexture(TKtvString<char>(strId.c_str()), true);
        m_control.Call("DELETE", "/_sandbox/http/routes?owner=" + m_strOwner);
        CLobbyViewSuite::TearDown();
    }

    static CKtvVariant FilesConfig()
    {
        return ktvpokertest::Json(R"({"cachedFilesService": {"localCacheFile": "cache:/cachedfiles.dat",
            "keyInConfigDBTable": "cdnassets", "cachedFilesSubFolder": "cached", "appUsesRemoteAssets": false}})");
    }
    std::string CdnPath(const std::string& strName) const { return "/t/" + m_strOwner + "/cdn/" + strName; }
    // An 8 x 8 picture served under the name.
    void ServePicture(const std::string& strName)
    {
        const std::string strFile = m_strScratch + "/served/" + strName;
        std::filesystem::create_directories(std::filesystem::path(strFile).parent_path());
        png_image image{};
        image.version = PNG_IMAGE_VERSION;
        image.width = 8;
        image.height = 8;
        image.format = PNG_FORMAT_RGBA;
        const std::vector<png_byte> vecPixels(8 * 8 * 4, 0xA0);
        ASSERT_NE(png_image_write_to_file(&image, strFile.c_str(), 0, vecPixels.data(), 0, nullptr), 0);
        m_control.Call("POST", "/_sandbox/http/routes",
                       R"({"routes": [{"owner": )" + ktvsandbox::CSandboxControl::Quote(m_strOwner) +
                           R"(, "method": "GET", "path": )" + ktvsandbox::CSandboxControl::Quote(CdnPath(strName)) +
                           R"(, "file": )" + ktvsandbox::CSandboxControl::Quote(strFile) + "}]}");
    }
    // A tournament whose record names the picture; opened and refreshed until its download has ended.
    void OpenWithPicture(uint64_t nId, const std::string& strName)
    {
        Open(nId, R"("image": )" + ktvsandbox::CSandboxControl::Quote(m_strBase + strName));
        m_vecTextureIds.push_back(m_spView->GetPictureTextureId());
    }
    // Hands the window's messages to the view until its picture's download has ended (a generous budget).
    bool WaitPictureLoaded()
    {
        const auto tpEnd = std::chrono::steady_clock::now() + 30s;
        while (std::chrono::steady_clock::now() < tpEnd) {
            if (!m_upHarness->Pump())
                return false;
            if (!m_spView->IsPictureLoading())
                return true;
            std::this_thread::sleep_for(10ms);
        }
        return false;
    }
    libzarn::IImage* Picture() const
    {
        libzarn::IDisplayObject* p = Obj(View::OBJ_PICTURE);
        return p ? static_cast<libzarn::IImage*>(p->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_IMAGE)) : nullptr;
    }
    std::vector<ktvsandbox::SSandboxHttpRecord> Gets(const std::string& strName, size_t nAtLeast)
    {
        return m_control.HttpRequests({{"method", "GET"}, {"path", CdnPath(strName)}}, nAtLeast, 10s);
    }

    ktvsandbox::CSandboxState m_state = ktvsandbox::CSandboxState::Load();
    ktvsandbox::CSandboxControl m_control{m_state};
    ktvpokerlib::CHttpListenerPoolService m_pool;
    std::unique_ptr<ktvpokerlib::CKtvCachedFilesService> m_upFiles;
    std::string m_strOwner;
    std::string m_strScratch;
    std::string m_strBase;
    std::vector<std::string> m_vecTextureIds;
};

TEST_F(LobbyViewPictureSandboxTest, ATournamentsPictureArrivesShowsAndGoesWithTheSwitchToAnother)
{
    ServePicture("evening.png");
    OpenWithPicture(1701, "evening.png");
    EXPECT_TRUE(m_spView->IsPictureLoading()) << "the picture is asked for when the view shows";
    ASSERT_TRUE(WaitPictureLoaded());
    ASSERT_NE(Picture(), nullptr);
    EXPECT_NE(Picture()->GetTexture(), nullptr) << "the downloaded picture is on the image";
    EXPECT_TRUE(Obj(View::OBJ_PICTURE)->GetVisible());
    const std::string strTexture = m_spView->GetPictureTextureId();
    EXPECT_NE(strTexture.find("evening.png"), std::string::npos) << strTexture;
    EXPECT_EQ(Gets("evening.png", 1).size(), 1u);

    // Another tournament without a picture: the first one's goes from the image and from the assets manager.
    Open(1702);
    EXPECT_EQ(Picture()->GetTexture(), nullptr);
    EXPECT_FALSE(Obj(View::OBJ_PICTURE)->GetVisible());
    libzarn::CAssetsManager* pAssets = libzarn::CBoss::GetInstance()->GetSharedAssetsManager();
    ASSERT_NE(pAssets, nullptr);
    EXPECT_EQ(pAssets->GetTexture(TKtvString<char>(strTexture.c_str())), nullptr) << "nothing else held it";
    // A refresh asks for nothing more.
    Refresh();
    EXPECT_FALSE(m_spView->IsPictureLoading());
    EXPECT_EQ(Gets("evening.png", 1).size(), 1u);
}

TEST_F(LobbyViewPictureSandboxTest, APictureTheServiceLacksEndsTheLoadWithoutAPictureAndIsAskedForOncePerShowing)
{
    OpenWithPicture(1711, "never-there.png");
    EXPECT_TRUE(m_spView->IsPictureLoading());
    ASSERT_TRUE(WaitPictureLoaded()) << "a 404 ends the load";
    EXPECT_EQ(Picture()->GetTexture(), nullptr);
    EXPECT_EQ(Gets("never-there.png", 1).size(), 1u);
    EXPECT_EQ(TextOf(View::OBJ_TOUR_NAME), "Tour1711") << "the view shows on without it";
    // The refreshes of a running tournament do not ask for it again; showing the tournament again does.
    for (int n = 0; n < 3; ++n)
        Refresh();
    EXPECT_FALSE(m_spView->IsPictureLoading());
    ASSERT_TRUE(m_upHarness->Pump());
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(Gets("never-there.png", 1).size(), 1u);
    ASSERT_TRUE(m_spView->Show(false));
    OpenWithPicture(1711, "never-there.png");
    ASSERT_TRUE(WaitPictureLoaded());
    EXPECT_EQ(Gets("never-there.png", 2).size(), 2u);
}

} // namespace
} // namespace ktvclienttest
