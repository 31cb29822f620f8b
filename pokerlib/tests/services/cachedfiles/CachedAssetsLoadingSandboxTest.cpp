// The cached-assets loading against the file cache on the sandbox's HTTPS service: files fetched into the cache and
// loaded into the assets manager in one transaction, the notices the owner gets, failed fetches, and the game-module
// base starting a load of its lists.

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <sstream>
#include <thread>

#include "framework/app/CBoss.h"
#include "framework/assets/CAssetsManager.h"
#include "framework/stage/CStage.h"
#include "framework/window/IWindow.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/game/CKtvAppGameModuleBase.h"
#include "pokerlib/services/cachedfiles/CCachedAssetsLoadingHelper.h"
#include "pokerlib/services/cachedfiles/CKtvCachedFilesService.h"
#include "pokerlib/tests/services/cachedfiles/support/CCachedFilesSandboxFixture.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "pokerlib/tests/support/CMessageRecorder.h"
#include "sandbox/support/CSandboxControl.h"
#include "sandbox/support/CSandboxState.h"
#include "shared/files/CKtvMemoryMappedFile.h"
#include "shared/files/KtvPathFunctions.h"
#include "shared/http/CKtvHttpListener2.h"
#include "shared/variant/CKtvVariant.h"

namespace ktvpokerlib {
namespace {

using namespace std::chrono_literals;
using Helper = CCachedAssetsLoadingHelper;

std::shared_ptr<CKtvVariant> Record(const std::string& strFile, const std::string& strId)
{
    CKtvVariant::VariantMap map;
    map["file"] = std::make_shared<CKtvVariant>(TKtvString<char>(strFile));
    map["id"] = std::make_shared<CKtvVariant>(TKtvString<char>(strId));
    map["group"] = std::make_shared<CKtvVariant>(TKtvString<char>("cachedAssetsTest"));
    return std::make_shared<CKtvVariant>(std::move(map));
}

std::string MemoryFileText(libzarn::CAssetsManager& assets, const std::string& strId)
{
    std::shared_ptr<CKtvMemoryMappedFile> spFile = assets.GetMemoryFile(strId);
    if (!spFile || !spFile->GetMemoryBuffer())
        return "<missing>";
    return std::string(reinterpret_cast<const char*>(spFile->GetMemoryBuffer()), spFile->GetSize());
}

// A module exposing its asset lists.
class CListModule : public CKtvAppGameModuleBase {
public:
    bool Load(const ProgressFunction&, void*) override { return true; }
    std::vector<std::shared_ptr<CKtvVariant>>& MemoryFiles() { return m_vecMemoryFiles; }
};

class CachedAssetsLoadingSandboxTest : public ktvpokertest::CCachedFilesSandboxFixture {
protected:
    void SetUp() override
    {
        CCachedFilesSandboxFixture::SetUp();
        folder = scratch + "/local";
        std::filesystem::create_directories(folder);
        pWindow = ktvpokertest::CHeadlessFramework::RootWindow();
        ASSERT_NE(pWindow, nullptr);
        pStage = dynamic_cast<libzarn::CStage*>(pWindow->CreateWindowStage());
        ASSERT_NE(pStage, nullptr);
        pAssets = libzarn::CBoss::GetInstance()->GetSharedAssetsManager();
        ASSERT_NE(pAssets, nullptr);
        spRecorder = std::make_shared<ktvpokertest::CMessageRecorder>();
        pWindow->RegisterWindowMessageCallback(spRecorder);
    }
    void TearDown() override
    {
        if (pWindow) {
            pWindow->UnregisterWindowMessageCallback(spRecorder);
            if (pStage)
                pWindow->RemoveStage(pStage);
        }
        if (pAssets)
            pAssets->RemoveGroupResources("cachedAssetsTest", true);
        CCachedFilesSandboxFixture::TearDown();
    }
    void Serve(const std::string& strName, const std::string& strBody)
    {
        Route({"{\"method\":\"GET\",\"path\":" + ktvsandbox::CSandboxControl::Quote(CdnPath(strName)) +
               ",\"body\":" + ktvsandbox::CSandboxControl::Quote(strBody) + "}"});
    }
    size_t Count(int nId) { return spRecorder->WaitFor(nId, 0, 0ms).size(); }

