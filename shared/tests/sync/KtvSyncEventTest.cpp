/*
 * Checks auto-reset and manual-reset events through creation, set, reset and waits for one or
 * several of them. The early tests mostly poll with a zero time-out on one thread, and the later
 * ones release waiting threads and run handshakes under load. EventPtr owns each event, so threads
 * that use the raw pointers are joined before the test ends. A wait for several events has two
 * forms: one writes an index through its last argument, the other returns the position of the
 * event that released a wait for any.
 */
#include "shared/sync/KtvSyncEvent.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Owns an event for the length of a test.
struct EventDeleter {
    void operator()(KtvEventT* event) const { KtvDestroyEvent(event); }
};
using EventPtr = std::unique_ptr<KtvEventT, EventDeleter>;

EventPtr MakeEvent(bool manualReset, bool initialState = false)
{
    return EventPtr(KtvCreateEvent(manualReset, initialState));
}

// The flag must match how the event was created. With true for an auto-reset event, the probe
// would use up the signal and not set it again, so later checks would find the event unsignalled.
bool IsSignalled(KtvEventT* event, bool manualReset)
{
    bool signalled = KtvWaitForSingleEvent(event, 0) == KTV_WAIT_SIGNALED;
    if (signalled && !manualReset)
        KtvSetEvent(event); // put back what the probe took
    return signalled;
}

TEST(KtvSyncEvent, AutoResetIsTakenByOneWaitAndStaysSignalledUntilThen)
{
    EventPtr event = MakeEvent(false);
    EXPECT_EQ(KtvWaitForSingleEvent(event.get(), 0), KTV_WAIT_TIMEOUT);
    KtvSetEvent(event.get());
    KtvSetEvent(event.get()); // a second set does not count twice
    EXPECT_EQ(KtvWaitForSingleEvent(event.get(), 0), KTV_WAIT_SIGNALED);
    EXPECT_EQ(KtvWaitForSingleEvent(event.get(), 0), KTV_WAIT_TIMEOUT);
}

TEST(KtvSyncEvent, ManualResetStaysSignalledUntilReset)
{
    EventPtr event = MakeEvent(true);
    KtvSetEvent(event.get());
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(KtvWaitForSingleEvent(event.get(), 0), KTV_WAIT_SIGNALED);
    // Reset reports success with the same value as a satisfied wait; it does not mean that the
    // event is still signalled, as the next poll shows.
    EXPECT_EQ(KtvResetEvent(event.get()), KTV_WAIT_SIGNALED);
    EXPECT_EQ(KtvWaitForSingleEvent(event.get(), 0), KTV_WAIT_TIMEOUT);
}

// Setters keep the event's mutex busy; a poll must still see the event signalled every time.
TEST(KtvSyncEvent, APollSeesASignalledEventWhileOthersSetIt)
{
    // Signalled from the start and never reset, so every poll that does not report a signal is a
    // miss.
    EventPtr event = MakeEvent(true, true);
    std::atomic<bool> stop{false};
    std::vector<std::thread> setters;
    for (int i = 0; i < 3; ++i)
        setters.emplace_back([&] {
            while (!stop.load())
                KtvSetEvent(event.get());
        });
    int missed = 0;
    for (int i = 0; i < 20000; ++i)
        missed += KtvWaitForSingleEvent(event.get(), 0) == KTV_WAIT_SIGNALED ? 0 : 1;
    stop = true;
    for (std::thread& setter : setters)
        setter.join();
    EXPECT_EQ(missed, 0);
}

TEST(KtvSyncEvent, InitialStateSignalsAtCreation)
{
    struct Case { bool manualReset; bool initialState; };
    for (Case c : {Case{false, false}, Case{false, true}, Case{true, false}, Case{true, true}}) {
        EventPtr event = MakeEvent(c.manualReset, c.initialState);
        EXPECT_EQ(IsSignalled(event.get(), c.manualReset), c.initialState)
            << "manual " << c.manualReset << " initial " << c.initialState;
    }
}

