// The ticket expiry texts: hours and days rounded up below their limits, the limits from the configuration (also
// huge ones, which must not overflow), and the date in UTC for expired or distant tickets.

#include <functional>

#include <gtest/gtest.h>

#include "framework/app/CBoss.h"
#include "pokerlib/tests/support/CFakeHelpersDatabase.h"
#include "pokerlib/utils/CDateTimeUtil.h"
#include "pokerlib/utils/CKtvPokerTicketHelper.h"

using namespace ktvpokerlib;
using ktvpokertest::CScopedHelpersDatabase;

namespace {

// Gives each test a new helper and a newly filled localizer. Initialze is left to the tests,
// because a test with its own limits has to put them into the configuration before that call.
class TicketHelperTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CDateTimeUtil::Reset();
        libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
        m_pLocalizer = pBoss->CreateLangLocalizer(libzarn::CBoss::DEFAULT_LANGUAGE_LOCALIZER_ID);
        CKtvVariant labels;
        labels.AddToMap("short", "Exp.");
        labels.AddToMap("soon", "Expires in");
        labels.AddToMap("days", "{0} days");
        labels.AddToMap("hours", "{0} h");
        const char* apszMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                    "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
        // The keys run from month1 to month12 while the array starts at 0. The helper is given
        // only the prefix "month", so a date in March is looked up as month3 and shows "Mar".
        for (int n = 1; n <= 12; ++n)
            labels.AddToMap(("month" + std::to_string(n)).c_str(), apszMonths[n - 1]);
        m_pLocalizer->FillLanguageData(labels.AsMap(), "");
        m_keys = {"short", "soon", "days", "hours", "month"};
    }
    void TearDown() override
    {
        // The localizer is registered with the shared CBoss instance and would otherwise outlive
        // the test, along with any texts the test changed.
        libzarn::CBoss::GetInstance()->RemoveLangLocalizer(libzarn::CBoss::DEFAULT_LANGUAGE_LOCALIZER_ID);
    }

    // The label and value for an expiry that many seconds from now, read within one second of the clock.
    std::pair<std::string, std::string> Texts(int64_t nFromNow)
    {
        // Both texts must belong to the second in which the expiry was computed. If the clock
        // moved on between the readings, an expiry of 47 * 3600 + 1 seconds would be only 47 hours
        // away and give "47 h" instead of "48 h", so the pair is thrown away and read again.
        for (;;) {
            const int64_t nNow = CDateTimeUtil::GetTimestamp();
            const uint64_t nExpiry = static_cast<uint64_t>(nNow + nFromNow);
            std::pair<std::string, std::string> texts{m_helper.GetExpirationLabelByTimestamp(nExpiry),
                                                      m_helper.GetExpirationValueByTimestamp(nExpiry)};
            if (CDateTimeUtil::GetTimestamp() == nNow)
                return texts;
        }
    }

    libzarn::CLangLocalizer* m_pLocalizer = nullptr;
    CKtvPokerTicketHelper::SKtvPokerLibInitData m_keys;
    CKtvPokerTicketHelper m_helper;
};

TEST_F(TicketHelperTest, HoursAndDaysAreRoundedUpBelowTheirLimits)
{
    CScopedHelpersDatabase db;
    ASSERT_TRUE(m_helper.Initialze(&m_keys));
    // 47 hours exactly stay 47, and one second more rounds up to 48 while the time left is still
    // below the 48 hour limit. At 48 * 3600 seconds the limit is reached and the text changes to
    // days, 172800 / 86400 = 2.
    EXPECT_EQ(Texts(47 * 3600), std::make_pair(std::string("Expires in"), std::string("47 h")));
    EXPECT_EQ(Texts(47 * 3600 + 1), std::make_pair(std::string("Expires in"), std::string("48 h")));
    EXPECT_EQ(Texts(48 * 3600), std::make_pair(std::string("Expires in"), std::string("2 days")));
    EXPECT_EQ(Texts(10 * 86400), std::make_pair(std::string("Expires in"), std::string("10 days")));
    EXPECT_EQ(Texts(10 * 86400 + 1), std::make_pair(std::string("Expires in"), std::string("11 days")));
    EXPECT_EQ(Texts(1), std::make_pair(std::string("Expires in"), std::string("1 h")));
}

TEST_F(TicketHelperTest, ExpiredAndDistantTicketsShowTheDateInUtc)
{
    ASSERT_TRUE(m_helper.Initialze(&m_keys));
    // 2024-03-05 23:30 UTC: still the 5th in UTC whatever the machine's zone.
    EXPECT_EQ(m_helper.GetExpirationLabelByTimestamp(1709681400), "Exp.");
    EXPECT_EQ(m_helper.GetExpirationValueByTimestamp(1709681400), "Mar 5");
    // An expiry equal to the current second already counts as expired.
    EXPECT_EQ(Texts(0).first, "Exp.");
    // 31 days lie past the default limit of 30. The date depends on the day of the run, so only
    // the space between month and day is checked.
    const auto distant = Texts(31 * 86400);
    EXPECT_EQ(distant.first, "Exp.");
    EXPECT_NE(distant.second.find(' '), std::string::npos);
    // Beyond any calendar: no text rather than a wrong one.
    EXPECT_EQ(m_helper.GetExpirationValueByTimestamp(UINT64_MAX), "");
}

