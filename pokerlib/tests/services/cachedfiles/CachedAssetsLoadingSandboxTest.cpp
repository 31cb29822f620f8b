// The file cache and the cached-assets loading against the sandbox's HTTPS service: files fetched into the cache and
// loaded into the assets manager in one transaction, the notices the owner gets, failed fetches, the old copy served
// when a fetch fails, and the game-module base starting a load of its lists.

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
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

std::string ReadWholeFile(const std::string& strFile)
{
    std::ifstream in(strFile, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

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

class CachedAssetsLoadingSandboxTest : public ktvpokertest::CFrameworkSuite {
protected:
    void SetUp() override
    {
        CFrameworkSuite::SetUp();
        CKtvHttpListener2::SetGlobalCABundleFile(state.caFile);
        const std::string strTest = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        owner = "cached-" + std::to_string(getpid()) + "-" + strTest;
        base = "https://localhost:" + std::to_string(state.httpsPort) + "/cdn/" + owner + "/";
        folder = std::string(KTV_SANDBOX_SCRATCH_DIR) + "/" + owner;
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
        control.Call("DELETE", "/_sandbox/http/routes?owner=" + owner);
        CKtvPokerLibApplicationFactory::SetServiceQuery(nullptr);
    }
    void Serve(const std::string& strName, const std::string& strBody)
    {
        control.Call("POST", "/_sandbox/http/routes",
                     "{\"routes\":[{\"owner\":" + ktvsandbox::CSandboxControl::Quote(owner) +
                         ",\"method\":\"GET\",\"path\":" +
                         ktvsandbox::CSandboxControl::Quote("/cdn/" + owner + "/" + strName) +
                         ",\"body\":" + ktvsandbox::CSandboxControl::Quote(strBody) + "}]}");
    }
    // Fetches through the service and waits for the answer: (ready, local file).
    std::pair<bool, std::string> Fetch(CKtvCachedFilesService& service, const std::string& strUrl)
    {
        std::mutex mutex;
        std::condition_variable cond;
        bool bAnswered = false;
        std::pair<bool, std::string> answer{false, "<no answer>"};
        const uint64_t ullId = service.RequestCachedFile(strUrl, [&](bool bReady, const TKtvString<char>& strFile) {
            std::lock_guard lock(mutex);
            answer = {bReady, strFile};
            bAnswered = true;
            cond.notify_all();
        });
        EXPECT_NE(ullId, 0u);
        std::unique_lock lock(mutex);
        cond.wait_for(lock, 10s, [&] { return bAnswered; });
        return answer;
    }
    size_t Count(int nId) { return spRecorder->WaitFor(nId, 0, 0ms).size(); }

    ktvsandbox::CSandboxState state = ktvsandbox::CSandboxState::Load();
    ktvsandbox::CSandboxControl control{state};
    std::string owner;
    std::string base;
    std::string folder;
    libzarn::IWindow* pWindow = nullptr;
    libzarn::CStage* pStage = nullptr;
    libzarn::CAssetsManager* pAssets = nullptr;
    std::shared_ptr<ktvpokertest::CMessageRecorder> spRecorder;
};

TEST_F(CachedAssetsLoadingSandboxTest, FetchFillsTheCacheAndAFailedFetchServesTheOldCopy)
{
    CKtvCachedFilesService service(folder);
    Serve("table.json", "{\"felt\":1}");
    const std::string strUrl = base + "table.json?v=3";
    const auto [bReady, strFile] = Fetch(service, strUrl);
    ASSERT_TRUE(bReady);
    EXPECT_EQ(strFile, service.GetCacheFileName(strUrl));
    EXPECT_EQ(strFile.rfind(folder + "/", 0), 0u);
    EXPECT_EQ(strFile.substr(strFile.size() - 5), ".json");
    EXPECT_EQ(ReadWholeFile(strFile), "{\"felt\":1}");

    // The file is no longer served (404): the old copy stays and is what the cache answers.
    control.Call("DELETE", "/_sandbox/http/routes?owner=" + owner);
    const auto again = Fetch(service, strUrl);
    EXPECT_TRUE(again.first);
    EXPECT_EQ(ReadWholeFile(again.second), "{\"felt\":1}");

    // Never fetched and not found: no file, and the error page is not kept.
    const auto missing = Fetch(service, base + "missing.png");
    EXPECT_FALSE(missing.first);
    EXPECT_EQ(missing.second, "");
    EXPECT_FALSE(KtvFileExists(service.GetCacheFileName(base + "missing.png")));
}

TEST_F(CachedAssetsLoadingSandboxTest, RefusedAddressesAndCancelledRequestsNeverAnswer)
{
    CKtvCachedFilesService service(folder);
    int nCalls = 0;
    auto fnCount = [&](bool, const TKtvString<char>&) { ++nCalls; };
    for (const char* pszUrl : {"", "ftp://localhost/a.png", "file:///etc/passwd", "/etc/passwd", "localhost/a"})
        EXPECT_EQ(service.RequestCachedFile(pszUrl, fnCount), 0u) << pszUrl;
    EXPECT_EQ(service.RequestCachedFile(base + "a.png", nullptr), 0u);

    // Names come from the hash alone: nothing of a hostile path or extension reaches the file name.
    for (const char* pszTail : {"../../x.sh", "a.png/../../b", "x.ph%2Fp", "a.verylongextension", "q?x=../y.png"}) {
        const std::string strName = service.GetCacheFileName(base + pszTail);
        EXPECT_EQ(strName.find("..", folder.size()), std::string::npos) << strName;
        EXPECT_EQ(strName.find('/', folder.size() + 1), std::string::npos) << strName;
    }

    Serve("c.txt", "c");
    const uint64_t ullId = service.RequestCachedFile(base + "c.txt", fnCount);
    ASSERT_NE(ullId, 0u);
    service.CancelRequest(ullId);
    const int nAfterCancel = nCalls;
    // A later request on the same queue answers, and the cancelled one still has not.
    EXPECT_TRUE(Fetch(service, base + "c.txt").first);
    EXPECT_EQ(nCalls, nAfterCancel);
    EXPECT_LE(nCalls, 1);
}

TEST_F(CachedAssetsLoadingSandboxTest, ListsLoadInOneTransactionAndTheOwnerHearsIt)
{
    CKtvCachedFilesService service(folder);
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
    CKtvCachedFilesService service(folder);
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
    CKtvCachedFilesService service(folder);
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
    // The queue still works, and no helper that went announced anything after going.
    EXPECT_TRUE(Fetch(service, base + "late.txt").first);
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(Count(Helper::ZRM_KTVPOKERLIB_CACHED_TRANSACTION_CANCELED), 0u);
}

TEST_F(CachedAssetsLoadingSandboxTest, ModuleHandsItsListsOnTheFirstStart)
{
    CKtvCachedFilesService service(folder);
    CKtvPokerLibApplicationFactory::SetServiceQuery([&](const char* pszIID, void** ppService) {
        if (std::string(pszIID) != IKtvCachedFilesService::IID)
            return false;
        *ppService = static_cast<IKtvCachedFilesService*>(&service);
        return true;
    });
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
