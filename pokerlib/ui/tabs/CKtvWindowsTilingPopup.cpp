/*
 * Lets the user pick a grid by pointing at cells, then has the tiling manager arrange windows to
 * it. Create reads the cell colours and binds the stage's objects; while the popup is shown,
 * OnMessage turns hovering into a preview and clicks into a choice or a call of Apply. Show, hover
 * and click share m_ptGridSelection, whose x is 0 while no grid is known. Layout objects are held
 * weakly, so each use locks the pointer first and skips an object that is gone.
 */
#include "pokerlib/ui/tabs/CKtvWindowsTilingPopup.h"

#include <string>

#include "framework/app/FrameworkMessageIds.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/stage/IStage.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/displayobject/controls/CToggle.h"
#include "pokerlib/table/tiling/IKtvPokerGameModulesTilingManager.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "shared/variant/CKtvVariant.h"

namespace ktvpokerlib {

namespace {

using Object = std::shared_ptr<libzarn::IDisplayObject>;

// An expired pointer matches nothing, not even a null target, because the locked object is tested
// before the comparison.
bool Is(const std::weak_ptr<libzarn::IDisplayObject>& wpObject, const libzarn::IDisplayObject* pTarget)
{
    const Object spObject = wpObject.lock();
    return spObject && spObject.get() == pTarget;
}

// Leaves the colour as it was when the tag lacks the key or holds something other than a scalar,
// so the member's default stays in force.
void ReadColour(const CKtvVariant& tag, const char* pszKey, libzarn::SColor& colour)
{
    if (const CKtvVariant* pValue = dbread::Find(tag, pszKey); dbread::IsScalar(pValue))
        colour = dbread::UInt(pValue);
}

} // namespace

CKtvWindowsTilingPopup::CKtvWindowsTilingPopup(int64_t llGameModuleId) : m_llGameModuleId(llGameModuleId)
{
    // When the query fails the manager stays null, and Create then refuses to set the popup up.
    void* pService = nullptr;
    if (CKtvPokerLibApplicationFactory::QueryKtvPokerLibService(IKtvPokerGameModulesTilingManager::IID, &pService))
        m_pTilingManager = static_cast<IKtvPokerGameModulesTilingManager*>(pService);
}

bool CKtvWindowsTilingPopup::Create(const std::shared_ptr<libzarn::IDisplayObject>& container, CKtvObject*)
{
    // The popup belongs to multi-window mode only.
    if (!container || !m_pTilingManager || CKtvPokerLibApplicationFactory::GetAppOneWindowModeManager())
        return false;
    libzarn::IStage* pStage = container->GetStage();
    if (!pStage || !container->GetID() || !*container->GetID())
        return false;
    // The id is the prefix of every child's name, so it has to be stored before AssignObjects
    // looks the children up.
    m_strContainerId = container->GetID();
    CKtvStageLock lock(pStage);
    const CKtvVariant& tag = container->GetTag();
    ReadColour(tag, "colorCellSelected", m_nColorCellSelected);
    ReadColour(tag, "colorCellHover", m_nColorCellHover);
    m_pStage = pStage;
    AssignObjects(pStage);
    return true;
}

// Makes the record of the given stage current and fills it on first use only; returning to a stage
// already bound costs no new lookups.
void CKtvWindowsTilingPopup::AssignObjects(libzarn::IStage* pStage)
{
    if (!pStage)
        return;
    __SDisplayObjectsSet__& set = m_mapDisplayObjectsSets.Select(pStage);
    m_pDisplayObjectsSet = &set;
    if (set.m_bBound)
        return;
    set.m_bBound = true;
    const std::string strId(m_strContainerId.c_str());
    set.m_pContainer = pStage->GetDisplayObjectPtr(strId);
    // The cast also yields null for a missing object, so one test covers both an absent child and
    // one of another type.
    if (libzarn::IDisplayObject* pToggle = pStage->GetDisplayObject(strId + "SaveDataToggle");
        dynamic_cast<CToggle*>(pToggle))
        set.m_pSaveDataToggle = pToggle->GetSelfDisplayObjectPtr();
    if (libzarn::IDisplayObject* pButton = pStage->GetDisplayObject(strId + "ButtonResize"))
        set.m_pButtonResize = pButton->GetSelfDisplayObjectPtr();
    if (libzarn::IDisplayObject* pButton = pStage->GetDisplayObject(strId + "ButtonCurrentSize"))
        set.m_pButtonCurrentSize = pButton->GetSelfDisplayObjectPtr();
    // Cells must be numbered from 0 without a gap: with Cell0, Cell1 and Cell3 the scan ends at 2
    // and Cell3 stays unbound. This keeps the position in the vector equal to the cell's number,
    // on which the column and row arithmetic rests.
    for (int nIndex = 0; nIndex < MAX_CELLS; ++nIndex) {
        libzarn::IDisplayObject* pCell = pStage->GetDisplayObject(strId + "Cell" + std::to_string(nIndex));
        if (!pCell)
            break;
        set.m_vecCells.push_back(pCell->GetSelfDisplayObjectPtr());
    }
}

// Both bounds are inclusive. With six cells to a row, index 8 is column 2, row 1, so it shows for
// bounds (2, 1) and is hidden for (1, 1).
template <typename TColour>
void CKtvWindowsTilingPopup::ShowRectangle(int nLastColumn, int nLastRow, TColour&& fnColour)
{
    if (!m_pDisplayObjectsSet)
        return;
    const std::vector<std::weak_ptr<libzarn::IDisplayObject>>& vecCells = m_pDisplayObjectsSet->m_vecCells;
    for (size_t nIndex = 0; nIndex < vecCells.size(); ++nIndex) {
        const Object spCell = vecCells[nIndex].lock();
        if (!spCell)
            continue;
        const int nColumn = static_cast<int>(nIndex) % CELLS_PER_ROW;
        const int nRow = static_cast<int>(nIndex) / CELLS_PER_ROW;
        const bool bInside = nColumn <= nLastColumn && nRow <= nLastRow;
        spCell->SetAlpha(bInside ? 1.0f : 0.0f);
        if (bInside)
            spCell->SetColor(fnColour(nColumn, nRow));
    }
}

void CKtvWindowsTilingPopup::DrawGrid(int nColumns, int nRows)
{
    // Counts become inclusive indices here; a grid of (0, 0) gives bounds of -1, which no cell
    // meets, so all are hidden.
    ShowRectangle(nColumns - 1, nRows - 1, [this](int, int) { return m_nColorCellSelected; });
    // Hidden cells take the selected colour too, so that no hover colour is left behind.
    if (!m_pDisplayObjectsSet)
        return;
    for (const std::weak_ptr<libzarn::IDisplayObject>& wpCell : m_pDisplayObjectsSet->m_vecCells) {
        if (const Object spCell = wpCell.lock())
            spCell->SetColor(m_nColorCellSelected);
    }
}

void CKtvWindowsTilingPopup::UpdateTilingUI()
{
    // The manager's grid is stored as the selection itself, so Apply can pass it on without any
    // cell having been clicked.
    if (m_ptGridSelection.x == 0)
        m_ptGridSelection = m_pTilingManager ? m_pTilingManager->GetTilingGrid(m_llGameModuleId)
                                             : libzarn::TPoint<int>{0, 0};
    DrawGrid(m_ptGridSelection.x, m_ptGridSelection.y);
}

bool CKtvWindowsTilingPopup::Show(bool bShow)
{
    if (!m_pStage || bShow == m_bVisible)
        return false;
    {
        // The inner block releases the stage lock before the message below is posted.
        CKtvStageLock lock(m_pStage);
        if (bShow) {
            AssignObjects(m_pStage);
            // Must precede UpdateTilingUI: the zero makes it ask the manager again instead of
            // redrawing the choice of the last opening.
            m_ptGridSelection = {0, 0};
            if (const Object spToggle = m_pDisplayObjectsSet ? m_pDisplayObjectsSet->m_pSaveDataToggle.lock() : nullptr)
                spToggle->SetSelectedState(false);
            UpdateTilingUI();
        }
        m_bHovering = false;
        if (const Object spContainer = m_pDisplayObjectsSet ? m_pDisplayObjectsSet->m_pContainer.lock() : nullptr)
            spContainer->SetVisible(bShow);
        m_bVisible = bShow;
    }
    m_pStage->PostFrameworkMessage(
        bShow ? ZRM_KTVPOKERLIB_WINDOWS_TILING_POPUP_SHOWN : ZRM_KTVPOKERLIB_WINDOWS_TILING_POPUP_HIDDEN,
        CKtvVariant());
    return true;
}

// Hides the container but leaves m_bVisible set, which tells OnOrientationChanged to show it again
// on the new stage.
void CKtvWindowsTilingPopup::OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation)
{
    if (!m_bVisible || !m_pDisplayObjectsSet)
        return;
    if (const Object spContainer = m_pDisplayObjectsSet->m_pContainer.lock())
        spContainer->SetVisible(false);
}

