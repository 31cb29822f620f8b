// Placing windows in grid slots, overflowing to other monitors, and following the tiled windows' moves and resizes.
#include <algorithm>

#include "framework/animation/IJuggler.h"
#include "framework/events/CEventDispatcher.h"
#include "framework/events/IEvent.h"
#include "framework/window/IWindow.h"
#include "shared/variant/CKtvVariant.h"
#include "pokerlib/services/xmpp/CXmppScheduler.h"
#include "pokerlib/table/tiling/CKtvPokerMultiWindowTilingManager.h"

namespace ktvpokerlib {

namespace {

// The product is taken in 64 bits, so two large sides cannot overflow an int before the result is
// compared with the number of slots.
long long CellCount(const CKtvPokerMultiWindowTilingManager::SGridConfigV2& grid)
{
    return static_cast<long long>(grid.m_ptGridSize.x) * grid.m_ptGridSize.y;
}

// Index of the first free slot among the grid's first cells-many, else of a slot appended when there is room;
// -1 when the grid is full.
long long FreeSlotIndex(CKtvPokerMultiWindowTilingManager::SGridConfigV2& grid, bool bAppend)
{
    // In a 3 by 2 grid (6 cells) holding 4 slots, an empty slot 2 gives 2. With all 4 taken a
    // fifth is appended and 4 is returned, and with 6 taken the result is -1.
    const long long llCells = CellCount(grid);
    if (grid.m_ptGridSize.x <= 0 || grid.m_ptGridSize.y <= 0 || llCells <= 0)
        return -1;
    // The slot vector may be shorter than the grid, because slots are appended on demand, or
    // longer than it. The smaller count keeps the scan inside both, and slots past the last cell
    // are not handed out.
    const long long llLimit = std::min<long long>(static_cast<long long>(grid.m_vecSlots.size()), llCells);
    for (long long i = 0; i < llLimit; ++i)
        if (!grid.m_vecSlots[static_cast<size_t>(i)].m_pWindow)
            return i;
    if (static_cast<long long>(grid.m_vecSlots.size()) >= llCells)
        return -1;
    // Appending can move the whole vector in memory, so a pointer or reference to a slot taken
    // before this call must not be used after it.
    if (bAppend)
        grid.m_vecSlots.emplace_back();
    return static_cast<long long>(grid.m_vecSlots.size()) - (bAppend ? 1 : 0);
}

// The size a window in the work area may have: within the area, then as the window's limits allow.
libzarn::TSize<int> ValidSize(libzarn::IWindow* pWindow, libzarn::TSize<int> size, const libzarn::TRect<int>& rcArea)
{
    if (rcArea.GetWidth() > 0)
        size.width = std::min(size.width, rcArea.GetWidth());
    if (rcArea.GetHeight() > 0)
        size.height = std::min(size.height, rcArea.GetHeight());
    // At least one pixel per side is kept, which also guards against a zero or negative target
    // size.
    size.width = std::max(size.width, 1);
    size.height = std::max(size.height, 1);
    libzarn::TSize<int> sizeValid;
    if (!pWindow->CalculateValidWindowSize(size, sizeValid) || sizeValid.width <= 0 || sizeValid.height <= 0)
        return size;
    // Keeping the window's aspect ratio may grow one side past the area again: shrink both sides by the overshoot
    // and ask again, a few times for rounding. Only a window whose smallest size exceeds the area stays larger.
    for (int nPass = 0; nPass < 4; ++nPass) {
        // Take an area of 1000 by 800 and a window that answers a request of 1000 by 800 with 1200
        // by 800. The scale is 1000 / 1200, so 833 by 666 is asked for next. An answer of 999 by
        // 666 fits, the scale is then above 1 and the loop ends. A side of the area that is not
        // positive sets no limit.
        const double dWidth = rcArea.GetWidth() > 0 ? static_cast<double>(rcArea.GetWidth()) / sizeValid.width : 1.0;
        const double dHeight =
            rcArea.GetHeight() > 0 ? static_cast<double>(rcArea.GetHeight()) / sizeValid.height : 1.0;
        const double dScale = std::min(dWidth, dHeight);
        if (dScale >= 1.0)
            break;
        // The request is scaled, not the window's answer, and each later pass takes one more pixel
        // off, so that rounding cannot bring back the same result.
        const libzarn::TSize<int> sizeSmaller(std::max(1, static_cast<int>(size.width * dScale) - nPass),
                                              std::max(1, static_cast<int>(size.height * dScale) - nPass));
        libzarn::TSize<int> sizeAgain;
        // If the answer is no smaller on either side, the window has reached its own limit, and
        // the last valid size is kept.
        if (!pWindow->CalculateValidWindowSize(sizeSmaller, sizeAgain) || sizeAgain.width <= 0 ||
            sizeAgain.height <= 0 || (sizeAgain.width >= sizeValid.width && sizeAgain.height >= sizeValid.height))
            break;
        size = sizeSmaller;
        sizeValid = sizeAgain;
    }
    return sizeValid;
}

} // namespace

// The lock is held over both the search and the placing. Released in between, it would let another
// thread take the slot or change the grid behind the pointer. When no grid has room, the window is
// left as it is.
void CKtvPokerMultiWindowTilingManager::SnapWindowToNextFreePosition(
    libzarn::IWindow* pWindow, size_t nMonitor, const std::vector<libzarn::SDeviceMonitorsInfo>* pMonitors)
{
    if (!pWindow)
        return;
    std::lock_guard<std::recursive_mutex> lock(m_mutexTiler);
    if (SGridConfigV2* pGrid = FindGridWithAvailableSlot(pWindow, nMonitor, pMonitors))
        AddWindowToGridAvailableSlot(pWindow, pGrid);
}

// The search goes from near to far: the monitor's own grid, a copy of its layout for the present
// work area, existing grids on other monitors, and finally a new temporary grid on a monitor
// without one. The returned pointer belongs to m_mapGrids, so a caller that uses it should already
// hold the tiler lock, as SnapWindowToNextFreePosition does.
CKtvPokerMultiWindowTilingManager::SGridConfigV2* CKtvPokerMultiWindowTilingManager::FindGridWithAvailableSlot(
    libzarn::IWindow* pWindow, size_t nMonitor, const std::vector<libzarn::SDeviceMonitorsInfo>* pMonitors)
{
    if (!pWindow)
        return nullptr;
    const std::vector<libzarn::SDeviceMonitorsInfo> vecMonitors = pMonitors ? *pMonitors : Monitors();
    if (vecMonitors.empty())
        return nullptr;
    // An index past the end, such as that of a monitor since unplugged, falls back to the first
    // monitor.
    const size_t nIndex = nMonitor < vecMonitors.size() ? nMonitor : 0;
    std::lock_guard<std::recursive_mutex> lock(m_mutexTiler);
    // The work area is part of the key, so a changed resolution or taskbar makes the lookup miss
    // the old grid even though monitor and tile mode are the same.
    const SMonitorKey key{nIndex, m_nCurrentTileMode, vecMonitors[nIndex].m_rcWorkArea};
    SGridConfigV2* pBase = nullptr;
    if (auto it = m_mapGrids.find(key); it != m_mapGrids.end()) {
        if (HasGridAvailableSlots(it->second.get()))
            return it->second.get();
        // A full grid is still of use: its columns, rows and sizing type are the pattern for a
        // grid on another monitor further down.
        pBase = it->second.get();
    } else {
        // A grid of this monitor made for another work area lends its layout; the narrowest one wins.
        const SGridConfigV2* pTemplate = nullptr;
        for (const auto& [other, upGrid] : m_mapGrids)
            if (other.m_uMonitorIndex == nIndex && other.m_nTileMode == m_nCurrentTileMode &&
                (!pTemplate || other.m_rcWorkArea.GetWidth() < key.m_rcWorkArea.GetWidth()))
                pTemplate = upGrid.get();
        if (pTemplate)
            if (SGridConfigV2* pCopy = CreateTemporaryGrid(pWindow, key, *pTemplate)) {
                if (HasGridAvailableSlots(pCopy))
                    return pCopy;
                pBase = pCopy;
            }
    }
    // Only grids whose work area equals the monitor's present one qualify. A grid kept from an
    // earlier resolution would put windows at outdated positions.
    for (const auto& [other, upGrid] : m_mapGrids)
        if (other.m_uMonitorIndex != nIndex && other.m_uMonitorIndex < vecMonitors.size() &&
            other.m_nTileMode == m_nCurrentTileMode &&
            other.m_rcWorkArea == vecMonitors[other.m_uMonitorIndex].m_rcWorkArea && HasGridAvailableSlots(upGrid.get()))
            return upGrid.get();
    // Without a grid of this monitor to copy from, there is no layout to carry over to another
    // one.
    if (!pBase)
        return nullptr;
    // The layout is copied to the first other monitor that has no grid in this tile mode.
    for (size_t i = 0; i < vecMonitors.size(); ++i) {
        const SMonitorKey otherKey{i, m_nCurrentTileMode, vecMonitors[i].m_rcWorkArea};
        if (i != nIndex && m_mapGrids.find(otherKey) == m_mapGrids.end())
            return CreateTemporaryGrid(pWindow, otherKey, *pBase);
    }
    return nullptr;
}

// Only the layout's columns, rows and sizing type are taken over. CreateGridV2 computes target
// size, spacing and origin anew for the key's work area, and the slots start out empty. On failure
// the map is left untouched.
CKtvPokerMultiWindowTilingManager::SGridConfigV2* CKtvPokerMultiWindowTilingManager::CreateTemporaryGrid(
    libzarn::IWindow* pWindow, const SMonitorKey& key, const SGridConfigV2& layout)
{
    auto upGrid = std::make_unique<SGridConfigV2>();
    if (!CreateGridV2(pWindow, key.m_rcWorkArea, layout.m_ptGridSize, layout.m_nSizingType, *upGrid))
        return nullptr;
    upGrid->m_bTemporary = true;
    // The raw pointer is taken before the move empties upGrid. It stays valid while the map grows,
    // because the map owns the grid through a unique_ptr.
    SGridConfigV2* pGrid = upGrid.get();
    // The assignment would destroy a grid already stored under this key, so callers first make
    // sure that the key is absent.
    m_mapGrids[key] = std::move(upGrid);
    return pGrid;
}

// A grid of one cell counts as available even when taken, because AddWindowToGridAvailableSlot
// then stacks further windows on that cell. A slot vector shorter than the cell count means there
// is room to append. The method takes no lock, so the caller has to hold it.
bool CKtvPokerMultiWindowTilingManager::HasGridAvailableSlots(const SGridConfigV2* pGrid)
{
    if (!pGrid || pGrid->m_ptGridSize.x <= 0 || pGrid->m_ptGridSize.y <= 0)
        return false;
    const long long llCells = CellCount(*pGrid);
    if (static_cast<long long>(pGrid->m_vecSlots.size()) < llCells || llCells == 1)
        return true;
    for (long long i = 0; i < llCells; ++i)
        if (!pGrid->m_vecSlots[static_cast<size_t>(i)].m_pWindow)
            return true;
    return false;
}

// The slot may have been appended just for this call, but it is not reserved: until a window is
// put in it, the next call returns the same one. The pointer is good only until the slot vector
// grows.
CKtvPokerMultiWindowTilingManager::STiledWindowInfo* CKtvPokerMultiWindowTilingManager::GetGridAvailableSlotData(
    SGridConfigV2* pGrid)
{
    if (!pGrid)
        return nullptr;
    std::lock_guard<std::recursive_mutex> lock(m_mutexTiler);
    const long long llSlot = FreeSlotIndex(*pGrid, true);
    return llSlot < 0 ? nullptr : &pGrid->m_vecSlots[static_cast<size_t>(llSlot)];
}

// True means that the window now owns a slot and is listened to. False covers a full grid, and
// also the single cell case, where the window has been moved but is not followed.
bool CKtvPokerMultiWindowTilingManager::AddWindowToGridAvailableSlot(libzarn::IWindow* pWindow, SGridConfigV2* pGrid)
{
    if (!pGrid || !pWindow)
        return false;
    std::lock_guard<std::recursive_mutex> lock(m_mutexTiler);
    const long long llSlot = FreeSlotIndex(*pGrid, true);
    if (llSlot < 0) {
        // A taken single cell still receives windows onto it, untracked.
        if (CellCount(*pGrid) == 1) {
            pWindow->SetWindowSize(ValidSize(pWindow, pGrid->m_sizeTargetWindow, GridWorkArea(pGrid)));
            pWindow->SetPos(pGrid->m_ptOrigin);
            pWindow->BringToTop(false);
        }
        return false;
    }
    PlaceInSlot(pWindow, *pGrid, static_cast<size_t>(llSlot));
    return true;
}

// The slot index must exist and the tiler lock must be held. In a grid with window data, a slot
// with a stored size restores that geometry; otherwise the position follows from the slot number.
void CKtvPokerMultiWindowTilingManager::PlaceInSlot(libzarn::IWindow* pWindow, SGridConfigV2& grid, size_t nSlot)
{
    STiledWindowInfo& slot = grid.m_vecSlots[nSlot];
    // Listening stops before anything is changed, so that the placement's own size and move events
    // are not taken for the user's.
    StopListening(pWindow);
    // A window is in one slot at most: any other slot holding it is freed.
    FreeSlotsOf(pWindow, &slot);
    slot.m_pWindow = pWindow;
    slot.m_bPlaced = false;
    slot.m_bMinimized = false;
    libzarn::TPoint<int> ptPos;
    libzarn::TSize<int> size = grid.m_sizeTargetWindow;
    if (grid.m_bWindowData && slot.m_nWidth > 0 && slot.m_nHeight > 0) {
        ptPos = {slot.m_nX, slot.m_nY};
        size = {slot.m_nWidth, slot.m_nHeight};
    } else {
        const int nColumns = std::max(1, grid.m_ptGridSize.x);
        const int nRows = std::max(1, grid.m_ptGridSize.y);
        // Slots fill row by row. With 3 columns, 2 rows and a spacing of 560 by 480, slot 4 is
        // column 1, row 1, and lies at the origin plus (560, 480). The modulo on the row wraps an
        // index beyond the grid back to the top.
        const int nColumn = static_cast<int>(nSlot % static_cast<size_t>(nColumns));
        const int nRow = static_cast<int>((nSlot / static_cast<size_t>(nColumns)) % static_cast<size_t>(nRows));
        ptPos = {grid.m_ptOrigin.x + nColumn * grid.m_ptSpacing.x, grid.m_ptOrigin.y + nRow * grid.m_ptSpacing.y};
        // The position is recorded before the window moves, since HandleWindowMoved compares with
        // it to tell a placement from a user's move.
        slot.m_nX = ptPos.x;
        slot.m_nY = ptPos.y;
    }
    pWindow->BringToTop(false);
    pWindow->SetWindowSize(ValidSize(pWindow, size, GridWorkArea(&grid)));
    // A window that already stands at the position needs no move and counts as placed at once.
    // Otherwise HandleWindowMoved sets the flag when it sees the window there.
    if (pWindow->GetPos() == ptPos)
        slot.m_bPlaced = true;
    else
        pWindow->SetPos(ptPos);
    ListenTo(pWindow, grid.m_bWindowData);
}

// The area is stored only in the map key, so the grid is looked up by address. An unknown grid
// gives an empty rectangle, which ValidSize treats as no limit.
libzarn::TRect<int> CKtvPokerMultiWindowTilingManager::GridWorkArea(const SGridConfigV2* pGrid)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutexTiler);
    for (const auto& [key, upGrid] : m_mapGrids)
        if (upGrid.get() == pGrid)
            return key.m_rcWorkArea;
    return {};
}

