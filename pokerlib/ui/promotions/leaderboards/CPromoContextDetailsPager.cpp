/*
 * Slides a list and a page switch past each other by animating their layout margins, and keeps the
 * table of which page index each slot holds. A slide sets the start margins, makes a tween for the
 * leaving view and one for the arriving view, and lets Start register callbacks and hand both to
 * the juggler. Progress reaches the owner as events through one listener. FinishNow ends a slide
 * with its events, DropTweens ends it silently. Where both locks are taken, the stage lock comes
 * before the lifeline mutex.
 */
#include "pokerlib/ui/promotions/leaderboards/CPromoContextDetailsPager.h"

#include <string>
#include <utility>

#include "framework/animation/CTween.h"
#include "framework/animation/CTweenTransitions.h"
#include "framework/animation/IJuggler.h"
#include "framework/displayobj/CLayoutParams.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/stage/IStage.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"

namespace ktvpokerlib {

namespace {

constexpr const char* MARGIN_LEFT = "layout_marginLeft";
constexpr const char* MARGIN_TOP = "layout_marginTop";
constexpr float OFFSET_EXTRA = 0.02f;

} // namespace

CPromoContextDetailsPager::CPromoContextDetailsPager(libzarn::IStage* pStage, Listener fnListener)
    : m_pStage(pStage), m_fnListener(std::move(fnListener))
{
    m_spLifeline->pPager = this;
}

CPromoContextDetailsPager::~CPromoContextDetailsPager()
{
    // The same lock order as in the tween callbacks; the reverse could deadlock with one that is
    // running. A callback still waiting finds pPager null afterwards and returns.
    CKtvStageLock stageLock(m_pStage);
    {
        std::lock_guard<std::recursive_mutex> lock(m_spLifeline->mutex);
        m_spLifeline->pPager = nullptr;
    }
    DropTweens();
}

void CPromoContextDetailsPager::SetStage(libzarn::IStage* pStage)
{
    std::lock_guard<std::recursive_mutex> lock(m_spLifeline->mutex);
    m_pStage = pStage;
}

// Gives the distance that takes the view out of sight, in the unit its margin mode counts in. A
// width of 750 in a viewport 1000 wide gives 0.75 + 0.02 = 0.77; if the left margin counts in
// viewport heights and the height is 500, it gives 1.52. Other margin modes, or a missing object
// or stage, give the default of one whole unit.
float CPromoContextDetailsPager::SlideOffset(libzarn::IDisplayObject* pObject, EMargin eMargin,
                                             libzarn::IStage* pStage)
{
    const bool bTop = eMargin == EMargin::TOP;
    const float fDefault = bTop ? -1.0f : 1.0f;
    libzarn::CLayoutParams* pParams = pObject ? pObject->GetLayoutParams() : nullptr;
    if (!pParams || !pStage)
        return fDefault;
    const int nMode = bTop ? pParams->m_nMarginModeTop : pParams->m_nMarginModeLeft;
    if (nMode != libzarn::CLayoutParams::MARGIN_VIEWPORT_WIDTH && nMode != libzarn::CLayoutParams::MARGIN_VIEWPORT_HEIGHT)
        return fDefault;
    int nWidth = pStage->GetWidth();
    int nHeight = pStage->GetHeight();
    // A layout with a designed aspect ratio is measured against its designed size, not the stage's
    // real one.
    if (pStage->GetLayoutDesignedAspectRatio() > 0.0f) {
        nWidth = pStage->GetLayoutDesignedSize().width;
        nHeight = pStage->GetLayoutDesignedSize().height;
    }
    const int nReference = nMode == libzarn::CLayoutParams::MARGIN_VIEWPORT_WIDTH ? nWidth : nHeight;
    // A minimised stage has no size to move by: the view moves by a whole unit.
    if (nReference <= 0)
        return fDefault;
    const int nExtent = bTop ? pObject->GetHeight() : pObject->GetWidth();
    return static_cast<float>(nExtent) / static_cast<float>(nReference) + OFFSET_EXTRA;
}

void CPromoContextDetailsPager::SetMargin(libzarn::IDisplayObject* pObject, EMargin eMargin, float fValue)
{
    libzarn::CLayoutParams* pParams = pObject ? pObject->GetLayoutParams() : nullptr;
    if (!pParams)
        return;
    switch (eMargin) {
    case EMargin::LEFT:
        pParams->m_fMarginValueLeft = fValue;
        break;
    case EMargin::TOP:
        pParams->m_fMarginValueTop = fValue;
        break;
    case EMargin::RIGHT:
        pParams->m_fMarginValueRight = fValue;
        break;
    case EMargin::BOTTOM:
        pParams->m_fMarginValueBottom = fValue;
        break;
    }
    pParams->m_bRelativeMarginsChanged = true;
    pObject->RequestLayout();
}

std::shared_ptr<libzarn::CTween> CPromoContextDetailsPager::MakeTween(
    const std::shared_ptr<libzarn::IDisplayObject>& spTarget, const char* pszProperty, float fEnd)
{
    auto spTween = std::make_shared<libzarn::CTween>(spTarget, TWEEN_DURATION_MS,
                                                     std::string(libzarn::CTweenTransitions::EASE_OUT_CUBIC.c_str()));
    spTween->Animate(pszProperty, CKtvVariant(fEnd));
    // Steps on the render thread write margins the message thread lays out: under the stage lock.
    spTween->SetWriteLock(m_pStage);
    return spTween;
}

// The finished tween is released before the listener runs, because the listener may start a new
// slide and a later reset would throw away its tween.
void CPromoContextDetailsPager::OnTweenEvent(EEvent eEvent, bool bFlag)
{
    switch (eEvent) {
    case EEvent::PREV_PAGE_COMPLETED:
        m_spPrevTween.reset();
        break;
    case EEvent::NEXT_PAGE_STARTED:
        m_bNextStarted = true;
        break;
    case EEvent::NEXT_PAGE_COMPLETED:
        m_spNextTween.reset();
        break;
    }
    if (m_fnListener)
        m_fnListener(eEvent, bFlag);
}

// Marked as dropped before the release, since the juggler may still hold the tween; its callbacks
// then report nothing. No event is sent.
void CPromoContextDetailsPager::DropTweens()
{
    for (std::shared_ptr<libzarn::CTween>* pTween : {&m_spPrevTween, &m_spNextTween}) {
        if (*pTween)
            (*pTween)->SetDropped(true);
        pTween->reset();
    }
    m_bNextStarted = false;
}

void CPromoContextDetailsPager::Start(libzarn::IJuggler* pJuggler)
{
    // Each callback goes through the lifeline: a tween that outlives the pager calls nobody. A tween that was
    // replaced meanwhile reports nothing either.
    const std::weak_ptr<SLifeline> wpLifeline = m_spLifeline;
    const auto route = [this, wpLifeline](const std::weak_ptr<libzarn::CTween>& wpTween, EEvent eEvent) {
        return [wpLifeline, wpTween, eEvent, this](const CKtvVariant& flag) {
            const std::shared_ptr<SLifeline> spLifeline = wpLifeline.lock();
            if (!spLifeline)
                return;
            // The mutex is held just long enough to read the stage, then released so that the
            // stage lock can be taken first. The pager may go in between, so pPager is tested
            // again before members are used.
            libzarn::IStage* pStage = nullptr;
            {
                std::lock_guard<std::recursive_mutex> lock(spLifeline->mutex);
                if (!spLifeline->pPager)
                    return;
                pStage = m_pStage;
            }
            CKtvStageLock stageLock(pStage);
            std::lock_guard<std::recursive_mutex> lock(spLifeline->mutex);
            const std::shared_ptr<libzarn::CTween> spTween = wpTween.lock();
            if (!spLifeline->pPager || !spTween || spTween->IsDropped())
                return;
            const bool bHeld = spTween == (eEvent == EEvent::PREV_PAGE_COMPLETED ? m_spPrevTween : m_spNextTween);
            if (bHeld)
                OnTweenEvent(eEvent, flag.AsBool());
        };
    };
    // Weak, because a tween that held a shared pointer to itself in its own callback would keep
    // itself alive.
    const std::weak_ptr<libzarn::CTween> wpPrev = m_spPrevTween;
    const std::weak_ptr<libzarn::CTween> wpNext = m_spNextTween;
    // The leaving side gets the opposite flag: a slide to the details reports false here and true
    // for the arriving view.
    if (m_spPrevTween)
        m_spPrevTween->RegisterCompleteCallback(route(wpPrev, EEvent::PREV_PAGE_COMPLETED), CKtvVariant(!m_bNextFlag));
    if (m_spNextTween) {
        m_spNextTween->RegisterStartCallback(route(wpNext, EEvent::NEXT_PAGE_STARTED), CKtvVariant(m_bNextFlag));
        m_spNextTween->RegisterCompleteCallback(route(wpNext, EEvent::NEXT_PAGE_COMPLETED), CKtvVariant(m_bNextFlag));
    }
    if (!pJuggler) {
        // Nothing advances the tweens: the views take their end positions at once.
        FinishNow();
        return;
    }
    if (m_spPrevTween)
        pJuggler->Add(m_spPrevTween);
    if (m_spNextTween)
        pJuggler->Add(m_spNextTween);
}

// The list leaves to the left while the page switch follows from the right by the same distance.
// With an offset of 0.77 the list goes from 0 to -0.77 and the switch from 0.77 to 0. Without a
// list the switch comes in from one whole unit.
void CPromoContextDetailsPager::SlideToDetails(const std::shared_ptr<libzarn::IDisplayObject>& spContext,
                                               const std::shared_ptr<libzarn::IDisplayObject>& spPageSwitch,
                                               libzarn::IJuggler* pJuggler)
{
    DropTweens();
    float fOffset = 1.0f;
    if (spContext) {
        SetMargin(spContext.get(), EMargin::LEFT, 0.0f);
        fOffset = SlideOffset(spContext.get(), EMargin::LEFT, m_pStage);
        m_spPrevTween = MakeTween(spContext, MARGIN_LEFT, -fOffset);
    }
    if (spPageSwitch) {
        // Needed after a slide back to the list, which leaves the switch with a moved top margin.
        SetMargin(spPageSwitch.get(), EMargin::TOP, 0.0f);
        SetMargin(spPageSwitch.get(), EMargin::LEFT, fOffset);
        m_spNextTween = MakeTween(spPageSwitch, MARGIN_LEFT, 0.0f);
    }
    m_bNextFlag = true;
    Start(pJuggler);
}

// Going back runs along the top margin. The list gets its left margin set to 0 first, since the
// slide to the details left it at a negative value.
void CPromoContextDetailsPager::SlideToContext(const std::shared_ptr<libzarn::IDisplayObject>& spContext,
                                               const std::shared_ptr<libzarn::IDisplayObject>& spPageSwitch,
                                               libzarn::IJuggler* pJuggler)
{
    DropTweens();
    float fOffset = -1.0f;
    if (spContext) {
        fOffset = SlideOffset(spContext.get(), EMargin::TOP, m_pStage);
        SetMargin(spContext.get(), EMargin::TOP, -fOffset);
        SetMargin(spContext.get(), EMargin::RIGHT, 0.0f);
        SetMargin(spContext.get(), EMargin::BOTTOM, 0.0f);
        SetMargin(spContext.get(), EMargin::LEFT, 0.0f);
        m_spNextTween = MakeTween(spContext, MARGIN_TOP, 0.0f);
    }
    if (spPageSwitch) {
        SetMargin(spPageSwitch.get(), EMargin::LEFT, 0.0f);
        m_spPrevTween = MakeTween(spPageSwitch, MARGIN_TOP, fOffset);
    }
    m_bNextFlag = false;
    Start(pJuggler);
}

// Ends a slide at once, with its events, so that the owner's state is settled on return. Without a
// slide nothing is reported. The tweens are compared with the members again because a callback may
// already have released or replaced them.
void CPromoContextDetailsPager::FinishNow()
{
    // Held here: a callback drops the member while the tween finishes.
    const std::shared_ptr<libzarn::CTween> spPrev = m_spPrevTween;
    const std::shared_ptr<libzarn::CTween> spNext = m_spNextTween;
    if (spPrev && !spPrev->FinishTweenManually() && spPrev == m_spPrevTween)
        OnTweenEvent(EEvent::PREV_PAGE_COMPLETED, !m_bNextFlag);
    if (spNext && spNext == m_spNextTween) {
        // An arriving view that has not started yet still gets its start event first, because that
        // event is what makes it visible.
        if (!m_bNextStarted)
            OnTweenEvent(EEvent::NEXT_PAGE_STARTED, m_bNextFlag);
        if (!spNext->FinishTweenManually() && spNext == m_spNextTween)
            OnTweenEvent(EEvent::NEXT_PAGE_COMPLETED, m_bNextFlag);
    }
    DropTweens();
}

bool CPromoContextDetailsPager::IsSliding() const { return m_spPrevTween || m_spNextTween; }

int CPromoContextDetailsPager::GetSlotIndex(int nSlot) const
{
    return nSlot >= 0 && nSlot < SLOTS_COUNT ? m_arrSlotIndexes[static_cast<size_t>(nSlot)] : -1;
}

void CPromoContextDetailsPager::BindSlot(int nSlot, int nIndex)
{
    if (nSlot >= 0 && nSlot < SLOTS_COUNT)
        m_arrSlotIndexes[static_cast<size_t>(nSlot)] = nIndex;
}

// Prefers the slot already bound to the index, then one not bound to the current index, then one
// whose page is hidden. With slots on 2 and 3 and 3 current, index 2 gives slot 0 by the first
// rule and index 4 gives slot 0 by the second. Nothing is bound here; the caller does that with
// BindSlot.
int CPromoContextDetailsPager::ChooseSlot(int nIndex, int nCurrentIndex,
                                          const std::function<bool(int)>& fnSlotPageVisible) const
{
    for (int nSlot = 0; nSlot < SLOTS_COUNT; ++nSlot) {
        if (m_arrSlotIndexes[static_cast<size_t>(nSlot)] == nIndex)
            return nSlot;
    }
    if (nCurrentIndex >= 0) {
        for (int nSlot = 0; nSlot < SLOTS_COUNT; ++nSlot) {
            if (m_arrSlotIndexes[static_cast<size_t>(nSlot)] != nCurrentIndex)
                return nSlot;
        }
    }
    // Reached when no page is current, as after a disconnection. Without a visibility function
    // slot 0 is taken; if both pages are visible, the last slot is.
    for (int nSlot = 0; nSlot < SLOTS_COUNT; ++nSlot) {
        if (!fnSlotPageVisible || !fnSlotPageVisible(nSlot))
            return nSlot;
    }
    return SLOTS_COUNT - 1;
}

} // namespace ktvpokerlib
