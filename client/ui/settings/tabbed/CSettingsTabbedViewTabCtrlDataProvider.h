/*
 * Supplies a tab control with display objects on request. Create has to succeed first: it reads
 * the definitions, child paths and colours and takes over the device's orientation, which then
 * decides the definition and paths used for an item. Pages are read from the owner at each
 * request, so a refresh merely tells the observers to ask again. An orientation change is stored
 * by NotifyOrientationChanged and ends in that same refresh. The mutex guards the observer list,
 * not the definitions or the orientation.
 */
#pragma once
// The settings popup's tab strip data: one tab per available page of the owning popup, made from the item
// definition of the current orientation, its background and icon coloured by the selection; observers held weakly.

#include <memory>
#include <mutex>
#include <vector>

#include "framework/base/SColor.h"
#include "pokerlib/displayobject/navigation/IPromoViewTabControlDataProvider.h"
#include "shared/text/TKtvString.h"
#include "shared/variant/CKtvVariant.h"

class CKtvObject;
class CSettingsTabbedView;

namespace libzarn {
class CDisplayObjectsCreator;
}

class CSettingsTabbedViewTabCtrlDataProvider : public ktvpokerlib::IPromoViewTabControlDataProvider {
public:
    // The four defaults apply separately, one for each colour the configuration omits or does not
    // give as a number.
    static constexpr uint32_t DEFAULT_BACKGROUND_NORMAL = 0x80222222;
    static constexpr uint32_t DEFAULT_BACKGROUND_SELECTED = 0xFF333333;
    static constexpr uint32_t DEFAULT_ICON_NORMAL = 0x80FFFFFF;
    static constexpr uint32_t DEFAULT_ICON_SELECTED = 0xFFFFFFFF;
    // Compared with the device's orientation cast to int; whatever differs from it is treated as
    // portrait.
    static constexpr int ORIENTATION_LANDSCAPE = 2;

    // Child paths (such as "0/1") of one orientation's tab item and navigation item.
    struct __STabItemRenderData__ {
        TKtvString<char> itemBackground;
        TKtvString<char> itemIcon;
        TKtvString<char> navigationItemImage;
        float prevPageNavigationItemRotation = 0.0f;
        float nextPageNavigationItemRotation = 0.0f;
    };

    // The popup owns the provider.
    explicit CSettingsTabbedViewTabCtrlDataProvider(CSettingsTabbedView* pOwner);
    ~CSettingsTabbedViewTabCtrlDataProvider() override = default;

    void RegisterDataSetObserver(const std::shared_ptr<libzarn::IDataObserver>& spObserver) override;
    void UnregisterDataSetObserver(const std::shared_ptr<libzarn::IDataObserver>& spObserver) override;
    int GetCount() override;
    std::shared_ptr<libzarn::IDisplayObject> GetItemDisplayObject(int nIndex, bool bSelected,
                                                                  std::shared_ptr<libzarn::IDisplayObject> spReuse) override;
    std::shared_ptr<libzarn::IDisplayObject> GetNavigationItemDisplayObject(bool bNext) override;
    void RefreshProviderData() override;
    // The filter has no effect, as the tabs come from the owner's pages.
    void SetPromotionFilter(const ktvpokerlib::SPromotionServiceFilter&) override {}
    // False when the configuration or its definitions do not make a strip.
    bool Create(const CKtvVariant* pConfiguration, CKtvObject* pDefinitions) override;
    bool NotifyOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation) override;
    virtual bool SetupDefinitionData(const CKtvVariant* pConfiguration, CKtvObject* pDefinitions);
    virtual void FillTabItemRenderData(const CKtvVariant& pattern, __STabItemRenderData__& record);

    // The reference points into the provider, so its contents change when the definitions are set
    // up again.
    const __STabItemRenderData__& GetRenderData(bool bLandscape) const { return bLandscape ? m_landscape : m_portrait; }
    libzarn::SColor GetBackgroundColor(bool bSelected) const { return bSelected ? m_clrBackSelected : m_clrBackNormal; }
    libzarn::SColor GetIconColor(bool bSelected) const { return bSelected ? m_clrIconSelected : m_clrIconNormal; }
    int GetOrientation() const { return m_nOrientation; }

private:
    bool IsLandscape() const { return m_nOrientation == ORIENTATION_LANDSCAPE; }
    std::shared_ptr<libzarn::IDisplayObject> MakeFrom(const CKtvVariant& definition) const;
    void PaintItem(libzarn::IDisplayObject* pItem, int nIndex, bool bSelected) const;

    // Not owned. GetCount and GetItemDisplayObject accept null and then report no pages or no
    // item.
    CSettingsTabbedView* m_pOwner;
    libzarn::CDisplayObjectsCreator* m_pCreator = nullptr;
    // Recursive because RefreshProviderData holds it while calling observers, which may register
    // or unregister in turn.
    std::recursive_mutex m_mutex;
    // Entries may be expired; a refresh passes over them and the next unregistration removes them.
    std::vector<std::weak_ptr<libzarn::IDataObserver>> m_vecObservers;
    libzarn::SColor m_clrBackNormal{DEFAULT_BACKGROUND_NORMAL};
    libzarn::SColor m_clrBackSelected{DEFAULT_BACKGROUND_SELECTED};
    libzarn::SColor m_clrIconNormal{DEFAULT_ICON_NORMAL};
    libzarn::SColor m_clrIconSelected{DEFAULT_ICON_SELECTED};
    __STabItemRenderData__ m_portrait;
    __STabItemRenderData__ m_landscape;
    // The portrait definitions may be copies of the landscape ones, so they can be used without a
    // further fallback.
    CKtvVariant m_varItemPortrait;
    CKtvVariant m_varItemLandscape;
    CKtvVariant m_varNavigationPortrait;
    CKtvVariant m_varNavigationLandscape;
    int m_nOrientation = ORIENTATION_LANDSCAPE;
};
