#pragma once
// The items of the lobby's main menu (a pager strip): one per main-menu view of the container, with its localised
// title, the selected view coloured, and an extra-touch-area child shown while the current view wants the banner.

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
class CLobbySDIContainer;

class CLobbySDIContainerMainMenuDataProvider : public libzarn::CKtvListDataProviderBase {
public:
    static constexpr uint32_t DEFAULT_NORMAL_COLOR = 0xFF999999;
    static constexpr uint32_t DEFAULT_SELECTED_COLOR = 0xFFFFFFFF;
    static constexpr const char* DEF_CONFIG = "DataProviderConfig";
    static constexpr const char* DEF_ITEM_LANDSCAPE = "DataProviderItemLandscape";
    static constexpr const char* DEF_ITEM_PORTRAIT = "DataProviderItemPortrait";

    // The container owns the provider and outlives it.
    explicit CLobbySDIContainerMainMenuDataProvider(CLobbySDIContainer* pContainer);
    ~CLobbySDIContainerMainMenuDataProvider() override = default;

    int GetCount() override;
    int GetItemId(int nPosition) override { return nPosition; }
    bool HasStableIds() override { return true; }
    // Empty outside the main menu, without a creator, or when the orientation's item layout makes no object.
    std::shared_ptr<libzarn::IDisplayObject>
    GetDisplayObject(int nPosition, const std::shared_ptr<libzarn::IDisplayObject>& recycled) override;
    int GetViewTypeCount() override { return 1; }
    int GetItemViewType(int) override { return 0; }
    bool AreAllItemsEnabled() override { return true; }
    bool IsEnabled(int) override { return true; }

    // False without definitions, with an empty prefix, without the configuration map, without a landscape item
    // layout, or without a portrait one off the desktop.
    virtual bool Initialize(const CKtvObject* pDefinitions, const TKtvString<char>& strPrefix);
    // Whether it changed; a change notifies the observers.
    virtual bool NotifyOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation);
    virtual int32_t GetSelectedViewType() const;
    virtual void SetSelectedViewType(int32_t nType);
    // Whether it changed; the caller notifies the observers.
    virtual bool EnableExtraTouchArea(bool bEnable);
    // The localised title of the entry and true when it has a title key; false and the text untouched otherwise.
    virtual bool GetTextForPosition(int nPosition, TKtvString<char>& strOut);
    virtual bool GetSelectedStateInt(int nPosition);
    virtual void ReadChildrenPatternsFromConfig(const CKtvVariant& patterns);

    bool IsExtraTouchAreaEnabled() const;
    libzarn::SColor GetNormalColor() const { return m_clrNormal; }
    libzarn::SColor GetSelectedColor() const { return m_clrSelected; }

protected:
    struct __SItemsPatternsData__ {
        bool bValid = false;
        std::vector<size_t> vecText;
        std::vector<size_t> vecExtraTouchArea;
    };

private:
    static void ReadPatterns(const CKtvVariant& paths, __SItemsPatternsData__& record);

    CLobbySDIContainer* m_pContainer;
    int32_t m_nSelectedViewType = -1;
    bool m_bExtraTouchArea = false;
    CKtvVariant m_varItemPortrait;
    CKtvVariant m_varItemLandscape;
    int m_nOrientation = libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE;
    libzarn::SColor m_clrNormal = DEFAULT_NORMAL_COLOR;
    libzarn::SColor m_clrSelected = DEFAULT_SELECTED_COLOR;
    std::vector<__SItemsPatternsData__> m_vecPatterns = std::vector<__SItemsPatternsData__>(2);
    mutable std::recursive_mutex m_mutex;
};
