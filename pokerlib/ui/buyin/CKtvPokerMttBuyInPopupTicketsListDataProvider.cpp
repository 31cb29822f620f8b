/*
 * Supplies the rows of the ticket list from a vector that belongs to the popup. Initialize stores
 * a row definition per orientation; the list control then asks for the count and for each row, and
 * a row is created or reused and filled with the ticket's texts. One recursive mutex guards the
 * pointer and the reading of the list, and the owner takes the same mutex around its own changes.
 * Observers are told when the vector is replaced or the orientation changes.
 */
#include "pokerlib/ui/buyin/CKtvPokerMttBuyInPopupTicketsListDataProvider.h"

#include "framework/app/CDevice.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/displayobj/CDisplayObject.h"
#include "framework/displayobj/text/ITextField.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/utils/CDateTimeUtil.h"
#include "pokerlib/utils/CKtvPokerCurrencyFormatter.h"

namespace ktvpokerlib {

namespace {

// Null for a missing child; the query itself decides whether the object is a text field.
libzarn::ITextField* TextOf(const std::shared_ptr<libzarn::IDisplayObject>& spObject)
{
    return spObject ? static_cast<libzarn::ITextField*>(
                          spObject->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD))
                    : nullptr;
}

} // namespace

CKtvPokerMttBuyInPopupTicketsListDataProvider::CKtvPokerMttBuyInPopupTicketsListDataProvider()
    : m_pCurrencyFormatter(CKtvPokerLibApplicationFactory::GetPokerCurrencyFormatter())
{
}

// Also called by GetDisplayObject with the mutex already held, which is why the mutex has to be
// recursive.
int CKtvPokerMttBuyInPopupTicketsListDataProvider::GetCount()
{
    std::lock_guard lock(m_mutexData);
    return m_pvecTickets ? static_cast<int>(m_pvecTickets->size()) : 0;
}

// False leaves the provider without usable definitions: the landscape map is required, and a
// portrait entry that is present but not a map is refused as well. Without a device the
// orientation counts as landscape.
bool CKtvPokerMttBuyInPopupTicketsListDataProvider::Initialize(const CKtvObject& definitions,
                                                               const TKtvString<char>& strPrefix)
{
    if (definitions.GetParameters().empty())
        return false;
    if (!definitions.GetParameter(strPrefix + "ItemObjLandscape", m_varItemDefLandscape) ||
        m_varItemDefLandscape.GetType() != CKtvVariant::Type::MAP)
        return false;
    if (definitions.GetParameter(strPrefix + "ItemObjPortrait", m_varItemDefPortrait) &&
        m_varItemDefPortrait.GetType() != CKtvVariant::Type::MAP)
        return false;
    libzarn::CDevice* pDevice = libzarn::CDevice::GetInstance();
    m_eOrientation = pDevice ? pDevice->GetDeviceOrientation() : libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE;
    return true;
}

// Only the pointer is kept, so the vector must outlive its use here; null makes the list empty.
void CKtvPokerMttBuyInPopupTicketsListDataProvider::SetDataVector(TicketList* pvecTickets)
{
    {
        std::lock_guard lock(m_mutexData);
        m_pvecTickets = pvecTickets;
    }
    // Called after the mutex is released, so observers that ask for rows from another thread are
    // not held up by it.
    NotifyObserversOnChanged();
}

// Each call needs its UnlockData on the same thread.
void CKtvPokerMttBuyInPopupTicketsListDataProvider::LockData() { m_mutexData.lock(); }

void CKtvPokerMttBuyInPopupTicketsListDataProvider::UnlockData() { m_mutexData.unlock(); }

bool CKtvPokerMttBuyInPopupTicketsListDataProvider::NotifyOrientationChanged(eDeviceOrientation eOrientation)
{
    if (eOrientation == m_eOrientation)
        return false;
    m_eOrientation = eOrientation;
    NotifyObserversOnChanged();
    return true;
}

// A ticket without a positive amount, or a missing formatter, gives the bare name.
TKtvString<char> CKtvPokerMttBuyInPopupTicketsListDataProvider::NameText(
    const CTournamentTicketDBTableRecord& ticket) const
{
    if (ticket.m_llAmount <= 0 || !m_pCurrencyFormatter)
        return ticket.m_strName;
    return ticket.m_strName + " (" + m_pCurrencyFormatter->FormatEuro(ticket.m_llAmount, libzarn::FORMAT_AMOUNT_AUTO) +
           ")";
}

TKtvString<char> CKtvPokerMttBuyInPopupTicketsListDataProvider::ExpiryText(const CTournamentTicketDBTableRecord& ticket)
{
    // Expiries beyond the signed range format as the latest moment the formatter takes.
    const int64_t nExpires = ticket.m_nExpires > static_cast<uint64_t>(INT64_MAX) ? INT64_MAX
                                                                                   : static_cast<int64_t>(ticket.m_nExpires);
    return "exp. " + CDateTimeUtil::FormatTimestamp(nExpires, "%Y-%m-%d %H:%M", true, true, false);
}

// Returns an empty pointer when there is no creator, the position is out of range or the row
// cannot be built.
std::shared_ptr<libzarn::IDisplayObject> CKtvPokerMttBuyInPopupTicketsListDataProvider::GetDisplayObject(
    int nPosition, const std::shared_ptr<libzarn::IDisplayObject>& recycled)
{
    libzarn::CDisplayObjectsCreator* pCreator = GetDisplayObjectsCreator();
    if (!pCreator)
        return {};
    // Held until the row is filled, so the ticket reference below stays valid while the owner
    // waits to change the list.
    std::lock_guard lock(m_mutexData);
    if (nPosition < 0 || nPosition >= GetCount())
        return {};
    std::shared_ptr<libzarn::IDisplayObject> spItem = recycled;
    if (!spItem) {
        // Portrait needs its own map; when none was given, the landscape row serves both
        // orientations.
        const bool bLandscape = m_eOrientation == libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE ||
                                m_varItemDefPortrait.GetType() != CKtvVariant::Type::MAP;
        spItem = pCreator->CreateDisplayObjectFromDefWithChildren(bLandscape ? m_varItemDefLandscape
                                                                             : m_varItemDefPortrait);
        if (!spItem)
            return {};
    }
    // The child name patterns come from the row's tag and are read only while still empty, so
    // later rows reuse them. A row without a pattern simply keeps that text unset.
    if (m_strNamePattern.empty())
        m_strNamePattern = dbread::String(dbread::Find(spItem->GetTag(), "patternName"));
    if (m_strExpiryPattern.empty())
        m_strExpiryPattern = dbread::String(dbread::Find(spItem->GetTag(), "patterExpired"));
    const CTournamentTicketDBTableRecord& ticket = (*m_pvecTickets)[static_cast<size_t>(nPosition)];
    if (!m_strNamePattern.empty()) {
        if (libzarn::ITextField* pText =
                TextOf(libzarn::CDisplayObject::GetChildByIndexPattern(spItem.get(), m_strNamePattern)))
            pText->SetText(NameText(ticket));
    }
    if (!m_strExpiryPattern.empty()) {
        if (libzarn::ITextField* pText =
                TextOf(libzarn::CDisplayObject::GetChildByIndexPattern(spItem.get(), m_strExpiryPattern)))
            pText->SetText(ExpiryText(ticket));
    }
    return spItem;
}

} // namespace ktvpokerlib
