// The back-office banner records: read from the server's objects, live or not at fixed UTC times, and the delay to
// the next hourly evaluation.

#include <gtest/gtest.h>

#include <vector>

#include "pokerlib/services/promotions/banners/CKtvPokerPromoBannersProviderPokerBODefinedBanners.h"
#include "pokerlib/utils/CDateTimeUtil.h"
#include "pokerlib/tests/services/promotions/banners/support/BannerRecordIds.h"

using namespace ktvpokerlib;
using ktvpokertest::BANNER_HOUR;
using ktvpokertest::BANNER_SUNDAY;
using ktvpokertest::BannerJson;
using CProvider = CKtvPokerPromoBannersProviderPokerBODefinedBanners;

TEST(BODefinedBannersRecord, LiveTestAtUtcTimes)
{
    // Each row gives the banner as the server would send it, the moment in seconds since 1970 and
    // the player's jurisdiction. BANNER_SUNDAY is midnight UTC at the start of 2024-03-03, which
    // is 1709424000 in the numeric dates below.
    struct SCase {
        const char* pszBanner;
        int64_t llNow;
        const char* pszJurisdiction;
        bool bLive;
    };
    // A text end date covers its whole day, so 2024-03-03 is live up to second 86399 and over at
    // 86400. The end hour is inclusive too: 20 to 22 runs until 22:59:59. In week_days bit 0 is
    // Monday and bit 6 (64) is Sunday, and 0 leaves no day at all. Jurisdictions compare by exact
    // case. An empty included array admits nobody here, while an included value that is not an
    // array sets no limit.
    const SCase cases[] = {
        {R"({})", BANNER_SUNDAY, "", true},
        {R"({"start_date":"2024-03-03","end_date":"2024-03-03"})", BANNER_SUNDAY, "", true},
        {R"({"start_date":"2024-03-03","end_date":"2024-03-03"})", BANNER_SUNDAY + 24 * BANNER_HOUR - 1, "", true},
        {R"({"start_date":"2024-03-03","end_date":"2024-03-03"})", BANNER_SUNDAY + 24 * BANNER_HOUR, "", false},
        {R"({"start_date":"2024-03-03","end_date":"2024-03-03"})", BANNER_SUNDAY - 1, "", false},
        {R"({"start_date":1709424000,"end_date":null})", BANNER_SUNDAY, "", true},
        {R"({"start_date":1709424001})", BANNER_SUNDAY, "", false},
        {R"({"end_date":1709423999})", BANNER_SUNDAY, "", false},
        {R"({"start_hour":20,"end_hour":22})", BANNER_SUNDAY + 20 * BANNER_HOUR, "", true},
        {R"({"start_hour":20,"end_hour":22})", BANNER_SUNDAY + 23 * BANNER_HOUR - 1, "", true},
        {R"({"start_hour":20,"end_hour":22})", BANNER_SUNDAY + 23 * BANNER_HOUR, "", false},
        {R"({"start_hour":20,"end_hour":22})", BANNER_SUNDAY + 19 * BANNER_HOUR, "", false},
        {R"({"week_days":64})", BANNER_SUNDAY, "", true},
        {R"({"week_days":64})", BANNER_SUNDAY + 24 * BANNER_HOUR, "", false},
        {R"({"week_days":1})", BANNER_SUNDAY + 24 * BANNER_HOUR, "", true},
        {R"({"week_days":0})", BANNER_SUNDAY, "", false},
        {R"({"excluded":["fr"]})", BANNER_SUNDAY, "fr", false},
        {R"({"excluded":["fr"]})", BANNER_SUNDAY, "FR", true},
        {R"({"included":["es","fr"]})", BANNER_SUNDAY, "fr", true},
        {R"({"included":["es"]})", BANNER_SUNDAY, "fr", false},
        {R"({"included":[]})", BANNER_SUNDAY, "fr", false},
        {R"({"included":"fr"})", BANNER_SUNDAY, "de", true},
    };
    for (const SCase& c : cases) {
        CProvider::__SBannerRecord__ record;
        // Parsing has to succeed for each row, so a false from the live test comes from the limits
        // and not from a dropped record.
        ASSERT_TRUE(CProvider::ParseBannerRecord(BannerJson(c.pszBanner), record)) << c.pszBanner;
        EXPECT_EQ(CProvider::IsBannerLive(record, c.llNow, c.pszJurisdiction), c.bLive)
            << c.pszBanner << " at " << c.llNow << " for " << c.pszJurisdiction;
    }
}

TEST(BODefinedBannersRecord, OutOfRangeValuesDropTheBanner)
{
    // The values sit just past their ranges or have the wrong type: hour 24 follows 23, 128 is an
    // eighth day bit, 30 February is no calendar day, and 4294967296 is 2^32, which would turn
    // into 0 if cut to 32 bits. One such field rejects the whole record.
    for (const char* pszBanner : {
             R"({"start_hour":24})", R"({"end_hour":-1})", R"({"start_hour":280})", R"({"week_days":128})",
             R"({"week_days":-1})", R"({"start_date":"2024-02-30"})", R"({"end_date":"2023-13-01"})",
             R"({"start_date":"2024-3-1x"})", R"({"start_date":"yesterday"})", R"({"start_date":-5})",
             R"({"end_date":true})", R"({"position":4294967296})", R"({"start_hour":"20"})", R"([1])"}) {
        CProvider::__SBannerRecord__ record;
        EXPECT_FALSE(CProvider::ParseBannerRecord(BannerJson(pszBanner), record)) << pszBanner;
    }
    CProvider::__SBannerRecord__ record;
    ASSERT_TRUE(CProvider::ParseBannerRecord(BannerJson(R"({"start_date":"2024-02-29","banner_name":5})"), record));
    // Midnight UTC of the leap day: 19782 days of 86400 seconds.
    EXPECT_EQ(record.ullStartTime, 1709164800u);
    EXPECT_TRUE(record.strBannerName.empty()) << "a name that is not a string is no name";
}

TEST(BODefinedBannersRecord, NextEvaluationAtTheNextFullHour)
{
    struct SCase {
        int64_t llNow;
        long long llDelayMs;
    };
    // Only the minutes count, seconds are ignored: 10:30:59 gives 60 - 30 = 30 minutes and so
    // lands at 11:00:59, late but never before the hour. On the full hour itself the delay is a
    // whole hour and not 0, which keeps an evaluation from scheduling itself again at once.
    const SCase cases[] = {
        {BANNER_SUNDAY + 10 * BANNER_HOUR + 59 * 60, 60000},
        {BANNER_SUNDAY + 10 * BANNER_HOUR, 3600000},
        {BANNER_SUNDAY + 10 * BANNER_HOUR + 30 * 60 + 59, 1800000},
    };
    for (const SCase& c : cases)
        EXPECT_EQ(CProvider::GetNextUpdateDelayMs(c.llNow), c.llDelayMs) << c.llNow;
}
