/*
 * Checks the static clock, time zone and formatting helpers of CDateTimeUtil against a small
 * hand-made zone table. The class keeps its tables, server time and current zone between calls, so
 * the fixture resets it around each test and loads the tables anew. Tests move the clock with
 * Sync, which also takes the zone from the settings, and then compare formatted texts, zone
 * snapshots and the updates recorded by the fake settings table. Sync therefore comes before
 * checks that depend on daylight saving. The last test reads the zone on one thread while another
 * keeps changing it.
 */
#include <atomic>
#include <cstdlib>
#include <ctime>
#include <set>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "framework/app/CBoss.h"
#include "framework/assets/CLangLocalizer.h"
#include "pokerlib/tests/support/CFakeAppDatabase.h"
#include "pokerlib/utils/CDateTimeUtil.h"
#include "shared/defparser/CKtvDefinitionParser2.h"

using ktvpokerlib::CDateTimeUtil;
using namespace ktvpokertest;

namespace {

// A period holds the abbreviation pattern, the rule set, the offset in minutes and the second at
// which it ends. The letter of the rule in force replaces %s and its saving is added to the
// offset: for New York in July, E%sT with D gives EDT, and -300 + 60 = -240. Months in the rules
// count from 0, so 2 is March. Test/Ending has no rule set and stops at the start of 2000.
constexpr const char* ZONES =
    R"({"timezones":{"Europe/Berlin":[["CE%sT","EU",60,253402300799]],"America/New_York":[["E%sT","US",-300,253402300799]],)"
    R"("Test/Ending":[["END",  "",  30, 946684800]]},)"
    R"("rules":{"EU":[["S",60,1996,9999,2,-1,0,60,true,false,true],["",0,1996,9999,9,-1,0,60,true,false,true]],)"
    R"("US":[["D",60,2007,9999,2,8,0,120,false,true,false],["S",0,2007,9999,10,1,0,60,false,true,false]]}})";

CKtvVariant Zones()
{
    CKtvVariant value;
    ktvdefparser::CKtvDefinitionParser2 parser(ZONES, static_cast<int>(std::char_traits<char>::length(ZONES)), {}, {});
    parser.ParseJson(value);
    return value;
}

// Expected values come from timegm, which ignores the machine's time zone, so they hold wherever
// the tests run. Callers pass calendar numbers; tm wants years since 1900 and months from 0, so
// July 2024 becomes 124 and 6.
int64_t Utc(int nYear, int nMonth, int nDay, int nHour = 0, int nMinute = 0, int nSecond = 0)
{
    struct tm fields {};
    fields.tm_year = nYear - 1900;
    fields.tm_mon = nMonth - 1;
    fields.tm_mday = nDay;
    fields.tm_hour = nHour;
    fields.tm_min = nMinute;
    fields.tm_sec = nSecond;
    return static_cast<int64_t>(timegm(&fields));
}

class DateTimeUtilTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CDateTimeUtil::Reset();
        ASSERT_TRUE(CDateTimeUtil::InitializeTimeZoneDB(Zones()));
    }
    void TearDown() override { CDateTimeUtil::Reset(); }

    // As a member it is created before SetUp and destroyed after TearDown, so the fake settings
    // are there for as long as a test uses the class.
    CScopedAppDatabase m_db;
};

struct STimeLeftCase {
    int64_t nSeconds;
    bool bClock;
    bool bShortClock;
    const char* pszText;
};

// Smaller units are cut off, not rounded: 59 seconds are 0min and 3599 are 59min. Whole days stand
// alone, otherwise the hours follow: 90000 is 86400 + 3600, so 1d 1h. The clock form does not turn
// hours into days, so 172800 reads 48:00:00, and bClock wins when both switches are set: 01:05,
// not 1:05.
TEST_F(DateTimeUtilTest, FormatsDurations)
{
    const STimeLeftCase aCases[] = {
        {59, false, false, "0min"},        {3600, false, false, "1h 0min"},   {86400, false, false, "1 days"},
        {90000, false, false, "1d 1h"},    {3725, true, false, "1:02:05"},    {65, false, true, "1:05"},
        {65, true, false, "01:05"},        {65, true, true, "01:05"},         {3599, false, false, "59min"},
        {2592000, false, false, "30 days"}, {2591999, false, false, "29d 23h"}, {172800, true, false, "48:00:00"},
        {0, false, false, "0min"},
    };
    for (const STimeLeftCase& c : aCases)
        EXPECT_EQ(CDateTimeUtil::FormatTimeLeft(c.nSeconds, c.bClock, c.bShortClock), c.pszText) << c.nSeconds;
}

