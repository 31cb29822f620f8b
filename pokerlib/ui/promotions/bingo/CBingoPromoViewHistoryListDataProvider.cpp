// The bingo history list's configuration, tier names by language and rows of finished boards.

#include "pokerlib/ui/promotions/bingo/CBingoPromoViewHistoryListDataProvider.h"

#include <algorithm>
#include <cstdint>

#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/assets/CLangLocalizer.h"
#include "framework/base/SColor.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/images/IImage.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/services/promotions/IBingoPromotionProviderItem.h"
#include "pokerlib/services/textures/IKtvPokerTextureServices.h"
#include "pokerlib/ui/promotions/bingo/CBingoPromoViewPage.h"
#include "pokerlib/ui/promotions/pages/CPromotionPageObjects.h"
#include "pokerlib/utils/CDateTimeUtil.h"
#include "shared/text/KtvStringUtils.h"
#include "shared/variant/CKtvObject.h"

namespace ktvpokerlib {

namespace {

using Objects = CPromotionPageObjects;
using SHistoryRecord = IBingoPromotionProviderItem::SHistoryRecord;

// An empty map counts as missing, as does a null or a value of another type, so Initialize rejects
// a row definition that would build nothing.
bool IsFilledMap(const CKtvVariant& value) { return value.GetType() == CKtvVariant::Type::MAP && !value.AsMap().empty(); }

// Clamps a configured count to 1..INT32_MAX: 0 or -4 becomes 1, 5 stays 5 and 3000000000 becomes
// 2147483647. The lower bound matters most, because GetCount divides by this number.
int32_t AtLeastOne(const CKtvVariant* pValue)
{
    const int64_t nValue = dbread::Int64(pValue, 1);
    return nValue < 1 ? 1 : static_cast<int32_t>(std::min<int64_t>(nValue, INT32_MAX));
}

// The time part of a cell's header, as day-month-year and hour:minute.
TKtvString<char> HeaderTime(uint64_t ullTimestamp)
{
    // A larger value would turn negative in the cast below, so it gives an empty text and the
    // header ends after its dash.
    if (ullTimestamp > static_cast<uint64_t>(INT64_MAX))
        return TKtvString<char>();
    return CDateTimeUtil::FormatTimestamp(static_cast<int64_t>(ullTimestamp), "%d-%m-%y %H:%M", true, true, false);
}

} // namespace

// The page is kept as a plain pointer and must outlive the calls made on this provider. A null
// page is tolerated: GetCount then gives 0, which stops GetDisplayObject before it reaches the
// page.
CBingoPromoViewHistoryListDataProvider::CBingoPromoViewHistoryListDataProvider(CBingoPromoViewPage* pPage)
    : m_pPage(pPage), m_pLocalizer(Objects::DefaultLocalizer())
{
}

// Every check comes before the first member is written, so a false return leaves the provider as
// it was.
bool CBingoPromoViewHistoryListDataProvider::Initialize(CKtvObject* pDefinitions, const TKtvString<char>& strPrefix)
{
    if (!pDefinitions || pDefinitions->GetParameters().empty() || strPrefix.empty())
        return false;
    CKtvVariant configuration;
    if (!pDefinitions->GetParameter(strPrefix + "DataProviderConfig", configuration))
        return false;
    const CKtvVariant landscape = Objects::Definition(pDefinitions, strPrefix + "ItemLandscape");
    const CKtvVariant portrait = Objects::Definition(pDefinitions, strPrefix + "ItemPortrait");
    // The landscape row is required everywhere; the portrait one may be missing only on device
    // type 1.
    if (!IsFilledMap(landscape) || (!IsFilledMap(portrait) && Objects::DeviceType() != 1))
        return false;
    m_rowDefinitionLandscape = landscape;
    m_rowDefinitionPortrait = portrait;
    ReadItemsPerRow(dbread::Find(configuration, "itemsPerRow"));
    ReadPatterns(dbread::Find(configuration, "childrenPatterns"));
    m_nOrientation = Objects::DeviceOrientation();
    // This reads the bingo item and the language prefix from the page, so the page must have both
    // set before it calls Initialize. Without an item no names are made yet, and a later call
    // builds them.
    UpdateLocalizedCache();
    return true;
}

// Entry 0 is for portrait and entry 1 for landscape: [2, 4] gives 2 boards per row in portrait and
// 4 in landscape. A single entry such as [3] serves both, and an empty list keeps the defaults.
void CBingoPromoViewHistoryListDataProvider::ReadItemsPerRow(const CKtvVariant* pItemsPerRow)
{
    const size_t nSize = dbread::VectorSize(pItemsPerRow);
    if (nSize == 0)
        return;
    m_nRecordsPerRowPortrait = AtLeastOne(dbread::At(*pItemsPerRow, 0));
    m_nRecordsPerRowLandscape = AtLeastOne(dbread::At(*pItemsPerRow, nSize > 1 ? 1 : 0));
}

// Slot 0 holds the portrait paths and slot 1 the landscape ones, the same numbering
// GetDisplayObject uses to choose a slot. A missing slot, or one that is not a map, leaves its
// paths untouched.
void CBingoPromoViewHistoryListDataProvider::ReadPatterns(const CKtvVariant* pPatterns)
{
    for (size_t nSlot = 0; nSlot < 2 && nSlot < dbread::VectorSize(pPatterns); ++nSlot) {
        const CKtvVariant* pMap = dbread::At(*pPatterns, nSlot);
        if (!dbread::IsMap(pMap))
            continue;
        __SItemPatterns__& out = m_patterns[nSlot];
        // Copies a path only when the key holds a string; otherwise the target keeps its present
        // text, which is empty on the first read.
        const auto copy = [pMap](const char* pszKey, TKtvString<char>& strOut) {
            if (const CKtvVariant* pValue = dbread::Find(*pMap, pszKey); pValue && pValue->GetType() == CKtvVariant::Type::STRING)
                strOut = pValue->AsString();
        };
        copy("textHeader", out.strTextHeader);
        copy("containerBoardCardsBackgrounds", out.strContainerBoardCardsBackgrounds);
        copy("containerBoardCards", out.strContainerBoardCards);
        copy("imagePokerCard", out.strImagePokerCard);
        copy("containerPrizeHighlight", out.strContainerPrizeHighlight);
        copy("containerPrizeTexts", out.strContainerPrizeTexts);
        copy("imagePrize", out.strImagePrize);
        copy("textPrizeValue", out.strTextPrizeValue);
        copy("containerExpired", out.strContainerExpired);
    }
}

bool CBingoPromoViewHistoryListDataProvider::NotifyOrientationChanged(int nOrientation)
{
    if (nOrientation == m_nOrientation)
        return false;
    // Stored before the observers are told, so that one asking for the count or a row during the
    // notification already gets the new orientation.
    m_nOrientation = nOrientation;
    NotifyObserversOnChanged();
    return true;
}

int32_t CBingoPromoViewHistoryListDataProvider::GetHistoryRecordsPerRow()
{
    // Orientation 2 is landscape and every other value counts as portrait. GetDisplayObject
    // repeats this test for the row definition and the pattern slot, so the three places must
    // change together.
    return m_nOrientation == 2 ? m_nRecordsPerRowLandscape : m_nRecordsPerRowPortrait;
}

// Counts rows, not records, rounding up: 7 records at 3 per row give (7 + 2) / 3 = 3 rows, and no
// records give (0 + 2) / 3 = 0.
int CBingoPromoViewHistoryListDataProvider::GetCount()
{
    IBingoPromotionProviderItem* pItem = m_pPage ? m_pPage->GetBingoItem() : nullptr;
    if (!pItem)
        return 0;
    // 64-bit, since a row size near INT32_MAX would overflow the sum below in 32 bits. A negative
    // record count is taken as 0.
    const int64_t nRecords = std::max<int32_t>(pItem->GetHistoryRecordsCount(), 0);
    const int64_t nPerRow = GetHistoryRecordsPerRow();
    return static_cast<int>((nRecords + nPerRow - 1) / nPerRow);
}

void CBingoPromoViewHistoryListDataProvider::UpdateLocalizedCache()
{
    IBingoPromotionProviderItem* pItem = m_pPage ? m_pPage->GetBingoItem() : nullptr;
    if (!pItem || !m_pLocalizer)
        return;
    const TKtvString<char> strLanguage = m_pLocalizer->GetLoadedLanguage();
    const int32_t nTiers = std::max<int32_t>(pItem->GetTiersCount(), 0);
    std::lock_guard<std::mutex> lock(m_mutexNames);
    // Fewer tiers than cached names is no reason to rebuild. With 4 names in an unchanged
    // language, 3 tiers keep the cache while 5 tiers rebuild all of it. The flag tells a cache
    // never built from one built for zero tiers.
    if (m_bNamesBuilt && strLanguage == m_strCachedLanguage && static_cast<size_t>(nTiers) <= m_vecTierNames.size())
        return;
    m_bNamesBuilt = true;
    m_strCachedLanguage = strLanguage;
    m_vecTierNames.assign(static_cast<size_t>(nTiers), TKtvString<char>());
    const TKtvString<char>& strPrefix = m_pPage->GetLangIdPrefix();
    // The text id is made of prefix, ".tiername" and the tier's index: with the prefix
    // "promo.bingo", tier 2 looks up "promo.bingo.tiername2". The mutex is held here and is not
    // recursive, so GetTierName must not be called inside this loop.
    for (int32_t nTier = 0; nTier < nTiers; ++nTier)
        m_vecTierNames[static_cast<size_t>(nTier)] =
            Objects::Localized(m_pLocalizer, KtvFormatString("%s.tiername%d", strPrefix.c_str(), nTier).c_str());
}

// Returns a copy made under the lock, because UpdateLocalizedCache may replace the whole vector
// afterwards.
TKtvString<char> CBingoPromoViewHistoryListDataProvider::GetTierName(int32_t nTier) const
{
    std::lock_guard<std::mutex> lock(m_mutexNames);
    return nTier >= 0 && static_cast<size_t>(nTier) < m_vecTierNames.size() ? m_vecTierNames[static_cast<size_t>(nTier)]
                                                                            : TKtvString<char>();
}

// Builds a row, or refills the recycled one in place, and gives null for a position outside
// GetCount. Since a recycled row still shows its former records, the cell code sets visibility in
// both directions instead of only switching things on.
std::shared_ptr<libzarn::IDisplayObject> CBingoPromoViewHistoryListDataProvider::GetDisplayObject(
    int nPosition, const std::shared_ptr<libzarn::IDisplayObject>& recycled)
{
    libzarn::CDisplayObjectsCreator* pCreator = GetDisplayObjectsCreator();
    if (!pCreator || nPosition < 0 || nPosition >= GetCount())
        return nullptr;
    std::shared_ptr<libzarn::IDisplayObject> spRow = recycled;
    if (!spRow)
        spRow = pCreator->CreateDisplayObjectFromDefWithChildren(m_nOrientation == 2 ? m_rowDefinitionLandscape
                                                                                       : m_rowDefinitionPortrait);
    if (!spRow)
        return nullptr;
    // A history entry beyond the cached names may come from a tier added since: the names follow the tiers.
    UpdateLocalizedCache();
    const int32_t nPerRow = GetHistoryRecordsPerRow();
    // The page needs no null check from here on: the position lies below GetCount, which is 0
    // without a page.
    IKtvPokerTextureServices* pTextures = m_pPage->GetTextureServices();
    const TKtvString<char> strDeck = pTextures ? pTextures->GetCurrentCardsDeckId() : TKtvString<char>();
    const __SItemPatterns__& patterns = m_patterns[m_nOrientation == 2 ? 1 : 0];
    for (int32_t nCell = 0; nCell < nPerRow && nCell < spRow->GetChildrenCount(); ++nCell) {
        // Row 2 at 3 per row covers records 6, 7 and 8. The product is made in 64 bits, and an
        // index too large for int becomes -1, which FillCell treats as a cell without a record.
        const int64_t llIndex = static_cast<int64_t>(nPosition) * nPerRow + nCell;
        FillCell(spRow->GetChildAt(nCell).get(), llIndex > INT32_MAX ? -1 : static_cast<int>(llIndex), patterns, strDeck);
    }
    return spRow;
}

// Shows one record in a cell, or hides the cell when there is no record for the index. That is
// normal in the last row: with 7 records at 3 per row, record 6 fills the first cell and the other
// two are hidden.
void CBingoPromoViewHistoryListDataProvider::FillCell(libzarn::IDisplayObject* pCell, int nIndex,
                                                      const __SItemPatterns__& patterns, const TKtvString<char>& strDeck)
{
    if (!pCell)
        return;
    IBingoPromotionProviderItem* pItem = m_pPage->GetBingoItem();
    // The index is checked against the current count before the record is fetched, and a null
    // record is handled like an index out of range.
    std::shared_ptr<const SHistoryRecord> spRecord =
        pItem && nIndex >= 0 && nIndex < pItem->GetHistoryRecordsCount() ? pItem->GetHistoryRecord(nIndex) : nullptr;
    if (!spRecord) {
        pCell->SetVisible(false);
        return;
    }
    const TKtvString<char> strHeader = GetTierName(spRecord->m_nTier) + " - " + HeaderTime(spRecord->m_ullTimestamp);
    Objects::SetText(Objects::ChildAt(pCell, patterns.strTextHeader).get(), strHeader);
    FillCards(pCell, patterns, strDeck, spRecord->m_vecBoard, spRecord->m_nCollectedCards);
    FillPrizes(pCell, patterns, *spRecord);
    // Both prize containers follow this flag, so a reused cell loses the prizes of a former record
    // even though FillPrizes returns early for an empty list.
    const bool bPrizes = !spRecord->m_vecPrizesWon.empty();
    Objects::SetVisible(Objects::ChildAt(pCell, patterns.strContainerExpired).get(), spRecord->m_bExpired);
    Objects::SetVisible(Objects::ChildAt(pCell, patterns.strContainerPrizeHighlight).get(), bPrizes);
    Objects::SetVisible(Objects::ChildAt(pCell, patterns.strContainerPrizeTexts).get(), bPrizes);
    pCell->SetVisible(true);
}

// Position j joins four things: the board's card j, image j, background j and bit j of the
// collected mask. A mask of 5 (binary 101) marks the cards at positions 0 and 2.
void CBingoPromoViewHistoryListDataProvider::FillCards(libzarn::IDisplayObject* pCell, const __SItemPatterns__& patterns,
                                                       const TKtvString<char>& strDeck,
                                                       const std::vector<TKtvString<char>>& vecBoard, int32_t nCollected)
{
    std::shared_ptr<libzarn::IDisplayObject> spCards = Objects::ChildAt(pCell, patterns.strContainerBoardCards);
    if (!spCards)
        return;
    const bingo::Objects vecImages = bingo::ChildrenAt(spCards.get(), patterns.strImagePokerCard);
    std::shared_ptr<libzarn::IDisplayObject> spBackgrounds =
        Objects::ChildAt(pCell, patterns.strContainerBoardCardsBackgrounds);
    bingo::Objects vecBackgrounds;
    // The empty path takes the container's children themselves as backgrounds.
    if (spBackgrounds)
        vecBackgrounds = bingo::ChildrenAt(spBackgrounds.get(), TKtvString<char>());
    const bingo::SBingoLook& look = m_pPage->GetLook();
    if (vecBoard.empty() || vecBoard.size() != vecImages.size())
        return;
    for (size_t j = 0; j < vecBoard.size(); ++j) {
        const bool bCollected = bingo::HasBit(nCollected, j);
        // An object that is not an image only misses the texture; its alpha is still set below.
        if (libzarn::IImage* pImage = bingo::ImageOf(vecImages[j].get()))
            pImage->SetTexture(std::string(bingo::CardTexture(strDeck, vecBoard[j]).c_str()));
        if (vecImages[j])
            vecImages[j]->SetAlpha(bCollected ? look.fCardAlphaSelected : look.fCardAlphaNormal);
        // Backgrounds are optional, and there may be fewer of them than cards. Collected and
        // normal cards both get their colour written, so no mark stays behind from a former
        // record.
        if (j < vecBackgrounds.size() && vecBackgrounds[j])
            vecBackgrounds[j]->SetColor(
                libzarn::SColor(bCollected ? look.uCardBackgroundSelected : look.uCardBackgroundNormal));
    }
}

void CBingoPromoViewHistoryListDataProvider::FillPrizes(libzarn::IDisplayObject* pCell, const __SItemPatterns__& patterns,
                                                        const IBingoPromotionProviderItem::SHistoryRecord& record)
{
    const SHistoryRecord* pRecord = &record;
    std::shared_ptr<libzarn::IDisplayObject> spTexts = Objects::ChildAt(pCell, patterns.strContainerPrizeTexts);
    if (pRecord->m_vecPrizesWon.empty() || !spTexts)
        return;
    const int nChildren = spTexts->GetChildrenCount();
    // The first prizes win when there are more than places: 3 prizes for 2 children show two. With
    // 1 prize for 4 children, one is filled and three are hidden. The size is capped before it is
    // narrowed to int.
    const int nShown = std::min<int>(nChildren, static_cast<int>(std::min<size_t>(pRecord->m_vecPrizesWon.size(), INT32_MAX)));
    for (int k = 0; k < nChildren; ++k) {
        std::shared_ptr<libzarn::IDisplayObject> spChild = spTexts->GetChildAt(k);
        if (!spChild)
            continue;
        if (k < nShown)
            bingo::ShowPrize(m_pPage->GetLook(), pRecord->m_vecPrizesWon[static_cast<size_t>(k)],
                             Objects::ChildAt(spChild.get(), patterns.strImagePrize).get(),
                             Objects::ChildAt(spChild.get(), patterns.strTextPrizeValue).get(),
                             m_pPage->GetCurrencyFormatter());
        spChild->SetVisible(k < nShown);
    }
}

} // namespace ktvpokerlib
