// The loyalty page's level switch: the opened level's data fades out, the old segment closes while the new one
// opens (and the closed segments and overlapped items move where the new level's geometry wants them), then the new
// level's data fades in. Tween completions run on the render thread: each takes the stage lock and is ignored once
// the switch it belongs to was finished by a hide or an orientation change.

#include "client/lobby/playerProfile/loyalty/CLobbyPlayerProfileLoyaltyFrView.h"
#include "framework/animation/CTween.h"
#include "framework/animation/IJuggler.h"
#include "framework/displayobj/CLayoutParams.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/stage/IStage.h"
#include "framework/window/IWindow.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "pokerlib/ui/loyalty/CKtvPokerLoyaltyWidgetCtrl.h"

namespace dbread = ktvpokerlib::dbread;
using ktvpokerlib::CKtvStageLock;
using View = CLobbyPlayerProfileLoyaltyFrView;

namespace {

template <typename T>
T* At(const std::vector<T*>& vec, int64_t i)
{
    return i >= 0 && static_cast<size_t>(i) < vec.size() ? vec[static_cast<size_t>(i)] : nullptr;
}

float LeftMarginOf(libzarn::IDisplayObject* pObject)
{
    const libzarn::CLayoutParams* pParams = pObject ? pObject->GetLayoutParams() : nullptr;
    return pParams ? pParams->m_fMarginValueLeft : 0.0f;
}

// AddSegmentTweens compares this with the target width so that a segment already there gets no
// tween.
float WidthOf(libzarn::IDisplayObject* pObject)
{
    const libzarn::CLayoutParams* pParams = pObject ? pObject->GetLayoutParams() : nullptr;
    return pParams ? pParams->m_fWidthFraction : 0.0f;
}

// Payload for OnExpandedLevelDataTweenCompleted, which ends both fades and tells them apart by
// "fadeIn". "level" carries the level being opened, since m_iOpenedLevelIndex still names the old
// one during the fade-out.
CKtvVariant SwitchStep(bool bFadeIn, int32_t nLevel)
{
    CKtvVariant step;
    step.AddToMap("fadeIn", bFadeIn);
    step.AddToMap("level", nLevel);
    return step;
}

} // namespace

// Null without a stage or window. Callers then skip the animation and go straight to its end
// state.
libzarn::IJuggler* View::SwitchJuggler() const
{
    libzarn::IWindow* pWindow = m_pStage ? m_pStage->GetWindowDevice() : nullptr;
    return pWindow ? pWindow->GetJuggler() : nullptr;
}

// Gives null when there is no object or no shared pointer to it, so each caller has to test the
// result. The tween is only built here; it starts when it is added to the juggler.
std::shared_ptr<libzarn::CTween> View::MakeSwitchTween(libzarn::IDisplayObject* pObject, int32_t nTime,
                                                       const char* pszEasing) const
{
    std::shared_ptr<libzarn::IDisplayObject> spTarget = pObject ? pObject->GetSelfDisplayObjectPtr() : nullptr;
    if (!spTarget)
        return nullptr;
    // The duration is at least 1, even if the configured time is 0 or negative.
    auto spTween = std::make_shared<libzarn::CTween>(spTarget, std::max<int32_t>(nTime, 1), std::string(pszEasing));
    spTween->SetWriteLock(m_pStage);
    return spTween;
}

// Wraps a step for use as a tween completion. The switch generation is copied now and compared
// when the tween ends, so a completion from an earlier switch does nothing.
std::function<void(const CKtvVariant&)> View::SwitchCallback(void (View::*pfnStep)(const CKtvVariant&))
{
    const ktvpokerlib::CKtvLifeToken::Weak life = m_life.GetWeak();
    // The stage is copied because the callback needs it for the lock before it knows whether the
    // view still exists; reading m_pStage through this could touch a destroyed object.
    libzarn::IStage* pStage = m_pStage;
    const uint64_t uSwitch = m_uSwitchGeneration;
    return [this, life, pStage, pfnStep, uSwitch](const CKtvVariant& param) {
        CKtvStageLock lock(pStage);
        life.RunIfAlive([&] {
            // The comparison happens under the stage lock, and members are read only inside
            // RunIfAlive.
            if (uSwitch == m_uSwitchGeneration && m_pDisplayObjects)
                (this->*pfnStep)(param);
        });
    };
}

