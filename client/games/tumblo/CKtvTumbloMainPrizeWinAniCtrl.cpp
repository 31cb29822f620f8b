// The main prize celebration: its objects found by the container id's suffixes
// on its stage, every animation driven through its own animation interface
// under the stage lock.

#include "client/games/tumblo/CKtvTumbloMainPrizeWinAniCtrl.h"

#include <cmath>
#include <string>

#include "client/games/tumblo/TumbloGameMessageIds.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/displayobj/DisplayObjectInterfaces.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/animations/IAnimation.h"
#include "framework/displayobj/text/ITextField.h"
#include "framework/stage/IStage.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "shared/variant/CKtvVariant.h"

namespace ketra_tumblo {

namespace {

// Runs a full-screen win scene of four animations that play together. Create binds the control to
// one stage and finds its objects by id; PlayMainAnimation shows the container if needed and
// starts the animations. OnMessage then waits for the ticket animation to stop, makes the touch
// quad touchable and turns the next release on it into a close request, while the scene stays up
// until Show(false) is called. Texts are kept in members as well as written to the fields, so that
// the two orientation handlers can rebuild the scene at the same point on another stage.
libzarn::IAnimation* AnimationOf(const std::shared_ptr<libzarn::IDisplayObject>& spObject)
{
    return spObject ? static_cast<libzarn::IAnimation*>(
                          spObject->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_ANIMATION))
                    : nullptr;
}

// An object without the text field interface is treated as missing. SetLine relies on this, as it
// uses the queried interface without checking it.
std::shared_ptr<libzarn::IDisplayObject> TextObject(libzarn::IStage* pStage, const std::string& strId)
{
    std::shared_ptr<libzarn::IDisplayObject> spObject = pStage->GetDisplayObjectPtr(strId);
    if (spObject && !spObject->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD))
        spObject.reset();
    return spObject;
}

void SetLine(const std::shared_ptr<libzarn::IDisplayObject>& spField, const TKtvString<char>& strText, bool bVisible)
{
    if (!spField)
        return;
    static_cast<libzarn::ITextField*>(spField->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD))
        ->SetText(strText);
    spField->SetVisible(bVisible);
}

// The rewind comes before SetVisible, so the frame left by an earlier run is not shown. An object
// without an animation interface is still made visible.
void StartFromFirstFrame(libzarn::IDisplayObject* pObject, libzarn::IAnimation* pAnimation)
{
    if (!pObject)
        return;
    if (pAnimation) {
        pAnimation->ShowFrame(0);
        pAnimation->Play(true);
    }
    pObject->SetVisible(true);
}

void StopAndHide(libzarn::IDisplayObject* pObject, libzarn::IAnimation* pAnimation)
{
    if (pAnimation) {
        pAnimation->Play(false);
        pAnimation->ShowFrame(0);
    }
    if (pObject)
        pObject->SetVisible(false);
}

} // namespace

bool CKtvTumbloMainPrizeWinAniCtrl::Create(const std::shared_ptr<libzarn::IDisplayObject>& container, CKtvObject*)
{
    // A control binds once: a set m_pStage makes a second Create fail. All checks come before the
    // first member is written, so a failed call leaves the control unbound and it can be tried
    // again.
    if (!container || m_pStage)
        return false;
    libzarn::IStage* pStage = container->GetStage();
    const char* pszId = container->GetID();
    if (!pStage || !pszId || !*pszId)
        return false;
    m_strContainerId = pszId;
    m_pStage = pStage;
    ktvpokerlib::CKtvStageLock lock(pStage);
    // The given container goes into the record first, so AssignObjects keeps it and does not look
    // it up by id.
    m_records.Select(pStage).m_spContainer = container;
    AssignObjects(pStage);
    return true;
}

