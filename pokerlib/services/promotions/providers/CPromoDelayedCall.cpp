/*
 * Runs a delayed callback only while the generation number it was armed with is still current. Arm
 * and Cancel both raise that number, and the scheduled lambda compares it with its captured copy
 * before calling out. The lambda holds the shared block weakly, so a call that comes after the
 * owner is gone does nothing.
 */
#include "pokerlib/services/promotions/providers/CPromoDelayedCall.h"

#include "framework/animation/IAnimateable.h"
#include "pokerlib/db/CKtvPokerDBScheduler.h"

namespace ktvpokerlib {

CPromoDelayedCall::CPromoDelayedCall() : m_spShared(std::make_shared<SShared>()) {}

CPromoDelayedCall::~CPromoDelayedCall() { Cancel(true); }

void CPromoDelayedCall::Arm(long long llDelayMs, std::function<void()> fnCall)
{
    const uint64_t ullGeneration = ++m_spShared->ullGeneration;
    std::weak_ptr<SShared> wpShared = m_spShared;
    auto fnRun = [wpShared, ullGeneration, fnCall = std::move(fnCall)](const CKtvVariant&) {
        const std::shared_ptr<SShared> spShared = wpShared.lock();
        if (!spShared)
            return;
        // Held through the callback so that Cancel(true) can wait for it; being recursive, it also
        // lets the callback cancel its own object.
        std::lock_guard running(spShared->mutexRunning);
        if (spShared->ullGeneration.load() != ullGeneration)
            return;
        // Marked before the callback runs, so IsArmed is already false inside it.
        spShared->ullFired.store(ullGeneration);
        fnCall();
    };
    std::shared_ptr<libzarn::IAnimateable> spCall = CKtvPokerDBScheduler::DelayCall(fnRun, llDelayMs);
    std::lock_guard lock(m_mutexHandle);
    // The generation may have moved on while the call was made: a later Arm or Cancel wins.
    if (m_spShared->ullGeneration.load() != ullGeneration)
        return;
    m_spHandle = std::move(spCall);
    m_ullArmedGeneration = ullGeneration;
}

void CPromoDelayedCall::Cancel(bool bWait)
{
    ++m_spShared->ullGeneration;
    std::shared_ptr<libzarn::IAnimateable> spDropped;
    {
        std::lock_guard lock(m_mutexHandle);
        spDropped = std::move(m_spHandle);
        m_ullArmedGeneration = 0;
    }
    // Released outside the handle lock, so that no destructor runs under it.
    spDropped.reset();
    if (bWait) {
        std::lock_guard running(m_spShared->mutexRunning);
    }
}

bool CPromoDelayedCall::IsArmed() const
{
    std::lock_guard lock(m_mutexHandle);
    return m_spHandle && m_ullArmedGeneration == m_spShared->ullGeneration.load() &&
           m_spShared->ullFired.load() != m_ullArmedGeneration;
}

} // namespace ktvpokerlib
