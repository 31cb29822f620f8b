#include "framework/animation/CTween.h"

#include <algorithm>
#include <cmath>

#include "framework/displayobj/CDisplayObject.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/stage/IStage.h"

namespace libzarn {

namespace {

// Holds an object's lock for a scope; a null object is no lock.
class CWriteLock {
public:
    explicit CWriteLock(IDisplayObject* pOwner) : m_pOwner(pOwner)
    {
        if (m_pOwner)
            m_pOwner->Lock();
    }
    ~CWriteLock()
    {
        if (m_pOwner)
            m_pOwner->Unlock();
    }
    CWriteLock(const CWriteLock&) = delete;
    CWriteLock& operator=(const CWriteLock&) = delete;

private:
    IDisplayObject* m_pOwner;
};

} // namespace

CTween::CTween(const std::shared_ptr<IDisplayObject>& spTarget, long long totalTime, const std::string& transition)
{
    Reset(spTarget, totalTime, transition);
}

void CTween::Reset(const std::shared_ptr<IDisplayObject>& spTarget, long long totalTime, const std::string& transition)
{
    std::lock_guard<std::recursive_mutex> lock(m_mtxProperties);
    m_bDropped = false;
    m_wpTarget = spTarget;
    m_pTargetAddress = spTarget.get();
    m_llCurrentTime = 0;
    m_llDelay = 0;
    m_llTotalTime = totalTime < 2 ? 1 : totalTime;
    m_bRoundValues = false;
    m_llRepeatDelay = 0;
    m_bReverse = false;
    m_nRepeatCount = 1;
    m_nCurrentCycle = -1;
    // A restart with the easing it had keeps the function it looked up, unless the registry changed since.
    const uint64_t uTable = CTweenTransitions::TableChanges();
    if (uTable != m_uTransitionTable || transition != m_strTransitionName) {
        m_fnTransition = CTweenTransitions::GetTransition(transition);
        m_strTransitionName = transition;
        m_uTransitionTable = uTable;
    }
    m_vecProperties.clear();
    m_vecStartValues.clear();
    m_vecEndValues.clear();
    m_fnStart = nullptr;
    m_fnUpdate = nullptr;
    m_fnRepeat = nullptr;
    m_fnComplete = nullptr;
    m_varStartArgs.Clear();
    m_varUpdateArgs.Clear();
    m_varRepeatArgs.Clear();
    m_varCompleteArgs.Clear();
}

void CTween::ClearAnimates()
{
    std::lock_guard<std::recursive_mutex> lock(m_mtxProperties);
    m_llCurrentTime = 0;
    m_nCurrentCycle = -1;
    m_nRepeatCount = 1;
    m_vecProperties.clear();
    m_vecStartValues.clear();
    m_vecEndValues.clear();
}

void CTween::Animate(const TKtvString<char>& name, const CKtvVariant& endValue)
{
    std::lock_guard<std::recursive_mutex> lock(m_mtxProperties);
    if (m_wpTarget.expired())
        return;
    m_vecProperties.push_back(name);
    m_vecStartValues.emplace_back();
    m_vecEndValues.push_back(endValue);
}

void CTween::ScaleTo(double scale)
{
    Animate("scalex", CKtvVariant(scale));
    Animate("scaley", CKtvVariant(scale));
}

void CTween::MoveTo(double x, double y)
{
    Animate("x", CKtvVariant(x));
    Animate("y", CKtvVariant(y));
}

void CTween::FadeTo(double alpha)
{
    Animate("alpha", CKtvVariant(alpha));
}

void CTween::SetDelay(long long delay)
{
    std::lock_guard<std::recursive_mutex> lock(m_mtxProperties);
    m_llCurrentTime = m_llCurrentTime + m_llDelay - delay;
    m_llDelay = delay;
}

void CTween::SetRepeatCount(int count)
{
    std::lock_guard<std::recursive_mutex> lock(m_mtxProperties);
    m_nRepeatCount = count;
}

void CTween::SetReverse(bool bReverse)
{
    std::lock_guard<std::recursive_mutex> lock(m_mtxProperties);
    m_bReverse = bReverse;
}

long long CTween::GetDelay() const
{
    std::lock_guard<std::recursive_mutex> lock(m_mtxProperties);
    return m_llDelay;
}

long long CTween::GetTotalTime() const
{
    std::lock_guard<std::recursive_mutex> lock(m_mtxProperties);
    return m_llTotalTime;
}

std::shared_ptr<IDisplayObject> CTween::GetTarget() const
{
    std::lock_guard<std::recursive_mutex> lock(m_mtxProperties);
    return m_wpTarget.lock();
}

bool CTween::Targets(const IDisplayObject* pDisplayObject) const
{
    return pDisplayObject && m_pTargetAddress.load() == pDisplayObject;
}

bool CTween::IsComplete() const
{
    std::lock_guard<std::recursive_mutex> lock(m_mtxProperties);
    return m_llCurrentTime >= m_llTotalTime && IsLastCycle();
}

void CTween::RegisterStartCallback(const AnimationCallback& func, const CKtvVariant& argument)
{
    std::lock_guard<std::recursive_mutex> lock(m_mtxProperties);
    m_fnStart = func;
    m_varStartArgs = argument;
}

void CTween::RegisterUpdateCallback(const AnimationCallback& func, const CKtvVariant& argument)
{
    std::lock_guard<std::recursive_mutex> lock(m_mtxProperties);
    m_fnUpdate = func;
    m_varUpdateArgs = argument;
}

void CTween::RegisterRepeatCallback(const AnimationCallback& func, const CKtvVariant& argument)
{
    std::lock_guard<std::recursive_mutex> lock(m_mtxProperties);
    m_fnRepeat = func;
    m_varRepeatArgs = argument;
}

void CTween::RegisterCompleteCallback(const AnimationCallback& func, const CKtvVariant& argument)
{
    std::lock_guard<std::recursive_mutex> lock(m_mtxProperties);
    m_fnComplete = func;
    m_varCompleteArgs = argument;
}

void CTween::AdvanceTime(long long ms)
{
    // A step that runs past the end of a cycle spends the rest in the following cycles of the same frame. The
    // clock moves under the tween's lock; the callbacks and the target's write lock are taken without it.
    while (ms != 0) {
        if (m_bDropped)
            return;
        SStep step;
        if (!MoveClock(ms, step))
            return;
        if (step.fnStart) {
            step.spOwner.reset(); // no hold across a callback, and none let go under the properties lock below
            step.fnStart(step.varStartArgs);
            std::lock_guard<std::recursive_mutex> lock(m_mtxProperties);
            ReadOwner(step); // the callback may have given the tween another lock
        }

        const EUpdate update = UpdateProperties(step);
        step.spOwner.reset(); // let go after the write lock, before any callback
        if (update == EUpdate::DROPPED)
            return; // removed while this step waited for the write lock: nothing more of it
        if (update == EUpdate::LOCK_OWNER_GONE) {
            // The tree it moved went with its owner: it leaves the juggler without a callback.
            m_jugglerLink.Leave(*this);
            return;
        }
        if (update == EUpdate::TARGET_GONE) {
            m_jugglerLink.Leave(*this);
            std::lock_guard<std::recursive_mutex> lock(m_mtxProperties);
            ReadStepEnd(step);
        }
        if (step.fnUpdate) {
            step.fnUpdate(step.varUpdateArgs);
            // The callback may have moved the clock (a reset, a finish by hand): the cycle's end is read anew.
            std::lock_guard<std::recursive_mutex> lock(m_mtxProperties);
            step.bCycleEnded = step.previous < m_llTotalTime && m_llCurrentTime >= m_llTotalTime;
        }
        if (step.bCycleEnded && EndCycle())
            return; // completed: time beyond the end is dropped

        // Nothing of this cycle was left to spend (a tween finished by hand and advanced again): stop here
        // rather than spin on a cycle that cannot end.
        if (ms <= step.remaining || step.remaining <= 0)
            return;
        ms -= step.remaining;
    }
}

void CTween::ReadOwner(SStep& step) const
{
    step.pOwner = m_writeLockOwner.pOwner;
    step.bOwnerWatched = m_writeLockOwner.bWatched;
    step.spOwner = m_writeLockOwner.wpOwner.lock();
}

void CTween::ReadStepEnd(SStep& step) const
{
    if (m_fnUpdate) {
        step.fnUpdate = m_fnUpdate;
        step.varUpdateArgs = m_varUpdateArgs;
    }
    step.bCycleEnded = step.previous < m_llTotalTime && m_llCurrentTime >= m_llTotalTime;
}

bool CTween::MoveClock(long long ms, SStep& step)
{
    std::lock_guard<std::recursive_mutex> lock(m_mtxProperties);
    if (IsLastCycle() && m_llCurrentTime == m_llTotalTime)
        return false; // finished
    step.previous = m_llCurrentTime;
    m_llCurrentTime = std::min(step.previous + ms, m_llTotalTime);
    if (m_llCurrentTime <= 0)
        return false; // the delay is still running
    step.remaining = m_llTotalTime - step.previous;
    ReadOwner(step);
    if (m_nCurrentCycle < 0 && step.previous <= 0) {
        ++m_nCurrentCycle;
        step.fnStart = m_fnStart;
        step.varStartArgs = m_varStartArgs;
    }
    return true;
}

namespace {

// A weak reference to an object shared pointers hold, or an empty one.
std::weak_ptr<const void> WeakOwner(IDisplayObject* pOwner)
{
    if (auto* pStage = dynamic_cast<std::enable_shared_from_this<IStage>*>(pOwner))
        return pStage->weak_from_this();
    if (auto* pObject = dynamic_cast<std::enable_shared_from_this<CDisplayObject>*>(pOwner))
        return pObject->weak_from_this();
    return {};
}

} // namespace

void CTween::SetWriteLock(IDisplayObject* pLockOwner)
{
    if (HasLiveWriteLockOwner(pLockOwner))
        return;
    SWriteLockOwner owner;
    owner.pOwner = pLockOwner;
    owner.wpOwner = WeakOwner(pLockOwner);
    owner.bWatched = !owner.wpOwner.expired();
    std::lock_guard<std::recursive_mutex> lock(m_mtxProperties);
    m_writeLockOwner = std::move(owner);
}

bool CTween::HasLiveWriteLockOwner(const IDisplayObject* pLockOwner) const
{
    // A live object is the only one at its address, so its weak reference is the one a fresh look-up would make.
    std::lock_guard<std::recursive_mutex> lock(m_mtxProperties);
    return pLockOwner && m_writeLockOwner.pOwner == pLockOwner && m_writeLockOwner.bWatched &&
           !m_writeLockOwner.wpOwner.expired();
}

CTween::SWriteLockOwner CTween::WriteLockOwner() const
{
    std::lock_guard<std::recursive_mutex> lock(m_mtxProperties);
    return m_writeLockOwner;
}

void CTween::SetDropped(bool bDropped)
{
    m_bDropped = bDropped;
}

bool CTween::IsDropped() const
{
    return m_bDropped;
}

CTween::EUpdate CTween::UpdateProperties(SStep& step)
{
    // The step holds the owner, so it cannot go while its lock is taken; the step lets go after the lock.
    if (step.bOwnerWatched && !step.spOwner)
        return EUpdate::LOCK_OWNER_GONE;
    CWriteLock writeLock(step.pOwner);
    // Checked under the write lock: whoever dropped the tween while holding it has the last word on the target.
    if (m_bDropped)
        return EUpdate::DROPPED;
    std::lock_guard<std::recursive_mutex> lock(m_mtxProperties);
    std::shared_ptr<IDisplayObject> spTarget = m_wpTarget.lock();
    if (!spTarget)
        return EUpdate::TARGET_GONE;
    double t = static_cast<float>(m_llCurrentTime) / static_cast<float>(m_llTotalTime);
    if (m_bReverse && m_nCurrentCycle % 2 == 1)
        t = 1.0 - t; // every second cycle runs backwards
    const double eased = m_fnTransition ? m_fnTransition(t) : t;
    for (size_t i = 0; i < m_vecProperties.size(); ++i) {
        // The start value is the property's value at the first step after the delay.
        if (m_vecStartValues[i].GetType() == CKtvVariant::Type::NONE)
            spTarget->GetPropertyValue(m_vecProperties[i], m_vecStartValues[i]);
        const double start = m_vecStartValues[i].AsDouble();
        double value = eased * (m_vecEndValues[i].AsDouble() - start) + start;
        if (m_bRoundValues)
            value = std::floor(value + 0.5);
        spTarget->SetPropertyValue(m_vecProperties[i], CKtvVariant(value));
    }
    ReadStepEnd(step);
    return EUpdate::WRITTEN;
}

bool CTween::EndCycle()
{
    bool bLast = false;
    AnimationCallback fnRepeat;
    CKtvVariant varRepeatArgs;
    {
        std::lock_guard<std::recursive_mutex> lock(m_mtxProperties);
        bLast = IsLastCycle();
        if (!bLast) {
            m_llCurrentTime = -m_llRepeatDelay;
            ++m_nCurrentCycle;
            if (m_nRepeatCount > 1)
                --m_nRepeatCount;
            fnRepeat = m_fnRepeat;
            varRepeatArgs = m_varRepeatArgs;
        }
    }
    if (bLast) {
        CompleteTween();
        return true;
    }
    if (fnRepeat)
        fnRepeat(varRepeatArgs);
    return false;
}

bool CTween::FinishTweenManually()
{
    std::shared_ptr<IDisplayObject> spTarget = GetTarget();
    if (!spTarget || IsComplete())
        return false;
    {
        const SWriteLockOwner owner = WriteLockOwner();
        const std::shared_ptr<const void> spOwner = owner.wpOwner.lock();
        if (owner.bWatched && !spOwner)
            return false; // its tree went with the lock's owner
        CWriteLock writeLock(owner.pOwner);
        std::lock_guard<std::recursive_mutex> lock(m_mtxProperties);
        const size_t count = std::min(m_vecProperties.size(), m_vecEndValues.size());
        for (size_t i = 0; i < count; ++i)
            spTarget->SetPropertyValue(m_vecProperties[i], m_vecEndValues[i]);
        m_llCurrentTime = m_llTotalTime;
    }
    CompleteTween();
    return true;
}

void CTween::CompleteTween()
{
    AnimationCallback fnComplete;
    CKtvVariant varArgs;
    {
        std::lock_guard<std::recursive_mutex> lock(m_mtxProperties);
        fnComplete = m_fnComplete;
        varArgs = m_varCompleteArgs;
    }
    m_jugglerLink.Leave(*this);
    if (fnComplete)
        fnComplete(varArgs);
}

} // namespace libzarn
