// The money bubble with its skeleton fetched through the file cache from the sandbox's HTTPS service: a start
// waits for the load and plays once the files arrived; a file the service does not have (404) ends the attempt,
// is asked for once and logged, and the next start of the table asks once more.

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "framework/app/CBoss.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/assets/CAssetsManager.h"
#include "framework/displayobj/layouts/CFrameLayout.h"
#include "framework/stage/CStage.h"
#include "framework/window/IWindow.h"
#include "pokerlib/displayobject/platform/CSpineAnimation.h"
#include "pokerlib/services/cachedfiles/CCachedAssetsLoadingHelper.h"
#include "pokerlib/table/mtt/MttTableMessageIds.h"
#include "pokerlib/table/mtt/itm/CKtvMttItmBubbleTableAnimation.h"
#include "pokerlib/tests/services/cachedfiles/support/CCachedFilesSandboxFixture.h"
#include "pokerlib/tests/support/CBroadcastWitness.h"
#include "pokerlib/tests/support/CCapturedBossLog.h"
#include "pokerlib/tests/support/CMessageRecorder.h"
#include "sandbox/support/CSandboxControl.h"
#include "shared/variant/CKtvObject.h"

namespace ktvpokerlib {
namespace {

using namespace std::chrono_literals;
using Bubble = CKtvMttItmBubbleTableAnimation;

// Posted last, so that its arrival says every earlier post has been handed to every callback.
constexpr int kDrained = 999811;

std::string SourceFile(const char* pszName)
{
    std::ifstream in(std::string(KTV_SOURCE_DIR) + "/assets/spine/itm/" + pszName, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

class ItmAnimationsSandboxTest : public ktvpokertest::CCachedFilesSandboxFixture {
protected:
    void SetUp() override
    {
        CCachedFilesSandboxFixture::SetUp();
        Start();
        pWindow = ktvpokertest::CHeadlessFramework::RootWindow();
        ASSERT_NE(pWindow, nullptr);
        pStage = dynamic_cast<libzarn::CStage*>(pWindow->CreateWindowStage());
        ASSERT_NE(pStage, nullptr);
        pStage->Lock();
        pStage->SetVisible(true);
        auto spContainer = libzarn::CFrameLayout::Create();
        spContainer->SetID("mttItmBubbleAnimationMainAnimation");
        for (const char* pszId : {"itmBubble0", "itmBubble1"}) {
            auto spSpine = CSpineAnimation::Create();
            spSpine->SetID(pszId);
            vecSpines.push_back(spSpine);
            spContainer->AddChild(spSpine, false);
        }
        pStage->AddChild(spContainer, false);
        pStage->Unlock();
        spRecorder = std::make_shared<ktvpokertest::CMessageRecorder>();
        pWindow->RegisterWindowMessageCallback(spRecorder);
    }
    void TearDown() override
    {
        if (pWindow) {
            Drain();
            if (spBubble)
                pWindow->UnregisterWindowMessageCallback(spBubble);
            pWindow->UnregisterWindowMessageCallback(spRecorder);
            spBubble.reset();
            vecSpines.clear();
            if (pStage)
                pWindow->RemoveStage(pStage);
        }
        if (libzarn::CAssetsManager* pAssets = libzarn::CBoss::GetInstance()->GetSharedAssetsManager())
            pAssets->RemoveGroupResources("itmSandbox", true);
        CCachedFilesSandboxFixture::TearDown();
    }
    static std::string Record(const std::string& strFile, const std::string& strId)
    {
        return R"({"file": ")" + strFile + R"(", "id": ")" + strId + R"(", "group": "itmSandbox"})";
    }
    // The bubble's configuration: its skeleton as two memory files of the cache, and the listed texture.
    void MakeBubble(const std::string& strTextures)
    {
        const std::string strAtlas = owner + "-itmAtlas", strData = owner + "-itmData";
        const std::string strConfig =
            R"({"itmBubbleAndCoinRainAnimationAssets": {"memoryFiles": [)" + Record(base + "itm.atlas", strAtlas) + "," +
            Record(base + "itm.json", strData) + R"(], "textures": [)" + strTextures + R"(]},
            "itmBubbleSpineAnimationIds": ["bubble", "burst"], "animationObjectsRegExpression": "itmBubble[0-9]",
            "itmBubbleSpineAnimationObjectProps": {"atlas": ")" + strAtlas + R"(", "dataFile": ")" + strData + R"("}})";
        definitions.SetParameter(CKtvMttItmAssetsLoader::CONFIGURATION,
                                 ktvpokertest::Json(strConfig.c_str()));
        spBubble = std::make_shared<Bubble>();
        pStage->Lock();
        ASSERT_TRUE(spBubble->Create(pStage->GetDisplayObjectPtr("mttItmBubbleAnimationMainAnimation"), &definitions));
        pStage->Unlock();
        pWindow->RegisterWindowMessageCallback(spBubble);
    }
    // Every post so far has been handed on.
    void Drain()
    {
        const size_t nBefore = spRecorder->WaitFor(kDrained, 0, 0ms).size();
        pStage->PostFrameworkMessage(kDrained, CKtvVariant());
        spRecorder->WaitFor(kDrained, nBefore + 1);
    }
    // The table's start, posted by the stage as the table posts it, then the load's end awaited: the helper's
    // notice or the assets manager's end of its transaction, handed to the bubble before the drain's marker.
    void StartAndWaitForTheLoad(int nId)
    {
        auto isEnd = [](const ktvpokertest::CMessageRecorder::SMessage& m) {
            return m.id == CCachedAssetsLoadingHelper::ZRM_KTVPOKERLIB_CACHED_ASSETS_LOADING_DONE ||
                   m.id == libzarn::ZRM_ASSETS_LOAD_COMPLETED || m.id == libzarn::ZRM_ASSETS_LOAD_CANCELED;
        };
        spRecorder->Clear();
        pStage->PostFrameworkMessage(nId, CKtvVariant());
        spRecorder->WaitUntil(isEnd, 20s);
        Drain();
    }

    libzarn::IWindow* pWindow = nullptr;
    libzarn::CStage* pStage = nullptr;
    std::vector<std::shared_ptr<CSpineAnimation>> vecSpines;
    std::shared_ptr<ktvpokertest::CMessageRecorder> spRecorder;
    CKtvObject definitions;
    std::shared_ptr<Bubble> spBubble;
};

TEST_F(ItmAnimationsSandboxTest, TheBubblePlaysOnceItsSkeletonArrivedThroughTheFileCache)
{
    ServeFile("itm.atlas", SourceFile("itm.atlas"));
    ServeFile("itm.json", SourceFile("itm.json"));
    MakeBubble("");
    StartAndWaitForTheLoad(ZRM_KTVPOKERLIB_MTT_ITM_BUBBLE_START);
    ASSERT_FALSE(spBubble->IsLoadingAssets()) << "the load never ended";
    pStage->Lock();
    for (auto& spSpine : vecSpines) {
        EXPECT_TRUE(spSpine->HasSkeleton()) << "the skeleton came from the cache";
        EXPECT_TRUE(spSpine->IsPlaying());
        EXPECT_EQ(spSpine->GetCurrentAnimationId(), "bubble");
    }
    pStage->Unlock();
    EXPECT_EQ(Gets("itm.json", 1).size(), 1u);
}

TEST_F(ItmAnimationsSandboxTest, AFileTheServiceLacksEndsTheAttemptAndIsAskedForOncePerStart)
{
    ktvpokertest::CCapturedBossLog log;
    ServeFile("itm.atlas", SourceFile("itm.atlas"));
    ServeFile("itm.json", SourceFile("itm.json"));
    const std::string strGone = owner + "-itmGoneTexture";
    MakeBubble(Record(base + "gone.png", strGone));
    StartAndWaitForTheLoad(ZRM_KTVPOKERLIB_MTT_ITM_BUBBLE_START);
    ASSERT_FALSE(spBubble->IsLoadingAssets()) << "the load never ended";
    // A load that started by itself would ask the service again meanwhile.
    std::this_thread::sleep_for(500ms);
    Drain();
    EXPECT_FALSE(spBubble->IsLoadingAssets()) << "no load starts by itself";
    EXPECT_EQ(Gets("gone.png", 1).size(), 1u) << "the missing file is asked for once";
    EXPECT_EQ(log.LinesContaining(strGone).size(), 1u);
    pStage->Lock();
    EXPECT_FALSE(vecSpines[0]->IsPlaying()) << "without its assets the bubble does not play";
    pStage->Unlock();

    // The table's next start tries once more.
    StartAndWaitForTheLoad(ZRM_KTVPOKERLIB_MTT_ITM_BUBBLE_START_2);
    EXPECT_EQ(Gets("gone.png", 2).size(), 2u);
    EXPECT_FALSE(spBubble->IsLoadingAssets());
}

} // namespace
} // namespace ktvpokerlib