TEST_F(DateTimeUtilTest, DurationUnitsComeFromTheDefaultLocalizer)
{
    libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
    libzarn::CLangLocalizer* pLocalizer = pBoss->CreateLangLocalizer(libzarn::CBoss::DEFAULT_LANGUAGE_LOCALIZER_ID);
    CKtvVariant labels;
    labels.AddToMap("units.days", "Tage");
    pLocalizer->FillLanguageData(labels.AsMap(), "");
    EXPECT_EQ(CDateTimeUtil::FormatTimeLeft(86400 * 3, false, false), "3 Tage");
    // A label the language lacks gives an empty unit, not the built-in one.
    EXPECT_EQ(CDateTimeUtil::FormatTimeLeft(59, false, false), "0");
    // CBoss holds the localizer for the whole process; left behind, it would change the units that
    // other tests expect.
    pBoss->RemoveLangLocalizer(libzarn::CBoss::DEFAULT_LANGUAGE_LOCALIZER_ID);
}

TEST_F(DateTimeUtilTest, TimeLeftToAMomentUsesServerTime)
{
    CDateTimeUtil::Sync(Utc(2030, 1, 1));
    EXPECT_NEAR(static_cast<double>(CDateTimeUtil::GetTime()), static_cast<double>(Utc(2030, 1, 1)), 2);
    // Read once and reused, so that the offsets below count from the same second. The clock keeps
    // running, which is why the texts may be one second short.
    const int64_t nNow = CDateTimeUtil::GetTime();
    EXPECT_EQ(CDateTimeUtil::FormatTimeLeftTo(nNow, false), "");
    EXPECT_EQ(CDateTimeUtil::FormatTimeLeftTo(nNow - 10, true), "");
    const TKtvString<char> strAhead = CDateTimeUtil::FormatTimeLeftTo(nNow + 65, false);
    EXPECT_TRUE(strAhead == "1:05" || strAhead == "1:04") << strAhead;
    const TKtvString<char> strClock = CDateTimeUtil::FormatTimeLeftTo(nNow + 65, true);
    EXPECT_TRUE(strClock == "01:05" || strClock == "01:04") << strClock;
    EXPECT_NEAR(static_cast<double>(CDateTimeUtil::GetTimeLeftTo(nNow + 100)), 100, 2);
    // The weekday of "now" is the server's: 1 January 2030 is a Tuesday.
    EXPECT_EQ(CDateTimeUtil::GetTodayDayOfTheWeek(), 2);
}

