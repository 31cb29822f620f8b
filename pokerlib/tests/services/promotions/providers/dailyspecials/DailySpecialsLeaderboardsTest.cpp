// The daily specials' weekly event leaderboards: ids from the ISO week of the UTC date, the previous week's leader
// until the start, the details subscription from the lead time before the start, tables registered for leader
// updates and the entry dropped once its event is over.

#include <gtest/gtest.h>

#include "pokerlib/tests/services/promotions/providers/dailyspecials/support/CDailySpecialsSuite.h"

namespace ktvpokertest {
namespace {

using Provider = ktvpokerlib::CDailySpecialsPromotionProvider;
using Leaderboards = ktvpokerlib::IKtvPokerDBLeaderboardsTable;

// Runs the provider against fake leaderboards with the clock and the juggler under the test's
// control. StartEvent sets up cash event 17 for two hours, RunTo moves time on, Leader turns the
// leader into one comparable text and Log hands over the subscriptions made since the last call.
class DailySpecialsLeaderboardsTest : public CDailySpecialsSuite {
protected:
    void SetUp() override
    {
        CDailySpecialsSuite::SetUp();
        m_spDb->cash.Add(101, "Holdem", "NL", "trad", 0);
    }
    void StartEvent(const std::string& strExtra = "")
    {
        // The configuration comes before the schedule, since the schedule refers to event 17 and
        // its leaderboard prefix is given here. A failing ASSERT at the end leaves only this
        // helper; the calling test goes on.
        Start(R"({"17":{"prefixLeaderboardId":"dsLb","leaderboardCommonName":"Monday Race"}})", strExtra);
        Schedule(WeekJson({{0, DayJson(17, 0, DS_EVENT_START, DS_EVENT_START + 2 * DS_HOUR, "[101]")}}));
        ASSERT_TRUE(m_upProvider->IsPromotionProviderItemActive(nullptr));
    }
    void RunTo(int64_t nMoment)
    {
        const int64_t nNow = ktvpokerlib::CDateTimeUtil::GetTimestamp();
        // The clock is moved before the juggler, so callbacks that fire on the way already read
        // the target moment. The juggler counts in milliseconds, hence the factor 1000.
        SetNow(nMoment);
        m_spJuggler->AdvanceTime((nMoment - nNow) * 1000);
    }
    std::string Leader(int32_t nEvent = 17)
    {
        // Start values that no leader has: a call that returns true without writing shows up as
        // "untouched -1". A cleared leader reads " 0", with an empty name, and differs from
        // "none", where the event has no entry.
        TKtvString<char> strName = "untouched";
        int64_t llAmount = -1;
        if (!m_upProvider->GetEventLeaderData(nEvent, strName, llAmount))
            return "none";
        return std::string(strName.c_str()) + " " + std::to_string(llAmount);
    }
    std::vector<std::string> Log()
    {
        std::vector<std::string> vec;
        // The swap empties the fake's log, so each call returns what is new since the last one.
        // "+" marks a subscription and "-" its end.
        vec.swap(m_spDb->leaderboards.vecLog);
        return vec;
    }
};

TEST_F(DailySpecialsLeaderboardsTest, IdsTakeTheIsoWeekOfTheUtcDate)
{
    struct SCase {
        int64_t nMoment;
        const char* pszId;
    };
    // An ISO week belongs to the year of its Thursday. Friday 2021-01-01 follows Thursday
    // 2020-12-31 and is in week 53 of 2020; Monday 2019-12-30 precedes Thursday 2020-01-02 and is
    // in week 1 of 2020. Week numbers are padded to two digits.
    const SCase cases[] = {
        {1704067200, "p202401"},          // Monday 2024-01-01
        {1704067200 - 604800, "p202352"}, // the week before
        {1609459200, "p202053"},          // Friday 2021-01-01, in the last ISO week of 2020
        {1577664000, "p202001"},          // Monday 2019-12-30, in ISO week 1 of 2020
        {1704067199, "p202352"},          // Sunday 2023-12-31 23:59:59
        {DS_EVENT_START, "p202611"},      // Monday 2026-03-09 20:00
    };
    for (const SCase& c : cases)
        EXPECT_EQ(Provider::LeaderboardIdOfWeek("p", c.nMoment), c.pszId) << c.nMoment;
}

TEST_F(DailySpecialsLeaderboardsTest, ThePreviousWeeksLeaderLeadsUntilTheStartAndTheDetailsComeFiveMinutesAhead)
{
    // The event falls in week 202611, so this is the previous week's board. It is filled before
    // the start so that its leader is known at once.
    m_spDb->leaderboards.Set("dsLb202610", {{"alice", 500}, {"bob", 300}});
    StartEvent();
    EXPECT_EQ(Leader(), "alice 500");
    EXPECT_EQ(Broadcasts(), (std::vector<std::string>{"109036 17", "111243 true", "109032", "109033 17"}));
    TKtvString<char> strId;
    TKtvString<char> strName;
    ASSERT_TRUE(m_upProvider->GetTodayEventLeaderboardCommonData(strId, strName));
    EXPECT_EQ(strId, "dsLb202611");
    EXPECT_EQ(strName, "Monday Race");
    EXPECT_TRUE(Log().empty()) << "the previous leaderboard has standings: nothing to watch";
    // The lead time is 300 seconds: at 301 nothing is subscribed, at 300 the current week's board
    // is.
    RunTo(DS_EVENT_START - 301);
    EXPECT_TRUE(Log().empty());
    RunTo(DS_EVENT_START - 300);
    EXPECT_EQ(Log(), std::vector<std::string>{"+dsLb202611"}) << "the current one is not known yet";
    RunTo(DS_EVENT_START);
    EXPECT_EQ(Leader(), " 0") << "cleared at the start";
    m_spDb->leaderboards.Set("dsLb202611", {{"carol", 20}});
    // The current board now has standings, which ends the subscription. As no table is registered,
    // carol is not taken over and the leader stays cleared.
    Offer(Leaderboards::ZRM_KTVPOKERLIB_LEADERBOARD_STANDING_UPDATED);
    EXPECT_EQ(Log(), std::vector<std::string>{"-dsLb202611"}) << "no table is registered";
    EXPECT_EQ(Leader(), " 0");
}

TEST_F(DailySpecialsLeaderboardsTest, AnUnknownPreviousLeaderboardIsWatchedUntilItHasStandings)
{
    // Inside the 300-second lead from the beginning. The previous board has no standings, so that
    // one is watched first and the current one waits.
    SetNow(DS_EVENT_START - 240); // four minutes before the start
    StartEvent();
    EXPECT_EQ(Log(), std::vector<std::string>{"+dsLb202610"});
    EXPECT_EQ(Leader(), " 0");
    m_spDb->leaderboards.Set("dsLb202610", {{"dave", 70}});
    // Discards the messages of the start, leaving the leader update alone for the check below.
    Broadcasts();
    Offer(Leaderboards::ZRM_KTVPOKERLIB_LEADERBOARD_STANDING_UPDATED);
    EXPECT_EQ(Leader(), "dave 70");
    EXPECT_EQ(Broadcasts(), std::vector<std::string>{"109036 17"});
    EXPECT_EQ(Log(), (std::vector<std::string>{"-dsLb202610", "+dsLb202611"})) << "inside the lead time: at once";
}

TEST_F(DailySpecialsLeaderboardsTest, TablesRegisterOnceForThePromotedGameAndTheLastOneAfterTheEndDropsTheEntry)
{
    m_spDb->leaderboards.Set("dsLb202610", {{"alice", 500}});
    m_spDb->leaderboards.Set("dsLb202611", {{"erin", 10}});
    StartEvent();
    Log();
    struct SCase {
        const char* pszTable;
        int32_t nGame;
        int32_t nEvent;
    };
    // The repeated tableA gets 17 again without a second subscription. Game 999 is not promoted
    // and an empty table name is refused, both with 0, while game 0 is accepted for tableC.
    const SCase cases[] = {{"tableA", 101, 17}, {"tableA", 101, 17}, {"tableB", 999, 0}, {"", 101, 0}, {"tableC", 0, 17}};
    for (const SCase& c : cases)
        EXPECT_EQ(m_upProvider->RegisterCashGamesLeaderDataUpdatesPossibleSubscriber(c.pszTable, c.nGame), c.nEvent)
            << c.pszTable << " " << c.nGame;
    EXPECT_EQ(Log(), std::vector<std::string>{"+dsLb202611"}) << "subscribed once, for the registered tables";
    m_upProvider->SetupLeaderboardsUpdate();
    EXPECT_EQ(m_upProvider->RegisterCashGamesLeaderDataUpdatesPossibleSubscriber("tableA", 101), 17)
        << "set up again in the same week: the entry and its tables stay";
    EXPECT_TRUE(m_upProvider->UnregisterCashGamesLeaderDataUpdatesPossibleSubscriber("tableC"));
    EXPECT_FALSE(m_upProvider->UnregisterCashGamesLeaderDataUpdatesPossibleSubscriber("tableC"));
    // The event lasts two hours, so this is one hour after its end. The registered tableA keeps
    // the entry alive.
    SetNow(DS_EVENT_START + 3 * DS_HOUR);
    Offer(Leaderboards::ZRM_KTVPOKERLIB_LEADERBOARD_STANDING_UPDATED);
    EXPECT_EQ(Leader(), "erin 10") << "kept after the end while a table is registered";
    // tableC has already left, so tableA is the last: the subscription ends, the entry goes and
    // Leader() turns from "erin 10" to "none".
    EXPECT_TRUE(m_upProvider->UnregisterCashGamesLeaderDataUpdatesPossibleSubscriber("tableA"));
    EXPECT_EQ(Log(), std::vector<std::string>{"-dsLb202611"});
    EXPECT_EQ(Leader(), "none");
}

TEST_F(DailySpecialsLeaderboardsTest, WithoutAPrefixTheEventHasNoLeaderboard)
{
    // The event is configured but has no "prefixLeaderboardId", so no id can be formed and
    // registering a table for its promoted game returns 0.
    Start(R"({"17":{}})");
    Schedule(WeekJson({{0, DayJson(17, 0, DS_EVENT_START, DS_EVENT_START + 2 * DS_HOUR, "[101]")}}));
    EXPECT_EQ(Leader(), "none");
    EXPECT_EQ(m_upProvider->RegisterCashGamesLeaderDataUpdatesPossibleSubscriber("tableA", 101), 0);
    TKtvString<char> strId;
    TKtvString<char> strName;
    EXPECT_FALSE(m_upProvider->GetTodayEventLeaderboardCommonData(strId, strName));
}

} // namespace
} // namespace ktvpokertest
