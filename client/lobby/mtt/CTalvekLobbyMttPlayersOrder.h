#pragma once
// The orders of the players list: what a player sorts by under each of the five keys (taken once per sort) and
// the strict weak order on those keys. Bounties and levels of 0 or less have no value and sort after the others
// ascending and before them descending, so that read from the end they stay at the bottom both ways.

#include <cstdint>

#include "shared/text/TKtvString.h"
#include "shared/variant/CKtvVariant.h"

class CTalvekLobbyMttPlayersOrder {
public:
    enum eSortKey : int { SORT_BY_CHIPS = 0, SORT_BY_ALIAS = 1, SORT_BY_BOUNTY = 2, SORT_BY_LEVEL = 3,
                          SORT_BY_CHIPS_RISING = 4 };

    struct SKey {
        int64_t llChips = 0;
        int64_t llPosition = 0;
        int64_t llFinished = -1;
        // Bounty or level; only above 0 is it a value.
        int64_t llValue = 0;
        TKtvString<char> strAlias;
    };

    static bool IsSortKey(int nKey) { return nKey >= SORT_BY_CHIPS && nKey <= SORT_BY_CHIPS_RISING; }
    // The player's key for the sort key; a record that is not a vector has the default key.
    static SKey MakeKey(const CKtvVariant* pPlayer, int nSortKey);
    // Whether a comes before b.
    static bool Less(const SKey& a, const SKey& b, int nSortKey, bool bAscending);
    // "bounties" of the aux map, 0 without one.
    static int64_t Bounty(const CKtvVariant::VariantVector& vecPlayer);
    // "mpko"."level" of the aux map (at most INT_MAX); -1 for a finished player, no level or a negative one.
    static int BountyLevel(const CKtvVariant::VariantVector& vecPlayer);
    // The player's field, null past its end.
    static const CKtvVariant* Field(const CKtvVariant::VariantVector& vecPlayer, int32_t nIndex)
    {
        return static_cast<size_t>(nIndex) < vecPlayer.size() ? vecPlayer[nIndex].get() : nullptr;
    }
};