TEST(KtvSyncEvent, BadArgumentsFailWithoutCrashing)
{
    KtvSetEvent(nullptr);
    KtvDestroyEvent(nullptr);
    EXPECT_EQ(KtvResetEvent(nullptr), KTV_WAIT_FAILED);
    EXPECT_EQ(KtvWaitForSingleEvent(nullptr, 10), KTV_WAIT_FAILED);

    // Signalled on purpose: if a rejected wait had taken it before finding the bad argument, the
    // check at the end of the test would see it gone.
    EventPtr a = MakeEvent(false, true);
    // Also used with the counts 0 and -1, where the array itself is fine and only the count is
    // wrong.
    KtvEventT* withNull[] = {a.get(), nullptr};
    KtvEventT* repeated[] = {a.get(), a.get()};
    struct Case { KtvEventT* const* events; int count; const char* what; };
    for (Case c : {Case{nullptr, 1, "null array"}, Case{withNull, 0, "empty"}, Case{withNull, -1, "negative count"},
                   Case{withNull, 2, "null element"}, Case{repeated, 2, "repeated event"}}) {
        for (bool waitAll : {false, true}) {
            // 42 is not a result that any wait here gives, so reading -1 afterwards proves that
            // the failed call wrote the index.
            int index = 42;
            EXPECT_EQ(KtvWaitForMultipleEvents(c.events, c.count, waitAll, 10, index), KTV_WAIT_FAILED) << c.what;
            EXPECT_EQ(index, -1) << c.what;
            EXPECT_EQ(KtvWaitForMultipleEvents(c.events, c.count, waitAll, 10), KTV_WAIT_FAILED) << c.what;
        }
    }
    // A rejected wait took nothing.
    EXPECT_TRUE(IsSignalled(a.get(), false));
}

TEST(KtvSyncEvent, TimeOutsWaitAtLeastTheirTime)
{
    constexpr uint64_t kWaitMs = 30;
    EventPtr a = MakeEvent(false);
    EventPtr b = MakeEvent(true);
    KtvEventT* events[] = {a.get(), b.get()};

    // Only the lower bound is checked, since a busy machine may wake the thread any time later.
    // The steady clock keeps clock adjustments out of the measurement.
    auto start = Clock::now();
    EXPECT_EQ(KtvWaitForSingleEvent(a.get(), kWaitMs), KTV_WAIT_TIMEOUT);
    EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(kWaitMs));

    int index = 42;
    start = Clock::now();
    EXPECT_EQ(KtvWaitForMultipleEvents(events, 2, false, kWaitMs, index), KTV_WAIT_TIMEOUT);
    EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(kWaitMs));
    // A wait for any that times out has no releasing event to name, so the index is -1.
    EXPECT_EQ(index, -1);

    start = Clock::now();
    EXPECT_EQ(KtvWaitForMultipleEvents(events, 2, true, kWaitMs, index), KTV_WAIT_TIMEOUT);
    EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(kWaitMs));
    // For a wait for all the index counts the events still missing: neither of the two was
    // signalled, so it is 2.
    EXPECT_EQ(index, 2);
    EXPECT_EQ(KtvWaitForMultipleEvents(events, 2, true, 0), KTV_WAIT_TIMEOUT);
}

