// The file cache against a sandbox of its own, whose /cdn/ serves a folder of this run. (1) Four tables open: 200
// requests for 36 names from 4 threads, all revalidated with 304, against 36 bare conditional GETs with prepared
// If-None-Match lines on 4 listeners (goal 1.2x, one request sent per name and turn: a table whose request for a
// name comes after that name's revalidation ended sends one more, which a loaded machine sees now and then, so up
// to a quarter more is taken; requests_per_turn says how many). Case (1) is four tables, their four listeners and
// the server at once, so it runs only with four cores or more (`taskset -c K-K+3`): pinned to one core, the server
// answers a revalidation as soon as its request is sent, before the other tables ask for that name, so each of them
// rightly sends one more (about 50 requests a turn for 36 names) and both the count and the ratio would judge the
// scheduler, not the cache. (2) The p99 of RequestFile
// joining a running download while 8 downloads of 256 KiB complete, against the same with none (goal 5x, and the
// absolute p99 under 1 ms). (3) One 200 answer with an index of 2,000 entries, against a bare listener's download
// of the same file into a file of its own and a Serialize of the same map (goal 1.1x): every turn's answer is a
// download from the sandbox, which a bare Serialize alone would leave out.

#include <benchmark/benchmark.h>
#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <latch>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "bench/PairedRatio.h"
#include "bench/support/CBenchSandboxScript.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/services/cachedfiles/CKtvCachedFilesService.h"
#include "pokerlib/services/http/CHttpListenerPoolService.h"
#include "pokerlib/tests/support/CFakeHelpersDatabase.h"
#include "sandbox/support/CSandboxControl.h"
#include "sandbox/support/CSandboxState.h"
#include "shared/files/CKtvPathResolver.h"
#include "shared/http/CKtvHttpListener2.h"
#include "shared/variant/CKtvVariant.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using Service = ktvpokerlib::CKtvCachedFilesService;

const std::string STATE_DIR = KTV_POKERLIB_BENCH_CACHED_FILES_STATE_DIR;
constexpr int kNames = 36;
constexpr int kRequests = 200;
constexpr int kThreads = 4;
constexpr int kDownloads = 8;
constexpr size_t kDownloadBytes = 256u << 10;
constexpr int kIndexEntries = 2000;
constexpr size_t kMaxSamplesPerTurn = 100000;

fs::path g_root;
std::string g_strBase;
std::unique_ptr<ktvsandbox::CSandboxState> g_spSandbox;
ktvpokerlib::CHttpListenerPoolService* g_pPool = nullptr;
Service* g_pService = nullptr;
// Turns of the runs so far (repetitions included): every turn downloads names of its own.
int g_nJoinTurns = 0;
int g_nFreshTurns = 0;

void WriteFile(const fs::path& path, size_t nBytes, char c)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << std::string(nBytes, c);
}

std::string NameOf(int n)
{
    char szName[32];
    std::snprintf(szName, sizeof(szName), "table/a%02d.png", n);
    return szName;
}

// Counts answers of one shared callback and lets the caller wait for a number of them.
class CAnswers {
public:
    CAnswers()
        : m_spCallback(std::make_shared<Service::RequestedCachedFileCallback>(
              [this](Service::__SRequestedCachedFileDataResponse__* pResponse) {
                  std::lock_guard<std::mutex> lock(m_mutex);
                  ++m_nAnswers;
                  m_nEmpty += pResponse->strFile.empty() ? 1 : 0;
                  m_cond.notify_all();
              }))
    {
    }
    const std::shared_ptr<Service::RequestedCachedFileCallback>& Callback() const { return m_spCallback; }
    // Waits for that many answers in all; false after a generous while.
    bool WaitFor(int nCount)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_cond.wait_for(lock, 30s, [&] { return m_nAnswers >= nCount; });
    }
    int Answered()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_nAnswers;
    }
    int Empty()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_nEmpty;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_cond;
    int m_nAnswers = 0;
    int m_nEmpty = 0;
    std::shared_ptr<Service::RequestedCachedFileCallback> m_spCallback;
};

