// A callback holding a life token runs only while its owner lives, and never after Renew or End returned.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "pokerlib/db/CKtvLifeToken.h"

using ktvpokerlib::CKtvLifeToken;

// Checks that a weak handle runs a callback while the token it came from is alive and not renewed,
// and refuses afterwards. The owner hands out handles, Renew cuts off those given before it, and
// destroying the token waits for a callback already running on another thread.
TEST(KtvLifeTokenTest, RunsOnlyWhileAlive)
{
    int nRuns = 0;
    CKtvLifeToken::Weak weak;
    {
        CKtvLifeToken token;
        weak = token.GetWeak();
        EXPECT_TRUE(weak.RunIfAlive([&] { ++nRuns; }));
        CKtvLifeToken::Weak before = token.GetWeak();
        token.Renew();
        EXPECT_FALSE(before.RunIfAlive([&] { ++nRuns; }));
        EXPECT_FALSE(weak.RunIfAlive([&] { ++nRuns; }));
        // The token itself stays usable after Renew, but a new handle has to be fetched.
        weak = token.GetWeak();
        EXPECT_TRUE(weak.RunIfAlive([&] { ++nRuns; }));
    }
    EXPECT_FALSE(weak.RunIfAlive([&] { ++nRuns; }));
    EXPECT_FALSE(CKtvLifeToken::Weak().RunIfAlive([&] { ++nRuns; }));
    // One run before Renew and one through the new handle; the four refused calls ran nothing.
    EXPECT_EQ(nRuns, 2);
}

TEST(KtvLifeTokenTest, EndWaitsForARunningCallback)
{
    auto spToken = std::make_unique<CKtvLifeToken>();
    CKtvLifeToken::Weak weak = spToken->GetWeak();
    std::atomic<bool> bInside{false};
    std::atomic<bool> bFinished{false};
    std::thread worker([&] {
        weak.RunIfAlive([&] {
            bInside = true;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            bFinished = true;
        });
    });
    // Without this wait the token could be gone before the callback starts, and nothing would be
    // tested.
    while (!bInside)
        std::this_thread::yield();
    spToken.reset(); // the owner goes while its callback runs
    // Checked before the join, so it is reset that waited out the 100 ms.
    EXPECT_TRUE(bFinished.load());
    worker.join();
}
