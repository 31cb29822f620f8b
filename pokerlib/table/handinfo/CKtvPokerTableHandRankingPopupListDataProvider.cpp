/*
 * Supplies the rows of a list from an item vector and one or two row layouts read from the
 * definitions. Initialize has to succeed first, since the row count and the layouts come from it.
 * GetDisplayObject then builds or reuses a row and refills its highlight, cards and name, while
 * the setters store a new deck, highlight or orientation and tell the observers. Rows and ranks
 * run in opposite directions, so both the highlight and the name ids convert with count - 1 - x.
 */
#include "pokerlib/table/handinfo/CKtvPokerTableHandRankingPopupListDataProvider.h"

#include <string>

#include "framework/app/CDevice.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/displayobj/CDisplayObject.h"
#include "framework/displayobj/images/CImage.h"
#include "framework/displayobj/text/CTextField.h"
#include "pokerlib/db/DBValueReaders.h"

namespace ktvpokerlib {

int CKtvPokerTableHandRankingPopupListDataProvider::GetCount()
{
    return static_cast<int>(dbread::VectorSize(&m_varItems));
}

bool CKtvPokerTableHandRankingPopupListDataProvider::Initialize(const CKtvObject& definitions)
{
    if (definitions.GetParameters().empty())
        return false;
    if (!definitions.GetParameter("defPopupHandRankingListItems", m_varItems) ||
        m_varItems.GetType() != CKtvVariant::Type::VECTOR)
        return false;
    if (!definitions.GetParameter("defPopupHandRankingListItemObjLandscape", m_varItemDefLandscape) ||
        m_varItemDefLandscape.GetType() != CKtvVariant::Type::MAP)
        return false;
    // The portrait layout may be missing, but one that is present and not a map fails the whole
    // call.
    if (definitions.GetParameter("defPopupHandRankingListItemObjPortrait", m_varItemDefPortrait) &&
        m_varItemDefPortrait.GetType() != CKtvVariant::Type::MAP)
        return false;
    libzarn::CDevice* pDevice = libzarn::CDevice::GetInstance();
    // Without a device the orientation falls back to 2, the value GetDisplayObject takes as
    // landscape.
    m_nOrientation = pDevice ? static_cast<int32_t>(pDevice->GetDeviceOrientation()) : 2;
    return true;
}

void CKtvPokerTableHandRankingPopupListDataProvider::SetCardDeck(const Str& strDeckId)
{
    if (strDeckId == m_strCardDeckId)
        return;
    m_strCardDeckId = strDeckId;
    NotifyObserversOnChanged();
}

bool CKtvPokerTableHandRankingPopupListDataProvider::HighlightItem(int32_t nRank)
{
    const int nCount = GetCount();
    if (nRank < 0 || nRank >= nCount) {
        ClearHighlight();
        return false;
    }
    // Turns the rank into a row: with 10 items, rank 0 gives row 9 and rank 9 gives row 0.
    m_nHighlightedRow = nCount - 1 - nRank;
    NotifyObserversOnChanged();
    return true;
}

void CKtvPokerTableHandRankingPopupListDataProvider::ClearHighlight()
{
    // -1 stands for no highlight; it can't match a row because GetDisplayObject turns negative
    // positions away. Clearing twice notifies once.
    if (m_nHighlightedRow == -1)
        return;
    m_nHighlightedRow = -1;
    NotifyObserversOnChanged();
}

void CKtvPokerTableHandRankingPopupListDataProvider::NotifyOrientationChanged(int32_t nOrientation)
{
    if (nOrientation == m_nOrientation)
        return;
    m_nOrientation = nOrientation;
    NotifyObserversOnChanged();
}

std::shared_ptr<libzarn::IDisplayObject> CKtvPokerTableHandRankingPopupListDataProvider::GetDisplayObject(
    int nPosition, const std::shared_ptr<libzarn::IDisplayObject>& recycled)
{
    libzarn::CDisplayObjectsCreator* pCreator = GetDisplayObjectsCreator();
    const int nCount = GetCount();
    if (!pCreator || nPosition < 0 || nPosition >= nCount)
        return {};
    std::shared_ptr<libzarn::IDisplayObject> spRow = recycled;
    // A recycled row keeps the layout it was built from; the orientation matters only when a new
    // row is made.
    if (!spRow) {
        // Landscape also serves as the fallback in portrait when the definitions gave no portrait
        // map.
        const bool bLandscape = m_nOrientation == 2 || m_varItemDefPortrait.GetType() != CKtvVariant::Type::MAP;
        spRow = pCreator->CreateDisplayObjectFromDefWithChildren(bLandscape ? m_varItemDefLandscape
                                                                            : m_varItemDefPortrait);
        if (!spRow)
            return {};
    }
    // Child "0" is the highlight, "1" the cards and "2" the name. The highlight is switched off as
    // well as on, because a recycled row may still show that of its former position.
    const bool bHighlighted = nPosition == m_nHighlightedRow;
    if (auto spHighlight = libzarn::CDisplayObject::GetChildByIndexPattern(spRow.get(), "0"))
        spHighlight->SetVisible(bHighlighted);
    const CKtvVariant* pItem = dbread::At(m_varItems, static_cast<size_t>(nPosition));
    if (auto spCards = libzarn::CDisplayObject::GetChildByIndexPattern(spRow.get(), "1")) {
        // An item without "textures" hides its card holder, so cards left from a recycled row
        // don't show.
        const bool bHasCards = pItem && dbread::Find(*pItem, "textures");
        if (bHasCards)
            FillCards(*spCards, *pItem);
        spCards->SetVisible(bHasCards);
    }
    FillName(libzarn::CDisplayObject::GetChildByIndexPattern(spRow.get(), "2").get(), nPosition, bHighlighted);
    return spRow;
}

// Walks the holder's children and gives the images their textures in order. With deck "d1", codes
// "x" and "y" and three images, the textures are "d1/card-x", "d1/card-y" and "d1/card-back", the
// last in black and white. Codes beyond the number of images are ignored.
void CKtvPokerTableHandRankingPopupListDataProvider::FillCards(libzarn::IDisplayObject& cards,
                                                               const CKtvVariant& item) const
{
    const CKtvVariant* pCodes = dbread::Find(item, "textures");
    const size_t nCodes = dbread::VectorSize(pCodes);
    const std::string strDeck(m_strCardDeckId.c_str());
    size_t nImage = 0;
    for (int i = 0; i < cards.GetChildrenCount(); ++i) {
        auto spImage = std::dynamic_pointer_cast<libzarn::CImage>(cards.GetChildAt(i));
        // A child that is no image is passed over without using up a code, which is why nImage
        // counts apart from i.
        if (!spImage)
            continue;
        const bool bFace = nImage < nCodes;
        const std::string strCode = bFace ? std::string(dbread::String(dbread::At(*pCodes, nImage)).c_str()) : "back";
        spImage->SetTexture(strDeck + "/card-" + strCode);
        spImage->SetBlackWhiteState(!bFace);
        ++nImage;
    }
}

void CKtvPokerTableHandRankingPopupListDataProvider::FillName(libzarn::IDisplayObject* pName, int nPosition,
                                                              bool bHighlighted) const
{
    // The cast also gives null for a null pName, so a row without a name child ends here.
    auto* pText = dynamic_cast<libzarn::CTextField*>(pName);
    if (!pText)
        return;
    const CKtvVariant& tag = pText->GetTag();
    // The colours come from the text field's own tag. A highlighted row without
    // "textColorSelected" takes "textColor", and with neither the font colour stays as it is.
    const CKtvVariant* pColor = bHighlighted ? dbread::Find(tag, "textColorSelected") : nullptr;
    if (!pColor)
        pColor = dbread::Find(tag, "textColor");
    if (pColor)
        pText->SetFontColor(libzarn::CDisplayObject::ParseDefinitionFileColorValue(*pColor));
    // Numbers the names by rank, not by row: with 10 items, row 0 gets the id ending in
    // "combination9" and row 9 the one ending in "combination0". The count is made signed before
    // the subtraction.
    const long long llCombination = static_cast<long long>(dbread::VectorSize(&m_varItems)) - 1 - nPosition;
    pText->SetTextLangId(Str(("handRankingPopup.text.combination" + std::to_string(llCombination)).c_str()));
}

} // namespace ktvpokerlib
