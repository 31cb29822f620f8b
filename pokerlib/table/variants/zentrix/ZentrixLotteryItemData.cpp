/*
 * Turns variant maps into plain values for the multiplier draw: a prize record read from one mode,
 * and a colour list picked by the tags of a sit-and-go queue. Both readers check the shape of the
 * data before they write, so unusable input leaves the caller's output alone. Nothing is kept
 * between calls.
 */
#include "pokerlib/table/variants/zentrix/ZentrixLotteryItemData.h"

#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/tables/lobby/CKtvPokerSNGQueueRecord.h"
#include "shared/variant/CKtvVariant.h"

namespace ktvpokerlib {

namespace {

// The first tag that has an entry decides alone. With tags a and b, where a's entry is a map with
// neither the queue's sub-variant nor a "default", the result is the outer "default", even if b
// has a list.
const CKtvVariant* EntryForQueue(const CKtvVariant& map, const CKtvPokerSNGQueueRecord& record)
{
    for (const std::shared_ptr<CKtvVariant>& spTag : record.GetTags()) {
        if (!spTag)
            continue;
        const CKtvVariant* pEntry = dbread::Find(map, dbread::String(spTag.get()).c_str());
        if (!pEntry)
            continue;
        if (dbread::IsVector(pEntry))
            return pEntry;
        if (dbread::IsMap(pEntry)) {
            const TKtvString<char> strSub = record.GetGameSubVariant();
            const CKtvVariant* pSub = strSub.empty() ? nullptr : dbread::Find(*pEntry, strSub.c_str());
            if (pSub)
                return pSub;
            if (const CKtvVariant* pDefault = dbread::Find(*pEntry, "default"))
                return pDefault;
        }
        return dbread::Find(map, "default");
    }
    return dbread::Find(map, "default");
}

} // namespace

bool GetZentrixLotteryItemData(const CKtvVariant* pMode, __SZentrixLotteryItemData__& data)
{
    if (!dbread::IsMap(pMode))
        return false;
    // Starts from the record's own total, so a mode with neither "value" nor a "prizes" list keeps
    // a total that was set before.
    int64_t llTotal = data.llTotalValue;
    if (const CKtvVariant* pValue = dbread::Find(*pMode, "value")) {
        llTotal = dbread::Int64(pValue);
    } else if (const CKtvVariant* pPrizes = dbread::Find(*pMode, "prizes"); dbread::IsVector(pPrizes)) {
        llTotal = 0;
        for (const std::shared_ptr<CKtvVariant>& spEntry : pPrizes->AsVector()) {
            const CKtvVariant* pPrize = spEntry && dbread::IsMap(spEntry.get()) ? dbread::Find(*spEntry, "prize") : nullptr;
            const CKtvVariant* pValue = dbread::IsMap(pPrize) ? dbread::Find(*pPrize, "value") : nullptr;
            // Saturating: a server sum past the int64 range stays at its end rather than wrapping.
            if (pValue && __builtin_add_overflow(llTotal, dbread::Int64(pValue), &llTotal))
                llTotal = dbread::Int64(pValue) > 0 ? INT64_MAX : INT64_MIN;
        }
    }
    // Checked before the first write to data, so a rejected mode cannot leave the record half
    // filled.
    if (llTotal <= 0)
        return false;
    data.llTotalValue = llTotal;
    if (const CKtvVariant* pType = dbread::Find(*pMode, "prizetype"))
        data.nPrizeType = dbread::Int(pType);
    if (const CKtvVariant* pCount = dbread::Find(*pMode, "mainprizeCount"))
        data.nMainPrizeCount = dbread::Int(pCount);
    data.bTicketPrize = data.nPrizeType == 1 || data.nPrizeType == 2;
    // Integer division drops the remainder: a total of 1000 with 3 main prizes gives 333 each. A
    // count of 0, 1 or less gives the whole total and also keeps the division from a zero divisor.
    data.llValuePerWinner = data.nMainPrizeCount >= 2 ? llTotal / data.nMainPrizeCount : llTotal;
    return true;
}

bool GetZentrixLotteryItemData(const std::shared_ptr<CKtvVariant>& spMode, __SZentrixLotteryItemData__& data)
{
    return spMode && GetZentrixLotteryItemData(spMode.get(), data);
}

void FillZentrixLotteryColorsArray(const CKtvVariant* pMap, const CKtvPokerSNGQueueRecord* pRecord,
                                   std::vector<uint32_t>& vecColors)
{
    if (!dbread::IsMap(pMap) || !pRecord)
        return;
    const CKtvVariant* pList = EntryForQueue(*pMap, *pRecord);
    if (!dbread::IsVector(pList))
        return;
    // An empty list empties vecColors, whereas a missing list returned above and kept the old
    // colours.
    vecColors.assign(pList->AsVector().size(), 0);
    for (size_t i = 0; i < vecColors.size(); ++i)
        vecColors[i] = dbread::UInt(pList->AsVector()[i].get());
}

} // namespace ktvpokerlib
