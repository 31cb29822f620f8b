#pragma once
// Reading and changing the user-defined bet buttons ("betButtonsSetup"): entries by game kind and tab, each two
// rows of values read kind-checked; a value is only replaced at an index its row holds, rows never change length.

#include "shared/text/TKtvString.h"
#include "shared/variant/CKtvVariant.h"

namespace libzarn {
class CLangLocalizer;
}

class CBetButtonsSetup {
public:
    static constexpr int GAME_KINDS = 2;
    static constexpr int ROWS = 2;
    static constexpr int BUTTONS = 4;
    static constexpr double MIN_BB_VALUE = 2.0;

    // "cgNL", "cgPL", "tourNL" or "tourPL": game kind 0 cash games, 1 tournaments; tab 0 no-limit, else pot-limit.
    static TKtvString<char> EntryKey(int nGameKind, int nTab);
    // The entry when it is a vector of exactly two rows (vectors), else null.
    static const CKtvVariant* Entry(const CKtvVariant& setup, const TKtvString<char>& strKey);
    // The row's value at the index when the row is a vector that holds it, else null.
    static const CKtvVariant* Value(const CKtvVariant* pEntry, int nRow, int nIndex);
    // Replaces one held element by a copy of the value; false (nothing changed) when the entry or the index is
    // not held.
    static bool StoreValue(CKtvVariant& setup, const TKtvString<char>& strKey, int nRow, int nIndex,
                           const CKtvVariant& value);
    // Puts a copy of the default's entry under the key; false when the default has no such entry.
    static bool ResetEntry(CKtvVariant& setup, const CKtvVariant& defaults, const TKtvString<char>& strKey);
    // A button's label: a multiple of the big blind in row 0 ("2.5BB"), a pot percentage in row 1 ("75%"), the
    // localised min, pot and all-in texts for -1, -2, -3; empty for anything else (texts, maps, 0).
    static TKtvString<char> Label(const CKtvVariant* pValue, int nRow, libzarn::CLangLocalizer* pLocalizer);
    // A positive value as the bet value popup's custom button shows it: per cent or big blinds; empty otherwise.
    static TKtvString<char> CustomText(double dValue, bool bPercent);
    // The value as a number; false for anything that is not a number.
    static bool NumberOf(const CKtvVariant* pValue, double& dOut);
};
