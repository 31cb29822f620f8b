#pragma once
// What the elimination widgets read of one elimination item ("loser", "winners", "value", "draw"): the winners'
// aliases, the loser, the amounts in the currency formatter's form and the item's text by a language key.

#include <cstdint>

#include "shared/text/TKtvString.h"
#include "shared/variant/CKtvVariant.h"

namespace ktvpokerlib {

class CMttJpPkoEliminationItem {
public:
    using Str = TKtvString<char>;
    static constexpr const char* KEY_ELIMINATION = "mttJpPkoEliminationPopup.text.eliminationData";
    static constexpr const char* KEY_ELIMINATED_SELF = "mttJpPkoEliminationPopup.text.eliminatedSelfData";

    // The "alias" of each winner that has one, joined by ", ".
    static Str WinnersText(const CKtvVariant& item);
    // Whether any winner has "tourwin" true.
    static bool AnyTourWin(const CKtvVariant& item);
    // The loser's "alias", empty without one.
    static Str LoserText(const CKtvVariant& item);
    // An amount by the application's currency formatter (grouped), in decimal without one.
    static Str FormatAmount(int64_t nAmount);
    // The language text of the key with "{0}" the winners, "{1}" the amount and "{2}" the loser; empty when the
    // key has no text.
    static Str Compose(const char* pszKey, const CKtvVariant& item, const Str& strAmount);
};

} // namespace ktvpokerlib
