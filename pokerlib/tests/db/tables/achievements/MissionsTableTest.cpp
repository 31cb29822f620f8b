// Missions and their records: the answer replacing the set, phases and steps read on demand, completion, the open
// step look-up by phase number, missions by type through the token's special missions, and readers holding
// records while answers keep arriving.

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "pokerlib/db/tables/achievements/CKtvPokerDBMissionsTable.h"
#include "pokerlib/tests/support/CAchievementsTestDatabase.h"
#include "pokerlib/tests/support/CBroadcastWitness.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"

using namespace ktvpokerlib;
using ktvpokertest::CBroadcastWitness;
using ktvpokertest::Json;

namespace {

// Loads mission answers into the table and reads them back as records, phases and steps. Each
// answer with a "missions" key replaces the whole set, marks the data as received and is announced
// under the message id the fixture sets. Records are handed out as shared pointers and read their
// phases on demand, so one held by a caller outlives the set it came from. Two tests run reader
// threads against a writer to check that the received flag and the records stay consistent while
// answers arrive.
constexpr int MISSIONS_UPDATED = 108707;

class MissionsTableTest : public ktvpokertest::CFrameworkSuite {
protected:
    // What this test broadcast arrives here, not at the next test's witness.
    void TearDown() override { m_witness.Collect(); }
    void SetUp() override
    {
        CFrameworkSuite::SetUp();
        // The table announces under the id given here, so it has to be set before the first
        // answer.
        m_table.SetBroadcastUpdateMessageId(MISSIONS_UPDATED);
    }
    // Wraps a bare JSON array in the object the table expects, so tests write only the list.
    void Missions(const std::string& strMissions) { m_table.Update(Json(("{\"missions\":" + strMissions + "}").c_str())); }

