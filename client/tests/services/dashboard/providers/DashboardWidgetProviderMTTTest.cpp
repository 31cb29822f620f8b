// The tournament schedule provider over the real tournaments table at fixed UTC moments: the listed day, late
// registration, "maxRecords", the change rule, the week days, and the waiting for the tournament monitor.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/services/dashboard/providers/CDashboardWidgetProviderMTT.h"
#include "client/tests/services/dashboard/support/CDashboardTablesSuite.h"

using namespace ktvclienttest::dashboard;
using MttProvider = CDashboardWidgetProviderMTT;

namespace {

// The providers of most tests ask for "daily" only; the additional "turbo" shows that a tournament
// may carry tags nobody asked for and still match.
constexpr const char* TAGGED = R"("tournamentTags":["daily","turbo"])";

// The expectations rest on a clock standing at SUNDAY_NOON. Tournaments are put into the table
// first, then a provider is started, and only its first monitor update makes it build a list.
class DashboardWidgetProviderMTTTest : public CDashboardTablesSuite {
protected:
    // A started provider that has had its first monitor update.
    std::unique_ptr<MttProvider> Started(const std::string& strExtra = "")
    {
        auto upProvider = Make<MttProvider>(R"({"widgetType": 2, "tileArea": 1, "tags": ["daily"])" + strExtra + "}");
        if (!upProvider || !upProvider->StartProvider())
            return nullptr;
        Monitor(*upProvider);
        return upProvider;
    }
    // The result is -1 in every state the tests go through, waiting, hidden and stopped included,
    // so it says nothing about whether the provider acted on the message.
    static void Monitor(MttProvider& provider)
    {
        EXPECT_EQ(provider.OnMessage(nullptr, ::dashboard::ZRM_KTVPOKERLIB_TOURNAMENT_MONITOR_UPDATED, CKtvVariant()), -1);
    }
    static std::vector<uint64_t> Ids(MttProvider& provider)
    {
        std::vector<uint64_t> vecIds;
        for (const auto& record : provider.GetRecords())
            vecIds.push_back(record.ullTournamentId);
        return vecIds;
    }
    // SUNDAY_NOON less twelve hours is midnight UTC, so Today(18) is six hours after the fixed
    // noon and Today(9) three hours before it. Adding DAY gives the same hour on a later day.
    static int64_t Today(int nHour, int nMinute = 0) { return SUNDAY_NOON - 12 * HOUR + nHour * HOUR + nMinute * 60; }
};

// Tournament 11 began at nine and has no late registration, so nothing is left for today. The list
// moves to tomorrow and takes that whole day, 12 and 13, but not 14 from the day after; 15 lacks
// the tag.
TEST_F(DashboardWidgetProviderMTTTest, ATodayWithoutTournamentsListsTheNextDayThatHasOne)
{
    Tournament(11, Today(9), "This morning", TAGGED);
    Tournament(12, Today(18) + DAY, "Tomorrow six", TAGGED);
    Tournament(13, Today(20) + DAY, "Tomorrow eight", TAGGED);
    Tournament(14, Today(19) + 2 * DAY, "Day after", TAGGED);
    Tournament(15, Today(19) + DAY, "Untagged");
    auto upProvider = Started();
    ASSERT_TRUE(upProvider);
    EXPECT_EQ(Ids(*upProvider), (std::vector<uint64_t>{12, 13}));
    ASSERT_TRUE(upProvider->IsActive());
    const auto vecRecords = upProvider->GetRecords();
    const auto& record = vecRecords.front();
    EXPECT_EQ(record.ullStartTime, static_cast<uint64_t>(Today(18) + DAY));
    EXPECT_EQ(record.strName, "Tomorrow six");

    // With week days the walk stops at the first tournament after today.
    auto upWeekDays = Started(R"(, "activeOnWeekDays": [7, 1])");
    ASSERT_TRUE(upWeekDays) << "Sunday is a listed day";
    // Monday is a listed day as well, yet 12 and 13 stay out: with week days set, the list does
    // not move on to another day, and an empty list makes the provider inactive.
    EXPECT_TRUE(Ids(*upWeekDays).empty());
    EXPECT_FALSE(upWeekDays->IsActive());
}

TEST_F(DashboardWidgetProviderMTTTest, StartedTournamentsStayOnlyWhileLateRegistrationIsOpen)
{
    // All tournaments here began ten minutes ago, so only the closing time decides. A closing time
    // equal to the current second already counts as closed, and one given as text counts as none.
    struct SCase {
        const char* pszWhat;
        std::string strMore;
        bool bListed;
    } const cases[] = {
        {"late registration open twenty more minutes", R"(,"registrationCloses":)" + std::to_string(SUNDAY_NOON + 20 * 60),
         true},
        {"no late registration", "", false},
        {"late registration closed this second", R"(,"registrationCloses":)" + std::to_string(SUNDAY_NOON), false},
        {"a closing time that is text", R"(,"registrationCloses":"later")", false},
    };
    uint64_t nId = 100;
    for (const SCase& test : cases) {
        ++nId;
        // Rows from earlier cases stay in the table; a tag of its own for each case keeps them out
        // of the next provider's list.
        const std::string strTag = "late" + std::to_string(nId);
        Tournament(nId, SUNDAY_NOON - 10 * 60, "Started", R"("tournamentTags":[")" + strTag + "\"]" + test.strMore);
        auto upProvider = Make<MttProvider>(R"({"widgetType": 2, "tileArea": 1, "tags": [")" + strTag + "\"]}");
        ASSERT_TRUE(upProvider && upProvider->StartProvider()) << test.pszWhat;
        Monitor(*upProvider);
        EXPECT_EQ(Ids(*upProvider), test.bListed ? std::vector<uint64_t>{nId} : std::vector<uint64_t>{}) << test.pszWhat;
    }
}

