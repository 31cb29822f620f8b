// Images and packed animations that take their texture or file by name from the shared assets manager, loaded for
// real (non-threaded loads stepped frame by frame) and drawn headlessly through the Metal driver: a named texture
// draws as a given one does, auto refresh waits for a later load and for a reload after an unload, and an animation
// plays an asset's memory file or a file on disk.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "framework/assets/CAssetsManager.h"
#include "framework/displayobj/images/CImage.h"
#include "framework/displayobj/animations/CPackedFrameAnimation.h"
#include "framework/render/CRenderSupport.h"
#include "framework/stage/CStage.h"
#include "framework/tests/assets/support/CImageFixtures.h"
#include "framework/tests/assets/support/CRecordingWindowsHost.h"
#include "framework/tests/assets/support/CTempFolder.h"
#include "framework/tests/platform/metal/support/MetalTestSupport.h"
#include "framework/tests/support/KpafWriter.h"
#include "shared/defparser/CKtvDefinitionParser2.h"
#include "shared/variant/CKtvVariant.h"

namespace {

using libzarn::CAssetsManager;
using libzarn::CImage;
using libzarn::CPackedFrameAnimation;
using libzarn::CRenderSupport;
using libzarn::CStage;
using libzarn::metaltest::MetalDriverTest;
using libzarn::metaltest::Near;
using libzarn::metaltest::Rgba;
using libzarn::metaltest::SFrame;

const Rgba kRed{255, 0, 0, 255};
const Rgba kGreen{0, 255, 0, 255};
const Rgba kClear{0, 0, 0, 0};

// A host that lends its assets manager.
class CImageAssetsHost : public libzarn::test::CRecordingWindowsHost {
public:
    CAssetsManager* GetSharedAssetsManager() const override { return m_pAssets; }
    CAssetsManager* m_pAssets = nullptr;
};

CKtvVariant DefinitionJson(const char* text)
{
    CKtvVariant out;
    ktvdefparser::CKtvDefinitionParser2 parser(text, static_cast<int>(std::char_traits<char>::length(text)), {}, {});
    parser.ParseJson(out);
    return out;
}

CKtvBlob BlobOf(const std::vector<uint8_t>& bytes)
{
    CKtvBlob blob;
    blob.m_vecData.assign(bytes.begin(), bytes.end());
    return blob;
}

// A 2 x 1 BMP: the left pixel red, the right one green (rows of blue, green, red, padded to four bytes).
CKtvBlob RedGreenBmp()
{
    return BlobOf(libzarn::test::CImageFixtures::MakeBmp(2, 1, 24, 0, {0, 0, 255, 0, 255, 0, 0, 0}));
}

// Two 2 x 2 frames: red, then green.
std::vector<uint8_t> RedThenGreenKpaf()
{
    auto solid = [](uint8_t r, uint8_t g) {
        std::vector<uint8_t> pixels;
        for (int i = 0; i < 4; ++i)
            pixels.insert(pixels.end(), {r, g, 0, 255});
        return pixels;
    };
    return ktvtest::WriteKpaf(2, 2, 10, {solid(255, 0), solid(0, 255)});
}

class ImageAssetsTest : public MetalDriverTest {
protected:
    void SetUp() override
    {
        MetalDriverTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(m_assets.Init(&m_driver));
        ASSERT_TRUE(m_assets.SetNonThreadedMode(true));
        m_host.m_pAssets = &m_assets;
        m_upSupport = std::make_unique<CRenderSupport>(&m_driver);
        m_spStage = std::make_shared<CStage>(&m_window);
    }
    void TearDown() override
    {
        m_spStage.reset();
        m_upSupport.reset();
        m_assets.RemoveAll();
    }

    // Steps a queued load to its end ("complete" included); false when it does not end.
    bool RunLoad(int64_t llID)
    {
        if (m_assets.LoadQueue(llID, {}) != CAssetsManager::AR_QUEUED)
            return false;
        for (int i = 0; i < 20 && m_assets.IsActiveTransaction(llID); ++i)
            m_assets.OnNextFrameEvent(nullptr);
        return !m_assets.IsActiveTransaction(llID);
    }
    void LoadTexture(const char* pszID)
    {
        int64_t llID = 0;
        ASSERT_EQ(m_assets.StartTransaction(llID), CAssetsManager::AR_OK);
        ASSERT_EQ(m_assets.EnqueueTexture(llID, RedGreenBmp(), pszID, "", true, false, false),
                  CAssetsManager::AR_QUEUED);
        ASSERT_TRUE(RunLoad(llID));
        ASSERT_TRUE(m_assets.GetTexture(pszID));
    }
    void LoadMemoryFile(const char* pszID, const std::vector<uint8_t>& bytes)
    {
        CKtvBlob blob = BlobOf(bytes);
        int64_t llID = 0;
        ASSERT_EQ(m_assets.StartTransaction(llID), CAssetsManager::AR_OK);
        ASSERT_EQ(m_assets.EnqueueMemoryFile(llID, blob, pszID, "", true), CAssetsManager::AR_QUEUED);
        ASSERT_TRUE(RunLoad(llID));
        ASSERT_TRUE(m_assets.GetMemoryFile(pszID));
    }

