#pragma once
// Amounts in cents as the player types them and as the amount box shows them: exact decimal text (a sign, digits,
// one '.' or ',' and cents truncated after two fraction digits), never through binary floating point.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ktvpokerlib {

class CKtvBuyInAmountText {
public:
    // The cents of the text ("12,5" 1250, "0.29" 29, "-3" -300, surrounding blanks allowed); nothing for an empty
    // text, a second separator, any other character or no digit at all. Amounts beyond the 64-bit range saturate.
    static std::optional<int64_t> ParseCents(std::string_view text);
    // "12" for 1200, "12.50" for 1250, "-0.05" for -5: whole units without decimals, else two decimals.
    static std::string EditText(int64_t nCents);
};

} // namespace ktvpokerlib
