// Window threads reading the challenges, loyalty and Game Lab tables while the database thread updates them, and
// two threads asking for throttled requests at once: under ThreadSanitizer every field is guarded, and the Game Lab
// and loyalty tables never arm two deferred requests.

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "pokerlib/db/tables/CKtvPokerDBChallengesTable.h"
#include "pokerlib/db/tables/CKtvPokerDBGameLabDataTable.h"
#include "pokerlib/db/tables/CKtvPokerDBLoyaltyFrTable.h"
#include "pokerlib/tests/support/CAchievementsTestDatabase.h"
#include "pokerlib/tests/support/CBroadcastWitness.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"

using namespace ktvpokerlib;
using ktvpokertest::Json;

namespace {

// Runs reader threads against the tables while the test's own thread feeds them answers, so that
// ThreadSanitizer and the counters can catch torn or unguarded reads. Threads note bad results in
// atomics, which are checked after the join. The last test turns to requests: it counts what the
// environment sent after two threads asked at the same moment.
class AchievementTablesConcurrencyTest : public ktvpokertest::CFrameworkSuite {
protected:
    void TearDown() override { m_witness.Collect(); }

    ktvpokertest::CAchievementsEnvironment m_env;
    CKtvPokerDBChallengesTable m_challenges;
    CKtvPokerDBLoyaltyFrTable m_loyalty;
    CKtvPokerDBGameLabDataTable m_gameLab;
    ktvpokertest::CBroadcastWitness m_witness;
};

TEST_F(AchievementTablesConcurrencyTest, ReadersRunWhileAnswersArrive)
{
    std::atomic<bool> bStop{false};
    std::atomic<int> nBad{0};
    std::vector<std::thread> vecReaders;
    for (int t = 0; t < 3; ++t) {
        vecReaders.emplace_back([&] {
            // The readers loop until told to stop, so they overlap the whole run of updates
            // however long it takes.
            while (!bStop.load()) {
                // Every answer pairs points n with reset time 1000 n; each read alone is whole.
                m_challenges.GetPoints();
                m_challenges.GetResetsTime();
                CKtvVariant challenge;
                // Finding no record is fine, since the first answer may not have arrived. A record
                // that is found but has no id would be a half-stored one.
                if (m_challenges.GetChallengeRecord("Texas", "6", challenge) && !challenge.GetFromMap("challengeid"))
                    ++nBad;
                m_loyalty.GetCurrentLevel();
                m_loyalty.GetPoints();
                CKtvVariant data;
                m_loyalty.GetLoyaltyData(data);
                m_loyalty.RequestUpdate(false);
                // Must be non-null from the first pass on, even before any answer for the page has
                // come.
                if (!m_gameLab.GetPageSpecificData(1, 1, 2))
                    ++nBad;
                m_gameLab.GetLoyaltyLevel();
                m_gameLab.RequestPageSpecificDataUpdate(1, 1, 2);
            }
        });
    }
    // Answer 7 carries challenge id 7, points 7 and reset time 7000, so the state after the loop
    // is known exactly.
    for (int i = 1; i <= 500; ++i) {
        const std::string strN = std::to_string(i);
        m_challenges.Update(Json(("{\"challenges\":[{\"challengeid\":" + strN + ",\"game\":\"Texas\",\"size\":\"6\"}],"
                                  "\"points\":" + strN + ",\"resets\":" + strN + "000}").c_str()));
        m_loyalty.Update(Json(("{\"loyaltyLevel\":" + std::to_string(i % 5) + ",\"points\":" + strN + "}").c_str()));
        m_gameLab.Update(Json(("{\"dataCategory\":\"schoolZenTrix\",\"level\":2,\"data\":{\"n\":" + strN + "}}").c_str()),
                         "labgetdata");
        m_gameLab.Update(Json(("{\"loyaltyLevel\":" + std::to_string(i % 4) + "}").c_str()), "labgetavailabledata");
        // Ten times during the run the environment moves on, so deferred requests can fall due
        // while readers are still asking for new ones.
        if (i % 50 == 0)
            m_env.Advance(30);
    }
    // Has to come before the joins, because the readers leave their loops on this flag alone.
    bStop.store(true);
    for (std::thread& reader : vecReaders)
        reader.join();
    EXPECT_EQ(nBad.load(), 0);
    // With the readers joined, the tables must hold the last answer: points 500 and reset time 500
    // followed by "000".
    EXPECT_EQ(m_challenges.GetPoints(), 500u);
    EXPECT_EQ(m_challenges.GetResetsTime(), 500000u);
}

// The getters read without the table's lock: a reader that sees an answer's level sees the rest of that answer.
TEST_F(AchievementTablesConcurrencyTest, AReaderThatSeesTheNewLevelSeesTheWholeAnswer)
{
    std::atomic<bool> bStop{false};
    std::atomic<bool> bReading{false};
    std::atomic<int> nTorn{0};
    std::thread reader([&] {
        while (!bStop.load()) {
            bReading.store(true);
            const int nLevel = m_loyalty.GetCurrentLevel();
            // The level must be read first. If it shows 7, answer 7 is in, so the later reads may
            // give 7 or more, as newer answers can arrive in between, but not 6. Levels of 0 or
            // less, as before the first answer, are passed over.
            if (nLevel > 0 && (m_loyalty.GetRetainedLevel() < nLevel || m_loyalty.GetPoints() < nLevel))
                ++nTorn;
        }
    });
    // Makes sure the reader is in its loop first; otherwise all 2000 answers could be stored
    // before its first read.
    while (!bReading.load())
        std::this_thread::yield();
    // Every answer raises the level, the retained level and the points together.
    for (int i = 1; i <= 2000; ++i) {
        const std::string strN = std::to_string(i);
        m_loyalty.Update(Json(("{\"loyaltyLevel\":" + strN + ",\"loyaltyLevelRetained\":" + strN +
                               ",\"points\":" + strN + "}").c_str()));
    }
    bStop.store(true);
    reader.join();
    EXPECT_EQ(m_loyalty.GetCurrentLevel(), 2000);
    EXPECT_EQ(nTorn.load(), 0) << "reads that saw a level before the rest of its answer";
}

TEST_F(AchievementTablesConcurrencyTest, TwoThreadsArmOneDeferredRequest)
{
    // Whether the two threads really collide depends on timing, so the attempt is repeated.
    for (int nRound = 0; nRound < 50; ++nRound) {
        m_gameLab.Reset();
        m_loyalty.Reset();
        // These first requests go out before the threads start, so the requests of the threads
        // fall into the throttled time and have to be deferred.
        m_gameLab.RequestPageSpecificDataUpdate(2, 0, 1);
        m_loyalty.RequestUpdate(false);
        // The results are dropped on purpose: taking the counts here leaves the first requests out
        // of those asserted below.
        m_env.Sent("labgetdata");
        m_env.Sent("getnewloyalty");
        std::vector<std::thread> vecThreads;
        for (int t = 0; t < 2; ++t) {
            // Each thread tries to arm each table twice, once by a request and once by the
            // scheduler, so four attempts per table must end in one request.
            vecThreads.emplace_back([&] {
                m_gameLab.RequestPageSpecificDataUpdate(2, 0, 1);
                m_gameLab.ScheduleNextUpdate();
                m_loyalty.RequestUpdate(false);
                m_loyalty.ScheduleNextUpdate();
            });
        }
        for (std::thread& thread : vecThreads)
            thread.join();
        // Lets the deferred requests fall due. A second one armed by the other thread would show
        // as a count of 2.
        m_env.Advance(60);
        ASSERT_EQ(m_env.Sent("labgetdata"), 1u) << "round " << nRound;
        ASSERT_EQ(m_env.Sent("getnewloyalty"), 1u) << "round " << nRound;
        // Moves further on, so that the next round starts clear of this round's requests.
        m_env.Advance(120);
    }
}

} // namespace
