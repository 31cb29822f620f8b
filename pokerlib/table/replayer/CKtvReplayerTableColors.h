#pragma once
// The felt colours of a replayed multiplier sit-and-go hand: the ratio key of its prize pool to its buy-in, the
// colour pairs of the replayer's "zentrixTableColors" definition block and of the theme's "zentrixData"
// property. Every value is read kind-checked; no state.

#include <cstdint>
#include <optional>

#include "pokerlib/db/tables/tournaments/IKtvPokerDBHandHistoryTable.h"
#include "shared/text/TKtvString.h"
#include "shared/variant/CKtvVariant.h"

namespace ktvpokerlib {

class CKtvReplayerTableColors {
public:
    using CHandMessageHistory = IKtvPokerDBHandHistoryTable::CHandMessageHistory;

    static constexpr uint32_t kDefaultHighlight = 0xff3fa9b0u;
    static constexpr uint32_t kDefaultLabels = 0x99266d77u;

    // Prize pool × 100 / buy-in as decimal text; empty when either is below 1 or the result leaves int32.
    static std::optional<TKtvString<char>> RatioKey(int64_t llPrizePool, int64_t llBuyIn);
    // Sets both colours from a list of one or two colour values; false (nothing set) for anything else.
    static bool ApplyColourPair(const CKtvVariant* pPair, CHandMessageHistory& hand);
    // The colours of a downloaded hand from the definition block (null: no block, nothing happens); the defaults
    // when nothing matches; the ticket label when its background is listed.
    static void ApplyDefinitionColours(const CKtvVariant* pBlock, CHandMessageHistory& hand);
    // The theme's replacement of the background and, for a hand without colours, its colour pair.
    static void ApplyThemeData(const CKtvVariant& zentrixData, CHandMessageHistory& hand);
};

} // namespace ktvpokerlib