// The stored position and size stay in the freed slot, so in a grid with window data the next
// window placed there takes them over. A null pKeep frees every slot holding the window. The
// caller holds the lock.
void CKtvPokerMultiWindowTilingManager::FreeSlotsOf(libzarn::IWindow* pWindow, const STiledWindowInfo* pKeep)
{
    for (auto& [key, upGrid] : m_mapGrids)
        for (STiledWindowInfo& slot : upGrid->m_vecSlots)
            if (slot.m_pWindow == pWindow && &slot != pKeep) {
                slot.m_pWindow = nullptr;
                slot.m_bPlaced = false;
                slot.m_bMinimized = false;
            }
}

// Resizes matter only where the slot stores a size. In other grids, full screen changes are
// therefore noticed through move events alone.
void CKtvPokerMultiWindowTilingManager::ListenTo(libzarn::IWindow* pWindow, bool bResize)
{
    if (bResize)
        pWindow->AddEventListener(m_spResizeListener);
    pWindow->AddEventListener(m_spMoveListener);
}

void CKtvPokerMultiWindowTilingManager::StopListening(libzarn::IWindow* pWindow)
{
    pWindow->RemoveEventListener(m_spMoveListener);
    pWindow->RemoveEventListener(m_spResizeListener);
    // The full screen mark goes too, so that the set keeps no pointer to a window that is no
    // longer followed.
    m_setFullScreen.erase(pWindow);
}

