// The hero's bet amounts without display objects: typed text read at cash and tournament tables, in amounts and in
// big blinds; tournament rounding that never passes the minimum; the click position inside a button.

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "pokerlib/table/actionui/CKtvPokerTableBetAmounts.h"

using ktvpokerlib::CKtvPokerTableBetAmounts;
using Context = CKtvPokerTableBetAmounts::SInputContext;

namespace {

constexpr int64_t kMax64 = std::numeric_limits<int64_t>::max();

Context Cash(bool bInBB = false, bool bCents = false)
{
    Context c;
    c.bShowInBB = bInBB;
    c.bPlayInCents = bCents;
    c.llBigBlind = 200;
    c.llMot = 0;
    c.llMin = 100;
    c.llMax = 1'000'000;
    return c;
}

Context Tournament(bool bInBB = false)
{
    Context c = Cash(bInBB);
    c.bTournament = true;
    c.llBigBlind = 20000; // 200 chips in hundredths
    c.llMin = 40000;
    c.llMax = 1'500'000;
    return c;
}

} // namespace

TEST(TableBetAmountsTest, TypedTextIsReadAsTheTableShowsAmounts)
{
    struct SCase {
        const char* pszName;
        const char* pszText;
        Context context;
        int64_t llAmount;
        bool bTaken;
    };
    Context withMot = Cash();
    withMot.llMot = 50;
    Context tightMax = Cash(true);
    tightMax.llMax = 200'000;
    const SCase aCases[] = {
        {"a comma is the decimal point", "2,50", Cash(), 250, true},
        {"a point too", "2.5", Cash(), 250, true},
        {"the hero's round contribution is taken off", "2.5", withMot, 200, true},
        {"whole amount", "1550", Cash(), 155000, true},
        {"a point with three digits is still a decimal point without BB", "1.250", Cash(), 125, true},
        {"big blinds at a cash table", "2.5 BB", Cash(true), 500, true},
        {"a thousands separator in big blinds", "1.250 BB", Cash(true), 250000, true},
        {"two digits after the point are decimals in big blinds", "1.25 BB", Cash(true), 250, true},
        // In big blinds more than the stack means all-in.
        {"big blinds above the maximum are the maximum", "2000 BB", tightMax, 200000, true},
        {"amounts above the maximum are not taken", "20000", Cash(), 2000000, false},
        {"play in cents reads whole cents", "12.5", Cash(false, true), 12, false},
        {"play in cents", "1250", Cash(false, true), 1250, true},
        {"empty text is not taken", "", Cash(), 0, false},
        {"nan reads as nothing", "nan", Cash(), 0, false},
        {"inf reads as nothing", "inf", Cash(), 0, false},
        {"a huge exponent saturates and is not taken", "1e30", Cash(), kMax64, false},
        {"beyond the range of a double saturates", "1e999", Cash(), kMax64, false},
        {"a tiny exponent reads as 0", "1e-999", Cash(), 0, false},
        {"huge digits saturate", "99999999999999999999999999", Cash(), kMax64, false},
        {"huge digits in cents saturate", "99999999999999999999999999", Cash(false, true), kMax64, false},
        {"letters read as 0", "abc", Cash(), 0, false},
        {"a negative amount is not taken", "-5", Cash(), -500, false},
        // Tournament amounts are hundredths of a chip; typed chips are whole.
        {"tournament chips", "1550", Tournament(), 155000, true},
        {"tournament chips round down to a whole chip", "1550.5", Tournament(), 155000, true},
        {"tournament big blinds are bb times the number, no extra hundredfold", "2.5 BB", Tournament(true), 50000,
         true},
        {"tournament big blinds round half up", "2.25 BB", Tournament(true), 45000, true},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszName);
        const auto parsed = CKtvPokerTableBetAmounts::ParseTypedAmount(c.pszText, c.context);
        EXPECT_EQ(parsed.llAmount, c.llAmount);
        int64_t llTaken = 0;
        EXPECT_EQ(CKtvPokerTableBetAmounts::IsTakenUnchanged(parsed, c.context, llTaken), c.bTaken);
        EXPECT_GE(llTaken, c.context.llMin);
        EXPECT_LE(llTaken, c.context.llMax);
    }
}

