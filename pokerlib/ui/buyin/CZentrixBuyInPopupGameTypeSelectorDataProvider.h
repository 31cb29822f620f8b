#pragma once
// The rows of the multiplier buy-in popup's game-type selector: one per configured game type that passes its
// availability filter, a logo on a background with a divider before all but the first, sharing the list's length.
// The selection is a position among the available rows, chosen by code or by the game tags of a queue. No lock of
// its own: the popup and the list view call it under the stage's lock.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/app/IDevice.h"
#include "framework/tools/CKtvListDataProviderBase.h"
#include "shared/variant/CKtvVariant.h"

class CKtvObject;

namespace ktvpokerlib {

class CZentrixBuyInPopupGameTypeSelectorDataProvider : public libzarn::CKtvListDataProviderBase {
public:
    using Tags = std::vector<std::shared_ptr<CKtvVariant>>;

    static constexpr const char* KEY_ITEM_DEF_PREFIX = "itemObjDefPrefix";
    static constexpr const char* KEY_ITEM_PATTERNS = "itemPatterns";
    static constexpr const char* KEY_COLOR_ITEM_NORMAL = "colorItemNormal";
    static constexpr const char* KEY_COLOR_ITEM_SELECTED = "colorItemSelected";
    static constexpr const char* KEY_COLOR_TEXTURE_NORMAL = "colorTextureItemNormal";
    static constexpr const char* KEY_COLOR_TEXTURE_SELECTED = "colorTextureItemSelected";
    static constexpr const char* KEY_MAX_ITEMS_TO_FIT = "maxItemsCountToFit";
    static constexpr const char* KEY_ITEMS = "items";
    static constexpr const char* KEY_GAME_TAGS = "gameTags";
    static constexpr const char* KEY_TEXTURE_LOGO = "textureLogo";
    static constexpr const char* KEY_AVAILABILITY_FILTER = "availabilityFilter";
    static constexpr const char* PATTERN_DIVIDER = "itemDivider";
    static constexpr const char* PATTERN_BACKGROUND = "background";
    static constexpr const char* PATTERN_LOGO = "imageLogo";

    CZentrixBuyInPopupGameTypeSelectorDataProvider() = default;
    ~CZentrixBuyInPopupGameTypeSelectorDataProvider() override = default;

    int GetCount() override;
    int GetItemId(int nPosition) override { return nPosition; }
    bool HasStableIds() override { return false; }
    // Empty without a creator, outside the available rows, or when the row cannot be built.
    std::shared_ptr<libzarn::IDisplayObject> GetDisplayObject(
        int nPosition, const std::shared_ptr<libzarn::IDisplayObject>& recycled) override;
    int GetViewTypeCount() override { return 1; }
    int GetItemViewType(int) override { return 0; }
    bool AreAllItemsEnabled() override { return true; }
    bool IsEnabled(int) override { return true; }

    // False without definitions, for an empty configuration, a missing or empty row definition prefix, or a
    // missing or empty landscape row definition (the portrait one falls back to it).
    virtual bool Initialize(const CKtvVariant& configuration, const CKtvObject* pDefinitions);
    // Stores a changed orientation and tells the observers; answers whether it changed.
    virtual bool NotifyOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation);
    virtual int32_t GetSelectedItem();
    // Stores the position only; the caller tells the observers.
    virtual void SetSelectedItem(int32_t nPosition);
    // Selects the first available row whose non-empty game tags are all among the given ones; -1 (and the
    // selection unchanged) when none.
    virtual int32_t SetSelectedItemByGameTags(const Tags& vecTags);
    // A copy of the selected row's game tags; false without a selection inside the rows or without tags.
    virtual bool GetSelectedItemGameTags(Tags& vecOut);
    // Refills the available rows from the configured items and their filters; the selection stays.
    virtual void RebuildAvailableItemsList();

private:
    struct SPatterns {
        std::vector<size_t> vecDivider;
        std::vector<size_t> vecBackground;
        std::vector<size_t> vecLogo;
        bool bDivider = false;
        bool bBackground = false;
        bool bLogo = false;
    };

    static SPatterns ReadPatterns(const CKtvVariant* pPatterns);
    void FillRow(libzarn::IDisplayObject* pRow, int nPosition) const;

    int32_t m_nSelectedItem = -1;
    int32_t m_nAvailableCount = 0;
    uint32_t m_colItemNormal = 0xFF111111;
    uint32_t m_colItemSelected = 0xFF111111;
    uint32_t m_colTextureItemNormal = 0x80FFFFFF;
    uint32_t m_colTextureItemSelected = 0xFFFFFFFF;
    int32_t m_nMaxItemsCountToFit = 3;
    // Copies of the configured values (they share the configuration's elements).
    CKtvVariant m_varItems;
    SPatterns m_patternsPortrait;
    SPatterns m_patternsLandscape;
    float m_fItemSharePortrait = 0.0f;
    float m_fItemShareLandscape = 0.0f;
    CKtvVariant m_varItemDefPortrait;
    CKtvVariant m_varItemDefLandscape;
    std::vector<std::shared_ptr<CKtvVariant>> m_vecAvailableItems;
    // The logo texture of each available item, read once per rebuild (empty: none).
    std::vector<std::string> m_vecAvailableLogos;
    int m_eOrientation = libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE;
};

} // namespace ktvpokerlib