TEST_F(DashboardWidgetProviderMTTTest, MaxRecordsBoundsTheListAndTournamentsWithoutATimeNeverReachIt)
{
    // The starts run from 13:00 to 17:00, all after the fixed noon, so none of the five drops out
    // for having begun.
    for (int n = 0; n < 5; ++n)
        Tournament(21 + n, Today(13 + n), "Today " + std::to_string(n), TAGGED);
    // This one is routed as a raw message in order to leave out the start time. It carries the
    // right tag, so the missing time alone keeps 31 out of every list below.
    Route(R"({"tags":["trnupdate","rules"],"payLoad":{"trid":31,"rules":{"trid":31,"tournamentType":"MTT","tname":"No time",)"
          R"("tournamentTags":["daily"]}}})");
    struct SCase {
        const char* pszExtra;
        std::vector<uint64_t> vecIds;
    } const cases[] = {
        {R"(, "maxRecords": 3)", {21, 22, 23}},
        {"", {21, 22, 23, 24, 25}},
        {R"(, "maxRecords": 0)", {21, 22, 23, 24, 25}},
        {R"(, "maxRecords": -2)", {21, 22, 23, 24, 25}},
    };
    // A limit of 3 keeps the earliest three. Zero and negative limits act like a missing one and
    // do not empty the list.
    for (const SCase& test : cases) {
        auto upProvider = Started(test.pszExtra);
        ASSERT_TRUE(upProvider) << test.pszExtra;
        EXPECT_EQ(Ids(*upProvider), test.vecIds) << test.pszExtra;
    }
}