// Can be called repeatedly: the container is looked up only while the record has none, the
// children on each call. With the container id "Win" the background is "WinQuadAni". A child that
// is not found stays null, and the code that uses it skips it.
void CKtvTumbloMainPrizeWinAniCtrl::AssignObjects(libzarn::IStage* pStage)
{
    if (!pStage)
        return;
    __SDisplayObjectsSet__& set = m_records.Select(pStage);
    const std::string strId(m_strContainerId);
    if (!set.m_spContainer)
        set.m_spContainer = pStage->GetDisplayObjectPtr(strId);
    if (!set.m_spContainer)
        return;
    const auto fnFind = [&](const char* pszSuffix) {
        return pStage->GetDisplayObjectPtr(strId + pszSuffix);
    };
    set.m_spBackgroundAnimation = fnFind("QuadAni");
    set.m_pBackgroundAnimation = AnimationOf(set.m_spBackgroundAnimation);
    set.m_spTouchQuad = fnFind("TouchQuad");
    set.m_spTitleAnimation = fnFind("AnimationTitleText");
    set.m_pTitleAnimation = AnimationOf(set.m_spTitleAnimation);
    set.m_spMessageAnimation = fnFind("AnimationMessageText");
    set.m_pMessageAnimation = AnimationOf(set.m_spMessageAnimation);
    set.m_spMessageText = TextObject(pStage, strId + "TextMessage");
    set.m_spTicketAnimation = fnFind("AnimationTicket");
    set.m_pTicketAnimation = AnimationOf(set.m_spTicketAnimation);
    set.m_spSingleValueText = TextObject(pStage, strId + "TextTicketSingleValue");
    set.m_spMainPrizeText = TextObject(pStage, strId + "TextTicketMainPrize");
    set.m_spSecondRowText = TextObject(pStage, strId + "TextTicketPrizeSecondRow");
}

// Returns false before Create and when the state already matches. Showing reveals the container
// but starts no animation; that is left to PlayMainAnimation.
bool CKtvTumbloMainPrizeWinAniCtrl::Show(bool bShow)
{
    if (!m_pStage || !m_records.Current() || bShow == m_bVisible)
        return false;
    ktvpokerlib::CKtvStageLock lock(m_pStage);
    if (bShow)
        AssignObjects(m_pStage);
    __SDisplayObjectsSet__* pSet = m_records.Current();
    if (pSet->m_spContainer)
        pSet->m_spContainer->SetVisible(bShow);
    // The container is already hidden here, so the rewinding of its animations is not seen.
    if (!bShow)
        ResetUIToInitialState();
    m_bVisible = bShow;
    return true;
}

// The text is stored even when there is no field to write to, for use after an orientation change.
// Hiding clears it, so it has to be set again for the next showing.
void CKtvTumbloMainPrizeWinAniCtrl::SetTextMessage(const TKtvString<char>& strText)
{
    m_strMessage = strText;
    __SDisplayObjectsSet__* pSet = m_records.Current();
    if (!m_pStage || !pSet || !pSet->m_spMessageText)
        return;
    ktvpokerlib::CKtvStageLock lock(m_pStage);
    // SetLine also sets the visibility, so the field's present state is passed back to leave it
    // unchanged.
    SetLine(pSet->m_spMessageText, strText, pSet->m_spMessageText->GetVisible());
}

void CKtvTumbloMainPrizeWinAniCtrl::SetTicketTextValues(const TKtvString<char>& strMain,
                                                        const TKtvString<char>& strSecondRow)
{
    m_strTicketMain = strMain;
    m_strTicketSecondRow = strSecondRow;
    __SDisplayObjectsSet__* pSet = m_records.Current();
    if (!m_pStage || !pSet)
        return;
    ktvpokerlib::CKtvStageLock lock(m_pStage);
    ApplyTexts(*pSet);
}

