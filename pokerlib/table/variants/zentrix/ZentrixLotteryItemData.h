#pragma once
// The prize record of one mode of the multiplier draw and the readers the draw and its table share: the record
// from a mode map, and the colour list a colour map holds for a sit-and-go queue.

#include <cstdint>
#include <memory>
#include <vector>

class CKtvVariant;

namespace ktvpokerlib {

class CKtvPokerSNGQueueRecord;

struct __SZentrixLotteryItemData__ {
    int64_t llValuePerWinner = 0;
    int64_t llTotalValue = 0;
    int32_t nPrizeType = 0;
    int32_t nMainPrizeCount = 1;
    bool bTicketPrize = false;
};

// Fills the record from a mode map ("value", or the sum of "prizes"[i]."prize"."value"; "prizetype",
// "mainprizeCount"); false, with the record unchanged, when there is no mode or its total is not above 0.
bool GetZentrixLotteryItemData(const CKtvVariant* pMode, __SZentrixLotteryItemData__& data);
bool GetZentrixLotteryItemData(const std::shared_ptr<CKtvVariant>& spMode, __SZentrixLotteryItemData__& data);

// Replaces the colours by the list the map holds for the queue (first tag with an entry, then the sub-variant or
// the entry's "default", else the map's "default"); leaves them when nothing usable is found.
void FillZentrixLotteryColorsArray(const CKtvVariant* pMap, const CKtvPokerSNGQueueRecord* pRecord,
                                   std::vector<uint32_t>& vecColors);

} // namespace ktvpokerlib