// The slot and key are handed out as pointers into m_mapGrids, so they may be used only while the
// caller holds the tiler lock. When no slot holds the window, the slot is null and *ppKey is left
// unchanged.
CKtvPokerMultiWindowTilingManager::SGridConfigV2* CKtvPokerMultiWindowTilingManager::SlotOwnerGrid(
    libzarn::IWindow* pWindow, STiledWindowInfo*& pSlotOut, const SMonitorKey** ppKey)
{
    pSlotOut = nullptr;
    for (auto& [key, upGrid] : m_mapGrids)
        for (STiledWindowInfo& slot : upGrid->m_vecSlots)
            if (slot.m_pWindow == pWindow) {
                pSlotOut = &slot;
                if (ppKey)
                    *ppKey = &key;
                return upGrid.get();
            }
    return nullptr;
}

// A living window in a grid with window data keeps its slot while it is still on the grid's work
// area: the slot just takes over the new geometry. In a grid without window data, or once the
// window is on another work area, it is let go.
void CKtvPokerMultiWindowTilingManager::RemoveWindowFromGrid(libzarn::IWindow* pWindow, bool bDestroyed)
{
    if (!pWindow)
        return;
    std::lock_guard<std::recursive_mutex> lock(m_mutexTiler);
    STiledWindowInfo* pSlot = nullptr;
    const SMonitorKey* pKey = nullptr;
    SGridConfigV2* pGrid = SlotOwnerGrid(pWindow, pSlot, &pKey);
    if (!pGrid)
        return;
    libzarn::TRect<int> rcArea;
    if (!bDestroyed && pGrid->m_bWindowData && WorkAreaOf(pWindow, rcArea) && rcArea == pKey->m_rcWorkArea) {
        StoreWindowInSlot(pWindow, *pSlot);
        return;
    }
    StopListening(pWindow);
    // A destroyed window leaves every slot of every grid.
    FreeSlotsOf(pWindow, nullptr);
}