    SFrame Frame()
    {
        EXPECT_TRUE(m_driver.BeginScene(false, false, false));
        m_upSupport->StartRender();
        m_spStage->Lock();
        m_spStage->Render(m_upSupport.get(), 1.0f);
        m_spStage->Unlock();
        m_upSupport->FinishQuadBatch();
        return EndFrame();
    }
    // A 2:1 texture fitted into the 64 x 48 stage: red on the left, green on the right of the band y 8..40.
    void ExpectRedGreen(const SFrame& frame, const char* pszWhen)
    {
        EXPECT_TRUE(Near(frame.At(4, 4), kClear, 0)) << pszWhen;
        EXPECT_TRUE(Near(frame.At(4, 20), kRed, 0)) << pszWhen;
        EXPECT_TRUE(Near(frame.At(60, 20), kGreen, 0)) << pszWhen;
    }
    void ExpectNothing(const SFrame& frame, const char* pszWhen)
    {
        EXPECT_TRUE(Near(frame.At(4, 20), kClear, 0)) << pszWhen;
        EXPECT_TRUE(Near(frame.At(60, 20), kClear, 0)) << pszWhen;
    }
    std::shared_ptr<CImage> AddNamedImage(const char* pszDefinition)
    {
        auto image = std::static_pointer_cast<CImage>(CImage::CreateWithInit(DefinitionJson(pszDefinition)));
        m_spStage->AddChild(image, false);
        return image;
    }

