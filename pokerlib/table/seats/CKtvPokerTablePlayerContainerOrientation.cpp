// The seat container across an orientation change: what it shows is saved and hidden when the orientation is left
// and restored, without animations, in the new one.

#include <string>

#include "framework/animation/CTween.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/images/CImage.h"
#include "framework/displayobj/text/CTextField.h"
#include "framework/stage/IStage.h"
#include "pokerlib/displayobject/avatar/CKtvPokerAvatar.h"
#include "pokerlib/table/IKtvPokerTable.h"
#include "pokerlib/table/chips/CKtvPokerTableChipStackPlayer.h"
#include "pokerlib/table/seats/CKtvPokerTablePlayerContainer.h"
#include "pokerlib/table/seats/CKtvPokerTablePlayerEquityBox.h"
#include "pokerlib/table/seats/CKtvPokerTableSeatHoleCards.h"
#include "pokerlib/table/seats/CKtvPokerTableSeatIndicators.h"
#include "pokerlib/table/seats/CKtvPokerTableSeatTimers.h"
#include "pokerlib/table/state/CKtvPokerDataTableState.h"

namespace ktvpokerlib {

// Carries one seat across an orientation change in two steps that share m_saved. The first clears
// m_saved and, only when the orientation named is the seat's current one and its root is bound,
// ends running fades, copies what is shown and hides it. The second switches to the new
// orientation and writes the copy back, then lets the player's record and the seat state overwrite
// it. The first step has to precede the second, which otherwise restores defaults or an older
// copy.
void CKtvPokerTablePlayerContainer::OnBeforeOrientationChanged(Orientation eOrientation)
{
    m_saved = SOrientationSave();
    if (eOrientation == m_eOrientation && m_pObjects && m_pObjects->m_spRoot)
        SaveForOrientationChange();
    if (m_pPotStack)
        m_pPotStack->OnBeforeOrientationChanged(eOrientation);
    if (m_pIndicators)
        m_pIndicators->OnBeforeOrientationChanged(static_cast<int>(eOrientation));
    if (m_pEquityBox)
        m_pEquityBox->OnBeforeOrientationChanged(eOrientation);
}

// Needs m_pObjects and its root, which the caller has checked. Values are read before the step
// that hides or clears them, so the order within each block matters.
void CKtvPokerTablePlayerContainer::SaveForOrientationChange()
{
    __SPlayerDisplayObjectsSet__& set = *m_pObjects;
    if (set.m_spAvatar) {
        // Finished before blur and alpha are read: a fade from 1.0 to 0.4 caught halfway would
        // otherwise be saved as 0.7, and nothing would carry it on to its end afterwards.
        if (m_spAvatarTween)
            m_spAvatarTween->FinishTweenManually();
        m_saved.m_fAvatarBlur = set.m_spAvatar->GetBlurValue();
        m_saved.m_fAvatarAlpha = set.m_spAvatar->GetAlpha();
    }
    for (const std::shared_ptr<libzarn::CTween>& spTween : m_arrGroupTweens)
        if (spTween)
            spTween->FinishTweenManually();
    // A finished fade to empty only posts its end properties: the empty seat's root is saved hidden at once.
    if (m_pCurrentState == &m_stateNoPlayer && set.m_spRoot->GetAlpha() == 0.0f)
        set.m_spRoot->SetVisible(false);
    // Read after the fades are finished and before the root is hidden below; read later, the
    // visibility would always be saved as false.
    m_saved.m_fRootAlpha = set.m_spRoot->GetAlpha();
    m_saved.m_bRootVisible = set.m_spRoot->GetVisible();
    m_saved.m_fGroupAlpha = set.m_spFadeableGroup ? set.m_spFadeableGroup->GetAlpha() : 1.0f;
    m_saved.m_fPlateAlpha = set.m_spPlateImage ? set.m_spPlateImage->GetAlpha() : 1.0f;
    set.m_spRoot->SetVisible(false);
    // The warning is the table's, whoever sits in the seat: it comes back as it was set, on an empty seat too.
    if (m_pIndicators) {
        m_saved.m_bLowBBWarning = m_bLowBBWarning;
        m_pIndicators->ShowLowBBWarning(false);
    }
    // An empty seat skips this block, so its leader texture, alias and card list stay empty and
    // its disconnected flag false, and the restore passes over them.
    if (m_pCurrentState != &m_stateNoPlayer) {
        if (m_pIndicators)
            m_saved.m_strLeaderTexture = m_pIndicators->GetLeaderTexture();
        if (m_pTimers) {
            const auto& spIcon = m_pTimers->GetDisconnectedIcon();
            m_saved.m_bDisconnected = spIcon && spIcon->GetVisible();
            m_pTimers->SetDisconnectedTurnModeIconVisible(false);
            // The record read after the change starts the turn again from its own deadline.
            m_pTimers->StopTurn();
            m_pTimers->HideTimeBank();
        }
        if (set.m_spAliasText)
            m_saved.m_strAlias = set.m_spAliasText->GetText();
        // One entry is pushed per image, an empty name for a null or hidden one, so that indices
        // still match on restore. With three images and only the second visible, the list is
        // empty, name, empty, and only image 1 is shown again.
        for (const std::shared_ptr<libzarn::CImage>& spImage : set.m_vecFoldedCardImages) {
            std::string strName;
            if (spImage && spImage->GetVisible())
                spImage->GetTextureName(strName);
            m_saved.m_vecFoldedTextures.push_back(strName);
            if (spImage)
                spImage->SetVisible(false);
        }
        if (m_pHoleCards && m_pHoleCards->GetRevealImage())
            m_pHoleCards->GetRevealImage()->SetVisible(false);
    }
    if (m_pIndicators)
        m_pIndicators->ForgetHUDModeProps();
}

void CKtvPokerTablePlayerContainer::OnOrientationChanged(Orientation eOrientation, libzarn::IStage* pStage)
{
    if (!pStage)
        return;
    if (m_pPotStack)
        m_pPotStack->OnOrientationChanged(eOrientation, pStage);
    m_pStage = pStage;
    // The seat is already in this orientation: only the stage is handed on, and nothing is bound
    // or restored.
    if (eOrientation == m_eOrientation) {
        if (m_pEquityBox)
            m_pEquityBox->OnOrientationChanged(eOrientation, pStage);
        return;
    }
    // Raised until the end of the method, so code reached from the layout and the restore can ask
    // GetDataRestoringFlag whether the seat is being rebuilt.
    m_bDataRestoring = true;
    m_eOrientation = eOrientation;
    // The seat keeps the objects it bound first: its root is looked up again by its id.
    if (std::shared_ptr<libzarn::IDisplayObject> spRoot = pStage->GetDisplayObjectPtr(std::string(m_strContainerId.c_str())))
        AssignObjects(pStage, spRoot);
    ConfigureDisplayObjects();
    if (m_pIndicators)
        m_pIndicators->OnOrientationChanged(static_cast<int>(eOrientation), pStage);
    if (m_pEquityBox)
        m_pEquityBox->OnOrientationChanged(eOrientation, pStage);
    // Comes after the indicators have been given the new stage, since the restore calls into them.
    if (m_pObjects && m_pObjects->m_spRoot)
        RestoreAfterOrientationChange();
    m_bDataRestoring = false;
}

// Works from the weakest source to the strongest: saved values first, then the table state's
// record, then the current state's look, and last the table's avatar setting and the saved warning
// and icon.
void CKtvPokerTablePlayerContainer::RestoreAfterOrientationChange()
{
    __SPlayerDisplayObjectsSet__& set = *m_pObjects;
    set.m_spRoot->SetAlpha(m_saved.m_fRootAlpha);
    set.m_spRoot->SetVisible(m_saved.m_bRootVisible);
    if (set.m_spFadeableGroup)
        set.m_spFadeableGroup->SetAlpha(m_saved.m_fGroupAlpha);
    if (set.m_spPlateImage)
        set.m_spPlateImage->SetAlpha(m_saved.m_fPlateAlpha);
    if (set.m_spAvatar) {
        set.m_spAvatar->SetBlurValue(m_saved.m_fAvatarBlur);
        set.m_spAvatar->SetAlpha(m_saved.m_fAvatarAlpha);
    }
    // Bounded by both lists, so with nothing saved no folded card is shown.
    for (size_t i = 0; i < set.m_vecFoldedCardImages.size() && i < m_saved.m_vecFoldedTextures.size(); ++i)
        if (set.m_vecFoldedCardImages[i] && !m_saved.m_vecFoldedTextures[i].empty()) {
            set.m_vecFoldedCardImages[i]->SetTexture(m_saved.m_vecFoldedTextures[i]);
            set.m_vecFoldedCardImages[i]->SetVisible(true);
        }
    RefreshCardDeck();
    if (set.m_spAliasText && !m_saved.m_strAlias.empty())
        set.m_spAliasText->SetText(m_saved.m_strAlias);
    if (m_pIndicators) {
        if (!m_saved.m_strLeaderTexture.empty())
            m_pIndicators->SetDailySpecialsPromoLeaderIndicatorTexture(m_saved.m_strLeaderTexture.c_str());
        // The alias is kept by the indicators, not in m_saved; passing it back makes them decide
        // anew whether this seat carries the mark.
        m_pIndicators->ShowDailySpecialsPromoLeaderIndicatorByPlayerAlias(m_pIndicators->GetLeaderAlias());
    }
    // Looked up by the local index. Without a table, a state or a record, the saved values above
    // stay as they are.
    if (CKtvPokerDataTableState* pState = m_pTable ? m_pTable->GetCurrentTableState() : nullptr)
        if (PlayerPtr spPlayer = pState->GetPlayerData(m_nLocalIndex))
            OnPlayerDataChangedNotify(spPlayer);
    // The state's look is applied again at once; an empty seat stays as saved and is not reported empty twice.
    if (m_pCurrentState && m_pCurrentState != &m_stateNoPlayer)
        m_pCurrentState->Enter(this);
    // The save hid this image without noting whether it was visible, so the decision is made again
    // from the table's face-down mode and the pending reveal.
    if (m_pHoleCards && m_pHoleCards->GetRevealImage() && m_pTable &&
        m_pTable->GetDealHeroHandCardsFaceDownMode() > 0 && m_pHoleCards->IsAutoRevealPending())
        m_pHoleCards->GetRevealImage()->SetVisible(true);
    UpdateAvatarVisibility();
    if (m_pIndicators)
        m_pIndicators->ShowLowBBWarning(m_saved.m_bLowBBWarning);
    // Only ever turns the icon on; when it was not saved as shown, the icon stays as the steps
    // above left it.
    if (m_pTimers && m_saved.m_bDisconnected)
        m_pTimers->SetDisconnectedTurnModeIconVisible(true);
    UpdateBBTableTogglePossibility();
}

} // namespace ktvpokerlib
