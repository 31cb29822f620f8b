// Arranging: modules arriving and leaving, snapping a display into a grid, cascading, the grid of a module, the
// order of a display's windows and the rebuild of the grids when the tile mode changes.
#include <algorithm>
#include <tuple>

#include "framework/app/CGameModulesManager.h"
#include "framework/window/IWindow.h"
#include "pokerlib/table/IKtvPokerTable.h"
#include "pokerlib/table/tiling/CKtvPokerMultiWindowTilingManager.h"

namespace ktvpokerlib {

namespace {

// Gives arriving modules a slot, frees the slots of leaving ones, and rearranges the windows of
// one monitor into a grid or a cascade. The calls that take a module id ask the modules manager
// for its main window before the tiler lock is taken, then pass that window to the overload that
// does the work. Snapping, cascading and the mode change all list the windows through
// GetWindowsOnSameMonitor, so they share one order, and detach an old grid's windows before it is
// replaced, erased or left. Changes to the stored grids end in a scheduled save.
struct SOrderedWindow {
    libzarn::IWindow* pWindow = nullptr;
    int nKind = 0; // 0 a table the player sits at, 1 a watched table, 2 not a table
    TKtvString<char> strInstance;
    int64_t nModuleId = 0;
    // Kind decides first, then instance, then module id: a seated table with instance "b" comes
    // before a watched one with instance "a". Windows that are not tables share the default
    // instance, so the module id orders them.
    bool operator<(const SOrderedWindow& o) const
    {
        return std::tie(nKind, strInstance, nModuleId) < std::tie(o.nKind, o.strInstance, o.nModuleId);
    }
};

} // namespace

void CKtvPokerMultiWindowTilingManager::AddModuleToGrid(CTilingLinkedModuleSet* pSet)
{
    if (!pSet)
        return;
    std::lock_guard<std::recursive_mutex> lock(m_mutexTiler);
    // The mode's properties are applied before the window is given a slot; RebuildMonitorGrid
    // keeps the same order.
    SetWindowTileModeProperties(pSet->GetWindow(), m_currentTileModeInfo);
    SnapWindowToNextFreePosition(pSet->GetWindow(), 0, nullptr);
}

void CKtvPokerMultiWindowTilingManager::RemoveModuleFromGrid(int64_t nGameId)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutexTiler);
    // The record still holds the module's window (the modules manager is not asked under the tiler lock).
    STilingLinkedModuleInfo* pRecord = FindLinkedModuleInfoData(nGameId);
    // An id without a record is ignored.
    if (!pRecord)
        return;
    RemoveWindowFromGrid(pRecord->m_pWindow, true);
    // The set may hold another window than the record does. Both are removed then, while a shared
    // window is removed just once.
    if (pRecord->m_pSet && pRecord->m_pSet->GetWindow() != pRecord->m_pWindow)
        RemoveWindowFromGrid(pRecord->m_pSet->GetWindow(), true);
}

void CKtvPokerMultiWindowTilingManager::OnLinkedSetWindowChanged(CTilingLinkedModuleSet* pSet,
                                                                 libzarn::IWindow* pOldWindow)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutexTiler);
    STiledWindowInfo* pSlot = nullptr;
    SGridConfigV2* pGrid = SlotOwnerGrid(pOldWindow, pSlot, nullptr);
    // When the old window had no slot there is nothing to hand over, and the new window is not
    // placed here.
    if (!pGrid)
        return;
    // The position is worked out while pSlot is at hand, because PlaceInSlot takes an index and
    // not a pointer.
    const size_t nSlot = static_cast<size_t>(pSlot - pGrid->m_vecSlots.data());
    StopListening(pOldWindow);
    // Null means that no slot of the old window is kept. This comes before PlaceInSlot, so the new
    // window goes into a slot already given up.
    FreeSlotsOf(pOldWindow, nullptr);
    // The slot passes to the window the set keeps.
    if (libzarn::IWindow* pNew = pSet ? pSet->GetWindow() : nullptr)
        PlaceInSlot(pNew, *pGrid, nSlot);
}

