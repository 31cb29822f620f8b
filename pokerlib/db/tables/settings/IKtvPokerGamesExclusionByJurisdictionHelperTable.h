#pragma once
// Whether a kind of game, one game or a described game may be offered under a jurisdiction's rules (true) or is
// excluded (false). Any thread. The operations beyond the filter check answer as a table without rules would, so a
// reader of filters alone may stand in for it.

#include <cstdint>

#include "pokerlib/db/PokerTableTypes.h"
#include "shared/text/TKtvString.h"
#include "shared/variant/CKtvVariant.h"

namespace ktvpokerlib {

class IKtvPokerGamesExclusionByJurisdictionHelperTable {
public:
    static constexpr const char* IID = "56370d6c-dbf7-4cc9-bcc2-761012fc9dbc";

    virtual ~IKtvPokerGamesExclusionByJurisdictionHelperTable() = default;

    // Under the player's jurisdiction and the rules of every jurisdiction ("ALL").
    virtual bool IsGameTypeActive(ePokerTableTypes) { return true; }
    // True when the game the value describes is active for the user's jurisdiction.
    virtual bool IsGameActiveByFilterValue(const CKtvVariant& filterValue) = 0;
    // The game id 0 checks the type only.
    virtual bool IsGameActive(ePokerTableTypes, uint64_t) { return true; }
    // The same under the given jurisdiction (and "ALL"), never the player's.
    virtual bool IsGameTypeActiveByJurisdiction(const TKtvString<char>&, ePokerTableTypes) { return true; }
    virtual bool IsGameActiveByFilterValueByJurisdiction(const TKtvString<char>&, const CKtvVariant&) { return true; }
    virtual bool IsGameActiveByJurisdiction(const TKtvString<char>&, ePokerTableTypes, uint64_t) { return true; }
    // Selects the player's jurisdiction; no effect before exclusion data arrived.
    virtual void SetCurrentJurisdiction(const TKtvString<char>&) {}
    // Takes a copy of the "gamesExclusionByJurisdiction" map; null or not a map is ignored.
    virtual void UpdateExclusionsData(const CKtvVariant*) {}
    // Forgets the player's jurisdiction; the rules of every jurisdiction stay.
    virtual void Reset() {}
};

} // namespace ktvpokerlib
