// The geometry of the one-window tiling manager: the tiler area within the root window, the grid that fits it
// and the cells, and what a change of the window's size does to tiling.

#include <cmath>

#include "framework/window/IWindow.h"
#include "pokerlib/services/jurisdiction/IKtvPokerJurisdictionService.h"
#include "pokerlib/table/tiling/CKtvPokerOneWindowTilingManager.h"

namespace ktvpokerlib {

namespace {

// A vector of exactly two integers, or false.
bool ReadTwo(const CKtvVariant* pValue, int& nFirst, int& nSecond)
{
    // On false both outputs keep the values the caller gave them.
    if (!pValue || pValue->GetType() != CKtvVariant::Type::VECTOR || pValue->GetSize() != 2)
        return false;
    nFirst = pValue->VectorAt(0)->AsInt();
    nSecond = pValue->VectorAt(1)->AsInt();
    return true;
}

// Grid sides of dynamic definitions are kept to what the cells vector may hold.
constexpr int MAX_DYNAMIC_GRID_SIDE = 16;

bool ValidGridSize(int nColumns, int nRows)
{
    return nColumns > 0 && nRows > 0 && nColumns <= MAX_DYNAMIC_GRID_SIDE && nRows <= MAX_DYNAMIC_GRID_SIDE;
}

} // namespace

// Starts from the fixed grid and lets valid dynamic definitions raise the result. A fixed 2 by 2
// grid gives 4, a dynamic one of 3 by 2 raises that to 6, and one of 20 by 1 is ignored because a
// side exceeds 16.
size_t CKtvPokerOneWindowTilingManager::GetDefinedMaxCellsCount()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutexTiler);
    size_t nMax = static_cast<size_t>(m_nDefinedRows) * static_cast<size_t>(m_nDefinedColumns);
    for (const auto& spGrid : m_vecDynamicGrids) {
        int nColumns = 0;
        int nRows = 0;
        if (ReadTwo(spGrid->GetFromMap("gridSize"), nColumns, nRows) && ValidGridSize(nColumns, nRows))
            nMax = std::max(nMax, static_cast<size_t>(nColumns) * static_cast<size_t>(nRows));
    }
    return nMax;
}

// Dynamic definitions, when there are any, replace the fixed grid entirely. In portrait the fixed
// minimums change places, as do rows and columns: with minimums of 1024 and 540, a window 600 wide
// and 1100 high passes, since 1100 is compared with 1024 and 600 with 540.
libzarn::TPoint<int> CKtvPokerOneWindowTilingManager::GetGridSizeByViewportSize(int nWidth, int nHeight)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutexTiler);
    if (!m_vecDynamicGrids.empty())
        return GetGridFromDefinitions(nWidth, nHeight);
    if (!IsPortrait()) {
        if (nWidth >= m_nMinViewportWidth && nHeight >= m_nMinViewportHeight)
            return {m_nDefinedColumns, m_nDefinedRows};
    } else if (nHeight >= m_nMinViewportWidth && nWidth >= m_nMinViewportHeight) {
        return {m_nDefinedRows, m_nDefinedColumns};
    }
    return {0, 0};
}

libzarn::TPoint<int> CKtvPokerOneWindowTilingManager::GetGridFromDefinitions(int nWidth, int nHeight)
{
    libzarn::TPoint<int> ptGrid{0, 0};
    const bool bPortrait = IsPortrait();
    for (const auto& spGrid : m_vecDynamicGrids) {
        int nMinWidth = 0;
        int nMinHeight = 0;
        // A definition without a grid size or without a two-element minimum is passed over and
        // leaves the earlier choice standing.
        if (!spGrid->KeyExists("gridSize") || !ReadTwo(spGrid->GetFromMap("minViewport"), nMinWidth, nMinHeight))
            continue;
        // Suppose 2 by 2 needs 1024 by 540 and 3 by 2 needs 1600 by 800. In landscape, 1700 by 900
        // fits both and the later one, 3 by 2, is taken; 1200 by 700 gets 2 by 2. Listing them
        // from large to small would yield the smaller grid.
        const bool bFits = bPortrait ? nHeight >= nMinWidth && nWidth >= nMinHeight
                                     : nWidth >= nMinWidth && nHeight >= nMinHeight;
        int nColumns = 0;
        int nRows = 0;
        // The last definition that fits wins.
        if (bFits && ReadTwo(spGrid->GetFromMap("gridSize"), nColumns, nRows) && ValidGridSize(nColumns, nRows))
            ptGrid = {nColumns, nRows};
    }
    return ptGrid;
}

