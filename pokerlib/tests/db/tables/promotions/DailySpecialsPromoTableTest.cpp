// Daily specials: today and tomorrow per UTC weekday of the frozen server clock (whatever the player's zone), days
// without events keeping their places, week bounds, day bounds and backgrounds.

#include <gtest/gtest.h>

#include "pokerlib/db/tables/promotions/CKtvPokerDBDailySpecialsPromo.h"
#include "pokerlib/tests/support/CBroadcastWitness.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "pokerlib/utils/CDateTimeUtil.h"

using namespace ktvpokerlib;
using ktvpokertest::CBroadcastWitness;
using ktvpokertest::Json;
using Daily = CKtvPokerDBDailySpecialsPromo;

namespace {

constexpr int64_t MONDAY = 1773014400; // 2026-03-09 00:00:00 UTC
constexpr int64_t DAY = 86400;

// Week 0: events 1 to 7 from Monday, except Thursday (empty) and Friday (no "id"); week 1: event 8 on Monday.
constexpr const char* CALENDAR = R"({"events":[
    [{"id":1},{"id":2},{"id":3,"start":1773156600,"end":1773194400,"tableType":2,"games":[101,"102",[1]],
      "gameTags":["spins"],"backgrounds":{"6":12,"9":15,"x":3,"-2z":4}},{},{"tableType":1},{"id":6},{"id":7}],
    [{"id":8},{"id":0},{"id":-3}]]})";

class DailySpecialsPromoTableTest : public ktvpokertest::CFrameworkSuite {
protected:
    void SetUp() override
    {
        CFrameworkSuite::SetUp();
        // Freezes the clock at the first second of day 0 of week 0, so the tests can write times
        // as offsets from MONDAY.
        CDateTimeUtil::SetFixedTime(MONDAY);
        m_witness.Collect();
    }
    // The fixed time is set through a static call and would outlast the fixture, so it is put back
    // to zero for the next test.
    void TearDown() override { CDateTimeUtil::SetFixedTime(0); }
    // Counts the updates since the previous call, as Collect also empties the witness. Broadcasts
    // with other ids are ignored, so unrelated messages cannot disturb the count.
    size_t Announced()
    {
        size_t nCount = 0;
        for (const auto& message : m_witness.Collect())
            nCount += message.id == Daily::ZRM_KTVPOKERLIB_DAILY_SPECIALS_PROMO_UPDATED ? 1 : 0;
        return nCount;
    }

    Daily m_table;
    CBroadcastWitness m_witness;
};

TEST_F(DailySpecialsPromoTableTest, TodayAndTomorrowPerUtcWeekday)
{
    Daily::EventRecord record;
    EXPECT_FALSE(m_table.GetTodayEventRecord(record)) << "empty calendar";
    m_table.Update(Json(CALENDAR));
    EXPECT_EQ(Announced(), 1u);
    struct SCase {
        int64_t nNow;
        int nToday; // 0 for none
        int nTomorrow;
    };
    // Day 0 of each week is Monday. Tomorrow normally is the next place in the same week; from
    // Sunday, place 6, it moves on to place 0 of week 1, which is event 8. The last two rows stand
    // at 23:30:00 and 23:59:59 on Sunday and must not tip over into Monday early.
    const SCase cases[] = {
        {MONDAY, 1, 2},
        {MONDAY + 2 * DAY + 43200, 3, 0},  // Wednesday: tomorrow is the empty Thursday
        {MONDAY + 3 * DAY, 0, 0},          // Thursday (empty), Friday without "id"
        {MONDAY + 5 * DAY, 6, 7},          // Saturday
        {MONDAY + 6 * DAY, 7, 8},          // Sunday: tomorrow is week 1's Monday
        // Sunday 23:30 UTC is Monday in the player's default zone (UTC+1): the calendar keeps to UTC.
        {MONDAY + 7 * DAY - 1800, 7, 8},
        {MONDAY + 7 * DAY - 1, 7, 8},
    };
    for (const SCase& c : cases) {
        CDateTimeUtil::SetFixedTime(c.nNow);
        // Cleared before each call, so that an id left from the call before cannot pass for an
        // answer; a failed lookup is expected to show id 0.
        record = {};
        EXPECT_EQ(m_table.GetTodayEventRecord(record), c.nToday != 0) << c.nNow - MONDAY;
        EXPECT_EQ(record.nId, c.nToday) << c.nNow - MONDAY;
        record = {};
        EXPECT_EQ(m_table.GetTomorrowEventRecord(record), c.nTomorrow != 0) << c.nNow - MONDAY;
        EXPECT_EQ(record.nId, c.nTomorrow) << c.nNow - MONDAY;
    }
    // Replaces the calendar with a single full week, so Sunday still has an event but there is no
    // week 1 for tomorrow to come from.
    m_table.Update(Json(R"({"events":[[{"id":1},{"id":2},{"id":3},{"id":4},{"id":5},{"id":6},{"id":7}]]})"));
    CDateTimeUtil::SetFixedTime(MONDAY + 6 * DAY);
    EXPECT_TRUE(m_table.GetTodayEventRecord(record));
    EXPECT_FALSE(m_table.GetTomorrowEventRecord(record)) << "Sunday with one week";
}

