// The launch promotion's rounds on a frozen server clock: step counts and activity, merging of one template's
// entries, time-based and mystery modes (also from an eligibility record replaced while it is read), the "updated"
// rule, and the queue data supplied late exactly once.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <thread>

#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/tables/lobby/CKtvPokerDBSNGQueuesTable.h"
#include "pokerlib/db/tables/promotions/CKtvPokerDBZentrixLaunchPromoTable.h"
#include "pokerlib/tests/support/CBroadcastWitness.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "pokerlib/tests/support/CPromotionsTestDatabase.h"

using namespace ktvpokerlib;
using ktvpokertest::Json;
using LaunchPromoTable = CKtvPokerDBZentrixLaunchPromoTable;

namespace {

// This lies inside the window of SetUp, 10000 seconds after its start and 90000 before its stop.
constexpr int64_t LAUNCH_PROMO_NOW = 1'800'000'000;

class CLaunchPromoDatabase : public ktvpokertest::CPromotionsTestDatabase {
public:
    using CPromotionsTestDatabase::CPromotionsTestDatabase;
    bool QueryAppDBTable(const char* pszIID, void** ppTable) override
    {
        // The pointer is cast to the interface before it becomes void*, because the caller can
        // only turn it back into that interface type.
        if (std::strcmp(pszIID, IKtvPokerDBSNGQueuesTable::IID) == 0) {
            *ppTable = static_cast<IKtvPokerDBSNGQueuesTable*>(&m_queues);
            return true;
        }
        return CPromotionsTestDatabase::QueryAppDBTable(pszIID, ppTable);
    }
    CKtvPokerDBSNGQueuesTable m_queues;
};

// Each test feeds a JSON payload to m_table.Update and reads the result twice: through the
// getters, and through the summaries that m_witness picked up from the broadcast.
class ZentrixLaunchPromoTableTest : public ktvpokertest::CFrameworkSuite {
protected:
    void SetUp() override
    {
        CFrameworkSuite::SetUp();
        m_db.SetToken(R"({"jurisdiction":"SE","promopriority":{"zentrixpromo":4}})");
        Rules(R"({"zentrixpromo":{"start":1799990000,"stop":1800090000}})");
        // Summaries filters by this id, so it has to be set before the first Update.
        m_table.SetBroadcastUpdateMessageId(LaunchPromoTable::ZRM_KTVPOKERLIB_ZENTRIX_LAUNCH_PROMO_UPDATED);
        // Messages from the set-up are dropped here, so the first Summaries of a test holds only
        // what the test caused.
        m_witness.Collect();
    }
    void Rules(const char* pszRules) { ASSERT_TRUE(m_db.m_eligibility.Parse(Json(pszRules))); }
    // Queue(4, 200) stores {"sngid":4,"rules":{"type":"JPSNG","buyIn":200}}, the data from which
    // the table can later fill "activeData".
    void Queue(int nId, int nBuyIn)
    {
        m_db.m_queues.Update(Json(("{\"sngid\":" + std::to_string(nId) + R"(,"rules":{"type":"JPSNG","buyIn":)" +
                                   std::to_string(nBuyIn) + "}}")
                                      .c_str()),
                             "rules");
    }
    // The summaries broadcast since the last call.
    std::vector<CKtvVariant> Summaries()
    {
        std::vector<CKtvVariant> vec;
        for (const auto& message : m_witness.Collect())
            if (message.id == LaunchPromoTable::ZRM_KTVPOKERLIB_ZENTRIX_LAUNCH_PROMO_UPDATED) {
                // A message without the "zentrixpromo" part still adds an empty value, so the size
                // of the result is the number of broadcasts.
                const CKtvVariant* pSummary = dbread::Find(message.payload, "zentrixpromo");
                vec.push_back(pSummary ? CKtvVariant().CopyFrom(*pSummary) : CKtvVariant());
            }
        return vec;
    }
    static bool Flag(const CKtvVariant& summary, const char* pszKey) { return dbread::Bool(dbread::Find(summary, pszKey)); }
    static int Number(const CKtvVariant& summary, const char* pszKey) { return dbread::Int(dbread::Find(summary, pszKey)); }

