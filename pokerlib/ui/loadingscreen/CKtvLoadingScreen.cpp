// The loading screen: idle logos or progress, bound once per stage, the mode, frames and ratio kept across an
// orientation change. The stage lock is always taken before the screen's own lock.

#include "pokerlib/ui/loadingscreen/CKtvLoadingScreen.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "framework/displayobj/animations/IAnimation.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/images/IProgressBar.h"
#include "framework/displayobj/text/ITextField.h"
#include "framework/stage/IStage.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"

namespace ktvpokerlib {

namespace {

// Null for a missing object as well as for one without the animation interface, so callers need a
// single check. The raw pointer keeps nothing alive; it is used under the stage lock.
libzarn::IAnimation* AnimationOf(const std::shared_ptr<libzarn::IDisplayObject>& spObject)
{
    return spObject ? static_cast<libzarn::IAnimation*>(
                          spObject->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_ANIMATION))
                    : nullptr;
}

libzarn::ITextField* TextFieldOf(const std::shared_ptr<libzarn::IDisplayObject>& spObject)
{
    return spObject ? static_cast<libzarn::ITextField*>(
                          spObject->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD))
                    : nullptr;
}

libzarn::IProgressBar* ProgressBarOf(const std::shared_ptr<libzarn::IDisplayObject>& spObject)
{
    return spObject ? static_cast<libzarn::IProgressBar*>(
                          spObject->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_PROGRESS_BAR))
                    : nullptr;
}

} // namespace

bool CKtvLoadingScreen::Create(const std::shared_ptr<libzarn::IDisplayObject>& container, CKtvObject*)
{
    if (!container)
        return false;
    libzarn::IStage* pStage = container->GetStage();
    const char* pszId = container->GetID();
    if (!pStage || !pszId || !*pszId)
        return false;
    CKtvStageLock stageLock(pStage);
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    // Has to be set before AssignObjects, which builds the child ids from it.
    m_strContainerId = pszId;
    container->SetVisible(false);
    m_bVisible = false;
    AssignObjects(pStage);
    // Published last: Show and ShowProgress give up while it is null. It is atomic because they
    // read it before holding m_mutex, needing the stage to take the stage lock first.
    m_pStage = pStage;
    return true;
}

bool CKtvLoadingScreen::GetVisible() const
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return m_bVisible;
}

// Makes the stage's record the current one and looks its children up only when needed. Callers
// hold both locks. A record whose container has died is bound again in place.
void CKtvLoadingScreen::AssignObjects(libzarn::IStage* pStage)
{
    std::unique_ptr<__SDisplayObjectsSet__>& upSet = m_mapDisplayObjectsSets[pStage];
    if (!upSet)
        upSet = std::make_unique<__SDisplayObjectsSet__>();
    m_pDisplayObjectsSet = upSet.get();
    if (upSet->bBound && !upSet->wpContainer.expired())
        return;
    // With the container id "Load" the first logo is looked up as "LoadIdleLogo".
    auto child = [&](const char* pszRole) {
        return pStage->GetDisplayObjectPtr(std::string(m_strContainerId) + pszRole);
    };
    upSet->wpContainer = pStage->GetDisplayObjectPtr(std::string(m_strContainerId));
    upSet->wpIdleLogo = child(IDLE_LOGO);
    upSet->wpIdleLogo2 = child(IDLE_LOGO_2);
    std::shared_ptr<libzarn::IDisplayObject> spProgress = child(PROGRESS_CONTAINER);
    upSet->wpProgressContainer = spProgress;
    if (spProgress) {
        upSet->wpProgressValueText = child(PROGRESS_VALUE_TEXT);
        upSet->wpProgressDescriptionText = child(PROGRESS_DESCRIPTION_TEXT);
        upSet->wpProgressBar = child(PROGRESS_BAR);
    }
    // Stays false while the stage has no such container, so the next call looks everything up
    // again.
    upSet->bBound = !upSet->wpContainer.expired();
}

