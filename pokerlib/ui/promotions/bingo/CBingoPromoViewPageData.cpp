// The bingo page's view data: each tier item's texts, board, prize patterns and eligible games, the end time and
// the history area.

#include <algorithm>

#include "framework/assets/CLangLocalizer.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/images/IImage.h"
#include "framework/stage/IStage.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/services/promotions/IBingoPromotionProviderItem.h"
#include "pokerlib/services/textures/IKtvPokerTextureServices.h"
#include "pokerlib/ui/promotions/bingo/CBingoPromoViewPage.h"
#include "pokerlib/ui/promotions/pages/CPromotionPageObjects.h"
#include "shared/text/KtvStringUtils.h"

namespace ktvpokerlib {

namespace {

using Objects = CPromotionPageObjects;

} // namespace

// Builds a key from the page's language prefix and the tier number, then looks it up: with prefix
// "promo" and tier 2, "%s.tiername%d" becomes "promo.tiername2". pszFormat must take a string and
// then an int, in that order. Without a localizer, bGiveBackKey decides whether the caller gets
// the key itself or an empty text.
TKtvString<char> CBingoPromoViewPage::TierText(const char* pszFormat, int32_t nTier, bool bGiveBackKey) const
{
    const TKtvString<char> strKey = KtvFormatString(pszFormat, m_strLangIdPrefix.c_str(), nTier).c_str();
    if (!m_pLocalizer)
        return bGiveBackKey ? strKey : TKtvString<char>();
    return m_pLocalizer->GetText(strKey, bGiveBackKey);
}

// Repaints the end time and the tier items from the provider item, rebuilding the tier items first
// if their number no longer fits. The history area is not touched here;
// UpdateHistoryContainerVisibility handles it.
void CBingoPromoViewPage::UpdateViewData()
{
    if (!m_pCurrentSet || !m_pBingoItem)
        return;
    // Names and boards of one item must belong to one tier: the items follow the tiers count.
    if (!TierItemsMatchTiers()) {
        // The child patterns come as a list by orientation: entry 1 for orientation 2, entry 0 for
        // the rest. A missing or empty list passes nullptr on to BuildTierItems.
        const CKtvVariant* pAll = dbread::Find(m_pageConfiguration, "childrenPatterns");
        const int nOrientation = m_pCurrentSet->nOrientation;
        BuildTierItems(*m_pCurrentSet, nOrientation,
                       dbread::VectorSize(pAll) > 0 ? dbread::At(*pAll, nOrientation == 2 ? 1 : 0) : nullptr);
        // The selection holds indexes into the old tier items, so it can't outlive a rebuild. When
        // no rebuild happens it is kept, and the selected pattern stays painted after a data
        // update.
        m_nSelectedTierItem = -1;
        m_nSelectedPattern = -1;
    }
    const int32_t nTiers = std::max<int32_t>(m_pBingoItem->GetTiersCount(), 0);
    const int32_t nItems = static_cast<int32_t>(m_pCurrentSet->vecTiers.size());
    const int32_t nShown = std::min(nTiers, nItems);
    for (int32_t i = 0; i < nItems; ++i) {
        __STierDisplayObjectSet__& tier = m_pCurrentSet->vecTiers[static_cast<size_t>(i)];
        // Items run opposite to tiers: with 3 tiers, item 0 shows tier 2 and item 2 shows tier 0.
        // UpdatePokerCardsBoard works out the tier from the item count instead, so the two agree
        // only while both counts are equal.
        if (i < nShown)
            UpdateTierItem(tier, i, nTiers - 1 - i);
        else
            Objects::SetVisible(tier.spRoot.get(), false);
    }
    Objects::SetText(m_pCurrentSet->spEndTime.get(), Objects::ExpiryText(m_pBingoItem->GetPromotionProviderItemExpireDate()));
}

// Takes both numbers because they differ: nTierItem picks the display objects and is compared with
// the selection, while nTier is what the provider item and the text keys are asked for.
void CBingoPromoViewPage::UpdateTierItem(__STierDisplayObjectSet__& tier, int32_t nTierItem, int32_t nTier)
{
    Objects::SetText(tier.spTierName.get(), TierText("%s.tiername%d", nTier, false));
    Objects::SetText(tier.spHandsLeft.get(), std::to_string(m_pBingoItem->GetHandsLeftCount(nTier)).c_str());
    const int64_t llCap = m_pBingoItem->GetDailyCapValue(nTier);
    // The cap value packs two 32-bit numbers: the low half is the current count, the high half the
    // cap. 0x0000000500000002 gives "2/5". The shift is done on an unsigned value so that no sign
    // bits are drawn in, and a cap of 0 or less leaves the text empty.
    const int32_t nActive = static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(llCap) & 0xffffffffu));
    const int32_t nCap = static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(llCap) >> 32));
    Objects::SetText(tier.spDailyCap.get(),
                     nCap > 0 ? TKtvString<char>(KtvFormatString("%d/%d", nActive, nCap).c_str()) : TKtvString<char>());
    Objects::SetVisible(tier.spExpired.get(), m_pBingoItem->IsDailyCapReached(nTier));
    // Passing the selected pattern on for its own tier item keeps a pointed-at or tapped pattern
    // on the board through a refresh; other items get -1, the plain board.
    UpdatePokerCardsBoard(nTierItem, nTierItem == m_nSelectedTierItem ? m_nSelectedPattern : -1);
    UpdatePatterns(tier, nTier);
    Objects::SetText(tier.spEligibleZentrix.get(), TierText("%s.eligibleGamesZentrix%d", nTier, true));
    Objects::SetText(tier.spEligibleCashGames.get(), TierText("%s.eligibleGamesCashGame%d", nTier, true));
    Objects::SetText(tier.spEligibleMtt.get(), TierText("%s.eligibleGamesMtt%d", nTier, true));
    Objects::SetVisible(tier.spRoot.get(), true);
}

