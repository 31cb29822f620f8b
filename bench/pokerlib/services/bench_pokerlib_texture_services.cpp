// Texture services against bare baselines in one run: four tables opening (36 avatar requests for 18 ids from four
// threads and four requests of background 13, the file cache answering at once with paths) until the last
// callback, against the same four threads handed an empty turn and the same 21 files enqueued by hand in one
// transaction (goal 1.3x, at most 2 transactions; the "transactions" and "first_callback_us" counters); 36 cached
// avatars looked up 10^4 times against a bare std::map::find and weak_ptr::lock (goal 2x).
// The four tables' threads live as long as the run, as a table's thread outlives its requests: both sides hand
// them a turn. Started and joined anew each turn (as this benchmark did before), on one core at load 15-40 the
// case's threads took about 420 us of CPU against the bare's empty ones' 100 us, of which the requests themselves
// were 28 us: the rest was the allocator setting up and tearing down a heap for each fresh thread that allocates
// (about half of the threads' samples in the allocator's thread exit) and the threads' start and exit, a cost of
// the benchmark's scaffolding that a table's long-lived thread does not pay per request.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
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

// Threads that live as long as the benchmark and run one turn at a time: Run hands each its index and returns once
// every one has finished.
class CTurnThreads {
public:
    explicit CTurnThreads(int nThreads)
    {
        for (int t = 0; t < nThreads; ++t)
            m_vecThreads.emplace_back([this, t] { Loop(t); });
    }
    ~CTurnThreads()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_bStop = true;
        }
        m_cvTurn.notify_all();
        for (std::thread& thread : m_vecThreads)
            thread.join();
    }
    CTurnThreads(const CTurnThreads&) = delete;
    CTurnThreads& operator=(const CTurnThreads&) = delete;
    void Run(std::function<void(int)> fnTurn)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_fnTurn = std::move(fnTurn);
        m_nRunning = static_cast<int>(m_vecThreads.size());
        ++m_nTurn;
        m_cvTurn.notify_all();
        m_cvDone.wait(lock, [this] { return m_nRunning == 0; });
    }

private:
    void Loop(int nIndex)
    {
        uint64_t nSeen = 0;
        std::unique_lock<std::mutex> lock(m_mutex);
        for (;;) {
            m_cvTurn.wait(lock, [&] { return m_bStop || m_nTurn != nSeen; });
            if (m_bStop)
                return;
            nSeen = m_nTurn;
            const std::function<void(int)> fnTurn = m_fnTurn;
            lock.unlock();
            fnTurn(nIndex);
            lock.lock();
            if (--m_nRunning == 0)
                m_cvDone.notify_one();
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_cvTurn;
    std::condition_variable m_cvDone;
    std::function<void(int)> m_fnTurn;
    uint64_t m_nTurn = 0;
    int m_nRunning = 0;
    bool m_bStop = false;
    std::vector<std::thread> m_vecThreads;
};

void BM_FourTablesOpen(benchmark::State& state)
{
    CTurnThreads tables(4);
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
        tables.Run([&](int t) {
            for (int k = 0; k < 9; ++k)
                run.spService->RequestAvatar((t * 9 + k) % 18 + 1, vecCallbacks[static_cast<size_t>(t * 9 + k)]);
            run.spService->RequestBackground(13, vecCallbacks[static_cast<size_t>(36 + t)]);
        });
        run.Settle([&] { return nCalls.load() >= 40; });
        nTransactions = run.nTransactions;
        dFirstUs = static_cast<double>(llFirst.load());
    };
    auto bare = [&] {
        // The four tables' threads are the benchmark's own scaffolding, not the service's work: the bare side hands
        // them an empty turn.
        tables.Run([](int) {});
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
