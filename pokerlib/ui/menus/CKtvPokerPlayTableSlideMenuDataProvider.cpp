// The table menu's items: the table filters, tested in a fixed order, and the
// extended click record.

#include "pokerlib/ui/menus/CKtvPokerPlayTableSlideMenuDataProvider.h"

#include "framework/app/CDevice.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/table/tiling/FindGameModulesTilingManager.h"

namespace ktvpokerlib {

namespace {

// Narrows the generic availability test by the item's own filter map. Its conditions are compared
// with the table values last stored by SetFilterValues, and with device, window mode and tiling
// state queried during the test. A refilter sees only what is already stored, so SetFilterValues
// stores first and refilters afterwards. Clicks are answered from the shown item under the same
// base class mutex.
constexpr int DEVICE_TYPE_DESKTOP = 1;

// A filter flag is met when absent, or when it equals the state.
bool FlagMet(const CKtvVariant& filter, const char* pszKey, bool bState)
{
    const CKtvVariant* pValue = dbread::Find(filter, pszKey);
    // A flag written as false is a condition too: "buyin" false hides the item while a buy-in is
    // possible, whereas leaving the key out shows it in both cases.
    return !pValue || dbread::Bool(pValue) == bState;
}

// A filter list is met when absent, or when one of its texts equals the value;
// an empty list is never met.
bool ListMet(const CKtvVariant& filter, const char* pszKey, const TKtvString<char>& strValue)
{
    const CKtvVariant* pList = dbread::Find(filter, pszKey);
    if (!pList)
        return true;
    // A value that is present but not a list fails: the plain text "cash" hides the item even at a
    // cash table, where a list holding "cash" would show it.
    if (!dbread::IsVector(pList))
        return false;
    for (const auto& spEntry : pList->AsVector()) {
        if (spEntry && spEntry->GetType() == CKtvVariant::Type::STRING && spEntry->AsString() == strValue)
            return true;
    }
    return false;
}

} // namespace

bool CKtvPokerPlayTableSlideMenuDataProvider::IsItemVisibleByFilter(const CKtvVariant& item)
{
    // The base test goes first because it also rejects items that are not maps, so the lookup
    // below works on a map.
    if (!CKtvGenericSlideMenuDataProvider::IsItemVisibleByFilter(item))
        return false;
    const CKtvVariant* pFilter = dbread::Find(item, KEY_FILTER);
    // A "filter" that is missing or not a map sets no conditions, and the item is shown.
    if (!dbread::IsMap(pFilter))
        return true;
    // During a refilter this thread already holds the mutex, and locking again works because it is
    // recursive. The lock here covers direct calls.
    std::lock_guard<std::recursive_mutex> lock(Mutex());
    return PassesTableFilter(*pFilter);
}

bool CKtvPokerPlayTableSlideMenuDataProvider::PassesTableFilter(const CKtvVariant& filter) const
{
    const bool bDesktop = libzarn::CDevice::GetInstance()->GetDeviceType() == DEVICE_TYPE_DESKTOP;
    // All conditions must hold. An item with "tabletype" listing "mtt" and "buyin" true is shown
    // at a tournament while a rebuy or add-on is offered, and goes at the first refilter after the
    // offer ends.
    return ListMet(filter, FILTER_TABLE_TYPE, m_strTableType) && FlagMet(filter, FILTER_LEADERBOARD, m_bLeaderboard) &&
           FlagMet(filter, FILTER_BUY_IN, m_bBuyIn) && FlagMet(filter, FILTER_FULLSCREEN_ON, m_bFullscreenOn) &&
           FlagMet(filter, FILTER_DESKTOP, bDesktop) &&
           FlagMet(filter, FILTER_ONE_WINDOW_APP,
                   CKtvPokerLibApplicationFactory::GetAppOneWindowModeManager() != nullptr) &&
           PassesTiling(filter) && ListMet(filter, FILTER_JURISDICTION, m_strJurisdiction);
}

bool CKtvPokerPlayTableSlideMenuDataProvider::PassesTiling(const CKtvVariant& filter)
{
    const CKtvVariant* pTiling = dbread::Find(filter, FILTER_TILING);
    // Without "tiling" the "tilingActive" key is not looked at.
    if (!pTiling)
        return true;
    IKtvPokerGameModulesTilingManager* pManager = FindGameModulesTilingManager();
    // False asks for no tiling manager at all: a manager that exists but does not allow the mode
    // still hides the item.
    if (!dbread::Bool(pTiling))
        return pManager == nullptr;
    if (!pManager || !pManager->IsTilingModeAllowed())
        return false;
    return FlagMet(filter, FILTER_TILING_ACTIVE, pManager->IsTilingModeActivated());
}

void CKtvPokerPlayTableSlideMenuDataProvider::SetFilterValues(const CKtvVariant& values, bool bUpdate)
{
    // Tested before anything is cleared, so a value that is not a map leaves the stored filters
    // alone and causes no refilter.
    if (values.GetType() != CKtvVariant::Type::MAP)
        return;
    {
        std::lock_guard<std::recursive_mutex> lock(Mutex());
        // The base method merges, so the old map has to be emptied first for the new one to
        // replace it.
        ClearFilterValuesLocked();
        // Passes false because a refilter here would test items against the old table state and
        // notify observers under the lock.
        CKtvGenericSlideMenuDataProvider::SetFilterValues(values, false);
        if (const CKtvVariant* pValue = dbread::Find(values, VALUE_FULLSCREEN_ON))
            m_bFullscreenOn = dbread::Bool(pValue);
        if (const CKtvVariant* pValue = dbread::Find(values, VALUE_LEADERBOARD))
            m_bLeaderboard = dbread::Bool(pValue);
        if (const CKtvVariant* pValue = dbread::Find(values, VALUE_BUY_IN))
            m_bBuyIn = dbread::Bool(pValue);
        // After a map with "tableType" "mtt", a later map with only "buyIn" leaves the kind at
        // "mtt", although GetFilterValues then returns only "buyIn".
        if (const CKtvVariant* pValue = dbread::Find(values, VALUE_TABLE_TYPE))
            m_strTableType = dbread::String(pValue);
        if (const CKtvVariant* pValue = dbread::Find(values, VALUE_JURISDICTION))
            m_strJurisdiction = dbread::String(pValue);
    }
    if (bUpdate)
        UpdateItemsByFilter();
}

bool CKtvPokerPlayTableSlideMenuDataProvider::GetItemActionExtendedData(int nPosition,
                                                                        __SPokerPlayTableSlideMenuActionData__& data)
{
    std::lock_guard<std::recursive_mutex> lock(Mutex());
    // Positions refer to the current shown list, so a click that arrives after a refilter reads
    // the item now at that place, or gets false with the record untouched.
    const CKtvVariant* pItem = ShownItemLocked(nPosition);
    if (!pItem)
        return false;
    if (const CKtvVariant* pValue = dbread::Find(*pItem, KEY_ACTION_ID))
        data.actionId = dbread::Int(pValue, data.actionId);
    if (const CKtvVariant* pValue = dbread::Find(*pItem, KEY_BROADCAST_ACTION))
        data.broadcastAction = dbread::Bool(pValue, data.broadcastAction);
    if (const CKtvVariant* pValue = dbread::Find(*pItem, KEY_CLICK_ACTION))
        data.clickAction = dbread::String(pValue, data.clickAction);
    if (const CKtvVariant* pValue = dbread::Find(*pItem, KEY_LINK_ID))
        data.linkId = dbread::String(pValue, data.linkId);
    // The three parameter values are taken over whatever their type, so the reader of the record
    // has to check it, as BuildPayload does.
    if (const CKtvVariant* pValue = dbread::Find(*pItem, KEY_ACTION_PARAM))
        data.actionParam = *pValue;
    if (const CKtvVariant* pValue = dbread::Find(*pItem, KEY_ACTION_PARAMS))
        data.actionParams = *pValue;
    if (const CKtvVariant* pValue = dbread::Find(*pItem, KEY_ACTION_DYNAMIC_PARAMS))
        data.actionDynamicParams = *pValue;
    return true;
}

} // namespace ktvpokerlib