// Position and size are stored together, because dragging the left or top edge changes both.
void CKtvPokerMultiWindowTilingManager::StoreWindowInSlot(libzarn::IWindow* pWindow, STiledWindowInfo& slot)
{
    const libzarn::TPoint<int> ptPos = pWindow->GetPos();
    const libzarn::TSize<int> size = pWindow->GetWindowSize();
    slot.m_nX = ptPos.x;
    slot.m_nY = ptPos.y;
    slot.m_nWidth = size.width;
    slot.m_nHeight = size.height;
    ScheduleTilingConfigurationSave();
}

// The slots themselves and their stored geometry remain. Only the windows leave, so the slots can
// be filled again in the same order.
void CKtvPokerMultiWindowTilingManager::DetachWindowsFromGrid(SGridConfigV2* pGrid)
{
    if (!pGrid)
        return;
    std::lock_guard<std::recursive_mutex> lock(m_mutexTiler);
    for (STiledWindowInfo& slot : pGrid->m_vecSlots) {
        if (slot.m_pWindow)
            StopListening(slot.m_pWindow);
        slot.m_pWindow = nullptr;
        slot.m_bPlaced = false;
        slot.m_bMinimized = false;
    }
}

// The window's dispatcher holds its lock while listeners run, and placements change windows (their listeners and,
// on the main thread, their geometry with its events) under the tiler lock. So an event never waits for the tiler
// lock: when another thread holds it, the event is handled again from a call of the scheduler.
void CKtvPokerMultiWindowTilingManager::OnTiledWindowMoved(libzarn::IEvent* pEvent)
{
    auto* pWindow = dynamic_cast<libzarn::IWindow*>(pEvent ? pEvent->GetTarget() : nullptr);
    if (!pWindow)
        return;
    // The mutex is recursive, so an event raised by a placement on this same thread gets the lock
    // and is handled at once. Only a lock held by another thread leads to HandleLater.
    std::unique_lock<std::recursive_mutex> lock(m_mutexTiler, std::try_to_lock);
    if (lock.owns_lock())
        HandleWindowMoved(pWindow);
    else
        HandleLater(pWindow, false);
}