// Starts a switch and returns true, or returns false if the click is ignored. m_iOpenedLevelIndex
// stays on the old level until the new segment has opened.
bool View::OnLevelItemClicked(const CKtvVariant& payload)
{
    CKtvStageLock lock(m_pStage);
    if (m_bLevelSwitchInProgress || !dbread::IsNumber(&payload))
        return false;
    const int32_t nLevel = dbread::Int(&payload);
    // A click on level 0 while it is open is refused, because there is no level before it; this
    // also keeps nTarget from becoming -1. With level 3 open, a click on 3 opens 2 and a click on
    // 1 opens 1.
    if (nLevel < 0 || static_cast<size_t>(nLevel) >= m_vecLevelItemWidgets.size() ||
        (nLevel == 0 && m_iOpenedLevelIndex == 0))
        return false;
    // A click on the opened level opens the one before it.
    const int32_t nTarget = nLevel == m_iOpenedLevelIndex ? nLevel - 1 : nLevel;
    __SDisplayObjectsSet__& set = *m_pDisplayObjects;
    libzarn::IJuggler* pJuggler = SwitchJuggler();
    m_spExpandedDataTween = MakeSwitchTween(set.pExpandedData, m_iFadeOutTime, "linear");
    if (!pJuggler || !m_spExpandedDataTween) {
        // Nothing to animate with: the level opens at once.
        m_spExpandedDataTween.reset();
        m_iOpenedLevelIndex = nTarget;
        ShowStepPrizeBalloon(-1);
        UpdatePageUI();
        return true;
    }
    m_spExpandedDataTween->FadeTo(0.0);
    m_spExpandedDataTween->RegisterCompleteCallback(SwitchCallback(&View::OnExpandedLevelDataTweenCompleted),
                                                    SwitchStep(false, nTarget));
    if (set.pStepPrizeBalloon) {
        // Remembered for the end of the switch, when the balloon is brought back only if it was
        // visible at the click.
        m_bStepPrizeBalloonWasVisible = set.pStepPrizeBalloon->GetVisible();
        m_spStepPrizeBalloonTween = MakeSwitchTween(set.pStepPrizeBalloon, m_iFadeOutTime, "easeIn");
        if (m_spStepPrizeBalloonTween)
            m_spStepPrizeBalloonTween->FadeTo(0.0);
    } else {
        ShowStepPrizeBalloon(-1);
    }
    // Set before the tweens start, so further clicks are refused until the new data has faded in,
    // the fade-in cannot be made, or FinishLevelSwitch ends the switch.
    m_bLevelSwitchInProgress = true;
    if (m_bStepPrizeBalloonWasVisible && m_spStepPrizeBalloonTween)
        pJuggler->Add(m_spStepPrizeBalloonTween);
    pJuggler->Add(m_spExpandedDataTween);
    return true;
}

// Collects in m_vecScalaTweens the moves of the segments and items affected by the new level's
// geometry. The caller adds them to the juggler.
void View::AddSegmentTweens(int32_t nNew, float fClosedNew, float fClosedOld, float fMarginNew, float fMarginOld)
{
    __SDisplayObjectsSet__& set = *m_pDisplayObjects;
    const int32_t nItems = static_cast<int32_t>(m_vecLevelItemWidgets.size());
    // With the same closed width for both levels the other segments stay put. Only the level now
    // closing needs its collapsed indicator, and only if closed segments have a width.
    if (fClosedNew == fClosedOld) {
        if (libzarn::IDisplayObject* pIndicator = At(set.vecCollapsedIndicators, m_iOpenedLevelIndex))
            pIndicator->SetVisible(fClosedNew > 0.0f);
        return;
    }
    for (int32_t i = 0; i < nItems; ++i) {
        // The new level's segment is left out because it has its own opening tween, with a
        // different target width.
        if (libzarn::IDisplayObject* pSegment = At(set.vecLevelDelimiters, i); pSegment && i != nNew) {
            // Segments closed to width 0 may be hidden, so they are shown before they grow.
            if (fClosedNew > 0.0f)
                pSegment->SetVisible(true);
            if (WidthOf(pSegment) != fClosedNew)
                if (auto spTween = MakeSwitchTween(pSegment, m_iSwitchTime, "linear")) {
                    spTween->Animate("layoutWidth", CKtvVariant(fClosedNew));
                    m_vecScalaTweens.push_back(spTween);
                }
        }
        // This includes the new level's indicator; OnScalaOpenTweenCompleted hides that one at the
        // end.
        if (libzarn::IDisplayObject* pIndicator = At(set.vecCollapsedIndicators, i))
            pIndicator->SetVisible(fClosedNew > 0.0f);
        libzarn::IDisplayObject* pItem = m_vecLevelItemWidgets[static_cast<size_t>(i)]->GetContainerDisplayObject();
        // Item 0 is not moved. The margin is negative because it pulls an item left over the one
        // before it: a table value of 0.04 gives a target of -0.04.
        if (i > 0 && fMarginNew != fMarginOld && LeftMarginOf(pItem) != -fMarginNew)
            if (auto spTween = MakeSwitchTween(pItem, m_iSwitchTime, "linear")) {
                spTween->Animate("layout_marginLeft", CKtvVariant(-fMarginNew));
                m_vecScalaTweens.push_back(spTween);
            }
    }
}