    std::string folder;
    libzarn::IWindow* pWindow = nullptr;
    libzarn::CStage* pStage = nullptr;
    libzarn::CAssetsManager* pAssets = nullptr;
    std::shared_ptr<ktvpokertest::CMessageRecorder> spRecorder;
};

TEST_F(CachedAssetsLoadingSandboxTest, ListsLoadInOneTransactionAndTheOwnerHearsIt)
{
    CKtvCachedFilesService& service = Start();
    Serve("strings.txt", "remote one");
    Serve("rules.bin", "remote two");
    const std::string strLocal = folder + "-local.txt";
    std::ofstream(strLocal) << "local three";

    auto spRemote = Record(base + "strings.txt", owner + "-one");
    Helper helper(pAssets, &service);
    helper.SetMessageOwnerObject(pStage);
    helper.SetMemoryFilesList({spRemote, Record(base + "rules.bin", owner + "-two"), Record(strLocal, owner + "-three"),
                               nullptr});
    ASSERT_TRUE(helper.StartEnqueueAssetsByCachedFileService());
    // While the fetches run a second start is refused and the setters are ignored.
    EXPECT_FALSE(helper.StartEnqueueAssetsByCachedFileService());
    helper.SetMemoryFilesList({});

    ASSERT_EQ(spRecorder->WaitFor(Helper::ZRM_KTVPOKERLIB_CACHED_RESOURCES_READY, 1).size(), 1u);
    EXPECT_EQ(Count(Helper::ZRM_KTVPOKERLIB_CACHED_TRANSACTION_COMPLETED), 1u);
    EXPECT_EQ(Count(Helper::ZRM_KTVPOKERLIB_CACHED_TRANSACTION_CANCELED), 0u);
    EXPECT_FALSE(helper.IsLoading());
    EXPECT_EQ(MemoryFileText(*pAssets, owner + "-one"), "remote one");
    EXPECT_EQ(MemoryFileText(*pAssets, owner + "-two"), "remote two");
    EXPECT_EQ(MemoryFileText(*pAssets, owner + "-three"), "local three");
    // The listed record itself still names the remote address.
    EXPECT_EQ(spRemote->AsMap()["file"]->AsString(), base + "strings.txt");
    // Completion comes before readiness.
    std::vector<int> vecOrder;
    for (const auto& message : spRecorder->WaitUntil([](const auto&) { return true; }, 0ms)) {
        if (message.id == Helper::ZRM_KTVPOKERLIB_CACHED_TRANSACTION_COMPLETED ||
            message.id == Helper::ZRM_KTVPOKERLIB_CACHED_RESOURCES_READY)
            vecOrder.push_back(message.id);
    }
    EXPECT_EQ(vecOrder, (std::vector<int>{Helper::ZRM_KTVPOKERLIB_CACHED_TRANSACTION_COMPLETED,
                                          Helper::ZRM_KTVPOKERLIB_CACHED_RESOURCES_READY}));

    // The same lists again: everything is loaded already, so the manager completes at once, and the notices follow.
    spRecorder->Clear();
    ASSERT_TRUE(helper.StartEnqueueAssetsByCachedFileService());
    EXPECT_EQ(spRecorder->WaitFor(Helper::ZRM_KTVPOKERLIB_CACHED_RESOURCES_READY, 1).size(), 1u);
    EXPECT_EQ(Count(Helper::ZRM_KTVPOKERLIB_CACHED_TRANSACTION_COMPLETED), 1u);
    EXPECT_EQ(MemoryFileText(*pAssets, owner + "-one"), "remote one");
    KtvDeleteFile(strLocal);
}

TEST_F(CachedAssetsLoadingSandboxTest, NothingListedIsReadyAtOnceAndAFailedFetchCancels)
{
    CKtvCachedFilesService& service = Start();
    Helper empty(pAssets, &service);
    empty.SetMessageOwnerObject(pStage);
    EXPECT_TRUE(empty.StartEnqueueAssetsByCachedFileService());
    EXPECT_EQ(spRecorder->WaitFor(Helper::ZRM_KTVPOKERLIB_CACHED_RESOURCES_READY, 1).size(), 1u);
    spRecorder->Clear();

    Serve("good.txt", "good");
    Helper helper(pAssets, &service);
    helper.SetMessageOwnerObject(pStage);
    helper.SetMemoryFilesList({Record(base + "good.txt", owner + "-good"), Record(base + "gone.txt", owner + "-gone")});
    ASSERT_TRUE(helper.StartEnqueueAssetsByCachedFileService());
    EXPECT_EQ(spRecorder->WaitFor(Helper::ZRM_KTVPOKERLIB_CACHED_TRANSACTION_CANCELED, 1).size(), 1u);
    EXPECT_EQ(Count(Helper::ZRM_KTVPOKERLIB_CACHED_RESOURCES_READY), 0u);
    EXPECT_EQ(MemoryFileText(*pAssets, owner + "-good"), "<missing>");
    EXPECT_FALSE(helper.IsLoading());

    // Without a service a remote file cannot be fetched either; the helper can be started again.
    Helper alone(pAssets, nullptr);
    alone.SetMessageOwnerObject(pStage);
    alone.SetMemoryFilesList({Record(base + "good.txt", owner + "-good")});
    spRecorder->Clear();
    ASSERT_TRUE(alone.StartEnqueueAssetsByCachedFileService());
    EXPECT_EQ(spRecorder->WaitFor(Helper::ZRM_KTVPOKERLIB_CACHED_TRANSACTION_CANCELED, 1).size(), 1u);
    EXPECT_TRUE(alone.StartEnqueueAssetsByCachedFileService());
}

TEST_F(CachedAssetsLoadingSandboxTest, HelperDestroyedWhileFetchingPostsNothing)
{
    CKtvCachedFilesService& service = Start();
    Serve("late.txt", "late");
    for (int i = 0; i < 20; ++i) {
        auto spHelper = std::make_unique<Helper>(pAssets, &service);
        spHelper->SetMessageOwnerObject(pStage);
        spHelper->SetMemoryFilesList({Record(base + "late.txt", owner + "-late" + std::to_string(i))});
        ASSERT_TRUE(spHelper->StartEnqueueAssetsByCachedFileService());
        if (i % 2)
            std::this_thread::sleep_for(1ms);
        spHelper.reset();
    }
    // The service still works, and no helper that went announced anything after going.
    EXPECT_EQ(Fetch(base + "late.txt").strFile.rfind("cache:/cached/webcache/", 0), 0u);
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(Count(Helper::ZRM_KTVPOKERLIB_CACHED_TRANSACTION_CANCELED), 0u);
}

TEST_F(CachedAssetsLoadingSandboxTest, ModuleHandsItsListsOnTheFirstStart)
{
    Start();
    Serve("lobby.txt", "lobby");
    CListModule module;
    int64_t nId = 77;
    ASSERT_TRUE(module.Initialize(pStage, &nId));
    module.MemoryFiles().push_back(Record(base + "lobby.txt", owner + "-lobby"));
    ASSERT_TRUE(module.StartEnqueueAssetsByCachedFileService());
    ASSERT_EQ(spRecorder->WaitFor(Helper::ZRM_KTVPOKERLIB_CACHED_RESOURCES_READY, 1).size(), 1u);
    EXPECT_EQ(MemoryFileText(*pAssets, owner + "-lobby"), "lobby");

    // The helper copied the lists at the first start: a record added later is not loaded.
    module.MemoryFiles().push_back(Record(base + "lobby.txt", owner + "-later"));
    ASSERT_TRUE(module.StartEnqueueAssetsByCachedFileService());
    ASSERT_EQ(spRecorder->WaitFor(Helper::ZRM_KTVPOKERLIB_CACHED_RESOURCES_READY, 2).size(), 2u);
    EXPECT_EQ(MemoryFileText(*pAssets, owner + "-later"), "<missing>");
}

} // namespace
} // namespace ktvpokerlib
