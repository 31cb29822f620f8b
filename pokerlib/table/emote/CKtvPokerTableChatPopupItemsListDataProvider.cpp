/*
 * Lays a page's emotes out as list rows: first the animation rows, then the picture rows, then one
 * empty row when the list is long. Row counts, row kinds and the emotes in a row are all derived
 * from the page's counts per kind and the configured number per row for the current orientation.
 * GetDisplayObject uses those figures to choose a definition, and FillRow puts the emotes into the
 * row's children. The emotes must therefore be ordered with animations before pictures.
 */
#include "pokerlib/table/emote/CKtvPokerTableChatPopupItemsListDataProvider.h"

#include <algorithm>

#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/displayobj/CDisplayObject.h"
#include "framework/displayobj/images/IImage.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/table/emote/CKtvPokerTableChatPopupPage.h"
#include "pokerlib/table/emote/ChatPopupDefinitions.h"
#include "shared/text/KtvStringUtils.h"

namespace ktvpokerlib {

namespace {

using Str = TKtvString<char>;

// Entry [kind][orientation] of a per-kind vector of {portrait, landscape} pairs; only the first two kinds count.
template <typename TValue, typename TRead>
void ReadPerKind(const CKtvVariant& configuration, const char* pszKey, std::array<std::array<TValue, 2>, 2>& aOut,
                 TRead read)
{
    // Entries absent from the configuration leave the existing value in place, so a partial table
    // is accepted.
    const CKtvVariant* pKinds = dbread::Find(configuration, pszKey);
    for (size_t k = 0; k < 2; ++k) {
        const CKtvVariant* pPair = pKinds ? dbread::At(*pKinds, k) : nullptr;
        for (size_t o = 0; pPair && o < 2; ++o)
            if (const CKtvVariant* pValue = dbread::At(*pPair, o))
                aOut[k][o] = read(pValue);
    }
}

} // namespace

// Each of the three row kinds needs a landscape definition, kept in slot 1; the portrait one in
// slot 0 may be missing. With the prefix "row" the names run from "row0Landscape" to
// "row2Portrait".
bool CKtvPokerTableChatPopupItemsListDataProvider::Initialize(const CKtvObject& definitions,
                                                              const CKtvVariant& configuration)
{
    if (!m_pPage || definitions.GetParameters().empty() || !dbread::IsMap(&configuration))
        return false;
    const CKtvVariant* pPrefix = dbread::Find(configuration, "itemDefPrefix");
    if (!pPrefix || pPrefix->GetType() != CKtvVariant::Type::STRING || pPrefix->AsString().empty())
        return false;
    for (int k = 0; k < 3; ++k) {
        m_aItemDefs[static_cast<size_t>(k)][1] =
            chatpopupdefs::MapEntry(definitions, KtvFormatString("%s%dLandscape", pPrefix->AsString().c_str(), k));
        if (!m_aItemDefs[static_cast<size_t>(k)][1])
            return false;
        m_aItemDefs[static_cast<size_t>(k)][0] =
            chatpopupdefs::MapEntry(definitions, KtvFormatString("%s%dPortrait", pPrefix->AsString().c_str(), k));
    }
    if (const CKtvVariant* pMax = dbread::Find(configuration, "maxRowsWithoutEmptyRow"); dbread::IsNumber(pMax))
        m_nMaxRowsWithoutEmptyRow = dbread::Int(pMax, DEFAULT_MAX_ROWS_WITHOUT_EMPTY_ROW);
    auto readString = [](const CKtvVariant* pValue) {
        return pValue->GetType() == CKtvVariant::Type::STRING ? pValue->AsString() : Str();
    };
    ReadPerKind(configuration, "itemsOwnerContainerByType", m_aOwnerPatterns, readString);
    ReadPerKind(configuration, "itemImageObjectPatternByType", m_aImagePatterns, readString);
    // Emotes per row from outside: none below 0, and no row wider than a row can sensibly be.
    ReadPerKind(configuration, "assetsCountPerRowByType", m_aPerRow, [](const CKtvVariant* pValue) {
        // A value of 0 is allowed and means that the kind gets no rows, as GetRowsCountByViewType
        // shows.
        return std::clamp<int64_t>(dbread::Int64(pValue), 0, MAX_ASSETS_PER_ROW);
    });
    m_nOrientation = chatpopupdefs::DeviceOrientation();
    return true;
}

bool CKtvPokerTableChatPopupItemsListDataProvider::NotifyOrientationChanged(int nOrientation)
{
    if (nOrientation == m_nOrientation)
        return false;
    m_nOrientation = nOrientation;
    NotifyObserversOnChanged();
    return true;
}

// Kinds other than 0 and 1 hold no emotes, so the empty row's kind counts as 0.
int32_t CKtvPokerTableChatPopupItemsListDataProvider::CountOfKind(int32_t nKind) const
{
    if (!m_pPage || nKind < 0 || nKind > 1)
        return 0;
    return m_pPage->GetCountsPerKind()[static_cast<size_t>(nKind)];
}

int32_t CKtvPokerTableChatPopupItemsListDataProvider::GetAssetsCountPerRow(int32_t nKind) const
{
    if (nKind < 0 || nKind > 1)
        return 0;
    return m_aPerRow[static_cast<size_t>(nKind)][static_cast<size_t>(OrientationSlot())];
}

int32_t CKtvPokerTableChatPopupItemsListDataProvider::GetRowsCountByViewType(int32_t nKind) const
{
    const int32_t nCount = CountOfKind(nKind);
    const int32_t nPerRow = GetAssetsCountPerRow(nKind);
    // This check also keeps a zero per-row value out of the division below.
    if (nCount <= 0 || nPerRow <= 0)
        return 0;
    // Rounds up so that a part-filled last row counts: 7 emotes at 3 per row give (7 + 2) / 3 = 3
    // rows.
    return (nCount + nPerRow - 1) / nPerRow;
}

int CKtvPokerTableChatPopupItemsListDataProvider::GetCount()
{
    const int32_t nRows = GetRowsCountByViewType(ROW_KIND_ANIMATIONS) + GetRowsCountByViewType(ROW_KIND_PICTURES);
    // The empty row is added only above the limit: with a limit of 4, five rows become 6 entries
    // while four stay 4.
    return nRows > m_nMaxRowsWithoutEmptyRow ? nRows + 1 : nRows;
}

int CKtvPokerTableChatPopupItemsListDataProvider::GetViewTypeCount()
{
    // GetCount includes the empty row, but it exceeds the limit exactly when the filled rows do,
    // so the third kind is announced only when it occurs.
    return m_nMaxRowsWithoutEmptyRow < GetCount() ? 3 : 2;
}

// With 3 animation rows and 2 picture rows, positions 0 to 2 are animations, 3 and 4 pictures, and
// 5 is the empty row.
int CKtvPokerTableChatPopupItemsListDataProvider::GetItemViewType(int nPosition)
{
    const int32_t nRows0 = GetRowsCountByViewType(ROW_KIND_ANIMATIONS);
    if (nPosition < nRows0)
        return ROW_KIND_ANIMATIONS;
    if (nPosition < nRows0 + GetRowsCountByViewType(ROW_KIND_PICTURES))
        return ROW_KIND_PICTURES;
    return ROW_KIND_EMPTY;
}

std::shared_ptr<libzarn::IDisplayObject> CKtvPokerTableChatPopupItemsListDataProvider::GetDisplayObject(
    int nPosition, const std::shared_ptr<libzarn::IDisplayObject>& recycled)
{
    libzarn::CDisplayObjectsCreator* pCreator = GetDisplayObjectsCreator();
    if (!pCreator || nPosition < 0 || nPosition >= GetCount())
        return {};
    const int32_t nKind = GetItemViewType(nPosition);
    // A reused row is taken without checking its kind, so the caller must hand back one of the
    // same view type.
    std::shared_ptr<libzarn::IDisplayObject> spRow = recycled;
    if (!spRow) {
        const auto& aDefs = m_aItemDefs[static_cast<size_t>(nKind)];
        const CKtvVariant* pDefinition = aDefs[static_cast<size_t>(OrientationSlot())];
        // Without a portrait definition the landscape one is used, which Initialize guarantees to
        // exist.
        if (!pDefinition)
            pDefinition = aDefs[1];
        spRow = pDefinition ? pCreator->CreateDisplayObjectFromDefWithChildren(*pDefinition) : nullptr;
        if (!spRow)
            return {};
    }
    if (nKind != ROW_KIND_EMPTY)
        FillRow(spRow.get(), nKind, nPosition);
    return spRow;
}

// Shows one row's share of the emotes. Positions count over both kinds, so for a picture row the
// animation rows and animation emotes before it have to be taken into account.
void CKtvPokerTableChatPopupItemsListDataProvider::FillRow(libzarn::IDisplayObject* pRow, int32_t nKind, int nPosition)
{
    const auto& vecEmotes = m_pPage->GetEmotes();
    const int32_t nEarlierAssets = nKind == ROW_KIND_PICTURES ? CountOfKind(ROW_KIND_ANIMATIONS) : 0;
    const int32_t nEarlierRows = nKind == ROW_KIND_PICTURES ? GetRowsCountByViewType(ROW_KIND_ANIMATIONS) : 0;
    const int32_t nPerRow = GetAssetsCountPerRow(nKind);
    // With 7 animations in 3 rows and pictures at 4 per row, position 4 starts at 7 + (4 - 3) * 4
    // = emote 11.
    const int64_t nFirst = nEarlierAssets + static_cast<int64_t>(nPosition - nEarlierRows) * nPerRow;
    // The end is also capped by the emote list's real size, so counts larger than the list cannot
    // lead to an index past it.
    const int64_t nEnd = std::min<int64_t>(nEarlierAssets + CountOfKind(nKind), static_cast<int64_t>(vecEmotes.size()));
    const size_t nSlot = static_cast<size_t>(OrientationSlot());
    const Str& strOwner = m_aOwnerPatterns[static_cast<size_t>(nKind)][nSlot];
    const Str& strImage = m_aImagePatterns[static_cast<size_t>(nKind)][nSlot];
    std::shared_ptr<libzarn::IDisplayObject> spOwnerChild;
    libzarn::IDisplayObject* pOwner = pRow;
    // An empty pattern means the row itself holds the items; a pattern that finds no child leaves
    // the row unfilled.
    if (!strOwner.empty()) {
        spOwnerChild = libzarn::CDisplayObject::GetChildByIndexPattern(pRow, strOwner);
        pOwner = spOwnerChild.get();
    }
    if (!pOwner)
        return;
    const int nChildren = pOwner->GetChildrenCount();
    // Bounded by the children as well, because the row definition may have fewer places than the
    // configured number per row.
    for (int32_t j = 0; j < nPerRow && j < nChildren; ++j) {
        const std::shared_ptr<libzarn::IDisplayObject> spItem = pOwner->GetChildAt(j);
        if (!spItem)
            continue;
        // Places after the last emote are hidden: the third row of 7 emotes at 3 per row shows one
        // item and hides two.
        if (nFirst + j >= nEnd) {
            spItem->SetVisible(false);
            continue;
        }
        const CKtvPokerTableChatPopupPage::SEmote& emote = vecEmotes[static_cast<size_t>(nFirst + j)];
        std::shared_ptr<libzarn::IDisplayObject> spImageChild;
        libzarn::IDisplayObject* pImageObject = spItem.get();
        if (!strImage.empty()) {
            spImageChild = libzarn::CDisplayObject::GetChildByIndexPattern(spItem.get(), strImage);
            pImageObject = spImageChild.get();
        }
        // An item without an image still gets its tag and is shown; only the texture is skipped.
        if (auto* pImage = pImageObject ? static_cast<libzarn::IImage*>(
                                              pImageObject->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_IMAGE))
                                        : nullptr)
            pImage->SetTexture(emote.strTexture);
        spItem->SetTag(emote.tag);
        // A reused row may have this place hidden from an earlier, shorter filling, so it is shown
        // again explicitly.
        spItem->SetVisible(true);
    }
}

} // namespace ktvpokerlib
