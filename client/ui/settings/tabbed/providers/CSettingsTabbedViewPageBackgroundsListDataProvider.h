#pragma once
// The backgrounds page's grid: five thumbnails a row in landscape (three otherwise) and an optional filler row;
// each cell shows a background's thumbnail, its new and locked labels and a frame coloured by selection. The
// thumbnails are requested from the texture services under one subscriber id and released together.

#include <cstdint>
#include <map>
#include <utility>
#include <memory>
#include <mutex>
#include <vector>

#include "client/ui/settings/tabbed/providers/CSettingsListRowDefinitions.h"
#include "framework/app/IDevice.h"
#include "framework/tools/CKtvListDataProviderBase.h"
#include "shared/text/TKtvString.h"
#include "shared/variant/CKtvVariant.h"

class CKtvObject;

namespace ktvpokerlib {
class IKtvPokerTextureServices;
}

class CSettingsTabbedViewPageBackgroundsListDataProvider : public libzarn::CKtvListDataProviderBase {
public:
    static constexpr const char* DEFAULT_THUMB_PATH = "cache:app:/assets/common/backgrounds/bkgThumb-%d.jpg";
    static constexpr uint32_t FRAME_NORMAL = 0xFF464646;
    static constexpr uint32_t FRAME_SELECTED = 0xFFE53212;
    static constexpr int VIEW_TYPE_ITEM = 0;
    static constexpr int VIEW_TYPE_FILLER = 1;

    struct _SBackgroundDataRecord_ {
        int32_t id = 0;
        bool isNew = false;
        bool locked = false;
    };
    // Child-index paths inside one cell and the frame colours.
    struct SItemOrientationSpecificData {
        TKtvString<char> framePath;
        TKtvString<char> backgroundPath;
        TKtvString<char> newLabelPath;
        TKtvString<char> lockedLabelPath;
        uint32_t frameNormal = FRAME_NORMAL;
        uint32_t frameSelected = FRAME_SELECTED;
    };

    // Looks the texture services up.
    CSettingsTabbedViewPageBackgroundsListDataProvider();
    ~CSettingsTabbedViewPageBackgroundsListDataProvider() override;

    int GetCount() override;
    int GetItemId(int nPosition) override { return nPosition; }
    bool HasStableIds() override { return true; }
    std::shared_ptr<libzarn::IDisplayObject> GetDisplayObject(
        int nPosition, const std::shared_ptr<libzarn::IDisplayObject>& spRecycled) override;
    int GetViewTypeCount() override { return 2; }
    int GetItemViewType(int nPosition) override;
    bool AreAllItemsEnabled() override { return true; }
    bool IsEnabled(int) override { return true; }
    // Fails without definitions, with an empty prefix or when the configuration or a required row is missing.
    virtual bool Initialize(const CKtvObject* pDefinitions, const TKtvString<char>& strPrefix);
    int GetImagesPerRow() const;
    // The number of rows that hold thumbnails (the filler row not counted).
    int GetItemRowsCount() const;
    void SetCurrentBackgroundId(int32_t nId);
    // The page's list, read through the pointer; it must outlive the provider's use.
    void SetBackgroundsList(const std::vector<_SBackgroundDataRecord_>* pList);
    bool NotifyOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation);
    // Removes every thumbnail requested so far; the next request takes a new subscriber id.
    void ReleaseAssets();
    // Whether the texture came back at once (else the image waits for it by name).
    bool SetupBackgroundThumbnail(int32_t nId, const std::shared_ptr<libzarn::IDisplayObject>& spImage);

    int64_t GetSubscriberId() const;
    const TKtvString<char>& GetThumbnailPathFormat() const { return m_strPathFormat; }
    // The thumbnail path format is taken only with exactly one integer conversion.
    static bool IsUsablePathFormat(const TKtvString<char>& strFormat);

private:
    bool IsLandscape() const { return m_eOrientation == libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE; }
    void FillItemRow(libzarn::IDisplayObject* pRow, int nPosition);
    TKtvString<char> ThumbnailPath(int32_t nId) const;
    // Under the provider's lock already.
    int PerRowLocked() const { return IsLandscape() ? 5 : 3; }
    int ItemRowsLocked() const;
    int CountLocked() const;
    int ViewTypeLocked(int nPosition) const;

    mutable std::recursive_mutex m_mutex;
    CSettingsListRowDefinitions m_rows;
    // Index 0 portrait, 1 landscape.
    std::vector<SItemOrientationSpecificData> m_vecOrientationData;
    TKtvString<char> m_strPathFormat = DEFAULT_THUMB_PATH;
    // The format with its one conversion sized for long long.
    TKtvString<char> m_strNormalizedFormat;
    // Per orientation (0 portrait, 1 landscape): the paths inside a cell as child indexes (frame, background, new,
    // locked).
    std::vector<size_t> m_arrCellPaths[2][4];
    ktvpokerlib::IKtvPokerTextureServices* m_pTextures = nullptr;
    int64_t m_llSubscriberId = 0;
    // Each background's texture id and request, made at its first fill.
    std::map<int32_t, std::pair<TKtvString<char>, CKtvVariant>> m_mapRequests;
    const std::vector<_SBackgroundDataRecord_>* m_pList = nullptr;
    int32_t m_nCurrentId = 0;
    libzarn::IDevice::eDeviceOrientation m_eOrientation = libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE;
};
