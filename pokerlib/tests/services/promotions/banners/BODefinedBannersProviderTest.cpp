// The back-office banners: records read from the server's objects, the live test at fixed UTC times, the hourly
// delay, and the listing by category after a server answer.

#include <gtest/gtest.h>

#include <vector>

#include "pokerlib/services/promotions/banners/CKtvPokerPromoBannersProviderPokerBODefinedBanners.h"
#include "pokerlib/utils/CDateTimeUtil.h"
#include "pokerlib/tests/services/promotions/banners/support/BannerRecordIds.h"
#include "shared/defparser/CKtvDefinitionParser2.h"

using namespace ktvpokerlib;
using CProvider = CKtvPokerPromoBannersProviderPokerBODefinedBanners;

namespace {

// 2024-03-03 is a Sunday; 2024-03-04 a Monday.
constexpr int64_t SUNDAY_2024_03_03 = 1709424000;
constexpr int64_t HOUR = 3600;

CKtvVariant Json(const char* pszJson)
{
    CKtvVariant value;
    ktvdefparser::CKtvDefinitionParser2 parser(pszJson, static_cast<int>(strlen(pszJson)), {}, {});
    EXPECT_TRUE(parser.ParseJson(value)) << pszJson;
    return value;
}

class BODefinedBannersProvider : public ::testing::Test {
protected:
    void TearDown() override { CDateTimeUtil::Reset(); }

};

} // namespace

TEST(BODefinedBannersRecord, LiveTestAtUtcTimes)
{
    struct SCase {
        const char* pszBanner;
        int64_t llNow;
        const char* pszJurisdiction;
        bool bLive;
    };
    const SCase cases[] = {
        {R"({})", SUNDAY_2024_03_03, "", true},
        {R"({"start_date":"2024-03-03","end_date":"2024-03-03"})", SUNDAY_2024_03_03, "", true},
        {R"({"start_date":"2024-03-03","end_date":"2024-03-03"})", SUNDAY_2024_03_03 + 24 * HOUR - 1, "", true},
        {R"({"start_date":"2024-03-03","end_date":"2024-03-03"})", SUNDAY_2024_03_03 + 24 * HOUR, "", false},
        {R"({"start_date":"2024-03-03","end_date":"2024-03-03"})", SUNDAY_2024_03_03 - 1, "", false},
        {R"({"start_date":1709424000,"end_date":null})", SUNDAY_2024_03_03, "", true},
        {R"({"start_date":1709424001})", SUNDAY_2024_03_03, "", false},
        {R"({"end_date":1709423999})", SUNDAY_2024_03_03, "", false},
        {R"({"start_hour":20,"end_hour":22})", SUNDAY_2024_03_03 + 20 * HOUR, "", true},
        {R"({"start_hour":20,"end_hour":22})", SUNDAY_2024_03_03 + 23 * HOUR - 1, "", true},
        {R"({"start_hour":20,"end_hour":22})", SUNDAY_2024_03_03 + 23 * HOUR, "", false},
        {R"({"start_hour":20,"end_hour":22})", SUNDAY_2024_03_03 + 19 * HOUR, "", false},
        {R"({"week_days":64})", SUNDAY_2024_03_03, "", true},
        {R"({"week_days":64})", SUNDAY_2024_03_03 + 24 * HOUR, "", false},
        {R"({"week_days":1})", SUNDAY_2024_03_03 + 24 * HOUR, "", true},
        {R"({"week_days":0})", SUNDAY_2024_03_03, "", false},
        {R"({"excluded":["fr"]})", SUNDAY_2024_03_03, "fr", false},
        {R"({"excluded":["fr"]})", SUNDAY_2024_03_03, "FR", true},
        {R"({"included":["es","fr"]})", SUNDAY_2024_03_03, "fr", true},
        {R"({"included":["es"]})", SUNDAY_2024_03_03, "fr", false},
        {R"({"included":[]})", SUNDAY_2024_03_03, "fr", false},
        {R"({"included":"fr"})", SUNDAY_2024_03_03, "de", true},
    };
    for (const SCase& c : cases) {
        CProvider::__SBannerRecord__ record;
        ASSERT_TRUE(CProvider::ParseBannerRecord(Json(c.pszBanner), record)) << c.pszBanner;
        EXPECT_EQ(CProvider::IsBannerLive(record, c.llNow, c.pszJurisdiction), c.bLive)
            << c.pszBanner << " at " << c.llNow << " for " << c.pszJurisdiction;
    }
}

