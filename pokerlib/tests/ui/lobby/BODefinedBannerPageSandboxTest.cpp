// The back-office banner page downloading its image through the file cache from the sandbox's HTTPS service: the
// image arrives under its texture id and shows; a dead address is given up after a few attempts until the next
// session.

#include <gtest/gtest.h>
#include <png.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "framework/app/CBoss.h"
#include "framework/assets/CAssetsManager.h"
#include "framework/displayobj/DisplayObjectInterfaces.h"
#include "framework/displayobj/images/IImage.h"
#include "framework/stage/IStage.h"
#include "framework/window/IWindowMessageCallback.h"
#include "pokerlib/tests/services/cachedfiles/support/CCachedFilesSandboxFixture.h"
#include "pokerlib/tests/support/AssetsGroupRemoval.h"
#include "pokerlib/tests/support/CViewHarnessModule.h"
#include "pokerlib/ui/lobby/CPokerBODefinedBannerPage.h"

namespace {

using namespace std::chrono_literals;
using ktvpokerlib::CPokerBODefinedBannerPage;
using ktvpokertest::CViewHarnessModule;

constexpr const char* GROUP = "bo_page_sandbox_test";
constexpr const char* DEFINITIONS = R"({"boLandscape": {"type": "framelayout", "id": "bo", "width": 64,
    "height": 32, "children": [{"type": "image", "id": "boImageBackground", "width": 64, "height": 32}]}})";

// The page's messages as the carousel hands them on, on the harness's message thread.
class CPageHandler : public libzarn::IWindowMessageCallback {
public:
    explicit CPageHandler(CPokerBODefinedBannerPage& page) : m_page(page) {}
    int OnMessage(libzarn::IDisplayObject* pSender, int nMessageId, const CKtvVariant& payload) override
    {
        return m_page.OnMessage(pSender, nMessageId, payload);
    }

private:
    CPokerBODefinedBannerPage& m_page;
};

