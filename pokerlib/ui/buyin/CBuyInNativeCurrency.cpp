/*
 * Converts a buy-in total into the player's native currency when jurisdiction and balance currency
 * belong together. NativeAmountForPlayer checks the pairing first and then leaves the arithmetic
 * to NativeTotal.
 */
#include "pokerlib/ui/buyin/CBuyInNativeCurrency.h"

#include <cmath>

#include "pokerlib/db/tables/account/IKtvPokerDBBalanceTable.h"
#include "pokerlib/db/tables/account/IKtvPokerTokenData.h"

namespace ktvpokerlib {

bool CBuyInNativeCurrency::IsNativeCurrencyPlayer(const TKtvString<char>& strJurisdiction,
                                                  const TKtvString<char>& strCurrency)
{
    return (strJurisdiction == "SE" && strCurrency == "SEK") || (strJurisdiction == "DK" && strCurrency == "DKK");
}

bool CBuyInNativeCurrency::NativeTotal(int64_t nTotal, double dRate, int64_t& nNativeOut)
{
    // The negated comparison also refuses NaN, for which a plain dRate <= 0.0 would be false.
    if (!(dRate > 0.0) || !std::isfinite(dRate))
        return false;
    // A total of 1000 at a rate of 0.125 gives 8000; -7 at 2.0 gives -3, since trunc rounds toward
    // zero.
    const double dNative = std::trunc(static_cast<double>(nTotal) / dRate);
    // 2^63 as a double: every double below it (and at or above its negative) converts exactly.
    constexpr double LIMIT = 9223372036854775808.0;
    // Casting a double outside the int64 range is undefined behaviour, so this test must precede
    // the cast.
    if (!std::isfinite(dNative) || dNative >= LIMIT || dNative < -LIMIT)
        return false;
    nNativeOut = static_cast<int64_t>(dNative);
    return true;
}

bool CBuyInNativeCurrency::NativeAmountForPlayer(IKtvPokerTokenData* pTokenData, IKtvPokerDBBalanceTable* pBalance,
                                                 int64_t nTotal, int64_t& nNativeOut)
{
    if (!pTokenData || !pBalance || !IsNativeCurrencyPlayer(pTokenData->GetJurisdiction(), pBalance->GetCurrency()))
        return false;
    return NativeTotal(nTotal, pBalance->GetCurrencyRate(), nNativeOut);
}

} // namespace ktvpokerlib
