/*
 * Checks a time zone database compiled from JSON, which turns a zone name and a UTC timestamp into
 * an offset in minutes and an abbreviation. The first tests parse small hand-written texts,
 * compile them and look up moments whose answers are known, or compute the moment of a single rule
 * directly. The last suite loads the generated database once and compares it, zone by zone, with
 * what localtime_r says. For that it switches the TZ variable of the whole process, which is saved
 * before the first zone and put back after the last.
 */
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "pokerlib/utils/CTimeZoneDatabase.h"
#include "shared/defparser/CKtvDefinitionParser2.h"

using ktvpokerlib::CTimeZoneDatabase;

namespace {

CKtvVariant ParseJson(const std::string& strText)
{
    CKtvVariant value;
    ktvdefparser::CKtvDefinitionParser2 parser(strText.c_str(), static_cast<int>(strText.size()), {}, {});
    parser.ParseJson(value);
    return value;
}

// The parsed value is a temporary that is gone when this returns, so the database has to own
// whatever it needs from it.
std::shared_ptr<const CTimeZoneDatabase> Compile(const std::string& strJson)
{
    return CTimeZoneDatabase::Compile(ParseJson(strJson));
}

// One zone with the Central European rules of the client's documentation example.
constexpr const char* CE_EXAMPLE =
    R"({"timezones":{"Test/CE":[["CE%sT","EU",60,253402300799]],"Test/Short":[["CE%sT","EU",60,946684800]],)"
    R"("Test/None":[]},)"
    R"("rules":{"EU":[["S",60,1996,2100,2,-1,0,60,true,false,true],["",0,1996,2100,9,-1,0,60,true,false,true]]}})";

// Takes the month as 1 to 12 and the full year, while struct tm counts months from 0 and years
// from 1900: March 2024 becomes 2 and 124. timegm reads the fields as UTC whatever TZ is set to,
// which mktime would not.
int64_t ZoneTestUtc(int nYear, int nMonth, int nDay, int nHour = 0, int nMinute = 0, int nSecond = 0)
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

// For a lookup that must fail, nOffset and pszAbbreviation hold the values the outputs had before
// the call.
struct SLookupCase {
    const char* pszName;
    const char* pszZone;
    int64_t nTimestamp;
    bool bFound;
    int32_t nOffset;
    const char* pszAbbreviation;
};

TEST(TimeZoneDatabaseTest, EvaluatesTheRulesInForce)
{
    const auto spDb = Compile(CE_EXAMPLE);
    ASSERT_NE(spDb, nullptr);
    // Summer begins on the last Sunday of March at 01:00 UTC, the month being 2 in the rule
    // because months count from 0. On 31 December 2024 at 23:00 UTC the zone's own clock already
    // shows 2025, whose changes are still ahead, so the change of October 2024 decides. A period's
    // end is exclusive: 946684799 is found, 946684800 is not.
    const SLookupCase aCases[] = {
        {"summer", "Test/CE", ZoneTestUtc(2024, 7, 15, 12), true, 120, "CEST"},
        {"winter", "Test/CE", ZoneTestUtc(2024, 1, 15, 12), true, 60, "CET"},
        {"the change's own second opens summer", "Test/CE", ZoneTestUtc(2024, 3, 31, 1), true, 120, "CEST"},
        {"the second before is winter", "Test/CE", ZoneTestUtc(2024, 3, 31, 0, 59, 59), true, 60, "CET"},
        {"back to winter at 01:00 UTC", "Test/CE", ZoneTestUtc(2024, 10, 27, 1), true, 60, "CET"},
        {"new year's eve looks back a year", "Test/CE", ZoneTestUtc(2024, 12, 31, 23), true, 60, "CET"},
        {"before the first rule year", "Test/CE", ZoneTestUtc(1990, 7, 1), true, 60, "CET"},
        {"after the last rule year the last change stays", "Test/CE", ZoneTestUtc(2101, 7, 1), true, 60, "CET"},
        {"before 1970", "Test/CE", -86400 * 400, true, 60, "CET"},
        {"beyond the last period", "Test/Short", ZoneTestUtc(2001, 1, 1), false, -1, "unchanged"},
        {"at the end of the last period", "Test/Short", 946684800, false, -1, "unchanged"},
        {"inside the short period", "Test/Short", 946684799, true, 60, "CET"},
        {"zone without periods", "Test/None", 0, false, -1, "unchanged"},
        {"unknown zone", "Mars/Olympus", 0, false, -1, "unchanged"},
        {"empty name", "", 0, false, -1, "unchanged"},
    };
    for (const SLookupCase& c : aCases) {
        SCOPED_TRACE(c.pszName);
        // Neither preset is a possible answer here, so a failed lookup that wrote to its outputs
        // would show.
        int32_t nOffset = -1;
        TKtvString<char> strAbbreviation = "unchanged";
        EXPECT_EQ(spDb->Lookup(c.pszZone, c.nTimestamp, nOffset, strAbbreviation), c.bFound);
        EXPECT_EQ(nOffset, c.nOffset);
        EXPECT_EQ(strAbbreviation, c.pszAbbreviation);
    }
}

TEST(TimeZoneDatabaseTest, ComputesTheDaysOfTheChanges)
{
    CTimeZoneDatabase::SRule rule;
    rule.nMonth = 1; // February
    rule.nDay = -1;
    rule.bLastWeekday = true;
    rule.bUtc = true;
    rule.nWeekday = 3; // the 1st of February 2023 is a Wednesday
    // The Wednesdays are the 1st, 8th, 15th and 22nd; a fifth would be the 1st of March, so the
    // search must not leave the month. The offset of 60 has no effect because the rule's time is
    // in UTC.
    EXPECT_EQ(CTimeZoneDatabase::TransitionMoment(rule, 2023, 60), ZoneTestUtc(2023, 2, 22));
    rule.nWeekday = 4; // the 1st of February 2024 is a Thursday
    EXPECT_EQ(CTimeZoneDatabase::TransitionMoment(rule, 2024, 60), ZoneTestUtc(2024, 2, 29));
    rule.nWeekday = 1; // 2100 is no leap year: its February ends on the 28th, a Sunday
    EXPECT_EQ(CTimeZoneDatabase::TransitionMoment(rule, 2100, 0), ZoneTestUtc(2100, 2, 22));

    CTimeZoneDatabase::SRule onOrAfter;
    onOrAfter.nMonth = 2; // second Sunday of March 2024 ("Sun>=8")
    onOrAfter.nDay = 8;
    onOrAfter.bOnOrAfter = true;
    onOrAfter.nMinutes = 120;
    // The 8th of March 2024 is a Friday, so the first Sunday from there is the 10th. 02:00 on a
    // clock 300 minutes behind UTC is 07:00 UTC; with bUtc set below, the same 120 minutes are
    // 02:00 UTC.
    EXPECT_EQ(CTimeZoneDatabase::TransitionMoment(onOrAfter, 2024, -300), ZoneTestUtc(2024, 3, 10, 7));
    onOrAfter.bUtc = true;
    EXPECT_EQ(CTimeZoneDatabase::TransitionMoment(onOrAfter, 2024, -300), ZoneTestUtc(2024, 3, 10, 2));

    CTimeZoneDatabase::SRule dayZero; // a negative day without the flag is the last day of the month before
    dayZero.nMonth = 2;
    dayZero.nDay = -4;
    dayZero.bUtc = true;
    // The size of the negative day does not count: -4 gives the 29th of February, not a day
    // further back.
    EXPECT_EQ(CTimeZoneDatabase::TransitionMoment(dayZero, 2024, 0), ZoneTestUtc(2024, 2, 29));
}

TEST(TimeZoneDatabaseTest, SkipsWhatItCannotReadAndNeverUsesTheFormatBeyondItsPercentS)
{
    // Both sections are required and have to be maps; otherwise there is no database at all.
    EXPECT_EQ(Compile(R"({"timezones":{}})"), nullptr);
    EXPECT_EQ(Compile(R"({"rules":{}})"), nullptr);
    EXPECT_EQ(Compile(R"({"timezones":[],"rules":{}})"), nullptr);
    // Of the zone's four periods only the last has the right kinds of values, and of the rules
    // only "S" is usable: the others have month 12, day 99, weekday 9 or are no list. The bad
    // entries are dropped one by one without losing the good ones beside them.
    const auto spDb = Compile(
        R"({"timezones":{"Bad/Zone":[["X",1,2,3],[1,"",0,5],"period",["A%n%s%d%%s","R",-90,253402300799]],)"
        R"("Bad/Kinds":{"x":1}},)"
        R"("rules":{"R":[["M",30,0,9999,12,1,0,0,false,false,true],["D",15,0,9999,0,99,0,0,false,false,true],)"
        R"(["W",15,0,9999,0,1,9,0,false,true,true],"rule",["S",60,1970,9999,0,1,0,0,false,false,true]],"Q":5}})");
    ASSERT_NE(spDb, nullptr);
    int32_t nOffset = 0;
    TKtvString<char> strAbbreviation;
    ASSERT_TRUE(spDb->Lookup("Bad/Zone", ZoneTestUtc(2024, 6, 1), nOffset, strAbbreviation));
    // The period's -90 plus the 60 of rule "S". Had one of the dropped rules been applied, its 30
    // or 15 would give -60 or -75.
    EXPECT_EQ(nOffset, -30);
    // Only the first %s is replaced, by the rule's letter. The other percent signs stay as they
    // are, including the %s inside the later %%s.
    EXPECT_EQ(strAbbreviation, "A%nS%d%%s");
    EXPECT_FALSE(spDb->Lookup("Bad/Kinds", 0, nOffset, strAbbreviation));
    EXPECT_EQ(CTimeZoneDatabase::FormatAbbreviation("%s%s%s", "ab"), "ab%s%s");
    EXPECT_EQ(CTimeZoneDatabase::FormatAbbreviation("GMT", "S"), "GMT");
}

TEST(TimeZoneDatabaseTest, ExtremeMomentsAndYearsDoNotOverflow)
{
    // The period's end is above the largest int64_t, and the rules use the extreme 32-bit years
    // and minutes.
    const auto spDb = Compile(
        R"({"timezones":{"Far/Zone":[["F%sT","R",1440,1.8446744073709552e19]]},)"
        R"("rules":{"R":[["S",60,2147483646,2147483647,0,1,0,2147483647,false,false,false],)"
        R"(["",0,-2147483648,2147483647,11,-1,6,-2147483648,true,false,false]]}})");
    ASSERT_NE(spDb, nullptr);
    for (int64_t nTimestamp : {INT64_MIN, INT64_MIN + 1, int64_t(-1), int64_t(0), INT64_MAX - 1, INT64_MAX}) {
        int32_t nOffset = 0;
        TKtvString<char> strAbbreviation;
        // The answer is not checked, only that the lookup returns for each moment. A signed
        // overflow on the way would be reported by a build with the undefined behaviour sanitizer.
        spDb->Lookup("Far/Zone", nTimestamp, nOffset, strAbbreviation);
    }
}

// The generated database against the C library's reading of the same zone data.
class ZoneOracleTest : public ::testing::TestWithParam<const char*> {
protected:
    // Runs once for all zones, so the file is read and parsed a single time. Without the expected
    // entry ms_spDb is null and each zone's test stops at its first assertion.
    static void SetUpTestSuite()
    {
        std::ifstream file(KTV_POKERLIB_TZ_DB);
        std::stringstream text;
        text << file.rdbuf();
        const CKtvVariant root = ParseJson(text.str());
        const CKtvVariant* pDb = root.GetFromMap("ktvPokerAppTimeZonesDB");
        // pDb points into root, so the compiling has to happen while root is alive.
        ms_spDb = pDb ? CTimeZoneDatabase::Compile(*pDb) : nullptr;
        const char* pszTz = std::getenv("TZ");
        // Copied, because a later setenv may invalidate the pointer from getenv. An unset TZ is
        // kept apart from an empty one, since the two can mean different zones.
        ms_optSavedTz = pszTz ? std::optional<std::string>(pszTz) : std::nullopt;
    }
    static void TearDownTestSuite()
    {
        if (ms_optSavedTz)
            setenv("TZ", ms_optSavedTz->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
        ms_spDb.reset();
    }

    static std::shared_ptr<const CTimeZoneDatabase> ms_spDb;
    static std::optional<std::string> ms_optSavedTz;
};

std::shared_ptr<const CTimeZoneDatabase> ZoneOracleTest::ms_spDb;
std::optional<std::string> ZoneOracleTest::ms_optSavedTz;

TEST_P(ZoneOracleTest, AgreesWithTheCLibraryEverySixHoursAndAtEveryChange)
{
    ASSERT_NE(ms_spDb, nullptr) << "no zone database at " << KTV_POKERLIB_TZ_DB;
    const char* pszZone = GetParam();
    ASSERT_TRUE(ms_spDb->HasZone(pszZone));
    setenv("TZ", pszZone, 1);
    // localtime_r need not look at TZ again by itself, so the C library is told to read the new
    // zone before the first question.
    tzset();
    // The C library's answer in the database's units: tm_gmtoff is in seconds and becomes minutes.
    // The abbreviation is copied because tm_zone points to storage of the library.
    const auto Oracle = [](int64_t nTimestamp, int32_t& nOffset, std::string& strAbbreviation) {
        const time_t t = static_cast<time_t>(nTimestamp);
        struct tm local {};
        localtime_r(&t, &local);
        nOffset = static_cast<int32_t>(local.tm_gmtoff / 60);
        strAbbreviation = local.tm_zone ? local.tm_zone : "";
    };
    int nMismatches = 0;
    // The counter goes up only when something differs, as it stands behind the &&. All mismatches
    // are counted but just the first five are printed, so a wrong rule does not flood the output.
    const auto Check = [&](int64_t nTimestamp) {
        int32_t nExpected = 0;
        std::string strExpected;
        Oracle(nTimestamp, nExpected, strExpected);
        int32_t nOffset = 0;
        TKtvString<char> strAbbreviation;
        const bool bFound = ms_spDb->Lookup(pszZone, nTimestamp, nOffset, strAbbreviation);
        if ((!bFound || nOffset != nExpected || strAbbreviation != strExpected) && ++nMismatches <= 5)
            ADD_FAILURE() << pszZone << " at " << nTimestamp << ": " << nOffset << " " << strAbbreviation
                          << ", the C library " << nExpected << " " << strExpected;
    };
    const int64_t nFrom = ZoneTestUtc(2000, 1, 1);
    const int64_t nTo = ZoneTestUtc(2037, 12, 31);
    int32_t nPrevious = 0;
    std::string strPrevious;
    // Sets the starting state, so the first sample is not taken for a change.
    Oracle(nFrom, nPrevious, strPrevious);
    for (int64_t t = nFrom; t <= nTo; t += 6 * 3600) {
        Check(t);
        int32_t nOffset = 0;
        std::string strAbbreviation;
        Oracle(t, nOffset, strAbbreviation);
        // The abbreviation is compared as well, because a zone can change its name and keep its
        // offset.
        if (nOffset != nPrevious || strAbbreviation != strPrevious) {
            // Find the change's second between the two samples and check around it.
            int64_t nLow = t - 6 * 3600;
            int64_t nHigh = t;
            // nLow always reads like the previous sample and nHigh never does. Halving the 21600
            // seconds between them takes at most 15 rounds and leaves nHigh on the first second of
            // the new state.
            while (nHigh - nLow > 1) {
                const int64_t nMid = nLow + (nHigh - nLow) / 2;
                int32_t nMidOffset = 0;
                std::string strMid;
                Oracle(nMid, nMidOffset, strMid);
                (nMidOffset == nPrevious && strMid == strPrevious ? nLow : nHigh) = nMid;
            }
            // -1 is the last second before the change and 0 the first after it. The hour on either
            // side shows a change placed an hour off.
            for (int64_t d : {-3600, -1, 0, 1, 3600})
                Check(nHigh + d);
        }
        nPrevious = nOffset;
        strPrevious = strAbbreviation;
    }
    EXPECT_EQ(nMismatches, 0);
}

// The zones include offsets that are no whole hours, such as 330 minutes for Asia/Kolkata, and
// southern ones such as Australia/Sydney, where summer time runs across the new year.
INSTANTIATE_TEST_SUITE_P(Zones, ZoneOracleTest,
                         ::testing::Values("Europe/Berlin", "Europe/London", "Europe/Dublin", "America/New_York",
                                           "Australia/Sydney", "Asia/Kolkata", "America/St_Johns", "Pacific/Chatham",
                                           "America/Sao_Paulo", "Asia/Tokyo", "Europe/Moscow", "America/Santiago",
                                           "Asia/Tehran", "Africa/Casablanca", "America/Havana", "Pacific/Apia"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             // Test names may hold only letters, digits and underscores, so
                             // Europe/Berlin becomes Europe_Berlin.
                             std::string strName = info.param;
                             for (char& c : strName)
                                 c = (c == '/' ? '_' : c);
                             return strName;
                         });

} // namespace
