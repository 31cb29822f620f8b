// The tournament seat's bounty level changes: the winner records at the end of an elimination sequence, the two
// level animations over the avatar and their ends, hiding the seat, and the animations over an orientation change.

#include "framework/app/FrameworkMessageIds.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/animations/IAnimation.h"
#include "framework/stage/IStage.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/displayobject/avatar/CKtvPokerAvatar.h"
#include "pokerlib/displayobject/platform/CSpineAnimation.h"
#include "pokerlib/table/IKtvPokerTable.h"
#include "pokerlib/table/module/TableModuleMessageIds.h"
#include "pokerlib/table/mtt/player/CMttJpPkoLevelFormat.h"
#include "pokerlib/table/mtt/player/CMttTablePlayerContainer.h"
#include "pokerlib/table/mtt/player/CPlayerJPPKOBountyBadge.h"
#include "pokerlib/table/state/CKtvPokerDataTableState.h"
#include "pokerlib/table/state/CKtvPokerTableDataPlayerState.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"

namespace ktvpokerlib {

namespace {

// A null pointer is skipped, so callers can pass optional layout objects untested.
void SetVisible(const std::shared_ptr<libzarn::IDisplayObject>& spObject, bool bVisible)
{
    if (spObject)
        spObject->SetVisible(bVisible);
}

} // namespace

int CMttTablePlayerContainer::OnMessage(libzarn::IDisplayObject* pTarget, int nId, const CKtvVariant& value)
{
    int nResult = CKtvPokerTablePlayerContainer::OnMessage(pTarget, nId, value);
    // A base result of 0 means the message was consumed and keeps it from the level handling
    // below. The badge is offered the message in either case.
    if (nResult != 0 && pTarget) {
        // The elimination message is handled but not consumed, because its vector can also hold
        // winners of other seats. The stop of one of this seat's own animations concerns nobody
        // else and is consumed with 0.
        if (nId == ZRM_KTVPOKERLIB_JPPKO_ELIMINATION_FINISHED && IsJpPko())
            OnEliminationFinished(value);
        else if (nId == libzarn::ZRM_ANIMATION_STOPPED && OnLevelAnimationStopped(pTarget))
            nResult = 0;
    }
    if (m_pJPPKOBountyBadge && m_pJPPKOBountyBadge->OnMessage(pTarget, nId, value) == 0)
        nResult = 0;
    return nResult;
}

// Looks for the first record with an "mpko" entry whose alias equals the seat's screen name,
// stores that entry and, if the level changed, starts the down and up animations. The visible
// result is applied later, in FinishLevelChange.
void CMttTablePlayerContainer::OnEliminationFinished(const CKtvVariant& winners)
{
    if (!dbread::IsVector(&winners) || !m_pTable)
        return;
    CKtvStageLock lock(m_pStage);
    CKtvPokerDataTableState* pState = m_pTable->GetCurrentTableState();
    const auto spPlayer = pState ? pState->GetPlayerData(m_nLocalIndex) : nullptr;
    const Str strScreenName = spPlayer ? spPlayer->GetScreenName() : Str();
    // An empty seat's screen name matches no record: the whole vector is skipped.
    if (strScreenName.empty())
        return;
    for (const auto& spRecord : winners.AsVector()) {
        const CKtvVariant* pRecord = spRecord.get();
        const CKtvVariant* pMpko = pRecord ? dbread::Find(*pRecord, "mpko") : nullptr;
        if (!pMpko || dbread::String(dbread::Find(*pRecord, "alias")) != strScreenName)
            continue;
        // The level is read on both sides of the assignment so that the two can be compared. An
        // equal level stores the new record and starts nothing.
        const int32_t nOldLevel = GetPlayerJPPKOBountyLevel();
        m_varJpPkoBounty = *pMpko;
        const int32_t nNewLevel = GetPlayerJPPKOBountyLevel();
        __SMttPlayerDisplayObjectsSet__* pSet = MttObjects();
        if (nOldLevel == nNewLevel || !pSet)
            return;
        const Str strDownMask = m_spMttPatterns ? m_spMttPatterns->m_strLevelDownIdMask : Str();
        const Str strUpMask = m_spMttPatterns ? m_spMttPatterns->m_strLevelUpIdMask : Str();
        // Both are set before the first start, so a count left by an earlier change cannot leak
        // into this one.
        m_nRunningLevelAnimations = 0;
        m_bLevelChangeRunning = true;
        // The down animation gets the old level and the up animation the new one: going from 2 to
        // 3, the masks are formatted with 2 and with 3. Only animations that really started are
        // counted, since only those can report a stop.
        if (StartLevelAnimation(pSet->m_spLevelDownAnimation, strDownMask, nOldLevel, m_strLevelDownAnimationId))
            ++m_nRunningLevelAnimations;
        if (StartLevelAnimation(pSet->m_spLevelUpAnimation, strUpMask, nNewLevel, m_strLevelUpAnimationId))
            ++m_nRunningLevelAnimations;
        const CKtvVariant* pAvatar = dbread::Find(*pRecord, "avatar");
        // 0 stands for no avatar change, as FinishLevelChange applies positive ids only.
        m_nLevelUpAvatarId = dbread::IsNumber(pAvatar) ? dbread::Int(pAvatar) : 0;
        SetVisible(pSet->m_spEliminatedGroup, true);
        if (pSet->m_spJpPkoBountyContainer) {
            // Remembered before hiding; FinishLevelChange, or Show when the seat is hidden, puts
            // this value back.
            m_bSavedBountyContainerVisible = pSet->m_spJpPkoBountyContainer->GetVisible();
            pSet->m_spJpPkoBountyContainer->SetVisible(false);
        }
        // Nothing could play: the change is over at once, so that no bounty container stays hidden.
        if (m_nRunningLevelAnimations == 0)
            FinishLevelChange();
        return;
    }
}

// Returns true only when the animation is playing, which is what the caller counts. The id is
// handed out so that ResumeLevelAnimation can set it again after an orientation change.
bool CMttTablePlayerContainer::StartLevelAnimation(const std::shared_ptr<CSpineAnimation>& spAnimation,
                                                   const Str& strMask, int32_t nLevel, Str& strIdOut)
{
    // Cleared first, so a failed start does not leave the id of an earlier change behind.
    strIdOut.clear();
    if (!spAnimation)
        return false;
    const Str strId = CMttJpPkoLevelFormat::FormatLevel(strMask, nLevel);
    if (strId.empty() || !spAnimation->SetSpineAnimationId(strId))
        return false;
    strIdOut = strId;
    spAnimation->Play(true);
    spAnimation->SetVisible(true);
    return true;
}

// True means that the target is one of the two level animations, even when its stop is ignored
// because it is playing again. OnMessage then consumes the message.
bool CMttTablePlayerContainer::OnLevelAnimationStopped(libzarn::IDisplayObject* pTarget)
{
    __SMttPlayerDisplayObjectsSet__* pSet = MttObjects();
    if (!pSet)
        return false;
    const bool bUp = pSet->m_spLevelUpAnimation && pTarget == pSet->m_spLevelUpAnimation.get();
    const bool bDown = pSet->m_spLevelDownAnimation && pTarget == pSet->m_spLevelDownAnimation.get();
    if (!bUp && !bDown)
        return false;
    CKtvStageLock lock(m_pStage);
    // A stop of an animation that is playing again (restarted after an orientation change) is not its end.
    if (static_cast<CSpineAnimation*>(pTarget)->IsPlaying())
        return true;
    SetVisible(bUp ? pSet->m_spLevelUpAnimation : pSet->m_spLevelDownAnimation, false);
    // With both animations started the count goes from 2 to 1 at the first stop and to 0 at the
    // second, which finishes the change. The flag and the test above zero keep a late stop,
    // arriving after Show has cancelled the change, from finishing it or making the count
    // negative.
    if (m_bLevelChangeRunning && m_nRunningLevelAnimations > 0 && --m_nRunningLevelAnimations == 0)
        FinishLevelChange();
    // The avatar is refreshed at the end of the up animation even if the down animation is still
    // running.
    if (bUp)
        UpdateAvatarVisibility();
    return true;
}

void CMttTablePlayerContainer::FinishLevelChange()
{
    // Reset before the display objects are tested, so the change is over even when there are none.
    m_bLevelChangeRunning = false;
    m_nRunningLevelAnimations = 0;
    __SMttPlayerDisplayObjectsSet__* pSet = MttObjects();
    if (!pSet)
        return;
    // The saved visibility goes back before the bounty is set, so that showing or hiding done by
    // the badge has the last word where both act on the same object.
    SetVisible(pSet->m_spJpPkoBountyContainer, m_bSavedBountyContainerVisible);
    SetVisible(pSet->m_spEliminatedGroup, false);
    if (m_pJPPKOBountyBadge)
        m_pJPPKOBountyBadge->SetBounty(m_varJpPkoBounty);
    else
        SetJPPKOBountyData(m_varJpPkoBounty);
    if (m_nLevelUpAvatarId > 0 && pSet->m_spAvatar)
        pSet->m_spAvatar->SetAvatarId(m_nLevelUpAvatarId);
    UpdateAvatarVisibility();
}

bool CMttTablePlayerContainer::Show(bool bShow)
{
    const bool bChanged = CKtvPokerTablePlayerContainer::Show(bShow);
    __SMttPlayerDisplayObjectsSet__* pSet = MttObjects();
    // Only a real transition to hidden has a level change to cancel.
    if (bShow || !bChanged || !pSet)
        return bChanged;
    if (pSet->m_spLevelDownAnimation) {
        pSet->m_spLevelDownAnimation->Play(false);
        pSet->m_spLevelDownAnimation->SetVisible(false);
    }
    // The saved visibility belongs to the running change. Outside one it may date from an earlier
    // change and must not be applied.
    if (m_bLevelChangeRunning)
        SetVisible(pSet->m_spJpPkoBountyContainer, m_bSavedBountyContainerVisible);
    if (pSet->m_spLevelUpAnimation) {
        pSet->m_spLevelUpAnimation->Play(false);
        pSet->m_spLevelUpAnimation->SetVisible(false);
    }
    SetVisible(pSet->m_spEliminatedGroup, false);
    m_bLevelChangeRunning = false;
    m_nRunningLevelAnimations = 0;
    return bChanged;
}

void CMttTablePlayerContainer::OnBeforeOrientationChanged(Orientation eOrientation)
{
    CKtvPokerTablePlayerContainer::OnBeforeOrientationChanged(eOrientation);
    if (m_pJPPKOBountyBadge)
        m_pJPPKOBountyBadge->OnBeforeOrientationChanged(eOrientation);
    __SMttPlayerDisplayObjectsSet__* pSet = MttObjects();
    if (!IsJpPko() || !pSet)
        return;
    // Stops and hides a playing animation and returns its frame, or -1 when there is nothing to
    // resume.
    auto remember = [](const std::shared_ptr<CSpineAnimation>& spAnimation) {
        if (!spAnimation || !spAnimation->IsPlaying())
            return -1;
        const int nFrame = spAnimation->GetCurrentFrame();
        spAnimation->Play(false);
        spAnimation->SetVisible(false);
        // A negative frame of a playing animation becomes 0, because -1 would tell
        // ResumeLevelAnimation not to restart it.
        return nFrame < 0 ? 0 : nFrame;
    };
    // The running flag and the count are left alone, so the change goes on after the resume and
    // still ends with the last stop.
    m_nLevelDownAnimationFrame = remember(pSet->m_spLevelDownAnimation);
    m_nLevelUpAnimationFrame = remember(pSet->m_spLevelUpAnimation);
    if (m_nLevelUpAnimationFrame >= 0)
        SetVisible(pSet->m_spEliminatedGroup, false);
    SetVisible(pSet->m_spJpPkoBountyContainer, false);
}

void CMttTablePlayerContainer::OnOrientationChanged(Orientation eOrientation, libzarn::IStage* pStage)
{
    CKtvPokerTablePlayerContainer::OnOrientationChanged(eOrientation, pStage);
    __SMttPlayerDisplayObjectsSet__* pSet = MttObjects();
    if (m_pJPPKOBountyBadge) {
        // The container must be replaced before the badge is told of the new stage, because the
        // badge builds that stage's record from it.
        m_pJPPKOBountyBadge->SetDispObjContainer(GetJpPkoBountyContainerObj());
        m_pJPPKOBountyBadge->OnOrientationChanged(eOrientation, pStage);
    }
    if (!IsJpPko() || !pSet)
        return;
    ResumeLevelAnimation(pSet->m_spLevelDownAnimation, m_strLevelDownAnimationId, m_nLevelDownAnimationFrame);
    ResumeLevelAnimation(pSet->m_spLevelUpAnimation, m_strLevelUpAnimationId, m_nLevelUpAnimationFrame);
    // Mirrors the step before the change, which hid the group only when the up animation was
    // playing.
    if (m_nLevelUpAnimationFrame >= 0 && pSet->m_spLevelUpAnimation) {
        SetVisible(pSet->m_spEliminatedGroup, true);
        SetVisible(pSet->m_spJpPkoBountyContainer, false);
    }
    // Back to -1, so each remembered frame serves one resume only.
    m_nLevelDownAnimationFrame = -1;
    m_nLevelUpAnimationFrame = -1;
}

void CMttTablePlayerContainer::ResumeLevelAnimation(const std::shared_ptr<CSpineAnimation>& spAnimation,
                                                    const Str& strId, int32_t nFrame)
{
    if (!spAnimation || nFrame < 0)
        return;
    // The animation object may be a different one after the change, so its id is set before the
    // frame is chosen. An animation interrupted at frame 12 gets its id, then ShowFrame(12), then
    // Play.
    if (!strId.empty())
        spAnimation->SetSpineAnimationId(strId);
    spAnimation->ShowFrame(nFrame);
    spAnimation->Play(true);
    spAnimation->SetVisible(true);
}

} // namespace ktvpokerlib