    // The order matters: m_table keeps using m_db, so m_db is constructed before it and destroyed
    // after it.
    CLaunchPromoDatabase m_db{LAUNCH_PROMO_NOW};
    LaunchPromoTable m_table{&m_db};
    ktvpokertest::CBroadcastWitness m_witness;
};

TEST_F(ZentrixLaunchPromoTableTest, StepRoundsCountHitsAndEndTheRunWhenAllAreHit)
{
    // Template 3 is hit, 4 is running and 5 is still open, which makes one completed step out of
    // three.
    m_table.Update(Json(R"({"phases":[{"sngId":3,"hitTime":100},{"sngId":4,"active":true,"tournamentsPlayed":2,
        "maxRounds":5},{"sngId":5}]})"));
    auto vec = Summaries();
    ASSERT_EQ(vec.size(), 1u);
    EXPECT_EQ(Number(vec[0], "stepsCompleted"), 1);
    EXPECT_EQ(Number(vec[0], "stepsTotal"), 3);
    EXPECT_EQ(Number(vec[0], "priority"), 4);
    EXPECT_TRUE(Flag(vec[0], "active"));
    EXPECT_FALSE(Flag(vec[0], "updated")) << "the first update is never an update";
    EXPECT_FALSE(vec[0].KeyExists("activeData")) << "the queue is not known yet";
    EXPECT_EQ(m_table.GetActiveJPGameId(), 4);
    EXPECT_EQ(m_table.GetProgressData(), IKtvPokerDBPromotionTable::PackProgress(1, 3));

    // Only tournamentsPlayed differs, 2 becoming 3; the table broadcasts again but does not mark
    // the summary as updated.
    m_table.Update(Json(R"({"phases":[{"sngId":3,"hitTime":100},{"sngId":4,"active":true,"tournamentsPlayed":3,
        "maxRounds":5},{"sngId":5}]})"));
    vec = Summaries();
    ASSERT_EQ(vec.size(), 1u);
    EXPECT_FALSE(Flag(vec[0], "updated")) << "only a flipped active flag counts";
    // Template 4 loses its active flag to 5, and this is what sets "updated".
    m_table.Update(Json(R"({"phases":[{"sngId":3,"hitTime":100},{"sngId":4,"hitTime":200},{"sngId":5,"active":true}]})"));
    vec = Summaries();
    ASSERT_EQ(vec.size(), 1u);
    EXPECT_TRUE(Flag(vec[0], "updated"));
    m_table.Update(Json(R"({"phases":[{"sngId":3,"hitTime":1},{"sngId":4,"hitTime":2},{"sngId":5,"hitTime":3}]})"));
    // The clock is still inside the window, so it is the three hits out of three that end the run.
    EXPECT_FALSE(m_table.IsActive()) << "every step is done";
    EXPECT_EQ(m_table.GetActiveJPGameId(), -1);
    EXPECT_FALSE(m_table.GetActiveJPGameData());
}

TEST_F(ZentrixLaunchPromoTableTest, EntriesOfOneTemplateMergeAndKeepTheLatestHit)
{
    // The later hit, 300, comes first in the payload, so keeping simply the last entry would give
    // 200 and fail.
    m_table.Update(Json(R"({"phases":[{"sngId":7,"hitTime":300,"hitTournamentId":30},
        {"sngId":7,"hitTime":200,"hitTournamentId":20},{"sngId":2},{"active":true}]})"));
    const auto spRecord = m_table.GetPromotionDataBySngId(7);
    ASSERT_TRUE(spRecord);
    EXPECT_EQ(spRecord->m_uEntryCount, 2u);
    EXPECT_EQ(spRecord->m_uHitCount, 2u);
    EXPECT_EQ(spRecord->m_ullLastHitTime, 300u);
    // The tournament id has to come from the entry with the latest hit time, so 30 and not 20.
    EXPECT_EQ(spRecord->m_ullHitTournamentId, 30u);
    std::vector<IKtvPokerDBZentrixLaunchPromoTable::RecordPtr> vecRecords;
    m_table.GetPromotionRecords(vecRecords);
    ASSERT_EQ(vecRecords.size(), 2u) << "an entry without sngId is skipped";
    EXPECT_EQ(vecRecords[0]->m_iTemplateId, 2) << "ascending template id";
    // Template 7 is missing from this payload, while its earlier record is still held. An update
    // has to build new records, since readers use the old ones without a lock.
    m_table.Update(Json(R"({"phases":[{"sngId":2}]})"));
    EXPECT_EQ(spRecord->m_uEntryCount, 2u) << "a record handed out is never changed by a later update";
}