TEST(KtvSyncEvent, WaitForAnyTakesOnlyTheFirstSignalledEvent)
{
    EventPtr a = MakeEvent(false, true);
    EventPtr b = MakeEvent(false, true);
    KtvEventT* events[] = {a.get(), b.get()};
    int index = 42;
    EXPECT_EQ(KtvWaitForMultipleEvents(events, 2, false, 0, index), KTV_WAIT_SIGNALED);
    // Both events are signalled, so the position in the array decides: the wait takes the event at
    // 0 and leaves the other one alone.
    EXPECT_EQ(index, 0);
    EXPECT_FALSE(IsSignalled(a.get(), false));
    // The probe sets b again, and the next wait depends on that: a is already used up, so b at
    // position 1 is what it finds. That wait takes b, and the last one times out.
    EXPECT_TRUE(IsSignalled(b.get(), false));

    // The four-argument form answers the index itself.
    EXPECT_EQ(KtvWaitForMultipleEvents(events, 2, false, 0), 1u);
    EXPECT_EQ(KtvWaitForMultipleEvents(events, 2, false, 0), KTV_WAIT_TIMEOUT);
}

TEST(KtvSyncEvent, WaitForAllTakesEveryEvent)
{
    EventPtr a = MakeEvent(false, true);
    EventPtr b = MakeEvent(true, true);
    KtvEventT* events[] = {a.get(), b.get()};
    int index = 42;
    // Complete already during the visit: a poll reports success, so the taken event is not lost.
    EXPECT_EQ(KtvWaitForMultipleEvents(events, 2, true, 0, index), KTV_WAIT_SIGNALED);
    // Here 0 means that no event is missing, not that the event at position 0 released the wait.
    EXPECT_EQ(index, 0);
    EXPECT_FALSE(IsSignalled(a.get(), false));
    // The wait for all does not reset a manual-reset event, unlike the auto-reset one beside it.
    EXPECT_TRUE(IsSignalled(b.get(), true));

    // Only one of two: a time-out that reports one missing and keeps the auto-reset event it took.
    KtvSetEvent(a.get());
    KtvResetEvent(b.get());
    EXPECT_EQ(KtvWaitForMultipleEvents(events, 2, true, 10, index), KTV_WAIT_TIMEOUT);
    EXPECT_EQ(index, 1);
    EXPECT_FALSE(IsSignalled(a.get(), false));
}

TEST(KtvSyncEvent, SignalAfterTimedOutWaitStaysForTheNextWaiter)
{
    // The timed-out waits leave registrations behind; a later signal must pass them by.
    for (bool waitAll : {false, true}) {
        EventPtr a = MakeEvent(false);
        EventPtr b = MakeEvent(false);
        KtvEventT* events[] = {a.get(), b.get()};
        // Nothing is signalled yet, so both kinds of wait run out after 5 ms and neither has taken
        // an event.
        EXPECT_EQ(KtvWaitForMultipleEvents(events, 2, waitAll, 5), KTV_WAIT_TIMEOUT);
        KtvSetEvent(b.get());
        EXPECT_EQ(KtvWaitForSingleEvent(b.get(), 0), KTV_WAIT_SIGNALED) << "waitAll " << waitAll;
    }
    // A wait for any released by its second event leaves a registration on the first.
    EventPtr a = MakeEvent(false);
    // Signalled at creation and placed second, so the wait passes the unsignalled first event
    // before it is satisfied at position 1.
    EventPtr b = MakeEvent(false, true);
    KtvEventT* events[] = {a.get(), b.get()};
    EXPECT_EQ(KtvWaitForMultipleEvents(events, 2, false, 0), 1u);
    KtvSetEvent(a.get());
    EXPECT_EQ(KtvWaitForSingleEvent(a.get(), 0), KTV_WAIT_SIGNALED);
}