// Chooses between two layouts and blanks the fields of the other one. Main "100" with an empty
// second row puts "100" on the single-value line and hides the other two; main "100" with second
// row "EUR" hides the single line and fills the pair.
void CKtvTumbloMainPrizeWinAniCtrl::ApplyTexts(__SDisplayObjectsSet__& set)
{
    const bool bTwoRows = !m_strTicketSecondRow.empty();
    SetLine(set.m_spSingleValueText, bTwoRows ? TKtvString<char>() : m_strTicketMain, !bTwoRows);
    SetLine(set.m_spMainPrizeText, bTwoRows ? m_strTicketMain : TKtvString<char>(), bTwoRows);
    SetLine(set.m_spSecondRowText, bTwoRows ? m_strTicketSecondRow : TKtvString<char>(), bTwoRows);
}

// Calling this while the scene is visible restarts all four animations from frame 0.
void CKtvTumbloMainPrizeWinAniCtrl::PlayMainAnimation()
{
    if (!m_bVisible)
        Show(true);
    __SDisplayObjectsSet__* pSet = m_records.Current();
    if (!m_pStage || !pSet)
        return;
    ktvpokerlib::CKtvStageLock lock(m_pStage);
    const std::array<libzarn::IAnimation*, 4> animations = Animations(*pSet);
    const std::array<libzarn::IDisplayObject*, 4> objects = AnimationObjects(*pSet);
    for (size_t i = 0; i < animations.size(); ++i)
        StartFromFirstFrame(objects[i], animations[i]);
}

void CKtvTumbloMainPrizeWinAniCtrl::ResetUIToInitialState()
{
    __SDisplayObjectsSet__* pSet = m_records.Current();
    if (!pSet)
        return;
    StopAndHide(pSet->m_spTitleAnimation.get(), pSet->m_pTitleAnimation);
    StopAndHide(pSet->m_spMessageAnimation.get(), pSet->m_pMessageAnimation);
    StopAndHide(pSet->m_spTicketAnimation.get(), pSet->m_pTicketAnimation);
    // Only the message is forgotten; the ticket texts stay stored until SetTicketTextValues
    // replaces them.
    m_strMessage.clear();
    SetLine(pSet->m_spMessageText, TKtvString<char>(), pSet->m_spMessageText && pSet->m_spMessageText->GetVisible());
    StopAndHide(pSet->m_spBackgroundAnimation.get(), pSet->m_pBackgroundAnimation);
    // With the quad closed again, the next run has to wait for its own ticket to end before a
    // click counts.
    if (pSet->m_spTouchQuad)
        pSet->m_spTouchQuad->SetTouchable(false);
}

int CKtvTumbloMainPrizeWinAniCtrl::OnMessage(libzarn::IDisplayObject* pTarget, int nId, const CKtvVariant&)
{
    __SDisplayObjectsSet__* pSet = m_records.Current();
    if (!m_bVisible || !pSet || !pTarget || !m_pStage)
        return MESSAGE_PASSED_ON;
    // Only the ticket's end opens the screen for a click; the end of another animation is passed
    // on.
    if (nId == libzarn::ZRM_ANIMATION_STOPPED && pTarget == pSet->m_spTicketAnimation.get()) {
        {
            // The inner block releases the stage lock before the message is posted.
            ktvpokerlib::CKtvStageLock lock(m_pStage);
            if (pSet->m_spTouchQuad)
                pSet->m_spTouchQuad->SetTouchable(true);
        }
        m_pStage->PostFrameworkMessage(ZRM_KETRA_TUMBLO_MAIN_PRIZE_WAITS_FOR_CLICK, CKtvVariant());
        return MESSAGE_CONSUMED;
    }
    // A release that reaches the quad before it became touchable is not the
    // player's answer to the prompt.
    if (nId == libzarn::ZRM_LCLICK_END && pTarget == pSet->m_spTouchQuad.get() && pSet->m_spTouchQuad->GetTouchable()) {
        m_pStage->PostFrameworkMessage(ZRM_KETRA_TUMBLO_MAIN_PRIZE_CLOSED, CKtvVariant());
        return MESSAGE_CONSUMED;
    }
    return MESSAGE_PASSED_ON;
}