// Returns columns and rows, or 0 by 0 when there is no work area for the module's window or no
// grid of the current tile mode on it.
libzarn::TPoint<int> CKtvPokerMultiWindowTilingManager::GetTilingGrid(int64_t nGameId)
{
    // Modules manager and device first: the tiler lock is taken inside the modules manager's.
    libzarn::CGameModulesManager* pModules = GetModulesManager();
    libzarn::IWindow* pWindow = pModules ? pModules->GetGameModuleMainWindow(nGameId) : nullptr;
    libzarn::TRect<int> rcArea;
    if (!WorkAreaOf(pWindow, rcArea))
        return {0, 0};
    std::lock_guard<std::recursive_mutex> lock(m_mutexTiler);
    // The monitor index is not compared: the work area and the mode are enough, and the first
    // match in key order wins.
    for (const auto& [key, upGrid] : m_mapGrids)
        if (key.m_rcWorkArea == rcArea && key.m_nTileMode == m_nCurrentTileMode)
            return upGrid->m_ptGridSize;
    return {0, 0};
}

// True means that the module's main window was found and the request passed on. A 0 by 3 grid, for
// example, still gives true although the overload below returns without a change.
bool CKtvPokerMultiWindowTilingManager::SnapAllWindowsOnDisplay(int64_t nGameId, const libzarn::TPoint<int>& ptGrid,
                                                                eSizingType eSizing, bool bWindowData)
{
    libzarn::CGameModulesManager* pModules = GetModulesManager();
    libzarn::IWindow* pWindow = pModules ? pModules->GetGameModuleMainWindow(nGameId) : nullptr;
    if (!pWindow)
        return false;
    SnapAllWindowsOnDisplay(pWindow, ptGrid, eSizing, bWindowData);
    return true;
}

void CKtvPokerMultiWindowTilingManager::SnapAllWindowsOnDisplay(libzarn::IWindow* pWindow,
                                                                const libzarn::TPoint<int>& ptGrid,
                                                                int32_t nSizingType, bool bWindowData)
{
    if (ptGrid.x == 0 || ptGrid.y == 0)
        return;
    libzarn::TRect<int> rcArea;
    if (!WorkAreaOf(pWindow, rcArea))
        return;
    const std::vector<libzarn::SDeviceMonitorsInfo> vecMonitors = Monitors();
    // The grid key needs the monitor's index, which is found by matching the work area against the
    // monitor list.
    const auto itMonitor = std::find_if(vecMonitors.begin(), vecMonitors.end(),
                                        [&](const libzarn::SDeviceMonitorsInfo& m) { return m.m_rcWorkArea == rcArea; });
    if (itMonitor == vecMonitors.end())
        return;
    const size_t nMonitor = static_cast<size_t>(itMonitor - vecMonitors.begin());
    // The new grid is built apart from the map, so a failure in CreateGridV2 leaves the present
    // grid and its windows as they were.
    auto upGrid = std::make_unique<SGridConfigV2>();
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutexTiler);
        if (!CreateGridV2(pWindow, rcArea, ptGrid, nSizingType, *upGrid))
            return;
    }
    upGrid->m_bWindowData = bWindowData;
    std::vector<libzarn::IWindow*> vecWindows;
    GetWindowsOnSameMonitor(rcArea, vecWindows);
    std::lock_guard<std::recursive_mutex> lock(m_mutexTiler);
    const SMonitorKey key{nMonitor, m_nCurrentTileMode, rcArea};
    // The assignment below destroys the grid stored under this key, so its windows must be let go
    // first.
    if (auto it = m_mapGrids.find(key); it != m_mapGrids.end())
        DetachWindowsFromGrid(it->second.get());
    m_mapGrids[key] = std::move(upGrid);
    // Seated tables lead the list and are therefore offered slots before watched tables and other
    // windows.
    for (libzarn::IWindow* pTiled : vecWindows)
        SnapWindowToNextFreePosition(pTiled, nMonitor, &vecMonitors);
    ScheduleTilingConfigurationSave();
}