    ktvpokertest::CAchievementsEnvironment m_env;
    CKtvPokerDBMissionsTable m_table;
    CBroadcastWitness m_witness;
};

TEST_F(MissionsTableTest, AnswerReplacesTheWholeSetAndIsAnnounced)
{
    m_table.Update(Json(R"({"other":[]})"));
    EXPECT_FALSE(m_table.IsDataReceived());
    EXPECT_TRUE(m_witness.Collect().empty()) << "no \"missions\": ignored";

    // The element without an id is dropped, and of the two with id 4 the later stays. The ids come
    // back in ascending order, 2 then 4, although 4 was sent first.
    Missions(R"([{"missionid":4,"missionType":1},{"missionid":2,"missionType":5},{"missionType":7},)"
             R"({"missionid":4,"missionType":9}])");
    EXPECT_TRUE(m_table.IsDataReceived());
    EXPECT_EQ(m_table.GetAllAvailableMissionsIds(true), (std::vector<uint32_t>{2, 4}));
    ASSERT_NE(m_table.GetMissionRecordById(4), nullptr);
    EXPECT_EQ(m_table.GetMissionRecordById(4)->GetType(), 9) << "the later element with the id wins";
    EXPECT_EQ(m_table.GetMissionRecordById(3), nullptr);
    auto vec = m_witness.Collect();
    ASSERT_EQ(vec.size(), 1u);
    EXPECT_EQ(vec[0].id, MISSIONS_UPDATED);

    // Held across the next answer, which empties the set, to show that the record keeps its
    // mission alive.
    const auto spHeld = m_table.GetMissionRecordById(2);
    Missions("[]");
    EXPECT_TRUE(m_table.GetAllAvailableMissionsIds(true).empty());
    EXPECT_EQ(m_witness.Collect().size(), 1u) << "an empty list empties and announces";
    EXPECT_EQ(spHeld->GetType(), 5) << "a held record still reads its mission";
    // "missions" of another kind counts as an empty array.
    Missions(R"([{"missionid":1}])");
    Missions(R"({"missionid":1})");
    EXPECT_TRUE(m_table.GetAllAvailableMissionsIds(true).empty());

    m_table.Reset();
    EXPECT_FALSE(m_table.IsDataReceived());
    // -1 means the mission is unknown; a known mission with no open phase gives 0.
    EXPECT_EQ(m_table.GetFirstNotCompletedPhaseNo(1), -1);
}

// An answer arrives on the database thread while a window thread waits for it: once the data counts as received,
// the answer's missions are there.
TEST_F(MissionsTableTest, DataCountsAsReceivedOnlyWithTheAnswersMissionsInPlace)
{
    // nSent tells the reader which round has begun and nSeen tells the writer that the reader is
    // done with it, so both threads go through the 300 rounds in step.
    std::atomic<int> nSent{0};
    std::atomic<int> nSeen{0};
    std::atomic<int> nEmpty{0};
    std::thread reader([&] {
        for (int nRound = 1; nRound <= 300; ++nRound) {
            while (nSent.load() != nRound)
                std::this_thread::yield();
            while (!m_table.IsDataReceived())
                std::this_thread::yield();
            // The moment under test: the flag has just been seen, so the set must already hold
            // this round's mission. An empty list means the flag was raised too early.
            nEmpty += m_table.GetAllAvailableMissionsIds(true).empty() ? 1 : 0;
            nSeen.store(nRound);
        }
    });
    for (int nRound = 1; nRound <= 300; ++nRound) {
        // Reset must come before the round is published. Otherwise the reader could still see the
        // flag of the previous round, then read the set just after Reset emptied it, and count a
        // false failure.
        m_table.Reset();
        nSent.store(nRound);
        Missions("[{\"missionid\":" + std::to_string(nRound) + ",\"missionType\":1}]");
        // Waits for the reader; without this the next Reset could empty the set during its read.
        while (nSeen.load() != nRound)
            std::this_thread::yield();
    }
    reader.join();
    EXPECT_EQ(nEmpty.load(), 0) << "rounds whose data counted as received before its missions were there";
}

TEST_F(MissionsTableTest, CompletionFollowsTheDoneFlagsOfThePhases)
{
    Missions(R"([{"missionid":1,"phases":[{"phase":1,"done":1},{"phase":2,"done":1}]},)"
             R"({"missionid":2,"phases":[{"phase":1,"done":1},{"phase":2,"done":0}]},)"
             R"({"missionid":3},{"missionid":4,"phases":[{"phase":1}]},)"
             R"({"missionid":5,"phases":[{"done":0},{"phase":3,"done":0}]}])");
    // With false only missions with an open phase are listed. Mission 3 has no phases and mission
    // 4 has a phase without "done"; neither counts as open.
    EXPECT_EQ(m_table.GetAllAvailableMissionsIds(false), (std::vector<uint32_t>{2, 5}));
    const auto vecList = m_table.GetAllAvailableMissionsList(false);
    ASSERT_EQ(vecList.size(), 2u);
    EXPECT_EQ(vecList[1]->GetId(), 5u);
    EXPECT_EQ(m_table.GetFirstNotCompletedPhaseNo(1), 0) << "every phase done";
    EXPECT_EQ(m_table.GetFirstNotCompletedPhaseNo(2), 2);
    EXPECT_EQ(m_table.GetFirstNotCompletedPhaseNo(3), 0) << "no phases";
    // Array order decides: the unnumbered phase comes before the open phase 3, so the answer is 0.
    // A result of 0 therefore does not prove that the mission is complete.
    EXPECT_EQ(m_table.GetFirstNotCompletedPhaseNo(5), 0) << "the first open phase has no number";
    EXPECT_EQ(m_table.GetFirstNotCompletedPhaseNo(9), -1);
}

TEST_F(MissionsTableTest, PhaseRecordsFillWhatThePhaseHolds)
{
    // The phases are sent as 2, 1, 2, so a look-up by position would return the wrong one and the
    // repeated number shows which duplicate wins.
    Missions(R"([{"missionid":1,"missionType":6,"changes":{"x":1},"phases":[)"
             R"({"phase":2,"phaseid":12,"done":0,"doneSteps":1,"steps":[[5,0],[6,1],[7,0]],"stepProgress":[[1]],)"
             R"("expires":4102444800},{"phase":1,"phaseid":11,"totalSteps":5,"steps":[[1,1]]},{"phase":2,"phaseid":99}]}])");
    const auto spMission = m_table.GetMissionRecordById(1);
    ASSERT_NE(spMission, nullptr);
    EXPECT_EQ(spMission->GetPhaseCount(), 3);
    EXPECT_EQ(spMission->GetChangesData().GetFromMap("x")->AsInt(), 1);
    SKtvPokerMissionPhaseRecord phase;
    ASSERT_TRUE(spMission->GetPhase(2, phase));
    EXPECT_EQ(phase.m_nPhaseNo, 2);
    EXPECT_EQ(phase.m_nPhaseId, 12) << "the first phase with the number";
    EXPECT_EQ(phase.m_nDoneSteps, 1);
    EXPECT_EQ(phase.m_nTotalSteps, 3) << "no \"totalSteps\": the number of steps";
    EXPECT_EQ(phase.m_vecSteps.size(), 3u);
    EXPECT_EQ(phase.m_vecStepProgress.size(), 1u);
    EXPECT_EQ(phase.m_ullExpires, 4102444800u);
    SKtvPokerMissionPhaseRecord first;
    // A marker value: phase 1 has no "done", so 7 must survive the call. Reusing one record for
    // several phases can therefore carry values over from the previous one.
    first.m_nDone = 7;
    ASSERT_TRUE(spMission->GetPhase(1, first));
    EXPECT_EQ(first.m_nTotalSteps, 5);
    EXPECT_EQ(first.m_nDone, 7) << "absent keys keep the caller's values";
    EXPECT_FALSE(spMission->GetPhase(3, first));
    // A mission without "changes" hands out the shared empty variant.
    Missions(R"([{"missionid":1}])");
    EXPECT_EQ(m_table.GetMissionRecordById(1)->GetChangesData().GetType(), CKtvVariant::Type::NONE);
    EXPECT_EQ(m_table.GetMissionRecordById(1)->GetType(), -1);
}

TEST_F(MissionsTableTest, OpenStepIsLookedUpInTheLowestNumberedOpenPhase)
{
    // In mission 1 phase 1 is done, so phase 2 is the one searched. Its last three steps lack a
    // flag or are no arrays. Mission 2 sends phase 2 ahead of phase 1 to set number order against
    // array order.
    Missions(R"([{"missionid":1,"phases":[{"phase":1,"done":1,"steps":[[1,0]]},)"
             R"({"phase":2,"done":0,"steps":[[5,0],[6,1],[8],{"a":1},7]},{"phase":3,"done":0,"steps":[[9,0]]}]},)"
             R"({"missionid":2,"phases":[{"phase":2,"done":0,"steps":[[20,0]]},{"phase":1,"done":0,"steps":[[10,0]]}]}])");
    struct SCase {
        int nStep;
        bool bExpected;
    };
    // 5 and 10 are open steps in the phase searched. 6 is done, 8 has no flag, and 7 stands bare
    // rather than in an array. 1 belongs to a finished phase, while 9 and 20 sit in open phases
    // behind a lower-numbered open one.
    for (const SCase& c : {SCase{5, true}, SCase{6, false}, SCase{7, false}, SCase{8, false}, SCase{1, false},
                           SCase{9, false}, SCase{10, true}, SCase{20, false}, SCase{0, false}, SCase{-3, false}}) {
        EXPECT_EQ(m_table.IsStepExistAndNotCompleted(c.nStep), c.bExpected) << "step " << c.nStep;
    }
    // Phases sent 2, 1: the record's first open phase follows array order, the step look-up the numbers.
    EXPECT_EQ(m_table.GetFirstNotCompletedPhaseNo(2), 2);
}

TEST_F(MissionsTableTest, SpecialMissionsMatchTheTokensKeys)
{
    // The keys are matched by their text and the values name the mission ids, either as an array
    // or as a single number.
    m_env.m_db.m_token.SetSpecialMissions(Json(R"({"abc_1":[3],"xabc":[4],"movingonup_2":5,"other":[6]})"));
    Missions(R"([{"missionid":1,"missionType":0},{"missionid":2,"missionType":0},{"missionid":3,"missionType":2},)"
             R"({"missionid":4,"missionType":2},{"missionid":5,"missionType":3},{"missionid":6,"missionType":3}])");
    // Missions 1 and 2 both have type 0; the lower id is returned. Type 0 needs no entry among the
    // token's special missions.
    EXPECT_EQ(m_table.GetMissionByType(0, nullptr)->GetId(), 1u);
    EXPECT_EQ(m_table.GetMissionByType(1, nullptr), nullptr);
    const TKtvString<char> strAbc("abc");
    // Holds "xab", a beginning of the key xabc, so it leads to mission 4.
    const TKtvString<char> strXabc("xab");
    const TKtvString<char> strEmpty;
    EXPECT_EQ(m_table.GetMissionByType(2, &strAbc)->GetId(), 3u) << "abc_1 begins with the tag; xabc does not";
    EXPECT_EQ(m_table.GetMissionByType(2, &strXabc)->GetId(), 4u);
    EXPECT_EQ(m_table.GetMissionByType(2, &strEmpty)->GetId(), 3u);
    EXPECT_EQ(m_table.GetMissionByType(2, nullptr)->GetId(), 3u);
    const TKtvString<char> strNone("zzz");
    EXPECT_EQ(m_table.GetMissionByType(2, &strNone), nullptr);
    // Mission 6 has type 3 too, but its key is "other", so it is passed over.
    EXPECT_EQ(m_table.GetMissionByType(3, nullptr)->GetId(), 5u) << "only keys containing movingonup, single ids too";
}

TEST_F(MissionsTableTest, ReadersKeepConsistentRecordsWhileAnswersArrive)
{
    std::atomic<bool> bStop{false};
    std::atomic<int> nBad{0};
    std::vector<std::thread> vecReaders;
    for (int t = 0; t < 3; ++t) {
        vecReaders.emplace_back([&] {
            while (!bStop.load()) {
                // The list holds shared records, so the writer can replace the set while this loop
                // is still reading them.
                for (const auto& spRecord : m_table.GetAllAvailableMissionsList(true)) {
                    SKtvPokerMissionPhaseRecord phase;
                    // Every answer gives mission n the phase id n in both phases: a mixed read would differ.
                    const bool bOk = spRecord->GetPhase(1, phase) && phase.m_nPhaseId == static_cast<int>(spRecord->GetId());
                    // Each answer carries one mission with exactly two phases, so any other count,
                    // like a foreign phase id, would mean data from two answers.
                    if (!bOk || spRecord->GetPhaseCount() != 2)
                        ++nBad;
                }
                // The results here are not checked; the calls are made so that these look-ups also
                // run while the set is being replaced.
                m_table.IsStepExistAndNotCompleted(3);
                const TKtvString<char> strTag("a");
                m_table.GetMissionByType(2, &strTag);
            }
        });
    }
    for (int i = 0; i < 1000; ++i) {
        // Cycles through the ids 1 to 7, so consecutive answers differ and a mix of two would
        // show.
        const std::string strId = std::to_string(1 + i % 7);
        Missions("[{\"missionid\":" + strId + ",\"missionType\":2,\"phases\":[{\"phase\":1,\"done\":0,\"phaseid\":" +
                 strId + ",\"steps\":[[3,0]]},{\"phase\":2,\"phaseid\":" + strId + "}]}]");
    }
    // Has to be set before the joins, since the readers loop until they see it.
    bStop.store(true);
    for (std::thread& reader : vecReaders)
        reader.join();
    EXPECT_EQ(nBad.load(), 0);
    // The last answer, i = 999, holds mission 6 (999 % 7 = 5, plus 1) with step 3 open.
    EXPECT_TRUE(m_table.IsStepExistAndNotCompleted(3));
}

} // namespace
