// A table's server-message queue: pushes while loading only queue, the end of loading asks once for a drain, a
// push asks for a drain only when none is asked for since the last one took the queue, a drain applies everything
// in push order (also what arrives during it), a shared push keeps the shared message itself, the copy shares the
// message's containers, pushes from another thread to a table that drains only when asked lose and reorder nothing,
// and a flood past the bound keeps the oldest messages, drops the rest and logs each burst once.

#include <atomic>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "pokerlib/table/module/CKtvPokerTableServerMessageQueue.h"
#include "pokerlib/tests/support/CCapturedBossLog.h"
#include "shared/variant/CKtvObject.h"

using ktvpokerlib::CKtvPokerTableServerMessageQueue;

namespace {

CKtvObject Numbered(int n)
{
    CKtvObject message;
    message.SetParameter("n", n);
    return message;
}

int NumberOf(const CKtvObject& message)
{
    return message.GetParameters().find("n")->second->AsInt();
}

TEST(TableServerMessageQueueTest, AMessageThatThrowsLeavesTheOnesBehindItQueuedAheadOfLaterOnes)
{
    CKtvPokerTableServerMessageQueue queue([] {});
    queue.SetPreloading(false);
    for (int n = 0; n < 4; ++n)
        queue.Push(Numbered(n));
    std::vector<int> vecApplied;
    EXPECT_THROW(queue.Drain([&](const CKtvObject& message) {
        if (NumberOf(message) == 1) {
            queue.Push(Numbered(9));
            throw std::runtime_error("bad message");
        }
        vecApplied.push_back(NumberOf(message));
    }),
                 std::runtime_error);
    EXPECT_EQ(vecApplied, std::vector<int>{0});
    EXPECT_EQ(queue.Size(), 3u);
    queue.Drain([&](const CKtvObject& message) { vecApplied.push_back(NumberOf(message)); });
    EXPECT_EQ(vecApplied, (std::vector<int>{0, 2, 3, 9}));
    EXPECT_EQ(queue.Size(), 0u);
}

TEST(TableServerMessageQueueTest, MessagesQueuedWhileLoadingAreAppliedFirstAndInOrder)
{
    std::atomic<int> nRequests{0};
    CKtvPokerTableServerMessageQueue queue([&] { ++nRequests; });
    EXPECT_TRUE(queue.IsPreloading());
    for (int n = 0; n < 5; ++n)
        queue.Push(Numbered(n));
    EXPECT_EQ(nRequests, 0);
    EXPECT_EQ(queue.Size(), 5u);

    queue.SetPreloading(false);
    EXPECT_EQ(nRequests, 1);
    queue.SetPreloading(false);
    EXPECT_EQ(nRequests, 1);
    // The first push after the loading asks once for the pushes behind it.
    for (int n = 5; n < 8; ++n)
        queue.Push(Numbered(n));
    EXPECT_EQ(nRequests, 2);

    std::vector<int> vecApplied;
    EXPECT_EQ(queue.Drain([&](const CKtvObject& message) { vecApplied.push_back(NumberOf(message)); }), 8u);
    EXPECT_EQ(vecApplied, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
    // A later drain request finds nothing.
    EXPECT_EQ(queue.Drain([&](const CKtvObject&) { ADD_FAILURE(); }), 0u);
    // Once a drain took the queue, the next push asks again.
    queue.Push(Numbered(8));
    queue.Push(Numbered(9));
    EXPECT_EQ(nRequests, 3);
}

TEST(TableServerMessageQueueTest, ADrainAppliesWhatArrivesDuringItAndHoldsNoLockWhileApplying)
{
    CKtvPokerTableServerMessageQueue queue([] {});
    queue.SetPreloading(false);
    queue.Push(Numbered(0));
    std::vector<int> vecApplied;
    queue.Drain([&](const CKtvObject& message) {
        const int n = NumberOf(message);
        vecApplied.push_back(n);
        EXPECT_EQ(queue.Size(), 0u); // would deadlock if the queue stayed locked
        if (n < 3)
            queue.Push(Numbered(n + 1));
    });
    EXPECT_EQ(vecApplied, (std::vector<int>{0, 1, 2, 3}));
}

TEST(TableServerMessageQueueTest, TheQueuedCopySharesTheMessagesContainers)
{
    CKtvPokerTableServerMessageQueue queue([] {});
    CKtvObject message;
    CKtvVariant payload;
    payload.AddToVector(1);
    message.SetParameter("payLoad", payload);
    queue.Push(message);
    const CKtvVariant* pOriginal = message.GetParameters().find("payLoad")->second.get();
    queue.Drain([&](const CKtvObject& queued) {
        EXPECT_EQ(queued.GetParameters().find("payLoad")->second.get(), pOriginal);
    });
}

TEST(TableServerMessageQueueTest, SharedAndCopiedPushesDrainInArrivalOrderAndOnlyTheCopyIsDetached)
{
    // One shared message queued on two tables is applied as that very object on both; a plain push is a copy the
    // caller may change afterwards without the table seeing it.
    CKtvPokerTableServerMessageQueue first([] {});
    CKtvPokerTableServerMessageQueue second([] {});
    first.SetPreloading(false);
    second.SetPreloading(false);
    const auto spShared = std::make_shared<const CKtvObject>(Numbered(1));
    CKtvObject plain = Numbered(0);
    first.Push(plain);
    plain.SetParameter("n", 7);
    for (CKtvPokerTableServerMessageQueue* pQueue : {&first, &second}) {
        pQueue->Push(spShared);
        pQueue->Push(Numbered(2));
    }
    for (CKtvPokerTableServerMessageQueue* pQueue : {&first, &second}) {
        std::vector<int> vecApplied;
        std::vector<const CKtvObject*> vecObjects;
        pQueue->Drain([&](const CKtvObject& queued) {
            vecApplied.push_back(NumberOf(queued));
            vecObjects.push_back(&queued);
        });
        const std::vector<int> vecExpected = pQueue == &first ? std::vector<int>{0, 1, 2} : std::vector<int>{1, 2};
        EXPECT_EQ(vecApplied, vecExpected);
        EXPECT_EQ(vecObjects[vecExpected.size() - 2], spShared.get());
    }
    first.Push(std::shared_ptr<const CKtvObject>());
    EXPECT_EQ(first.Size(), 0U);
}

// The table drains only when asked, as its message thread does: a push that asks for nothing while a drain is
// under way must still be applied by that drain or ask for the next one, or it would wait until the next message.
TEST(TableServerMessageQueueTest, PushesFromAnotherThreadToATableThatDrainsOnlyWhenAskedArriveInOrder)
{
    constexpr int PUSHES = 20000;
    std::atomic<int> nRequests{0};
    CKtvPokerTableServerMessageQueue queue([&] { nRequests.fetch_add(1, std::memory_order_release); });
    std::vector<int> vecApplied;
    std::atomic<bool> bDone{false};
    std::thread pusher([&] {
        for (int n = 0; n < PUSHES; ++n) {
            // Kept under the queue's bound, which refuses a flood by design: a drainer held off its core on a busy
            // machine would otherwise lose messages this test does not mean to flood.
            while (queue.Size() >= CKtvPokerTableServerMessageQueue::MAX_MESSAGES / 2)
                std::this_thread::yield();
            queue.Push(Numbered(n));
            if (n == PUSHES / 10)
                queue.SetPreloading(false);
            if (n % 64 == 0)
                std::this_thread::yield();
        }
        bDone.store(true, std::memory_order_release);
    });
    int nHandled = 0;
    // Each request is handled once; after the pusher ends, the requests it left are handled and then none is due.
    for (;;) {
        const bool bFinished = bDone.load(std::memory_order_acquire);
        const int nAsked = nRequests.load(std::memory_order_acquire);
        if (nHandled == nAsked) {
            if (bFinished)
                break;
            std::this_thread::yield();
            continue;
        }
        ++nHandled;
        queue.Drain([&](const CKtvObject& message) { vecApplied.push_back(NumberOf(message)); });
    }
    pusher.join();
    ASSERT_EQ(vecApplied.size(), static_cast<size_t>(PUSHES)) << nHandled << " drains asked for";
    for (int n = 0; n < PUSHES; ++n)
        ASSERT_EQ(vecApplied[n], n);
    // A batch asks once: far fewer requests than pushes.
    EXPECT_LT(nHandled, PUSHES - PUSHES / 10);
}

// Each burst: a flood of the bound and some more into a queue that is not drained, then a drain and normal
// traffic. The oldest messages stay whole, the burst asks once for a drain, and each burst leaves two lines.
TEST(TableServerMessageQueueTest, AFloodPastTheBoundKeepsTheOldestAndLogsEachBurstOnce)
{
    constexpr size_t BOUND = CKtvPokerTableServerMessageQueue::MAX_MESSAGES;
    const std::string strName = "table cg00abcd server messages";
    const std::string strFull =
        strName + ": " + std::to_string(BOUND) + " messages wait; newer ones are dropped until it drains";
    struct SBurst {
        size_t nOver;
        std::string strEnd;
    };
    const SBurst aBursts[] = {{500, strName + ": 500 messages were dropped"}, {1, strName + ": 1 message was dropped"}};
    ktvpokertest::CCapturedBossLog log;
    std::atomic<size_t> nRequests{0};
    CKtvPokerTableServerMessageQueue queue([&] { ++nRequests; });
    queue.SetLogName(strName);
    queue.SetPreloading(false);
    std::vector<std::string> vecExpectedLines;
    int nNext = 0;
    for (const SBurst& burst : aBursts) {
        nRequests = 0;
        const int nFirst = nNext;
        for (size_t i = 0; i < BOUND + burst.nOver; ++i)
            queue.Push(Numbered(nNext++));
        EXPECT_EQ(queue.Size(), BOUND) << burst.nOver;
        EXPECT_EQ(nRequests.load(), 1u) << burst.nOver;
        vecExpectedLines.push_back(strFull);
        EXPECT_EQ(log.LinesContaining(strName), vecExpectedLines) << burst.nOver;

        std::vector<int> vecApplied;
        EXPECT_EQ(queue.Drain([&](const CKtvObject& message) { vecApplied.push_back(NumberOf(message)); }), BOUND);
        ASSERT_EQ(vecApplied.size(), BOUND);
        EXPECT_EQ(vecApplied.front(), nFirst);
        EXPECT_EQ(vecApplied.back(), nFirst + static_cast<int>(BOUND) - 1);

        // The next push is taken, asks for its drain and ends the burst.
        queue.Push(Numbered(-1));
        queue.Push(Numbered(-2));
        EXPECT_EQ(nRequests.load(), 2u) << burst.nOver;
        vecExpectedLines.push_back(burst.strEnd);
        EXPECT_EQ(log.LinesContaining(strName), vecExpectedLines) << burst.nOver;
        vecApplied.clear();
        queue.Drain([&](const CKtvObject& message) { vecApplied.push_back(NumberOf(message)); });
        EXPECT_EQ(vecApplied, (std::vector<int>{-1, -2})) << burst.nOver;
    }
}

} // namespace
