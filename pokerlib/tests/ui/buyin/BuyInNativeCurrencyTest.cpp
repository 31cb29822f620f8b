// The native amount of a buy-in: only Swedish krona and Danish krone players, only with a usable rate, and only
// when the result fits; the player's tables are read through the token data and the balance.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>

#include "pokerlib/tests/support/CFakeHelpersDatabase.h"
#include "pokerlib/ui/buyin/CBuyInNativeCurrency.h"

using ktvpokerlib::CBuyInNativeCurrency;

namespace {

TEST(BuyInNativeCurrencyTest, TheNativeAmountNeedsTheJurisdictionsCurrencyAndARateAboveZero)
{
    struct SCase {
        const char* pszJurisdiction;
        const char* pszCurrency;
        int64_t llTotal;
        double dRate;
        std::optional<int64_t> llNative;
    } const cases[] = {
        {"SE", "SEK", 1100, 0.1, 11000},
        {"DK", "DKK", 999, 2.0, 499},
        {"SE", "DKK", 1100, 0.1, std::nullopt},
        {"DK", "SEK", 1100, 0.1, std::nullopt},
        {"", "SEK", 1100, 0.1, std::nullopt},
        {"SE", "SEK", 1100, 0.0, std::nullopt},
        {"SE", "SEK", 1100, -2.0, std::nullopt},
        {"SE", "SEK", 1100, std::nan(""), std::nullopt},
        {"SE", "SEK", 1100, std::numeric_limits<double>::infinity(), std::nullopt},
        {"SE", "SEK", std::numeric_limits<int64_t>::max(), 1e-300, std::nullopt},
        {"SE", "SEK", -1100, 0.5, -2200},
    };
    for (const SCase& c : cases) {
        ktvpokertest::CJurisdictionTokenData token;
        ktvpokertest::CFakeBalanceTable balance;
        token.m_strJurisdiction = c.pszJurisdiction;
        balance.m_strCurrency = c.pszCurrency;
        balance.m_dRate = c.dRate;
        int64_t llNative = 0;
        const bool bNative = CBuyInNativeCurrency::NativeAmountForPlayer(&token, &balance, c.llTotal, llNative);
        EXPECT_EQ(bNative ? std::optional<int64_t>(llNative) : std::nullopt, c.llNative)
            << c.pszJurisdiction << " " << c.pszCurrency << " " << c.llTotal << " / " << c.dRate;
    }
    int64_t llNative = 0;
    EXPECT_FALSE(CBuyInNativeCurrency::NativeAmountForPlayer(nullptr, nullptr, 1100, llNative));
}

} // namespace