struct SLimitsCase {
    std::function<void(CKtvVariant&)> fnConfigure;
    int32_t nHours;
    int32_t nDays;
};

TEST_F(TicketHelperTest, LimitsComeFromTheConfigurationWhenTheyMakeSense)
{
    // Each row holds a change to the configuration and the two limits expected from it. With 48
    // hours in force, a days limit of 1 or 2 would leave no room for texts in days and gives the
    // default 30, while 3 is taken. Zero, negative and non-numeric settings give the defaults too.
    const SLimitsCase aCases[] = {
        {[](CKtvVariant&) {}, 48, 30},
        {[](CKtvVariant& c) { c.AddToMap("ticketExpirationLabelDaysLimit", 3); }, 48, 3},
        {[](CKtvVariant& c) { c.AddToMap("ticketExpirationLabelDaysLimit", 1); }, 48, 30},
        {[](CKtvVariant& c) { c.AddToMap("ticketExpirationLabelDaysLimit", 2); }, 48, 30},
        {[](CKtvVariant& c) { c.AddToMap("ticketExpirationLabelHoursLimit", 0); }, 48, 30},
        {[](CKtvVariant& c) { c.AddToMap("ticketExpirationLabelHoursLimit", -5); }, 48, 30},
        {[](CKtvVariant& c) { c.AddToMap("ticketExpirationLabelHoursLimit", 12); }, 12, 30},
        {[](CKtvVariant& c) {
             c.AddToMap("ticketExpirationLabelHoursLimit", 1000000000);
             c.AddToMap("ticketExpirationLabelDaysLimit", 1000000000);
         },
         1000000000, 1000000000},
        {[](CKtvVariant& c) { c.AddToMap("ticketExpirationLabelDaysLimit", TKtvString<char>("seven")); }, 48, 30},
    };
    for (size_t i = 0; i < std::size(aCases); ++i) {
        // The database and the helper are made anew for each row, so a setting from one row cannot
        // reach the next. The values are in place before Initialze runs.
        CScopedHelpersDatabase db;
        aCases[i].fnConfigure(db->m_config.m_values);
        CKtvPokerTicketHelper helper;
        helper.Initialze(&m_keys);
        EXPECT_EQ(helper.GetHoursLimit(), aCases[i].nHours) << i;
        EXPECT_EQ(helper.GetDaysLimit(), aCases[i].nDays) << i;
    }
}

TEST_F(TicketHelperTest, DaysLimitThreeShowsTheDateForFiveDays)
{
    CScopedHelpersDatabase db;
    db->m_config.m_values.AddToMap("ticketExpirationLabelDaysLimit", 3);
    ASSERT_TRUE(m_helper.Initialze(&m_keys));
    const auto texts = Texts(5 * 86400);
    EXPECT_EQ(texts.first, "Exp.");
    EXPECT_NE(texts.second.find(' '), std::string::npos);
    // "5 days" has a space as well, so the check above alone would not tell a date from a count of
    // days.
    EXPECT_EQ(texts.second.find("days"), std::string::npos);
    // 172805 seconds are just over 48 hours, so the text is in days, and the five seconds round 2
    // up to 3, which the limit still allows.
    EXPECT_EQ(Texts(2 * 86400 + 5).second, "3 days");
}

TEST_F(TicketHelperTest, HugeLimitsDoNotOverflow)
{
    CScopedHelpersDatabase db;
    // Only the hours limit is raised. 365 days exceed the default limit of 30 days, yet the text
    // is in hours, 365 * 24 = 8760, so the hours limit decides first.
    db->m_config.m_values.AddToMap("ticketExpirationLabelHoursLimit", 1000000000);
    ASSERT_TRUE(m_helper.Initialze(&m_keys));
    // 10^9 hours x 3600 does not fit 32 bits; a ticket a year away is still within the hours.
    EXPECT_EQ(Texts(365 * 86400).second, "8760 h");
}

TEST_F(TicketHelperTest, TextsAreReadAgainOnlyForAnotherLanguageUnlessForced)
{
    ASSERT_TRUE(m_helper.Initialze(&m_keys));
    CKtvVariant labels;
    labels.AddToMap("soon", "Läuft ab in");
    m_pLocalizer->FillLanguageData(labels.AsMap(), "");
    // The localizer has the new text by now, but the helper goes on showing the one it read in
    // Initialze.
    m_helper.UpdateLanguage(false);
    EXPECT_EQ(Texts(3600).first, "Expires in");
    m_helper.UpdateLanguage(true);
    EXPECT_EQ(Texts(3600).first, "Läuft ab in");
    // Another loaded language is read without force.
    ASSERT_TRUE(m_pLocalizer->LoadBuffer(R"({"soon": "Bald", "month3": "Mrz"})", "de", false));
    m_helper.UpdateLanguage(false);
    EXPECT_EQ(Texts(3600).first, "Bald");
    // The month names are replaced along with the label, so the same March date now uses the new
    // month3.
    EXPECT_EQ(m_helper.GetExpirationValueByTimestamp(1709681400), "Mrz 5");
    // Before Initialze nothing is read: empty texts and the default limits.
    CKtvPokerTicketHelper fresh;
    EXPECT_EQ(fresh.GetExpirationLabelByTimestamp(0), "");
    EXPECT_EQ(fresh.GetHoursLimit(), 48);
    EXPECT_EQ(fresh.GetDaysLimit(), 30);
}

} // namespace
