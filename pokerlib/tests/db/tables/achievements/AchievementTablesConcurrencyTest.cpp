// Window threads reading the challenges, loyalty and Game Lab tables while the database thread updates them, and
// two threads asking for throttled requests at once: under ThreadSanitizer every field is guarded, and the Game Lab
// and loyalty tables never arm two deferred requests.

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "pokerlib/db/tables/achievements/CKtvPokerDBChallengesTable.h"
#include "pokerlib/db/tables/achievements/CKtvPokerDBGameLabDataTable.h"
#include "pokerlib/db/tables/achievements/CKtvPokerDBLoyaltyFrTable.h"
#include "pokerlib/tests/support/CAchievementsTestDatabase.h"
#include "pokerlib/tests/support/CBroadcastWitness.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"

using namespace ktvpokerlib;
using ktvpokertest::Json;

namespace {

// Runs readers against a writer on the three achievement tables and checks that no half-updated
// answer shows. The test's own thread plays the writer, while other threads read or send requests
// and only count oddities in atomics; the assertions on those counts follow after the joins.
// Numbers that rise with each answer make an old value recognisable next to a newer one. The last
// test leaves the updates aside and lets two threads compete for the throttled request of the Game
// Lab and loyalty tables, with the environment's clock deciding when it goes out.
class AchievementTablesConcurrencyTest : public ktvpokertest::CFrameworkSuite {
protected:
    // Drains the broadcasts the many updates caused, so that they don't reach a later test.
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
            while (!bStop.load()) {
                // Every answer pairs points n with reset time 1000 n; each read alone is whole.
                m_challenges.GetPoints();
                m_challenges.GetResetsTime();
                CKtvVariant challenge;
                // Finding no record is allowed, since a reader may run before the first answer. A
                // record that is found must be complete and carry its id.
                if (m_challenges.GetChallengeRecord("Texas", "6", challenge) && !challenge.GetFromMap("challengeid"))
                    ++nBad;
                m_loyalty.GetCurrentLevel();
                m_loyalty.GetPoints();
                CKtvVariant data;
                m_loyalty.GetLoyaltyData(data);
                m_loyalty.RequestUpdate(false);
                // This must give a result on each pass, including those before the first answer.
                if (!m_gameLab.GetPageSpecificData(1, 1, 2))
                    ++nBad;
                m_gameLab.GetLoyaltyLevel();
                m_gameLab.RequestPageSpecificDataUpdate(1, 1, 2);
            }
        });
    }
    for (int i = 1; i <= 500; ++i) {
        const std::string strN = std::to_string(i);
        m_challenges.Update(Json(("{\"challenges\":[{\"challengeid\":" + strN + ",\"game\":\"Texas\",\"size\":\"6\"}],"
                                  "\"points\":" + strN + ",\"resets\":" + strN + "000}").c_str()));
        m_loyalty.Update(Json(("{\"loyaltyLevel\":" + std::to_string(i % 5) + ",\"points\":" + strN + "}").c_str()));
        m_gameLab.Update(Json(("{\"dataCategory\":\"schoolZenTrix\",\"level\":2,\"data\":{\"n\":" + strN + "}}").c_str()),
                         "labgetdata");
        m_gameLab.Update(Json(("{\"loyaltyLevel\":" + std::to_string(i % 4) + "}").c_str()), "labgetavailabledata");
        // The clock moves ten times in the 500 answers, so throttled requests can fall due while
        // readers are still asking for new ones.
        if (i % 50 == 0)
            m_env.Advance(30);
    }
    // The readers loop until they see this flag, so it must be set before the joins, which would
    // otherwise wait forever.
    bStop.store(true);
    for (std::thread& reader : vecReaders)
        reader.join();
    EXPECT_EQ(nBad.load(), 0);
    EXPECT_EQ(m_challenges.GetPoints(), 500u);
    EXPECT_EQ(m_challenges.GetResetsTime(), 500000u);
}

