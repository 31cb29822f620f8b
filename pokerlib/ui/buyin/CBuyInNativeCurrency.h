#pragma once
// Whether a buy-in is also shown in the player's own currency, and how much that is: only Swedish players with a
// krona balance and Danish players with a krone balance, and only with a usable rate (euros per native unit).

#include <cstdint>

#include "shared/text/TKtvString.h"

namespace ktvpokerlib {

class IKtvPokerDBBalanceTable;
class IKtvPokerTokenData;

class CBuyInNativeCurrency {
public:
    // SE with SEK, DK with DKK.
    static bool IsNativeCurrencyPlayer(const TKtvString<char>& strJurisdiction, const TKtvString<char>& strCurrency);
    // The amount divided by the rate, truncated; false for a rate of 0 or below, not finite, or a result no int64
    // holds.
    static bool NativeTotal(int64_t nTotal, double dRate, int64_t& nNativeOut);
    // Both of the above from the player's token data and balance; false when either table is missing.
    static bool NativeAmountForPlayer(IKtvPokerTokenData* pTokenData, IKtvPokerDBBalanceTable* pBalance,
                                      int64_t nTotal, int64_t& nNativeOut);
};

} // namespace ktvpokerlib