size_t GetsSoFar()
{
    ktvsandbox::CSandboxControl control(*g_spSandbox);
    return control.HttpRequests({{"method", "GET"}}).size();
}

// The entity tags the service keeps, read back from its index on disk.
std::vector<std::string> StoredETags()
{
    std::vector<std::string> vecTags;
    for (int nTry = 0; nTry < 200; ++nTry) {
        CKtvVariant index;
        index.Deserialize(TKtvString<char>("cache:/cachedfiles.dat"));
        vecTags.clear();
        for (int n = 0; n < kNames; ++n) {
            const CKtvVariant* pEntry = ktvpokerlib::dbread::Find(index, NameOf(n).c_str());
            const std::string strTag = ktvpokerlib::dbread::String(pEntry ? ktvpokerlib::dbread::Find(*pEntry, "etag") : nullptr);
            if (!strTag.empty())
                vecTags.push_back(strTag);
        }
        if (vecTags.size() == static_cast<size_t>(kNames))
            return vecTags;
        std::this_thread::sleep_for(10ms);
    }
    throw std::runtime_error("the index never held every name");
}

void RevalidatedFromFourTables(benchmark::State& state)
{
    CAnswers warm;
    for (int n = 0; n < kNames; ++n)
        g_pService->RequestFile({NameOf(n), nullptr}, warm.Callback());
    if (!warm.WaitFor(kNames) || warm.Empty() != 0) {
        state.SkipWithError("the first downloads were not answered");
        return;
    }
    const std::vector<std::string> vecTags = StoredETags();
    std::vector<std::shared_ptr<CKtvHttpListener2>> vecBare;
    std::mutex mutexBare;
    std::condition_variable condBare;
    int nBareDone = 0;
    for (int i = 0; i < kThreads; ++i) {
        auto spListener = std::make_shared<CKtvHttpListener2>();
        spListener->SetHttpRequestCompleteCallback([&](CKtvHttpListener2*, int) {
            std::lock_guard<std::mutex> lock(mutexBare);
            ++nBareDone;
            condBare.notify_all();
        });
        spListener->SetHttpRequestErrorCallback([&](CKtvHttpListener2*, int, int) {
            std::lock_guard<std::mutex> lock(mutexBare);
            ++nBareDone;
            condBare.notify_all();
        });
        vecBare.push_back(spListener);
    }
    std::vector<std::vector<TKtvString<char>>> vecHeaders;
    for (const std::string& strTag : vecTags)
        vecHeaders.push_back({TKtvString<char>(("If-None-Match: " + strTag).c_str())});

    const size_t nGetsBefore = GetsSoFar();
    int nTurns = 0;
    bool bAnswered = true;
    ktvbench::RunPaired(
        state,
        [&] {
            ++nTurns;
            CAnswers answers;
            std::vector<std::thread> vecThreads;
            // Each table asks for the names in the same order, all four starting together, so that the requests
            // for one name come close together.
            std::latch start(kThreads);
            for (int t = 0; t < kThreads; ++t) {
                vecThreads.emplace_back([&, t] {
                    start.arrive_and_wait();
                    for (int i = t; i < kRequests; i += kThreads)
                        g_pService->RequestFile({NameOf(i * kNames / kRequests), nullptr}, answers.Callback());
                });
            }
            for (std::thread& thread : vecThreads)
                thread.join();
            bAnswered = answers.WaitFor(kRequests) && answers.Empty() == 0 && bAnswered;
        },
        [&] {
            {
                std::lock_guard<std::mutex> lock(mutexBare);
                nBareDone = 0;
            }
            for (int n = 0; n < kNames; ++n)
                vecBare[static_cast<size_t>(n % kThreads)]->HttpDownloadBuffer((g_strBase + NameOf(n)).c_str(),
                                                                              &vecHeaders[static_cast<size_t>(n)]);
            std::unique_lock<std::mutex> lock(mutexBare);
            condBare.wait_for(lock, 30s, [&] { return nBareDone >= kNames; });
        });
    // Both sides' GETs were recorded; the bare side sends 36 a turn.
    const size_t nGets = GetsSoFar() - nGetsBefore;
    const double dPerTurn = nTurns ? static_cast<double>(nGets) / nTurns - kNames : 0;
    state.counters["requests_per_turn"] = dPerTurn;
    if (!bAnswered)
        state.SkipWithError("a request was not answered with its copy");
    else if (nGets < static_cast<size_t>(2 * kNames * nTurns) || dPerTurn > kNames + kNames / 4.0)
        state.SkipWithError("the cache did not send one request per name and turn: it answered without asking, or "
                            "sent one for each table instead of joining the request under way");
}

