// The info bar: objects found by the bar name's suffixes, the timed text and the show animations.

#include "pokerlib/game/promo/ui/CKtvPromoGameInfobarCtrl.h"

#include <string>

#include "framework/app/FrameworkMessageIds.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/animations/IAnimation.h"
#include "framework/displayobj/animations/ITweenAnimation.h"
#include "framework/displayobj/text/ITextField.h"
#include "framework/stage/IStage.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "shared/variant/CKtvObject.h"

namespace ktvpokerlib {

namespace {

// Drives a text bar whose message can be timed, coloured and animated, with one record of objects
// per stage. SetText and SetTextLangId both go through ShowTextLocked, which sets the text
// object's timer; the timer message returns to OnMessage and ends in ClearText. ShowWithAnimation
// instead puts tweens from the definitions into the animation objects and makes the bar visible
// itself. Create has to run first. The last text, text id and animation name are remembered so
// that the two orientation methods, called as a pair, can rebuild the display on the new stage.
std::shared_ptr<libzarn::IDisplayObject> Named(libzarn::IStage* pStage, const TKtvString<char>& strBar,
                                               const char* pszSuffix)
{
    return pStage->GetDisplayObjectPtr(std::string(strBar) + pszSuffix);
}

// The cast is unchecked, so eId must be the id that belongs to T. The result is a raw pointer into
// the object and is usable only while the record holds the matching shared pointer. A null object
// gives null.
template <typename T>
T* InterfaceOf(const std::shared_ptr<libzarn::IDisplayObject>& spObject, libzarn::eDisplayObjectInterfaces eId)
{
    return spObject ? static_cast<T*>(spObject->QueryInterface(eId)) : nullptr;
}

} // namespace

// The text objects are shared and may outlive the bar, so the timer is set to 0 on the record of
// each stage, not just the current one.
CKtvPromoGameInfobarCtrl::~CKtvPromoGameInfobarCtrl()
{
    m_records.ForEach([](SObjects& objects) {
        if (objects.spTextObject)
            objects.spTextObject->SetTimer(0, false);
    });
}

bool CKtvPromoGameInfobarCtrl::Create(const std::shared_ptr<libzarn::IDisplayObject>& container,
                                      CKtvObject* pDefinitions)
{
    if (!container || m_pStage)
        return false;
    libzarn::IStage* pStage = container->GetStage();
    const char* pszId = container->GetID();
    if (!pStage || !pszId || !*pszId)
        return false;
    m_strBarName = pszId;
    CKtvVariant configuration;
    // A bar named "Info" reads its settings from "InfoConfiguration". Without them, or with a
    // value that is not a map, the bar still works but has no tweens.
    if (pDefinitions && pDefinitions->GetParameter(m_strBarName + "Configuration", configuration) &&
        configuration.GetType() == CKtvVariant::Type::MAP) {
        const CKtvVariant* pTweens = configuration.GetFromMap("infoPanelTweens");
        if (pTweens && pTweens->GetType() == CKtvVariant::Type::MAP) {
            // pTweens points into the local configuration, which ends with this block, so the map
            // has to be copied.
            m_varTweens.CopyFrom(*pTweens);
            m_bHasTweens = true;
        }
    }
    m_pStage = pStage;
    CKtvStageLock lock(pStage);
    m_records.Select(pStage).spContainer = container;
    AssignObjects(pStage);
    return true;
}

void CKtvPromoGameInfobarCtrl::AssignObjects(libzarn::IStage* pStage)
{
    if (!pStage)
        return;
    SObjects& record = m_records.Select(pStage);
    // Once container and text are known the lookup is over for this stage. This also keeps a later
    // Show from overwriting m_textColor with the field's present colour.
    if (record.spContainer && record.spTextObject)
        return;
    if (!record.spContainer)
        record.spContainer = pStage->GetDisplayObjectPtr(std::string(m_strBarName));
    if (!record.spContainer)
        return;
    record.spTextObject = Named(pStage, m_strBarName, "TextMessage");
    record.pText = InterfaceOf<libzarn::ITextField>(record.spTextObject, libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD);
    if (!record.pText)
        record.spTextObject.reset();
    else
        m_textColor = record.pText->GetFontColor();
    record.spTextAnimationObject = Named(pStage, m_strBarName, "AnimationText");
    record.pTextAnimation =
        InterfaceOf<libzarn::IAnimation>(record.spTextAnimationObject, libzarn::DISPLAY_OBJECT_INTERFACE_ANIMATION);
    record.pTextTweens = InterfaceOf<libzarn::ITweenAnimation>(record.spTextAnimationObject,
                                                               libzarn::DISPLAY_OBJECT_INTERFACE_TWEEN_ANIMATION);
    record.spBackground = Named(pStage, m_strBarName, "Background");
    // The background animation is looked up only when there is a background; otherwise its
    // pointers stay null and ReplaceAndRun skips it.
    if (record.spBackground) {
        record.spBackgroundAnimationObject = Named(pStage, m_strBarName, "AnimationBackground");
        record.pBackgroundAnimation = InterfaceOf<libzarn::IAnimation>(record.spBackgroundAnimationObject,
                                                                       libzarn::DISPLAY_OBJECT_INTERFACE_ANIMATION);
        record.pBackgroundTweens = InterfaceOf<libzarn::ITweenAnimation>(
            record.spBackgroundAnimationObject, libzarn::DISPLAY_OBJECT_INTERFACE_TWEEN_ANIMATION);
    }
}

int CKtvPromoGameInfobarCtrl::OnMessage(libzarn::IDisplayObject* pTarget, int nId, const CKtvVariant&)
{
    const SObjects* pRecord = m_records.Current();
    // Only the current stage's text object counts; a timer message from any other object is passed
    // on.
    if (nId != libzarn::ZRM_STAGE_TIMER || !pTarget || !pRecord || pRecord->spTextObject.get() != pTarget)
        return MESSAGE_PASSED_ON;
    ClearText();
    return MESSAGE_CONSUMED;
}

bool CKtvPromoGameInfobarCtrl::GetVisible() const
{
    return m_bVisible;
}

bool CKtvPromoGameInfobarCtrl::Show(bool bShow)
{
    if (!m_pStage || !m_records.Current() || bShow == m_bVisible)
        return false;
    CKtvStageLock lock(m_pStage);
    if (bShow)
        AssignObjects(m_pStage);
    // Only the container is switched. A text set while the bar is hidden is kept in its field and
    // appears with the next Show(true).
    if (SObjects* pRecord = m_records.Current(); pRecord->spContainer)
        pRecord->spContainer->SetVisible(bShow);
    m_bVisible = bShow;
    return true;
}

void CKtvPromoGameInfobarCtrl::OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation)
{
    // Set before the visibility check and reset at the end of OnOrientationChanged. In between,
    // ReplaceAndRun shows final frames and does not play.
    m_bOrientationChanging = true;
    SObjects* pRecord = m_records.Current();
    if (!m_bVisible || !pRecord)
        return;
    // Saved separately from m_textColor, which AssignObjects may replace with the new stage's
    // colour. This also carries a one-time colour across the turn.
    m_savedTextColor = pRecord->pText ? pRecord->pText->GetFontColor() : m_textColor;
    // Empties the old stage's field but leaves the remembered text, id and animation name for the
    // rebuild.
    ClearText();
    if (pRecord->spContainer)
        pRecord->spContainer->SetVisible(false);
}