    CImageAssetsHost m_host;
    CAssetsManager m_assets;
    std::unique_ptr<CRenderSupport> m_upSupport;
    std::shared_ptr<CStage> m_spStage;
    libzarn::test::CTempFolder m_folder;
};

TEST_F(ImageAssetsTest, ALoadedTextureByNameDraws)
{
    LoadTexture("felt");
    auto image = AddNamedImage(R"({"texture": "felt"})");
    EXPECT_EQ(image->GetTexture(), m_assets.GetTexture("felt"));
    EXPECT_EQ(image->GetNaturalSize(), libzarn::TSize<int>(2, 1));
    ExpectRedGreen(Frame(), "named texture");

    // Without auto refresh an unknown name leaves the image empty for good.
    auto unknown = CImage::Create();
    unknown->SetTexture(std::string("later"));
    std::string name;
    unknown->GetTextureName(name);
    EXPECT_EQ(name, "later");
    EXPECT_FALSE(unknown->GetTexture());
    EXPECT_FALSE(unknown->IsAwaitingAssets());
}

// An image given its texture draws through the share it holds; one that found it by name holds it weakly and takes a
// share for each draw. Both draw the same pixels, whatever the image's look.
TEST_F(ImageAssetsTest, AnImageHoldingItsTextureDrawsAsOneHoldingItByNameDoes)
{
    LoadTexture("felt");
    struct SLook {
        const char* pszName;
        void (*fnApply)(CImage&);
    };
    const SLook looks[] = {
        {"plain", [](CImage&) {}},
        {"flipped", [](CImage& image) { image.SetFlipTextureU(true); }},
        {"turned", [](CImage& image) { image.SetRotateTextureCW(true); }},
        {"tinted", [](CImage& image) { image.SetColor(libzarn::SColor(0xFF4080FFu)); }},
        {"half alpha", [](CImage& image) { image.SetAlpha(0.5f); }},
        {"grey", [](CImage& image) { image.SetBlackWhiteState(true); }},
    };
    for (const SLook& look : looks) {
        auto named = AddNamedImage(R"({"texture": "felt"})");
        look.fnApply(*named);
        m_spStage->RequestLayout();
        const SFrame byName = Frame();
        m_spStage->RemoveChild(named, false);
        named.reset();

        auto held = CImage::Create();
        held->SetTexture(m_assets.GetTexture("felt"));
        look.fnApply(*held);
        m_spStage->AddChild(held, false);
        m_spStage->RequestLayout();
        const SFrame holding = Frame();
        m_spStage->RemoveChild(held, false);

        EXPECT_NE(byName.rgba, Frame().rgba) << look.pszName << ": the image drew nothing";
        EXPECT_EQ(byName.rgba, holding.rgba) << look.pszName;
    }
}

TEST_F(ImageAssetsTest, AutoRefreshWaitsForTheLoadAndKeepsThePendingScaleArea)
{
    auto image = AddNamedImage(R"({"autoRefresh": true, "texture": "late", "scale_area": [1, 0, 0, 1]})");
    EXPECT_TRUE(image->IsAwaitingAssets());
    ExpectNothing(Frame(), "before the load");

    // A load without the name leaves the wait in place.
    LoadTexture("other");
    EXPECT_TRUE(image->IsAwaitingAssets());
    EXPECT_FALSE(image->GetTexture());

    LoadTexture("late");
    EXPECT_FALSE(image->IsAwaitingAssets()) << "the wait ends with the texture";
    EXPECT_EQ(image->GetTexture(), m_assets.GetTexture("late"));
    EXPECT_EQ(image->GetScaleArea(), libzarn::TRect<int>(1, 0, 1, 1)) << "the pending scale area applied";
    EXPECT_EQ(image->GetScaledParts().size(), 3u);
    std::string name;
    image->GetTextureName(name);
    EXPECT_EQ(name, "late") << "auto refresh keeps the name";
    const SFrame frame = Frame();
    EXPECT_TRUE(Near(frame.At(4, 24), kRed, 0));
    EXPECT_TRUE(Near(frame.At(60, 24), kGreen, 0));
}

TEST_F(ImageAssetsTest, AutoRefreshFindsATextureReloadedAfterAnUnload)
{
    LoadTexture("felt");
    auto image = AddNamedImage(R"({"autoRefresh": true, "texture": "felt"})");
    ExpectRedGreen(Frame(), "loaded");

    // The manager lets go: the weak texture lapses, the next draw finds nothing and starts to wait.
    m_assets.RemoveAll();
    EXPECT_FALSE(image->GetTexture());
    ExpectNothing(Frame(), "unloaded");
    EXPECT_TRUE(image->IsAwaitingAssets());

    LoadTexture("felt");
    EXPECT_FALSE(image->IsAwaitingAssets());
    ExpectRedGreen(Frame(), "reloaded");

    // Switching auto refresh off ends a wait.
    m_assets.RemoveAll();
    Frame();
    ASSERT_TRUE(image->IsAwaitingAssets());
    image->SetPropertiesAsVariant(DefinitionJson(R"({"autoRefresh": false})"));
    EXPECT_FALSE(image->IsAwaitingAssets());
    LoadTexture("felt");
    EXPECT_FALSE(image->GetTexture());
}

TEST_F(ImageAssetsTest, AThreadedLoadAssignsTheAwaitedTextureWhileFramesAreDrawn)
{
    ASSERT_TRUE(m_assets.SetNonThreadedMode(false));
    auto image = AddNamedImage(R"({"autoRefresh": true, "texture": "late"})");
    int64_t llID = 0;
    ASSERT_EQ(m_assets.StartTransaction(llID), CAssetsManager::AR_OK);
    ASSERT_EQ(m_assets.EnqueueTexture(llID, RedGreenBmp(), "late", "", true, false, false),
              CAssetsManager::AR_QUEUED);
    ASSERT_EQ(m_assets.LoadQueue(llID, {}), CAssetsManager::AR_QUEUED);
    // The "complete" arrives on the manager's thread while this one keeps drawing.
    bool assigned = false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!assigned && std::chrono::steady_clock::now() < deadline) {
        Frame();
        m_spStage->Lock();
        assigned = image->GetTexture() != nullptr && !image->IsAwaitingAssets();
        m_spStage->Unlock();
    }
    ASSERT_TRUE(assigned);
    ExpectRedGreen(Frame(), "after the threaded load");
}

