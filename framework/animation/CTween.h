#pragma once
// Moves named properties of one display object from their values at the first step to target values along an
// easing curve, with delay, repeats and yo-yo; the target is held weakly, so a destroyed target ends the tween.

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "framework/events/CEventDispatcher.h"
#include "framework/animation/CTweenTransitions.h"
#include "framework/animation/CJugglerLink.h"
#include "framework/animation/IAnimateable.h"
#include "shared/variant/CKtvVariant.h"
#include "shared/text/TKtvString.h"

namespace libzarn {

class IDisplayObject;

class CTween : public CEventDispatcher, public IAnimateable {
public:
    CTween(const std::shared_ptr<IDisplayObject>& spTarget, long long totalTime,
           const std::string& transition = CTweenTransitions::LINEAR);
    ~CTween() override = default;

    // One step of ms milliseconds; ends a cycle, repeats or completes as the time runs out.
    void AdvanceTime(long long ms) override;
    CJugglerLink* GetJugglerLink() override { return &m_jugglerLink; }
    // Makes the tween new: target, time (at least 1 ms) and easing; properties, callbacks and counters cleared.
    virtual void Reset(const std::shared_ptr<IDisplayObject>& spTarget, long long totalTime,
                       const std::string& transition = CTweenTransitions::LINEAR);
    // Forgets the properties and rewinds; delay, reverse, easing and callbacks stay.
    virtual void ClearAnimates();
    // Adds a property to move to endValue; nothing when the target is gone.
    virtual void Animate(const TKtvString<char>& name, const CKtvVariant& endValue);
    virtual void ScaleTo(double scale);
    virtual void MoveTo(double x, double y);
    virtual void FadeTo(double alpha);
    // Shifts the clock by the change of the delay: a fresh tween starts at minus the delay.
    virtual void SetDelay(long long delay);
    // n cycles in all; 0 for ever; a negative count behaves like 1.
    virtual void SetRepeatCount(int count);
    // Every second cycle runs backwards.
    virtual void SetReverse(bool bReverse);
    virtual long long GetDelay() const;
    virtual long long GetTotalTime() const;
    virtual std::shared_ptr<IDisplayObject> GetTarget() const;
    // Whether the tween was given the object at this address as its target, alive or gone; safe on any thread.
    bool Targets(const IDisplayObject* pDisplayObject) const;
    virtual bool IsComplete() const;
    virtual void RegisterStartCallback(const AnimationCallback& func, const CKtvVariant& argument);
    virtual void RegisterUpdateCallback(const AnimationCallback& func, const CKtvVariant& argument);
    virtual void RegisterRepeatCallback(const AnimationCallback& func, const CKtvVariant& argument);
    virtual void RegisterCompleteCallback(const AnimationCallback& func, const CKtvVariant& argument);
    // Jumps to the end values and completes; false when the target is gone or the tween already complete.
    virtual bool FinishTweenManually();
    // Reads and writes the target's properties under this object's lock, taken before the tween's own: given the
    // target's stage, a step on the render thread never races the message thread's work on the same tree. Null
    // for no lock. An owner held by shared pointers is watched: once it is gone the tween leaves its juggler
    // without writing or calling back, and a step holds it while it runs; any other owner must outlive the
    // tween's run. Reset keeps it.
    void SetWriteLock(IDisplayObject* pLockOwner);
    // A dropped tween steps no more: a step already waiting for the write lock writes nothing once it has it, and
    // no callback runs. The juggler drops a tween removed on another thread while its step runs; Reset and the
    // juggler's next intake of the tween undo it.
    void SetDropped(bool bDropped);
    bool IsDropped() const;

private:
    CJugglerLink m_jugglerLink;
    // Whether the running cycle is the last one (a negative count counts as 1); under the tween's lock.
    bool IsLastCycle() const { return m_nRepeatCount == 1 || m_nRepeatCount < 0; }
    // The write lock's owner; when shared pointers hold it, a weak reference to it as well.
    struct SWriteLockOwner {
        IDisplayObject* pOwner = nullptr;
        std::weak_ptr<const void> wpOwner;
        bool bWatched = false;
    };
    // What one step found: the time before it, the time its cycle had left, the start callback to call when the
    // step began the first cycle and the write lock's owner, held when watched (read with the clock); once the
    // properties are written, the update callback and whether the cycle ended, read under the same lock.
    struct SStep {
        long long previous = 0;
        long long remaining = 0;
        AnimationCallback fnStart;
        CKtvVariant varStartArgs;
        IDisplayObject* pOwner = nullptr;
        std::shared_ptr<const void> spOwner;
        bool bOwnerWatched = false;
        AnimationCallback fnUpdate;
        CKtvVariant varUpdateArgs;
        bool bCycleEnded = false;
    };
    // Moves the clock by ms under the tween's lock; false when the tween is finished or still in its delay.
    bool MoveClock(long long ms, SStep& step);
    enum class EUpdate { WRITTEN, TARGET_GONE, DROPPED, LOCK_OWNER_GONE };
    // Sets every property to its eased value at the current time, unless the target is gone or the tween dropped;
    // once written, reads the step's update callback and cycle end under the same lock.
    EUpdate UpdateProperties(SStep& step);
    // Reads the write lock's owner into the step; under the tween's lock.
    void ReadOwner(SStep& step) const;
    // Reads the update callback and whether the step ended its cycle; under the tween's lock.
    void ReadStepEnd(SStep& step) const;
    // At the end of a cycle: completes the tween on its last cycle (true), otherwise starts the next one.
    bool EndCycle();
    // Copies the complete callback, asks the juggler to let go and calls the copy, which may reuse the tween.
    void CompleteTween();

    std::weak_ptr<IDisplayObject> m_wpTarget;
    std::atomic<const IDisplayObject*> m_pTargetAddress{nullptr};
    SWriteLockOwner WriteLockOwner() const;
    // True when the write lock is already pLockOwner's and pLockOwner still lives.
    bool HasLiveWriteLockOwner(const IDisplayObject* pLockOwner) const;
    std::atomic<bool> m_bDropped{false};
    // Guards everything below: the message thread sets a tween up or resets it while the render thread's
    // juggler steps it. Never held while a callback runs or while the write lock is taken.
    mutable std::recursive_mutex m_mtxProperties;
    SWriteLockOwner m_writeLockOwner;
    long long m_llTotalTime = 1;
    long long m_llCurrentTime = 0;
    long long m_llDelay = 0;
    bool m_bRoundValues = false;
    int m_nRepeatCount = 1;
    long long m_llRepeatDelay = 0;
    bool m_bReverse = false;
    int m_nCurrentCycle = -1;
    CTweenTransitions::TransitionFunc m_fnTransition;
    std::string m_strTransitionName;  // the name m_fnTransition was looked up under
    uint64_t m_uTransitionTable = 0;  // the registry's count then; 0 before any look-up
    std::vector<TKtvString<char>> m_vecProperties;
    std::vector<CKtvVariant> m_vecStartValues;
    std::vector<CKtvVariant> m_vecEndValues;
    AnimationCallback m_fnStart;
    AnimationCallback m_fnUpdate;
    AnimationCallback m_fnRepeat;
    AnimationCallback m_fnComplete;
    CKtvVariant m_varStartArgs;
    CKtvVariant m_varUpdateArgs;
    CKtvVariant m_varRepeatArgs;
    CKtvVariant m_varCompleteArgs;
};

} // namespace libzarn
