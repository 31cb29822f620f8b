/*
 * Feeds the popup's tickets to a list control, building or reusing one row per position and
 * writing the ticket's texts into it. Initialize has to store the item definitions before
 * GetDisplayObject can build rows from them. The tickets stay with the popup and are read anew for
 * each row, while the orientation, colours and selected id are kept here. Of these, just an
 * orientation change notifies the observers; after changing the others the caller has to bring
 * about the redraw.
 */
#include "pokerlib/ui/buyin/CKtvPokerCashGameBuyInPopupTicketsListDataProvider.h"

#include "framework/app/CDevice.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/displayobj/CDisplayObject.h"
#include "framework/displayobj/text/ITextField.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/ui/buyin/CKtvPokerCashGameBuyInPopup.h"
#include "pokerlib/utils/CDateTimeUtil.h"
#include "pokerlib/utils/CKtvPokerCurrencyFormatter.h"

namespace ktvpokerlib {

namespace {

libzarn::ITextField* TextOf(const std::shared_ptr<libzarn::IDisplayObject>& spObject)
{
    return spObject ? static_cast<libzarn::ITextField*>(
                          spObject->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD))
                    : nullptr;
}

} // namespace

CKtvPokerCashGameBuyInPopupTicketsListDataProvider::CKtvPokerCashGameBuyInPopupTicketsListDataProvider(
    CKtvPokerCashGameBuyInPopup* pPopup)
    : m_pPopup(pPopup), m_pCurrencyFormatter(CKtvPokerLibApplicationFactory::GetPokerCurrencyFormatter())
{
}

int CKtvPokerCashGameBuyInPopupTicketsListDataProvider::GetCount()
{
    return m_pPopup ? static_cast<int>(m_pPopup->GetTickets().size()) : 0;
}

bool CKtvPokerCashGameBuyInPopupTicketsListDataProvider::Initialize(const CKtvObject& definitions,
                                                                    const TKtvString<char>& strPrefix)
{
    if (definitions.GetParameters().empty() || !m_pPopup)
        return false;
    if (!definitions.GetParameter(strPrefix + "ItemObjLandscape", m_varItemDefLandscape) ||
        m_varItemDefLandscape.GetType() != CKtvVariant::Type::MAP)
        return false;
    // A missing portrait map ends this test early and is accepted; GetDisplayObject then builds
    // landscape rows in both orientations.
    if (definitions.GetParameter(strPrefix + "ItemObjPortrait", m_varItemDefPortrait) &&
        m_varItemDefPortrait.GetType() != CKtvVariant::Type::MAP)
        return false;
    libzarn::CDevice* pDevice = libzarn::CDevice::GetInstance();
    // Without a device the orientation counts as landscape, the one definition that is certain to
    // be there at this point.
    m_eOrientation = pDevice ? pDevice->GetDeviceOrientation() : libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE;
    return true;
}

bool CKtvPokerCashGameBuyInPopupTicketsListDataProvider::NotifyOrientationChanged(eDeviceOrientation eOrientation)
{
    if (eOrientation == m_eOrientation)
        return false;
    m_eOrientation = eOrientation;
    NotifyObserversOnChanged();
    return true;
}

// Takes effect for rows filled after this call; a row already on display keeps its colour until it
// is requested again.
void CKtvPokerCashGameBuyInPopupTicketsListDataProvider::SetSelectedTicketId(unsigned long long nTicketId)
{
    m_nSelectedTicketId = nTicketId;
}

void CKtvPokerCashGameBuyInPopupTicketsListDataProvider::SetListItemNormalColor(libzarn::SColor& color)
{
    m_colNormal = color;
}

void CKtvPokerCashGameBuyInPopupTicketsListDataProvider::SetListItemSelectedColor(libzarn::SColor& color)
{
    m_colSelected = color;
}

std::shared_ptr<libzarn::IDisplayObject> CKtvPokerCashGameBuyInPopupTicketsListDataProvider::GetDisplayObject(
    int nPosition, const std::shared_ptr<libzarn::IDisplayObject>& recycled)
{
    libzarn::CDisplayObjectsCreator* pCreator = GetDisplayObjectsCreator();
    // GetCount is 0 without a popup, so the range test also keeps the m_pPopup access further down
    // from running on null.
    if (!pCreator || nPosition < 0 || nPosition >= GetCount())
        return {};
    std::shared_ptr<libzarn::IDisplayObject> spItem = recycled;
    if (!spItem) {
        const bool bLandscape = m_eOrientation == libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE ||
                                m_varItemDefPortrait.GetType() != CKtvVariant::Type::MAP;
        spItem = pCreator->CreateDisplayObjectFromDefWithChildren(bLandscape ? m_varItemDefLandscape
                                                                             : m_varItemDefPortrait);
        if (!spItem)
            return {};
    }
    // The patterns come from the tag of the first row that has one and are then kept for later
    // rows, so the landscape and portrait definitions need to use the same ones.
    if (m_strNamePattern.empty() && m_strExpiryPattern.empty()) {
        m_strNamePattern = dbread::String(dbread::Find(spItem->GetTag(), "patternName"));
        m_strExpiryPattern = dbread::String(dbread::Find(spItem->GetTag(), "patterExpired"));
    }
    const CKtvVariant& entry = *m_pPopup->GetTickets()[static_cast<size_t>(nPosition)];
    // Both fills run for recycled rows too, since such a row still carries the texts and colour of
    // the ticket it showed before.
    FillName(spItem.get(), entry);
    FillExpiry(spItem.get(), entry);
    return spItem;
}

void CKtvPokerCashGameBuyInPopupTicketsListDataProvider::FillName(libzarn::IDisplayObject* pItem,
                                                                  const CKtvVariant& entry)
{
    libzarn::ITextField* pText =
        m_strNamePattern.empty()
            ? nullptr
            : TextOf(libzarn::CDisplayObject::GetChildByIndexPattern(pItem, m_strNamePattern));
    if (!pText)
        return;
    // The campaign description is preferred and "name" is the fallback. A numeric current value
    // follows in brackets; without one the row shows the name alone.
    TKtvString<char> strName = dbread::String(dbread::Find(entry, "campaigndesc"));
    if (strName.empty())
        strName = dbread::String(dbread::Find(entry, "name"));
    const CKtvVariant* pValue = dbread::Find(entry, "currentvalue");
    if (dbread::IsNumber(pValue) && m_pCurrencyFormatter)
        strName = strName + " (" +
                  m_pCurrencyFormatter->FormatEuro(dbread::Int64(pValue), libzarn::FORMAT_AMOUNT_AUTO) + ")";
    pText->SetText(strName);
    // ReadTickets lets no entry with id 0 through, so a selected id of 0 highlights none of its
    // tickets.
    const bool bSelected = dbread::UInt64(dbread::Find(entry, "ticketid")) == m_nSelectedTicketId;
    pText->SetFontColor(bSelected ? m_colSelected : m_colNormal);
}

void CKtvPokerCashGameBuyInPopupTicketsListDataProvider::FillExpiry(libzarn::IDisplayObject* pItem,
                                                                    const CKtvVariant& entry)
{
    libzarn::ITextField* pText =
        m_strExpiryPattern.empty()
            ? nullptr
            : TextOf(libzarn::CDisplayObject::GetChildByIndexPattern(pItem, m_strExpiryPattern));
    if (!pText)
        return;
    const int64_t nExpires = dbread::Int64(dbread::Find(entry, "expires"));
    pText->SetText("exp. " + CDateTimeUtil::FormatTimestamp(nExpires, "%Y-%m-%d %H:%M", true, true, false));
}

} // namespace ktvpokerlib