// Like the two helpers below, it dereferences the current record unchecked, so a caller must have
// made sure that one is assigned. A logo missing from the stage is skipped.
void CKtvLoadingScreen::SetLogosVisible(bool bVisible)
{
    for (const auto* pLogo : {&m_pDisplayObjectsSet->wpIdleLogo, &m_pDisplayObjectsSet->wpIdleLogo2})
        if (auto spLogo = pLogo->lock())
            spLogo->SetVisible(bVisible);
}

void CKtvLoadingScreen::PlayLogos(bool bPlay)
{
    for (const auto* pLogo : {&m_pDisplayObjectsSet->wpIdleLogo, &m_pDisplayObjectsSet->wpIdleLogo2})
        if (libzarn::IAnimation* pAnimation = AnimationOf(pLogo->lock()))
            pAnimation->Play(bPlay);
}

void CKtvLoadingScreen::SetProgressContainerVisible(bool bVisible)
{
    if (auto spProgress = m_pDisplayObjectsSet->wpProgressContainer.lock())
        spProgress->SetVisible(bVisible);
}

bool CKtvLoadingScreen::Show(bool bShow)
{
    libzarn::IStage* pStage = m_pStage.load();
    if (!pStage)
        return false;
    CKtvStageLock stageLock(pStage);
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (bShow == m_bVisible)
        return false;
    if (bShow) {
        // Bound again here since the stage may have changed while the screen was hidden;
        // OnOrientationChanged then only stores the new stage.
        AssignObjects(pStage);
        for (const auto* pLogo : {&m_pDisplayObjectsSet->wpIdleLogo, &m_pDisplayObjectsSet->wpIdleLogo2}) {
            std::shared_ptr<libzarn::IDisplayObject> spLogo = pLogo->lock();
            // A logo without an animation interface is left as it is, neither shown nor rewound.
            if (libzarn::IAnimation* pAnimation = AnimationOf(spLogo)) {
                spLogo->SetVisible(true);
                pAnimation->ShowFrame(0);
            }
        }
        // Opening falls back to the logos whatever was shown before, so a ShowProgress made while
        // hidden has to be repeated.
        SetProgressContainerVisible(false);
    }
    if (!m_pDisplayObjectsSet)
        return false;
    if (auto spContainer = m_pDisplayObjectsSet->wpContainer.lock())
        spContainer->SetVisible(bShow);
    PlayLogos(bShow);
    m_bVisible = bShow;
    return true;
}

bool CKtvLoadingScreen::ShowProgress(float fRatio)
{
    libzarn::IStage* pStage = m_pStage.load();
    if (!pStage)
        return false;
    CKtvStageLock stageLock(pStage);
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return ShowProgressLocked(fRatio);
}

// Expects both locks held, and does the work for ShowProgress and for OnOrientationChanged, which
// already holds them. Without a progress container nothing is changed, not even the logos.
bool CKtvLoadingScreen::ShowProgressLocked(float fRatio)
{
    if (!m_pDisplayObjectsSet || m_pDisplayObjectsSet->wpProgressContainer.expired())
        return false;
    // NaN compares false: it counts as work without measurable progress.
    const bool bMeasured = fRatio >= 0.0f;
    if (bMeasured) {
        // A ratio of 1.3 fills the bar and reads 100%; 0.456 gives 45.6 and reads 45%.
        const float fShown = std::min(fRatio, 1.0f);
        if (libzarn::IProgressBar* pBar = ProgressBarOf(m_pDisplayObjectsSet->wpProgressBar.lock()))
            pBar->SetProgressRatio(fShown);
        if (libzarn::ITextField* pValue = TextFieldOf(m_pDisplayObjectsSet->wpProgressValueText.lock())) {
            char szValue[16];
            std::snprintf(szValue, sizeof szValue, "%d%%", static_cast<int>(fShown * 100.0f));
            pValue->SetText(szValue);
        }
    }
    // The logos and the progress exclude each other: one value drives all three calls, so each
    // switch of mode undoes the other one.
    PlayLogos(!bMeasured);
    SetLogosVisible(!bMeasured);
    SetProgressContainerVisible(bMeasured);
    return true;
}

