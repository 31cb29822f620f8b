#pragma once
// The ticket list of the cash-game buy-in popup: one row per ticket the popup was offered, built from the item
// definition of the orientation, with the ticket's name and value and its expiry, the selected ticket highlighted.

#include <cstdint>
#include <memory>

#include "framework/app/IDevice.h"
#include "framework/base/SColor.h"
#include "framework/tools/CKtvListDataProviderBase.h"
#include "shared/text/TKtvString.h"
#include "shared/variant/CKtvObject.h"
#include "shared/variant/CKtvVariant.h"

namespace ktvpokerlib {

class CKtvPokerCashGameBuyInPopup;
class CKtvPokerCurrencyFormatter;

class CKtvPokerCashGameBuyInPopupTicketsListDataProvider : public libzarn::CKtvListDataProviderBase {
public:
    using eDeviceOrientation = libzarn::IDevice::eDeviceOrientation;

    explicit CKtvPokerCashGameBuyInPopupTicketsListDataProvider(CKtvPokerCashGameBuyInPopup* pPopup);
    ~CKtvPokerCashGameBuyInPopupTicketsListDataProvider() override = default;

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
    // False for the orientation already held; else it is kept and the observers told.
    virtual bool NotifyOrientationChanged(eDeviceOrientation eOrientation);
    virtual void SetSelectedTicketId(unsigned long long nTicketId);
    virtual void SetListItemNormalColor(libzarn::SColor& color);
    virtual void SetListItemSelectedColor(libzarn::SColor& color);

private:
    void FillName(libzarn::IDisplayObject* pItem, const CKtvVariant& entry);
    void FillExpiry(libzarn::IDisplayObject* pItem, const CKtvVariant& entry);

    CKtvPokerCashGameBuyInPopup* m_pPopup;
    unsigned long long m_nSelectedTicketId = 0;
    CKtvVariant m_varItemDefLandscape;
    CKtvVariant m_varItemDefPortrait;
    eDeviceOrientation m_eOrientation = libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE;
    TKtvString<char> m_strNamePattern;
    TKtvString<char> m_strExpiryPattern;
    libzarn::SColor m_colNormal{0xFFCCCCCCu};
    libzarn::SColor m_colSelected{0xFFFFFFFFu};
    std::shared_ptr<CKtvPokerCurrencyFormatter> m_pCurrencyFormatter;
};

} // namespace ktvpokerlib
