#pragma once
// The promotions window's tab strip data: one tab per active promotion item, sorted by priority, expiry and id,
// built from per-orientation templates and render data. Items are kept by id and looked up again at each use.

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "framework/base/SColor.h"
#include "pokerlib/displayobject/navigation/IPromoViewTabControlDataProvider.h"
#include "pokerlib/services/promotions/SPromotionServiceFilter.h"
#include "shared/text/TKtvString.h"
#include "shared/variant/CKtvVariant.h"

namespace libzarn {
class CDisplayObjectsCreator;
}

namespace ktvpokerlib {

class IPromotionProviderItem;
class IPromotionsHelperService;

class CCombinedPromotionsViewTabCtrlDataProvider : public IPromoViewTabControlDataProvider {
public:
    static constexpr const char* FIRST_AVAILABLE_MISSION_ID = "__FirstAvailableMissionId__";
    static constexpr int ORIENTATION_LANDSCAPE = 2;

    // Child paths, colours (normal then selected) and navigation rotations (previous then next) of one orientation.
    struct __STabItemRenderData__ {
        TKtvString<char> itemBackground;
        TKtvString<char> iconPromo;
        TKtvString<char> iconAttention;
        TKtvString<char> containerProgress;
        TKtvString<char> backgroundProgress;
        TKtvString<char> textProgress;
        TKtvString<char> navigationItemImage;
        libzarn::SColor backgroundColor[2] = {libzarn::SColor(0x80222222u), libzarn::SColor(0xff333333u)};
        libzarn::SColor iconColor[2] = {libzarn::SColor(0x80ffffffu), libzarn::SColor(0xffffffffu)};
        libzarn::SColor progressColor[2] = {libzarn::SColor(0x80ffd820u), libzarn::SColor(0xffffd820u)};
        float navigationRotation[2] = {0.0f, 0.0f};
    };

    // Takes the display-object creator of the boss.
    CCombinedPromotionsViewTabCtrlDataProvider();
    ~CCombinedPromotionsViewTabCtrlDataProvider() override;

    void RegisterDataSetObserver(const std::shared_ptr<libzarn::IDataObserver>& spObserver) override;
    void UnregisterDataSetObserver(const std::shared_ptr<libzarn::IDataObserver>& spObserver) override;
    int GetCount() override;
    std::shared_ptr<libzarn::IDisplayObject> GetItemDisplayObject(int nIndex, bool bSelected,
                                                                  std::shared_ptr<libzarn::IDisplayObject> spReuse) override;
    std::shared_ptr<libzarn::IDisplayObject> GetNavigationItemDisplayObject(bool bNext) override;
    // Re-reads and re-sorts the items, then tells the observers (outside the items lock).
    void RefreshProviderData() override;
    // Takes effect at the next refresh.
    void SetPromotionFilter(const SPromotionServiceFilter& filter) override;
    using IPromoViewTabControlDataProvider::Create;
    // False without definitions, prefix, helper service or the required templates and render data.
    virtual bool Create(const TKtvString<char>& strPrefix, CKtvObject* pDefinitions);
    // True (and the items re-read) when the orientation changed.
    bool NotifyOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation) override;

    // The tab of the item; 0 for an empty or unknown id; the first missions item for FIRST_AVAILABLE_MISSION_ID.
    virtual int GetPromotionItemIndexById(const TKtvString<char>& strId);
    // The item shown at the position, looked up now; null outside the tabs or when its provider dropped it.
    virtual IPromotionProviderItem* GetPromotionProviderItemByIndex(int nIndex);
    // The id shown at the position; empty outside the tabs.
    TKtvString<char> GetPromotionItemIdByIndex(int nIndex);
    virtual bool SetupDefinitionData(const TKtvString<char>& strPrefix, CKtvObject* pDefinitions);
    // Copies the keys present in the map into the record.
    virtual void FillTabItemRenderData(const CKtvVariant& renderData, __STabItemRenderData__& record);

    // The progress text of a (value, limit) pair: "" below 0, "%d" for a limit below 1, else "%d/%d".
    static TKtvString<char> ProgressText(int32_t nValue, int32_t nLimit);
    const __STabItemRenderData__* GetRenderData(int nOrientation) const;
    int GetOrientation() const { return m_nOrientation; }
    const SPromotionServiceFilter& GetPromotionFilter() const { return m_filter; }

private:
    // The parts of one tab object found by the render data's paths, kept while the tab is reused.
    enum ePart : size_t { PART_BACKGROUND, PART_ICON, PART_ATTENTION, PART_CONTAINER, PART_PROGRESS_BACKGROUND,
                          PART_PROGRESS_TEXT, PART_COUNT };
    struct STabParts {
        std::weak_ptr<libzarn::IDisplayObject> wpTab;
        int nOrientation = 0;
        std::shared_ptr<libzarn::IDisplayObject> parts[PART_COUNT];
    };
    const STabParts& PartsOf(const std::shared_ptr<libzarn::IDisplayObject>& spTab, const __STabItemRenderData__& record);

    size_t Slot() const { return m_nOrientation == ORIENTATION_LANDSCAPE ? 1 : 0; }
    std::shared_ptr<libzarn::IDisplayObject> MakeFrom(const CKtvVariant& definition) const;
    IPromotionProviderItem* ResolveLocked(size_t nIndex) const;
    void PaintItem(const std::shared_ptr<libzarn::IDisplayObject>& spTab, IPromotionProviderItem* pItem, bool bSelected);

    libzarn::CDisplayObjectsCreator* m_pCreator = nullptr;
    IPromotionsHelperService* m_pHelper = nullptr;
    std::vector<TKtvString<char>> m_vecItemIds;
    SPromotionServiceFilter m_filter;
    mutable std::recursive_mutex m_mutexItems;
    std::recursive_mutex m_mutexObservers;
    std::vector<std::weak_ptr<libzarn::IDataObserver>> m_vecObservers;
    std::vector<std::unique_ptr<__STabItemRenderData__>> m_vecRenderData;
    std::vector<CKtvVariant> m_vecItemTemplates;
    std::vector<CKtvVariant> m_vecNavigationTemplates;
    int m_nOrientation = ORIENTATION_LANDSCAPE;
    std::map<const libzarn::IDisplayObject*, STabParts> m_mapTabParts;
};

} // namespace ktvpokerlib