// The cores this process may run on.
int AllowedCores()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    return sched_getaffinity(0, sizeof(set), &set) == 0 ? CPU_COUNT(&set) : 1;
}

double P99(std::vector<double> vec)
{
    if (vec.empty())
        return 0;
    std::sort(vec.begin(), vec.end());
    return vec[std::min(vec.size() - 1, vec.size() * 99 / 100)];
}

// Joins the slow request every 20 µs until fnDone or nMax samples; the join times in µs, and how many were taken.
template <typename Done>
size_t SampleJoins(CAnswers& joined, std::vector<double>& vecSamples, Done fnDone, size_t nMax)
{
    size_t n = 0;
    for (; n < nMax && !fnDone(); ++n) {
        const Clock::time_point t0 = Clock::now();
        g_pService->RequestFile({"slow/join.png", nullptr}, joined.Callback());
        vecSamples.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
        std::this_thread::sleep_for(20us);
    }
    return n;
}

void JoinWhileDownloading(benchmark::State& state)
{
    std::vector<double> vecContended;
    std::vector<double> vecQuiet;
    // A slow download to join (started once, or joined when still running): it is answered long after the run,
    // or not at all when the service stops first; the answers go to an object that outlives the service.
    static CAnswers s_joined;
    CAnswers& joined = s_joined;
    for (auto _ : state) {
        const int nTurn = g_nJoinTurns++;
        g_pService->RequestFile({"slow/join.png", nullptr}, joined.Callback());
        CAnswers downloads;
        std::vector<std::string> vecNames;
        for (int k = 0; k < kDownloads; ++k) {
            vecNames.push_back("big/" + std::to_string(nTurn) + "/b" + std::to_string(k) + ".bin");
            WriteFile(g_root / "cdn" / vecNames.back(), kDownloadBytes, static_cast<char>('a' + k));
        }
        const Clock::time_point t0 = Clock::now();
        for (const std::string& strName : vecNames)
            g_pService->RequestFile({strName, nullptr}, downloads.Callback());
        const size_t nTaken =
            SampleJoins(joined, vecContended, [&] { return downloads.Answered() >= kDownloads; }, kMaxSamplesPerTurn);
        if (!downloads.WaitFor(kDownloads)) {
            state.SkipWithError("the downloads were not answered");
            return;
        }
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - t0).count());
        SampleJoins(joined, vecQuiet, [] { return false; }, std::max<size_t>(nTaken, 100));
    }
    const double dContended = P99(vecContended);
    const double dQuiet = P99(vecQuiet);
    state.counters["p99_contended_us"] = dContended;
    state.counters["p99_quiet_us"] = dQuiet;
    state.counters["x_bare"] = dQuiet > 0 ? dContended / dQuiet : 0;
    state.counters["samples"] = static_cast<double>(vecContended.size());
    if (dContended >= 1000)
        state.SkipWithError("the contended p99 is 1 ms or more");
}

