// The tickets records lock: held counts per thread, recursive holds, and the stage lock refused to a thread that
// holds one (a debug build stops there).

#include <gtest/gtest.h>

#include <thread>

#include "client/lobby/tickets/CTicketsRecordsLock.h"
#include "client/lobby/tickets/CTicketsStageLock.h"

namespace {

TEST(TicketsRecordsLock, CountsTheHoldsOfItsOwnThreadOnly)
{
    CTicketsRecordsLock lock;
    EXPECT_TRUE(CTicketsRecordsLock::CheckStageLockAllowed());
    lock.Lock();
    lock.Lock();
    EXPECT_EQ(CTicketsRecordsLock::HeldByThisThread(), 2);
    int nOther = -1;
    bool bOtherAllowed = false;
    std::thread([&] {
        nOther = CTicketsRecordsLock::HeldByThisThread();
        bOtherAllowed = CTicketsRecordsLock::CheckStageLockAllowed();
    }).join();
    EXPECT_EQ(nOther, 0);
    EXPECT_TRUE(bOtherAllowed);
    lock.Unlock();
    lock.Unlock();
    EXPECT_EQ(CTicketsRecordsLock::HeldByThisThread(), 0);
    { CTicketsStageLock stage(nullptr); }
}

TEST(TicketsRecordsLock, AStageLockAfterARecordsLockIsRefused)
{
    CTicketsRecordsLock lock;
#ifdef NDEBUG
    lock.Lock();
    EXPECT_FALSE(CTicketsRecordsLock::CheckStageLockAllowed());
    lock.Unlock();
#else
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            lock.Lock();
            CTicketsStageLock stage(nullptr);
        },
        "records lock");
#endif
}

} // namespace
