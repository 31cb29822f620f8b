// The cells of the one-window tiling manager: laying the sets in use into them, switching tiling on and off, and
// a set arriving, leaving or becoming ready while tiling is on.

#include <algorithm>

#include "pokerlib/table/tiling/CKtvPokerOneWindowTilingManager.h"

namespace ktvpokerlib {

// Counts the sets before touching a cell, so a false return leaves the cells and m_nPlacedCount as
// they were. With a 2 by 2 grid in force and six cells in the vector the capacity is 4: four sets
// are laid out, five are refused.
bool CKtvPokerOneWindowTilingManager::SnapAllWindowsOnDisplay(int64_t nGameId, const libzarn::TPoint<int>&,
                                                              eSizingType, bool)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutexTiler);
    // The grid in force bounds the cells used, whatever larger grid is defined.
    const size_t nCapacity =
        std::min(m_vecCells.size(), static_cast<size_t>(std::max(0, m_ptGrid.x) * std::max(0, m_ptGrid.y)));
    const std::vector<CTilingLinkedModuleSet*> vecSets = SetsInUse();
    if (vecSets.size() < static_cast<size_t>(std::max(0, m_nMinModulesForTiling)) || vecSets.size() > nCapacity)
        return false;
    m_nPlacedCount = 0;
    size_t nNext = 0;
    // A game id of 0 asks for no preferred set, and the order of SetsInUse then decides.
    CTilingLinkedModuleSet* pFirst = nGameId != 0 ? FindLinkedModuleSet(nGameId) : nullptr;
    if (pFirst) {
        m_vecCells[nNext] = pFirst;
        pFirst->SetTilingRectAndVisibility(GetCellRect(nNext++), true);
        ++m_nPlacedCount;
    }
    for (CTilingLinkedModuleSet* pSet : vecSets) {
        // The preferred set already has its cell, and skipping it here keeps it from taking a
        // second one.
        if (pSet == pFirst || nNext >= nCapacity)
            continue;
        m_vecCells[nNext] = pSet;
        pSet->SetTilingRectAndVisibility(GetCellRect(nNext++), true);
        ++m_nPlacedCount;
    }
    // Empties the cells behind the last one filled, so that a pointer from an earlier, fuller
    // layout does not linger there.
    std::fill(m_vecCells.begin() + static_cast<std::ptrdiff_t>(nNext), m_vecCells.end(), nullptr);
    return true;
}

void CKtvPokerOneWindowTilingManager::ClearCells()
{
    // The zero rectangle hands the modules back to their own full-window layout; their visibility
    // is not changed. ActivateTiling calls this with the tiler lock held.
    for (CTilingLinkedModuleSet*& pSet : m_vecCells) {
        if (pSet)
            pSet->SetModulesTilingRect(libzarn::TRect<int>());
        pSet = nullptr;
    }
    m_nPlacedCount = 0;
}

// A request for the state already in force returns without a broadcast. Any other request ends in
// SendTilingStatus, even when switching on failed, so listeners learn that tiling stayed off.
// m_bActivatedByUser is left alone, which lets a later resize or a new set switch tiling on again.
void CKtvPokerOneWindowTilingManager::ActivateTiling(int64_t nGameId, bool bActivate)
{
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutexTiler);
        if (m_bTilingActive == bActivate)
            return;
        if (bActivate) {
            if (CanTile() && SnapAllWindowsOnDisplay(nGameId, m_ptGrid, SIZING_TYPE_KEEP_GRID, false)) {
                m_bTilingActive = true;
                m_bTilerAreaVisible = true;
            }
        } else {
            ClearCells();
            m_bTilingActive = false;
            m_bTilerAreaVisible = false;
        }
    }
    SendTilingStatus();
}

// While tiling is on, the set takes the first free cell, and a full grid switches tiling off
// instead. While it is off, the user's earlier choice makes this try to lay out the sets in use.
// With a 2 by 2 grid and cell 1 empty, the set goes into cell 1 and the count rises from 3 to 4;
// the next set to arrive ends tiling.
void CKtvPokerOneWindowTilingManager::AddModuleToGrid(CTilingLinkedModuleSet* pSet)
{
    if (!pSet)
        return;
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutexTiler);
        const int64_t nCells = static_cast<int64_t>(m_ptGrid.x) * m_ptGrid.y;
        if (m_bTilingActive && m_nPlacedCount < nCells) {
            const size_t nCapacity = std::min(m_vecCells.size(), static_cast<size_t>(nCells));
            bool bPlaced = false;
            for (size_t i = 0; i < nCapacity; ++i) {
                if (m_vecCells[i]) {
                    // The tiler area becomes visible below, so sets that were hidden with it have
                    // to show again too.
                    m_vecCells[i]->SetModulesStagesVisibility(true);
                } else if (!bPlaced) {
                    pSet->SetTilingRectAndVisibility(GetCellRect(i), true);
                    m_vecCells[i] = pSet;
                    ++m_nPlacedCount;
                    bPlaced = true;
                }
            }
            m_bTilerAreaVisible = true;
        } else if (m_bTilingActive) {
            ActivateTiling(0, false);
        } else if (m_bActivatedByUser) {
            ActivateTiling(0, true);
        }
    }
    SendTilingStatus();
}

// The other sets keep their cells; the gap stays until AddModuleToGrid fills it or a new layout
// closes it. With a minimum of 1, removing the last placed set brings the count to 0 and switches
// tiling off.
void CKtvPokerOneWindowTilingManager::RemoveModuleFromGrid(int64_t nGameId)
{
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutexTiler);
        CTilingLinkedModuleSet* pSet = FindLinkedModuleSet(nGameId);
        auto it = pSet ? std::find(m_vecCells.begin(), m_vecCells.end(), pSet) : m_vecCells.end();
        if (it != m_vecCells.end()) {
            pSet->SetModulesTilingRect(libzarn::TRect<int>());
            *it = nullptr;
            --m_nPlacedCount;
            if (m_nPlacedCount < m_nMinModulesForTiling)
                ActivateTiling(0, false);
        }
    }
    SendTilingStatus();
}

bool CKtvPokerOneWindowTilingManager::OnLinkedModuleReady(CTilingLinkedModuleSet* pSet)
{
    bool bFound = false;
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutexTiler);
        if (m_bTilingActive && pSet) {
            auto it = std::find(m_vecCells.begin(), m_vecCells.end(), pSet);
            if (it != m_vecCells.end()) {
                // Passes the rectangle again because modules that were not ready when the cell was
                // assigned have not received it. The current visibility of the tiler area goes
                // along, so a hidden area stays hidden.
                pSet->SetTilingRectAndVisibility(GetCellRect(static_cast<size_t>(it - m_vecCells.begin())),
                                                 m_bTilerAreaVisible);
                bFound = true;
            }
        }
    }
    SendTilingStatus();
    return bFound;
}

// Moves the placed sets to the current cell rectangles without changing their visibility.
void CKtvPokerOneWindowTilingManager::UpdateTiledModulesViewports()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutexTiler);
    if (!m_bTilingActive)
        return;
    for (size_t i = 0; i < m_vecCells.size(); ++i)
        if (m_vecCells[i])
            m_vecCells[i]->SetModulesTilingRect(GetCellRect(i));
}

} // namespace ktvpokerlib
