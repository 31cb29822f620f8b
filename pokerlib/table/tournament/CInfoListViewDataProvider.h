#pragma once
// The rows of the tournament information list: one row per configured entry, showing the popup's value of its
// field, or its explanation in info mode; the next-blinds row counts down on a 500 ms timer.

#include <memory>
#include <vector>

#include "framework/app/IDevice.h"
#include "framework/tools/CKtvListDataProviderBase.h"
#include "shared/text/TKtvString.h"
#include "shared/variant/CKtvObject.h"
#include "shared/variant/CKtvVariant.h"

namespace ktvpokerlib {

class CKtvPokerTournamentInfoPopup;

class CInfoListViewDataProvider : public libzarn::CKtvListDataProviderBase {
public:
    using eDeviceOrientation = libzarn::IDevice::eDeviceOrientation;

    explicit CInfoListViewDataProvider(CKtvPokerTournamentInfoPopup* pPopup);
    ~CInfoListViewDataProvider() override = default;

    int GetCount() override { return static_cast<int>(m_vecEntries.size()); }
    int GetItemId(int nPosition) override { return nPosition; }
    bool HasStableIds() override { return true; }
    std::shared_ptr<libzarn::IDisplayObject> GetDisplayObject(
        int nPosition, const std::shared_ptr<libzarn::IDisplayObject>& recycled) override;
    int GetViewTypeCount() override { return 1; }
    int GetItemViewType(int) override { return 0; }
    bool AreAllItemsEnabled() override { return true; }
    bool IsEnabled(int) override { return true; }

    // Needs prefix + "ItemsList" (a vector) and prefix + "ItemLandscape" (a non-empty map); prefix + "ItemPortrait"
    // too except on the desktop.
    virtual bool Initialize(const CKtvObject& definitions, const TKtvString<char>& strPrefix);
    // False for the orientation already held; else it is kept and the observers told.
    virtual bool NotifyOrientationChanged(eDeviceOrientation eOrientation);

private:
    void FillRow(libzarn::IDisplayObject* pRow, const CKtvVariant& entry);

    CKtvPokerTournamentInfoPopup* m_pPopup;
    std::vector<std::shared_ptr<CKtvVariant>> m_vecEntries;
    CKtvVariant m_varItemPortrait;
    CKtvVariant m_varItemLandscape;
    eDeviceOrientation m_eOrientation = libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE;
};

} // namespace ktvpokerlib
