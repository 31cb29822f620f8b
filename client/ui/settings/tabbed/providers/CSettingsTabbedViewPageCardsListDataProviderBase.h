#pragma once
// The common part of the cards page's two grids (decks, card backs): a list row holds a fixed number of cells, each
// cell shows one item's image and a selection mark found by the row tag's "patternRadio" and "patternImage" paths.

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "client/ui/settings/tabbed/providers/CSettingsListRowDefinitions.h"
#include "framework/app/IDevice.h"
#include "framework/tools/CKtvListDataProviderBase.h"
#include "shared/text/TKtvString.h"
#include "shared/variant/CKtvVariant.h"

class CKtvObject;

namespace libzarn {
class CAssetsManager;
}

class CSettingsTabbedViewPageCardsListDataProviderBase : public libzarn::CKtvListDataProviderBase {
public:
    CSettingsTabbedViewPageCardsListDataProviderBase();
    ~CSettingsTabbedViewPageCardsListDataProviderBase() override;

    int GetCount() override;
    int GetItemId(int nPosition) override { return nPosition; }
    bool HasStableIds() override { return true; }
    std::shared_ptr<libzarn::IDisplayObject> GetDisplayObject(
        int nPosition, const std::shared_ptr<libzarn::IDisplayObject>& spRecycled) override;
    int GetViewTypeCount() override { return 1; }
    int GetItemViewType(int) override { return 0; }
    bool AreAllItemsEnabled() override { return true; }
    bool IsEnabled(int) override { return true; }
    // Recomputes the row count, then tells the observers.
    void NotifyObserversOnChanged() override;
    // Needs prefix + "Landscape" (and prefix + "Portrait" on a device that is not a desktop).
    virtual bool Initialize(const CKtvObject* pDefinitions, const TKtvString<char>& strPrefix);
    // Whether the orientation changed; a change notifies the observers.
    bool NotifyOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation);
    virtual int GetItemsPerRow() const = 0;
    // The item at the index, false past the end.
    bool GetItemIdAtIndex(size_t nIndex, TKtvString<char>& strId) const;
    size_t GetItemsCount() const;

protected:
    // One grid item: its id and the texture its cell shows (the texture prefix is added by the deck grid).
    struct SItem {
        TKtvString<char> strId;
        TKtvString<char> strTexture;
    };
    void SetItems(std::vector<SItem> vecItems);
    void SetSelectedId(const TKtvString<char>& strId);
    // The texture name of an item for a row whose tag is given.
    virtual TKtvString<char> TextureNameOf(const SItem& item, const CKtvVariant& rowTag) const = 0;

private:
    using Path = std::vector<uint64_t>;
    struct SPaths {
        bool bParsed = false;
        Path radio;
        Path image;
    };
    bool IsLandscape() const { return m_eOrientation == libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE; }
    void FillCell(libzarn::IDisplayObject* pCell, const SPaths& paths, const SItem* pItem, const CKtvVariant& rowTag);

    mutable std::recursive_mutex m_mutex;
    CSettingsListRowDefinitions m_rows;
    TKtvString<char> m_strSelectedId;
    std::vector<SItem> m_vecItems;
    int m_nRows = 0;
    libzarn::IDevice::eDeviceOrientation m_eOrientation = libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE;
    libzarn::CAssetsManager* m_pAssetsManager = nullptr;
    // Index 0 portrait, 1 landscape.
    SPaths m_arrPaths[2];
};