bool CKtvPokerMultiWindowTilingManager::CascadeWindows(int64_t nGameId)
{
    libzarn::CGameModulesManager* pModules = GetModulesManager();
    libzarn::IWindow* pWindow = pModules ? pModules->GetGameModuleMainWindow(nGameId) : nullptr;
    if (!pWindow)
        return false;
    CascadeWindows(pWindow);
    return true;
}

void CKtvPokerMultiWindowTilingManager::CascadeWindows(libzarn::IWindow* pWindow)
{
    libzarn::TRect<int> rcArea;
    if (!pWindow || !WorkAreaOf(pWindow, rcArea))
        return;
    std::vector<libzarn::IWindow*> vecWindows;
    GetWindowsOnSameMonitor(rcArea, vecWindows);
    if (vecWindows.empty())
        return;
    std::lock_guard<std::recursive_mutex> lock(m_mutexTiler);
    // The windows are detached while their slots still exist. Erasing invalidates the iterator, so
    // the loop has to end right there.
    for (auto it = m_mapGrids.begin(); it != m_mapGrids.end(); ++it)
        if (it->first.m_rcWorkArea == rcArea) {
            DetachWindowsFromGrid(it->second.get());
            m_mapGrids.erase(it);
            break;
        }
    ScheduleTilingConfigurationSave();
    // The outer size of the requested window is read once, before the loop resizes anything, and
    // given to the whole cascade.
    const libzarn::TSize<int> sizeOuter(pWindow->GetWindowWidth(), pWindow->GetWindowHeight());
    int nStep = 0;
    for (size_t i = 0; i < vecWindows.size(); ++i) {
        libzarn::IWindow* pCascaded = vecWindows[i];
        pCascaded->SetWindowSize(sizeOuter);
        // The step is the outer height less the content height, about one title bar, so the title
        // of a covered window stays visible. With 630 outside and 600 inside it is 30, and the
        // third window lands 60 right of and 60 below the corner. While the step is still 0, the
        // next window is measured again.
        if (nStep == 0)
            nStep = std::max(0, pCascaded->GetWindowHeight() - pCascaded->GetHeight());
        // Windows without decorations would all land on one point.
        const int nOffset = static_cast<int>(i) * (nStep > 0 ? nStep : DEFAULT_CASCADE_STEP);
        pCascaded->SetPos(rcArea.left + nOffset, rcArea.top + nOffset);
        pCascaded->BringToTop(false);
    }
}

// Appends to vecOut without clearing it, one window for each linked set on the work area. The
// set's first module alone decides its kind and its place in the order.
void CKtvPokerMultiWindowTilingManager::GetWindowsOnSameMonitor(const libzarn::TRect<int>& rcWorkArea,
                                                                std::vector<libzarn::IWindow*>& vecOut)
{
    std::vector<SOrderedWindow> vecFound;
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutexTiler);
        for (CTilingLinkedModuleSet* pSet : SetsInUse()) {
            const STilingLinkedModuleInfo* pFirst = pSet->Get(0);
            libzarn::TRect<int> rcArea;
            if (!pFirst || !WorkAreaOf(pSet->GetWindow(), rcArea) || !(rcArea == rcWorkArea))
                continue;
            SOrderedWindow entry{pSet->GetWindow(), 2, {}, pFirst->m_nModuleId};
            if (auto* pTable = dynamic_cast<IKtvPokerTable*>(pFirst->m_pGameModule)) {
                entry.strInstance = pTable->GetTableInstance();
                entry.nKind = pTable->IsSpectatingTable() ? 1 : 0;
            }
            vecFound.push_back(entry);
        }
    }
    // Sorting works on the copied entries, so the lock is no longer needed here.
    std::sort(vecFound.begin(), vecFound.end());
    for (const SOrderedWindow& entry : vecFound)
        vecOut.push_back(entry.pWindow);
}