TEST_F(ZentrixLaunchPromoTableTest, TimeWindowsMakeTheRunTimeBasedAndTheNextRoundFollowsTheClock)
{
    // One entry with times is enough to turn the whole run time-based. Of the five, 1 and 11 have
    // no window and 10 ended long ago, which leaves 8 and 9.
    m_table.Update(Json(R"({"phases":[{"sngId":1},{"sngId":8,"startingTime":1799999000,"endingTime":1800000500,
        "active":true},{"sngId":9,"startingTime":1800000500,"endingTime":1800001000,"active":true,"maxRounds":4},
        {"sngId":10,"startingTime":1,"endingTime":2,"hitTime":1},{"sngId":11}]})"));
    EXPECT_TRUE(m_table.IsTimeBased());
    EXPECT_EQ(m_table.GetProgressData(), 0) << "both step counts are 0";
    EXPECT_FALSE(m_table.GetPromotionDataBySngId(1)) << "the map is emptied";
    std::vector<IKtvPokerDBZentrixLaunchPromoTable::RecordPtr> vecRounds;
    m_table.GetPromotionRecords(vecRounds);
    ASSERT_EQ(vecRounds.size(), 2u) << "a finished round is not kept";
    EXPECT_EQ(m_table.GetActiveJPGameId(), 8);
    // Round 8 began 1000 seconds before the clock; the start given is that of the current round
    // while one is running.
    EXPECT_EQ(m_table.GetNextRoundStartsTime(), 1799999000u);

    struct SCase {
        int64_t nNow;
        int nActiveId;
        uint64_t ullNextStart;
    };
    // Rounds are half open as well: at 1800000500 round 8 is over and 9 has begun, and at
    // 1800001000 none is left. The id is then 0, not the -1 of a run by steps.
    for (const SCase& c : {SCase{1800000499, 8, 1799999000}, SCase{1800000500, 9, 1800000500},
                           SCase{1800000999, 9, 1800000500}, SCase{1800001000, 0, 0}}) {
        // No Update comes between the cases, so the getters have to pick the round from the clock
        // on every call.
        ktvpokertest::CPromotionsTestDatabase::SetNow(c.nNow);
        EXPECT_EQ(m_table.GetActiveJPGameId(), c.nActiveId) << c.nNow;
        EXPECT_EQ(m_table.GetNextRoundStartsTime(), c.ullNextStart) << c.nNow;
        const auto spNext = m_table.GetNextAvailableTimeBasedJPGameData();
        EXPECT_EQ(spNext ? spNext->m_iTemplateId : 0, c.nActiveId) << c.nNow;
        // The lookup by id finds round 9 only while it is the current one; at 1800000499 it is
        // already stored but not returned.
        EXPECT_EQ(static_cast<bool>(m_table.GetPromotionDataBySngId(9)), c.nActiveId == 9) << c.nNow;
    }
    // Without turning the clock back, round 8 would be over and the next payload would leave no
    // round at all.
    ktvpokertest::CPromotionsTestDatabase::SetNow(LAUNCH_PROMO_NOW);
    // The broadcast of the first update is dropped, so that the one below stands alone.
    Summaries();
    m_table.Update(Json(R"({"phases":[{"sngId":8,"startingTime":1799999000,"endingTime":1800000500}]})"));
    const auto vec = Summaries();
    ASSERT_EQ(vec.size(), 1u);
    EXPECT_TRUE(Flag(vec[0], "updated")) << "the number of rounds changed";
    m_table.Update(Json(R"({"mystery":true,"phases":[]})"));
    EXPECT_FALSE(m_table.IsTimeBased()) << "a mystery payload ends the time-based mode";
}

TEST_F(ZentrixLaunchPromoTableTest, TheEligibilityRecordCanMakeTheRunTimeBased)
{
    // The payload below has no times, so only "timebased" in this record can switch the mode.
    Rules(R"({"zentrixpromo":{"start":1799990000,"stop":1800090000,"timebased":true}})");
    m_table.Update(Json(R"({"phases":[{"sngId":1}]})"));
    EXPECT_TRUE(m_table.IsTimeBased());
    EXPECT_FALSE(m_table.GetPromotionDataBySngId(1)) << "step entries are skipped in a time-based run";
}