void CKtvWindowsTilingPopup::OnOrientationChanged(libzarn::IDevice::eDeviceOrientation, libzarn::IStage* pStage)
{
    // Stored even while the popup is hidden, so that the next Show binds and opens on the new
    // stage.
    m_pStage = pStage;
    if (!m_bVisible || !pStage)
        return;
    AssignObjects(pStage);
    if (const Object spContainer = m_pDisplayObjectsSet->m_pContainer.lock())
        spContainer->SetVisible(true);
}

void CKtvWindowsTilingPopup::CloseItemByOneTouchLayer()
{
    Show(false);
}

// Compares exact objects, not ancestry: a child of the container that is not listed here counts as
// outside.
bool CKtvWindowsTilingPopup::IsTouchIsInsideOneTouchCloseLayerItem(libzarn::IDisplayObject* pTarget)
{
    const __SDisplayObjectsSet__* pSet = m_pDisplayObjectsSet;
    if (!pTarget || !pSet || !m_bVisible)
        return false;
    return Is(pSet->m_pSaveDataToggle, pTarget) || Is(pSet->m_pButtonCurrentSize, pTarget) ||
           Is(pSet->m_pButtonResize, pTarget) || Is(pSet->m_pContainer, pTarget) || CellIndexOf(pTarget) >= 0;
}

