// The money bubble whose skeleton file arrives from the file cache but whose load the assets manager cancels
// (4100): the attempt ends with one log line naming the file and plays nothing, a late completion of that load
// starts nothing, and the table's next start loads once more and plays when that load completes.

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <thread>
#include <memory>
#include <string>
#include <vector>

#include "framework/app/CBoss.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/assets/CAssetsManager.h"
#include "framework/displayobj/layouts/CFrameLayout.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/displayobject/platform/CSpineAnimation.h"
#include "pokerlib/services/cachedfiles/IKtvCachedFilesService.h"
#include "pokerlib/table/mtt/MttTableMessageIds.h"
#include "pokerlib/table/mtt/itm/CKtvMttItmBubbleTableAnimation.h"
#include "pokerlib/tests/support/CAnsweringFileCache.h"
#include "pokerlib/tests/support/CBroadcastWitness.h"
#include "pokerlib/tests/support/CCapturedBossLog.h"
#include "framework/stage/CStage.h"
#include "framework/window/IWindow.h"
#include "pokerlib/tests/platform/support/CHeadlessFramework.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "shared/variant/CKtvObject.h"

namespace {

using namespace ktvpokerlib;
using Bubble = CKtvMttItmBubbleTableAnimation;

constexpr const char* kAtlasId = "itmCanceledLoadAtlas";
constexpr const char* kGroup = "itmCanceledLoad";

std::string ItmCanceledSpineDir()
{
    return std::string(KTV_POKERLIB_REFERENCE_DIR) + "/../../../assets/spine/itm";
}

// The bubble on a stage of the headless framework's window, whose shared assets manager takes the cache's files.
class ItmAssetsCanceledLoadTest : public ktvpokertest::CFrameworkSuite {
protected:
    void SetUp() override
    {
        CFrameworkSuite::SetUp();
        m_pWindow = ktvpokertest::CHeadlessFramework::RootWindow();
        ASSERT_NE(m_pWindow, nullptr);
        m_pStage = dynamic_cast<libzarn::CStage*>(m_pWindow->CreateWindowStage());
        ASSERT_NE(m_pStage, nullptr);
        m_spFiles = std::make_shared<ktvpokertest::CAnsweringFileCache>(ItmCanceledSpineDir());
        m_spFiles->SetDefaultAnswer(ktvpokertest::CAnsweringFileCache::EAnswer::Blob);
        CKtvPokerLibApplicationFactory::SetServiceQuery([this](const char* pszIID, void** ppService) {
            if (std::strcmp(pszIID, IKtvCachedFilesService::IID) != 0)
                return false;
            *ppService = static_cast<IKtvCachedFilesService*>(m_spFiles.get());
            return true;
        });
        m_pStage->Lock();
        m_pStage->SetVisible(true);
        auto spContainer = libzarn::CFrameLayout::Create();
        spContainer->SetID("mttItmBubbleAnimationMainAnimation");
        const std::string strFiles = R"("atlas": ")" + ItmCanceledSpineDir() + R"(/itm.atlas", "dataFile": ")" +
                                     ItmCanceledSpineDir() + R"(/itm.json")";
        for (const char* pszId : {"itmBubble0", "itmBubble1"}) {
            const std::string strSpine = std::string(R"({"id": ")") + pszId + "\", " + strFiles + "}";
            m_vecSpines.push_back(std::dynamic_pointer_cast<CSpineAnimation>(
                CSpineAnimation::CreateWithInit(ktvpokertest::Json(strSpine.c_str()))));
            spContainer->AddChild(m_vecSpines.back(), false);
        }
        m_pStage->AddChild(spContainer, false);
        m_pStage->Unlock();
        const std::string strConfig = std::string(R"({"itmBubbleAndCoinRainAnimationAssets": {"memoryFiles": [
            {"file": "itm.atlas", "id": ")") + kAtlasId + R"(", "group": ")" + kGroup + R"("}]},
            "itmBubbleSpineAnimationIds": ["bubble", "burst"], "animationObjectsRegExpression": "itmBubble[0-9]",
            "itmBubbleSpineAnimationObjectProps": {)" + strFiles + "}}";
        m_definitions.SetParameter(CKtvMttItmAssetsLoader::CONFIGURATION, ktvpokertest::Json(strConfig.c_str()));
        m_spBubble = std::make_shared<Bubble>();
        m_pStage->Lock();
        const bool bCreated = m_spBubble->Create(spContainer, &m_definitions);
        m_pStage->Unlock();
        ASSERT_TRUE(bCreated);
    }
    void TearDown() override
    {
        m_spBubble.reset();
        if (libzarn::CAssetsManager* pAssets = libzarn::CBoss::GetInstance()->GetSharedAssetsManager()) {
            pAssets->RemoveMemoryFile(kAtlasId, true);
            pAssets->RemoveGroupResources(kGroup, true);
        }
        m_vecSpines.clear();
        if (m_pWindow && m_pStage)
            m_pWindow->RemoveStage(m_pStage);
        CKtvPokerLibApplicationFactory::Reset();
    }
    // The table's start; the file comes from the cache at once and goes on to the assets manager (which may first
    // be finishing an earlier load: the helper then tries again shortly).
    int64_t StartedLoad(int nId)
    {
        m_pStage->Lock();
        m_spBubble->OnMessage(m_pStage, nId, CKtvVariant());
        m_pStage->Unlock();
        EXPECT_TRUE(m_spBubble->IsLoadingAssets());
        const auto tpEnd = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (m_spBubble->GetAssetsTransactionId() <= 0 && std::chrono::steady_clock::now() < tpEnd)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return m_spBubble->GetAssetsTransactionId();
    }
    bool Playing(size_t i)
    {
        m_pStage->Lock();
        const bool bPlaying = m_vecSpines[i]->IsPlaying();
        m_pStage->Unlock();
        return bPlaying;
    }
    // Until the assets manager has ended the transaction; then, when asked, without the file it brought.
    static void WaitForTheManager(int64_t llTransaction, bool bTakeTheFileAway)
    {
        libzarn::CAssetsManager* pAssets = libzarn::CBoss::GetInstance()->GetSharedAssetsManager();
        ASSERT_NE(pAssets, nullptr);
        const auto tpEnd = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (pAssets->IsActiveTransaction(llTransaction) && std::chrono::steady_clock::now() < tpEnd)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        EXPECT_FALSE(pAssets->IsActiveTransaction(llTransaction));
        if (bTakeTheFileAway)
            pAssets->RemoveMemoryFile(kAtlasId, true);
        EXPECT_EQ(pAssets->GetMemoryFile(kAtlasId) == nullptr, bTakeTheFileAway);
    }
    // The assets manager's end of a transaction, broadcast without a sender.
    int LoadEnded(int nId, int64_t llTransaction)
    {
        m_pStage->Lock();
        const int nResult = m_spBubble->OnMessage(nullptr, nId, CKtvVariant(static_cast<long long>(llTransaction)));
        m_pStage->Unlock();
        return nResult;
    }

    libzarn::IWindow* m_pWindow = nullptr;
    libzarn::CStage* m_pStage = nullptr;
    std::shared_ptr<ktvpokertest::CAnsweringFileCache> m_spFiles;
    std::vector<std::shared_ptr<CSpineAnimation>> m_vecSpines;
    CKtvObject m_definitions;
    std::shared_ptr<Bubble> m_spBubble;
};