void CKtvPokerMultiWindowTilingManager::OnTileModeSettingChanged(bool bMode1)
{
    const std::vector<libzarn::SDeviceMonitorsInfo> vecMonitors = Monitors();
    std::lock_guard<std::recursive_mutex> lock(m_mutexTiler);
    // The old mode is kept because the next call overwrites it, and the rebuild needs it to find
    // the grids made under it.
    const int32_t nOldMode = m_nCurrentTileMode;
    if (!SetAndCacheCurrentTileModeInfo(bMode1 ? 1 : 0) || m_nCurrentTileMode == nOldMode)
        return;
    for (size_t c = 0; c < vecMonitors.size(); ++c)
        RebuildMonitorGrid(c, vecMonitors[c], nOldMode, vecMonitors);
}

void CKtvPokerMultiWindowTilingManager::RebuildMonitorGrid(size_t nMonitor,
                                                           const libzarn::SDeviceMonitorsInfo& monitor,
                                                           int32_t nOldMode,
                                                           const std::vector<libzarn::SDeviceMonitorsInfo>& vecMonitors)
{
    const auto itOld = m_mapGrids.find(SMonitorKey{nMonitor, nOldMode, monitor.m_rcWorkArea});
    // Without a grid of the old mode the open windows only get the new properties; none is moved
    // and no save is scheduled.
    if (itOld == m_mapGrids.end()) {
        UpdateOpenedWindowsTileModePropertiesOnMonitor(monitor);
        return;
    }
    SGridConfigV2& oldGrid = *itOld->second;
    const libzarn::TPoint<int> ptOldSize = oldGrid.m_ptGridSize;
    const bool bWindowData = oldGrid.m_bWindowData;
    // The windows are listed before the detach, which takes them out of the slots.
    std::vector<libzarn::IWindow*> vecDetached;
    for (const STiledWindowInfo& slot : oldGrid.m_vecSlots)
        if (slot.m_pWindow)
            vecDetached.push_back(slot.m_pWindow);
    DetachWindowsFromGrid(&oldGrid);
    UpdateOpenedWindowsTileModePropertiesOnMonitor(monitor);
    // Placed again in the display's order (seated tables, watched tables, by instance).
    std::vector<libzarn::IWindow*> vecOrdered;
    GetWindowsOnSameMonitor(monitor.m_rcWorkArea, vecOrdered);
    std::vector<libzarn::IWindow*> vecWindows;
    for (libzarn::IWindow* pWindow : vecOrdered)
        if (std::find(vecDetached.begin(), vecDetached.end(), pWindow) != vecDetached.end())
            vecWindows.push_back(pWindow);
    // Detached windows missing from the display's order go last, so none is lost. With A, B, C
    // detached and the order C, X, A, the result is C, A, B; X had no slot in the old grid and is
    // left out.
    for (libzarn::IWindow* pWindow : vecDetached)
        if (std::find(vecWindows.begin(), vecWindows.end(), pWindow) == vecWindows.end())
            vecWindows.push_back(pWindow);
    const SMonitorKey newKey{nMonitor, m_nCurrentTileMode, monitor.m_rcWorkArea};
    // A grid already stored for the new mode is reused. Otherwise one with the old columns and
    // rows is made, which needs a window to measure, so an empty list creates none. The old grid
    // is not erased here and can be found again when the mode is switched back.
    if (m_mapGrids.find(newKey) == m_mapGrids.end() && ptOldSize.x + ptOldSize.y != 0 && !vecWindows.empty()) {
        auto upGrid = std::make_unique<SGridConfigV2>();
        if (CreateGridV2(vecWindows.front(), monitor.m_rcWorkArea, ptOldSize, SIZING_TYPE_FILL_CELLS, *upGrid)) {
            upGrid->m_bWindowData = bWindowData;
            m_mapGrids[newKey] = std::move(upGrid);
        }
    }
    for (libzarn::IWindow* pWindow : vecWindows)
        SnapWindowToNextFreePosition(pWindow, nMonitor, &vecMonitors);
    ScheduleTilingConfigurationSave();
}

} // namespace ktvpokerlib