// One provider passes through waiting, visible, hidden and stopped. In each state the test checks
// whether a changed table leads to a new list.
TEST_F(DashboardWidgetProviderMTTTest, OnlyALengthOrFirstIdChangeIsReported)
{
    Tournament(41, Today(14), "First", TAGGED);
    Tournament(42, Today(15), "Second", TAGGED);
    auto upProvider = Make<MttProvider>(R"({"widgetType": 2, "tileArea": 1, "tags": ["daily"]})");
    ASSERT_TRUE(upProvider && upProvider->StartProvider());
    EXPECT_FALSE(upProvider->IsReady()) << "waiting for the monitor";
    EXPECT_TRUE(Reports().empty());
    upProvider->RequestDataUpdate();
    EXPECT_TRUE(upProvider->GetRecords().empty()) << "not asked while waiting";
    Monitor(*upProvider);
    EXPECT_EQ(Reports(), (std::vector<std::string>{"data", "ready"}));
    EXPECT_TRUE(upProvider->IsReady());

    // After the first update has ended the waiting, monitor updates are followed only while the
    // widget is visible, so the steps below need this call.
    upProvider->NotifyWidgetBecomesVisibile();
    // The id is reused, so the row is replaced. Length and first id stay the same, the new list
    // counts as unchanged and is dropped together with the new name.
    Tournament(41, Today(14), "First renamed", TAGGED);
    Monitor(*upProvider);
    EXPECT_TRUE(Reports().empty()) << "a renamed first tournament";
    EXPECT_EQ(upProvider->GetRecords().front().strName, "First") << "the old list is kept";
    Tournament(43, Today(13), "Earlier", TAGGED);
    Monitor(*upProvider);
    EXPECT_EQ(Reports(), (std::vector<std::string>{"data"})) << "a new first tournament";

    upProvider->NotifyWidgetBecomesHidden();
    // Four tournaments instead of three would be a change, but a hidden provider does not look.
    // The explicit request further down works while hidden and finds the difference.
    Tournament(44, Today(16), "Later", TAGGED);
    Monitor(*upProvider);
    EXPECT_TRUE(Reports().empty()) << "hidden and no longer waiting";
    upProvider->RequestDataUpdate();
    EXPECT_EQ(Reports(), (std::vector<std::string>{"data"})) << "the service asks";
    ASSERT_TRUE(upProvider->StopProvider());
    EXPECT_TRUE(upProvider->GetRecords().empty());
    Monitor(*upProvider);
    EXPECT_TRUE(Reports().empty()) << "stopped";
}

TEST_F(DashboardWidgetProviderMTTTest, WeekDaysAreCountedOnTheUtcCalendarAtStart)
{
    struct SCase {
        const char* pszWhat;
        // Days are numbered from 1 for Monday to 7 for Sunday. Noon plus 11:30 is still Sunday and
        // starts with [7]; one hour later it is Monday and does not. The order of the days is
        // irrelevant, and an empty list sets no restriction.
        int64_t llNow;
        const char* pszDays;
        bool bStarts;
    } const cases[] = {
        {"Sunday noon", SUNDAY_NOON, "[6, 7]", true},
        {"Monday noon", SUNDAY_NOON + DAY, "[6, 7]", false},
        {"Monday noon, Monday listed", SUNDAY_NOON + DAY, "[1]", true},
        {"Sunday 23:30 UTC", SUNDAY_NOON + 11 * HOUR + 30 * 60, "[7]", true},
        {"Monday 00:30 UTC", SUNDAY_NOON + 12 * HOUR + 30 * 60, "[7]", false},
        {"Saturday, unsorted list", SUNDAY_NOON - DAY, "[7, 6]", true},
        {"no week days", SUNDAY_NOON + DAY, "[]", true},
    };
    for (const SCase& test : cases) {
        ktvpokerlib::CDateTimeUtil::SetFixedTime(test.llNow);
        auto upProvider = Make<MttProvider>(R"({"widgetType": 2, "tileArea": 1, "tags": ["daily"], "activeOnWeekDays": )" +
                                         std::string(test.pszDays) + "}");
        // The entry is accepted on any day; only StartProvider checks the calendar, so the clock
        // has to be set before that call.
        ASSERT_TRUE(upProvider) << test.pszWhat;
        EXPECT_EQ(upProvider->StartProvider(), test.bStarts) << test.pszWhat;
    }
}

TEST_F(DashboardWidgetProviderMTTTest, TheTagsAreRequired)
{
    // Missing, empty and non-list tags are all refused when the provider is made, so a started
    // provider has at least one tag to filter by.
    for (const char* pszEntry : {R"({"widgetType": 2, "tileArea": 1})", R"({"widgetType": 2, "tileArea": 1, "tags": []})",
                                 R"({"widgetType": 2, "tileArea": 1, "tags": "daily"})"})
        EXPECT_FALSE(Make<MttProvider>(pszEntry)) << pszEntry;
    auto upProvider = Make<MttProvider>(R"({"widgetType": 2, "tileArea": 1, "tags": ["daily", "turbo"]})");
    ASSERT_TRUE(upProvider);
    void* pInterface = nullptr;
    // The pointer comes back as void*, so it may be cast only to the interface whose IID was asked
    // for.
    ASSERT_TRUE(upProvider->QueryInterface(IDashboardWidgetProviderMTT::IID, &pInterface));
    EXPECT_EQ(static_cast<IDashboardWidgetProviderMTT*>(pInterface)->GetTags().GetSize(), 2u);
}

} // namespace
