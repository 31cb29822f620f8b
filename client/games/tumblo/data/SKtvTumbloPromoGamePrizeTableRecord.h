#pragma once
// One step of a flip tier's prize ladder as the login answer gave it: its 1-based position, the prize text and its
// two display lines, and the prize's payout attributes; valid only when the server filled it.

#include <cstdint>

#include "shared/text/TKtvString.h"

namespace ketra_tumblo {

struct SKtvTumbloPromoGamePrizeTableRecord {
    int32_t nPosition = -1;
    bool bValid = false;
    TKtvString<char> strName;
    TKtvString<char> strMainName;
    TKtvString<char> strRestName;
    TKtvString<char> strPayoutType;
    TKtvString<char> strTemplateName;
};

} // namespace ketra_tumblo