TEST_F(DateTimeUtilTest, FormatsTimestampsInUtcAndInThePlayersZone)
{
    // The zone stays the initial one (no settings), with its offset 60 and "CET".
    CDateTimeUtil::Sync(Utc(2024, 7, 1));
    // False because Europe/Berlin is already the current name. The offset is not worked out anew
    // either, so it stays at 60 although Berlin has daylight saving in July.
    EXPECT_FALSE(CDateTimeUtil::SetTimeZone("Europe/Berlin", false));
    const int64_t nJuly = Utc(2024, 7, 15, 12, 30);
    const char* pszFormat = "%d-%m-%Y %H:%M:%S";
    EXPECT_EQ(CDateTimeUtil::FormatTimestamp(nJuly, pszFormat, false, false, false), "15-07-2024 12:30:00");
    EXPECT_EQ(CDateTimeUtil::FormatTimestamp(nJuly, pszFormat, true, false, false), "15-07-2024 13:30:00");
    // The last switch looks up the offset at the moment itself: 60 plus 60 of saving turns 12:30
    // into 14:30, while the line above adds the current offset of 60.
    EXPECT_EQ(CDateTimeUtil::FormatTimestamp(nJuly, pszFormat, true, false, true), "15-07-2024 14:30:00");
    // The abbreviation appended is the zone's current one, after a no-break space, not the one at the moment.
    EXPECT_EQ(CDateTimeUtil::FormatTimestamp(nJuly, "%H:%M", true, true, true), "14:30\xC2\xA0" "CET");
    const int64_t nJanuary = nJuly;
    // Moments before 1970 are held at 0; taken as it is, -7200 would read 31-12-1969 22:00:00.
    EXPECT_EQ(CDateTimeUtil::FormatTimestamp(-7200, pszFormat, false, false, false), "01-01-1970 00:00:00");
    std::string strLong;
    // Thirty years of four digits make 120 characters, more than the formatter has room for. The
    // result is then empty rather than cut short, and no abbreviation is put after it.
    for (int i = 0; i < 30; ++i)
        strLong += "%Y";
    EXPECT_EQ(CDateTimeUtil::FormatTimestamp(nJanuary, strLong.c_str(), false, true, false), "");
    EXPECT_EQ(CDateTimeUtil::FormatTimestamp(nJanuary, nullptr, false, false, false), "");
    EXPECT_EQ(CDateTimeUtil::FormatTimestamp(INT64_MAX, pszFormat, true, false, false), "");
    EXPECT_EQ(CDateTimeUtil::GetServerTimeString("%Y"), "2024");
}

TEST_F(DateTimeUtilTest, AMomentBeyondTheZonesLastPeriodUsesTheCurrentOffset)
{
    // Set before Sync, which reads the zone from the settings and works out its offset for the
    // synced time, here in 1999 while the period still runs.
    m_db->m_settings.Set("timeZone", CKtvVariant("Test/Ending"));
    CDateTimeUtil::Sync(Utc(1999, 6, 1));
    EXPECT_EQ(CDateTimeUtil::GetCurrentZone().nOffset, 30);
    const int64_t nLater = Utc(2010, 1, 1);
    EXPECT_EQ(CDateTimeUtil::FormatTimestamp(nLater, "%H:%M", true, false, true), "00:30");
}

TEST_F(DateTimeUtilTest, SetTimeZoneChangesAndStoresOnlyARealChange)
{
    EXPECT_FALSE(CDateTimeUtil::SetTimeZone("Europe/Berlin", true)); // the current name
    EXPECT_TRUE(m_db->m_settings.Updates().empty());
    EXPECT_FALSE(CDateTimeUtil::SetTimeZone("Mars/Olympus", true));
    EXPECT_EQ(CDateTimeUtil::GetCurrentZone().strName, "Europe/Berlin");

    CDateTimeUtil::Sync(Utc(2024, 1, 10));
    // The zone does change here. The result tells whether something was stored, which the second
    // argument rules out.
    EXPECT_FALSE(CDateTimeUtil::SetTimeZone("America/New_York", false));
    EXPECT_EQ(CDateTimeUtil::GetCurrentZone().strName, "America/New_York");
    EXPECT_EQ(CDateTimeUtil::GetCurrentZone().nOffset, -300);
    EXPECT_EQ(CDateTimeUtil::GetCurrentZone().strAbbreviation, "EST");
    EXPECT_TRUE(m_db->m_settings.Updates().empty());

    EXPECT_TRUE(CDateTimeUtil::SetTimeZone("Europe/Berlin", true));
    const auto vecUpdates = m_db->m_settings.Updates();
    ASSERT_EQ(vecUpdates.size(), 1u);
    EXPECT_EQ(vecUpdates[0].GetFromMap("timeZone")->AsString(), "Europe/Berlin");
    EXPECT_EQ(vecUpdates[0].GetFromMap("timeZoneOffset")->AsInt(), 60);
    EXPECT_EQ(vecUpdates[0].GetFromMap("timeZoneAbbreviation")->AsString(), "CET");

    // Without a settings table the zone changes but nothing is stored.
    m_db->m_bHasSettings = false;
    EXPECT_FALSE(CDateTimeUtil::ObtainDBSettingsTable());
    EXPECT_FALSE(CDateTimeUtil::SetTimeZone("America/New_York", true));
    EXPECT_EQ(CDateTimeUtil::GetCurrentZone().strName, "America/New_York");
}

