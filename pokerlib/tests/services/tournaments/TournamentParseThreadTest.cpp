// The kept parse thread: every request made before a stop runs once, one at a time on one thread, whichever threads
// asked; a stop waits for them; a request after a stop starts the thread anew.

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "pokerlib/services/tournaments/CKtvPokerTournamentParseThread.h"

namespace ktvpokerlib {
namespace {

TEST(TournamentParseThreadTest, EveryRequestBeforeAStopRunsOnceOneAtATimeOnOneThread)
{
    std::mutex mutex;
    std::set<std::thread::id> setThreads;
    int nRuns = 0;
    std::atomic<int> nInside{0};
    std::atomic<int> nMostInside{0};
    CKtvPokerTournamentParseThread parse([&] {
        const int nNow = ++nInside;
        int nMost = nMostInside.load();
        while (nNow > nMost && !nMostInside.compare_exchange_weak(nMost, nNow)) {
        }
        {
            std::lock_guard<std::mutex> lock(mutex);
            setThreads.insert(std::this_thread::get_id());
            ++nRuns;
        }
        --nInside;
    });
    EXPECT_FALSE(parse.IsRunning()) << "started by the first request, not when made";
    constexpr int kThreads = 4;
    constexpr int kRequests = 400;
    std::vector<std::thread> vecAskers;
    for (int t = 0; t < kThreads; ++t)
        vecAskers.emplace_back([&] {
            for (int i = 0; i < kRequests; ++i)
                parse.Request();
        });
    for (std::thread& asker : vecAskers)
        asker.join();
    EXPECT_TRUE(parse.IsRunning());
    parse.Stop();
    EXPECT_FALSE(parse.IsRunning());
    {
        std::lock_guard<std::mutex> lock(mutex);
        EXPECT_EQ(kThreads * kRequests, nRuns) << "a stop runs what was asked before it, each request once";
        EXPECT_EQ(1u, setThreads.size());
        EXPECT_EQ(0u, setThreads.count(std::this_thread::get_id()));
    }
    EXPECT_EQ(1, nMostInside.load());

    // A second stop has nothing to wait for; a request after it runs on a thread started anew.
    parse.Stop();
    parse.Request();
    EXPECT_TRUE(parse.IsRunning());
    parse.Stop();
    std::lock_guard<std::mutex> lock(mutex);
    EXPECT_EQ(kThreads * kRequests + 1, nRuns);
}

TEST(TournamentParseThreadTest, TheDestructorWaitsForTheRequestedRuns)
{
    std::atomic<int> nRuns{0};
    {
        CKtvPokerTournamentParseThread parse([&] {
            std::this_thread::yield();
            ++nRuns;
        });
        for (int i = 0; i < 50; ++i)
            parse.Request();
    }
    EXPECT_EQ(50, nRuns.load());
}

} // namespace
} // namespace ktvpokerlib