TEST_F(DailySpecialsPromoTableTest, EventFieldsAndPlaceholders)
{
    m_table.Update(Json(CALENDAR));
    std::vector<Daily::EventRecord> vecWeek;
    ASSERT_TRUE(m_table.GetWeekEvents(0, vecWeek));
    ASSERT_EQ(vecWeek.size(), 7u);
    const Daily::EventRecord& event = vecWeek[2];
    EXPECT_EQ(event.ullStart, 1773156600u);
    // Both bounds come from the event's own times and not from its place in the week. The start is
    // Tuesday 15:30 UTC, rounded down to midnight; the end is Wednesday 02:00 UTC, rounded up to
    // that day's last second. The event itself sits in Wednesday's place.
    EXPECT_EQ(event.ullDayStart, 1773100800u) << "2026-03-10 00:00:00 UTC";
    EXPECT_EQ(event.ullDayEnd, 1773273599u) << "2026-03-11 23:59:59 UTC";
    EXPECT_EQ(event.nEventTableType, 2);
    // The string "102" is read as a number, while the nested array becomes 0 and keeps its
    // position.
    EXPECT_EQ(event.vecGameIds, (std::vector<int32_t>{101, 102, 0}));
    EXPECT_EQ(event.vecTags, (std::vector<TKtvString<char>>{"spins"}));
    // "x" has no digits and becomes key 0, "-2z" becomes -2. The map orders its keys, so the order
    // in the payload is lost.
    EXPECT_EQ(event.mapBackgrounds, (std::map<int32_t, int32_t>{{-2, 4}, {0, 3}, {6, 12}, {9, 15}}));
    // Day 4 does carry a tableType of 1, yet -1 is expected.
    for (size_t nDay : {3u, 4u}) {
        EXPECT_EQ(vecWeek[nDay].nId, 0) << nDay;
        EXPECT_EQ(vecWeek[nDay].nEventTableType, -1) << "a day without \"id\" reads nothing";
    }
    // Event 1 has no start, so its day start stays 0 and is not worked out from the calendar.
    EXPECT_EQ(vecWeek[0].ullDayStart, 0u);
    ASSERT_TRUE(m_table.GetWeekEvents(1, vecWeek));
    // Weeks are not padded to seven days: week 1 has just the three it was given, including those
    // with ids 0 and -3.
    EXPECT_EQ(vecWeek.size(), 3u);
    const std::vector<Daily::EventRecord> vecBefore = vecWeek;
    // Weeks 0 and 1 exist, so 2 is one past the end. A refused index must leave the caller's
    // vector untouched.
    for (int nWeek : {2, -1, 1000}) {
        EXPECT_FALSE(m_table.GetWeekEvents(nWeek, vecWeek)) << nWeek;
        EXPECT_EQ(vecWeek.size(), vecBefore.size());
    }
}

TEST_F(DailySpecialsPromoTableTest, PayloadsOfOtherKinds)
{
    m_table.Update(Json(CALENDAR));
    m_witness.Collect();
    m_table.Update(Json(R"({"calendar":[]})"));
    EXPECT_EQ(Announced(), 0u);
    std::vector<Daily::EventRecord> vecWeek;
    EXPECT_TRUE(m_table.GetWeekEvents(0, vecWeek)) << "a payload without \"events\" changes nothing";

    // Week 0 has one valid day whose three fields are of the wrong kind: each ends up empty while
    // the day itself is kept. Week 1 is a string and week 2 holds a number as its day.
    m_table.Update(Json(R"({"events":[[{"id":1,"backgrounds":[1,2],"games":{"a":1},"gameTags":"x"}],"week",[5]]})"));
    EXPECT_EQ(Announced(), 1u);
    ASSERT_TRUE(m_table.GetWeekEvents(0, vecWeek));
    EXPECT_TRUE(vecWeek[0].mapBackgrounds.empty());
    EXPECT_TRUE(vecWeek[0].vecGameIds.empty());
    EXPECT_TRUE(vecWeek[0].vecTags.empty());
    ASSERT_TRUE(m_table.GetWeekEvents(1, vecWeek));
    EXPECT_TRUE(vecWeek.empty()) << "a week that is no array has no days";
    ASSERT_TRUE(m_table.GetWeekEvents(2, vecWeek));
    EXPECT_EQ(vecWeek.size(), 1u) << "a day that is no object keeps its place";

    m_table.Update(Json(R"({"events":{"0":[]}})"));
    EXPECT_EQ(Announced(), 1u) << "events of another kind empty the calendar and still announce";
    EXPECT_FALSE(m_table.GetWeekEvents(0, vecWeek));
    // Filled again first, because the calendar is already empty here and the check after Reset
    // would otherwise prove nothing.
    m_table.Update(Json(CALENDAR));
    m_table.Reset();
    EXPECT_FALSE(m_table.GetWeekEvents(0, vecWeek));
}

TEST(DailySpecialsKeyTest, BackgroundKeys)
{
    // Parsing skips a leading space, takes an optional sign and stops at the first character that
    // is no digit, so "12abc" gives 12. Without digits the result is 0, which means that two such
    // keys would share one background entry. Values beyond the int32_t range are clamped to its
    // limits and do not wrap around.
    const std::pair<const char*, int32_t> cases[] = {{"6", 6},   {"+7", 7},  {"-3", -3},      {"12abc", 12},
                                                     {"abc", 0}, {"", 0},    {" 4", 4},       {"99999999999", INT32_MAX},
                                                     {"-99999999999", INT32_MIN}};
    for (const auto& [pszKey, nValue] : cases)
        EXPECT_EQ(Daily::ParseBackgroundKey(pszKey), nValue) << pszKey;
}

} // namespace
