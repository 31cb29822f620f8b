// The database-thread mark: scoped, nested, and seen only by the thread that set it.

#include <gtest/gtest.h>

#include <thread>

#include "pokerlib/db/CKtvPokerDBThread.h"

using ktvpokerlib::CKtvPokerDBThread;

TEST(KtvPokerDBThreadTest, MarksOnlyTheScopesThread)
{
    EXPECT_FALSE(CKtvPokerDBThread::IsCurrent());
    {
        const CKtvPokerDBThread::CScope outer;
        {
            const CKtvPokerDBThread::CScope inner;
            EXPECT_TRUE(CKtvPokerDBThread::IsCurrent());
        }
        EXPECT_TRUE(CKtvPokerDBThread::IsCurrent()) << "the outer scope still holds";
        bool bOther = true;
        std::thread([&] { bOther = CKtvPokerDBThread::IsCurrent(); }).join();
        EXPECT_FALSE(bOther);
    }
    EXPECT_FALSE(CKtvPokerDBThread::IsCurrent());
}
