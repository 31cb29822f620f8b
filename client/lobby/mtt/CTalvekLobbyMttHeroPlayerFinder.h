#pragma once
// Finds the local player among a tournament's players: the first record whose alias is the profile's nickname,
// else the first of the profile's aliases (in their order) that plays, else the first expired profile still valid
// (its expiry later than now) that plays. One rule for every place that looks for the hero.

#include <cstdint>

#include "shared/variant/CKtvVariant.h"

namespace ktvpokerlib {
class IKtvPokerDBPlayerProfileTable;
}

class CTalvekLobbyMttHeroPlayerFinder {
public:
    // The index of the hero's record in the players vector, or -1 (no profile table, no vector, no match).
    static int Find(ktvpokerlib::IKtvPokerDBPlayerProfileTable* pProfile, const CKtvVariant::VariantVector* pPlayers,
                    int64_t llNow);
    // The first record whose alias is the text, or -1.
    static int FindAlias(const CKtvVariant::VariantVector& vecPlayers, const TKtvString<char>& strAlias);
};
