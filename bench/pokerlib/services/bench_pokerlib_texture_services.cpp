// Texture services against bare baselines in one run: four tables opening (36 avatar requests for 18 ids from four
// threads and four requests of background 13, the file cache answering at once with paths) until the last
// callback, against four threads started and joined and the same 21 files enqueued by hand in one transaction
// (goal 1.3x, at most 2 transactions;
// the "transactions" and "first_callback_us" counters); 36 cached avatars looked up 10^4 times against a bare
// std::map::find and weak_ptr::lock (goal 2x).

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "bench/PairedRatio.h"
#include "framework/animation/CJuggler.h"
#include "framework/assets/CAssetsManager.h"
#include "framework/render/ITexture.h"
#include "framework/tests/assets/support/CImageFixtures.h"
#include "framework/tests/render/support/CTestVideoDriver.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/CKtvPokerDBScheduler.h"
#include "pokerlib/services/textures/CKtvPokerTextureServices.h"
#include "pokerlib/tests/support/CAnsweringFileCache.h"
#include "shared/variant/CKtvVariant.h"

namespace {

using Service = ktvpokerlib::CKtvPokerTextureServices;
using Fake = ktvpokertest::CAnsweringFileCache;
using Clock = std::chrono::steady_clock;

const std::string& Folder()
{
    static const std::string strFolder = [] {
        const std::filesystem::path folder =
            std::filesystem::temp_directory_path() / ("ktv-bench-textures-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder / "avatars");
        std::filesystem::create_directories(folder / "backgrounds");
        libzarn::test::SPngDescription desc;
        desc.width = desc.height = 64;
        desc.colorType = 6;
        const libzarn::test::Bytes png = libzarn::test::CImageFixtures::MakePng(desc);
        for (int n = 1; n <= 36; ++n) {
            const std::filesystem::path path = folder / "avatars" / ("avatar_" + std::to_string(n) + ".png");
            libzarn::test::CImageFixtures::WriteFile(path.string(), png);
        }
        for (const char* pszName : {"13-0.jpg", "13-1.png", "13-2.png"})
            libzarn::test::CImageFixtures::WriteFile((folder / "backgrounds" / pszName).string(), png);
        return folder.string();
    }();
    return strFolder;
}

CKtvVariant Config()
{
    CKtvVariant::VariantMap init;
    init["avatarsLoadPath"] = std::make_shared<CKtvVariant>("avatars/");
    init["backgroundsLoadPath"] = std::make_shared<CKtvVariant>("backgrounds/");
    CKtvVariant::VariantMap block;
    block["serviceInitData"] = std::make_shared<CKtvVariant>(std::move(init));
    block["defCardsAtlases"] = std::make_shared<CKtvVariant>(CKtvVariant::VariantVector{});
    CKtvVariant::VariantMap config;
    config["texturesService"] = std::make_shared<CKtvVariant>(std::move(block));
    return CKtvVariant(std::move(config));
}

// An assets manager on the in-memory driver, loading on the calling thread frame by frame.
struct SAssets {
    libzarn::test::CTestVideoDriver driver;
    libzarn::CAssetsManager assets;
    SAssets()
    {
        assets.Init(&driver);
        assets.SetNonThreadedMode(true);
    }
    void RunFrames(int64_t llTransaction)
    {
        for (int nFrame = 0; nFrame < 10000 && (nFrame < 4 || assets.IsInProgress() ||
                                                (llTransaction > 0 && assets.IsActiveTransaction(llTransaction)));
             ++nFrame)
            assets.OnNextFrameEvent(nullptr);
    }
};

// The service on its own assets manager, fed by the fake cache; the caller plays the root window.
struct SServiceRun {
    SAssets assets;
    std::shared_ptr<Fake> spFiles = std::make_shared<Fake>(Folder());
    std::shared_ptr<libzarn::CJuggler> spJuggler = std::make_shared<libzarn::CJuggler>();
    std::unique_ptr<Service> spService;
    int nTransactions = 0;

    SServiceRun()
    {
        ktvpokerlib::CKtvPokerDBScheduler::SetJuggler(spJuggler);
        CKtvPokerLibApplicationFactory::SetServiceQuery([this](const char* pszIID, void** ppService) {
            if (std::string(pszIID) != ktvpokerlib::IKtvCachedFilesService::IID)
                return false;
            *ppService = static_cast<ktvpokerlib::IKtvCachedFilesService*>(spFiles.get());
            return true;
        });
        spService = std::make_unique<Service>(&assets.assets);
        spService->InitializeService(Config());
        spService->StartService();
    }
    ~SServiceRun()
    {
        spService->DestroyService();
        spService.reset();
        ktvpokerlib::CKtvPokerDBScheduler::SetJuggler(nullptr);
    }
    // Loads, completes and retries until the predicate holds.
    template <typename Done>
    void Settle(Done fnDone)
    {
        for (int nRound = 0; nRound < 100 && !fnDone(); ++nRound) {
            const int64_t llTransaction = spService->GetCurrentTransactionId();
            assets.RunFrames(llTransaction);
            if (llTransaction > 0) {
                ++nTransactions;
                spService->OnMessage(nullptr, Service::ZRM_ASSETS_LOAD_COMPLETED,
                                     CKtvVariant(static_cast<long long>(llTransaction)));
            } else {
                spJuggler->AdvanceTime(Service::RETRY_DELAY_MS);
            }
        }
    }
};

void BM_FourTablesOpen(benchmark::State& state)
{
    int nTransactions = 0;
    double dFirstUs = 0;
    auto subject = [&] {
        SServiceRun run;
        std::atomic<int> nCalls{0};
        std::atomic<int64_t> llFirst{0};
        const Clock::time_point start = Clock::now();
        auto spCallback = std::make_shared<Service::TextureCallback>([&](const auto&) {
            if (nCalls.fetch_add(1) == 0)
                llFirst = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start).count();
        });
        std::vector<Service::TextureCallbackPtr> vecCallbacks;
        for (int i = 0; i < 40; ++i)
            vecCallbacks.push_back(std::make_shared<Service::TextureCallback>(*spCallback));
        std::vector<std::thread> vecThreads;
        for (int t = 0; t < 4; ++t) {
            vecThreads.emplace_back([&, t] {
                for (int k = 0; k < 9; ++k)
                    run.spService->RequestAvatar((t * 9 + k) % 18 + 1, vecCallbacks[static_cast<size_t>(t * 9 + k)]);
                run.spService->RequestBackground(13, vecCallbacks[static_cast<size_t>(36 + t)]);
            });
        }
        for (std::thread& thread : vecThreads)
            thread.join();
        run.Settle([&] { return nCalls.load() >= 40; });
        nTransactions = run.nTransactions;
        dFirstUs = static_cast<double>(llFirst.load());
    };
    auto bare = [] {
        // The four tables' threads are the benchmark's own scaffolding, not the service's work: the bare side starts
        // and joins as many.
        std::vector<std::thread> vecThreads;
        for (int t = 0; t < 4; ++t)
            vecThreads.emplace_back([] {});
        for (std::thread& thread : vecThreads)
            thread.join();
        SAssets assets;
        int64_t llTransaction = -1;
        assets.assets.StartTransaction(llTransaction);
        for (int n = 1; n <= 18; ++n)
            assets.assets.EnqueueTexture(llTransaction,
                                         (Folder() + "/avatars/avatar_" + std::to_string(n) + ".png").c_str(),
                                         ("avatar_" + std::to_string(n)).c_str(), "ktvpokeravatars", true, true, true);
        for (const char* pszName : {"13-0.jpg", "13-1.png", "13-2.png"})
            assets.assets.EnqueueTexture(llTransaction, (Folder() + "/backgrounds/" + pszName).c_str(), pszName,
                                         "ktvpokerbackgrounds", true, true, true);
        assets.assets.LoadQueue(llTransaction, nullptr);
        assets.RunFrames(llTransaction);
    };
    ktvbench::RunPaired(state, subject, bare);
    state.counters["transactions"] = nTransactions;
    state.counters["first_callback_us"] = dFirstUs;
}
BENCHMARK(BM_FourTablesOpen)->UseRealTime();

void BM_CachedAvatarLookups(benchmark::State& state)
{
    SServiceRun run;
    std::map<int, std::weak_ptr<libzarn::ITexture>> mapBare;
    for (int n = 1; n <= 36; ++n)
        run.spService->RequestAvatar(n, nullptr);
    run.Settle([&] {
        return run.spService->GetPendingRequestCount() == 0 && run.spService->GetCurrentTransactionId() < 0;
    });
    std::vector<Service::TexturePtr> vecHeld;
    for (int n = 1; n <= 36; ++n) {
        vecHeld.push_back(run.spService->RequestAvatar(n, nullptr));
        mapBare[n] = vecHeld.back();
    }
    if (!vecHeld.back())
        state.SkipWithError("the avatars did not load");
    auto subject = [&] {
        for (int i = 0; i < 10000; ++i)
            for (int n = 1; n <= 36; ++n)
                benchmark::DoNotOptimize(run.spService->RequestAvatar(n, nullptr));
    };
    auto bare = [&] {
        for (int i = 0; i < 10000; ++i)
            for (int n = 1; n <= 36; ++n) {
                auto it = mapBare.find(n);
                benchmark::DoNotOptimize(it == mapBare.end() ? nullptr : it->second.lock());
            }
    };
    ktvbench::RunPaired(state, subject, bare);
}
BENCHMARK(BM_CachedAvatarLookups)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    return ktvbench::RunAndReport(argc, argv, {{"BM_FourTablesOpen", 1.3}, {"BM_CachedAvatarLookups", 2.0}});
}