void CKtvPromoGameInfobarCtrl::OnOrientationChanged(libzarn::IDevice::eDeviceOrientation, libzarn::IStage* pStage)
{
    m_pStage = pStage;
    if (m_bVisible && pStage) {
        CKtvStageLock lock(pStage);
        AssignObjects(pStage);
        SObjects* pRecord = m_records.Current();
        if (pRecord->pText) {
            pRecord->pText->SetFontColor(m_savedTextColor);
            // At most one of the two sources is filled on the field: the other is emptied first,
            // as in ShowTextLocked.
            if (!m_strLastText.empty()) {
                pRecord->pText->SetTextLangId(TKtvString<char>());
                pRecord->pText->SetText(m_strLastText);
            } else {
                pRecord->pText->SetText(TKtvString<char>());
                pRecord->pText->SetTextLangId(m_strLastTextId);
            }
            pRecord->spTextObject->SetVisible(true);
        }
        // A named animation gets its tweens put in again for this stage; otherwise the text
        // animation just jumps to its end.
        if (!m_strLastAnimation.empty())
            ShowWithAnimation(m_strLastAnimation, m_strLastText);
        else
            ShowLastFrame(pRecord->pTextAnimation);
        if (pRecord->spContainer)
            pRecord->spContainer->SetVisible(true);
    }
    // Has to come last, since ShowWithAnimation above depends on the flag to skip the replay.
    m_bOrientationChanging = false;
}

void CKtvPromoGameInfobarCtrl::SetText(const TKtvString<char>& strText, int nDurationMs, bool bAnimate)
{
    ShowTextLocked(strText, false, nDurationMs, bAnimate);
}

void CKtvPromoGameInfobarCtrl::SetTextLangId(const TKtvString<char>& strTextId, int nDurationMs, bool bAnimate)
{
    ShowTextLocked(strTextId, true, nDurationMs, bAnimate);
}