// Rules whose every lookup is followed at once by a parse replacing them, as one on another thread may: a reader
// that holds only a plain pointer is left with freed memory.
class CReplacedRules : public CKtvPokerPromoEligibilityTable {
public:
    // The first Replace puts a record in place, so that even the first lookup finds one.
    CReplacedRules() : CKtvPokerPromoEligibilityTable("desktop") { Replace(); }
    const CKtvVariant* GetPromotionOriginalRecordPointer(const TKtvString<char>& strPromoId) override
    {
        const CKtvVariant* pRecord = CKtvPokerPromoEligibilityTable::GetPromotionOriginalRecordPointer(strPromoId);
        // The lookup has to come before the replacement: the caller then holds a record of the
        // rules that were just replaced.
        Replace();
        return pRecord;
    }
    std::shared_ptr<const CKtvVariant> GetPromotionOriginalRecord(const TKtvString<char>& strPromoId) override
    {
        // The shared pointer taken here keeps the old record alive through the Replace that
        // follows.
        std::shared_ptr<const CKtvVariant> spRecord = CKtvPokerPromoEligibilityTable::GetPromotionOriginalRecord(strPromoId);
        Replace();
        return spRecord;
    }

private:
    // The content is the same each time, so a reader gets the same answer from any record and only
    // the storage changes.
    void Replace() { Parse(Json(R"({"zentrixpromo":{"start":1799990000,"stop":1800090000,"timebased":true}})")); }
};

class CReplacedRulesDatabase : public CLaunchPromoDatabase {
public:
    using CLaunchPromoDatabase::CLaunchPromoDatabase;
    bool QueryAppDBTable(const char* pszIID, void** ppTable) override
    {
        // This answers before the base class, which would otherwise be asked for the eligibility
        // table.
        if (std::strcmp(pszIID, IKtvPokerPromoEligibilityTable::IID) == 0) {
            *ppTable = static_cast<IKtvPokerPromoEligibilityTable*>(&m_rules);
            return true;
        }
        return CLaunchPromoDatabase::QueryAppDBTable(pszIID, ppTable);
    }
    CReplacedRules m_rules;
};

TEST_F(ZentrixLaunchPromoTableTest, TheEligibilityRecordStaysReadableWhenNewRulesReplaceIt)
{
    // The fixture's m_table is bound to m_db, so this test needs a table of its own; db is
    // declared first because table must be gone before it.
    CReplacedRulesDatabase db{LAUNCH_PROMO_NOW};
    db.SetToken(R"({"jurisdiction":"SE","promopriority":{"zentrixpromo":4}})");
    LaunchPromoTable table{&db};
    table.Update(Json(R"({"phases":[{"sngId":1}]})"));
    // The payload has no times, so true can only come from "timebased" in the record that was
    // replaced during the read.
    EXPECT_TRUE(table.IsTimeBased());
}

TEST_F(ZentrixLaunchPromoTableTest, MysteryTemplatesGetBareRecordsAndPayloadsWithoutPhasesBroadcastNothing)
{
    // Template 7 is listed but has no phase, so its record is made from the list alone, with no
    // entries. The one phase is already hit, which would end a run by steps.
    m_table.Update(Json(R"({"mystery":true,"nextRoundStarts":1800005000,"sngTemplateIds":[5,7],
        "phases":[{"sngId":5,"hitTime":10}]})"));
    EXPECT_TRUE(m_table.IsMystery());
    const auto spSeven = m_table.GetPromotionDataBySngId(7);
    ASSERT_TRUE(spSeven);
    EXPECT_EQ(spSeven->m_uEntryCount, 0u);
    EXPECT_TRUE(m_table.IsActive()) << "a mystery run does not depend on its steps";
    EXPECT_EQ(m_table.GetNextRoundStartsTime(), 1800005000u);
    Summaries();
    // Without "phases" the table takes over the mystery flag and the next start, but keeps its
    // rounds and stays silent.
    m_table.Update(Json(R"({"mystery":false,"nextRoundStarts":1800006000})"));
    EXPECT_TRUE(Summaries().empty());
    EXPECT_FALSE(m_table.IsMystery());
    EXPECT_EQ(m_table.GetNextRoundStartsTime(), 1800006000u);
    EXPECT_TRUE(m_table.GetPromotionDataBySngId(7)) << "the rounds stay";
}