// Goes through the pattern objects the layout has, not through the provider's patterns: with 4
// objects and 3 patterns the fourth is hidden, and patterns beyond the last object are not shown.
void CBingoPromoViewPage::UpdatePatterns(__STierDisplayObjectSet__& tier, int32_t nTier)
{
    const size_t nPatterns = static_cast<size_t>(std::max<int32_t>(m_pBingoItem->GetPrizePatternsCount(nTier), 0));
    for (size_t k = 0; k < tier.vecPatterns.size(); ++k) {
        __STierPrizePatternObjectsSet__& pattern = tier.vecPatterns[k];
        if (k >= nPatterns) {
            Objects::SetVisible(pattern.spRoot.get(), false);
            continue;
        }
        const int nPattern = static_cast<int>(k);
        bingo::PaintPatternCells(m_look, pattern.vecHighlights, m_pBingoItem->GetPrizePatternMask(nTier, nPattern));
        IBingoPromotionProviderItem::SPrizeData prize;
        // Just the first prize of a pattern is shown. The count is checked before prize 0 is asked
        // for, and if either step fails both prize objects are hidden, so a prize from an earlier
        // refresh doesn't linger.
        if (m_pBingoItem->GetPrizePatternPrizesCount(nTier, nPattern) > 0 &&
            m_pBingoItem->GetPrizePatternPrizeData(nTier, nPattern, 0, prize)) {
            bingo::ShowPrize(m_look, prize, pattern.spPrizeImage.get(), pattern.spPrizeValue.get(), m_spFormatter.get());
        } else {
            Objects::SetVisible(pattern.spPrizeImage.get(), false);
            Objects::SetVisible(pattern.spPrizeValue.get(), false);
        }
        Objects::SetVisible(pattern.spRoot.get(), true);
    }
}

// Paints one board, with nPattern of -1 meaning no pattern is picked out. It is called from the
// full refresh and directly by the pointer and tap handlers, hence its own checks of the set, the
// item and the index.
void CBingoPromoViewPage::UpdatePokerCardsBoard(int32_t nTierItem, int32_t nPattern)
{
    if (!m_pCurrentSet || !m_pBingoItem || nTierItem < 0 ||
        static_cast<size_t>(nTierItem) >= m_pCurrentSet->vecTiers.size())
        return;
    const __STierDisplayObjectSet__& tier = m_pCurrentSet->vecTiers[static_cast<size_t>(nTierItem)];
    const int32_t nTier = static_cast<int32_t>(m_pCurrentSet->vecTiers.size()) - 1 - nTierItem;
    std::vector<TKtvString<char>> vecCards;
    if (!m_pBingoItem->GetCurrentBoardPokerCards(nTier, vecCards))
        return;
    // The pattern index may come from a selection made before the data changed, so it is checked
    // against the tier's present count before its mask is read.
    const bool bPattern = nPattern >= 0 && nPattern < m_pBingoItem->GetPrizePatternsCount(nTier);
    const int32_t nMask = bPattern ? m_pBingoItem->GetPrizePatternMask(nTier, nPattern) : 0;
    const TKtvString<char> strDeck = m_pTextureServices ? m_pTextureServices->GetCurrentCardsDeckId() : TKtvString<char>();
    bingo::PaintBoard(m_look, tier.vecCardImages, tier.vecCardBackgrounds, vecCards, strDeck,
                      m_pBingoItem->GetCollectedCardsValue(nTier), nMask, nPattern < 0);
}

// Shows the history area only if there are records, and the list inside it only while the button
// is selected. With no records the list and the indicator keep their state, as their container is
// hidden anyway.
void CBingoPromoViewPage::UpdateHistoryContainerVisibility()
{
    if (!m_pCurrentSet || !m_pBingoItem || !m_pCurrentSet->spHistoryContainer)
        return;
    const bool bAny = m_pBingoItem->GetHistoryRecordsCount() > 0;
    m_pCurrentSet->spHistoryContainer->SetVisible(bAny);
    if (!bAny)
        return;
    // A layout without a history button has nothing to open the list with, so the list then counts
    // as open.
    const bool bOpen = !m_pCurrentSet->spHistoryButton || m_pCurrentSet->spHistoryButton->GetSelectedState();
    if (libzarn::IImage* pIndicator = bingo::ImageOf(m_pCurrentSet->spHistoryIndicator.get()))
        pIndicator->SetFlipTextureV(bOpen);
    Objects::SetVisible(m_pCurrentSet->spHistoryList.get(), bOpen);
}

} // namespace ktvpokerlib
