#pragma once
// What a table is, by the parameters it was opened with: chip-count, spectating, queued, pot limit, the kind its
// state is told, its promotions filter; and how its amounts are shown (big blinds or the currency formatter).

#include <cstdint>
#include <optional>

#include "pokerlib/db/PokerTableTypes.h"
#include "pokerlib/services/promotions/SPromotionServiceFilter.h"
#include "pokerlib/table/IKtvPokerTable.h"
#include "shared/text/TKtvString.h"

namespace ktvpokerlib {

class CKtvPokerCurrencyFormatter;
class CKtvPokerTableSettingsCache;

class CKtvPokerTableRules {
public:
    using Parameters = IKtvPokerTable::CPokerTableParameters;

    // Tournament chips rather than money: a tournament, a sit-and-go queue or a sit-and-go tournament.
    static bool IsChipCountTable(const Parameters& params);
    // Railing or replaying a hand.
    static bool IsSpectatingTable(const Parameters& params);
    // Exactly "PL".
    static bool IsPotLimitGameType(const Parameters& params);
    // No server table yet, and a sit-and-go or cash-game id: only a queue entry.
    static bool CanCloseQueuedTable(const Parameters& params);
    // The kind the table state is told at creation; none when the parameters name no game.
    static std::optional<ePokerTableTypes> StateTableType(const Parameters& params);
    // The game id by cash game, sit-and-go, then tournament (low 32 bits); the caller's value when none. The
    // table kind is the state's kind. Always true.
    static bool FillPromotionServiceFilter(const Parameters* pParams, int32_t nStateTableType,
                                           SPromotionServiceFilter& filter);

    // The big-blind user setting of the table's kind; the table's own toggle decides unless ignored or the
    // setting is off. Without a settings cache the setting reads off.
    static bool IsShowValuesInBBUnits(const CKtvPokerTableSettingsCache* pSettings, bool bChipCountTable,
                                      bool bToggle, bool bIgnoreToggle);

    // What FormatMoney needs to know of the table.
    struct SMoneyContext {
        bool bChipCountTable = false;
        bool bStateTournament = false; // the state's IsTournamentTable
        bool bRailing = false;
        bool bShowInBB = false;        // IsShowValuesInBBUnits(false)
        int64_t nCachedBigBlind = 0;
        CKtvPokerCurrencyFormatter* pFormatter = nullptr;
    };
    // Big blinds where the special format asks and a big blind is known, else the currency formatter (empty
    // without one).
    static TKtvString<char> FormatMoney(const SMoneyContext& context, int64_t nAmount, eMoneyFormat eFormat,
                                        IKtvPokerTable::eSpecialChipsFormat eSpecial);
};

} // namespace ktvpokerlib