void CKtvPokerMultiWindowTilingManager::OnTiledWindowResized(libzarn::IEvent* pEvent)
{
    auto* pWindow = dynamic_cast<libzarn::IWindow*>(pEvent ? pEvent->GetTarget() : nullptr);
    if (!pWindow)
        return;
    std::unique_lock<std::recursive_mutex> lock(m_mutexTiler, std::try_to_lock);
    if (lock.owns_lock())
        HandleWindowResized(pWindow);
    else
        HandleLater(pWindow, true);
}

// The event object is not kept, only the window pointer and the kind of event. The handler later
// reads the window's state as it is by then. Without a scheduler the event is dropped.
void CKtvPokerMultiWindowTilingManager::HandleLater(libzarn::IWindow* pWindow, bool bResize)
{
    std::shared_ptr<libzarn::IJuggler> spJuggler = CXmppScheduler::GetJuggler();
    if (!spJuggler)
        return;
    const CKtvLifeToken::Weak life = m_saveLife.GetWeak();
    // The window is only compared with the slots until it is found in one: a destroyed window has left them all.
    std::shared_ptr<libzarn::IAnimateable> spCall = spJuggler->DelayCall(
        [this, life, pWindow, bResize](const CKtvVariant&) {
            life.RunIfAlive([&] {
                // Waiting for the lock is possible here, since this call no longer runs inside the
                // window's dispatcher. The tiler lock is taken before m_mutexLater, and any new
                // code needing both must keep that order.
                std::lock_guard<std::recursive_mutex> lock(m_mutexTiler);
                bResize ? HandleWindowResized(pWindow) : HandleWindowMoved(pWindow);
                // The handles go once no call is pending.
                std::lock_guard<std::mutex> lockLater(m_mutexLater);
                if (--m_nLaterPending == 0)
                    m_vecLaterCalls.clear();
            });
        },
        0, CKtvVariant());
    if (!spCall)
        return;
    std::lock_guard<std::mutex> lock(m_mutexLater);
    ++m_nLaterPending;
    m_vecLaterCalls.push_back(std::move(spCall));
}