TEST_F(DateTimeUtilTest, SettingsGiveTheZoneAndGetBackOnlyChangedExistingValues)
{
    EXPECT_FALSE(CDateTimeUtil::UpdateTimeZoneDataBySettings(true)); // no "timeZone" yet
    CKtvVariant block;
    block.AddToMap("name", CKtvVariant("America/New_York"));
    for (const CKtvVariant& wrong : {block, CKtvVariant(5)}) { // a value of another kind is no zone
        m_db->m_settings.Set("timeZone", wrong);
        EXPECT_FALSE(CDateTimeUtil::UpdateTimeZoneDataBySettings(true));
    }
    EXPECT_TRUE(m_db->m_settings.Updates().empty());
    m_db->m_settings.Set("timeZone", CKtvVariant("America/New_York"));
    m_db->m_settings.Set("timeZoneOffset", CKtvVariant(0));
    // July adds 60 of saving to -300; the -240 differs from the stored 0, so it is written back.
    CDateTimeUtil::Sync(Utc(2024, 7, 4)); // stores the zone of the settings
    EXPECT_EQ(CDateTimeUtil::GetCurrentZone().strName, "America/New_York");
    EXPECT_EQ(CDateTimeUtil::GetCurrentZone().nOffset, -240);
    EXPECT_EQ(CDateTimeUtil::GetCurrentZone().strAbbreviation, "EDT");
    auto vecUpdates = m_db->m_settings.Updates();
    ASSERT_EQ(vecUpdates.size(), 1u);
    EXPECT_EQ(vecUpdates[0].GetSize(), 1u); // no abbreviation setting existed, so none is added
    EXPECT_EQ(vecUpdates[0].GetFromMap("timeZoneOffset")->AsInt(), -240);
    EXPECT_FALSE(CDateTimeUtil::UpdateTimeZoneDataBySettings(true)); // nothing differs any more
    EXPECT_FALSE(CDateTimeUtil::UpdateTimeZoneDataBySettings(false));
    EXPECT_EQ(m_db->m_settings.Updates().size(), 1u);

    m_db->m_bHasSettings = false;
    EXPECT_FALSE(CDateTimeUtil::UpdateTimeZoneDataBySettings(true));
}

TEST_F(DateTimeUtilTest, ZoneTablesNeedBothParts)
{
    CKtvVariant half;
    half.AddToMap("timezones", CKtvVariant(CKtvVariant::VariantMap{}));
    // A refused table leaves the loaded one in place, as the lookup of CEST below shows.
    EXPECT_FALSE(CDateTimeUtil::InitializeTimeZoneDB(half));
    int32_t nOffset = 0;
    TKtvString<char> strAbbreviation;
    EXPECT_TRUE(CDateTimeUtil::GetTimeZoneDataByTimestamp("Europe/Berlin", Utc(2024, 7, 1), nOffset, strAbbreviation));
    EXPECT_EQ(strAbbreviation, "CEST");
    CDateTimeUtil::Reset();
    EXPECT_FALSE(CDateTimeUtil::GetTimeZoneDataByTimestamp("Europe/Berlin", 0, nOffset, strAbbreviation));
    EXPECT_EQ(CDateTimeUtil::GetCurrentZone().strAbbreviation, "CET");
}

struct SDateCase {
    const char* pszDate;
    int nHour;
    int64_t nExpected;
};

