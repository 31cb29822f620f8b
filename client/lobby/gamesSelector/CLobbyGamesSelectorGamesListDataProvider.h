#pragma once
// The rows of a games list: item records (name, players, badges) drawn into rows built from the definitions and
// filled along configured child-index paths. Subclasses swap in new records under the items lock on refresh.

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "framework/app/IDevice.h"
#include "framework/base/SColor.h"
#include "framework/tools/CKtvListDataProviderBase.h"
#include "shared/text/TKtvString.h"
#include "shared/variant/CKtvVariant.h"

class CKtvObject;

namespace libzarn {
class IDisplayObject;
}

class CLobbyGamesSelectorGamesListDataProvider : public libzarn::CKtvListDataProviderBase {
public:
    static constexpr uint32_t DEFAULT_NORMAL_COLOR = 0xFF999999;
    static constexpr uint32_t DEFAULT_SELECTED_COLOR = 0xFFFFFFFF;
    static constexpr const char* DEF_CONFIG = "DataProviderConfig";
    static constexpr const char* DEF_ITEM_LANDSCAPE = "DataProviderItemLandscape";
    static constexpr const char* DEF_ITEM_PORTRAIT = "DataProviderItemPortrait";
    static constexpr const char* KEY_AUX_IMAGE = "showAuxImage";

    using Path = std::vector<uint64_t>;
    struct __SItemsPatternsData__ {
        Path textGameName;
        Path textPlayers;
        Path image;
        std::vector<Path> auxImages;
        Path highlight;
    };
    using Items = std::vector<std::shared_ptr<CKtvVariant>>;

    CLobbyGamesSelectorGamesListDataProvider();
    ~CLobbyGamesSelectorGamesListDataProvider() override = default;

    int GetCount() override;
    CKtvVariant GetItem(int nPosition) override;
    int GetItemId(int nPosition) override;
    bool HasStableIds() override { return true; }
    // Empty without a creator, for a position outside the list, or when no row can be made.
    std::shared_ptr<libzarn::IDisplayObject>
    GetDisplayObject(int nPosition, const std::shared_ptr<libzarn::IDisplayObject>& recycled) override;
    int GetViewTypeCount() override { return 1; }
    int GetItemViewType(int) override { return 0; }
    bool AreAllItemsEnabled() override { return true; }
    bool IsEnabled(int) override { return true; }

    // False for no definitions, an empty prefix, no configuration map, no non-empty landscape row layout, or no
    // portrait row layout off the desktop.
    virtual bool Initialize(const CKtvObject* pDefinitions, const TKtvString<char>& strPrefix);
    // True (and the observers told) when the orientation changed.
    virtual bool NotifyOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation);
    // The first position whose item id equals the id, or -1.
    virtual int GetPositionByItemId(int nId);
    virtual bool GetHighlightColorForPosition(int nPosition, libzarn::SColor& colorOut);
    virtual void ReadAdditionalConfigurationData(const CKtvVariant& config);
    virtual void SetupActivatedAuxImageProperties(int nAuxIndex, libzarn::IDisplayObject* pObject);

    libzarn::SColor GetNormalColor() const { return m_clrNormal; }
    libzarn::SColor GetSelectedColor() const { return m_clrSelected; }

protected:
    // Replaces the records and their count at once. Records are never changed once swapped in.
    void SwapItems(Items&& vecItems);
    // The items lock, and the records now shown, to be read only while holding it.
    std::recursive_mutex& ItemsLock() { return m_mutexItems; }
    const Items& ItemsLocked() const { return m_vecItems; }

private:
    // The children of one row along the paths, found once per row object the list hands back.
    struct SRowChildren {
        std::weak_ptr<libzarn::IDisplayObject> wpRow;
        std::shared_ptr<libzarn::IDisplayObject> spName;
        std::shared_ptr<libzarn::IDisplayObject> spPlayers;
        std::shared_ptr<libzarn::IDisplayObject> spImage;
        std::shared_ptr<libzarn::IDisplayObject> spHighlight;
        std::vector<std::shared_ptr<libzarn::IDisplayObject>> vecAux;
    };
    static constexpr size_t ROW_CACHE_SIZE = 64;

    void ReadColors(const CKtvVariant& colors);
    static void ReadPatterns(const CKtvVariant* pPaths, __SItemsPatternsData__& patterns);
    const SRowChildren& ChildrenOf(const std::shared_ptr<libzarn::IDisplayObject>& spRow, size_t nPatterns);
    void FillRow(int nPosition, const CKtvVariant& item, const SRowChildren& children, bool bSelected);

    CKtvVariant m_varItemPortrait;
    CKtvVariant m_varItemLandscape;
    int32_t m_nOrientation = libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE;
    libzarn::SColor m_clrNormal = libzarn::SColor(DEFAULT_NORMAL_COLOR);
    libzarn::SColor m_clrSelected = libzarn::SColor(DEFAULT_SELECTED_COLOR);
    std::vector<__SItemsPatternsData__> m_vecItemsPatterns;
    Items m_vecItems;
    int32_t m_nItemsCount = 0;
    std::recursive_mutex m_mutexItems;
    // Per patterns entry (portrait, landscape): a small ring of rows seen.
    std::vector<std::vector<SRowChildren>> m_vecRowCaches;
    std::vector<size_t> m_vecRowCacheNext;
    std::vector<TKtvString<char>> m_vecAuxKeys;
};
