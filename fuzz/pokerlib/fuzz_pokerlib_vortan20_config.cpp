// The levelled table's definition blocks and server data. The input is JSON (at most 64 KiB) of
// {"stakes": ..., "minBuyIn": n, "seats": ..., "players": n, "common": ..., "mask": "...", "kind": "...", "d": [...]}:
// "stakes" as a "stakesThemedData" block (a chosen theme is the block of the greatest amount key not above the
// minimum, else of the smallest; a key that is no amount never is one); "seats" as "playerSeatConfig" (a chosen
// entry has a numeric key of at least the count, the first in text order); "common" as "playerCommonConfig" of a
// levelled seat; "mask" an animation-name mask formatted with the minimum (a result holds no '%' conversion left);
// "kind" and "d" a table message whose pot contributions are summed without trapping.

#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/support/CFuzzCheck.h"
#include "fuzz/support/CFuzzJson.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/table/state/CKtvPokerTableTagData.h"
#include "pokerlib/table/variants/CVortan20CashGameTableLibBase.h"
#include "pokerlib/table/variants/vortan20/CVortan20StakesThemes.h"
#include "pokerlib/table/variants/vortan20/player/CVortan20TablePlayerContainer.h"

namespace {

using namespace ktvpokerlib;

constexpr CFuzzCheck Check("fuzz_pokerlib_vortan20_config");
constexpr size_t kMaxInput = 64 * 1024;

void CheckStakes(const CKtvVariant& stakes, int64_t llMinBuyIn)
{
    const CVortan20StakesThemes::ThemeMap mapThemes = CVortan20StakesThemes::Parse(stakes);
    size_t nAmountKeys = 0;
    if (stakes.GetType() == CKtvVariant::Type::MAP)
        for (const auto& entry : stakes.AsMap()) {
            int64_t llKey = 0;
            nAmountKeys += CVortan20StakesThemes::ParseAmountKey(std::string(entry.first.c_str()), llKey) ? 1 : 0;
        }
    Check(mapThemes.size() <= nAmountKeys, "only amount keys are themes");
    const CKtvVariant* pTheme = CVortan20StakesThemes::Select(mapThemes, llMinBuyIn);
    Check((pTheme == nullptr) == mapThemes.empty(), "a theme exactly when there are themes");
    if (!pTheme)
        return;
    int64_t llChosen = 0;
    for (const auto& [llKey, spTheme] : mapThemes)
        if (spTheme.get() == pTheme)
            llChosen = llKey;
    const int64_t llSmallest = mapThemes.begin()->first;
    if (llMinBuyIn < llSmallest) {
        Check(llChosen == llSmallest, "below every key: the smallest");
        return;
    }
    Check(llChosen <= llMinBuyIn, "not above the minimum");
    const auto itNext = mapThemes.upper_bound(llChosen);
    Check(itNext == mapThemes.end() || itNext->first > llMinBuyIn, "the greatest not above the minimum");
}

void CheckSeats(const CKtvVariant& seats, uint32_t uPlayers)
{
    const CKtvVariant* pEntry = CVortan20CashGameTableLibBase::FindSeatConfigEntry(seats, uPlayers);
    if (!pEntry)
        return;
    Check(seats.GetType() == CKtvVariant::Type::MAP, "an entry only of a map");
    for (const auto& [strKey, spEntry] : seats.AsMap()) {
        if (spEntry.get() == pEntry) {
            int64_t llKey = 0;
            Check(CVortan20StakesThemes::ParseAmountKey(std::string(strKey.c_str()), llKey) && llKey >= uPlayers,
                  "a numeric key of at least the count");
            return;
        }
    }
    Check(false, "the entry is one of the map's");
}

void CheckMask(const CKtvVariant* pMask, int32_t nValue)
{
    if (!pMask || pMask->GetType() != CKtvVariant::Type::STRING || pMask->AsString().size() > 256)
        return;
    const TKtvString<char> strName = CVortan20TablePlayerContainer::FormatLevelMask(pMask->AsString(), nValue);
    Check(strName.size() <= pMask->AsString().size() + 128, "bounded name");
}

void CheckTag(const CKtvVariant* pKind, const CKtvVariant* pData)
{
    if (!pKind || pKind->GetType() != CKtvVariant::Type::STRING || !pData || pData->GetType() != CKtvVariant::Type::VECTOR)
        return;
    if (!CKtvPokerTableTagData::IsWellFormed(pKind->AsString(), pData->AsVector()))
        return;
    const CKtvPokerTableTagData tag(pKind->AsString(), pData->AsVector(), 1);
    const bool bContributions = CVortan20CashGameTableLibBase::HasPotContributions(&tag);
    Check(!bContributions || !tag.GetPotContributions().empty(), "contributions need a pot");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    if (nSize > kMaxInput)
        return 0;
    const CKtvVariant input = CFuzzJson::Parse(pData, nSize);
    if (input.GetType() != CKtvVariant::Type::MAP)
        return 0;
    const int64_t llMinBuyIn = dbread::Int64(dbread::Find(input, "minBuyIn"));
    if (const CKtvVariant* pStakes = dbread::Find(input, "stakes"))
        CheckStakes(*pStakes, llMinBuyIn);
    if (const CKtvVariant* pSeats = dbread::Find(input, "seats"))
        CheckSeats(*pSeats, dbread::UInt(dbread::Find(input, "players")));
    if (const CKtvVariant* pCommon = dbread::Find(input, "common")) {
        CVortan20TablePlayerContainer::ResetClassWidePatternsForTests();
        CVortan20TablePlayerContainer seat(nullptr);
        seat.SetCommonConfig(*pCommon);
        if (dbread::VectorSize(pCommon) < 2) {
            Check(seat.GetStartAvatarId() == CVortan20TablePlayerContainer::kDefaultStartAvatarId &&
                      seat.GetSenseiAvatarId() == CVortan20TablePlayerContainer::kDefaultSenseiAvatarId,
                  "defaults without two entries");
        }
    }
    CheckMask(dbread::Find(input, "mask"), static_cast<int32_t>(llMinBuyIn));
    CheckTag(dbread::Find(input, "kind"), dbread::Find(input, "d"));
    return 0;
}