// Parts roll over as in a calendar: month 13 of 2024 is January 2025. Three unreadable parts make
// month 0 and day 0 of year 0; month 0 is the December before, and its day 0 is the last day of
// November, so the result lies 32 days before 1 January of year 0.
TEST_F(DateTimeUtilTest, ReadsTheServersDateTexts)
{
    const SDateCase aCases[] = {
        {"2024-02-29", 12, Utc(2024, 2, 29, 12)},
        {"1970-01-01", 0, 0},
        {"2024-13-01", 0, Utc(2025, 1, 1)},
        {"2024-02", 12, -2209032000}, // not three parts: 31 December 1899
        {"a-b-c", 0, -62169984000}, // three parts read as 0: year 0
        {"", 0, -2209075200},
    };
    for (const SDateCase& c : aCases)
        EXPECT_EQ(CDateTimeUtil::ConvertDBDateInStringToUnixTime(c.pszDate, c.nHour, 0, 0, true), c.nExpected)
            << c.pszDate;
    // Numbers far out of range are held, not overflowed.
    CDateTimeUtil::ConvertDBDateInStringToUnixTime("99999999999999-99999999999-999999999999", 0, 0, 0, true);
    CDateTimeUtil::ConvertDBDateInStringToUnixTime("-2147483648--2147483648-2147483647", INT32_MAX, INT32_MAX, 0, false);
    EXPECT_EQ(CDateTimeUtil::ConvertDBDateInStringToPokerTimestamp("2024-02-29", 12, 0, 0, true), Utc(2024, 2, 29, 12));
}

TEST_F(DateTimeUtilTest, DaysInUtc)
{
    const int64_t nMoment = Utc(2024, 2, 29, 15, 4, 5);
    EXPECT_EQ(CDateTimeUtil::GetDayStartValue(nMoment), Utc(2024, 2, 29));
    // The end is the last second of the day, start + 86399, not the start of the next day.
    EXPECT_EQ(CDateTimeUtil::GetDayEndValue(nMoment), Utc(2024, 2, 29, 23, 59, 59));
    EXPECT_EQ(CDateTimeUtil::GetDayOfTheWeek(nMoment), 4);
    // One second before 1970 belongs to 31 December 1969. Plain integer division would cut -1 /
    // 86400 to 0 and land on the wrong day, so the rounding has to go down.
    EXPECT_EQ(CDateTimeUtil::GetDayStartValue(-1), -86400);
    EXPECT_EQ(CDateTimeUtil::GetDayOfTheWeek(-1), 3);
    struct tm fields {};
    CDateTimeUtil::ConvertTimestampToGMTimeInfo(nMoment, fields);
    EXPECT_EQ(fields.tm_year, 124);
    EXPECT_EQ(fields.tm_mday, 29);
    // The year of this moment does not fit in tm, so the fields are cleared; the 124 from the call
    // before must not survive.
    CDateTimeUtil::ConvertTimestampToGMTimeInfo(INT64_MAX, fields);
    EXPECT_EQ(fields.tm_year, 0);
    CDateTimeUtil::GetDayStartValue(INT64_MIN);
    CDateTimeUtil::GetDayEndValue(INT64_MAX);
}

// In January neither zone has daylight saving, so just two combinations are right. A zone read
// half way through a change would show up as a mix such as Europe/Berlin -300 EST.
TEST_F(DateTimeUtilTest, TheZoneIsSwappedWholeWhileOtherThreadsFormat)
{
    CDateTimeUtil::Sync(Utc(2024, 1, 10));
    std::atomic<bool> bStop{false};
    std::thread writer([&] {
        for (int i = 0; i < 2000; ++i)
            CDateTimeUtil::SetTimeZone(i % 2 ? "Europe/Berlin" : "America/New_York", false);
        bStop = true;
    });
    std::set<std::string> setSeen;
    while (!bStop) {
        const CDateTimeUtil::SZoneSnapshot zone = CDateTimeUtil::GetCurrentZone();
        setSeen.insert(zone.strName + " " + std::to_string(zone.nOffset) + " " + zone.strAbbreviation);
        CDateTimeUtil::FormatTimestamp(Utc(2024, 1, 10), "%H:%M", true, true, true);
    }
    writer.join();
    for (const std::string& strSeen : setSeen)
        EXPECT_TRUE(strSeen == "Europe/Berlin 60 CET" || strSeen == "America/New_York -300 EST") << strSeen;
}

} // namespace
