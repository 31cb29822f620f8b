#pragma once
// The rows of the language list or of the time-zone list: one text a row from the page's rows (read under the
// provider's lock), the selected row marked and drawn in its own font and colour, and an optional filler row.

#include <cstdint>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "client/ui/settings/tabbed/providers/CSettingsListRowDefinitions.h"
#include "framework/app/IDevice.h"
#include "framework/tools/CKtvListDataProviderBase.h"
#include "shared/text/TKtvString.h"
#include "shared/variant/CKtvVariant.h"

class CKtvObject;

namespace libzarn {
class ITextField;
}

class CSettingsTabbedViewPageLangTimeZoneDataProvider : public libzarn::CKtvListDataProviderBase {
public:
    // A row's text and the index of its entry in the page's available list.
    using Row = std::pair<TKtvString<char>, uint32_t>;
    static constexpr int VIEW_TYPE_ROW = 0;
    static constexpr int VIEW_TYPE_FILLER = 1;

    CSettingsTabbedViewPageLangTimeZoneDataProvider();
    ~CSettingsTabbedViewPageLangTimeZoneDataProvider() override;

    int GetCount() override;
    int GetItemId(int nPosition) override { return nPosition; }
    bool HasStableIds() override { return true; }
    std::shared_ptr<libzarn::IDisplayObject> GetDisplayObject(
        int nPosition, const std::shared_ptr<libzarn::IDisplayObject>& spRecycled) override;
    int GetViewTypeCount() override;
    int GetItemViewType(int nPosition) override;
    bool AreAllItemsEnabled() override { return true; }
    bool IsEnabled(int) override { return true; }

    // Needs prefix + "ItemObjLandscape" (and "ItemObjPortrait" on a device that is not a desktop).
    virtual bool Initialize(const CKtvObject* pDefinitions, const TKtvString<char>& strPrefix);
    // The page's rows, read through the pointer; they must outlive the provider's use.
    virtual void SetDataVector(const std::vector<Row>* pRows);
    virtual int GetSelectedItem() const;
    virtual void SetSelectedItem(int nPosition);
    virtual void LockData() { m_mutex.lock(); }
    virtual void UnlockData() { m_mutex.unlock(); }
    virtual void NotifyOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation);
    // The number of text rows (the filler row not counted).
    int GetRowsCount() const;

private:
    bool IsLandscape() const { return m_eOrientation == libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE; }
    void FillRow(const std::shared_ptr<libzarn::IDisplayObject>& spRow, int nPosition);
    void CacheStyles(const CKtvVariant& tag);
    // Under the provider's lock already.
    int RowsCountLocked() const;
    int CountLocked() const;
    int ViewTypeLocked(int nPosition) const;
    int ViewTypeOf(int nPosition, int nCount) const;
    bool HasFillerLocked() const { return m_arrHasFiller[IsLandscape() ? 1 : 0]; }

    mutable std::recursive_mutex m_mutex;
    CSettingsListRowDefinitions m_rows;
    // Whether each orientation (0 portrait, 1 landscape) ends in a filler row, read once from the definitions
    // instead of looking into them for each row.
    bool m_arrHasFiller[2] = {false, false};
    int32_t m_nSelected = -1;
    const std::vector<Row>* m_pRows = nullptr;
    libzarn::IDevice::eDeviceOrientation m_eOrientation = libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE;
    // Read from the first row and its label: every row is made from the same definition.
    struct SLabelStyle {
        bool bHasFont = false;
        TKtvString<char> strFont;
        bool bHasColor = false;
        uint32_t uColor = 0;
    };
    bool m_bPathsCached = false;
    std::vector<size_t> m_vecCheckPath;
    std::vector<size_t> m_vecLabelPath;
    // The mark and label of each row object seen, so that a recycled row is not searched again; both belong to
    // the row, which the entry checks is still the same live object (an entry of a row that went is dropped).
    struct SRowParts {
        const libzarn::IDisplayObject* pRow = nullptr;
        std::weak_ptr<libzarn::IDisplayObject> wpRow;
        libzarn::IDisplayObject* pCheck = nullptr;
        libzarn::IDisplayObject* pLabelObject = nullptr;
        libzarn::ITextField* pLabel = nullptr;
    };
    const SRowParts& PartsOf(const std::shared_ptr<libzarn::IDisplayObject>& spRow);
    void WalkParts(SRowParts& parts, const std::shared_ptr<libzarn::IDisplayObject>& spRow) const;
    // A list has few rows and refills them in turn: the entries are searched from the one after the last found.
    std::vector<SRowParts> m_vecRowParts;
    size_t m_nPartsHint = 0;
    bool m_bStylesCached = false;
    // Index 0 normal, 1 selected.
    SLabelStyle m_arrStyles[2];
};
