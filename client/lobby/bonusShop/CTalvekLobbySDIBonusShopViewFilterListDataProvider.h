#pragma once
// The bonus shop's filter list: one row per visible node of the filter tree, indented by its level, with its label
// and its bundle count (hidden at 0) in the active or normal colour, then an optional bottom item; rows are the view's.

#include <memory>

#include "client/lobby/bonusShop/CFilterListRowLayouts.h"
#include "framework/app/IDevice.h"
#include "framework/tools/CKtvListDataProviderBase.h"
#include "shared/text/TKtvString.h"

class CKtvObject;
class CTalvekLobbySDIBonusShopView;

class CTalvekLobbySDIBonusShopViewFilterListDataProvider : public libzarn::CKtvListDataProviderBase {
public:
    static constexpr int VIEW_TYPE_ROW = CFilterListRowLayouts::VIEW_TYPE_ROW;
    static constexpr int VIEW_TYPE_FILLER = CFilterListRowLayouts::VIEW_TYPE_FILLER;

    explicit CTalvekLobbySDIBonusShopViewFilterListDataProvider(CTalvekLobbySDIBonusShopView* pView);
    ~CTalvekLobbySDIBonusShopViewFilterListDataProvider() override;

    int GetCount() override;
    int GetItemId(int nPosition) override { return nPosition; }
    bool HasStableIds() override { return true; }
    std::shared_ptr<libzarn::IDisplayObject> GetDisplayObject(int nPosition,
                                                              const std::shared_ptr<libzarn::IDisplayObject>& spReuse) override;
    int GetViewTypeCount() override { return 2; }
    int GetItemViewType(int nPosition) override;
    bool AreAllItemsEnabled() override { return true; }
    bool IsEnabled(int /*nPosition*/) override { return true; }

    // False without definitions or prefix, without "<prefix>DataProviderConfig" or a non-empty "<prefix>ItemLandscape".
    virtual bool Initialize(const CKtvObject* pDefinitions, const TKtvString<char>& strPrefix);
    // True (and the list told) when the orientation changed.
    virtual bool NotifyOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation);
    // The view is going: from now on there are no rows.
    void ForgetView() { m_pView = nullptr; }

private:
    size_t RowCount() const;
    void FillRow(const std::shared_ptr<libzarn::IDisplayObject>& spRow, int nPosition);

    CTalvekLobbySDIBonusShopView* m_pView;
    CFilterListRowLayouts m_layouts;
};
