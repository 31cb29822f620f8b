// The daily specials' event queries: records of today, tomorrow and the week from the table, read-more links, the
// backgrounds a cash table or a tournament gets, and the promotion tests by game id, cash-game kind and tags.

#include <gtest/gtest.h>

#include "pokerlib/tests/services/promotions/providers/dailyspecials/support/CDailySpecialsSuite.h"

namespace ktvpokertest {
namespace {

// The clock stands at Monday 10:00 UTC while today's event begins at 20:00, so the "today" answers
// checked here depend on the day in the schedule, not on the event being under way.
class DailySpecialsQueriesTest : public CDailySpecialsSuite {
protected:
    void SetUp() override
    {
        // The base creates m_spDb, so it has to run before the games are added.
        CDailySpecialsSuite::SetUp();
        // 101 and 102 agree in game, type and variant while 103 differs, which lets a test tell a
        // match by kind from a match by id.
        m_spDb->cash.Add(101, "Holdem", "NL", "trad", 0);
        m_spDb->cash.Add(102, "Holdem", "NL", "trad", 0);
        m_spDb->cash.Add(103, "Omaha", "PL", "trad", 0);
        // Only ids 17 to 20 are known to the provider. 18 and 20 carry no link, so asking for the
        // link of event 18 shows the fallback.
        Start(R"({"17":{"readMoreLinkId":"ds-cash"},"18":{},"19":{"readMoreLinkId":"ds-mtt"},"20":{}})");
    }
    // Sends a whole week: strDay on Monday, event 19 for the first minute of Tuesday and strSunday
    // in the last slot. The default Sunday has id 0, which means no event, like the days left
    // untouched.
    void Today(const std::string& strDay, const std::string& strSunday = DayJson(0, 0, 0, 0))
    {
        Schedule(WeekJson({{0, strDay}, {1, DayJson(19, 1, DS_MONDAY + DS_DAY, DS_MONDAY + DS_DAY + 60)},
                           {6, strSunday}}));
    }
};


TEST_F(DailySpecialsQueriesTest, CashBackgroundsGoToThePromotedKindOnly)
{
    // The event lists only 101, but 102 shares its kind and so gets the default stored under key
    // "0". 103 gets 0 although that default exists.
    Today(DayJson(17, 0, DS_EVENT_START, DS_EVENT_START + 3600, "[101]", "[]", R"({"0":40,"101":41})"));
    struct SCase {
        int32_t nGame;
        int32_t nBackground;
    };
    const SCase cases[] = {
        {101, 41}, // the promoted game's own entry
        {102, 40}, // the same kind: the event's default
        {103, 0},  // another kind
        {999, 0},  // not a cash game
        {0, 0},
        {-4, 0},
    };
    for (const SCase& c : cases)
        EXPECT_EQ(m_upProvider->GetTodayCashGameBackgroundId(c.nGame), c.nBackground) << c.nGame;
    // The event has table type 0, so the tournament query answers 0 even though the map holds a
    // default of 40.
    CKtvVariant::VariantVector vecTags{std::make_shared<CKtvVariant>("x")};
    EXPECT_EQ(m_upProvider->GetTodayTournamentBackgroundId(vecTags, 0), 0) << "not a tournament event";
    EXPECT_TRUE(m_upProvider->IsCashGameTypeTodayPromo("Holdem", "NL", "trad"));
    EXPECT_TRUE(m_upProvider->IsCashGameTypeTodayPromo(Json(R"({"game":"Holdem","type":"NL","variant":"trad"})")));
    // Without "variant" the map does not match: all three fields are needed.
    EXPECT_FALSE(m_upProvider->IsCashGameTypeTodayPromo(Json(R"({"game":"Holdem","type":"NL"})")));
    EXPECT_TRUE(m_upProvider->IsActivePromoGameTodayById(101, 0));
    EXPECT_FALSE(m_upProvider->IsActivePromoGameTodayById(101, 2)) << "another table type";
    // The test by id goes by the event's own list, so 102 fails here although it gets a background
    // through its kind.
    EXPECT_FALSE(m_upProvider->IsActivePromoGameTodayById(102, 0));
}

TEST_F(DailySpecialsQueriesTest, ACashEventWithoutGamesCoversNoKind)
{
    // The default of 40 is out of reach: with no listed game there is no kind to compare 102 with.
    Today(DayJson(17, 0, DS_EVENT_START, DS_EVENT_START + 3600, "[]", "[]", R"({"0":40})"));
    EXPECT_FALSE(m_upProvider->IsCashGameTypeTodayPromo("Holdem", "NL", "trad"));
    EXPECT_EQ(m_upProvider->GetTodayCashGameBackgroundId(102), 0);
}

TEST_F(DailySpecialsQueriesTest, TagTestsNeedEveryTagOfTheEvent)
{
    Today(DayJson(19, 1, DS_EVENT_START, DS_EVENT_START + 3600, "[]", R"(["nightly","bounty"])", R"({"0":50})"));
    // The background query takes its tags as shared variants, so plain literals are wrapped first.
    auto tags = [](std::initializer_list<const char*> list) {
        CKtvVariant::VariantVector vec;
        for (const char* psz : list)
            vec.push_back(std::make_shared<CKtvVariant>(psz));
        return vec;
    };
    struct SCase {
        std::vector<TKtvString<char>> vecTags;
        int32_t nTableType;
        bool bPromo;
        int32_t nBackground;
    };
    // The order of tags does not count: the event names nightly first, the first row bounty.
    const SCase cases[] = {
        {{"bounty", "nightly", "turbo"}, 1, true, 50}, // a superset
        {{"bounty", "nightly"}, -1, true, 50},         // any table type
        {{"nightly"}, 1, false, 0},                    // one missing
        {{}, 1, false, 0},
        {{"bounty", "nightly"}, 2, false, 50},         // another table type (the background asks for none)
    };
    for (const SCase& c : cases) {
        EXPECT_EQ(m_upProvider->HasActivePromoTodayByGameTags(c.vecTags, c.nTableType), c.bPromo) << c.vecTags.size();
        // The two queries take different tag types, so each row is sent once as strings and once
        // as variants. Queue id 0 leaves the choice of background to the tags.
        CKtvVariant::VariantVector vecVariants;
        for (const auto& strTag : c.vecTags)
            vecVariants.push_back(std::make_shared<CKtvVariant>(strTag));
        EXPECT_EQ(m_upProvider->GetTodayTournamentBackgroundId(vecVariants, 0), c.nBackground) << c.vecTags.size();
    }
    // Both tags match and would give 50 with queue id 0; the nonzero id alone turns the answer
    // into 0.
    EXPECT_EQ(m_upProvider->GetTodayTournamentBackgroundId(tags({"nightly", "bounty"}), 7), 0) << "a queue asks";
}

TEST_F(DailySpecialsQueriesTest, ASitAndGoQueueGetsItsOwnBackground)
{
    Today(DayJson(20, 2, DS_EVENT_START, DS_EVENT_START + 3600, "[55]", "[]", R"({"55":61,"0":60})"));
    // The queue is found by its id, so an empty tag list is enough.
    EXPECT_EQ(m_upProvider->GetTodayTournamentBackgroundId({}, 55), 61);
    // 56 is not among the event's games and does not get the default of 60, unlike a cash game of
    // a promoted kind.
    EXPECT_EQ(m_upProvider->GetTodayTournamentBackgroundId({}, 56), 0);
    EXPECT_TRUE(m_upProvider->IsActivePromoGameTodayById(55, 2));
}

TEST_F(DailySpecialsQueriesTest, RecordsAndReadMoreLinksByDay)
{
    Today(DayJson(17, 0, DS_EVENT_START, DS_EVENT_START + 3600, "[101]"));
    ktvpokerlib::IKtvPokerDBDailySpecialsPromo::EventRecord record;
    // Tomorrow is read first into the same record, so the 17 that follows shows that the query for
    // today overwrote it.
    ASSERT_TRUE(m_upProvider->GetTomorrowEventRecord(record));
    EXPECT_EQ(record.nId, 19);
    ASSERT_TRUE(m_upProvider->GetTodayEventRecord(record));
    EXPECT_EQ(record.nId, 17);
    std::vector<ktvpokerlib::IKtvPokerDBDailySpecialsPromo::EventRecord> vecWeek;
    ASSERT_TRUE(m_upProvider->GetWeekEvents(vecWeek));
    // Days without an event count too; only Monday and Tuesday carry one here.
    EXPECT_EQ(vecWeek.size(), 7u);
    EXPECT_EQ(m_upProvider->GetTodayEventReadMoreLink(), "ds-cash");
    struct SCase {
        int nDay;
        const char* pszLink;
    };
    // Day 2 is in the week but has event id 0, while 7 and -1 lie outside the indexes 0 to 6. All
    // three get the fallback link.
    const SCase cases[] = {{0, "ds-cash"}, {1, "ds-mtt"}, {2, "dailyspecials"}, {7, "dailyspecials"}, {-1, "dailyspecials"}};
    for (const SCase& c : cases)
        EXPECT_EQ(m_upProvider->GetReadMoreLinkByWeekDay(c.nDay), c.pszLink) << c.nDay;
    // On a Sunday with one week sent there is no tomorrow.
    SetNow(DS_MONDAY + 6 * DS_DAY + DS_HOUR);
    // The clock now stands at Sunday 01:00 and event 18 starts that day at 20:00. Sunday is index
    // 6, the last day sent, so nothing follows it.
    Today(DayJson(17, 0, DS_EVENT_START, DS_EVENT_START + 3600, "[101]"), DayJson(18, 0, DS_EVENT_START + 6 * DS_DAY, DS_EVENT_START + 6 * DS_DAY + 60));
    EXPECT_FALSE(m_upProvider->GetTomorrowEventRecord(record));
    EXPECT_EQ(m_upProvider->GetTodayEventRecordPtr()->nId, 18);
    EXPECT_EQ(m_upProvider->GetTodayEventReadMoreLink(), "dailyspecials") << "event 18 names none";
}

TEST_F(DailySpecialsQueriesTest, AnEventTheDefinitionDoesNotKnowIsNoTodayRecord)
{
    // The definition has no event 33, so the two queries for today differ: the table's record is
    // found, the provider's pointer is null, and 101 is not promoted although the event lists it.
    Today(DayJson(33, 0, DS_EVENT_START, DS_EVENT_START + 3600, "[101]"));
    ktvpokerlib::IKtvPokerDBDailySpecialsPromo::EventRecord record;
    EXPECT_TRUE(m_upProvider->GetTodayEventRecord(record)) << "the table knows it";
    EXPECT_EQ(m_upProvider->GetTodayEventRecordPtr(), nullptr);
    EXPECT_FALSE(m_upProvider->IsActivePromoGameTodayById(101, 0));
}

} // namespace
} // namespace ktvpokertest