// Runs twice in a full switch: after the fade-out it starts the segment movement, and after the
// fade-in it ends the switch.
void View::OnExpandedLevelDataTweenCompleted(const CKtvVariant& param)
{
    m_spExpandedDataTween.reset();
    const int32_t nNew = dbread::Int(dbread::Find(param, "level"));
    if (dbread::Bool(dbread::Find(param, "fadeIn"))) {
        m_bLevelSwitchInProgress = false;
        if (m_bStepPrizeBalloonWasVisible && m_pDisplayObjects->pStepPrizeBalloon) {
            // The balloon is set up for step 0 of the new level before its fade-in, which ends at
            // the stored fPopupAlpha and not at full opacity.
            ShowStepPrizeBalloon(0);
            m_spStepPrizeBalloonTween = MakeSwitchTween(m_pDisplayObjects->pStepPrizeBalloon, m_iFadeInTime, "easeOut");
            if (m_spStepPrizeBalloonTween && SwitchJuggler()) {
                m_spStepPrizeBalloonTween->FadeTo(m_pDisplayObjects->fPopupAlpha);
                SwitchJuggler()->Add(m_spStepPrizeBalloonTween);
            }
        }
        return;
    }
    const int nOrientation = static_cast<int>(DeviceOrientationOrLandscape());
    const int32_t nOld = m_iOpenedLevelIndex;
    // The -1 asks for each level's real step count, so old and new values differ only where the
    // step counts select different table entries.
    const float fClosedNew = GetClosedLevelScalaWidthValue(-1, nNew, nOrientation);
    const float fClosedOld = GetClosedLevelScalaWidthValue(-1, nOld, nOrientation);
    const float fMarginNew = GetClosedLevelItemMarginLeft(-1, nNew, nOrientation);
    const float fMarginOld = GetClosedLevelItemMarginLeft(-1, nOld, nOrientation);
    const int32_t nItems = static_cast<int32_t>(m_vecLevelItemWidgets.size());
    __SDisplayObjectsSet__& set = *m_pDisplayObjects;
    m_spScalaCloseTween = MakeSwitchTween(At(set.vecLevelDelimiters, nOld), m_iSwitchTime, "linear");
    if (m_spScalaCloseTween) {
        // The last level's segment closes to 0, matching UpdateScalaLevel. With five items, old
        // index 4 goes to 0 and old index 2 to the new closed width.
        m_spScalaCloseTween->Animate("layoutWidth", CKtvVariant(nOld + 1 >= nItems ? 0.0f : fClosedNew));
        m_spScalaCloseTween->RegisterCompleteCallback(SwitchCallback(&View::OnScalaCloseTweenCompleted), CKtvVariant(nOld));
    }
    AddSegmentTweens(nNew, fClosedNew, fClosedOld, fMarginNew, fMarginOld);
    libzarn::IDisplayObject* pNewSegment = At(set.vecLevelDelimiters, nNew);
    // A closed segment can be hidden, so it must be shown before it opens or the movement would
    // not be seen.
    if (pNewSegment)
        pNewSegment->SetVisible(true);
    m_spScalaOpenTween = MakeSwitchTween(pNewSegment, m_iSwitchTime, "linear");
    libzarn::IJuggler* pJuggler = SwitchJuggler();
    if (!m_spScalaOpenTween || !pJuggler) {
        // Without the new level's segment the level opens at once.
        m_spScalaOpenTween.reset();
        OnScalaOpenTweenCompleted(CKtvVariant(nNew));
        return;
    }
    m_spScalaOpenTween->Animate("layoutWidth", CKtvVariant(GetOpenedLevelScalaWidthValue(-1, nNew, nOrientation)));
    m_spScalaOpenTween->RegisterCompleteCallback(SwitchCallback(&View::OnScalaOpenTweenCompleted), CKtvVariant(nNew));
    for (const auto& spTween : m_vecScalaTweens)
        pJuggler->Add(spTween);
    if (m_spScalaCloseTween)
        pJuggler->Add(m_spScalaCloseTween);
    pJuggler->Add(m_spScalaOpenTween);
}