TEST(KtvSyncEvent, InfiniteWaitsAreReleasedByAnotherThread)
{
    EventPtr work = MakeEvent(false);
    EventPtr stop = MakeEvent(true);
    EventPtr single = MakeEvent(false);
    EventPtr left = MakeEvent(false);
    EventPtr right = MakeEvent(false);

    uint32_t singleResult = 1, anyResult = 1, allResult = 1;
    int anyIndex = 42, allIndex = 42;
    std::thread waiter([&] {
        singleResult = KtvWaitForSingleEvent(single.get(), KTV_WAIT_INFINITE);
        KtvEventT* anyOf[] = {work.get(), stop.get()};
        anyResult = KtvWaitForMultipleEvents(anyOf, 2, false, KTV_WAIT_INFINITE, anyIndex);
        KtvEventT* allOf[] = {left.get(), right.get()};
        allResult = KtvWaitForMultipleEvents(allOf, 2, true, KTV_WAIT_INFINITE, allIndex);
    });
    // No handshake with the waiter is needed: an event set before its wait begins stays signalled
    // until that wait reaches it.
    KtvSetEvent(single.get());
    KtvSetEvent(stop.get());
    // The second event of the wait for all is set before the first, so the wait must complete
    // whatever the order of the signals.
    KtvSetEvent(right.get());
    KtvSetEvent(left.get());
    waiter.join();
    EXPECT_EQ(singleResult, KTV_WAIT_SIGNALED);
    EXPECT_EQ(anyResult, KTV_WAIT_SIGNALED);
    // The work event is never set, so only the stop event at position 1 can have released this
    // wait.
    EXPECT_EQ(anyIndex, 1);
    EXPECT_EQ(allResult, KTV_WAIT_SIGNALED);
    EXPECT_EQ(allIndex, 0);
    EXPECT_FALSE(IsSignalled(left.get(), false));
    EXPECT_FALSE(IsSignalled(right.get(), false));
}

TEST(KtvSyncEvent, ManualResetReleasesEveryWaiterAndStaysSignalled)
{
    EventPtr gate = MakeEvent(true);
    EventPtr other = MakeEvent(false);
    std::atomic<int> released{0};
    std::vector<std::thread> waiters;
    for (int i = 0; i < 6; ++i) {
        // The remainder of i by 3 picks the kind of wait: 0 and 3 wait for the gate alone, 1 and 4
        // for either event, 2 and 5 for both.
        waiters.emplace_back([&, i] {
            uint32_t result;
            if (i % 3 == 0) {
                result = KtvWaitForSingleEvent(gate.get(), KTV_WAIT_INFINITE);
            } else {
                KtvEventT* events[] = {other.get(), gate.get()};
                int index = -1;
                result = KtvWaitForMultipleEvents(events, 2, i % 3 == 2, KTV_WAIT_INFINITE, index);
                // A wait for any must name the gate at position 1, because the other event is not
                // set until four waiters have been released, which are the two single waits and
                // the two waits for any.
                if (i % 3 == 1 && index != 1)
                    result = 1000;
            }
            if (result == KTV_WAIT_SIGNALED)
                ++released;
        });
    }
    KtvSetEvent(gate.get());
    // The two waits for all also need the other event; it is auto-reset, so hand it to each in turn.
    while (released.load() < 4)
        std::this_thread::yield();
    KtvSetEvent(other.get());
    while (released.load() < 5)
        std::this_thread::yield();
    // Set only after the fifth release. Two sets with no wait between them count as one, which
    // would leave the sixth waiter without a signal.
    KtvSetEvent(other.get());
    for (auto& t : waiters)
        t.join();
    EXPECT_EQ(released.load(), 6);
    EXPECT_TRUE(IsSignalled(gate.get(), true));
}

TEST(KtvSyncEvent, AutoResetReleasesExactlyOneWaiterPerSignal)
{
    constexpr int kWaiters = 4;
    EventPtr event = MakeEvent(false);
    EventPtr never = MakeEvent(false);
    std::atomic<int> released{0};
    std::vector<std::thread> waiters;
    for (int i = 0; i < kWaiters; ++i) {
        waiters.emplace_back([&, i] {
            if (i % 2 == 0) {
                KtvWaitForSingleEvent(event.get(), KTV_WAIT_INFINITE);
            } else {
                // The first event is never set, so these waiters can be released only through the
                // second, in competition with the single waits.
                KtvEventT* events[] = {never.get(), event.get()};
                KtvWaitForMultipleEvents(events, 2, false, KTV_WAIT_INFINITE);
            }
            ++released;
        });
    }
    for (int i = 1; i <= kWaiters; ++i) {
        KtvSetEvent(event.get());
        // The signal stays until some waiter takes it; then the next one can be given.
        while (released.load() < i)
            std::this_thread::yield();
    }
    for (auto& t : waiters)
        t.join();
    EXPECT_EQ(released.load(), kWaiters);
    // Four sets released four waiters, so no signal may be left over.
    EXPECT_EQ(KtvWaitForSingleEvent(event.get(), 0), KTV_WAIT_TIMEOUT);
}

