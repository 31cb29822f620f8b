// A flood from a large or hostile server into the database's queue while its thread is held in one message (as
// when it handles a large list): 150,000, 1,500,000 and 15,000,000 messages enqueued as the receive thread does,
// the queue taking them up to its bound (131,072) and dropping the rest. Each size's time is printed as a growth per
// x10 against the goal of 11x (linear), beside the bare baseline of the same flood: a deque with the same bound
// under a mutex and a count of what it refused. Between turns the thread is let go, drains, and is held again.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

#include "bench/PairedRatio.h"
#include "bench/support/BenchGrowth.h"
#include "client/db/CTalvekDB.h"
#include "pokerlib/app/PokerLibMessageIds.h"
#include "pokerlib/db/CKtvPokerDBServerRequests.h"
#include "shared/defparser/CKtvDefinitionParser2.h"

namespace {

using namespace ktvpokerlib;

CKtvVariant Record(const char* pszText)
{
    CKtvVariant data;
    ktvdefparser::CKtvDefinitionParser2 parser(pszText, static_cast<int>(std::strlen(pszText)), {}, {});
    parser.ParseJson(data);
    auto spRecord = std::make_shared<CKtvVariant>();
    spRecord->AddToMap("data", std::move(data));
    spRecord->AddToMap("handMsg", false);
    return CKtvVariant(spRecord);
}

// Holds the database's thread in the count request of "acknotis" until let go.
class CThreadHold {
public:
    explicit CThreadHold(CTalvekDB& db) : m_db(db)
    {
        CKtvPokerDBServerRequests::SetSender([this](const TKtvString<char>&, const TKtvString<char>&) {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_bHeld = true;
            m_cv.notify_all();
            m_cv.wait(lock, [this] { return !m_bHeld; });
            return true;
        });
    }
    ~CThreadHold()
    {
        Release();
        CKtvPokerDBServerRequests::SetSender(nullptr);
    }
    void Hold()
    {
        m_db.OnMessage(nullptr, ZRM_KTVPOKERLIB_XMPP_MESSAGE_RECEIVED, m_acknowledge);
        std::unique_lock<std::mutex> lock(m_mutex);
        m_cv.wait(lock, [this] { return m_bHeld; });
    }
    // Lets the thread go and waits until it handled what was queued.
    void Release()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_bHeld = false;
        }
        m_cv.notify_all();
        while (m_db.GetQueuedMessageCount() > 0)
            std::this_thread::yield();
        m_db.HandleXmppMessage(nullptr);
    }

private:
    CTalvekDB& m_db;
    const CKtvVariant m_acknowledge = Record(R"({"tags":["acknotis"],"payLoad":{}})");
    std::mutex m_mutex;
    std::condition_variable m_cv;
    bool m_bHeld = false;
};

// The least work with the same outcome: the bound checked and the message queued or counted, under a mutex.
class CBareBoundedQueue {
public:
    void Push(const CKtvVariant& record)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_queue.size() < CTalvekDB::MAX_QUEUED_MESSAGES)
            m_queue.push_back(record.AsVariantPtr());
        else
            ++m_nRefused;
    }
    void Clear() { m_queue.clear(); }

private:
    std::mutex m_mutex;
    std::deque<std::shared_ptr<CKtvVariant>> m_queue;
    size_t m_nRefused = 0;
};

void Flood(benchmark::State& state)
{
    const size_t nMessages = static_cast<size_t>(state.range(0));
    auto spDb = std::make_shared<CTalvekDB>();
    // A message no table handles: the thread's share of the turn stays small.
    const CKtvVariant record = Record(R"({"tags":["nosuchrow"],"payLoad":{"n":1}})");
    CBareBoundedQueue bare;
    size_t nQueuedAtEnd = 0;
    {
        CThreadHold hold(*spDb);
        hold.Hold();
        int nBetween = 0;
        ktvbench::RunPaired(
            state,
            [&] {
                for (size_t i = 0; i < nMessages; ++i)
                    spDb->OnMessage(nullptr, ZRM_KTVPOKERLIB_XMPP_MESSAGE_RECEIVED, record);
            },
            [&] {
                for (size_t i = 0; i < nMessages; ++i)
                    bare.Push(record);
            },
            [&] {
                // After both halves of a turn: the queue's length checked, the thread let go and held again.
                if (++nBetween % 2 != 0)
                    return;
                // The held message has its place in the bound.
                nQueuedAtEnd = spDb->GetQueuedMessageCount();
                if (nQueuedAtEnd != std::min(nMessages + 1, CTalvekDB::MAX_QUEUED_MESSAGES))
                    state.SkipWithError("the queue did not stop at its bound");
                hold.Release();
                bare.Clear();
                hold.Hold();
            });
    }
    state.counters["queued"] = static_cast<double>(nQueuedAtEnd);
}

} // namespace

int main(int argc, char** argv)
{
    benchmark::RegisterBenchmark("db_flood/held_thread", &Flood)
        ->Arg(150000)
        ->Arg(1500000)
        ->Arg(15000000)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    return ktvbench::RunAndReportGrowth(argc, argv, 11.0);
}
