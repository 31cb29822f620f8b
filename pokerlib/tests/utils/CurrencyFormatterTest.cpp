// The currency formatter: every money form with the built-in patterns, playing in cents, the native amount for
// Swedish and Danish balances, and the patterns chosen by language and jurisdiction from the configuration.

#include <atomic>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "pokerlib/tests/support/CFakeHelpersDatabase.h"
#include "pokerlib/utils/CKtvPokerCurrencyFormatter.h"
#include "pokerlib/tests/support/CBroadcastWitness.h"

using namespace ktvpokerlib;
using ktvpokertest::CScopedHelpersDatabase;

namespace {

const char* const EURO = "\xE2\x82\xAC";

// The amount is in hundredths. The form is a plain number that the test body casts to
// eMoneyFormat, so a row can use one without naming its enumerator.
struct SMoneyCase {
    int64_t nAmount;
    int nFormat;
    bool bChips;
    bool bCredits;
    bool bPlayInCents;
    std::string strExpected;
};

class CurrencyFormatterTableTest : public ::testing::TestWithParam<SMoneyCase> {};

TEST_P(CurrencyFormatterTableTest, WritesTheFormWithTheBuiltInPatterns)
{
    const SMoneyCase& c = GetParam();
    CScopedHelpersDatabase db;
    // Stored before the formatter is built, because nothing in this test calls
    // NotifySettingsUpdate afterwards.
    db->m_settings.Set("playInCents", CKtvVariant(c.bPlayInCents));
    // The braces matter: with round brackets this line would declare a function instead of an
    // object.
    CKtvPokerCurrencyFormatter formatter{CKtvVariant()};
    formatter.Setup("en");
    EXPECT_EQ(formatter.FormatMoney(c.nAmount, static_cast<eMoneyFormat>(c.nFormat), c.bChips, c.bCredits),
              c.strExpected);
}

// Zero cents are dropped (123400 gives 1,234), other cents keep two digits (5 gives 0.05), and a
// minus sign follows the euro sign. Form 7 shortens: 150000 hundredths are 1500 units, so 1.5K,
// but with credits it is written out as 1,500. Playing in cents prints the raw number in forms 0,
// 1 and 6, grouped in 0 and 1; the chips switch turns that off again in the rows for 0 and 6. Form
// 5 is empty because no native amount applies here, and 9 ends at the euro text.
INSTANTIATE_TEST_SUITE_P(
    Forms, CurrencyFormatterTableTest,
    ::testing::Values(SMoneyCase{123450, 2, false, false, false, std::string(EURO) + "1,234.50"},
                      SMoneyCase{123450, 2, false, true, false, "1,234.50"},
                      SMoneyCase{123400, 2, false, false, false, std::string(EURO) + "1,234"},
                      SMoneyCase{50000, 2, false, false, false, std::string(EURO) + "500"},
                      SMoneyCase{5, 2, false, false, false, std::string(EURO) + "0.05"},
                      SMoneyCase{-5, 2, false, false, false, std::string(EURO) + "-0.05"},
                      SMoneyCase{150000, 7, false, false, false, "1.5K"},
                      SMoneyCase{200000, 7, false, false, false, "2K"},
                      SMoneyCase{300000000, 7, false, false, false, "3M"},
                      SMoneyCase{150000, 7, false, true, false, "1,500"},
                      SMoneyCase{123450, 6, false, false, false, "1234.50"},
                      SMoneyCase{123450, 6, false, false, true, "123450"},
                      SMoneyCase{123450, 6, true, false, true, "1234.50"},
                      SMoneyCase{123450, 0, false, false, true, "123,450"},
                      SMoneyCase{123450, 1, false, false, true, "123,450"},
                      SMoneyCase{123450, 0, true, false, true, "1,234.50"},
                      SMoneyCase{123450, 0, false, false, false, std::string(EURO) + "1,234.50"},
                      SMoneyCase{123450, 0, true, false, false, "1,234.50"},
                      SMoneyCase{123450, 1, false, false, false, "1,234.50"},
                      SMoneyCase{123450, 4, false, false, false, "1,234.50"},
                      SMoneyCase{123450, 3, false, false, false, std::string(EURO) + "1,234.50"},
                      SMoneyCase{123450, 5, false, false, false, ""},
                      SMoneyCase{123450, 9, false, false, false, std::string(EURO) + "1,234.50"}));

// dRate is the euro value of one native unit, so the native amount is the euro amount divided by
// it: 1000 hundredths at 0.1 make 10000, shown as 100 kr.
struct SNativeCase {
    const char* pszJurisdiction;
    const char* pszCurrency;
    double dRate;
    int64_t nAmount;
    int nFormat;
    std::string strExpected;
};

class CurrencyFormatterNativeTest : public ::testing::TestWithParam<SNativeCase> {};

TEST_P(CurrencyFormatterNativeTest, AddsTheNativeAmountForSwedishAndDanishBalances)
{
    const SNativeCase& c = GetParam();
    CScopedHelpersDatabase db;
    db->m_balance.m_strCurrency = c.pszCurrency;
    db->m_balance.m_dRate = c.dRate;
    CKtvPokerCurrencyFormatter formatter{CKtvVariant()};
    formatter.Setup("en");
    formatter.SetupJurisdiction(c.pszJurisdiction);
    EXPECT_EQ(formatter.FormatMoney(c.nAmount, static_cast<eMoneyFormat>(c.nFormat), false, false), c.strExpected);
}

INSTANTIATE_TEST_SUITE_P(
    Native, CurrencyFormatterNativeTest,
    ::testing::Values(SNativeCase{"SE", "SEK", 0.1, 1000, 3, std::string(EURO) + "10 (100 kr.)"},
                      SNativeCase{"DK", "SEK", 0.1, 1000, 3, std::string(EURO) + "10"},
                      SNativeCase{"DK", "DKK", 0.1, 1000, 3, std::string(EURO) + "10 (100 kr.)"},
                      SNativeCase{"DK", "SEK", 0.1, 1000, 5, ""},
                      SNativeCase{"SE", "SEK", 0.1, 1000, 5, "100 kr."},
                      SNativeCase{"se", "SEK", 0.1, 1000, 3, std::string(EURO) + "10"},
                      SNativeCase{"SE", "SEK", 0.0, 1000, 3, std::string(EURO) + "10"},
                      SNativeCase{"SE", "SEK", -1.0, 1000, 5, ""},
                      // Above 2^24 hundredths single precision would lose whole units: 1,234,567,808.
                      SNativeCase{"SE", "SEK", 0.1, 123456789, 5, "12345678.90 kr."}));

// From 2^24 on a float no longer holds every whole number: 123456789 would be stored as 123456792.
// Larger amounts therefore have to be divided in double precision to keep their last digits.
TEST(CurrencyFormatterTest, NativeAmountIsSinglePrecisionBelowTwoToTheTwentyFourAndDoubleAbove)
{
    EXPECT_EQ(CKtvPokerCurrencyFormatter::ConvertToNative(1000, 0.1), 10000);
    EXPECT_EQ(CKtvPokerCurrencyFormatter::ConvertToNative(-1000, 0.1), -10000);
    EXPECT_EQ(CKtvPokerCurrencyFormatter::ConvertToNative(123456789, 0.1), 1234567890);
    // The quotient is about 9.2e318, more than a double can hold, so it is infinite. Casting that
    // to int64_t is undefined in C++, hence the result is held at the limit that has the sign of
    // the amount.
    EXPECT_EQ(CKtvPokerCurrencyFormatter::ConvertToNative(INT64_MAX, 1e-300), INT64_MAX);
    EXPECT_EQ(CKtvPokerCurrencyFormatter::ConvertToNative(INT64_MIN, 1e-300), INT64_MIN);
    EXPECT_EQ(CKtvPokerCurrencyFormatter::ConvertToNative(100, 0.0), 0);
}

// Lower case matters because the entries in Configuration() have lower-case keys: "sv_SE" has to
// find "se" and "DK" has to find "dk".
TEST(CurrencyFormatterTest, CodeIsTheRegionOfALongNameOrTheShortNameLowerCased)
{
    EXPECT_EQ(CKtvPokerCurrencyFormatter::CodeFromName("sv_SE"), "se");
    EXPECT_EQ(CKtvPokerCurrencyFormatter::CodeFromName("en"), "en");
    EXPECT_EQ(CKtvPokerCurrencyFormatter::CodeFromName("DK"), "dk");
    EXPECT_EQ(CKtvPokerCurrencyFormatter::CodeFromName(""), "");
}

// The groups take different paths through the lookup: "se" under euro changes the grouping and the
// decimal mark, "en" is present but empty, credits have just a default, and native has entries for
// two codes.
CKtvVariant Configuration()
{
    return ktvpokertest::Json(R"({
        "euro": {"se": {"currency": "{amount} EUR", "long_thousands": " %03d%s", "long_cents": ",%02d"},
                 "default": {"currency": "EUR{amount}"}, "en": {}},
        "credits": {"default": {"currency": "{amount} cr"}},
        "native": {"se": {"currency": "{amount} SEK"}, "dk": {"currency": "{amount} DKK"},
                   "default": {"currency": "{amount} NAT"}}})");
}

