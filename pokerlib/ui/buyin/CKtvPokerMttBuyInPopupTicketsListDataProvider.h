#pragma once
// The ticket list of the tournament registration popup: one row per ticket of the popup's list, built from the row
// definition of the orientation, with the ticket's name, its value when above 0 and its expiry.

#include <memory>
#include <mutex>
#include <vector>

#include "framework/app/IDevice.h"
#include "framework/tools/CKtvListDataProviderBase.h"
#include "pokerlib/db/tables/tournaments/CTournamentTicketDBTableRecord.h"
#include "shared/text/TKtvString.h"
#include "shared/variant/CKtvObject.h"
#include "shared/variant/CKtvVariant.h"

namespace ktvpokerlib {

class CKtvPokerCurrencyFormatter;

class CKtvPokerMttBuyInPopupTicketsListDataProvider : public libzarn::CKtvListDataProviderBase {
public:
    using eDeviceOrientation = libzarn::IDevice::eDeviceOrientation;
    using TicketList = std::vector<CTournamentTicketDBTableRecord>;

    CKtvPokerMttBuyInPopupTicketsListDataProvider();
    ~CKtvPokerMttBuyInPopupTicketsListDataProvider() override = default;

    int GetCount() override;
    int GetItemId(int nPosition) override { return nPosition; }
    bool HasStableIds() override { return true; }
    std::shared_ptr<libzarn::IDisplayObject> GetDisplayObject(
        int nPosition, const std::shared_ptr<libzarn::IDisplayObject>& recycled) override;
    int GetViewTypeCount() override { return 1; }
    int GetItemViewType(int) override { return 0; }
    bool AreAllItemsEnabled() override { return true; }
    bool IsEnabled(int) override { return true; }

    // The prefix's "ItemObjLandscape" map is required, its "ItemObjPortrait" optional but a map when present.
    virtual bool Initialize(const CKtvObject& definitions, const TKtvString<char>& strPrefix);
    // The list is the owner's; it changes only between LockData and UnlockData.
    virtual void SetDataVector(TicketList* pvecTickets);
    virtual void LockData();
    virtual void UnlockData();
    // False for the orientation already held; else it is kept and the observers told.
    virtual bool NotifyOrientationChanged(eDeviceOrientation eOrientation);

    // The texts of one row: the name, with the value in " (%s)" when above 0, and "exp. " with the expiry.
    TKtvString<char> NameText(const CTournamentTicketDBTableRecord& ticket) const;
    static TKtvString<char> ExpiryText(const CTournamentTicketDBTableRecord& ticket);

private:
    CKtvVariant m_varItemDefLandscape;
    CKtvVariant m_varItemDefPortrait;
    eDeviceOrientation m_eOrientation = libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE;
    TicketList* m_pvecTickets = nullptr;
    std::recursive_mutex m_mutexData;
    TKtvString<char> m_strNamePattern;
    TKtvString<char> m_strExpiryPattern;
    std::shared_ptr<CKtvPokerCurrencyFormatter> m_pCurrencyFormatter;
};

} // namespace ktvpokerlib
