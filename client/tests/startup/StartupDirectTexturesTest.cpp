// The start-up's own textures made at once through the shared video driver: what an entry needs, the group it
// lands in, and atlases from a description file (an unusable description registers nothing).

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "client/startup/CTalvekStartupDirectTextures.h"
#include "framework/app/CBoss.h"
#include "framework/assets/CAssetsManager.h"
#include "framework/assets/CTextureAtlas.h"
#include "framework/render/ITexture.h"
#include "pokerlib/tests/support/CBroadcastWitness.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"

namespace {

namespace fs = std::filesystem;

// Checks how a JSON list of texture entries becomes registered textures, atlases and groups in the
// assets manager. The fixture takes the manager and the video driver from the framework's
// singleton and keeps a scratch folder for the atlas descriptions the tests write. Each test
// builds its JSON as text around one real image from the client's assets, passes it to the loader,
// then compares the returned count with what the manager can find.
class StartupDirectTexturesTest : public ktvpokertest::CFrameworkSuite {
protected:
    void SetUp() override
    {
        CFrameworkSuite::SetUp();
        m_pAssets = libzarn::CBoss::GetInstance()->GetSharedAssetsManager();
        ASSERT_NE(m_pAssets, nullptr);
        m_pDriver = libzarn::CBoss::GetInstance()->GetSharedVideoDriver();
        ASSERT_NE(m_pDriver, nullptr);
        // The process id in the name keeps test processes that run at the same time out of each
        // other's folder.
        m_dir = fs::path(KTV_CLIENT_EXECUTABLE).parent_path().parent_path() / "tests" /
                ("direct-textures-" + std::to_string(getpid()));
        fs::create_directories(m_dir);
    }
    void TearDown() override
    {
        // The manager is shared by the whole process, so textures left in these two groups would
        // still be found by a later test.
        for (const char* pszGroup : {"common", "splash"})
            m_pAssets->RemoveGroupResources(pszGroup, false);
        fs::remove_all(m_dir);
    }
    std::string Write(const char* pszName, const char* pszText)
    {
        // The stream is a temporary that closes at the end of this statement, so the text is on
        // disk before the path is handed out.
        std::ofstream(m_dir / pszName, std::ios::binary) << pszText;
        return (m_dir / pszName).string();
    }

    const std::string m_strLogo =
        (fs::path(KTV_CLIENT_EXECUTABLE).parent_path() / "assets/startup/images/logo.png").string();
    libzarn::CAssetsManager* m_pAssets = nullptr;
    libzarn::IVideoDriver* m_pDriver = nullptr;
    fs::path m_dir;
};

TEST_F(StartupDirectTexturesTest, EntriesWithAnIdAndAReadableImageAreRegisteredAtOnce)
{
    const std::string strAtlas = Write(
        "atlas.xml", R"(<TextureAtlas><SubTexture name="corner" x="0" y="0" width="8" height="8"/></TextureAtlas>)");
    const std::string strNoAtlas = Write("other.xml", "<Other/>");
    const std::string strJson = R"([
        {"id": "logo", "file": ")" + m_strLogo + R"(", "smoothing": true},
        {"id": "grouped", "file": ")" + m_strLogo + R"(", "group": "splash", "mipmaps": true},
        {"id": "sheet", "file": ")" + m_strLogo + R"(", "atlas": ")" + strAtlas + R"("},
        {"id": "noAtlasElement", "file": ")" + m_strLogo + R"(", "atlas": ")" + strNoAtlas + R"("},
        {"id": "atlasMissing", "file": ")" + m_strLogo + R"(", "atlas": "/nonexistent/atlas.xml"},
        {"id": "imageMissing", "file": "/nonexistent/logo.png"},
        {"id": "noFile"},
        {"file": ")" + m_strLogo + R"("},
        5])";
    // Nine elements, three usable: logo, grouped and sheet. The others fail on the atlas
    // description (two), the image, a missing file, a missing id, and a number in place of an
    // object; none of them stops the loading of the rest.
    EXPECT_EQ(CTalvekStartupDirectTextures::Load(ktvpokertest::Json(strJson.c_str()), *m_pAssets, m_pDriver), 3);
    EXPECT_TRUE(m_pAssets->GetTexture("logo"));
    EXPECT_TRUE(m_pAssets->GetTexture("grouped"));
    // Only "grouped" names a group, so "common" has to come from the entries without one.
    EXPECT_TRUE(m_pAssets->IsAssetsGroupExist("common"));
    EXPECT_TRUE(m_pAssets->IsAssetsGroupExist("splash"));
    ASSERT_TRUE(m_pAssets->GetTextureAtlas("sheet"));
    EXPECT_TRUE(m_pAssets->GetTexture("corner")) << "the atlas's region";
    // An entry with a readable image but an unusable atlas must not be left behind as a plain
    // texture either.
    for (const char* pszID : {"noAtlasElement", "atlasMissing", "imageMissing", "noFile"}) {
        EXPECT_FALSE(m_pAssets->GetTexture(pszID)) << pszID;
        EXPECT_FALSE(m_pAssets->GetTextureAtlas(pszID)) << pszID;
    }
}

TEST_F(StartupDirectTexturesTest, NothingWithoutADriverOrAList)
{
    // The entry itself is valid, so the missing driver is the only reason for the 0.
    const CKtvVariant list = ktvpokertest::Json((R"([{"id": "undrawn", "file": ")" + m_strLogo + R"("}])").c_str());
    EXPECT_EQ(CTalvekStartupDirectTextures::Load(list, *m_pAssets, nullptr), 0);
    // The same entry, but as a bare object instead of a list with one element.
    const CKtvVariant entry = ktvpokertest::Json((R"({"id": "undrawn", "file": ")" + m_strLogo + R"("})").c_str());
    EXPECT_EQ(CTalvekStartupDirectTextures::Load(entry, *m_pAssets, m_pDriver), 0);
    EXPECT_FALSE(m_pAssets->GetTexture("undrawn"));
}

} // namespace
