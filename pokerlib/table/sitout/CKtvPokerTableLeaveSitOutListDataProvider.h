#pragma once
// The rows of the leave and sit-out panel's list: the options of the table definition (a portrait list may replace
// them in portrait), filtered by table type and by sit-out availability, with one selected row at most.

#include <mutex>
#include <vector>

#include "framework/tools/CKtvListDataProviderBase.h"
#include "pokerlib/db/PokerTableTypes.h"
#include "shared/text/TKtvString.h"
#include "shared/variant/CKtvObject.h"
#include "shared/variant/CKtvVariant.h"

namespace ktvpokerlib {

class CKtvPokerTableLeaveSitOutListDataProvider : public libzarn::CKtvListDataProviderBase {
public:
    // Written into an option map by the provider: the row is selected.
    static constexpr const char* SELECTED_ITEM_KEY = "itemSelected";

    CKtvPokerTableLeaveSitOutListDataProvider() = default;
    ~CKtvPokerTableLeaveSitOutListDataProvider() override = default;

    // The visible rows.
    int GetCount() override;
    int GetItemId(int nPosition) override { return nPosition; }
    bool HasStableIds() override { return false; }
    // The row's object: the recycled one or one from the orientation's template; icon "0/0", text "1".
    std::shared_ptr<libzarn::IDisplayObject> GetDisplayObject(
        int nPosition, const std::shared_ptr<libzarn::IDisplayObject>& recycled) override;
    int GetViewTypeCount() override { return 1; }
    int GetItemViewType(int) override { return 0; }
    bool AreAllItemsEnabled() override { return true; }
    bool IsEnabled(int) override { return true; }

    // Takes (deep copies of) the option lists and row templates; false for a missing or malformed definition.
    virtual bool Initialize(const CKtvObject& definitions, ePokerTableTypes eTableType);
    // Rebuilds the visible rows from the valid list and tells the observers.
    virtual void UpdateItemsByFilter();
    // The row's message id (above 0) and whether it is broadcast; outputs are 0 and false when there is none.
    virtual bool GetItemActionData(int nRow, int& nActionId, bool& bBroadcast);
    virtual bool GetItemSitOutMode(int nRow, int& nTarget);
    virtual bool IsItemSelected(int nRow);
    // Toggles the row's mark and clears every other; rows that do not allow selection are left alone.
    virtual void SelectItem(int nRow);
    // Marks exactly the selectable rows whose target is this one.
    virtual void SelectItemsBySitoutTargetMode(int nTarget);
    virtual bool IsSitoutOptionsDisabled();
    virtual void DisableSitoutOptions(bool bDisable);
    // 1 portrait, 2 landscape.
    virtual void NotifyOrientationChanged(int nOrientation);
    // The portrait options in portrait when there are any, else the options.
    virtual const CKtvVariant& GetValidItemsList();

private:
    // The option behind a visible row, or null; call under the mutex.
    CKtvVariant* OptionAt(int nRow);
    bool IsOptionVisible(const CKtvVariant& option) const;
    void FillRow(libzarn::IDisplayObject* pRow, const CKtvVariant& option);

    CKtvVariant m_varItemTemplateLandscape;
    CKtvVariant m_varItemTemplatePortrait;
    CKtvVariant m_varItems;
    CKtvVariant m_varItemsPortrait;
    ePokerTableTypes m_eTableType = static_cast<ePokerTableTypes>(-1);
    std::recursive_mutex m_mutex;
    bool m_bSitoutOptionsDisabled = false;
    std::vector<int> m_vecVisibleRows;
    int m_nOrientation = 2;
    TKtvString<char> m_strTableTypeName;
};

} // namespace ktvpokerlib