TEST(BODefinedBannersRecord, OutOfRangeValuesDropTheBanner)
{
    for (const char* pszBanner : {
             R"({"start_hour":24})", R"({"end_hour":-1})", R"({"start_hour":280})", R"({"week_days":128})",
             R"({"week_days":-1})", R"({"start_date":"2024-02-30"})", R"({"end_date":"2023-13-01"})",
             R"({"start_date":"2024-3-1x"})", R"({"start_date":"yesterday"})", R"({"start_date":-5})",
             R"({"end_date":true})", R"({"position":4294967296})", R"({"start_hour":"20"})", R"([1])"}) {
        CProvider::__SBannerRecord__ record;
        EXPECT_FALSE(CProvider::ParseBannerRecord(Json(pszBanner), record)) << pszBanner;
    }
    CProvider::__SBannerRecord__ record;
    ASSERT_TRUE(CProvider::ParseBannerRecord(Json(R"({"start_date":"2024-02-29","banner_name":5})"), record));
    EXPECT_EQ(record.ullStartTime, 1709164800u);
    EXPECT_TRUE(record.strBannerName.empty()) << "a name that is not a string is no name";
}

TEST(BODefinedBannersRecord, NextEvaluationAtTheNextFullHour)
{
    struct SCase {
        int64_t llNow;
        long long llDelayMs;
    };
    const SCase cases[] = {
        {SUNDAY_2024_03_03 + 10 * HOUR + 59 * 60, 60000},
        {SUNDAY_2024_03_03 + 10 * HOUR, 3600000},
        {SUNDAY_2024_03_03 + 10 * HOUR + 30 * 60 + 59, 1800000},
    };
    for (const SCase& c : cases)
        EXPECT_EQ(CProvider::GetNextUpdateDelayMs(c.llNow), c.llDelayMs) << c.llNow;
}

TEST_F(BODefinedBannersProvider, ListsLiveBannersByCategory)
{
    CProvider provider;
    ASSERT_TRUE(provider.Initialize(Json(R"({"id":"pokerBODefined","excludeCategoriesFromAll":["casino"]})")));
    provider.StoreResponseBody(R"({"banners":[
        {"banner_name":"late","position":3},
        {"banner_name":"poker","position":1,"game_type":"poker"},
        {"banner_name":"casino","position":2,"game_type":"casino"},
        {"banner_name":"sunday","position":0,"week_days":64},
        {"banner_name":"broken","start_hour":99}]})");
    CDateTimeUtil::SetFixedTime(SUNDAY_2024_03_03 + 24 * HOUR + 5 * HOUR);
    ASSERT_TRUE(provider.OnMessage(nullptr, CProvider::ZRM_KTVPOKERLIB_PROMO_BANNERS_SERVER_LIST_RECEIVED,
                                   CKtvVariant()) == 0);
    ASSERT_TRUE(provider.IsActive());
    struct SCase {
        const char* pszCategory;
        bool bIncludeUncategorised;
        std::vector<TKtvString<char>> vecIds;
    };
    const SCase cases[] = {
        {"", false, {"poker", "late"}},
        {"poker", false, {"poker"}},
        {"poker", true, {"poker", "late"}},
        {"casino", false, {"casino"}},
        {"zentrix", false, {}},
    };
    for (const SCase& c : cases) {
        std::vector<SKtvPokerPromoBannerRecord> vecOut;
        EXPECT_EQ(provider.GetBannersList(c.pszCategory, c.bIncludeUncategorised, vecOut), !c.vecIds.empty());
        EXPECT_EQ(ktvpokertest::BannerRecordIds(vecOut), c.vecIds) << c.pszCategory << " " << c.bIncludeUncategorised;
        for (const auto& record : vecOut) {
            EXPECT_EQ(record.nPriority, CProvider::DEFAULT_PRIORITY);
            EXPECT_EQ(record.varData.GetFromMap("banner_name")->AsString(), record.strId);
        }
    }
}

TEST_F(BODefinedBannersProvider, SnapshotReportsOnlyRealChanges)
{
    CProvider provider;
    ASSERT_TRUE(provider.Initialize(Json(R"({"id":"pokerBODefined"})")));
    provider.StoreResponseBody(R"({"banners":[{"banner_name":"evening","start_hour":20,"end_hour":22}]})");
    ASSERT_TRUE(provider.HandleIncomingServerList());
    CDateTimeUtil::SetFixedTime(SUNDAY_2024_03_03 + 10 * HOUR);
    EXPECT_FALSE(provider.PrepareActiveBannersListSnapshot()) << "empty stays empty";
    CDateTimeUtil::SetFixedTime(SUNDAY_2024_03_03 + 20 * HOUR);
    EXPECT_TRUE(provider.PrepareActiveBannersListSnapshot());
    CDateTimeUtil::SetFixedTime(SUNDAY_2024_03_03 + 21 * HOUR);
    EXPECT_FALSE(provider.PrepareActiveBannersListSnapshot()) << "same live set";
    provider.SetActivationAllowed(false);
    EXPECT_FALSE(provider.IsActive()) << "a blocked opt-in status empties the list at once";
    EXPECT_FALSE(provider.PrepareActiveBannersListSnapshot());
    provider.SetActivationAllowed(true);
    EXPECT_TRUE(provider.PrepareActiveBannersListSnapshot());

    provider.StoreResponseBody("{not json");
    EXPECT_FALSE(provider.HandleIncomingServerList());
    EXPECT_FALSE(provider.PrepareActiveBannersListSnapshot()) << "an unreadable answer keeps the previous list";
    EXPECT_TRUE(provider.IsActive());
}
