// A table's server-message queue: pushes while loading only queue, the end of loading asks once for a drain, a
// drain applies everything in push order (also what arrives during it), the copy shares the message's containers,
// and pushes from another thread while the table drains lose and reorder nothing.

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "pokerlib/table/module/CKtvPokerTableServerMessageQueue.h"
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
    for (int n = 5; n < 8; ++n)
        queue.Push(Numbered(n));
    EXPECT_EQ(nRequests, 4);

    std::vector<int> vecApplied;
    EXPECT_EQ(queue.Drain([&](const CKtvObject& message) { vecApplied.push_back(NumberOf(message)); }), 8u);
    EXPECT_EQ(vecApplied, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
    // A later drain request finds nothing.
    EXPECT_EQ(queue.Drain([&](const CKtvObject&) { ADD_FAILURE(); }), 0u);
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

TEST(TableServerMessageQueueTest, PushesFromAnotherThreadWhileTheTableDrainsArriveInOrder)
{
    constexpr int PUSHES = 1000;
    std::atomic<int> nRequests{0};
    CKtvPokerTableServerMessageQueue queue([&] { nRequests.fetch_add(1, std::memory_order_relaxed); });
    std::vector<int> vecApplied;
    std::atomic<bool> bStarted{false};
    std::thread pusher([&] {
        bStarted = true;
        for (int n = 0; n < PUSHES; ++n) {
            queue.Push(Numbered(n));
            if (n == PUSHES / 10)
                queue.SetPreloading(false);
        }
    });
    while (!bStarted)
        std::this_thread::yield();
    while (vecApplied.size() < static_cast<size_t>(PUSHES)) {
        queue.Drain([&](const CKtvObject& message) { vecApplied.push_back(NumberOf(message)); });
        std::this_thread::yield();
    }
    pusher.join();
    ASSERT_EQ(vecApplied.size(), static_cast<size_t>(PUSHES));
    for (int n = 0; n < PUSHES; ++n)
        ASSERT_EQ(vecApplied[n], n);
    // Every push after the loading asked for a drain, and the end of loading once.
    EXPECT_EQ(nRequests.load(), PUSHES - PUSHES / 10 - 1 + 1);
}

} // namespace