// Centres the largest area with an allowed ratio in the root window. With a 2 by 2 grid and ratios
// from 4:3 to 16:9, a window of 2000 by 800 is too wide: the area becomes 1422 wide and starts at
// 289. A window of 1200 by 1200 is too tall: the area becomes 900 high and starts at 150.
void CKtvPokerOneWindowTilingManager::CalculateTilerViewParams()
{
    if (!m_pRootWindow)
        return;
    const libzarn::TSize<int> size = m_pRootWindow->GetSize();
    const int w = size.width;
    const int h = size.height;
    // A window without an area has no layout: the tiler stays as it was.
    if (w <= 0 || h <= 0)
        return;
    std::lock_guard<std::recursive_mutex> lock(m_mutexTiler);
    double fLo = m_fMinAspectRatio;
    double fHi = m_fMaxAspectRatio;
    // Portrait turns the ratios over, and the minimum and maximum must change places to keep fLo
    // below fHi: 4:3 to 16:9 becomes 0.5625 to 0.75.
    if (IsPortrait()) {
        fLo = 1.0 / m_fMaxAspectRatio;
        fHi = 1.0 / m_fMinAspectRatio;
    }
    const libzarn::TPoint<int> ptGrid = GetGridSizeByViewportSize(w, h);
    // The limits describe a single cell, so they are scaled by columns over rows to apply to the
    // whole area. A 3 by 2 grid multiplies them by 1.5, turning 16:9 into 24:9.
    if (ptGrid.x != 0 && ptGrid.y != 0) {
        const double fCells = static_cast<double>(ptGrid.x) / static_cast<double>(ptGrid.y);
        fLo *= fCells;
        fHi *= fCells;
    }
    const double fRatio = static_cast<double>(w) / static_cast<double>(h);
    int nAreaHeight = h;
    int nAreaTop = 0;
    // The tolerance avoids thin margins: 1330 by 1000 has the ratio 1.33, within 0.005 of 4:3, and
    // keeps the full height.
    if (fLo > fRatio && std::fabs(fRatio - fLo) > ASPECT_TOLERANCE) {
        nAreaHeight = static_cast<int>(static_cast<double>(w) / fLo);
        nAreaTop = (h - nAreaHeight) >> 1;
    }
    int nAreaWidth = w;
    int nAreaLeft = 0;
    if (fRatio > fHi && std::fabs(fRatio - fHi) > ASPECT_TOLERANCE) {
        nAreaWidth = static_cast<int>(fHi * static_cast<double>(nAreaHeight));
        nAreaLeft = (w - nAreaWidth) >> 1;
    }
    int nTilerTop = nAreaTop;
    // The bar takes its share from the top while the bottom edge stays put, so the tiler gets
    // shorter. A factor of 0.25 on an area 800 high moves the top down by 200 and leaves 600.
    if (nAreaWidth >= 0 && nAreaHeight >= 0 && m_pJurisdiction && m_pJurisdiction->IsComplianceBarRequiredOnTables())
        nTilerTop += static_cast<int>(static_cast<float>(nAreaHeight) *
                                      m_pJurisdiction->GetComplianceRelatedHeight(GetOrientation()));
    const libzarn::TRect<int> rcTiler(nAreaLeft, nTilerTop, nAreaLeft + nAreaWidth, nAreaTop + nAreaHeight);
    // An unchanged rectangle ends here, so repeated size events do not repeat the message.
    if (rcTiler == m_rcTiler)
        return;
    m_rcTiler = rcTiler;
    CKtvVariant params;
    params.AddToMap("x", static_cast<int32_t>(rcTiler.left));
    params.AddToMap("y", static_cast<int32_t>(rcTiler.top));
    params.AddToMap("width", static_cast<int32_t>(nAreaWidth));
    params.AddToMap("height", static_cast<int32_t>(rcTiler.bottom - rcTiler.top));
    m_pRootWindow->PostDisplayObjectMessage({}, ZRM_KTVPOKERLIB_TILER_VIEW_PARAMS, params);
}

