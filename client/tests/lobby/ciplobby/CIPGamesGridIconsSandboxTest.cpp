// The casino games grid's icons from the operator's files: fetched from the sandbox's HTTPS service through the real
// file cache into the shared assets manager and onto the cells, one download for two cells needing the same icon, a
// missing icon leaving its image empty, and the icons fetched again after the page was hidden and its group removed.

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#ifndef KTV_SANDBOX_SCRATCH_DIR
// The file cache's fixture keeps its folders below the client tests' scratch folder.
#define KTV_SANDBOX_SCRATCH_DIR KTV_CLIENT_TEST_SCRATCH_DIR
#endif

#include "client/lobby/ciplobby/CCIPLobbyViewGenericGamesPageGamesListDataProvider.h"
#include "client/tests/lobby/ciplobby/CIPGamesGridDefinitions.h"
#include "framework/app/CBoss.h"
#include "framework/assets/CAssetsManager.h"
#include "framework/displayobj/images/CImage.h"
#include "pokerlib/tests/services/cachedfiles/support/CCachedFilesSandboxFixture.h"
#include "pokerlib/tests/support/AssetsGroupRemoval.h"
#include "pokerlib/tests/support/CViewHarnessModule.h"
#include "shared/json/KtvJsonFunctions.h"
#include "shared/variant/CKtvObject.h"

namespace cipgridiconssandbox {
namespace {

using namespace std::chrono_literals;
using Provider = CCIPLobbyViewGenericGamesPageGamesListDataProvider;
using Object = std::shared_ptr<libzarn::IDisplayObject>;

class CIPGamesGridIconsSandboxTest : public ktvpokertest::CCachedFilesSandboxFixture {
protected:
    void SetUp() override
    {
        ktvpokertest::CCachedFilesSandboxFixture::SetUp();
        Start();
        m_pAssets = libzarn::CBoss::GetInstance()->GetSharedAssetsManager();
        ASSERT_NE(m_pAssets, nullptr);
        ASSERT_TRUE(ktvpokertest::RemoveAssetsGroup(Provider::ASSET_GROUP, true));
        std::ifstream in(std::string(KTV_TABLE_REFERENCE_DIR) + "/one-window-tab-strip.png",
                         std::ios::binary);
        m_strPicture.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        ASSERT_FALSE(m_strPicture.empty());
        m_upHarness = std::make_unique<ktvpokertest::CViewHarnessModule>();
        ASSERT_TRUE(m_upHarness->IsUp());
        m_upProvider = std::make_unique<Provider>([this] { return m_vecGames; }, spService.get());
        CKtvObject defs = KtvJsonParse(cipgridtest::Definitions(base + "icons").c_str());
        ASSERT_TRUE(m_upProvider->Initialize(&defs, "g"));
        for (size_t i = 0; i < 3; ++i) {
            Provider::SGameData game;
            game.m_strGameId = ("g" + std::to_string(i)).c_str();
            game.m_bNew = i != 0;
            m_vecGames.push_back(game);
        }
    }
    void TearDown() override
    {
        m_upProvider.reset();
        m_upHarness.reset();
        EXPECT_TRUE(ktvpokertest::RemoveAssetsGroup(Provider::ASSET_GROUP, true));
        ktvpokertest::CCachedFilesSandboxFixture::TearDown();
    }
    static std::string File(const std::string& strIcon) { return "icons/cip_gameicon_lobby_" + strIcon + ".png"; }
    // Read under the image's lock: the icons are handed out on the root window's thread.
    static std::shared_ptr<libzarn::ITexture> TextureOf(const Object& spRow, int nCell, int nChild)
    {
        const Object spImage = spRow->GetChildAt(1)->GetChildAt(nCell)->GetChildAt(nChild);
        auto* pImage = dynamic_cast<libzarn::CImage*>(spImage.get());
        if (!pImage)
            return nullptr;
        spImage->Lock();
        std::shared_ptr<libzarn::ITexture> spTexture = pImage->GetTexture();
        spImage->Unlock();
        return spTexture;
    }
    // Waits, generously, until the cell's image shows the texture of that id.
    bool WaitShows(const Object& spRow, int nCell, int nChild, const char* pszId)
    {
        const auto tpEnd = std::chrono::steady_clock::now() + 30s;
        while (std::chrono::steady_clock::now() < tpEnd) {
            std::shared_ptr<libzarn::ITexture> spShown = TextureOf(spRow, nCell, nChild);
            if (spShown && spShown == m_pAssets->GetTexture(pszId))
                return true;
            std::this_thread::sleep_for(10ms);
        }
        std::string strWaiting;
        for (const auto& entry : m_upProvider->GetWaitingImages())
            strWaiting += " " + std::string(entry.first.c_str()) + "x" + std::to_string(entry.second);
        ADD_FAILURE() << pszId << " not shown; transaction " << m_upProvider->GetTransactionId() << ", waiting:"
                      << strWaiting;
        return false;
    }
    bool WaitRequestEnded(const char* pszId)
    {
        const auto tpEnd = std::chrono::steady_clock::now() + 30s;
        while (std::chrono::steady_clock::now() < tpEnd) {
            bool bWaits = false;
            for (const auto& entry : m_upProvider->GetWaitingImages())
                bWaits = bWaits || entry.first == pszId;
            if (!bWaits && m_upProvider->GetTransactionId() == -1)
                return true;
            std::this_thread::sleep_for(10ms);
        }
        return false;
    }
    // Every icon of the first row but game 2's, which the operator does not have.
    void ShowsTheServedIcons(const Object& spRow)
    {
        EXPECT_TRUE(WaitShows(spRow, 0, 0, "iconCipLobbyHome-g0"));
        EXPECT_TRUE(WaitShows(spRow, 1, 0, "iconCipLobbyCategory-g1"));
        EXPECT_TRUE(WaitShows(spRow, 1, 2, "iconCipLobbyCategory-new"));
        EXPECT_TRUE(WaitShows(spRow, 2, 2, "iconCipLobbyCategory-new"));
        EXPECT_TRUE(WaitRequestEnded("iconCipLobbyCategory-g2"));
        EXPECT_EQ(TextureOf(spRow, 2, 0), nullptr) << "a missing icon leaves its image empty";
        EXPECT_EQ(m_pAssets->GetTexture("iconCipLobbyCategory-g2"), nullptr);
    }