CKtvVariant IndexOf(int nEntries)
{
    CKtvVariant::VariantMap map;
    for (int n = 0; n < nEntries; ++n) {
        CKtvVariant::VariantMap entry;
        entry["etag"] = std::make_shared<CKtvVariant>(TKtvString<char>(("\"tag-" + std::to_string(n) + "\"").c_str()));
        entry["size"] = std::make_shared<CKtvVariant>(static_cast<int64_t>(1024 + n));
        map[TKtvString<char>(("old/file" + std::to_string(n) + ".png").c_str())] =
            std::make_shared<CKtvVariant>(std::move(entry));
    }
    return CKtvVariant(std::move(map));
}

void OneDownloadWithALargeIndex(benchmark::State& state)
{
    // The bare side downloads the turn's file with a listener of its own, keeps a map as large as the service's
    // index and adds the same entry each turn (one map insertion, next to the write of the whole map).
    auto spBareListener = std::make_shared<CKtvHttpListener2>();
    std::mutex mutexBare;
    std::condition_variable condBare;
    bool bBareDone = false;
    auto fnBareDone = [&] {
        std::lock_guard<std::mutex> lock(mutexBare);
        bBareDone = true;
        condBare.notify_all();
    };
    spBareListener->SetHttpRequestCompleteCallback([&](CKtvHttpListener2*, int) { fnBareDone(); });
    spBareListener->SetHttpRequestErrorCallback([&](CKtvHttpListener2*, int, int) { fnBareDone(); });
    const std::string strBareDownload = (g_root / "bare-download.png").string();
    CKtvVariant varBare;
    varBare.Deserialize(TKtvString<char>("cache:/cachedfiles.dat"));
    const TKtvString<char> strBareFile("cache:/bare-index.dat");
    bool bAnswered = varBare.GetType() == CKtvVariant::Type::MAP;
    int nBareTurn = g_nFreshTurns;
    ktvbench::RunPaired(
        state,
        [&] {
            CAnswers answer;
            g_pService->RequestFile({"fresh/f" + std::to_string(g_nFreshTurns++) + ".png", nullptr}, answer.Callback());
            bAnswered = answer.WaitFor(1) && answer.Empty() == 0 && bAnswered;
        },
        [&] {
            if (varBare.GetType() != CKtvVariant::Type::MAP)
                return;
            {
                std::lock_guard<std::mutex> lock(mutexBare);
                bBareDone = false;
            }
            const std::string strName = "fresh/f" + std::to_string(nBareTurn) + ".png";
            spBareListener->HttpDownloadFile((g_strBase + strName).c_str(), strBareDownload.c_str());
            {
                std::unique_lock<std::mutex> lock(mutexBare);
                condBare.wait_for(lock, 30s, [&] { return bBareDone; });
            }
            CKtvVariant::VariantMap entry;
            entry["etag"] = std::make_shared<CKtvVariant>(TKtvString<char>("\"fresh\""));
            entry["size"] = std::make_shared<CKtvVariant>(static_cast<int64_t>(1024));
            varBare.AsMap()[TKtvString<char>(("fresh/f" + std::to_string(nBareTurn++) + ".png").c_str())] =
                std::make_shared<CKtvVariant>(std::move(entry));
            varBare.Serialize(strBareFile);
        });
    if (!bAnswered)
        state.SkipWithError("a download was not answered with its copy");
}

} // namespace