TEST(CurrencyFormatterTest, LanguageChoosesItsEntryElseTheDefaultElseTheBuiltInSet)
{
    CScopedHelpersDatabase db;
    db->m_balance.m_strCurrency = "SEK";
    db->m_balance.m_dRate = 0.1;
    CKtvPokerCurrencyFormatter formatter(Configuration());
    formatter.Setup("sv_SE");
    EXPECT_EQ(formatter.FormatEuro(123450, libzarn::FORMAT_AMOUNT_AUTO_GROUPED), "1 234,50 EUR");
    // Credits have no "se" entry, so the default supplies " cr"; the grouping and cents patterns
    // it leaves out stay the built-in ones.
    EXPECT_EQ(formatter.FormatCredits(123450, libzarn::FORMAT_AMOUNT_AUTO_GROUPED), "1,234.50 cr");
    // FormatNative takes an amount that is already native: 1000 is shown as 10, and the rate of
    // 0.1 in the balance plays no part.
    EXPECT_EQ(formatter.FormatNative(1000, libzarn::FORMAT_AMOUNT_AUTO, ""), "10 SEK");
    formatter.Setup("de");
    EXPECT_EQ(formatter.FormatEuro(1000, libzarn::FORMAT_AMOUNT_AUTO_GROUPED), "EUR10");
    EXPECT_EQ(formatter.FormatNative(1000, libzarn::FORMAT_AMOUNT_AUTO, ""), "10 NAT");
    // An empty entry: the built-in euro set.
    formatter.Setup("en");
    EXPECT_EQ(formatter.FormatEuro(1000, libzarn::FORMAT_AMOUNT_AUTO_GROUPED), std::string(EURO) + "10");
}

