// The kept thread runs each job handed to it once, one after another, on one thread of its own; a job handed over
// while another runs runs on its caller; its end lets a job under way finish and stops only then. A job started
// runs on the kept thread when idle and else on a thread of its own, neither waiting for the other; a job that
// joins itself goes on.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "framework/assets/CKeptThread.h"
#include "framework/tests/assets/support/CGate.h"

namespace {

using libzarn::CKeptThread;
using libzarn::test::CGate;

TEST(KeptThreadTest, JobsRunOnceEachInTurnOnOneThreadThatIsNotTheCallers)
{
    CKeptThread kept;
    std::vector<std::thread::id> vecRanOn;
    std::vector<int> vecRan;
    for (int i = 0; i < 4; ++i) {
        // Each Run returns only once its job has ended: the vectors need no lock.
        EXPECT_TRUE(kept.Run([&, i] {
            vecRan.push_back(i);
            vecRanOn.push_back(std::this_thread::get_id());
        }));
        ASSERT_EQ(vecRan.size(), static_cast<size_t>(i + 1)) << "Run returned before its job ended";
    }
    EXPECT_EQ(vecRan, (std::vector<int>{0, 1, 2, 3}));
    for (const std::thread::id& id : vecRanOn) {
        EXPECT_EQ(id, vecRanOn.front()) << "the thread was not kept";
        EXPECT_NE(id, std::this_thread::get_id());
    }
}

TEST(KeptThreadTest, AJobHandedOverWhileAnotherRunsRunsOnItsOwnCaller)
{
    CKeptThread kept;
    CGate entered, release;
    std::atomic<int> nFirst{0}, nSecond{0};
    std::thread first([&] {
        EXPECT_TRUE(kept.Run([&] {
            ++nFirst;
            entered.Open();
            release.Wait();
        }));
    });
    ASSERT_TRUE(entered.Wait());
    // The kept thread is held by the first job: the second may not wait for it, nor be lost.
    std::thread::id ranOn;
    EXPECT_FALSE(kept.Run([&] {
        ++nSecond;
        ranOn = std::this_thread::get_id();
    }));
    EXPECT_EQ(nSecond, 1);
    EXPECT_EQ(ranOn, std::this_thread::get_id());
    release.Open();
    first.join();
    EXPECT_EQ(nFirst, 1);
    // Idle again, it takes the next job itself.
    EXPECT_TRUE(kept.Run([&] { ranOn = std::this_thread::get_id(); }));
    EXPECT_NE(ranOn, std::this_thread::get_id());
}

TEST(KeptThreadTest, ItsEndWaitsForTheJobUnderWay)
{
    auto spKept = std::make_unique<CKeptThread>();
    CGate entered, release;
    std::atomic<int> nRan{0};
    std::atomic<bool> bJobEnded{false}, bEnded{false};
    std::thread caller([&] {
        EXPECT_TRUE(spKept->Run([&] {
            ++nRan;
            entered.Open();
            release.Wait();
            bJobEnded = true;
        }));
    });
    ASSERT_TRUE(entered.Wait());
    std::thread ender([&] {
        spKept.reset();
        bEnded = true;
    });
    // Time for an end that did not wait to get past its join.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(bEnded) << "the end did not wait for the job under way";
    release.Open();
    ender.join();
    caller.join();
    EXPECT_TRUE(bJobEnded);
    EXPECT_EQ(nRan, 1);
}

TEST(KeptThreadTest, AStartedJobRunsOnTheKeptThreadWhenIdleAndElseOnAThreadOfItsOwnWithoutWaiting)
{
    CKeptThread kept;
    CGate entered, release;
    std::thread::id keptId, busyId, againId;
    CKeptThread::CJob first = kept.Start([&] {
        keptId = std::this_thread::get_id();
        entered.Open();
        release.Wait();
    });
    ASSERT_TRUE(entered.Wait());
    std::atomic<bool> bRan{false};
    CKeptThread::CJob second = kept.Start([&] {
        busyId = std::this_thread::get_id();
        bRan = true;
    });
    // Joined while the kept thread is still held by the first job.
    second.Join();
    EXPECT_TRUE(bRan);
    EXPECT_FALSE(second.Joinable());
    EXPECT_TRUE(first.Joinable());
    release.Open();
    first.Join();
    EXPECT_NE(busyId, keptId);
    EXPECT_NE(keptId, std::this_thread::get_id());
    CKeptThread::CJob third = kept.Start([&] { againId = std::this_thread::get_id(); });
    third.Join();
    EXPECT_EQ(againId, keptId) << "the kept thread was not taken again once idle";
}

TEST(KeptThreadTest, AJobThatJoinsItselfGoesOnAndIsJoinedFromOutside)
{
    for (const bool bKeptBusy : {false, true}) {
        CKeptThread kept;
        CGate holdEntered, holdRelease;
        CKeptThread::CJob hold;
        if (bKeptBusy) {
            hold = kept.Start([&] {
                holdEntered.Open();
                holdRelease.Wait();
            });
            ASSERT_TRUE(holdEntered.Wait());
        }
        CGate assigned, joined;
        CKeptThread::CJob job;
        job = kept.Start([&] {
            assigned.Wait();
            job.Join();
            joined.Open();
        });
        assigned.Open();
        EXPECT_TRUE(joined.Wait()) << "a job joining itself waited for itself; kept thread busy: " << bKeptBusy;
        job.Join();
        holdRelease.Open();
    }
}

} // namespace