// Takes the stage lock itself. Without a text field nothing happens, and a pending one-time colour
// stays pending.
void CKtvPromoGameInfobarCtrl::ShowTextLocked(const TKtvString<char>& strText, bool bIsId, int nDurationMs,
                                              bool bAnimate)
{
    SObjects* pRecord = m_records.Current();
    if (!m_pStage || !pRecord || !pRecord->pText)
        return;
    CKtvStageLock lock(m_pStage);
    StopAndRewind(pRecord->pTextAnimation);
    if (bIsId) {
        pRecord->pText->SetText(TKtvString<char>());
        pRecord->pText->SetTextLangId(strText);
    } else {
        pRecord->pText->SetTextLangId(TKtvString<char>());
        pRecord->pText->SetText(strText);
    }
    // The one-time colour serves a single text; the following one is back to m_textColor.
    pRecord->pText->SetFontColor(m_bNextShowColorPending ? m_nextShowColor : m_textColor);
    m_bNextShowColorPending = false;
    pRecord->spTextObject->SetVisible(true);
    // Negative durations count as 0, so -5 is treated like 0. A duration up to and including the
    // limit sets the timer to 0, which also replaces the one left by an earlier text.
    const int nDuration = nDurationMs < 1 ? 0 : nDurationMs;
    if (nDuration <= MAX_DURATION_WITHOUT_TIMER_MS)
        pRecord->spTextObject->SetTimer(0, false);
    else
        pRecord->spTextObject->SetTimer(nDuration, false);
    if (bAnimate && pRecord->pTextAnimation) {
        pRecord->pTextAnimation->ShowFrame(0);
        pRecord->pTextAnimation->Play(true);
    }
    m_strLastText = bIsId ? TKtvString<char>() : strText;
    m_strLastTextId = bIsId ? strText : TKtvString<char>();
    // A plain text ends the memory of a named animation, so a later turn does not bring that
    // animation back.
    m_strLastAnimation.clear();
}

void CKtvPromoGameInfobarCtrl::ClearText()
{
    SObjects* pRecord = m_records.Current();
    if (!m_pStage || !pRecord)
        return;
    CKtvStageLock lock(m_pStage);
    StopAndRewind(pRecord->pTextAnimation);
    StopAndRewind(pRecord->pBackgroundAnimation);
    if (pRecord->pText) {
        pRecord->spTextObject->SetTimer(0, false);
        pRecord->pText->SetText(TKtvString<char>());
        pRecord->pText->SetTextLangId(TKtvString<char>());
        pRecord->spTextObject->SetVisible(false);
    }
}

// Takes effect with the next SetText or SetTextLangId; the text now shown keeps its colour.
void CKtvPromoGameInfobarCtrl::SetNextShowTextColor(const libzarn::SColor& color)
{
    CKtvStageLock lock(m_pStage);
    m_nextShowColor = color;
    m_bNextShowColorPending = true;
}

void CKtvPromoGameInfobarCtrl::SetTextColor(const libzarn::SColor& color)
{
    m_textColor = color;
    if (SObjects* pRecord = m_records.Current(); pRecord && pRecord->pText)
        pRecord->pText->SetFontColor(color);
}

// An empty strText leaves the field as it is. An animation named "In" uses the tween entries
// "backIn" and "textIn", each run independently, so one may be missing. The container is shown
// even when neither runs.
void CKtvPromoGameInfobarCtrl::ShowWithAnimation(const TKtvString<char>& strAnimation, const TKtvString<char>& strText)
{
    SObjects* pRecord = m_records.Current();
    if (!pRecord)
        return;
    m_strLastAnimation = strAnimation;
    CKtvStageLock lock(m_pStage);
    if (!strText.empty()) {
        if (pRecord->pText)
            pRecord->pText->SetText(strText);
        m_strLastText = strText;
    }
    if (m_bHasTweens && !strAnimation.empty()) {
        if (ReplaceAndRun(m_varTweens.GetFromMap(("back" + strAnimation).c_str()), pRecord->pBackgroundAnimation,
                          pRecord->pBackgroundTweens) &&
            pRecord->spBackground)
            pRecord->spBackground->SetVisible(true);
        if (ReplaceAndRun(m_varTweens.GetFromMap(("text" + strAnimation).c_str()), pRecord->pTextAnimation,
                          pRecord->pTextTweens) &&
            pRecord->spTextObject)
            pRecord->spTextObject->SetVisible(true);
    }
    if (pRecord->spContainer)
        pRecord->spContainer->SetVisible(true);
    m_bVisible = true;
}

// Returns true when the tweens were replaced, even if there is no animation to play; callers use
// this to decide whether to show the object.
bool CKtvPromoGameInfobarCtrl::ReplaceAndRun(const CKtvVariant* pTweens, libzarn::IAnimation* pAnimation,
                                             libzarn::ITweenAnimation* pTween)
{
    if (!pTweens || !pTween)
        return false;
    // Playback stops before the tweens are exchanged, so they are not replaced under a running
    // animation.
    if (pAnimation)
        pAnimation->Play(false);
    pTween->ReplaceTweensFromDef(*pTweens);
    if (m_bOrientationChanging) {
        ShowLastFrame(pAnimation);
    } else if (pAnimation) {
        pAnimation->ShowFrame(0);
        pAnimation->Play(true);
    }
    return true;
}

void CKtvPromoGameInfobarCtrl::StopAndRewind(libzarn::IAnimation* pAnimation)
{
    if (!pAnimation)
        return;
    pAnimation->Play(false);
    pAnimation->ShowFrame(0);
}

// Frames count from 0: with 12 frames it shows frame 11. The count check keeps an empty animation
// from being asked for frame -1.
void CKtvPromoGameInfobarCtrl::ShowLastFrame(libzarn::IAnimation* pAnimation)
{
    if (pAnimation && pAnimation->GetFrameCount() > 0)
        pAnimation->ShowFrame(pAnimation->GetFrameCount() - 1);
}

} // namespace ktvpokerlib