bool CKtvLoadingScreen::SetProgressDescriptionText(const TKtvString<char>& strText)
{
    libzarn::IStage* pStage = m_pStage.load();
    CKtvStageLock stageLock(pStage);
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (strText == m_strProgressDescription)
        return false;
    // Kept even with no field bound, because OnOrientationChanged writes it into the new stage's
    // field.
    m_strProgressDescription = strText;
    if (m_pDisplayObjectsSet)
        if (libzarn::ITextField* pField = TextFieldOf(m_pDisplayObjectsSet->wpProgressDescriptionText.lock()))
            pField->SetText(m_strProgressDescription);
    return true;
}

void CKtvLoadingScreen::OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation)
{
    libzarn::IStage* pStage = m_pStage.load();
    CKtvStageLock stageLock(pStage);
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (!m_bVisible || !m_pDisplayObjectsSet)
        return;
    // Stopped before the frames are read, so the saved frame is the one the logo halted on.
    PlayLogos(false);
    libzarn::IAnimation* pLogo = AnimationOf(m_pDisplayObjectsSet->wpIdleLogo.lock());
    libzarn::IAnimation* pLogo2 = AnimationOf(m_pDisplayObjectsSet->wpIdleLogo2.lock());
    // A negative current frame is saved as 0, so that ShowFrame later gets no negative number.
    m_nSavedLogoFrame = pLogo ? std::max(pLogo->GetCurrentFrame(), 0) : 0;
    m_nSavedLogo2Frame = pLogo2 ? std::max(pLogo2->GetCurrentFrame(), 0) : 0;
    auto spProgress = m_pDisplayObjectsSet->wpProgressContainer.lock();
    m_bSavedProgressVisible = spProgress && spProgress->GetVisible();
    libzarn::IProgressBar* pBar = ProgressBarOf(m_pDisplayObjectsSet->wpProgressBar.lock());
    m_fSavedProgressRatio = pBar ? pBar->GetProgressRatio() : 0.0f;
}

void CKtvLoadingScreen::OnOrientationChanged(libzarn::IDevice::eDeviceOrientation, libzarn::IStage* pStage)
{
    if (!pStage)
        return;
    CKtvStageLock stageLock(pStage);
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    // Stored even for a hidden screen, so that the next Show works on the new stage.
    m_pStage = pStage;
    if (!m_bVisible)
        return;
    AssignObjects(pStage);
    if (m_bSavedProgressVisible) {
        if (libzarn::ITextField* pField = TextFieldOf(m_pDisplayObjectsSet->wpProgressDescriptionText.lock()))
            pField->SetText(m_strProgressDescription);
        // The ratio was read from the old stage's bar; without one it is 0 and the percentage
        // restarts at 0%.
        ShowProgressLocked(m_fSavedProgressRatio);
    } else {
        const int frames[] = {m_nSavedLogoFrame, m_nSavedLogo2Frame};
        const std::weak_ptr<libzarn::IDisplayObject>* logos[] = {&m_pDisplayObjectsSet->wpIdleLogo,
                                                                 &m_pDisplayObjectsSet->wpIdleLogo2};
        for (int i = 0; i < 2; ++i)
            if (libzarn::IAnimation* pAnimation = AnimationOf(logos[i]->lock())) {
                // The frame goes first and playing second, so a logo saved at frame 12 carries on
                // from 12 instead of from the start.
                pAnimation->ShowFrame(frames[i]);
                pAnimation->Play(true);
            }
    }
    // Needed for the logo branch, which has set no visibility yet; the new stage's objects still
    // stand as they were last left.
    SetProgressContainerVisible(m_bSavedProgressVisible);
    SetLogosVisible(!m_bSavedProgressVisible);
    if (auto spContainer = m_pDisplayObjectsSet->wpContainer.lock())
        spContainer->SetVisible(true);
}

} // namespace ktvpokerlib
