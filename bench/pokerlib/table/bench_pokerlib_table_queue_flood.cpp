// A flood from a large or hostile server into one table's server-message queue while the table does not drain (as
// while it loads, or while its window is busy): 20,000, 200,000 and 2,000,000 messages pushed as the tables manager
// pushes them, the queue taking them up to its bound (16,384) and dropping the rest. Each size's time is printed as
// a growth per x10 against the goal of 11x (linear), beside the bare baseline of the same flood: a deque with the
// same bound under a mutex and a count of what it refused. Between turns the queue is drained.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <deque>
#include <mutex>

#include "bench/PairedRatio.h"
#include "bench/support/BenchGrowth.h"
#include "pokerlib/table/module/CKtvPokerTableServerMessageQueue.h"
#include "shared/variant/CKtvObject.h"

namespace {

using ktvpokerlib::CKtvPokerTableServerMessageQueue;

// A hand message's shape: the payload's containers are shared by every copy, as the manager's copies share them.
CKtvObject HandMessage()
{
    CKtvVariant payload;
    CKtvVariant players;
    players.AddToVector("cg000001");
    players.AddToVector(1);
    payload.AddToMap("p", players);
    payload.AddToMap("hid", 700001);
    CKtvVariant tags;
    tags.AddToVector("act");
    CKtvObject message;
    message.SetParameter("tags", tags);
    message.SetParameter("payLoad", payload);
    return message;
}

// The least work with the same outcome: the bound checked and the message queued or counted, under a mutex.
class CBareBoundedQueue {
public:
    void Push(const CKtvObject& message)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_queue.size() < CKtvPokerTableServerMessageQueue::MAX_MESSAGES)
            m_queue.push_back(message);
        else
            ++m_nRefused;
    }
    void Clear() { m_queue.clear(); }

private:
    std::mutex m_mutex;
    std::deque<CKtvObject> m_queue;
    size_t m_nRefused = 0;
};

void Flood(benchmark::State& state)
{
    const size_t nMessages = static_cast<size_t>(state.range(0));
    const CKtvObject message = HandMessage();
    std::atomic<size_t> nDrainRequests{0};
    CKtvPokerTableServerMessageQueue queue([&] { nDrainRequests.fetch_add(1, std::memory_order_relaxed); });
    queue.SetPreloading(false);
    CBareBoundedQueue bare;
    size_t nQueuedAtEnd = 0;
    int nBetween = 0;
    ktvbench::RunPaired(
        state,
        [&] {
            for (size_t i = 0; i < nMessages; ++i)
                queue.Push(message);
        },
        [&] {
            for (size_t i = 0; i < nMessages; ++i)
                bare.Push(message);
        },
        [&] {
            if (++nBetween % 2 != 0)
                return;
            nQueuedAtEnd = queue.Size();
            if (nQueuedAtEnd != std::min(nMessages, CKtvPokerTableServerMessageQueue::MAX_MESSAGES))
                state.SkipWithError("the queue did not stop at its bound");
            queue.Drain({});
            bare.Clear();
        });
    state.counters["queued"] = static_cast<double>(nQueuedAtEnd);
}

} // namespace

int main(int argc, char** argv)
{
    benchmark::RegisterBenchmark("table_queue_flood/undrained", &Flood)
        ->Arg(20000)
        ->Arg(200000)
        ->Arg(2000000)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    return ktvbench::RunAndReportGrowth(argc, argv, 11.0);
}
