#pragma once
// The bonus shop's filter list: one row per visible node of the filter tree, indented by its level, with its label
// and its bundle count (hidden at 0) in the active or normal colour, then an optional bottom item; rows are the view's.

#include <memory>
#include <vector>

#include "framework/app/IDevice.h"
#include "framework/base/SColor.h"
#include "framework/tools/CKtvListDataProviderBase.h"
#include "pokerlib/ui/menus/CKtvRecycledViewChildren.h"
#include "shared/text/TKtvString.h"
#include "shared/variant/CKtvVariant.h"

class CKtvObject;
class CTalvekLobbySDIBonusShopView;
namespace libzarn {
class CLangLocalizer;
}

class CTalvekLobbySDIBonusShopViewFilterListDataProvider : public libzarn::CKtvListDataProviderBase {
public:
    struct __SItemsData__ {
        TKtvString<char> strWrapContainerPattern;
        TKtvString<char> strLabelPattern;
        TKtvString<char> strAmountPattern;
        // The three patterns as child indexes, found once per recycled row.
        ktvpokerlib::CKtvRecycledViewChildren::Path wrapPath;
        ktvpokerlib::CKtvRecycledViewChildren::Path labelPath;
        ktvpokerlib::CKtvRecycledViewChildren::Path amountPath;
    };
    static constexpr int VIEW_TYPE_ROW = 0;
    static constexpr int VIEW_TYPE_FILLER = 1;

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
    bool IsLandscape() const { return m_eOrientation == libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE; }
    size_t RowCount() const;
    void ReadSettings(const CKtvVariant& config);
    void FillRow(const std::shared_ptr<libzarn::IDisplayObject>& spRow, int nPosition);

    CTalvekLobbySDIBonusShopView* m_pView;
    CKtvVariant m_varRowLandscape;
    CKtvVariant m_varFillerLandscape;
    CKtvVariant m_varRowPortrait;
    CKtvVariant m_varFillerPortrait;
    libzarn::SColor m_clrTextNormal = 0xFF999999;
    libzarn::SColor m_clrTextSelected = 0xFFFFFFFF;
    float m_fLeftMarginByLevel = 0.0f;
    float m_fVerticalMarginExpandedSection = 0.0f;
    // Index 0 portrait, 1 landscape.
    std::vector<__SItemsData__> m_vecChildrenPatterns;
    // The children of recycled rows, one cache per entry of the patterns.
    ktvpokerlib::CKtvRecycledViewChildren m_arrRowChildren[2];
    libzarn::CLangLocalizer* m_pLocalizer = nullptr;
    libzarn::IDevice::eDeviceOrientation m_eOrientation = libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE;
};