int main(int argc, char** argv)
{
    g_root = fs::temp_directory_path() / ("ktv-bench-cached-" + std::to_string(getpid()));
    fs::create_directories(g_root / "cdn");
    if (CBenchSandboxScript::Run("start", STATE_DIR, "--users 1 --cdn-dir '" + (g_root / "cdn").string() + "'") != 0) {
        std::fprintf(stderr, "could not start the sandbox\n");
        return 1;
    }
    int nResult = 1;
    try {
        g_spSandbox = std::make_unique<ktvsandbox::CSandboxState>(ktvsandbox::CSandboxState::Load(STATE_DIR + "/state.json"));
        CKtvHttpListener2::SetGlobalCABundleFile(g_spSandbox->caFile.c_str());
        g_strBase = g_spSandbox->httpsBase + "/cdn/";
        for (int n = 0; n < kNames; ++n)
            WriteFile(g_root / "cdn" / NameOf(n), 4096, static_cast<char>('A' + n % 26));
        for (int n = 0; n < 400; ++n)
            WriteFile(g_root / "cdn" / ("fresh/f" + std::to_string(n) + ".png"), 1024, 'f');
        ktvsandbox::CSandboxControl(*g_spSandbox)
            .AddHttpRoutes("[{\"owner\":\"bench\",\"path\":\"/cdn/slow/join.png\",\"delayMs\":30000,\"body\":\"slow\"}]");

        setenv("XDG_CACHE_HOME", (g_root / "cache").c_str(), 1);
        CKtvPathResolver::Instance().SetAppName("ktv-bench-cached-files");
        ktvpokertest::CScopedHelpersDatabase database;
        database->m_config.m_values = CKtvVariant(CKtvVariant::VariantMap{});
        database->m_config.m_values.AsMap()["cdnassets"] = std::make_shared<CKtvVariant>(TKtvString<char>(g_strBase.c_str()));
        ktvpokerlib::CHttpListenerPoolService pool;
        pool.InitializeService(CKtvVariant());
        g_pPool = &pool;
        CKtvPokerLibApplicationFactory::SetServiceQuery([](const char* pszIID, void** ppService) {
            if (std::strcmp(pszIID, ktvpokerlib::IHttpListenerPoolService::IID) != 0)
                return false;
            *ppService = static_cast<ktvpokerlib::IHttpListenerPoolService*>(g_pPool);
            return true;
        });
        // The service finds the pool when it is made.
        auto spService = std::make_unique<Service>();
        // The index starts with 2,000 entries of files that are not on disk.
        IndexOf(kIndexEntries).Serialize(TKtvString<char>("cache:/cachedfiles.dat"));
        CKtvVariant::VariantMap block;
        block["localCacheFile"] = std::make_shared<CKtvVariant>(TKtvString<char>("cache:/cachedfiles.dat"));
        block["cachedFilesSubFolder"] = std::make_shared<CKtvVariant>(TKtvString<char>("cached"));
        CKtvVariant::VariantMap config;
        config["cachedFilesService"] = std::make_shared<CKtvVariant>(std::move(block));
        if (!spService->InitializeService(CKtvVariant(std::move(config))) || !spService->StartService())
            throw std::runtime_error("the file cache did not start");
        g_pService = spService.get();

        if (AllowedCores() >= kThreads)
            benchmark::RegisterBenchmark("cached_files_304_four_tables", RevalidatedFromFourTables)
                ->Iterations(20)->UseManualTime()->Unit(benchmark::kMillisecond);
        else
            std::printf("cached_files_304_four_tables not run: it needs %d cores (taskset -c K-K+%d), it has %d\n",
                        kThreads, kThreads - 1, AllowedCores());
        benchmark::RegisterBenchmark("cached_files_join_p99", JoinWhileDownloading)
            ->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("cached_files_200_large_index", OneDownloadWithALargeIndex)
            ->Iterations(30)->UseManualTime()->Unit(benchmark::kMillisecond);
        nResult = ktvbench::RunAndReport(argc, argv,
                                         {{"cached_files_304_four_tables", 1.2},
                                          {"cached_files_join_p99", 5.0},
                                          {"cached_files_200_large_index", 1.1}});
        g_pService = nullptr;
        spService->DestroyService();
        spService.reset();
        CKtvPokerLibApplicationFactory::SetServiceQuery(nullptr);
        pool.DestroyService();
        g_pPool = nullptr;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
    }
    CBenchSandboxScript::Run("stop", STATE_DIR);
    std::error_code ec;
    fs::remove_all(g_root, ec);
    return nResult;
}