    libzarn::CAssetsManager* m_pAssets = nullptr;
    std::string m_strPicture;
    std::vector<Provider::SGameData> m_vecGames;
    std::unique_ptr<ktvpokertest::CViewHarnessModule> m_upHarness;
    std::unique_ptr<Provider> m_upProvider;
};

TEST_F(CIPGamesGridIconsSandboxTest, IconsComeFromTheOperatorsFilesOntoTheCellsAndAgainAfterTheGroupWent)
{
    ServeFile(File("home_g0"), m_strPicture);
    ServeFile(File("category_g1"), m_strPicture);
    // Slow enough that both badges wait for it.
    ServeFile(File("category_new"), m_strPicture, 300);
    Object spRow = m_upProvider->GetDisplayObject(0, nullptr);
    ASSERT_NE(spRow, nullptr);
    {
        SCOPED_TRACE("first showing");
        ShowsTheServedIcons(spRow);
    }
    EXPECT_EQ(Gets(File("category_new"), 1).size(), 1u) << "two cells, one download";
    EXPECT_EQ(Gets(File("home_g0"), 1).size(), 1u);

    // Hidden: the list lets its rows go, the provider its icons, and the lobby removes the group. Shown again, the
    // rows ask for the icons anew.
    spRow.reset();
    m_upProvider->ReleaseAssets();
    ASSERT_TRUE(ktvpokertest::RemoveAssetsGroup(Provider::ASSET_GROUP, true));
    ASSERT_EQ(m_pAssets->GetTexture("iconCipLobbyCategory-new"), nullptr);
    spRow = m_upProvider->GetDisplayObject(0, nullptr);
    ASSERT_NE(spRow, nullptr);
    {
        SCOPED_TRACE("shown again after the group went");
        ShowsTheServedIcons(spRow);
    }
    EXPECT_GE(Gets(File("category_new"), 2).size(), 2u) << "asked of the operator again";
}

} // namespace
} // namespace cipgridiconssandbox
