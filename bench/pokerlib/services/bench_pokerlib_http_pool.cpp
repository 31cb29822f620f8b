// Borrowing a listener from the HTTP listener pool and giving it back (lend, reset, configure, return) against a
// bare mutex-guarded free list of listeners. 100 turns of 1,000 round trips each. Goal: at most 3 times the bare list.

#include <benchmark/benchmark.h>

#include <mutex>
#include <vector>

#include "bench/PairedRatio.h"
#include "pokerlib/services/http/CHttpListenerPoolService.h"
#include "shared/http/CKtvHttpListener2.h"
#include "shared/variant/CKtvVariant.h"

namespace {

constexpr int kRoundTripsPerTurn = 1000;

// The baseline: listeners on a vector under a mutex, taken from and put back at the end.
class CBareFreeList {
public:
    explicit CBareFreeList(size_t nCount) : m_vecOwned(nCount)
    {
        for (auto& l : m_vecOwned)
            m_vecFree.push_back(&l);
    }
    CKtvHttpListener2* Take()
    {
        std::lock_guard lock(m_mutex);
        if (m_vecFree.empty())
            return nullptr;
        CKtvHttpListener2* p = m_vecFree.back();
        m_vecFree.pop_back();
        return p;
    }
    void Give(CKtvHttpListener2* p)
    {
        std::lock_guard lock(m_mutex);
        m_vecFree.push_back(p);
    }

private:
    std::vector<CKtvHttpListener2> m_vecOwned;
    std::vector<CKtvHttpListener2*> m_vecFree;
    std::mutex m_mutex;
};

void BorrowAndReturn(benchmark::State& state)
{
    ktvpokerlib::CHttpListenerPoolService pool;
    pool.InitializeService(CKtvVariant());
    pool.SetUserAgent("bench/1");
    CBareFreeList bare(10);
    ktvbench::RunPaired(
        state,
        [&] {
            for (int i = 0; i < kRoundTripsPerTurn; ++i) {
                std::shared_ptr<CKtvHttpListener2> sp = pool.GetHttpListener();
                benchmark::DoNotOptimize(sp.get());
            }
        },
        [&] {
            for (int i = 0; i < kRoundTripsPerTurn; ++i) {
                CKtvHttpListener2* p = bare.Take();
                benchmark::DoNotOptimize(p);
                bare.Give(p);
            }
        });
}

} // namespace

BENCHMARK(BorrowAndReturn)->Name("pool_borrow_return")->UseManualTime()->Iterations(100)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    return ktvbench::RunAndReport(argc, argv, {{"pool_borrow_return", 3.0}});
}