// The getters read without the table's lock: a reader that sees an answer's level or points sees the rest of
// that answer (every answer raises all its fields together).
TEST_F(AchievementTablesConcurrencyTest, AReaderThatSeesTheNewLevelOrPointsSeesTheWholeAnswer)
{
    // One table under test, given as functions so that the same loop serves both. The captures
    // refer to the fixture's tables, so the rows hold no data of their own.
    struct SCase {
        const char* pszName;
        std::function<void(const std::string& strN)> fnUpdate;
        // The number the reader sees first, and whether the rest of the answer lags behind it.
        std::function<long long()> fnLeading;
        // Compares with "less than", not "unequal", because the writer may move on between two
        // reads. After seeing 7, a 9 is simply a newer answer, while a 6 means the rest of answer
        // 7 was not yet visible.
        std::function<bool(long long nSeen)> fnTorn;
    } cases[] = {
        {"loyalty",
         [&](const std::string& strN) {
             m_loyalty.Update(Json(("{\"loyaltyLevel\":" + strN + ",\"loyaltyLevelRetained\":" + strN +
                                    ",\"points\":" + strN + "}").c_str()));
         },
         [&] { return static_cast<long long>(m_loyalty.GetCurrentLevel()); },
         [&](long long nSeen) { return m_loyalty.GetRetainedLevel() < nSeen || m_loyalty.GetPoints() < nSeen; }},
        {"challenges",
         [&](const std::string& strN) {
             m_challenges.Update(Json(("{\"challenges\":[{\"challengeid\":" + strN +
                                       ",\"game\":\"Texas\",\"size\":\"6\"}],\"points\":" + strN +
                                       ",\"resets\":" + strN + "}").c_str()));
         },
         [&] { return static_cast<long long>(m_challenges.GetPoints()); },
         [&](long long nSeen) {
             // Once points are visible the challenge must be there too, so a failed lookup counts
             // as torn, just like an older id.
             CKtvVariant challenge;
             return static_cast<long long>(m_challenges.GetResetsTime()) < nSeen ||
                    !m_challenges.GetChallengeRecord("Texas", "6", challenge) ||
                    challenge.GetFromMap("challengeid")->AsInt64() < nSeen;
         }},
    };
    for (const SCase& c : cases) {
        std::atomic<bool> bStop{false};
        std::atomic<bool> bReading{false};
        std::atomic<int> nTorn{0};
        std::thread reader([&] {
            while (!bStop.load()) {
                bReading.store(true);
                const long long nSeen = c.fnLeading();
                // Before the first answer the leading number is 0 and no challenge exists, which
                // would otherwise be counted as torn.
                if (nSeen > 0 && c.fnTorn(nSeen))
                    ++nTorn;
            }
        });
        // Waits until the reader has entered its loop. Without this, all 2000 updates could be
        // over before its first read, and the test would pass without checking anything.
        while (!bReading.load())
            std::this_thread::yield();
        // The numbers must rise, or an older value could not be told from a newer one.
        for (int i = 1; i <= 2000; ++i)
            c.fnUpdate(std::to_string(i));
        bStop.store(true);
        reader.join();
        EXPECT_EQ(c.fnLeading(), 2000) << c.pszName;
        EXPECT_EQ(nTorn.load(), 0) << c.pszName << ": reads that saw a field before the rest of its answer";
    }
}

TEST_F(AchievementTablesConcurrencyTest, TwoThreadsArmOneDeferredRequest)
{
    // How the two threads interleave differs from run to run, so the race is repeated to make a
    // rare order more likely to occur.
    for (int nRound = 0; nRound < 50; ++nRound) {
        m_gameLab.Reset();
        m_loyalty.Reset();
        // These first requests start the throttling, so those of the threads below have to be
        // deferred.
        m_gameLab.RequestPageSpecificDataUpdate(2, 0, 1);
        m_loyalty.RequestUpdate(false);
        // The results are dropped on purpose: the calls take out what was sent so far, so the
        // counts below cover only the threads' requests.
        m_env.Sent("labgetdata");
        m_env.Sent("getnewloyalty");
        std::vector<std::thread> vecThreads;
        for (int t = 0; t < 2; ++t) {
            vecThreads.emplace_back([&] {
                // Each table gets four calls in all, a request and a schedule from each thread,
                // which must together lead to one message.
                m_gameLab.RequestPageSpecificDataUpdate(2, 0, 1);
                m_gameLab.ScheduleNextUpdate();
                m_loyalty.RequestUpdate(false);
                m_loyalty.ScheduleNextUpdate();
            });
        }
        for (std::thread& thread : vecThreads)
            thread.join();
        // Moves the clock far enough for the deferred request to go out. A second armed request
        // would show as a count of 2.
        m_env.Advance(60);
        ASSERT_EQ(m_env.Sent("labgetdata"), 1u) << "round " << nRound;
        ASSERT_EQ(m_env.Sent("getnewloyalty"), 1u) << "round " << nRound;
        // Lets time pass before the next round resets the tables, so that nothing still waiting is
        // counted there.
        m_env.Advance(120);
    }
}

} // namespace
