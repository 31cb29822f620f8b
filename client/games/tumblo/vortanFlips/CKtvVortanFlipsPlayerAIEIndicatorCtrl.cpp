// The levelled flip variant's equity bar: the clip tween runs on the window's
// juggler and tints the fill under the stage lock when it completes.

#include "client/games/tumblo/vortanFlips/CKtvVortanFlipsPlayerAIEIndicatorCtrl.h"

#include <string>

#include "framework/animation/CTween.h"
#include "framework/animation/CTweenTransitions.h"
#include "framework/animation/IJuggler.h"
#include "framework/displayobj/CDisplayObject.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/stage/IStage.h"
#include "framework/window/IWindow.h"
#include "pokerlib/app/CKtvPokerLibApp.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/table/variants/vortan20/player/CVortan20TablePlayerEquityBoxCtrl.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"

namespace ketra_tumblo {

namespace dbread = ktvpokerlib::dbread;

namespace {

// The immediate path, the tween and the reset in Show all write this property, so they share one
// name for it.
constexpr const char* CLIP_PROPERTY = "clipAreaRight";

// Gives null for a missing root, a missing pattern or one that is not a string, so each caller has
// to treat the part as optional.
std::shared_ptr<libzarn::IDisplayObject> Child(libzarn::IDisplayObject* pRoot, const CKtvVariant& patterns,
                                               const char* pszKey)
{
    const CKtvVariant* pPattern = dbread::Find(patterns, pszKey);
    if (!pRoot || !pPattern || pPattern->GetType() != CKtvVariant::Type::STRING)
        return nullptr;
    return libzarn::CDisplayObject::GetChildByIndexPattern(pRoot, pPattern->AsString());
}

libzarn::IJuggler* JugglerOf(libzarn::IStage* pStage)
{
    libzarn::IWindow* pWindow = pStage ? pStage->GetWindowDevice() : nullptr;
    return pWindow ? pWindow->GetJuggler() : nullptr;
}

} // namespace

CKtvVortanFlipsPlayerAIEIndicatorCtrl::~CKtvVortanFlipsPlayerAIEIndicatorCtrl()
{
    // The tween comes off the juggler before this control's members go.
    DropTween();
}

std::unique_ptr<CKtvTumbloPlayerEquityBoxCtrl::__SDisplayObjectsSet__>
CKtvVortanFlipsPlayerAIEIndicatorCtrl::CreateDisplayObjectsSet()
{
    return std::make_unique<__SVortanFlipsDisplayObjectsSet__>();
}

void CKtvVortanFlipsPlayerAIEIndicatorCtrl::AssignAdditionalObjects(__SDisplayObjectsSet__& set,
                                                                    const CKtvVariant& patterns)
{
    // The set arrives as the base type; one of another kind is left untouched.
    auto* pSet = dynamic_cast<__SVortanFlipsDisplayObjectsSet__*>(&set);
    if (!pSet)
        return;
    pSet->m_spProgressClipGroup = Child(set.m_spContainer.get(), patterns, "progressClipGroup");
    pSet->m_spProgressFill = Child(set.m_spContainer.get(), patterns, "progressFill");
}

bool CKtvVortanFlipsPlayerAIEIndicatorCtrl::ReadConfigurationValues(const CKtvVariant& configuration)
{
    if (!CKtvTumbloPlayerEquityBoxCtrl::ReadConfigurationValues(configuration))
        return false;
    // Without a numeric entry the duration stays at DEFAULT_TWEEN_MS. Without an application the
    // frame limit is passed as 0.
    if (const CKtvVariant* p = dbread::Find(configuration, "timeTweenEquityChange"); dbread::IsNumber(p)) {
        ktvpokerlib::CKtvPokerLibApp* pApp = ktvpokerlib::CKtvPokerLibApp::GetPokerLibApp();
        m_llTweenDuration = ktvpokerlib::CVortan20TablePlayerEquityBoxCtrl::TweenTimeFor(
            dbread::Int64(p), pApp ? pApp->GetAppFPSLimit() : 0);
    }
    return true;
}

void CKtvVortanFlipsPlayerAIEIndicatorCtrl::FinishRunningTween()
{
    if (m_spTween && !m_spTween->IsComplete())
        m_spTween->FinishTweenManually();
}

void CKtvVortanFlipsPlayerAIEIndicatorCtrl::DropTween()
{
    if (!m_spTween)
        return;
    // Without a stage, window or juggler there is nothing to remove from, but the tween is still
    // marked dropped and released. The next animated change then builds a new one instead of
    // resetting this one.
    if (libzarn::IJuggler* pJuggler = JugglerOf(m_pStage))
        pJuggler->Remove(m_spTween);
    m_spTween->SetDropped(true);
    m_spTween.reset();
}

bool CKtvVortanFlipsPlayerAIEIndicatorCtrl::ShowValue(float fEquity, bool bWinMode)
{
    // An equity that is not to be shown counts as handled: the bar is hidden and the result is
    // true even without a stage.
    if (!IsShownEquity(fEquity)) {
        Show(false);
        return true;
    }
    if (!m_pStage)
        return false;
    ktvpokerlib::CKtvStageLock lock(m_pStage);
    MakeVisible();
    // Every set of this control is made by CreateDisplayObjectsSet.
    auto* pSet = static_cast<__SVortanFlipsDisplayObjectsSet__*>(CurrentSet());
    if (pSet && pSet->m_spProgressClipGroup) {
        // StartTween reuses the same tween object, so a run still in progress has to end before it
        // is reset for the new target.
        FinishRunningTween();
        // The clip is the part cut away: an equity of 80 gives 0.2, 100 gives 0 and 0 gives 1.
        const float fClip = 1.0f - fEquity / 100.0f;
        const uint32_t uColor = bWinMode ? m_uColorWinMode : m_uColorLoseMode;
        // A negative last equity stands for no earlier value. Going from 40 to 65 tweens to 0.35;
        // a second 65 is written directly, which still applies a new tint when only the mode
        // changed.
        if (m_fLastEquity >= 0.0f && m_fLastEquity != fEquity)
            StartTween(*pSet, fClip, uColor);
        else
            ApplyAtOnce(*pSet, fClip, uColor);
    }
    // Stored even when the set has no clip group, so the next call compares with the latest value.
    m_fLastEquity = fEquity;
    m_bLastWinMode = bWinMode;
    return true;
}

void CKtvVortanFlipsPlayerAIEIndicatorCtrl::ApplyAtOnce(__SVortanFlipsDisplayObjectsSet__& set, float fClip,
                                                        uint32_t uColor)
{
    // The caller has already checked the clip group; only the fill may be missing here.
    set.m_spProgressClipGroup->SetPropertyValue(CLIP_PROPERTY, CKtvVariant(fClip));
    if (set.m_spProgressFill)
        set.m_spProgressFill->SetColor(libzarn::SColor(uColor));
}

void CKtvVortanFlipsPlayerAIEIndicatorCtrl::StartTween(__SVortanFlipsDisplayObjectsSet__& set, float fClip,
                                                       uint32_t uColor)
{
    libzarn::IJuggler* pJuggler = JugglerOf(m_pStage);
    // With no juggler nothing would advance a tween, so the end state is written straight away.
    if (!pJuggler) {
        ApplyAtOnce(set, fClip, uColor);
        return;
    }
    const std::string strLinear(libzarn::CTweenTransitions::LINEAR.c_str());
    if (!m_spTween)
        m_spTween = std::make_shared<libzarn::CTween>(set.m_spProgressClipGroup, m_llTweenDuration, strLinear);
    else
        m_spTween->Reset(set.m_spProgressClipGroup, m_llTweenDuration, strLinear);
    m_spTween->Animate(CLIP_PROPERTY, CKtvVariant(fClip));
    // The juggler completes tweens on the render thread: the tint is made under
    // the stage's lock there.
    std::weak_ptr<libzarn::IDisplayObject> wpFill = set.m_spProgressFill;
    // The callback holds a copy of the stage pointer and a weak reference to the fill, not this
    // control. It therefore reads no member of the control, does not keep the fill alive and does
    // nothing once the fill is gone.
    libzarn::IStage* pStage = m_pStage;
    m_spTween->RegisterCompleteCallback(
        [wpFill, pStage, uColor](const CKtvVariant&) {
            std::shared_ptr<libzarn::IDisplayObject> spFill = wpFill.lock();
            if (!spFill)
                return;
            ktvpokerlib::CKtvStageLock lock(pStage);
            spFill->SetColor(libzarn::SColor(uColor));
        },
        CKtvVariant());
    // The callback and the write lock are set before Add, because the juggler may run the tween
    // from then on.
    m_spTween->SetWriteLock(pStage);
    pJuggler->Add(m_spTween);
}

bool CKtvVortanFlipsPlayerAIEIndicatorCtrl::Show(bool bShow)
{
    // Only hiding is done here. A request to show is refused with false, since the bar appears
    // through ShowValue, which has the value to draw.
    if (bShow || !m_pStage)
        return false;
    ktvpokerlib::CKtvStageLock lock(m_pStage);
    CKtvTumbloPlayerEquityBoxCtrl::Show(false);
    DropTween();
    auto* pSet = static_cast<__SVortanFlipsDisplayObjectsSet__*>(CurrentSet());
    if (pSet && pSet->m_spProgressClipGroup)
        pSet->m_spProgressClipGroup->SetPropertyValue(CLIP_PROPERTY, CKtvVariant(0.0f));
    return true;
}

void CKtvVortanFlipsPlayerAIEIndicatorCtrl::OnBeforeOrientationChanged(
    libzarn::IDevice::eDeviceOrientation eOrientation)
{
    // Ended ahead of the base handler, so that handler does not meet a tween still moving the
    // current set's clip group.
    FinishRunningTween();
    CKtvTumbloPlayerEquityBoxCtrl::OnBeforeOrientationChanged(eOrientation);
}

} // namespace ketra_tumblo
