// The cached-assets loading against the file cache on the sandbox's HTTPS service: files fetched into the cache and
// loaded into the assets manager in one transaction, how the owner learns the end, files that never arrive, and the
// game-module base starting a load of its lists.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <sstream>
#include <thread>

#include "framework/app/CBoss.h"
#include "framework/app/FrameworkMessageIds.h"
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

// Posted last by a test, so that its arrival says every earlier post has been delivered.
constexpr int kQueueDrained = 999801;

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

// A module exposing its asset lists and its helper.
class CListModule : public CKtvAppGameModuleBase {
public:
    bool Load(const ProgressFunction&, void*) override { return true; }
    std::vector<std::shared_ptr<CKtvVariant>>& MemoryFiles() { return m_vecMemoryFiles; }
    Helper* LoadingHelper() { return m_pCachedAssetsLoadingHelper.get(); }
};

class CachedAssetsLoadingSandboxTest : public ktvpokertest::CCachedFilesSandboxFixture {
protected:
    void SetUp() override
    {
        CCachedFilesSandboxFixture::SetUp();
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
            // Notices a test's helpers posted last reach this test's recorder, never the next one's.
            if (pStage) {
                pStage->PostFrameworkMessage(kQueueDrained, CKtvVariant());
                spRecorder->WaitFor(kQueueDrained, 1);
            }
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
    // The helper's own notice (payload its address).
    bool WaitNotice(const void* pHelper, int nId)
    {
        auto is = [&](const ktvpokertest::CMessageRecorder::SMessage& m) {
            return m.id == nId && m.payload.GetType() == CKtvVariant::Type::VOID_P && m.payload.AsVoidP() == pHelper;
        };
        const auto vec = spRecorder->WaitUntil(is);
        return std::any_of(vec.begin(), vec.end(), is);
    }
    // The assets manager's end of a transaction (payload its id).
    bool WaitTransactionEnd(int64_t llTransaction)
    {
        auto is = [&](const ktvpokertest::CMessageRecorder::SMessage& m) {
            return m.id == libzarn::ZRM_ASSETS_LOAD_COMPLETED && m.payload.GetType() == CKtvVariant::Type::INT64 &&
                   m.payload.AsInt64() == llTransaction;
        };
        const auto vec = spRecorder->WaitUntil(is);
        return std::any_of(vec.begin(), vec.end(), is);
    }
    size_t Count(int nId) { return spRecorder->WaitFor(nId, 0, 0ms).size(); }

    libzarn::IWindow* pWindow = nullptr;
    libzarn::CStage* pStage = nullptr;
    libzarn::CAssetsManager* pAssets = nullptr;
    std::shared_ptr<ktvpokertest::CMessageRecorder> spRecorder;
};

// The files that arrived load in one transaction whose end the manager announces with its id; a file no source
// could deliver is left out.
TEST_F(CachedAssetsLoadingSandboxTest, ListsLoadInOneTransactionAndTheOwnerHearsIt)
{
    CKtvCachedFilesService& service = Start();
    Serve("strings.txt", "remote one");
    Serve("rules.bin", "remote two");

    auto spRemote = Record(base + "strings.txt", owner + "-one");
    auto list = Helper::AssetList{spRemote, Record(base + "rules.bin", owner + "-two"),
                                  Record(base + "gone.txt", owner + "-gone"), nullptr};
    Helper helper(pAssets, &service);
    helper.SetMessageOwnerObject(pStage);
    helper.SetMemoryFilesList(list);
    ASSERT_TRUE(helper.StartEnqueueAssetsByCachedFileService());
    // While the fetches run a second start is refused and the setters are ignored.
    EXPECT_FALSE(helper.StartEnqueueAssetsByCachedFileService());
    helper.SetMemoryFilesList({});

    for (int i = 0; i < 2000 && helper.GetTransactionId() <= 0; ++i)
        std::this_thread::sleep_for(10ms);
    const int64_t llTransaction = helper.GetTransactionId();
    ASSERT_GT(llTransaction, 0);
    ASSERT_TRUE(WaitTransactionEnd(llTransaction));
    EXPECT_EQ(MemoryFileText(*pAssets, owner + "-one"), "remote one");
    EXPECT_EQ(MemoryFileText(*pAssets, owner + "-two"), "remote two");
    EXPECT_EQ(MemoryFileText(*pAssets, owner + "-gone"), "<missing>");
    // The listed record itself still names the remote address; no notice of the helper's own without auto-confirm.
    EXPECT_EQ(spRemote->AsMap()["file"]->AsString(), base + "strings.txt");
    EXPECT_EQ(Count(Helper::ZRM_KTVPOKERLIB_CACHED_ASSETS_LOADING_DONE), 0u);
    EXPECT_EQ(Count(Helper::ZRM_KTVPOKERLIB_CACHED_ASSETS_LOAD_COMPLETED), 0u);
    EXPECT_TRUE(helper.IsLoadingInProgress());
    EXPECT_TRUE(helper.ConfirmLoadingTransactionCompletion());

    // The same lists again: what is loaded is not asked for, the missing file still does not arrive.
    spRecorder->Clear();
    helper.SetMemoryFilesList(list);
    ASSERT_TRUE(helper.StartEnqueueAssetsByCachedFileService());
    EXPECT_TRUE(WaitNotice(&helper, Helper::ZRM_KTVPOKERLIB_CACHED_ASSETS_LOADING_DONE));
    EXPECT_FALSE(helper.IsLoadingInProgress());
    EXPECT_EQ(MemoryFileText(*pAssets, owner + "-one"), "remote one");
}

// Nothing listed, or no file cache at all: nothing to load, said at once.
TEST_F(CachedAssetsLoadingSandboxTest, NothingListedOrNoServiceIsDoneAtOnce)
{
    CKtvCachedFilesService& service = Start();
    Helper empty(pAssets, &service);
    empty.SetMessageOwnerObject(pStage);
    EXPECT_TRUE(empty.StartEnqueueAssetsByCachedFileService());
    EXPECT_TRUE(WaitNotice(&empty, Helper::ZRM_KTVPOKERLIB_CACHED_ASSETS_LOADING_DONE));

    Serve("good.txt", "good");
    Helper alone(pAssets, nullptr);
    alone.SetMessageOwnerObject(pStage);
    alone.SetMemoryFilesList({Record(base + "good.txt", owner + "-good")});
    ASSERT_TRUE(alone.StartEnqueueAssetsByCachedFileService());
    EXPECT_TRUE(WaitNotice(&alone, Helper::ZRM_KTVPOKERLIB_CACHED_ASSETS_LOADING_DONE));
    EXPECT_FALSE(alone.IsLoadingInProgress());
    EXPECT_EQ(MemoryFileText(*pAssets, owner + "-good"), "<missing>");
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
    EXPECT_EQ(Count(Helper::ZRM_KTVPOKERLIB_CACHED_ASSETS_LOADING_DONE), 0u);
    EXPECT_EQ(Count(Helper::ZRM_KTVPOKERLIB_CACHED_ASSETS_LOAD_CANCELED), 0u);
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
    Helper* pHelper = module.LoadingHelper();
    ASSERT_NE(pHelper, nullptr);
    for (int i = 0; i < 2000 && pHelper->GetTransactionId() <= 0; ++i)
        std::this_thread::sleep_for(10ms);
    ASSERT_TRUE(WaitTransactionEnd(pHelper->GetTransactionId()));
    EXPECT_EQ(MemoryFileText(*pAssets, owner + "-lobby"), "lobby");
    // Until its end is confirmed the module's helper counts as loading.
    EXPECT_FALSE(module.StartEnqueueAssetsByCachedFileService());
    ASSERT_TRUE(pHelper->ConfirmLoadingTransactionCompletion());

    // The helper copied the lists at the first start: a record added later is not loaded.
    module.MemoryFiles().push_back(Record(base + "lobby.txt", owner + "-later"));
    ASSERT_TRUE(module.StartEnqueueAssetsByCachedFileService());
    EXPECT_TRUE(WaitNotice(pHelper, Helper::ZRM_KTVPOKERLIB_CACHED_ASSETS_LOADING_DONE));
    EXPECT_EQ(MemoryFileText(*pAssets, owner + "-later"), "<missing>");
}

} // namespace
} // namespace ktvpokerlib
