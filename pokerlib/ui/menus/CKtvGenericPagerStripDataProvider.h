#pragma once
// The tabs of a pager strip, read from one definition block: one view per tab with its label, image, full image
// and selection highlight, coloured by the selection. Subclasses supply per-position texts, textures and colours
// through the hooks; the base answers none.

#include <memory>
#include <mutex>
#include <vector>

#include "framework/app/IDevice.h"
#include "framework/base/SColor.h"
#include "framework/tools/CKtvListDataProviderBase.h"
#include "pokerlib/ui/menus/CKtvRecycledViewChildren.h"
#include "shared/text/TKtvString.h"
#include "shared/variant/CKtvVariant.h"

class CKtvObject;

namespace ktvpokerlib {

class CKtvGenericPagerStripDataProvider : public libzarn::CKtvListDataProviderBase {
public:
    static constexpr uint32_t DEFAULT_NORMAL_COLOR = 0xff999999;
    static constexpr uint32_t DEFAULT_SELECTED_COLOR = 0xffffffff;
    static constexpr const char* DEF_CONFIG = "DataProviderConfig";
    static constexpr const char* DEF_ITEM_LANDSCAPE = "DataProviderItemLandscape";
    static constexpr const char* DEF_ITEM_PORTRAIT = "DataProviderItemPortrait";

    CKtvGenericPagerStripDataProvider() = default;
    ~CKtvGenericPagerStripDataProvider() override = default;

    int GetCount() override;
    int GetItemId(int nPosition) override { return nPosition; }
    bool HasStableIds() override { return true; }
    // Empty without a creator, outside the tabs, or when the orientation's item definition makes no view.
    std::shared_ptr<libzarn::IDisplayObject>
    GetDisplayObject(int nPosition, const std::shared_ptr<libzarn::IDisplayObject>& recycled) override;
    int GetViewTypeCount() override { return 1; }
    int GetItemViewType(int) override { return 0; }
    bool AreAllItemsEnabled() override { return true; }
    bool IsEnabled(int) override { return true; }

    // Once: false for no definitions, a second call, an empty prefix, no configuration block, no landscape item
    // definition, or no portrait item definition off the desktop.
    virtual bool Initialize(const CKtvObject* pDefinitions, const TKtvString<char>& strPrefix);
    virtual bool NotifyOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation);
    virtual bool GetTextForPosition(int nPosition, TKtvString<char>& strOut);
    virtual bool GetTextureIdForPosition(int nPosition, TKtvString<char>& strOut);
    virtual bool GetHighlightColorForPosition(int nPosition, libzarn::SColor& colorOut);
    virtual bool GetFullImageTextureIdForPosition(int nPosition, TKtvString<char>& strOut);
    virtual void ReadChildrenPatternsFromConfig(const CKtvVariant& patterns);
    // 1 for a selected view, 0 otherwise (and without a view).
    virtual int GetSelectedStateInt(int nPosition, libzarn::IDisplayObject* pView);

    // The colours in force: label normal and selected, image normal and selected.
    libzarn::SColor GetTextNormalColor() const { return m_clrTextNormal; }
    libzarn::SColor GetTextSelectedColor() const { return m_clrTextSelected; }
    libzarn::SColor GetImageNormalColor() const { return m_clrImageNormal; }
    libzarn::SColor GetImageSelectedColor() const { return m_clrImageSelected; }

protected:
    struct __SItemsPatternsData__ {
        bool read = false;
        std::vector<size_t> text;
        std::vector<size_t> image;
        std::vector<size_t> imageFull;
        std::vector<size_t> highlight;
        // The children of the views at these paths, for views handed back.
        CKtvRecycledViewChildren children;
    };

    // The tabs shown, for subclasses that choose them; use under Mutex.
    std::vector<std::shared_ptr<CKtvVariant>>& ItemsLocked() { return m_vecItems; }
    std::recursive_mutex& Mutex() { return m_mutex; }

private:
    // The entries of one item that fill its tab (null when absent).
    struct SItemFields {
        const CKtvVariant* pLangId = nullptr;
        const CKtvVariant* pText = nullptr;
        const CKtvVariant* pTexture = nullptr;
    };
    static SItemFields ReadItemFields(const CKtvVariant& item);
    void ApplyColors(const CKtvVariant& colors);
    static void ReadPatterns(const CKtvVariant& paths, __SItemsPatternsData__& record);
    using Object = std::shared_ptr<libzarn::IDisplayObject>;
    bool FillFullImage(int nPosition, const Object& spFull, bool bSelected);
    void FillLabel(int nPosition, const Object& spLabel, const SItemFields& item, bool bSelected, bool bFullImage);
    void FillImage(int nPosition, const Object& spImage, const SItemFields& item, bool bSelected, bool bFullImage);
    void FillHighlight(int nPosition, const Object& spHighlight, bool bSelected);

    std::recursive_mutex m_mutex;
    CKtvVariant m_varItemPortrait;
    CKtvVariant m_varItemLandscape;
    int m_nOrientation = libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE;
    libzarn::SColor m_clrTextNormal = DEFAULT_NORMAL_COLOR;
    libzarn::SColor m_clrTextSelected = DEFAULT_SELECTED_COLOR;
    libzarn::SColor m_clrImageNormal = DEFAULT_NORMAL_COLOR;
    libzarn::SColor m_clrImageSelected = DEFAULT_SELECTED_COLOR;
    std::vector<__SItemsPatternsData__> m_vecItemsPatterns;
    std::vector<std::shared_ptr<CKtvVariant>> m_vecItems;
    bool m_bInitialized = false;
};

} // namespace ktvpokerlib
