// The client log and the poker manager's fan-out. Log writes from 8 threads, 5,000 lines each (goal: at most 1.5
// times a bare deque push under a mutex plus the wake event); one message offered to 20 registered services
// through the manager, 100,000 times (goal: at most 1.5 times a bare loop of the same calls).

#include <unistd.h>

#include <cstdlib>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "bench/PairedRatio.h"
#include "client/log/CClientLog.h"
#include "client/manager/CTalvekPokerManager.h"
#include "pokerlib/services/IKtvPokerLibService.h"
#include "shared/files/CKtvPathResolver.h"
#include "shared/sync/KtvSyncEvent.h"

namespace {

constexpr int THREADS = 8;
constexpr int LINES = 5000;
constexpr int SERVICES = 20;
constexpr int MESSAGES = 100000;

void OnThreads(const std::function<void()>& fnBody)
{
    std::vector<std::thread> threads;
    for (int t = 0; t < THREADS; ++t)
        threads.emplace_back(fnBody);
    for (std::thread& th : threads)
        th.join();
}

void LogWrites(benchmark::State& state)
{
    std::filesystem::path root = std::filesystem::temp_directory_path() / ("ktv-bench-log-" + std::to_string(getpid()));
    setenv("XDG_DATA_HOME", root.c_str(), 1);
    CKtvPathResolver::Instance().SetAppName("ketrapoker-bench");
    const TKtvString<char> strLine("Lobby: the cash games list was refreshed with 42 entries in 12 ms for the player");
    std::recursive_mutex mutex;
    std::deque<TKtvString<char>> queue;
    KtvEventT* pEvent = KtvCreateEvent(true, false);
    ktvbench::RunPaired(
        state,
        [&] {
            OnThreads([&] {
                for (int i = 0; i < LINES; ++i)
                    CClientLog::GetInstance().Write(strLine);
            });
        },
        [&] {
            OnThreads([&] {
                for (int i = 0; i < LINES; ++i) {
                    std::lock_guard<std::recursive_mutex> lock(mutex);
                    queue.push_back(strLine);
                    KtvSetEvent(pEvent);
                }
            });
        },
        [&] {
            // Untimed: the writer empties its queue; the bare queue is emptied too.
            CClientLog::GetInstance().Flush(600000);
            std::lock_guard<std::recursive_mutex> lock(mutex);
            queue.clear();
            std::filesystem::remove(CClientLog::GetLogFilePath());
        });
    CClientLog::GetInstance().Destroy();
    KtvDestroyEvent(pEvent);
    std::filesystem::remove_all(root);
}

class CCountingService : public ktvpokerlib::IKtvPokerLibService {
public:
    // Not inlined: both loops make the same real call per service (a bare loop that the compiler folds into an
    // addition would not be a loop of calls).
    [[gnu::noinline]] int OnMessage(libzarn::IDisplayObject*, int nId, const CKtvVariant&) override
    {
        m_nSum += nId;
        return -1;
    }
    bool InitializeService(const CKtvVariant&) override { return true; }
    void DestroyService() override {}
    bool StartService() override { return true; }
    bool StopService() override { return true; }
    long long m_nSum = 0;
};

void ManagerFanOut(benchmark::State& state)
{
    std::vector<std::unique_ptr<CCountingService>> services;
    std::vector<ktvpokerlib::IKtvPokerLibService*> bare;
    CTalvekPokerManager* pManager = CTalvekPokerManager::GetInstance();
    for (int i = 0; i < SERVICES; ++i) {
        services.push_back(std::make_unique<CCountingService>());
        pManager->RegisterPokerLibService(services.back().get());
        bare.push_back(services.back().get());
    }
    const CKtvVariant payload;
    ktvbench::RunPaired(
        state,
        [&] {
            for (int m = 0; m < MESSAGES; ++m)
                pManager->OnWindowMessageCallback(nullptr, m, payload);
        },
        [&] {
            for (int m = 0; m < MESSAGES; ++m)
                for (ktvpokerlib::IKtvPokerLibService* pService : bare)
                    pService->OnMessage(nullptr, m, payload);
        });
    for (auto& sp : services)
        pManager->UnregisterPokerLibService(sp.get());
    benchmark::DoNotOptimize(services.front()->m_nSum);
}

} // namespace

BENCHMARK(LogWrites)->Name("client_log_write_8x5k")->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(4);
BENCHMARK(ManagerFanOut)->Name("manager_fanout_20x100k")->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

int main(int argc, char** argv)
{
    return ktvbench::RunAndReport(argc, argv, {{"client_log_write_8x5k", 1.5}, {"manager_fanout_20x100k", 1.5}});
}