void View::OnScalaCloseTweenCompleted(const CKtvVariant& param)
{
    m_spScalaCloseTween.reset();
    m_vecScalaTweens.clear();
    const int32_t nIndex = dbread::Int(&param);
    // While open, the level showed its bar regardless of progress. Now closed, it keeps the bar
    // only below index nL - 1.
    if (libzarn::IDisplayObject* pBar = At(m_pDisplayObjects->vecLevelProgressBars, nIndex))
        pBar->SetVisible(nIndex < m_levels.nL - 1);
}

// The point at which the new level becomes the opened one. Its data is filled in while still faded
// out, and the fade-in follows.
void View::OnScalaOpenTweenCompleted(const CKtvVariant& param)
{
    m_spScalaOpenTween.reset();
    const int32_t nIndex = dbread::Int(&param);
    // Must precede the calls below: UpdateOverlappedItemContainer reads this index to decide which
    // items are enabled and how they are layered.
    m_iOpenedLevelIndex = nIndex;
    __SDisplayObjectsSet__& set = *m_pDisplayObjects;
    if (libzarn::IDisplayObject* pIndicator = At(set.vecCollapsedIndicators, nIndex))
        pIndicator->SetVisible(false);
    if (libzarn::IDisplayObject* pBar = At(set.vecLevelProgressBars, nIndex))
        pBar->SetVisible(true);
    SetupExpandedLevelData(nIndex);
    const int nOrientation = static_cast<int>(DeviceOrientationOrLandscape());
    // The reverse of the overlap condition in UpdateOverlappedItemContainer. That method returns
    // early in this case, so depth, enabling and multipliers from an earlier overlap are cleared
    // here.
    if (GetClosedLevelScalaWidthValue(-1, nIndex, nOrientation) != 0.0f ||
        GetClosedLevelItemMarginLeft(-1, nIndex, nOrientation) == 0.0f) {
        for (const auto& upWidget : m_vecLevelItemWidgets) {
            upWidget->SetEnabled(true);
            upWidget->SetMultiplierVisibility(true);
            upWidget->EnableDepthBufferRendering(false);
            upWidget->SetPosZ(0);
        }
    } else {
        for (int32_t i = 0; i < static_cast<int32_t>(m_vecLevelItemWidgets.size()); ++i)
            UpdateOverlappedItemContainer(i);
    }
    m_spExpandedDataTween = MakeSwitchTween(set.pExpandedData, m_iFadeInTime, "linear");
    libzarn::IJuggler* pJuggler = SwitchJuggler();
    // Without a fade-in no completion will follow, so the switch is ended here; otherwise later
    // clicks would stay blocked.
    if (!m_spExpandedDataTween || !pJuggler) {
        m_spExpandedDataTween.reset();
        m_bLevelSwitchInProgress = false;
        return;
    }
    m_spExpandedDataTween->FadeTo(1.0);
    m_spExpandedDataTween->RegisterCompleteCallback(SwitchCallback(&View::OnExpandedLevelDataTweenCompleted),
                                                    SwitchStep(true, nIndex));
    pJuggler->Add(m_spExpandedDataTween);
}

// Ends a running switch at once. If it is cut off before OnScalaOpenTweenCompleted has run,
// m_iOpenedLevelIndex still names the old level.
void View::FinishLevelSwitch()
{
    // The completions of the finished tweens belong to this switch: they are ignored from here on.
    ++m_uSwitchGeneration;
    for (std::shared_ptr<libzarn::CTween>* pTween :
         {&m_spScalaCloseTween, &m_spScalaOpenTween, &m_spExpandedDataTween, &m_spStepPrizeBalloonTween}) {
        // Finishing drives each tween to its end before the pointer is released. The generation
        // was raised first, so a completion fired from here finds an old number and starts no
        // further step.
        if (*pTween)
            (*pTween)->FinishTweenManually();
        pTween->reset();
    }
    for (const auto& spTween : m_vecScalaTweens)
        spTween->FinishTweenManually();
    m_vecScalaTweens.clear();
    m_bLevelSwitchInProgress = false;
    // A finished fade-out leaves the data at alpha 0, and the fade-in that would restore it is no
    // longer coming.
    if (m_pDisplayObjects && m_pDisplayObjects->pExpandedData)
        m_pDisplayObjects->pExpandedData->SetAlpha(1.0f);
}