// A worker loop as the system uses it: wait for work or stop, acknowledge each work item. Every item queued is
// seen exactly once, because the producer waits for the acknowledgement before queueing the next.
TEST(KtvSyncEvent, WorkerLoopHandshakeLosesNoSignal)
{
    constexpr int kItems = 2000;
    EventPtr work = MakeEvent(false);
    EventPtr stop = MakeEvent(true);
    EventPtr ack = MakeEvent(false);
    // A plain int is enough, as only the worker changes it and the test reads it after the join.
    int handled = 0;
    std::thread worker([&] {
        KtvEventT* events[] = {work.get(), stop.get()};
        for (;;) {
            // The return value is the position of the event: 0 is work, while 1 for stop, or any
            // other result, ends the loop.
            uint32_t which = KtvWaitForMultipleEvents(events, 2, false, KTV_WAIT_INFINITE);
            if (which != 0)
                break;
            ++handled;
            KtvSetEvent(ack.get());
        }
    });
    for (int i = 0; i < kItems; ++i) {
        KtvSetEvent(work.get());
        ASSERT_EQ(KtvWaitForSingleEvent(ack.get(), KTV_WAIT_INFINITE), KTV_WAIT_SIGNALED);
    }
    // Set after the last acknowledgement, so no work item is still pending when the worker sees
    // the stop.
    KtvSetEvent(stop.get());
    worker.join();
    EXPECT_EQ(handled, kItems);
}

// Waits on the same events in opposite orders while both are signalled from other threads: this must neither
// deadlock nor lose the stop signal.
TEST(KtvSyncEvent, OppositeOrderWaitsWithConcurrentSignallersDoNotDeadlock)
{
    EventPtr a = MakeEvent(false);
    EventPtr b = MakeEvent(false);
    EventPtr stop = MakeEvent(true);
    std::atomic<bool> done{false};
    auto waiter = [&](KtvEventT* first, KtvEventT* second, bool waitAll) {
        KtvEventT* events[] = {first, second};
        KtvEventT* stopOnly[] = {stop.get()};
        // Stop is polled separately, because the waits on a and b do not include it. Their 2 ms
        // limit brings each thread back to this check even when other waiters take the signals. As
        // stop is manual-reset, one set ends all four loops.
        while (KtvWaitForMultipleEvents(stopOnly, 1, false, 0) == KTV_WAIT_TIMEOUT)
            KtvWaitForMultipleEvents(events, 2, waitAll, 2);
    };
    std::vector<std::thread> threads;
    // Each kind of wait runs in both orders, so two threads visit a first while the other two
    // visit b first.
    threads.emplace_back(waiter, a.get(), b.get(), false);
    threads.emplace_back(waiter, b.get(), a.get(), false);
    threads.emplace_back(waiter, a.get(), b.get(), true);
    threads.emplace_back(waiter, b.get(), a.get(), true);
    std::thread signalA([&] { while (!done) KtvSetEvent(a.get()); });
    std::thread signalB([&] { while (!done) KtvSetEvent(b.get()); });
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    KtvSetEvent(stop.get());
    for (auto& t : threads)
        t.join();
    // The signallers run on until every waiter has left, so the stop must get through while a and
    // b are still being set. They are joined before the events are destroyed.
    done = true;
    signalA.join();
    signalB.join();
}

} // namespace
