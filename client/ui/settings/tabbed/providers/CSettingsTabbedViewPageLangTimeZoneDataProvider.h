#pragma once
// The language or time-zone list's rows from the page's snapshot, the selected one marked in its own font and colour,
// and an optional filler row; one thread fills at a time (the list's), rows, mark and orientation change from any.

#include <atomic>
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
    // The page's rows, swapped in whole: a fill in progress keeps showing the snapshot it took.
    virtual void SetDataVector(std::shared_ptr<const std::vector<Row>> spRows);
    virtual int GetSelectedItem() const;
    virtual void SetSelectedItem(int nPosition);
    virtual void NotifyOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation);
    // The number of text rows (the filler row not counted).
    int GetRowsCount() const;

private:
    // What the fills show, changed under the lock, each change with a new generation.
    struct SState {
        std::shared_ptr<const std::vector<Row>> spRows;
        int32_t nSelected = -1;
        libzarn::IDevice::eDeviceOrientation eOrientation = libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE;
        // Whether each orientation (0 portrait, 1 landscape) ends in a filler row.
        bool arrHasFiller[2] = {false, false};
        bool IsLandscape() const { return eOrientation == libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE; }
        bool HasFiller() const { return arrHasFiller[IsLandscape() ? 1 : 0]; }
        int RowsCount() const;
        int Count() const { return RowsCount() + (HasFiller() ? 1 : 0); }
        int ViewTypeOf(int nPosition, int nCount) const;
    };
    // Changes the state under the lock and publishes it; false (nothing published) when the change answers false.
    template <typename Change>
    bool Publish(Change&& change);
    // The filling thread's copy of the state, taken again only after a change was published.
    const SState& FillState();
    void FillRow(const SState& state, const std::shared_ptr<libzarn::IDisplayObject>& spRow, int nPosition);
    void CacheStyles(const CKtvVariant& tag);

    mutable std::mutex m_mutex;
    CSettingsListRowDefinitions m_rows;
    SState m_state;
    std::atomic<uint64_t> m_uGeneration{1};
    // The filling thread's own: its copy of the state and that copy's generation.
    SState m_fillState;
    uint64_t m_uFillGeneration = 0;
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