TEST_F(ImageAssetsTest, AnimationsPlayAnAssetsMemoryFileOrAFileOnDisk)
{
    LoadMemoryFile("anim", RedThenGreenKpaf());
    auto animation = CPackedFrameAnimation::Create();
    animation->SetSize(64, 48);
    m_spStage->AddChild(animation, false);
    EXPECT_FALSE(animation->SetAnimationFileAssetId("missing"));
    EXPECT_FALSE(animation->HasValidAnimation());
    ASSERT_TRUE(animation->SetAnimationFileAssetId("anim"));
    EXPECT_TRUE(animation->SetAnimationFileAssetId("anim")) << "the same id again: loaded";
    EXPECT_EQ(animation->GetFrameCount(), 2);
    EXPECT_TRUE(Near(Frame().At(32, 24), kRed, 0));
    animation->ShowFrame(1);
    EXPECT_TRUE(Near(Frame().At(32, 24), kGreen, 0));

    // Dropping the animation leaves the manager's file mapped for others.
    EXPECT_FALSE(animation->SetAnimationFile(""));
    EXPECT_FALSE(animation->HasValidAnimation());
    ASSERT_TRUE(m_assets.GetMemoryFile("anim"));
    EXPECT_TRUE(m_assets.GetMemoryFile("anim")->IsOpen());
    EXPECT_NE(m_assets.GetMemoryFile("anim")->GetMemoryBuffer(), nullptr);

    // A file on disk, through the definition's asset key afterwards.
    const std::string path = m_folder.Path("flip.kpaf");
    {
        const std::vector<uint8_t> bytes = RedThenGreenKpaf();
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    ASSERT_TRUE(animation->SetAnimationFile(path.c_str()));
    EXPECT_EQ(animation->GetFrameCount(), 2);
    EXPECT_TRUE(Near(Frame().At(32, 24), kGreen, 0)) << "the current frame is kept across loads";
    animation->ShowFrame(0);
    EXPECT_TRUE(Near(Frame().At(32, 24), kRed, 0));
    EXPECT_FALSE(animation->SetAnimationFile((path + ".none").c_str()));
    EXPECT_TRUE(animation->HasValidAnimation()) << "a missing path keeps the animation";

    animation->SetPropertiesAsVariant(DefinitionJson(R"({"resourceId": "anim"})"));
    animation->ShowFrame(1);
    EXPECT_TRUE(Near(Frame().At(32, 24), kGreen, 0));
}

// The assets manager announces its loads on a loading thread while the window's thread lets stages with waiting
// images go, in the three ways a stage's images go: taken off it, the stage destroyed around them, or moved onto
// another stage. No announcement may reach a stage that is going, nor an image off every stage; an image whose stage
// went takes a texture loaded meanwhile once it joins a stage again.
TEST_F(ImageAssetsTest, LoadsAnnouncedOnAnotherThreadNeverReachAStageThatIsGoing)
{
    std::atomic<bool> bDone{false};
    std::atomic<int> nLoads{0};
    std::thread loader([&] {
        for (int n = 0; !bDone.load(); ++n) {
            LoadMemoryFile(("file" + std::to_string(n)).c_str(), RedThenGreenKpaf());
            nLoads.fetch_add(1);
        }
    });
    std::vector<std::shared_ptr<CImage>> vecImages;
    const auto tpEnd = std::chrono::steady_clock::now() + std::chrono::milliseconds(600);
    for (int nRound = 0; std::chrono::steady_clock::now() < tpEnd || nLoads.load() < 20; ++nRound) {
        auto spStage = std::make_shared<CStage>(&m_window);
        spStage->Lock();
        vecImages.clear();
        for (int n = 0; n < 6; ++n) {
            vecImages.push_back(
                std::static_pointer_cast<CImage>(CImage::CreateWithInit(DefinitionJson(R"({"autoRefresh": true,
                    "texture": "late"})"))));
            spStage->AddChild(vecImages.back(), false);
        }
        spStage->Unlock();
        if (nRound % 3 == 0) {
            spStage->Lock();
            for (const auto& spImage : vecImages)
                spStage->RemoveChild(spImage, false);
            spStage->Unlock();
        } else if (nRound % 3 == 1) {
            spStage.reset();
        } else {
            auto spOther = std::make_shared<CStage>(&m_window);
            spStage->Lock();
            spOther->Lock();
            for (const auto& spImage : vecImages) {
                spStage->RemoveChild(spImage, false);
                spOther->AddChild(spImage, false);
            }
            spOther->Unlock();
            spStage->Unlock();
        }
    }
    bDone = true;
    loader.join();

    // The last round's images are off every stage (their stage went or let them go): each still waits, and takes
    // a texture loaded meanwhile as it joins a stage.
    LoadTexture("late");
    for (const auto& spImage : vecImages) {
        EXPECT_TRUE(spImage->IsAwaitingAssets());
        EXPECT_FALSE(spImage->GetTexture()) << "taken off every stage";
        m_spStage->AddChild(spImage, false);
        EXPECT_EQ(spImage->GetTexture(), m_assets.GetTexture("late"));
        EXPECT_FALSE(spImage->IsAwaitingAssets());
    }
}

} // namespace
