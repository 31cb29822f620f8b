/*
 * Moves one button by a tween or at once, keeping at most one tween of its own. GlideTo and JumpTo
 * call Stop before they set a new target, so an old tween cannot go on writing positions. Stop
 * removes the tween only from the juggler it is given, so callers must pass the same one each
 * time.
 */
#include "pokerlib/table/seats/CKtvDealerButtonGlide.h"

#include <utility>

#include "framework/animation/CTween.h"
#include "framework/animation/CTweenTransitions.h"
#include "framework/animation/IJuggler.h"
#include "framework/displayobj/IDisplayObject.h"

namespace ktvpokerlib {

CKtvDealerButtonGlide::CKtvDealerButtonGlide(std::shared_ptr<libzarn::IDisplayObject> spButton, long long nDurationMs)
    : m_spButton(std::move(spButton)), m_nDurationMs(nDurationMs)
{
}

// The juggler holds its tweens weakly: the glide's tween ends with the glide.
CKtvDealerButtonGlide::~CKtvDealerButtonGlide() = default;

bool CKtvDealerButtonGlide::IsGliding(libzarn::IJuggler* pJuggler) const
{
    // The pointer outlives a finished tween, so the juggler must confirm that it still runs.
    return m_spTween && pJuggler && pJuggler->Holds(m_spTween);
}

void CKtvDealerButtonGlide::GlideTo(const libzarn::TPoint<int>& ptTarget, libzarn::IJuggler* pJuggler,
                                    libzarn::IDisplayObject* pWriteLockOwner)
{
    if (!m_spButton || !pJuggler)
        return;
    // m_ptTarget counts only during a glide: a stopped one leaves a target the button may never
    // have reached.
    if (IsGliding(pJuggler) ? ptTarget == m_ptTarget : m_spButton->GetPos() == ptTarget)
        return;
    Stop(pJuggler);
    m_ptTarget = ptTarget;
    m_spTween =
        std::make_shared<libzarn::CTween>(m_spButton, m_nDurationMs, libzarn::CTweenTransitions::EASE_IN_OUT.c_str());
    m_spTween->MoveTo(ptTarget.x, ptTarget.y);
    m_spTween->SetWriteLock(pWriteLockOwner);
    pJuggler->Add(m_spTween);
}

void CKtvDealerButtonGlide::JumpTo(const libzarn::TPoint<int>& ptTarget, libzarn::IJuggler* pJuggler)
{
    if (!m_spButton)
        return;
    Stop(pJuggler);
    m_ptTarget = ptTarget;
    m_spButton->SetPos(ptTarget.x, ptTarget.y);
}

void CKtvDealerButtonGlide::Stop(libzarn::IJuggler* pJuggler)
{
    if (m_spTween && pJuggler)
        pJuggler->Remove(m_spTween);
    m_spTween.reset();
}

} // namespace ktvpokerlib