int CKtvWindowsTilingPopup::CellIndexOf(const libzarn::IDisplayObject* pTarget) const
{
    if (!m_pDisplayObjectsSet)
        return -1;
    const std::vector<std::weak_ptr<libzarn::IDisplayObject>>& vecCells = m_pDisplayObjectsSet->m_vecCells;
    for (size_t nIndex = 0; nIndex < vecCells.size(); ++nIndex) {
        if (Is(vecCells[nIndex], pTarget))
            return static_cast<int>(nIndex);
    }
    return -1;
}

int CKtvWindowsTilingPopup::OnMessage(libzarn::IDisplayObject* pTarget, int nId, const CKtvVariant&)
{
    if (!m_pStage || !m_pDisplayObjectsSet || !pTarget)
        return MESSAGE_PASSED_ON;
    if (nId == libzarn::ZRM_MOUSE_OVER)
        return OnHover(pTarget);
    if (nId == libzarn::ZRM_LCLICK_END)
        return OnClick(pTarget);
    return MESSAGE_PASSED_ON;
}

int CKtvWindowsTilingPopup::OnHover(libzarn::IDisplayObject* pTarget)
{
    CKtvStageLock lock(m_pStage);
    const int nCell = CellIndexOf(pTarget);
    if (nCell < 0) {
        // Leaving the cells brings the chosen grid back, once.
        if (m_bHovering) {
            // The flag limits this redraw to the first move off the cells; later moves elsewhere
            // change nothing.
            UpdateTilingUI();
            m_bHovering = false;
        }
        return MESSAGE_PASSED_ON;
    }
    m_bHovering = true;
    const libzarn::TPoint<int> ptGrid = m_ptGridSelection;
    // With a 2 by 2 grid chosen and cell 8 hovered, columns 0 to 2 of rows 0 and 1 show: the first
    // two columns in the selected colour, column 2 in the hover colour.
    ShowRectangle(nCell % CELLS_PER_ROW, nCell / CELLS_PER_ROW, [this, ptGrid](int nColumn, int nRow) {
        return nColumn < ptGrid.x && nRow < ptGrid.y ? m_nColorCellSelected : m_nColorCellHover;
    });
    return MESSAGE_CONSUMED;
}

int CKtvWindowsTilingPopup::OnClick(libzarn::IDisplayObject* pTarget)
{
    // The buttons are handled before the stage lock below is taken, because Apply has to reach the
    // tiling manager without it.
    if (Is(m_pDisplayObjectsSet->m_pButtonCurrentSize, pTarget)) {
        Apply(IKtvPokerGameModulesTilingManager::SIZING_TYPE_WINDOW_SIZE);
        return MESSAGE_CONSUMED;
    }
    if (Is(m_pDisplayObjectsSet->m_pButtonResize, pTarget)) {
        Apply(IKtvPokerGameModulesTilingManager::SIZING_TYPE_FILL_CELLS);
        return MESSAGE_CONSUMED;
    }
    CKtvStageLock lock(m_pStage);
    const int nCell = CellIndexOf(pTarget);
    if (nCell < 0)
        return MESSAGE_PASSED_ON;
    // Turns zero-based indices into counts: cell 8 gives (3, 2). The click only records and draws
    // the choice; windows move when a button calls Apply.
    m_ptGridSelection = {nCell % CELLS_PER_ROW + 1, nCell / CELLS_PER_ROW + 1};
    DrawGrid(m_ptGridSelection.x, m_ptGridSelection.y);
    return MESSAGE_CONSUMED;
}

void CKtvWindowsTilingPopup::Apply(int nSizing)
{
    // The toggle is read before the popup closes, since the next opening resets it.
    const Object spToggle = m_pDisplayObjectsSet->m_pSaveDataToggle.lock();
    const bool bSave = spToggle && spToggle->GetSelectedState();
    // The manager moves windows of other modules: it is called without this stage's lock.
    if (m_pTilingManager)
        m_pTilingManager->SnapAllWindowsOnDisplay(
            m_llGameModuleId, m_ptGridSelection,
            static_cast<IKtvPokerGameModulesTilingManager::eSizingType>(nSizing), bSave);
    // Posted ahead of Show, so the action message goes out before the hidden one.
    m_pStage->PostFrameworkMessage(ZRM_KTVPOKERLIB_WINDOWS_TILING_POPUP_ACTION, CKtvVariant());
    Show(false);
}

} // namespace ktvpokerlib