// The order is shared with AnimationObjects and m_arrSaved: index 0 is the background, 3 the
// ticket. A changed order or a new entry must be made in both functions, or objects get paired
// with the wrong animation.
std::array<libzarn::IAnimation*, 4> CKtvTumbloMainPrizeWinAniCtrl::Animations(const __SDisplayObjectsSet__& set) const
{
    return {set.m_pBackgroundAnimation, set.m_pTitleAnimation, set.m_pMessageAnimation, set.m_pTicketAnimation};
}

std::array<libzarn::IDisplayObject*, 4>
CKtvTumbloMainPrizeWinAniCtrl::AnimationObjects(const __SDisplayObjectsSet__& set) const
{
    return {set.m_spBackgroundAnimation.get(), set.m_spTitleAnimation.get(), set.m_spMessageAnimation.get(),
            set.m_spTicketAnimation.get()};
}

// Has to run before OnOrientationChanged, which reads what is saved here. A hidden scene has
// nothing to save.
void CKtvTumbloMainPrizeWinAniCtrl::OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation)
{
    __SDisplayObjectsSet__* pSet = m_records.Current();
    if (!m_bVisible || !pSet)
        return;
    m_bSavedTouchable = pSet->m_spTouchQuad && pSet->m_spTouchQuad->GetTouchable();
    const std::array<libzarn::IAnimation*, 4> animations = Animations(*pSet);
    for (size_t i = 0; i < animations.size(); ++i) {
        libzarn::IAnimation* pAnimation = animations[i];
        const int nFrames = pAnimation ? pAnimation->GetFrameCount() : 0;
        m_arrSaved[i].bPlaying = pAnimation && pAnimation->IsPlaying();
        // The position is kept as a fraction because the animation on the other stage may have
        // another length: frame 30 of 61 gives 30 / 60 = 0.5. With one frame or none the result is
        // 0, which also avoids a division by zero.
        m_arrSaved[i].fFraction =
            nFrames > 1 ? static_cast<float>(pAnimation->GetCurrentFrame()) / static_cast<float>(nFrames - 1) : 0.0f;
        if (pAnimation)
            pAnimation->Play(false);
    }
    if (pSet->m_spContainer)
        pSet->m_spContainer->SetVisible(false);
}

void CKtvTumbloMainPrizeWinAniCtrl::OnOrientationChanged(libzarn::IDevice::eDeviceOrientation, libzarn::IStage* pStage)
{
    if (pStage && m_pStage)
        m_pStage = pStage;
    // While hidden only the stage pointer moves on; the next Show(true) finds the objects on the
    // new stage.
    if (!m_bVisible || !m_pStage)
        return;
    AssignObjects(m_pStage);
    __SDisplayObjectsSet__* pSet = m_records.Current();
    if (!pSet || !pSet->m_spContainer)
        return;
    SetLine(pSet->m_spMessageText, m_strMessage, pSet->m_spMessageText && pSet->m_spMessageText->GetVisible());
    ApplyTexts(*pSet);
    const std::array<libzarn::IAnimation*, 4> animations = Animations(*pSet);
    for (size_t i = 0; i < animations.size(); ++i) {
        libzarn::IAnimation* pAnimation = animations[i];
        if (!pAnimation)
            continue;
        const int nFrames = pAnimation->GetFrameCount();
        // Turns the fraction back into a frame: 0.5 with 121 frames gives 0.5 * 120 = frame 60. An
        // animation that had already stopped is placed at its frame but not started.
        pAnimation->ShowFrame(nFrames > 1 ? static_cast<int>(std::lround(m_arrSaved[i].fFraction * (nFrames - 1))) : 0);
        if (m_arrSaved[i].bPlaying)
            pAnimation->Play(true);
    }
    // A scene that was already waiting for the click goes on waiting for it after the turn.
    if (pSet->m_spTouchQuad)
        pSet->m_spTouchQuad->SetTouchable(m_bSavedTouchable);
    // Shown last, so the scene appears with its texts and frames already restored.
    pSet->m_spContainer->SetVisible(true);
}

} // namespace ketra_tumblo
