#pragma once
// The grid of a bundle page: rows of k bundle cells read from the page's items under its stage lock, then an optional
// bottom row; each cell shows the value as money and the price in points, what the points do not cover dimmed.

#include <memory>
#include <vector>

#include "client/lobby/bonusShop/CBonusShopBundlesViewPage.h"
#include "framework/app/IDevice.h"
#include "framework/tools/CKtvListDataProviderBase.h"
#include "shared/text/TKtvString.h"
#include "shared/variant/CKtvVariant.h"

class CKtvObject;

class CBonusShopBundlesListViewDataProvider : public libzarn::CKtvListDataProviderBase {
public:
    using Path = std::vector<size_t>;
    using Record = CBonusShopBundlesViewPage::__SBundleItemData__;
    // The child paths of one orientation, each split once into child indexes (empty: not configured); a member reads
    // only the keys it names.
    struct __SItemsData__ {
        Path buyInText;
        Path priceText;
        Path imageCashGameLabel;
        Path ticketNameText;
        Path textFlopsLeft;
        Path bundleNameText;
        Path imageGameVariant0;
        Path imageGameVariant1;
        Path objGameVariantsSeparator;
        Path textZenTrixLabel;
        Path textGameTypeLabel;
        Path imageDisabledOverlay;
    };
    static constexpr int VIEW_TYPE_ITEM = 0;
    static constexpr int VIEW_TYPE_BOTTOM = 1;

    explicit CBonusShopBundlesListViewDataProvider(CBonusShopBundlesViewPage* pPage);
    ~CBonusShopBundlesListViewDataProvider() override;

    int GetCount() override;
    int GetItemId(int nPosition) override { return nPosition; }
    bool HasStableIds() override { return true; }
    std::shared_ptr<libzarn::IDisplayObject> GetDisplayObject(int nPosition,
                                                              const std::shared_ptr<libzarn::IDisplayObject>& spRecycled) override;
    int GetViewTypeCount() override { return 2; }
    int GetItemViewType(int nPosition) override;
    bool AreAllItemsEnabled() override { return true; }
    bool IsEnabled(int /*nPosition*/) override { return true; }

    // False without definitions, prefix, "<prefix>DataProviderConfig" or a non-empty "<prefix>ItemLandscape" map
    // (and, off the desktop, "<prefix>ItemPortrait").
    virtual bool Initialize(const CKtvObject* pDefinitions, const TKtvString<char>& strPrefix);
    // True (and the list told) when the orientation changed.
    virtual bool NotifyOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation);
    // The bundles of a row, by which the page maps a click to a record; each member names it as its own operation.
    virtual int BundlesPerRow() const = 0;
    // The page is going: from now on there are no rows.
    void ForgetPage() { m_pPage = nullptr; }

    libzarn::IDevice::eDeviceOrientation GetOrientation() const { return m_eOrientation; }
    const std::vector<__SItemsData__>& GetItemData() const { return m_vecItemData; }

protected:
    virtual const char* GetClassName() const = 0;
    // The keys of "childrenPatterns" the member reads besides "buyInText" and "priceText".
    virtual std::vector<const char*> GetPatternKeys() const = 0;
    virtual void ReadMemberConfig(const CKtvVariant& /*config*/) {}
    // Fills the member's children of a cell from its record; the page's lock is held.
    virtual void FillMemberCell(libzarn::IDisplayObject* pCell, const __SItemsData__& items, const Record& record,
                                bool bAffordable) = 0;
    // The landscape or the other count by the orientation (1 portrait, anything else landscape).
    int PerRow(int nLandscape, int nOther) const { return IsPortrait() ? nOther : nLandscape; }
    bool IsPortrait() const { return static_cast<int>(m_eOrientation) == 1; }
    CBonusShopBundlesViewPage* GetPage() const { return m_pPage; }
    static libzarn::IDisplayObject* Child(libzarn::IDisplayObject* pCell, const Path& path,
                                          std::shared_ptr<libzarn::IDisplayObject>& spHold);
    static void SetText(libzarn::IDisplayObject* pObject, const TKtvString<char>& strText);
    static void SetVisible(libzarn::IDisplayObject* pObject, bool bVisible);
    static float Float(const CKtvVariant* pValue, float fDefault);

private:
    const CKtvVariant& BottomDefinition() const { return IsPortrait() ? m_varBottomPortrait : m_varBottomLandscape; }
    void ReadPatterns(const CKtvVariant& config);
    void FillCell(libzarn::IDisplayObject* pCell, const __SItemsData__& items, const Record& record);
    int CountRows(size_t nRecords) const;

    CBonusShopBundlesViewPage* m_pPage;
    CKtvVariant m_varItemLandscape;
    CKtvVariant m_varBottomLandscape;
    CKtvVariant m_varItemPortrait;
    CKtvVariant m_varBottomPortrait;
    libzarn::IDevice::eDeviceOrientation m_eOrientation = libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE;
    // Index 0 portrait, 1 landscape.
    std::vector<__SItemsData__> m_vecItemData;
};