TEST(TableBetAmountsTest, BigBlindsBelowTheMinimumCountAsTheMinimum)
{
    // In big blinds the shown text is rounded, so a typed amount a little under the minimum means the minimum.
    Context c = Cash(true);
    c.llMin = 450;
    const auto parsed = CKtvPokerTableBetAmounts::ParseTypedAmount("2 BB", c);
    int64_t llTaken = 0;
    EXPECT_TRUE(CKtvPokerTableBetAmounts::IsTakenUnchanged(parsed, c, llTaken));
    EXPECT_EQ(llTaken, 450);
    c.bShowInBB = false;
    EXPECT_FALSE(CKtvPokerTableBetAmounts::IsTakenUnchanged({400, false}, c, llTaken));
}

TEST(TableBetAmountsTest, TournamentRoundingNeverPassesTheMinimumOrTheMaximum)
{
    struct SCase {
        int64_t llAmount, llMin, llMax, llRounded;
    };
    const SCase aCases[] = {
        {12345, 100, 20000, 12300},     // down to a whole chip
        {12300, 100, 20000, 12300},     // already whole
        {12350, 12350, 20000, 12400},   // rounding down would pass the minimum: up
        {12350, 12350, 12390, 12390},   // and up would pass the maximum: the maximum
        {12399, 100, 12399, 12399},     // the maximum (all-in) is never cut
        {50000, 100, 12399, 12399},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.llAmount);
        EXPECT_EQ(CKtvPokerTableBetAmounts::RoundTournamentAmount(c.llAmount, c.llMin, c.llMax), c.llRounded);
    }
}

TEST(TableBetAmountsTest, TournamentBetWithinAChipOfTheMaximumIsTheMaximum)
{
    EXPECT_EQ(CKtvPokerTableBetAmounts::TournamentBetToSend(12345, 100, 12400, false), 12400);
    EXPECT_EQ(CKtvPokerTableBetAmounts::TournamentBetToSend(12345, 100, 20000, false), 12300);
    // Exactly one chip short: the maximum only while values show in big blinds.
    EXPECT_EQ(CKtvPokerTableBetAmounts::TournamentBetToSend(12300, 100, 12400, true), 12400);
    EXPECT_EQ(CKtvPokerTableBetAmounts::TournamentBetToSend(12300, 100, 12400, false), 12300);
    EXPECT_EQ(CKtvPokerTableBetAmounts::TournamentBetToSend(12350, 12350, 20000, false), 12400);
}

TEST(TableBetAmountsTest, ClickPositionIsInThousandthsWithinTheButton)
{
    EXPECT_EQ(CKtvPokerTableBetAmounts::PositionInThousandths(150, 100, 200), 500);
    EXPECT_EQ(CKtvPokerTableBetAmounts::PositionInThousandths(100, 100, 200), 0);
    EXPECT_EQ(CKtvPokerTableBetAmounts::PositionInThousandths(200, 100, 200), 1000);
    EXPECT_EQ(CKtvPokerTableBetAmounts::PositionInThousandths(133, 100, 200), 330);
    // Outside the button and a button of no size.
    EXPECT_EQ(CKtvPokerTableBetAmounts::PositionInThousandths(50, 100, 200), 0);
    EXPECT_EQ(CKtvPokerTableBetAmounts::PositionInThousandths(900, 100, 200), 1000);
    EXPECT_EQ(CKtvPokerTableBetAmounts::PositionInThousandths(100, 100, 100), 0);
    EXPECT_EQ(CKtvPokerTableBetAmounts::PositionInThousandths(0, 100, 50), 0);
}
