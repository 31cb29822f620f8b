// Amount formatting: every format type with the default and with configured patterns, the extremes of 64-bit
// amounts, the configuration check that keeps printf-style patterns from reading values they are not given, and the
// printf-conversion parser.

#include <gtest/gtest.h>

#include <climits>

#include "framework/tools/CKtvFormatAmount.h"
#include "shared/variant/CKtvVariant.h"

using libzarn::CKtvFormatAmount;
using libzarn::ELIBZARNELOFORMATAMOUNT;
using Patterns = CKtvFormatAmount::PatternMap;

namespace {

constexpr long long kMax = LLONG_MAX;
constexpr long long kMin = LLONG_MIN;

struct SCase {
    Patterns config;
    int type;
    long long amount;
    const char* expected;
    const char* outer = "";
};

void ExpectCases(const std::vector<SCase>& cases)
{
    for (const SCase& c : cases) {
        CKtvFormatAmount formatter;
        formatter.Setup(c.config, true);
        TKtvString<char> config;
        for (const auto& [key, value] : c.config)
            config += key + "=\"" + value + "\" ";
        EXPECT_EQ(formatter.Format(c.amount, static_cast<ELIBZARNELOFORMATAMOUNT>(c.type), c.outer), c.expected)
            << "type " << c.type << ", amount " << c.amount << ", config " << config << ", outer \"" << c.outer << '"';
    }
}

TEST(FormatAmountTest, DefaultPatterns)
{
    ExpectCases({
        {{}, 0, 12300, "$123"},
        {{}, 0, 12345, "$123.45"},
        {{}, 0, 50, "$0.50"},
        {{}, 0, -12345, "$-123.45"},
        {{}, 1, 123456789, "$1,234,567.89"},
        {{}, 1, 123456700, "$1,234,567"},
        {{}, 2, 12345, "$123"},
        {{}, 2, -12345, "$-123"},
        {{}, 2, 50, "$0"},
        {{}, 3, 99900, "$999"},
        {{}, 3, 100000, "$1,000"},
        {{}, 3, -99900, "$-999"},
        {{}, 3, -100000, "$-1,000"},
        {{}, 3, 100000000000, "$1,000,000,000"},
        {{}, 4, 250000, "$2.5K"},
        {{}, 4, 200000, "$2K"},
        {{}, 4, 99900, "$999"},
        {{}, 4, 300000000, "$3M"},
        {{}, 4, 312345600, "$3.12M"},
        {{}, 4, 250001, "$2500.01"},
        {{}, 4, -250000, "$-2500"},
        {{}, 5, 123456789, "$1234567.89"},
        {{}, 5, -5, "$-0.05"},
        {{}, 6, 123456789, "$1,234,567.89"},
        {{}, 6, -50, "$-0.50"},
        {{}, 6, -123456789, "$-1,234,567.89"},
        {{}, 6, 99999, "$999.99"},
        {{}, 6, 100000, "$1,000.00"},
        {{}, 6, 100000001, "$1,000,000.01"},
        {{}, 7, -123456, "$(1,234.56)"},
        {{}, 7, 123456, "$1,234.56"},
        {{}, 7, -5, "$(0.05)"},
        {{}, 8, 12345, "$123.45"},
        {{}, 8, 50, "$0.50"},
        {{}, 9, 1500, "1500"},
        {{}, 9, -1500, "-1500"},
        {{}, 10, 1234567, "1,234,567"},
        {{}, 10, -1234567, "-1,234,567"},
        {{}, 10, 999, "999"},
        {{}, 10, -999, "-999"},
        {{}, 11, 1500, "1.5K"},
        {{}, 11, 2500000, "2.50M"},
        {{}, 11, 999999, "1000.0K"},
        {{}, 11, -1500, "-1500"},
        // Quotients beyond 32 bits keep their value.
        {{}, 11, 5000000000000000, "5000000000M"},
        {{}, 4, 500000000000000000, "$5000000000M"},
    });
}

TEST(FormatAmountTest, ZeroAndExtremesOfEveryType)
{
    struct {
        long long amount;
        const char* expected[12];
    } const rows[] = {
        {0, {"$0", "$0", "$0", "$0", "$0", "$0.00", "$0.00", "$0.00", "$0", "0", "0", "0"}},
        {kMax,
         {"$92233720368547758.07", "$92,233,720,368,547,758.07", "$92233720368547758", "$92,233,720,368,547,758",
          "$92233720368547758.07", "$92233720368547758.07", "$92,233,720,368,547,758.07", "$92,233,720,368,547,758.07",
          "$92233720368547758.07", "9223372036854775807", "9,223,372,036,854,775,807", "9223372013568.00M"}},
        {kMin,
         {"$-92233720368547758.08", "$-92,233,720,368,547,758.08", "$-92233720368547758", "$-92,233,720,368,547,758",
          "$-92233720368547758.08", "$-92233720368547758.08", "$-92,233,720,368,547,758.08",
          "$(92,233,720,368,547,758.08)", "$-92233720368547758.08", "-9223372036854775808", "-9,223,372,036,854,775,808",
          "-9223372036854775808"}},
        // The largest whole amount. Compact forms are computed in single precision, hence their last digits.
        {kMax - 7,
         {"$92233720368547758", "$92,233,720,368,547,758", "$92233720368547758", "$92,233,720,368,547,758",
          "$92233719808.00M", "$92233720368547758.00", "$92,233,720,368,547,758.00", "$92,233,720,368,547,758.00",
          "$92233720368547758", "9223372036854775800", "9,223,372,036,854,775,800", "9223372013568.00M"}},
    };
    CKtvFormatAmount formatter;
    for (const auto& row : rows) {
        for (int type = 0; type < 12; ++type)
            EXPECT_EQ(formatter.Format(row.amount, static_cast<ELIBZARNELOFORMATAMOUNT>(type)), row.expected[type])
                << "type " << type << ", amount " << row.amount;
    }
}

TEST(FormatAmountTest, ConfiguredPatterns)
{
    const Patterns cents = {{"currency_nd", "{amount}c"}};
    const Patterns european = {{"currency", "{amount} EUR"}, {"long_cents", ",%02d"}, {"long_thousands", ".%03d%s"}};
    const Patterns coins = {{"coinsize", "%.2f coins"}, {"coinsize_cent", "%d cents"}};
    ExpectCases({
        // "currency": a text in which only the amount tag is replaced.
        {{{"currency", "{amount} EUR"}}, 0, 12345, "123.45 EUR"},
        {{{"currency", "{unit}{amount}/{amount}%d"}}, 2, 12300, "{unit}123/123%d"},
        // "currency_nd": small amounts of types 2, 5 and 6 show their hundredths in it.
        {cents, 5, 50, "50c"},
        {cents, 0, 50, "50c"},
        {cents, 2, 50, "50c"},
        {cents, 6, 99, "99c"},
        {cents, 3, 50, "$0"},
        {cents, 7, 50, "$0.50"},
        {cents, 5, 100, "$1.00"},
        {cents, 5, 0, "$0.00"},
        {cents, 5, -50, "$-0.50"},
        {cents, 8, 50, "50c"},
        {{{"currency_nd", "{amount}c"}, {"coinsize_cent", "%d cents"}}, 8, 50, "50c"},
        // "credits": wraps credits and compact amounts; type 4 is wrapped in the currency pattern as well.
        {{{"credits", "{amount} cr"}}, 9, 1500, "1500 cr"},
        {{{"credits", "{amount} cr"}}, 10, 1234567, "1,234,567 cr"},
        {{{"credits", "{amount} cr"}}, 11, 1500, "1.5K cr"},
        {{{"credits", "{amount} cr"}}, 4, 250000, "$2.5K cr"},
        {{{"credits", "{amount} cr"}}, 0, 250000, "$2500"},
        // "integer": any size letter; the value is always read at 64 bits.
        {{{"integer", "%d"}}, 9, 5000000000, "5000000000"},
        {{{"integer", "%I64d"}}, 2, 12300, "$123"},
        {{{"integer", "%+ld"}}, 3, 12300, "$+123"},
        {{{"integer", "%05hd"}}, 9, 42, "00042"},
        {{{"integer", "#%x"}}, 9, 255, "#ff"},
        {{{"integer", "%s"}}, 9, 1500, "1500"},
        // "compact" is stored but printed with by no type, whatever it holds.
        {{{"compact", "%s%n"}}, 11, 2500000, "2.50M"},
        {{{"compact", "%s%n"}}, 4, 250000, "$2.5K"},
        // "long", "long_cents", "long_thousands": the digit groups.
        {{{"long", "<%d>%s"}}, 6, 123456789, "$<1>,234,567.89"},
        {{{"long", "<%d>%s"}}, 3, 99900, "$999"},
        {{{"long", "%s%d"}}, 6, 123456789, "$1,234,567.89"},
        {european, 6, 123456789, "1.234.567,89 EUR"},
        {european, 5, 12345, "123,45 EUR"},
        {european, 10, -1234567, "-1.234.567"},
        {{{"long_thousands", " %03d%s"}}, 3, 123456700, "$1 234 567"},
        {{{"long_thousands", ",%03d"}}, 6, 123456789, "$1,234"},
        {{{"long_thousands", ",%03d%d"}}, 6, 123456789, "$1,234,567.89"},
        {{{"long_cents", "%f"}}, 5, 12345, "$123.45"},
        {{{"long_cents", ""}}, 5, 12345, "$123"},
        // "coinsize" and "coinsize_cent": type 8.
        {coins, 8, 12345, "123.45 coins"},
        {coins, 8, -12345, "-12345 cents"},
        {{{"coinsize", "%.2f coins"}}, 8, -12345, "-123.45 coins"},
        {coins, 8, 50, "50 cents"},
        {coins, 8, 0, "0 cents"},
        {coins, 8, -5, "-5 cents"},
        {coins, 8, kMin, "-9223372036854775808 cents"},
        {coins, 8, 100, "1.00 coins"},
        {{{"coinsize", "%.2f coins"}}, 8, 50, "0.50 coins"},
        {{{"coinsize_cent", "%d cents"}}, 8, 12345, "$123.45"},
        {{{"coinsize", "%d coins"}}, 8, 12345, "$123.45"},
        {{{"coinsize", "%Lf"}}, 8, 150, "1.500000"},
        // The outer pattern takes the finished text, once.
        {{}, 0, 100, "Total: $1", "Total: {amount}"},
        {cents, 8, 50, "Total: 50c", "Total: {amount}"},
        {coins, 8, 50, "Total: 50 cents", "Total: {amount}"},
        {{}, 10, 1234567, "[1,234,567]", "[{amount}]"},
    });
}

TEST(FormatAmountTest, SetupFlagAndEmptyValues)
{
    CKtvFormatAmount formatter;
    formatter.Setup({{"currency", "EUR {amount}"}, {"integer", "%+lld"}, {"currency_nd", "{amount}c"}}, true);
    ASSERT_EQ(formatter.Format(12300, libzarn::FORMAT_AMOUNT_WHOLE), "EUR +123");

    formatter.Setup({}, false);
    EXPECT_EQ(formatter.Format(12300, libzarn::FORMAT_AMOUNT_WHOLE), "EUR +123");
    EXPECT_EQ(formatter.Format(50, libzarn::FORMAT_AMOUNT_CENTS), "50c");

    // A misfit leaves the pattern as it was when missing keys keep theirs.
    formatter.Setup({{"integer", "%s"}}, false);
    EXPECT_EQ(formatter.Format(12300, libzarn::FORMAT_AMOUNT_WHOLE), "EUR +123");

    // Copies carry every pattern.
    CKtvFormatAmount copy(formatter);
    CKtvFormatAmount assigned;
    assigned = formatter;
    EXPECT_EQ(copy.Format(50, libzarn::FORMAT_AMOUNT_CENTS), "50c");
    EXPECT_EQ(assigned.Format(12300, libzarn::FORMAT_AMOUNT_WHOLE), "EUR +123");

    formatter.Setup({}, true);
    EXPECT_EQ(formatter.Format(12300, libzarn::FORMAT_AMOUNT_WHOLE), "$123");
    EXPECT_EQ(formatter.Format(50, libzarn::FORMAT_AMOUNT_CENTS), "$0.50");

    // A present key with an empty value empties the pattern, flag or not.
    formatter.Setup({{"currency", ""}}, true);
    EXPECT_EQ(formatter.Format(12300, libzarn::FORMAT_AMOUNT_WHOLE), "");
    formatter.Setup({{"currency", "${amount}"}, {"currency_nd", ""}}, false);
    EXPECT_EQ(formatter.Format(50, libzarn::FORMAT_AMOUNT_CENTS), "$0.50");

    EXPECT_EQ(formatter.Format(12300, static_cast<ELIBZARNELOFORMATAMOUNT>(12)), "");
    EXPECT_EQ(formatter.Format(12300, static_cast<ELIBZARNELOFORMATAMOUNT>(-1)), "");
}

// Configured printf-style patterns that would read a value of another kind, a value not passed, write through a
// pointer or run without bound are refused, and the pattern in place keeps working.
TEST(FormatAmountTest, PatternsThatDoNotFitAreRefused)
{
    const char* const refused[] = {
        "%s", "%n", "%hhn", "%p", "%c", "%*d", "%.*d", "%1$d", "%lld%lld", "%d%", "%", "%f", "%ls",
        "%0256d", "%.256d", "%99999999999999999999d", "%C", "%S", "%m", "%'d", "%Id%d",
    };
    for (const char* pattern : refused) {
        CKtvFormatAmount formatter;
        formatter.Setup({{"integer", "[%lld]"}, {"coinsize_cent", "<%d>"}}, true);
        formatter.Setup({{"integer", pattern}, {"coinsize_cent", pattern}, {"coinsize", pattern}}, false);
        EXPECT_EQ(formatter.Format(1500, libzarn::FORMAT_AMOUNT_CREDITS), "[1500]") << pattern;
        EXPECT_EQ(formatter.Format(5, libzarn::FORMAT_AMOUNT_COINSIZE), "<5>") << pattern;
        formatter.Setup({{"integer", pattern}}, true);
        EXPECT_EQ(formatter.Format(1500, libzarn::FORMAT_AMOUNT_CREDITS), "1500") << pattern;
    }
    // Texts are refused for the text slot of the group patterns only in the wrong place or with numeric flags.
    for (const char* pattern : {"%d%d", "%s%s", "%d%s%s", "%d%05s", "%d%#s", "%d%ls"}) {
        CKtvFormatAmount formatter;
        formatter.Setup({{"long", pattern}}, false);
        EXPECT_EQ(formatter.Format(123456789, libzarn::FORMAT_AMOUNT_CENTS_GROUPED), "$1,234,567.89") << pattern;
    }
}

TEST(FormatAmountTest, APatternPrintsAlikeEveryTimeWhateverWasPrintedMeanwhile)
{
    // A print's check of its pattern is kept for the patterns the thread printed with lately: each pattern prints as
    // it did the first time, after more other patterns than are kept, and mixed with the grouped patterns.
    CKtvFormatAmount formatter;
    for (int nRound = 0; nRound < 3; ++nRound) {
        for (int n = 0; n < 40; ++n) {
            const std::string strTag = std::to_string(n);
            formatter.Setup({{"integer", TKtvString<char>("<" + strTag + ":%lld>")},
                             {"long_thousands", TKtvString<char>("," + strTag + "%03d%s")}},
                            true);
            EXPECT_EQ(formatter.Format(1500 + n, libzarn::FORMAT_AMOUNT_CREDITS),
                      "<" + strTag + ":" + std::to_string(1500 + n) + ">")
                << "round " << nRound;
            EXPECT_EQ(formatter.Format(1234567, libzarn::FORMAT_AMOUNT_CREDITS_GROUPED),
                      "1," + strTag + "234," + strTag + "567")
                << "round " << nRound;
        }
    }
}

TEST(FormatAmountTest, ResultsAreCutAt255Characters)
{
    CKtvFormatAmount formatter;
    formatter.Setup({{"integer", "x%0255lld"}}, true);
    const TKtvString<char> text = formatter.Format(7, libzarn::FORMAT_AMOUNT_CREDITS);
    ASSERT_EQ(text.size(), 255u);
    EXPECT_EQ(text.substr(0, 3), "x00");

    // Every group is cut as it is printed, so the text stays bounded however many groups there are.
    formatter.Setup({{"long_thousands", "%0255d%s"}}, true);
    const TKtvString<char> grouped = formatter.Format(kMax, libzarn::FORMAT_AMOUNT_CREDITS_GROUPED);
    ASSERT_EQ(grouped.size(), 255u);
    EXPECT_EQ(grouped.substr(0, 4), "9000");
}

TEST(FormatAmountTest, ParsesTheFirstConversion)
{
    struct {
        const char* pattern;
        bool parsed;
        const char* flags = nullptr;
        int width = -1;
        int precision = -1;
        const char* typeprefix = nullptr;
        const char* type = nullptr;
    } const cases[] = {
        {"%d", true, nullptr, -1, -1, nullptr, "d"},
        {"Total %5.2f and %d", true, nullptr, 5, 2, nullptr, "f"},
        {"%-+ #0x", true, "-+ #0", -1, -1, nullptr, "x"},
        {"%010.3lf", true, "0", 10, 3, "l", "f"},
        {"%.f", true, nullptr, -1, -1, nullptr, "f"},
        {"%.0e", true, nullptr, -1, 0, nullptr, "e"},
        {"%hd", true, nullptr, -1, -1, "h", "d"},
        {"%I64u", true, nullptr, -1, -1, "I64", "u"},
        {"%I32d", true, nullptr, -1, -1, "I32", "d"},
        {"%Id", true, nullptr, -1, -1, "I", "d"},
        {"%n", true, nullptr, -1, -1, nullptr, "n"},
        {"%S", true, nullptr, -1, -1, nullptr, "S"},
        {"%lld", false},
        {"%I6d", false},
        {"%%", false},
        {"%", false},
        {"no conversion", false},
        {"%5-d", false},
        {"%q", false},
        {"%*d", false},
        {"", false},
    };
    auto intOf = [](const CKtvVariant& map, const char* key) {
        CKtvVariant* p = nullptr;
        return map.GetExistingValueRaw(key, p) ? p->AsInt() : -1;
    };
    auto textOf = [](const CKtvVariant& map, const char* key) -> const char* {
        CKtvVariant* p = nullptr;
        return map.GetExistingValueRaw(key, p) ? p->AsString().c_str() : nullptr;
    };
    auto same = [](const char* a, const char* b) { return a == b || (a && b && std::string(a) == b); };
    for (const auto& c : cases) {
        CKtvVariant map;
        EXPECT_EQ(libzarn::sprintf_format(c.pattern, map), c.parsed) << c.pattern;
        if (!c.parsed)
            continue;
        EXPECT_TRUE(same(textOf(map, "flags"), c.flags)) << c.pattern;
        EXPECT_EQ(intOf(map, "width"), c.width) << c.pattern;
        EXPECT_EQ(intOf(map, "precision"), c.precision) << c.pattern;
        EXPECT_TRUE(same(textOf(map, "typeprefix"), c.typeprefix)) << c.pattern;
        EXPECT_TRUE(same(textOf(map, "type"), c.type)) << c.pattern;
    }

    // Width and precision accumulate onto what the map already holds, and saturate instead of overflowing.
    CKtvVariant map;
    map.AddToMap("width", 1);
    map.AddToMap("flags", "-");
    ASSERT_TRUE(libzarn::sprintf_format("%+23d", map));
    EXPECT_EQ(intOf(map, "width"), 123);
    EXPECT_STREQ(textOf(map, "flags"), "-+");
    CKtvVariant huge;
    ASSERT_TRUE(libzarn::sprintf_format("%99999999999999999999.99999999999999999999d", huge));
    EXPECT_EQ(intOf(huge, "width"), INT_MAX);
    EXPECT_EQ(intOf(huge, "precision"), INT_MAX);
}

TEST(FormatAmountTest, FormatsOneReal)
{
    struct {
        const char* pattern;
        double value;
        const char* expected;
    } const cases[] = {
        // "f" conversions are cut to their precision first (with a nudge of 0.05 of the last digit).
        {"%.2f", 1.996, "1.99"},
        {"%.2f", 2.675, "2.67"},
        {"%.2f", 0.5, "0.50"},
        {"%.0f", 2.7, "2"},
        {"%5.1f x", 3.96, "  3.9 x"},
        // Without a precision the cut is at 6 digits, and the printer's own rounding shows.
        {"%.f", 2.7, "3"},
        {"%f", 1.0000004, "1.000000"},
        {"%lf", 1.5, "1.500000"},
        // Other conversions print the value as it is.
        {"%.2e", 1250.0, "1.25e+03"},
        {"%g", 0.5, "0.5"},
        {"no conversion", 1.0, "no conversion"},
        // Patterns that would read anything but one double print nothing.
        {"%d", 1.0, ""},
        {"%s", 1.0, ""},
        {"%f %f", 1.0, ""},
        {"%n", 1.0, ""},
    };
    CKtvFormatAmount formatter;
    for (const auto& c : cases) {
        TKtvString<char> result = "stale";
        formatter.format(result, c.pattern, c.value);
        EXPECT_EQ(result, c.expected) << c.pattern << " with " << c.value;
    }
}

} // namespace