TEST_F(ZentrixLaunchPromoTableTest, LateQueueDataIsBroadcastExactlyOnceUntilReset)
{
    // More tournaments played than rounds is deliberate: 5 - 9 must give 0 games left, not a huge
    // unsigned number.
    m_table.Update(Json(R"({"phases":[{"sngId":4,"active":true,"tournamentsPlayed":9,"maxRounds":5}]})"));
    ASSERT_FALSE(Summaries().at(0).KeyExists("activeData"));
    // A notification that comes too early must not use up the one late broadcast.
    m_table.NotifyZentrixGameUpdateReceived(4);
    EXPECT_TRUE(Summaries().empty()) << "the queue is still unknown";
    Queue(4, 200);
    // Queue 4 is known by now, but a notice for 5 does not concern the active round.
    m_table.NotifyZentrixGameUpdateReceived(5);
    EXPECT_TRUE(Summaries().empty()) << "another queue";
    m_table.NotifyZentrixGameUpdateReceived(4);
    auto vec = Summaries();
    ASSERT_EQ(vec.size(), 1u);
    const CKtvVariant* pData = dbread::Find(vec[0], "activeData");
    ASSERT_TRUE(pData);
    EXPECT_EQ(Number(*pData, "sngId"), 4);
    EXPECT_EQ(Number(*pData, "gamesLeft"), 0) << "more played than rounds never wraps";
    EXPECT_EQ(dbread::Int64(dbread::Find(*pData, "buyInValue")), 200);
    // The buy-in of 200 times 1000 gives 200000; further down, with guaranteedMultiplier 10, it is
    // 200 * 10 = 2000.
    EXPECT_EQ(dbread::Int64(dbread::Find(*pData, "prizepoolValue")), 200000) << "multiplier 0: the queue's largest";
    EXPECT_FALSE(Flag(vec[0], "updated"));
    m_table.NotifyZentrixGameUpdateReceived(4);
    EXPECT_TRUE(Summaries().empty()) << "only once";

    // The reset also clears the memory of the late broadcast, and the next update carries the
    // queue data itself.
    m_table.Reset();
    EXPECT_FALSE(m_table.IsActive());
    m_table.Update(Json(R"({"phases":[{"sngId":4,"active":true,"maxRounds":5,"guaranteedMultiplier":10}]})"));
    vec = Summaries();
    ASSERT_EQ(vec.size(), 1u);
    // The earlier pData pointed into the old summaries, which the assignment to vec has replaced,
    // so it is looked up again.
    pData = dbread::Find(vec[0], "activeData");
    ASSERT_TRUE(pData) << "the queue is known now";
    EXPECT_EQ(Number(*pData, "gamesLeft"), 5);
    EXPECT_EQ(dbread::Int64(dbread::Find(*pData, "prizepoolValue")), 2000);
    m_table.NotifyZentrixGameUpdateReceived(4);
    EXPECT_TRUE(Summaries().empty()) << "the update already carried it";
}

TEST_F(ZentrixLaunchPromoTableTest, OutsideTheWindowNothingIsActive)
{
    // This is the stop second itself, which no longer belongs to the window.
    ktvpokertest::CPromotionsTestDatabase::SetNow(1800090000);
    m_table.Update(Json(R"({"phases":[{"sngId":4,"active":true}]})"));
    EXPECT_FALSE(m_table.IsActive());
    // The phase says active, but outside the window no game is reported.
    EXPECT_EQ(m_table.GetActiveJPGameId(), -1);
    EXPECT_EQ(m_table.GetPromotionExpireDate(), 1800090000u);
}

TEST_F(ZentrixLaunchPromoTableTest, ReadersRunWhileUpdatesAndResetsArrive)
{
    std::atomic<bool> bStop{false};
    std::thread reader([&] {
        // The vector belongs to the reader alone; the records in it are shared with the table and
        // stay readable after an update drops them.
        std::vector<IKtvPokerDBZentrixLaunchPromoTable::RecordPtr> vec;
        while (!bStop.load()) {
            m_table.GetPromotionRecords(vec);
            for (const auto& sp : vec)
                (void)sp->m_uEntryCount;
            (void)m_table.GetActiveJPGameId();
            (void)m_table.IsTimeBased();
            (void)m_table.GetNextRoundStartsTime();
        }
    });
    for (int i = 0; i < 200; ++i) {
        // Odd rounds send steps and even ones a time window, so each update switches the mode
        // under the reader. The window ends one second after the frozen clock and is therefore
        // still running.
        m_table.Update(Json(i % 2 ? R"({"phases":[{"sngId":4,"active":true},{"sngId":5,"hitTime":1}]})"
                                  : R"({"phases":[{"sngId":8,"startingTime":1,"endingTime":1800000001,"active":true}]})"));
        // The resets at 0, 7, 14 and so on fall on even and odd rounds, so both modes get cleared.
        if (i % 7 == 0)
            m_table.Reset();
    }
    // The reader is stopped and joined inside the test, while m_table still exists.
    bStop.store(true);
    reader.join();
}

} // namespace