TEST_F(ItmAssetsCanceledLoadTest, ACanceledLoadEndsTheAttemptAndTheNextStartLoadsOnceMore)
{
    ktvpokertest::CCapturedBossLog log;
    const int64_t llFirst = StartedLoad(ZRM_KTVPOKERLIB_MTT_ITM_BUBBLE_START);
    ASSERT_GT(llFirst, 0) << "the cache's answer went on to the assets manager";
    // The manager may finish that load meanwhile: once it has, the file is taken away again, as a canceled load
    // leaves it, so that the cancel below meets the file missing whatever the timing.
    WaitForTheManager(llFirst, true);
    EXPECT_EQ(LoadEnded(libzarn::ZRM_ASSETS_LOAD_CANCELED, llFirst + 1), -1) << "another load's end";
    EXPECT_TRUE(m_spBubble->IsLoadingAssets());

    EXPECT_EQ(LoadEnded(libzarn::ZRM_ASSETS_LOAD_CANCELED, llFirst), 0);
    EXPECT_FALSE(m_spBubble->IsLoadingAssets()) << "the attempt ended";
    EXPECT_EQ(m_spBubble->GetSequence(), Bubble::SEQUENCE_NONE);
    EXPECT_FALSE(Playing(0));
    EXPECT_EQ(log.LinesContaining(kAtlasId).size(), 1u);
    // The same load's completion coming late starts nothing, and nothing was asked for again meanwhile.
    EXPECT_EQ(LoadEnded(libzarn::ZRM_ASSETS_LOAD_COMPLETED, llFirst), -1);
    EXPECT_FALSE(Playing(0));
    EXPECT_EQ(m_spFiles->Requested().size(), 1u);

    // The table's next start asks once more; its completion plays the bubble.
    const int64_t llSecond = StartedLoad(ZRM_KTVPOKERLIB_MTT_ITM_BUBBLE_START);
    ASSERT_GT(llSecond, 0);
    EXPECT_EQ(m_spFiles->Requested().size(), 2u);
    WaitForTheManager(llSecond, false);
    EXPECT_EQ(LoadEnded(libzarn::ZRM_ASSETS_LOAD_COMPLETED, llSecond), 0);
    EXPECT_FALSE(m_spBubble->IsLoadingAssets());
    EXPECT_EQ(m_spBubble->GetSequence(), Bubble::SEQUENCE_BUBBLE);
    m_pStage->Lock();
    for (const auto& spSpine : m_vecSpines) {
        EXPECT_TRUE(spSpine->IsPlaying());
        EXPECT_EQ(spSpine->GetCurrentAnimationId(), "bubble");
    }
    m_pStage->Unlock();
}

} // namespace
