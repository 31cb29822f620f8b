// The flip module's prize display: the ladder it makes (the levelled one for the levelled variant), else the prize
// table, and what either shows at each step of a round.

#include "client/games/tumblo/CKtvTumbloPromotionGame.h"

#include "client/games/tumblo/CKtvTumbloPrizeLadderCtrl.h"
#include "client/games/tumblo/CKtvTumbloPrizeTableCtrl.h"
#include "client/games/tumblo/data/CKtvTumbloPromoGameDataStorage.h"
#include "client/games/tumblo/vortanFlips/CKtvVortanFlipsPrizeLadderCtrl.h"
#include "framework/stage/CStage.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"

namespace ketra_tumblo {

using ktvpokerlib::CKtvStageLock;

// Picks the kind of ladder by variant. CreatePrizeDisplay accepts a null result and goes on to the
// table.
std::unique_ptr<CKtvTumbloPrizeLadderCtrl> CKtvTumbloPromotionGame::CreatePrizeLadderInstance() const
{
    return IsVariantVortanFlips() ? CKtvVortanFlipsPrizeLadderCtrl::CreateVortanLadder()
                                  : CKtvTumbloPrizeLadderCtrl::CreateLadder();
}

// Gives the stage to lock while the storage is changed, because the prize display holds that
// storage and reads it. At most one of table and ladder exists, so the order of the tests does not
// matter; with neither, the result is null.
libzarn::IStage* CKtvTumbloPromotionGame::GetStorageReadersStage() const
{
    if (m_spPrizeTable)
        return m_spPrizeTable->GetStage();
    return m_spPrizeLadder ? m_spPrizeLadder->GetStage() : nullptr;
}

// Makes one display at most, and a second call changes nothing. A member is set only after its
// Create has succeeded, so the other methods can take a non-null pointer as a usable display.
void CKtvTumbloPromotionGame::CreatePrizeDisplay(libzarn::IStage* pStage)
{
    if (m_spPrizeLadder || m_spPrizeTable || !pStage)
        return;
    std::shared_ptr<CKtvTumbloPrizeLadderCtrl> spLadder = CreatePrizeLadderInstance();
    if (spLadder) {
        // The storage is attached before Create, so it is already there while the control builds
        // itself.
        spLadder->AttachDataStorage(m_pStorage);
        // A failed Create is no error here: the local pointer drops the ladder and the table gets
        // its turn.
        if (spLadder->Create(pStage->GetDisplayObjectPtr("tumbloPrizeLadderCtrl"), &m_objModuleDef)) {
            m_spPrizeLadder = spLadder;
            RegisterCommonUIView(m_spPrizeLadder, LAYOUT_STAGE);
            RegisterMessageHandlerUIElement(m_spPrizeLadder);
            return;
        }
    }
    auto spTable = std::make_shared<CKtvTumbloPrizeTableCtrl>();
    spTable->AttachDataStorage(m_pStorage);
    // If the table fails too, both members stay null and the game runs without a prize display;
    // the methods below then do nothing.
    if (!spTable->Create(pStage->GetDisplayObjectPtr("tumbloPrizeTableCtrl"), &m_objModuleDef))
        return;
    m_spPrizeTable = spTable;
    RegisterCommonUIView(m_spPrizeTable, LAYOUT_STAGE);
    RegisterMessageHandlerUIElement(m_spPrizeTable);
}

void CKtvTumbloPromotionGame::RefreshPrizeDisplay()
{
    CKtvStageLock lock(GetActiveLayoutStageByCurrentOrientation());
    if (m_spPrizeLadder)
        m_spPrizeLadder->RefreshData();
    else if (m_spPrizeTable)
        m_spPrizeTable->RefreshData();
}

// Returns the display to its start for a new tier without touching its visibility or its enabled
// state; Idle sees to those. The table also needs its data read again after the reset.
void CKtvTumbloPromotionGame::ResetPrizeDisplayForTier()
{
    CKtvStageLock lock(GetActiveLayoutStageByCurrentOrientation());
    if (m_spPrizeLadder) {
        m_spPrizeLadder->SetInitialState();
    } else if (m_spPrizeTable) {
        m_spPrizeTable->SetPrizeTableInitialState();
        m_spPrizeTable->RefreshData();
    }
}

void CKtvTumbloPromotionGame::EnablePrizeDisplay(bool bEnable)
{
    CKtvStageLock lock(GetActiveLayoutStageByCurrentOrientation());
    if (m_spPrizeLadder)
        m_spPrizeLadder->SetEnabled(bEnable);
    else if (m_spPrizeTable)
        m_spPrizeTable->SetEnabled(bEnable);
}

// Levels count from 1 here, so the table is brought to its first level before it is enabled and
// shown.
void CKtvTumbloPromotionGame::ShowPrizeDisplayAtIdle()
{
    CKtvStageLock lock(GetActiveLayoutStageByCurrentOrientation());
    if (m_spPrizeLadder) {
        m_spPrizeLadder->SetInitialState();
        m_spPrizeLadder->SetEnabled(true);
        m_spPrizeLadder->Show(true);
    } else if (m_spPrizeTable) {
        m_spPrizeTable->SetPrizeTableInitialState();
        m_spPrizeTable->MakePrizeLevelVisible(1);
        m_spPrizeTable->SetEnabled(true);
        m_spPrizeTable->Show(true);
    }
}

void CKtvTumbloPromotionGame::ShowPrizeTableScrollHint(bool bShow)
{
    // The ladder has no such hint, so the call does nothing when a ladder is in use.
    if (!m_spPrizeTable)
        return;
    CKtvStageLock lock(GetActiveLayoutStageByCurrentOrientation());
    m_spPrizeTable->ShowScrollInfoAnimation(bShow);
}

// Locks the display against input while a request is under way. For a play the table also moves to
// the level at stake, one above the last won: with position 2 it shows level 3. A cash-out leaves
// the view where it is.
void CKtvTumbloPromotionGame::ShowPrizeDisplayAtRequest(bool bPlay)
{
    CKtvStageLock lock(GetActiveLayoutStageByCurrentOrientation());
    if (m_spPrizeLadder) {
        m_spPrizeLadder->SetEnabled(false);
    } else if (m_spPrizeTable) {
        m_spPrizeTable->SetEnabled(false);
        if (bPlay && m_pStorage)
            m_spPrizeTable->MakePrizeLevelVisible(m_pStorage->GetWonPrizePosition() + 1);
    }
}

// A tie leaves the display as it stands. The storage's position already counts a win at this
// point, so a win that leads to position 3 calls ShowPrizeWin(3) with nothing added.
void CKtvTumbloPromotionGame::MovePrizeDisplayAtShowdown()
{
    // The test for a missing ladder and table lets the branches below use the table without
    // checking it again.
    if (!m_pStorage || m_pStorage->IsSubRoundTie() || (!m_spPrizeLadder && !m_spPrizeTable))
        return;
    CKtvStageLock lock(GetActiveLayoutStageByCurrentOrientation());
    const bool bWon = m_pStorage->IsSubRoundWon();
    if (m_spPrizeLadder) {
        if (bWon)
            m_spPrizeLadder->ShowPrizeWin(m_pStorage->GetWonPrizePosition());
        else
            m_spPrizeLadder->ClearItemsProgress();
    } else if (bWon) {
        m_spPrizeTable->ShowPrizeWin(m_pStorage->GetWonPrizePosition());
    } else {
        m_spPrizeTable->ClearItemsProgress();
    }
}

// Opens the display again between flips, with the table at the next level to play for: position 3
// brings level 4 into view.
void CKtvTumbloPromotionGame::ShowPrizeDisplayAtSubIdle()
{
    CKtvStageLock lock(GetActiveLayoutStageByCurrentOrientation());
    if (m_spPrizeLadder) {
        m_spPrizeLadder->SetEnabled(true);
    } else if (m_spPrizeTable && m_pStorage) {
        m_spPrizeTable->MakePrizeLevelVisible(m_pStorage->GetWonPrizePosition() + 1);
        m_spPrizeTable->SetEnabled(true);
    }
}

// Rebuilds the display of an unfinished round from the number of levels already shown as won.
// Level 0 has no progress to restore and puts the table at level 1; level 2 restores two and puts
// it at level 3.
void CKtvTumbloPromotionGame::RestorePrizeDisplay(int nLevel)
{
    CKtvStageLock lock(GetActiveLayoutStageByCurrentOrientation());
    if (m_spPrizeLadder) {
        m_spPrizeLadder->Show(true);
        if (nLevel > 0)
            m_spPrizeLadder->RestoreProgress(nLevel);
    } else if (m_spPrizeTable) {
        // The reset has to come before the progress, or it would wipe what was just restored.
        m_spPrizeTable->SetPrizeTableInitialState();
        m_spPrizeTable->Show(true);
        if (nLevel > 0)
            m_spPrizeTable->RestorePrizeTableProgress(nLevel);
        m_spPrizeTable->MakePrizeLevelVisible(nLevel + 1);
    }
}

} // namespace ketra_tumblo
