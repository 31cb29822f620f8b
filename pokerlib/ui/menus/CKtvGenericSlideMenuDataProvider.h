#pragma once
// The items of a slide menu: read from the definitions under a prefix, shown in definition order when their
// filters pass, each item view made from the item definition of the current orientation. The list of shown items
// and the filter values are guarded by one recursive lock; observers are told of changes after it is released.

#include <memory>
#include <mutex>
#include <vector>

#include "framework/app/IDevice.h"
#include "framework/tools/CKtvListDataProviderBase.h"
#include "pokerlib/ui/menus/CKtvRecycledViewChildren.h"
#include "shared/text/TKtvString.h"
#include "shared/variant/CKtvVariant.h"

class CKtvObject;


namespace ktvpokerlib {

class CKtvGenericSlideMenuDataProvider : public libzarn::CKtvListDataProviderBase {
public:
    // Definition names behind the prefix, and the keys of one item.
    static constexpr const char* DEF_ITEMS_LIST = "ItemsList";
    static constexpr const char* DEF_ITEM_OBJECT_LANDSCAPE = "ItemObjectLandscape";
    static constexpr const char* DEF_ITEM_OBJECT_PORTRAIT = "ItemObjectPortrait";
    static constexpr const char* KEY_AVAILABILITY_FILTER = "availabilityFilter";
    static constexpr const char* KEY_ACTION_ID = "actionId";
    static constexpr const char* KEY_BROADCAST_ACTION = "broadcastAction";
    static constexpr const char* KEY_LINK_ID = "linkId";
    static constexpr const char* KEY_ICON = "icon";
    static constexpr const char* KEY_ICON_AUX = "iconAux";
    static constexpr const char* KEY_TEXT_ID = "textId";
    static constexpr const char* KEY_TEXT = "text";
    // The item view's tag: "patterns" with the index paths "icon", "iconAux" and "text".
    static constexpr const char* KEY_PATTERNS = "patterns";

    CKtvGenericSlideMenuDataProvider() = default;
    ~CKtvGenericSlideMenuDataProvider() override = default;

    int GetCount() override;
    // A copy of the shown item, empty outside the shown list.
    CKtvVariant GetItem(int nPosition) override;
    int GetItemId(int nPosition) override { return nPosition; }
    bool HasStableIds() override { return true; }
    // Empty without a creator, outside the shown list, or when the orientation has no item definition.
    std::shared_ptr<libzarn::IDisplayObject> GetDisplayObject(
        int nPosition, const std::shared_ptr<libzarn::IDisplayObject>& recycled) override;
    int GetViewTypeCount() override { return 1; }
    int GetItemViewType(int) override { return 0; }
    bool AreAllItemsEnabled() override { return true; }
    bool IsEnabled(int) override { return true; }

    // False for no parameters, an empty prefix, no item list (array), no landscape item definition (map) or a
    // portrait item definition that is not a map.
    virtual bool Initialize(const CKtvObject& definitions, const TKtvString<char>& strPrefix);
    // Rebuilds the shown list (nothing, and no notification, without items).
    virtual void UpdateItemsByFilter();
    virtual bool IsItemVisibleByFilter(const CKtvVariant& item);
    // The action of a shown item: each output whose key the item has is set, the others stay; false outside.
    virtual bool GetItemActionData(int nPosition, int& nActionId, bool& bBroadcast, TKtvString<char>& strLinkId);
    // Adds or replaces the entries of a map; refilters when asked.
    virtual void SetFilterValues(const CKtvVariant& values, bool bUpdate);
    virtual void ClearFilters();
    // Stores a changed orientation and tells the observers; answers whether it changed.
    virtual bool NotifyOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation);

    CKtvVariant GetFilterValues();

protected:
    // The shown item at a position, or null; call under the lock.
    const CKtvVariant* ShownItemLocked(int nPosition) const;
    // The index in the configured items list of the shown item at a position, or -1; call under the lock.
    int ConfiguredIndexLocked(int nPosition) const;
    std::recursive_mutex& Mutex() const { return m_mutex; }
    // GetDisplayObject's work for a caller already holding the lock.
    std::shared_ptr<libzarn::IDisplayObject> GetDisplayObjectLocked(
        int nPosition, const std::shared_ptr<libzarn::IDisplayObject>& recycled);
    void ClearFilterValuesLocked() { m_varFilterValues = CKtvVariant(); }

private:
    // What an item's view shows, read once from the item: its icons, and the label's key or text.
    struct SItemFace {
        TKtvString<char> strIcon;
        TKtvString<char> strIconAux;
        TKtvString<char> strLabel;
        bool bLabelIsKey = false;
    };

    void ReadPatternsLocked(const CKtvVariant& tag);
    void ReadItemFacesLocked();
    // Fills the view's icon, auxiliary icon and label (its children at the three paths, in that order).
    static void FillView(const std::vector<std::shared_ptr<libzarn::IDisplayObject>>& vecChildren,
                         const SItemFace& face);

    CKtvVariant m_varItemObjectLandscape;
    CKtvVariant m_varItemObjectPortrait;
    CKtvVariant m_varItemsList;
    // One per configured item, in the list's order.
    std::vector<SItemFace> m_vecItemFaces;
    mutable std::recursive_mutex m_mutex;
    CKtvVariant m_varFilterValues;
    std::vector<size_t> m_vecVisibleItems;
    int m_nOrientation = libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE;
    bool m_bPatternsRead = false;
    std::vector<size_t> m_vecIconPath;
    std::vector<size_t> m_vecIconAuxPath;
    std::vector<size_t> m_vecTextPath;
    CKtvRecycledViewChildren m_viewChildren;
};

} // namespace ktvpokerlib
