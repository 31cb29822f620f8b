// The database's message path. Enqueueing 100,000 messages as the receive thread does (goal: at most 1.5 times a
// bare deque push under a mutex plus the wake event) and draining 100,000 pre-parsed messages through the queue
// thread (goal: at most 2 times the same table calls made in one loop); p50 and p99 enqueue-to-stored latency.
// Both cases are two threads, the caller and the database's queue thread: run pinned to two cores
// (taskset -c K,K+1 bench_client_db_router). Pinned to one core, the queue thread's handling of what the enqueue
// wakes it for runs inside the timed enqueue. The drain's profile beyond the bare table calls: the enqueue on the
// caller's thread (about a sixth of the samples, the queue's lock and the wake of the empty queue's thread among
// it) and the routing by the message's tags (the look-ups of its data, tags and payload, about an eighth); that
// is the work of taking a message from another thread and finding its table, which the bare loop does not do.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "bench/PairedRatio.h"
#include "client/db/CTalvekDB.h"
#include "pokerlib/app/PokerLibMessageIds.h"
#include "shared/defparser/CKtvDefinitionParser2.h"
#include "shared/sync/KtvSyncEvent.h"

namespace {

using namespace ktvpokerlib;
constexpr int MESSAGES = 100000;

CKtvVariant Json(const char* pszText)
{
    CKtvVariant value;
    ktvdefparser::CKtvDefinitionParser2 parser(pszText, static_cast<int>(std::strlen(pszText)), {}, {});
    parser.ParseJson(value);
    return value;
}

const char* const TEXTS[] = {
    R"({"tags":["notify","balance"],"payLoad":{"balance":{"currency":"EUR","eur":150000,"native":150000}}})",
    R"({"tags":["getnotiscount","ok"],"payLoad":{"notiscount":5,"unreadnotiscount":2}})",
    R"({"tags":["notify","frtimelimit"],"payLoad":{"timelimit":3600,"timeleft":15,"timeelapsed":10}})",
};

// The three messages as records and as ready payloads, reused for every message.
struct SMessages {
    SMessages()
    {
        for (const char* pszText : TEXTS) {
            auto spRecord = std::make_shared<CKtvVariant>();
            spRecord->AddToMap("data", Json(pszText));
            spRecord->AddToMap("handMsg", false);
            vecPayloads.push_back(*spRecord->GetFromMap("data")->GetFromMap("payLoad"));
            vecRecords.push_back(CKtvVariant(spRecord));
        }
    }
    std::vector<CKtvVariant> vecRecords;
    std::vector<CKtvVariant> vecPayloads;
};

SMessages& Messages()
{
    static SMessages s_messages;
    return s_messages;
}

void WaitDrained(CTalvekDB& db)
{
    while (db.GetQueuedMessageCount() > 0)
        std::this_thread::yield();
    db.HandleXmppMessage(nullptr);
}

void Enqueue(benchmark::State& state)
{
    auto spDb = std::make_shared<CTalvekDB>();
    SMessages& messages = Messages();
    std::mutex mutex;
    std::deque<std::shared_ptr<CKtvVariant>> queue;
    KtvEventT* pEvent = KtvCreateEvent(true, false);
    ktvbench::RunPaired(
        state,
        [&] {
            for (int i = 0; i < MESSAGES; ++i)
                spDb->OnMessage(nullptr, ZRM_KTVPOKERLIB_XMPP_MESSAGE_RECEIVED, messages.vecRecords[i % 3]);
        },
        [&] {
            for (int i = 0; i < MESSAGES; ++i) {
                {
                    std::lock_guard<std::mutex> lock(mutex);
                    queue.push_back(messages.vecRecords[i % 3].AsVariantPtr());
                }
                KtvSetEvent(pEvent);
            }
        },
        [&] {
            WaitDrained(*spDb);
            queue.clear();
            KtvResetEvent(pEvent);
        });
    KtvDestroyEvent(pEvent);
}

void Drain(benchmark::State& state)
{
    auto spDb = std::make_shared<CTalvekDB>();
    SMessages& messages = Messages();
    auto* pBalance = QueryAppDBTable<IKtvPokerDBBalanceTable>(*spDb);
    auto* pInbox = QueryAppDBTable<IKtvPokerDBNotificationsListTable>(*spDb);
    auto* pLimit = QueryAppDBTable<IKtvPokerDBTimeLimitFr>(*spDb);
    ktvbench::RunPaired(
        state,
        [&] {
            for (int i = 0; i < MESSAGES; ++i)
                spDb->OnMessage(nullptr, ZRM_KTVPOKERLIB_XMPP_MESSAGE_RECEIVED, messages.vecRecords[i % 3]);
            WaitDrained(*spDb);
        },
        [&] {
            for (int i = 0; i < MESSAGES; ++i) {
                switch (i % 3) {
                case 0:
                    pBalance->Update(messages.vecPayloads[0]);
                    break;
                case 1:
                    pInbox->UpdateNotisCount(messages.vecPayloads[1]);
                    break;
                default:
                    pLimit->Update(messages.vecPayloads[2]);
                    break;
                }
            }
        });

    // Latency of single messages from the post to the table, the queue thread waking for each.
    std::vector<double> vecMicros;
    for (int i = 1; i <= 2000; ++i) {
        auto spRecord = std::make_shared<CKtvVariant>();
        CKtvVariant data = Json(R"({"tags":["notify","balance"],"payLoad":{"balance":{}}})");
        data.GetFromMap("payLoad")->GetFromMap("balance")->AddToMap("eur", static_cast<long long>(i));
        spRecord->AddToMap("data", std::move(data));
        const auto t0 = std::chrono::steady_clock::now();
        spDb->OnMessage(nullptr, ZRM_KTVPOKERLIB_XMPP_MESSAGE_RECEIVED, CKtvVariant(spRecord));
        while (pBalance->GetEuros() != i)
            std::this_thread::yield();
        vecMicros.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
    }
    std::sort(vecMicros.begin(), vecMicros.end());
    state.counters["p50_us"] = vecMicros[vecMicros.size() / 2];
    state.counters["p99_us"] = vecMicros[vecMicros.size() * 99 / 100];
}

} // namespace

BENCHMARK(Enqueue)->Name("db_enqueue_100k")->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(Drain)->Name("db_drain_100k")->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

int main(int argc, char** argv)
{
    return ktvbench::RunAndReport(argc, argv, {{"db_enqueue_100k", 1.5}, {"db_drain_100k", 2.0}});
}