// Needs m_rcTiler and m_ptGrid to be current. Integer division leaves any remainder unused at the
// right and bottom: a width of 1423 in two columns gives cells of 711 and one spare pixel.
void CKtvPokerOneWindowTilingManager::CalculateSlotViewParams()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutexTiler);
    const int nWidth = m_rcTiler.right - m_rcTiler.left;
    const int nHeight = m_rcTiler.bottom - m_rcTiler.top;
    m_ptCellSize.x = m_ptGrid.x > 0 ? nWidth / m_ptGrid.x : 0;
    m_ptCellSize.y = m_ptGrid.y > 0 ? nHeight / m_ptGrid.y : 0;
}

// Cells are numbered row by row from the top left. With a 3 by 2 grid, cells of 400 by 300 and a
// tiler starting at (10, 20), index 4 is column 1 of row 1, so its rectangle runs from (410, 320)
// to (810, 620). An index past the grid wraps round: 6 gives the rectangle of cell 0.
libzarn::TRect<int> CKtvPokerOneWindowTilingManager::GetCellRect(size_t nIndex)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutexTiler);
    if (m_ptGrid.x <= 0 || m_ptGrid.y <= 0)
        return {};
    const int nIndexInt = static_cast<int>(nIndex);
    const int x = (nIndexInt % m_ptGrid.x) * m_ptCellSize.x + m_rcTiler.left;
    const int y = ((nIndexInt / m_ptGrid.x) % m_ptGrid.y) * m_ptCellSize.y + m_rcTiler.top;
    return {x, y, x + m_ptCellSize.x, y + m_ptCellSize.y};
}

bool CKtvPokerOneWindowTilingManager::IsTilerLargeEnough()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutexTiler);
    return m_rcTiler.right - m_rcTiler.left >= m_nMinViewportWidth &&
           m_rcTiler.bottom - m_rcTiler.top >= m_nMinViewportHeight;
}

// Judges by the rectangle and grid computed last, so both must be up to date before tiling is
// switched on.
bool CKtvPokerOneWindowTilingManager::CanTile()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutexTiler);
    const int32_t nModules = GetGridModuleCount();
    return nModules >= m_nMinModulesForTiling && nModules <= m_ptGrid.x * m_ptGrid.y && IsTilerLargeEnough();
}

void CKtvPokerOneWindowTilingManager::OnRootWindowResized(libzarn::IEvent*)
{
    // The lock is recursive, which lets the methods called below take it again while the whole
    // update stays one step for other threads.
    std::lock_guard<std::recursive_mutex> lock(m_mutexTiler);
    // The order matters: the grid is chosen from the new tiler rectangle, and the cell size is
    // derived from both.
    CalculateTilerViewParams();
    const libzarn::TPoint<int> ptGrid =
        GetGridSizeByViewportSize(m_rcTiler.right - m_rcTiler.left, m_rcTiler.bottom - m_rcTiler.top);
    const bool bGridChanged = ptGrid != m_ptGrid;
    m_ptGrid = ptGrid;
    CalculateSlotViewParams();
    if (m_ptGrid.x == 0) {
        if (m_bTilingActive)
            ActivateTiling(0, false);
        return;
    }
    // The user's choice outlives a window that became too small, so tiling can return once a grid
    // fits again.
    if (!m_bTilingActive) {
        if (m_bActivatedByUser)
            ActivateTiling(0, true);
        return;
    }
    // With the same grid the sets stay in their cells and just get new rectangles. A changed grid
    // that still has room is filled afresh from the first cell. Going from 3 by 2 to 2 by 2, four
    // placed sets are laid out again, while five switch tiling off.
    if (!bGridChanged)
        UpdateTiledModulesViewports();
    else if (m_nPlacedCount <= static_cast<int64_t>(m_ptGrid.x) * m_ptGrid.y)
        SnapAllWindowsOnDisplay(0, m_ptGrid, SIZING_TYPE_KEEP_GRID, false);
    else
        ActivateTiling(0, false);
}

} // namespace ktvpokerlib
