#pragma once
// The juggler of one window: advances its animateables in the order they were taken in, once per frame on the
// render thread. Removal during a pass empties the entry in place and the next pass squeezes the holes out; removal
// from another thread never waits for a running pass.

#include <atomic>
#include <deque>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "framework/events/CEventListener.h"
#include "framework/animation/IJuggler.h"

namespace libzarn {

class CJuggler : public IJuggler {
public:
    CJuggler() = default;
    // Releases entries and queues without detaching listeners (the owner calls Purge first); the links the entries'
    // animateables keep to this juggler are unbound.
    ~CJuggler() override;

    CJuggler(const CJuggler&) = delete;
    CJuggler& operator=(const CJuggler&) = delete;

    void Add(const std::shared_ptr<IAnimateable>& spAnimateable) override;
    // While a pass runs on another thread: whether the object was taken in by that pass and not removed since.
    bool Contains(const std::shared_ptr<IAnimateable>& spAnimateable) override;
    bool Holds(const std::shared_ptr<IAnimateable>& spAnimateable) override;
    // At once when the entries are free (or held by the calling thread, as inside a pass); otherwise queued for
    // the next pass, and the running pass no longer advances the object. A tween whose step is running then is
    // dropped: a step still waiting for the tween's write lock, held by the caller, writes nothing.
    void Remove(const std::shared_ptr<IAnimateable>& spAnimateable) override;
    // The same for every tween of the object: queued while a pass runs on another thread, so a caller holding a
    // stage lock never waits for a pass whose tween waits for that lock.
    void RemoveTweensByObject(IDisplayObject* pDisplayObject) override;
    void Purge() override;
    long long GetElapsedTime() override;
    std::shared_ptr<IAnimateable> DelayCall(const AnimationCallback& func, long long delay,
                                            const CKtvVariant& argument) override;
    std::shared_ptr<IAnimateable> RepeatCall(const AnimationCallback& func, long long interval, int count,
                                             const CKtvVariant& argument) override;

    // One pass: takes in the queued additions, applies the queued removals and advances every entry by ms; whether
    // any step may have changed what a frame draws (a delayed call still counting down has not). Called only by the
    // owning window's render thread.
    bool AdvanceTime(long long ms);

    // Tests: every entry listens for its animateable's leave event, as for an animateable without a link, the
    // path the links are checked against.
    static void UseLeaveListeners(bool bListeners) { ms_bLeaveListeners = bListeners; }

private:
    // The animateable, and the listener for its leave when it has no link bound to this juggler.
    using Entry = std::pair<std::weak_ptr<IAnimateable>, std::shared_ptr<CEventListener>>;

    void AddInternal(const std::shared_ptr<IAnimateable>& spAnimateable);
    void RemoveInternal(const std::shared_ptr<IAnimateable>& spAnimateable);
    void AddToRemoveQueue(const std::shared_ptr<IAnimateable>& spAnimateable);
    // Whether the object is among the latest queued by Add; the addition queue's lock is held.
    bool IsRecentlyQueued(const std::shared_ptr<IAnimateable>& spAnimateable) const;
    // Takes in the animateables queued by Add, in order.
    void ProcessAddQueue();
    void ProcessRemoveQueue();
    // Under the removal queue's lock: marks the object as stepping, unless a queued removal covers it (false).
    bool BeginStep(const std::shared_ptr<IAnimateable>& spAnimateable);
    void EndStep();
    // Whether a queued removal covers the object; the removal queue's lock is held.
    bool IsQueuedForRemoval(IAnimateable* pAnimateable) const;
    // Drops the stepping tween when a queued removal now covers it; the removal queue's lock is held.
    void DropSteppingIfRemoved();
    // Counts the removals queued once a queue changed; the removal queue's lock is held.
    void CountQueuedRemovals();
    // Empties the entries of the tweens of the objects queued by RemoveTweensByObject.
    void ApplyQueuedTargetRemovals();
    // Detaches the entry's removal listener and empties both members; the hole stays until the next pass.
    void ClearEntry(Entry& entry, const std::shared_ptr<IAnimateable>& spAnimateable);

    std::vector<Entry> m_vecEntries;
    std::atomic<long long> m_llElapsedTime{0};
    std::deque<std::weak_ptr<IAnimateable>> m_dequeAdd;
    std::deque<std::weak_ptr<IAnimateable>> m_dequeRemove;
    // Objects whose tweens are to go, compared by address only, and the object the pass is advancing; both under
    // m_mtxRemoveQueue. The stepping object is kept alive by the pass while it is set.
    std::vector<IDisplayObject*> m_vecRemoveTargets;
    // Written by the pass alone; read under m_mtxRemoveQueue by a removal, which then makes the stepping tween
    // drop. A pass sets it before it reads m_nQueuedRemovals and a removal counts itself before it reads it, so
    // one of the two always sees the other; the pass waits for the queue's lock only when a removal is queued.
    std::atomic<IAnimateable*> m_pStepping{nullptr};
    // The sizes of m_dequeAdd, and of m_dequeRemove and m_vecRemoveTargets together, changed under their queue's
    // lock: a pass over empty queues (nearly every pass) takes neither lock.
    std::atomic<size_t> m_nQueuedAdditions{0};
    std::atomic<size_t> m_nQueuedRemovals{0};
    // Whether the entries changed since m_vecPassMembers was copied from them; under m_mtxEntries.
    bool m_bPassMembersStale = true;
    // The entries the last pass began with, for Contains during a pass; under m_mtxRemoveQueue.
    std::vector<std::weak_ptr<IAnimateable>> m_vecPassMembers;
    std::recursive_mutex m_mtxAddQueue;
    std::recursive_mutex m_mtxRemoveQueue;
    std::recursive_mutex m_mtxEntries;
    static inline std::atomic<bool> ms_bLeaveListeners{false};
};

} // namespace libzarn