std::string PngBytes(int nWidth, int nHeight, const std::string& strScratch)
{
    const std::string strPath = strScratch + "/made.png";
    FILE* pFile = std::fopen(strPath.c_str(), "wb");
    if (!pFile)
        return {};
    png_structp pPng = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop pInfo = png_create_info_struct(pPng);
    png_init_io(pPng, pFile);
    png_set_IHDR(pPng, pInfo, static_cast<png_uint_32>(nWidth), static_cast<png_uint_32>(nHeight), 8,
                 PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(pPng, pInfo);
    std::vector<png_byte> row(static_cast<size_t>(nWidth) * 4, 0x60);
    for (int y = 0; y < nHeight; ++y)
        png_write_row(pPng, row.data());
    png_write_end(pPng, nullptr);
    png_destroy_write_struct(&pPng, &pInfo);
    std::fclose(pFile);
    std::ifstream in(strPath, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class BODefinedBannerPageSandboxTest : public ktvpokertest::CCachedFilesSandboxFixture {
protected:
    void SetUp() override
    {
        CCachedFilesSandboxFixture::SetUp();
        m_upHarness = std::make_unique<CViewHarnessModule>();
        ASSERT_TRUE(m_upHarness->IsUp());
        m_spParent = m_upHarness->Build(R"({"type": "framelayout", "id": "parent", "width": 64, "height": 32})");
        ASSERT_TRUE(m_spParent);
        m_definitions = CViewHarnessModule::Definitions(DEFINITIONS);
        Start();
    }
    void TearDown() override
    {
        if (m_upHarness)
            m_upHarness->Pump();
        m_spHandler.reset();
        m_upPage.reset();
        m_upHarness.reset();
        EXPECT_TRUE(ktvpokertest::RemoveAssetsGroup(GROUP, true));
        CCachedFilesSandboxFixture::TearDown();
    }

    void MakePage()
    {
        m_upPage = std::make_unique<CPokerBODefinedBannerPage>();
        CKtvVariant creation{CKtvVariant::VariantMap()};
        creation.AddToMap("pageContainerDefPrefix", "bo");
        creation.AddToMap("textureGroupName", GROUP);
        m_upPage->SetCreationParams(creation);
        m_upPage->SetParentContainer(m_spParent);
        ASSERT_TRUE(m_upPage->Create(m_spParent, &m_definitions));
        m_spHandler = std::make_shared<CPageHandler>(*m_upPage);
        m_upHarness->RegisterMessageHandlerUIElement(m_spHandler);
    }
    void ShowBanner(const std::string& strUrl)
    {
        CKtvVariant params{CKtvVariant::VariantMap()};
        params.AddToMap("imgurl_landscape", strUrl);
        params.AddToMap("subject", "Spring");
        m_upPage->SetShowParams(params);
        ASSERT_TRUE(m_upPage->Show(true));
    }
    // Hands the page its messages until the condition holds (generously).
    template <typename TCondition>
    bool PumpUntil(TCondition condition)
    {
        for (int n = 0; n < 3000; ++n) {
            if (!m_upHarness->Pump())
                return false;
            if (condition())
                return true;
            std::this_thread::sleep_for(10ms);
        }
        return false;
    }
    std::string Texture() const
    {
        std::shared_ptr<libzarn::IDisplayObject> spImage = m_upHarness->Find("boImageBackground");
        auto* pImage = spImage ? static_cast<libzarn::IImage*>(spImage->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_IMAGE))
                               : nullptr;
        std::string strName;
        if (pImage)
            pImage->GetTextureName(strName);
        return strName;
    }

    std::unique_ptr<CViewHarnessModule> m_upHarness;
    std::shared_ptr<libzarn::IDisplayObject> m_spParent;
    CKtvObject m_definitions;
    std::unique_ptr<CPokerBODefinedBannerPage> m_upPage;
    std::shared_ptr<CPageHandler> m_spHandler;
};

TEST_F(BODefinedBannerPageSandboxTest, TheImageArrivesUnderItsTextureIdAndShows)
{
    const std::string strName = owner + "-spring.png";
    const std::string strPng = PngBytes(8, 4, scratch);
    ASSERT_FALSE(strPng.empty());
    ServeFile(strName, strPng);
    MakePage();
    ShowBanner(base + strName);
    EXPECT_TRUE(m_upPage->IsLoadingInProgress());
    const std::string strId = "bobanner-" + strName;
    ASSERT_TRUE(PumpUntil([&] { return Texture() == strId; })) << Texture();
    EXPECT_FALSE(m_upPage->IsLoadingInProgress());
    std::shared_ptr<libzarn::ITexture> spTexture = libzarn::CBoss::GetInstance()->GetSharedAssetsManager()->GetTexture(strId);
    ASSERT_TRUE(spTexture);

    // Shown again, the texture is there: nothing is downloaded again.
    ASSERT_TRUE(m_upPage->Show(false));
    EXPECT_EQ(Texture(), "");
    ShowBanner(base + strName);
    EXPECT_EQ(Texture(), strId);
    EXPECT_FALSE(m_upPage->IsLoadingInProgress()) << "no second download";
}

// The window draws on a thread of its own, holding the stage's lock while it reads the image: the image that arrives
// is set under the same lock (the thread checker sees an unguarded assignment here).
TEST_F(BODefinedBannerPageSandboxTest, TheImageArrivesWhileAnotherThreadDrawsTheStage)
{
    const std::string strName = owner + "-drawn.png";
    const std::string strPng = PngBytes(8, 4, scratch);
    ASSERT_FALSE(strPng.empty());
    ServeFile(strName, strPng);
    MakePage();
    ShowBanner(base + strName);
    ASSERT_TRUE(m_upPage->IsLoadingInProgress());
    std::shared_ptr<libzarn::IDisplayObject> spImage = m_upHarness->Find("boImageBackground");
    ASSERT_TRUE(spImage);
    auto* pImage = static_cast<libzarn::IImage*>(spImage->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_IMAGE));
    ASSERT_TRUE(pImage);
    libzarn::IStage* pStage = m_upHarness->Stage();
    std::atomic<bool> bStop{false};
    std::atomic<bool> bSeen{false};
    std::thread drawer([&] {
        while (!bStop.load()) {
            pStage->Lock();
            std::string strShown;
            if (pImage->GetTexture())
                pImage->GetTextureName(strShown);
            pStage->Unlock();
            if (!strShown.empty())
                bSeen.store(true);
            std::this_thread::yield();
        }
    });
    const bool bArrived = PumpUntil([&] { return bSeen.load(); });
    bStop.store(true);
    drawer.join();
    EXPECT_TRUE(bArrived) << "the drawing thread saw the image";
    EXPECT_EQ(Texture(), "bobanner-" + strName);
}

// The carousel hides a page while its image is still on its way: the loading ends all the same, and the next banner
// shown on that page instance gets its image.
TEST_F(BODefinedBannerPageSandboxTest, AnImageArrivingWhileHiddenDoesNotBlockTheNextOne)
{
    const std::string strFirst = owner + "-first.png";
    const std::string strSecond = owner + "-second.png";
    const std::string strPng = PngBytes(4, 4, scratch);
    ASSERT_FALSE(strPng.empty());
    ServeFile(strFirst, strPng);
    ServeFile(strSecond, strPng);
    MakePage();
    ShowBanner(base + strFirst);
    ASSERT_TRUE(m_upPage->IsLoadingInProgress());
    ASSERT_TRUE(m_upPage->Show(false));
    ASSERT_TRUE(PumpUntil([&] { return !m_upPage->IsLoadingInProgress(); }));
    const bool bKept = libzarn::CBoss::GetInstance()->GetSharedAssetsManager()->GetTexture("bobanner-" + strFirst) != nullptr;

    ShowBanner(base + strSecond);
    ASSERT_TRUE(PumpUntil([&] { return Texture() == "bobanner-" + strSecond; })) << Texture();
    ASSERT_TRUE(m_upPage->Show(false));
    ShowBanner(base + strFirst);
    // Normally the image is there at once, kept from the loading that ended while hidden; when that loading ended
    // without it (a busy assets manager, a failed fetch), the page must still load it now.
    if (Texture() != "bobanner-" + strFirst)
        std::fprintf(stderr, "the first image was not shown at once (kept by the hidden loading: %s)\n",
                     bKept ? "yes" : "no");
    EXPECT_TRUE(PumpUntil([&] { return Texture() == "bobanner-" + strFirst; })) << Texture();
}

// A dead address is asked for a few times, then no more: not at the next showing, only after a disconnection.
TEST_F(BODefinedBannerPageSandboxTest, ADeadImageIsGivenUpUntilTheNextSession)
{
    const std::string strName = owner + "-gone.png";
    MakePage();
    ShowBanner(base + strName);
    ASSERT_TRUE(PumpUntil([&] { return !m_upPage->IsLoadingInProgress(); }));
    EXPECT_EQ(Texture(), "");
    const size_t nAsked = Gets(strName, 1).size();
    EXPECT_GE(nAsked, 1u);
    EXPECT_LE(nAsked, static_cast<size_t>(CPokerBODefinedBannerPage::MAX_LOAD_ATTEMPTS));

    ASSERT_TRUE(m_upPage->Show(false));
    ShowBanner(base + strName);
    EXPECT_FALSE(m_upPage->IsLoadingInProgress()) << "given up for this session";

    m_upPage->OnMessage(nullptr, CPokerBODefinedBannerPage::ZRM_KTVPOKERLIB_XMPP_USER_DISCONNECTED, CKtvVariant());
    ASSERT_TRUE(m_upPage->Show(false));
    ShowBanner(base + strName);
    EXPECT_TRUE(m_upPage->IsLoadingInProgress()) << "a new session asks again";
    ASSERT_TRUE(PumpUntil([&] { return !m_upPage->IsLoadingInProgress(); }));
}

} // namespace
