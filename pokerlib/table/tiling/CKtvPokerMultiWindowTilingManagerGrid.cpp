// Grid geometry: columns and rows, the target window size and the spacing of the slots.
#include <algorithm>
#include <cmath>
#include <limits>

#include "framework/window/IWindow.h"
#include "pokerlib/table/tiling/CKtvPokerMultiWindowTilingManager.h"

namespace ktvpokerlib {

namespace {

// The float as an int, clamped to a window's range; 0 for NaN.
int ToWindowInt(double dValue)
{
    if (!std::isfinite(dValue))
        return dValue > 0 ? 100000 : 0;
    return static_cast<int>(std::clamp(dValue, -100000.0, 100000.0));
}

// Distance between the origins of neighbouring slots along one side.
int Spacing(int nWorkArea, int nTarget, int nCells)
{
    const int nDivisor = nCells >= 3 ? nCells - 1 : 1;
    return std::max(0, std::min(nTarget, (nWorkArea - nTarget) / nDivisor));
}

} // namespace

bool CKtvPokerMultiWindowTilingManager::CreateGridV2(libzarn::IWindow* pWindow, const libzarn::TRect<int>& rcWorkArea,
                                                     const libzarn::TPoint<int>& ptGrid, int32_t nSizingType,
                                                     SGridConfigV2& grid)
{
    if (!pWindow || pWindow->GetWidth() <= 0 || pWindow->GetHeight() <= 0)
        return false;
    std::lock_guard<std::recursive_mutex> lock(m_mutexTiler);
    const int nAreaWidth = rcWorkArea.GetWidth();
    const int nAreaHeight = rcWorkArea.GetHeight();
    if (nAreaWidth <= 0 || nAreaHeight <= 0)
        return false;
    const int32_t nSizing = nSizingType != SIZING_TYPE_KEEP_GRID ? nSizingType : grid.m_nSizingType;
    libzarn::TPoint<int> ptCells = ptGrid;
    if (static_cast<long long>(ptGrid.x) + ptGrid.y == 0)
        ptCells = {nAreaWidth / pWindow->GetWidth(), nAreaHeight / pWindow->GetHeight()};
    if (ptCells.x < 1 || ptCells.y < 1 || ptCells.x > MAX_GRID_SIDE || ptCells.y > MAX_GRID_SIDE)
        return false;
    // Filling the cells divides the work area by the requested columns and rows: both must be given.
    if (nSizing == SIZING_TYPE_FILL_CELLS && (ptGrid.x < 1 || ptGrid.y < 1))
        return false;

    libzarn::TSize<int> sizeTarget = pWindow->GetWindowSize();
    if (nSizing == SIZING_TYPE_FILL_CELLS) {
        const int nFrameWidth = pWindow->GetWindowWidth() - pWindow->GetWidth();
        const int nFrameHeight = pWindow->GetWindowHeight() - pWindow->GetHeight();
        const libzarn::TSize<int> sizeMinContent = pWindow->GetWindowContentMinSize();
        const int nMinWidth = std::max(0, sizeMinContent.width) + nFrameWidth;
        const int nMinHeight = std::max(0, sizeMinContent.height) + nFrameHeight;
        const int nCellWidth = std::max(nAreaWidth / ptGrid.x, nMinWidth);
        const int nCellHeight = std::max(nAreaHeight / ptGrid.y, nMinHeight);
        // The window's content ratio, or the tile mode's for a window without one, or the content's own.
        libzarn::TSize<int> sizeRatio = pWindow->GetWindowContentAspectRatio();
        if (sizeRatio.width <= 0 || sizeRatio.height <= 0)
            sizeRatio = m_currentTileModeInfo.m_sizeAspectRatio;
        if (sizeRatio.width <= 0 || sizeRatio.height <= 0)
            sizeRatio = pWindow->GetSize();
        const double dRatio = static_cast<double>(static_cast<float>(sizeRatio.width) / sizeRatio.height);
        libzarn::TSize<int> sizeProposed;
        if (ptGrid.x >= 2 && m_currentTileModeInfo.m_bFitByMonitorWidth)
            sizeProposed = {nCellWidth, ToWindowInt((nCellWidth - nFrameWidth) / dRatio) + nFrameHeight};
        else
            sizeProposed = {ToWindowInt(dRatio * (nCellHeight - nFrameHeight)) + nFrameWidth, nCellHeight};
        libzarn::TSize<int> sizeValid;
        sizeTarget = pWindow->CalculateValidWindowSize(sizeProposed, sizeValid) ? sizeValid : sizeProposed;
    }
    if (sizeTarget.width <= 0 || sizeTarget.height <= 0)
        return false;

    grid.m_nSizingType = nSizing;
    grid.m_ptGridSize = ptCells;
    grid.m_sizeTargetWindow = sizeTarget;
    grid.m_ptSpacing = {Spacing(nAreaWidth, sizeTarget.width, ptCells.x),
                        Spacing(nAreaHeight, sizeTarget.height, ptCells.y)};
    grid.m_ptOrigin = {rcWorkArea.left, rcWorkArea.top};
    return true;
}

} // namespace ktvpokerlib
