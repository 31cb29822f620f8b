/*
 * Fills the background and text colours of a hand record from two variant trees, the definition
 * block and the theme data. Both Apply paths build the same ratio key, look it up under the
 * background id and pass the pair they find to ApplyColourPair. They differ in when they step
 * aside: the definition path when both colours are already set, the theme path when either one is.
 */
#include "pokerlib/table/replayer/CKtvReplayerTableColors.h"

#include <limits>
#include <string>

#include "pokerlib/db/DBValueReaders.h"

namespace ktvpokerlib {

namespace {

bool IsMap(const CKtvVariant* p)
{
    return p && p->GetType() == CKtvVariant::Type::MAP;
}

// Kinds 1 to 9: the integer and real kinds.
bool IsNumber(const CKtvVariant* p)
{
    const int32_t nKind = p ? static_cast<int32_t>(p->GetType()) : 0;
    return nKind >= static_cast<int32_t>(CKtvVariant::Type::BYTE) && nKind <= static_cast<int32_t>(CKtvVariant::Type::DOUBLE);
}

uint32_t ColourValue(const CKtvVariant& value)
{
    // Keeps the low 32 bits, so a colour stored as a negative integer keeps its pattern: -1
    // becomes 0xffffffff.
    return static_cast<uint32_t>(static_cast<uint64_t>(dbread::Int64(&value)));
}

// Accepts null and non-map input, so lookups can be nested and a miss at one level simply ends in
// null.
const CKtvVariant* Entry(const CKtvVariant* pMap, const TKtvString<char>& strKey)
{
    return IsMap(pMap) ? dbread::Find(*pMap, strKey.c_str()) : nullptr;
}

TKtvString<char> Decimal(int64_t n)
{
    return TKtvString<char>(std::to_string(n).c_str());
}

} // namespace

std::optional<TKtvString<char>> CKtvReplayerTableColors::RatioKey(int64_t llPrizePool, int64_t llBuyIn)
{
    if (llPrizePool < 1 || llBuyIn < 1)
        return std::nullopt;
    int64_t llScaled = 0;
    if (__builtin_mul_overflow(llPrizePool, int64_t{100}, &llScaled))
        return std::nullopt;
    // A pool of 3000 with a buy-in of 1000 gives the key "300"; the division truncates, so 1000
    // over 300 gives "333".
    const int64_t llRatio = llScaled / llBuyIn;
    if (llRatio > std::numeric_limits<int32_t>::max())
        return std::nullopt;
    return Decimal(llRatio);
}

bool CKtvReplayerTableColors::ApplyColourPair(const CKtvVariant* pPair, CHandMessageHistory& hand)
{
    if (!pPair || pPair->GetType() != CKtvVariant::Type::VECTOR)
        return false;
    const CKtvVariant::VariantVector& vec = pPair->AsVector();
    if (vec.empty() || !vec[0] || !IsNumber(vec[0].get()))
        return false;
    // A missing or non-numeric second value falls back to the first, giving both colours the same
    // value.
    const CKtvVariant* pSecond = vec.size() > 1 && vec[1] && IsNumber(vec[1].get()) ? vec[1].get() : vec[0].get();
    hand.m_uTableBackColour = ColourValue(*vec[0]);
    hand.m_uTableBackTextColour = ColourValue(*pSecond);
    return true;
}

void CKtvReplayerTableColors::ApplyDefinitionColours(const CKtvVariant* pBlock, CHandMessageHistory& hand)
{
    if (hand.m_uTableBackColour != 0 && hand.m_uTableBackTextColour != 0)
        return;
    const std::optional<TKtvString<char>> optKey = RatioKey(hand.m_llPrizePool, hand.m_llBuyIn);
    // Without a ratio key neither the defaults nor the ticket label below are applied.
    if (!optKey || !pBlock)
        return;
    const TKtvString<char> strBackground = Decimal(hand.m_iBackgroundId);
    const CKtvVariant* pFound = nullptr;
    // The most specific entry wins. For background 7 and ratio 300 the order is: 300 under
    // background 7, "default" under background 7, 300 at the top of the block, then the block's
    // own "default".
    if (hand.m_iBackgroundId > 0) {
        const CKtvVariant* pPerBackground = Entry(Entry(pBlock, "backgrounds"), strBackground);
        pFound = Entry(pPerBackground, *optKey);
        if (!pFound)
            pFound = Entry(pPerBackground, "default");
    }
    if (!pFound)
        pFound = Entry(pBlock, *optKey);
    if (!pFound)
        pFound = Entry(pBlock, "default");
    if (pFound && pFound->GetType() == CKtvVariant::Type::VECTOR) {
        ApplyColourPair(pFound, hand);
    } else {
        hand.m_uTableBackColour = kDefaultHighlight;
        hand.m_uTableBackTextColour = kDefaultLabels;
    }
    const CKtvVariant* pTicketBackgrounds = Entry(pBlock, "backgroundsWithTicketLabel");
    if (!pTicketBackgrounds || pTicketBackgrounds->GetType() != CKtvVariant::Type::VECTOR)
        return;
    // The flag is only ever raised here; a background that is not listed leaves it as it was.
    for (const auto& spId : pTicketBackgrounds->AsVector())
        if (spId && IsNumber(spId.get()) && dbread::Int64(spId.get()) == hand.m_iBackgroundId)
            hand.m_bMainPrize = true;
}

void CKtvReplayerTableColors::ApplyThemeData(const CKtvVariant& zentrixData, CHandMessageHistory& hand)
{
    if (hand.m_iBackgroundId <= 0)
        return;
    // The replacement comes first because the colour codes below are looked up under the new
    // background id.
    const CKtvVariant* pReplacement = Entry(Entry(&zentrixData, "backgroundReplacement"), Decimal(hand.m_iBackgroundId));
    if (IsNumber(pReplacement)) {
        const int64_t llId = dbread::Int64(pReplacement);
        // Checked before narrowing; an id outside int32 leaves the background unchanged.
        if (llId >= std::numeric_limits<int32_t>::min() && llId <= std::numeric_limits<int32_t>::max())
            hand.m_iBackgroundId = static_cast<int32_t>(llId);
    }
    if (hand.m_uTableBackColour != 0 || hand.m_uTableBackTextColour != 0 || hand.m_iBackgroundId < 1)
        return;
    const std::optional<TKtvString<char>> optKey = RatioKey(hand.m_llPrizePool, hand.m_llBuyIn);
    if (!optKey)
        return;
    const CKtvVariant* pCodes = Entry(Entry(&zentrixData, "tableColorCodes"), Decimal(hand.m_iBackgroundId));
    ApplyColourPair(Entry(pCodes, *optKey), hand);
}

} // namespace ktvpokerlib