TEST(CurrencyFormatterTest, NativePatternsFollowTheJurisdictionOnceSet)
{
    CScopedHelpersDatabase db;
    CKtvPokerCurrencyFormatter formatter(Configuration());
    formatter.Setup("sv_SE");
    formatter.SetupJurisdiction("DK");
    EXPECT_EQ(formatter.FormatNative(1000, libzarn::FORMAT_AMOUNT_AUTO, ""), "10 DKK");
    // A later language change must not disturb the native patterns: "sv_SE" alone would pick SEK,
    // but the jurisdiction stays in force.
    formatter.Setup("sv_SE");
    EXPECT_EQ(formatter.FormatNative(1000, libzarn::FORMAT_AMOUNT_AUTO, ""), "10 DKK");
    // Logged out: the language chooses again.
    formatter.SetupJurisdiction("");
    // Clearing the jurisdiction gives the default entry at first; the SEK pattern of the language
    // returns with the next Setup.
    EXPECT_EQ(formatter.FormatNative(1000, libzarn::FORMAT_AMOUNT_AUTO, ""), "10 NAT");
    formatter.Setup("sv_SE");
    EXPECT_EQ(formatter.FormatNative(1000, libzarn::FORMAT_AMOUNT_AUTO, ""), "10 SEK");
}

// A text where a map is expected counts as having no entries. No fake database is created here
// either, so these calls have to work without one.
TEST(CurrencyFormatterTest, ConfigurationThatIsNoMapGivesTheBuiltInSets)
{
    CKtvPokerCurrencyFormatter formatter(CKtvVariant(TKtvString<char>("not a map")));
    formatter.Setup("sv_SE");
    EXPECT_EQ(formatter.FormatMoney(1000, MONEY_FORMAT_MONEY, false, false), std::string(EURO) + "10");
    EXPECT_EQ(formatter.FormatNative(1000, libzarn::FORMAT_AMOUNT_AUTO, ""), "10 kr.");
}

TEST(CurrencyFormatterTest, PlayInCentsFollowsTheSettingsAndNeedsADatabaseAtConstruction)
{
    {
        // This formatter lives in its own block, before the fake database exists, and has to
        // settle for not playing in cents.
        CKtvPokerCurrencyFormatter formatter{CKtvVariant()};
        EXPECT_FALSE(formatter.IsPlayInCents());
    }
    CScopedHelpersDatabase db;
    CKtvPokerCurrencyFormatter formatter{CKtvVariant()};
    EXPECT_FALSE(formatter.IsPlayInCents());
    db->m_settings.Set("playInCents", CKtvVariant(true));
    formatter.NotifySettingsUpdate();
    EXPECT_TRUE(formatter.IsPlayInCents());
    // A container keeps the value.
    db->m_settings.Set("playInCents", ktvpokertest::Json("[1]"));
    formatter.NotifySettingsUpdate();
    EXPECT_TRUE(formatter.IsPlayInCents());
}

TEST(CurrencyFormatterTest, ViewsFormatWhileTheLanguageAndJurisdictionChange)
{
    CScopedHelpersDatabase db;
    db->m_balance.m_strCurrency = "SEK";
    db->m_balance.m_dRate = 0.1;
    CKtvPokerCurrencyFormatter formatter(Configuration());
    formatter.Setup("en");
    std::atomic<bool> bStop{false};
    std::atomic<int> nEmpty{0};
    std::vector<std::thread> vecThreads;
    for (int i = 0; i < 3; ++i) {
        vecThreads.emplace_back([&] {
            while (!bStop) {
                if (formatter.FormatMoney(123450, MONEY_FORMAT_MONEY_AND_NATIVE, false, false).empty())
                    ++nEmpty;
            }
        });
    }
    // The steps of two and three are out of phase, so both languages meet a set and a cleared
    // jurisdiction while the readers run.
    for (int n = 0; n < 300; ++n) {
        formatter.Setup(n % 2 ? "sv_SE" : "de");
        formatter.SetupJurisdiction(n % 3 ? "SE" : "");
    }
    // Must come before the joins, as the readers loop until they see it. They also hold references
    // to local variables, so they have to end before the function does.
    bStop = true;
    for (std::thread& thread : vecThreads)
        thread.join();
    // Which text a reader gets depends on the moment of its call, so the check is limited to what
    // holds throughout: there is some text.
    EXPECT_EQ(nEmpty, 0);
}

} // namespace
