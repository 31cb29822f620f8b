// The progress bar's animated steps (normal, token win, bust), their two timers and the orientation switch in the
// middle of a step.

#include <chrono>

#include "framework/displayobj/CDisplayObject.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/animations/IAnimation.h"
#include "framework/displayobj/animations/ITweenAnimation.h"
#include "framework/displayobj/images/CImage.h"
#include "framework/displayobj/text/CTextField.h"
#include "framework/stage/IStage.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "pokerlib/ui/zentrix/zentrix21/CZentrix21ProgressBarCtrl.h"

namespace ktvpokerlib {

namespace {

// Timers of this length or shorter are off in the display objects.
constexpr int64_t TIMER_OFF_UP_TO_MS = 15;
// A bust step falls back to this delay for the multiplier text when its tween set is absent or
// names no time, whereas a progress step falls back to 0 and arms nothing.
constexpr int64_t BUST_TEXT_TIME_MS = 500;

// Remaining time is the difference of two readings, so arming and suspending must read the same
// clock. A CDisplayObject supplies its own; otherwise the steady clock is read, which does not
// jump when the wall clock is set.
int64_t ClockMilliseconds(libzarn::IDisplayObject* pObject)
{
    if (auto* pDisplayObject = dynamic_cast<libzarn::CDisplayObject*>(pObject))
        return pDisplayObject->GetClockMilliseconds();
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// A null tween set is accepted and gives null, so callers can pass on what TweenSet returned
// without testing it first.
const CKtvVariant* Entry(const CKtvVariant* pTweenSet, const char* pszKey)
{
    return pTweenSet ? dbread::Find(*pTweenSet, pszKey) : nullptr;
}

// Without the tween animation or the entry, the object keeps the tweens it had.
void ReplaceTweens(const CTweenAnimatedHelperObject& object, const CKtvVariant* pTweenSet, const char* pszKey)
{
    const CKtvVariant* pDefinition = Entry(pTweenSet, pszKey);
    if (object.pTweenAnimation && pDefinition)
        object.pTweenAnimation->ReplaceTweensFromDef(*pDefinition);
}

// Clears the tween's variables, sets the pair and replaces its tweens; false without the tween or the entry.
void ReplaceTweensWithRange(const CTweenAnimatedHelperObject& object, const CKtvVariant* pTweenSet, const char* pszKey,
                            const char* pszStart, float fStart, const char* pszEnd, float fEnd)
{
    const CKtvVariant* pDefinition = Entry(pTweenSet, pszKey);
    if (!object.pTweenAnimation || !pDefinition)
        return;
    // The order matters: clearing comes first so that it does not wipe the new pair, and both
    // values are in place before the definition is handed over.
    object.pTweenAnimation->ClearVariables();
    object.pTweenAnimation->SetVariable(pszStart, CKtvVariant(static_cast<double>(fStart)));
    object.pTweenAnimation->SetVariable(pszEnd, CKtvVariant(static_cast<double>(fEnd)));
    object.pTweenAnimation->ReplaceTweensFromDef(*pDefinition);
}

// The rewind to frame 0 comes before Play, so an animation that has already run partly or fully
// starts over.
void PlayFromStart(const CTweenAnimatedHelperObject& object)
{
    if (!object.pAnimation)
        return;
    object.pAnimation->ShowFrame(0);
    object.pAnimation->Play(true);
}

// An entry that is missing or not a number gives the default. A default of 0 is then refused by
// ArmTimer, so no timer starts.
int64_t TimeOf(const CKtvVariant* pTweenSet, const char* pszKey, int64_t llDefault)
{
    const CKtvVariant* pTime = Entry(pTweenSet, pszKey);
    return dbread::IsNumber(pTime) ? dbread::Int64(pTime) : llDefault;
}

} // namespace

// Looked up from the current set on each call, because an orientation switch assigns the objects
// anew. HandleTimer also compares its sender with this pointer.
libzarn::IDisplayObject* CZentrix21ProgressBarCtrl::ThumbTimerObject() const
{
    return m_pSet ? m_pSet->thumb.pImage : nullptr;
}

libzarn::IDisplayObject* CZentrix21ProgressBarCtrl::TextTimerObject() const
{
    return m_pSet ? m_pSet->thumbText.pTextField : nullptr;
}

// bPending marks an action that is still owed; FirePendingTimer, SuspendTimer and ResumeTimer do
// nothing without it. A refused time leaves the record as it was: 15 ms returns early, 16 ms arms.
// The armed moment and the remaining time are kept together because SuspendTimer needs both.
void CZentrix21ProgressBarCtrl::ArmTimer(SStepTimer& timer, libzarn::IDisplayObject* pObject, int64_t llMs)
{
    if (!pObject || llMs <= TIMER_OFF_UP_TO_MS)
        return;
    pObject->SetTimer(llMs, false);
    timer.bPending = true;
    timer.llRemainingMs = llMs;
    timer.llArmedAtMs = ClockMilliseconds(pObject);
}

// With bAnimate false the tweens are prepared, but no timer is armed and nothing plays.
// OnOrientationChanged uses this to rebuild a step before it puts back the saved times and frames.
void CZentrix21ProgressBarCtrl::StartProgressToAnimation(bool bTokenWon, bool bAnimate)
{
    CKtvStageLock lock(m_pStage);
    if (!m_pSet || !m_pStage)
        return;
    SDisplayObjectsSet& set = *m_pSet;
    const CKtvVariant* pTweenSet = TweenSet(bTokenWon ? "tokenProgress" : "normalProgress");
    const float fStart = FillRatio(m_record.m_nStartFrom);
    const float fEnd = FillRatio(m_record.m_nCollectedMultiplier);
    // The fill is clipped from the right, so its variables are the complements of the ratios.
    // Going from 0.25 to 0.5 gives clipRightStart 0.75 and clipRightEnd 0.5, while the thumb below
    // takes 0.25 and 0.5 unchanged.
    ReplaceTweensWithRange(set.fill, pTweenSet, "progressFill", "clipRightStart", 1.0f - fStart, "clipRightEnd",
                           1.0f - fEnd);
    if (set.thumb.pTweenAnimation && pTweenSet) {
        ReplaceTweensWithRange(set.thumb, pTweenSet, "thumb", "marginLeftStart", fStart, "marginLeftEnd", fEnd);
        if (bAnimate && set.thumb.pImage)
            ArmTimer(m_thumbTimer, set.thumb.pImage, TimeOf(pTweenSet, "timerThumb", 0));
    }
    if (set.thumbText.pTextField) {
        // Works with a null tween set too: the time is then 0 and ArmTimer leaves the text timer
        // off.
        const int64_t llTime = TimeOf(pTweenSet, "timerTextMultiplierValue", 0);
        if (pTweenSet)
            StartThumbTextAnimation(pTweenSet, bAnimate);
        if (bAnimate)
            ArmTimer(m_textTimer, set.thumbText.pTextField, llTime);
    }
    if (bAnimate) {
        PlayFromStart(set.fill);
        PlayFromStart(set.thumb);
    }
}

// The bust parts are placed where the step began: clip and margin both come from m_nStartFrom, and
// no end ratio is needed. The ordinary fill and thumb get bust tweens as well and play alongside
// them.
void CZentrix21ProgressBarCtrl::StartBustAnimation(bool bAnimate)
{
    CKtvStageLock lock(m_pStage);
    if (!m_pSet || !m_pStage)
        return;
    SDisplayObjectsSet& set = *m_pSet;
    const CKtvVariant* pTweenSet = TweenSet("bustProgress");
    const float fStart = FillRatio(m_record.m_nStartFrom);
    // The clip goes on the container's first child, so the count is checked before GetChildAt(0).
    // An empty container skips its tweens as well.
    if (set.bustFill.pObject && set.bustFill.pObject->GetChildrenCount() > 0) {
        const std::shared_ptr<libzarn::IDisplayObject> spFill = set.bustFill.pObject->GetChildAt(0);
        spFill->SetAlpha(0.0f);
        SetClipRightInset(spFill.get(), 1.0f - fStart);
        ReplaceTweens(set.bustFill, pTweenSet, "bustProgressFill");
    }
    if (set.bustText.pTextField) {
        // The bust parts are made transparent again even with bAnimate false, so RestoreAnimations
        // has to run after this method, not before it.
        set.bustText.pTextField->SetAlpha(0.0f);
        // Widened before the addition, so the sum is formed in 64 bits. A start of 3 and a
        // multiplier of 2 show 5.
        SetMultiplierValueText(set.bustText.pTextField,
                               static_cast<int64_t>(m_record.m_nStartFrom) + m_record.m_nMultiplier, true);
    }
    if (set.bustThumb.pImage) {
        set.bustThumb.pImage->SetAlpha(0.0f);
        SetLeftMarginFraction(set.bustThumb.pImage, fStart);
    }
    ReplaceTweens(set.bustThumb, pTweenSet, "bustThumb");
    ReplaceTweens(set.fill, pTweenSet, "progressFill");
    if (set.thumb.pImage && set.thumb.pTweenAnimation && pTweenSet) {
        ReplaceTweens(set.thumb, pTweenSet, "thumb");
        if (bAnimate)
            ArmTimer(m_thumbTimer, set.thumb.pImage, TimeOf(pTweenSet, "timerThumb", 0));
    }
    if (set.thumbText.pTextField) {
        const int64_t llTime = pTweenSet ? TimeOf(pTweenSet, "timerTextMultiplierValue", BUST_TEXT_TIME_MS)
                                         : BUST_TEXT_TIME_MS;
        if (pTweenSet)
            StartThumbTextAnimation(pTweenSet, bAnimate);
        if (bAnimate)
            ArmTimer(m_textTimer, set.thumbText.pTextField, llTime);
    }
    if (bAnimate) {
        PlayFromStart(set.bustFill);
        PlayFromStart(set.bustText);
        PlayFromStart(set.bustThumb);
        PlayFromStart(set.fill);
        PlayFromStart(set.thumb);
    }
}

// Both the entry and the tween animation must exist before anything plays; otherwise a set without
// "thumbText" would replay the tweens left from an earlier step.
void CZentrix21ProgressBarCtrl::StartThumbTextAnimation(const CKtvVariant* pTweenSet, bool bAnimate)
{
    if (!m_pSet || !Entry(pTweenSet, "thumbText") || !m_pSet->thumbText.pTweenAnimation)
        return;
    ReplaceTweens(m_pSet->thumbText, pTweenSet, "thumbText");
    if (bAnimate)
        PlayFromStart(m_pSet->thumbText);
}

int CZentrix21ProgressBarCtrl::HandleTimer(libzarn::IDisplayObject* pSender, const CKtvVariant& payload)
{
    // Must come first: without a set both timer objects are null, and a null sender would match
    // them.
    if (!pSender)
        return MESSAGE_PASSED_ON;
    if (pSender == TextTimerObject()) {
        // Cleared before the handler runs, so the action no longer counts as owed if the step is
        // finished early or suspended afterwards.
        m_textTimer.bPending = false;
        HandleTimerOnTextMultiplierValue();
        return MESSAGE_CONSUMED;
    }
    if (pSender == ThumbTimerObject()) {
        m_thumbTimer.bPending = false;
        HandleTimerOnImageThumb();
        return MESSAGE_CONSUMED;
    }
    if (pSender == m_pSet->spRoot.get())
        return MESSAGE_CONSUMED;
    // A map sent to the fill object is applied to the bar image as properties. The message is
    // consumed even when the payload is not a map or there is no bar image.
    if (pSender == m_pSet->fill.pObject) {
        if (dbread::IsMap(&payload) && m_pSet->pBarImage) {
            CKtvStageLock lock(m_pStage);
            m_pSet->pBarImage->SetPropertiesAsVariant(payload);
        }
        return MESSAGE_CONSUMED;
    }
    return MESSAGE_PASSED_ON;
}

void CZentrix21ProgressBarCtrl::HandleTimerOnTextMultiplierValue()
{
    CKtvStageLock lock(m_pStage);
    // After a token win the text shows the start plus the multiplier; otherwise it shows the
    // collected multiplier.
    const int64_t nValue = TokenWon() ? static_cast<int64_t>(m_record.m_nStartFrom) + m_record.m_nMultiplier
                                      : m_record.m_nCollectedMultiplier;
    // TextTimerObject is null without a set, so the conditional also keeps m_pSet from being
    // dereferenced then.
    SetMultiplierValueText(TextTimerObject() ? m_pSet->thumbText.pTextField : nullptr, nValue, false);
}

void CZentrix21ProgressBarCtrl::HandleTimerOnImageThumb()
{
    if (!m_pStage || m_strTableInstance.empty())
        return;
    // The token message needs the thumb's position, so a win without a thumb image, or at a table
    // that is not the player's own, takes the plain thumb message below.
    if (TokenWon() && IsOwnTable() && ThumbTimerObject()) {
        libzarn::TRect<int> bounds;
        {
            // The stage lock covers only the reading of the bounds and is released before the
            // message is posted.
            CKtvStageLock lock(m_pStage);
            ThumbTimerObject()->GetBounds(m_pStage, bounds);
        }
        CKtvVariant payload;
        payload.AddToMap("x", bounds.left);
        payload.AddToMap("y", bounds.top);
        payload.AddToMap("tier", m_record.m_nWinToken);
        m_pStage->PostFrameworkMessage(ZRM_KTVPOKERLIB_ZENTRIX21_TOKEN_WIN_ANIMATION_SHOW, payload);
        return;
    }
    m_pStage->PostFrameworkMessage(ZRM_KTVPOKERLIB_ZENTRIX21_PROGRESS_THUMB_TIMER, CKtvVariant());
}

// Runs an owed action ahead of time. Clearing the mark and switching the display timer off with 0
// keeps the same action from running a second time.
void CZentrix21ProgressBarCtrl::FirePendingTimer(SStepTimer& timer, libzarn::IDisplayObject* pObject,
                                                 void (CZentrix21ProgressBarCtrl::*pAction)())
{
    if (!timer.bPending)
        return;
    timer.bPending = false;
    if (pObject) {
        CKtvStageLock lock(m_pStage);
        pObject->SetTimer(0, false);
    }
    (this->*pAction)();
}

// Takes the elapsed time off the remainder: 800 ms armed at 1000 and suspended at 1300 leaves 500.
// bPending stays set, which is how ResumeTimer knows that the action is still owed.
void CZentrix21ProgressBarCtrl::SuspendTimer(SStepTimer& timer, libzarn::IDisplayObject* pObject)
{
    if (!timer.bPending)
        return;
    if (pObject)
        pObject->SetTimer(0, false);
    timer.llRemainingMs -= ClockMilliseconds(pObject) - timer.llArmedAtMs;
}

void CZentrix21ProgressBarCtrl::ResumeTimer(SStepTimer& timer, libzarn::IDisplayObject* pObject,
                                            void (CZentrix21ProgressBarCtrl::*pAction)())
{
    if (!timer.bPending)
        return;
    // What the display objects would not time (nothing left, or too short to arm) runs at once.
    if (pObject && timer.llRemainingMs > TIMER_OFF_UP_TO_MS) {
        pObject->SetTimer(timer.llRemainingMs, false);
        // The new armed moment goes with the reduced remainder, so a second orientation switch
        // subtracts only the time since this one.
        timer.llArmedAtMs = ClockMilliseconds(pObject);
        return;
    }
    timer.bPending = false;
    (this->*pAction)();
}

namespace {

// The objects whose animation state an orientation switch keeps, in the order of the saved states.
void StepObjects(CTweenAnimatedHelperObject* (&objects)[6], CTweenAnimatedHelperObject* pFill,
                 CTweenAnimatedHelperObject* pThumb, CTweenAnimatedHelperObject* pThumbText,
                 CTweenAnimatedHelperObject* pBustFill, CTweenAnimatedHelperObject* pBustThumb,
                 CTweenAnimatedHelperObject* pBustText, bool bBust)
{
    // A null slot is an object that the current kind of step does not save. Saving and restoring
    // both fill the array here, so index n means the same object in both as long as m_bBust does
    // not change in between.
    objects[0] = pFill;
    objects[1] = pThumb;
    objects[2] = bBust ? nullptr : pThumbText;
    objects[3] = bBust ? pBustFill : nullptr;
    objects[4] = bBust ? pBustThumb : nullptr;
    objects[5] = bBust ? pBustText : nullptr;
}

} // namespace

void CZentrix21ProgressBarCtrl::SaveAnimations()
{
    CTweenAnimatedHelperObject* objects[6];
    StepObjects(objects, &m_pSet->fill, &m_pSet->thumb, &m_pSet->thumbText, &m_pSet->bustFill, &m_pSet->bustThumb,
                &m_pSet->bustText, m_record.m_bBust);
    for (size_t n = 0; n < 6; ++n) {
        // The slot is reset first, so an object without an animation does not keep a state from an
        // earlier switch.
        m_saved[n] = SSavedAnimation();
        libzarn::IAnimation* pAnimation = objects[n] ? objects[n]->pAnimation : nullptr;
        if (!pAnimation)
            continue;
        // Read before Play(false), since pausing first would record a running animation as
        // stopped.
        m_saved[n].bPlaying = pAnimation->IsPlaying();
        m_saved[n].nFrame = pAnimation->GetCurrentFrame();
        pAnimation->Play(false);
    }
}

void CZentrix21ProgressBarCtrl::RestoreAnimations()
{
    CTweenAnimatedHelperObject* objects[6];
    StepObjects(objects, &m_pSet->fill, &m_pSet->thumb, &m_pSet->thumbText, &m_pSet->bustFill, &m_pSet->bustThumb,
                &m_pSet->bustText, m_record.m_bBust);
    for (size_t n = 0; n < 6; ++n) {
        libzarn::IAnimation* pAnimation = objects[n] ? objects[n]->pAnimation : nullptr;
        if (!pAnimation)
            continue;
        // The frame is set before the playing state, so a running animation continues from the
        // saved frame. A negative frame is not shown.
        if (m_saved[n].nFrame >= 0)
            pAnimation->ShowFrame(m_saved[n].nFrame);
        pAnimation->Play(m_saved[n].bPlaying);
    }
}

void CZentrix21ProgressBarCtrl::OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation)
{
    if (!m_bVisible || !m_pSet || !m_pSet->spRoot)
        return;
    CKtvStageLock lock(m_pStage);
    if (IsPlaying()) {
        // Times and frames are taken from the present objects, before OnOrientationChanged assigns
        // new ones.
        SuspendTimer(m_thumbTimer, ThumbTimerObject());
        SuspendTimer(m_textTimer, TextTimerObject());
        SaveAnimations();
    }
    m_pSet->spRoot->SetVisible(false);
}

void CZentrix21ProgressBarCtrl::OnOrientationChanged(libzarn::IDevice::eDeviceOrientation, libzarn::IStage* pStage)
{
    // Stored even while the bar is hidden, so later calls work with the new stage.
    m_pStage = pStage;
    if (!m_bVisible)
        return;
    CKtvStageLock lock(m_pStage);
    AssignObjects(pStage);
    if (!m_pSet || !m_pSet->spRoot)
        return;
    UpdateUIByStaticData(true);
    // The start methods replace tweens and reset alpha, so they run first and without animation.
    // Only then are the remaining times armed and the saved frames shown on the new objects.
    if (IsPlaying()) {
        if (m_record.m_bBust)
            StartBustAnimation(false);
        else
            StartProgressToAnimation(TokenWon(), false);
        ResumeTimer(m_thumbTimer, ThumbTimerObject(), &CZentrix21ProgressBarCtrl::HandleTimerOnImageThumb);
        ResumeTimer(m_textTimer, TextTimerObject(), &CZentrix21ProgressBarCtrl::HandleTimerOnTextMultiplierValue);
        RestoreAnimations();
    }
    m_pSet->spRoot->SetVisible(true);
}

} // namespace ktvpokerlib