void CKtvPokerMultiWindowTilingManager::HandleWindowMoved(libzarn::IWindow* pWindow)
{
    STiledWindowInfo* pSlot = nullptr;
    SGridConfigV2* pGrid = SlotOwnerGrid(pWindow, pSlot, nullptr);
    // Full screen is checked first, because a window entering or leaving it also moves, and that
    // must not cost it its slot.
    if (!pGrid || FollowFullScreen(pWindow, *pGrid, *pSlot))
        return;
    // The slot position is never a user's move: it is the manager's own placement or its echo.
    if (pWindow->GetPos() == libzarn::TPoint<int>(pSlot->m_nX, pSlot->m_nY)) {
        pSlot->m_bPlaced = true;
        return;
    }
    // Minimizing and restoring move a window as well. Moves while minimized are ignored, and so is
    // the first one that finds the state changed: after a restore it only clears the flag, and the
    // next move counts as the user's.
    const bool bMinimized = pWindow->IsWindowMinimized();
    if (bMinimized || bMinimized != pSlot->m_bMinimized) {
        pSlot->m_bMinimized = bMinimized;
        return;
    }
    // The user moved the window (the tiler lock is held on: it is recursive).
    RemoveWindowFromGrid(pWindow, false);
}

void CKtvPokerMultiWindowTilingManager::HandleWindowResized(libzarn::IWindow* pWindow)
{
    STiledWindowInfo* pSlot = nullptr;
    const SMonitorKey* pKey = nullptr;
    SGridConfigV2* pGrid = SlotOwnerGrid(pWindow, pSlot, &pKey);
    if (!pGrid || FollowFullScreen(pWindow, *pGrid, *pSlot))
        return;
    libzarn::TRect<int> rcArea;
    // A size reached on another monitor or work area is not stored, as it would not suit this
    // grid.
    if (pGrid->m_bWindowData && WorkAreaOf(pWindow, rcArea) && rcArea == pKey->m_rcWorkArea)
        StoreWindowInSlot(pWindow, *pSlot);
}

// True tells the caller that the event belongs to a full screen change and must not be read as a
// user's move or resize. The caller holds the tiler lock.
bool CKtvPokerMultiWindowTilingManager::FollowFullScreen(libzarn::IWindow* pWindow, SGridConfigV2& grid,
                                                         STiledWindowInfo& slot)
{
    if (pWindow->IsFullscreenMode()) {
        m_setFullScreen.insert(pWindow);
        return true;
    }
    // The erase both tests and clears the mark, so the window is put back once for each stay in
    // full screen.
    if (m_setFullScreen.erase(pWindow) == 0)
        return false;
    // Back from full screen: the window returns to its slot.
    const libzarn::TSize<int> size = grid.m_bWindowData && slot.m_nWidth > 0 && slot.m_nHeight > 0
                                         ? libzarn::TSize<int>(slot.m_nWidth, slot.m_nHeight)
                                         : grid.m_sizeTargetWindow;
    pWindow->SetWindowSize(ValidSize(pWindow, size, GridWorkArea(&grid)));
    pWindow->SetPos(slot.m_nX, slot.m_nY);
    return true;
}

} // namespace ktvpokerlib
