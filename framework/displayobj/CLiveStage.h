#pragma once
// A display object's weak hold on the stage it is on, for words that arrive on other threads: it answers the
// stage while the stage lives and nothing once its destruction has begun, so no caller reaches a stage going away.

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>

#include "shared/sync/TKtvAtomicPtr.h"

namespace libzarn {

class IStage;

class CLiveStage {
public:
    // Follows the stage the object joined (null when it left every stage). The stage's thread.
    void Set(IStage* stage);
    // The stage while it lives, held for the caller's use; null off every stage or once the stage is going.
    // Any thread.
    std::shared_ptr<IStage> Lock() const;
    // Runs fnTake under the lock of the living stage the object is on (current: the object's own stage pointer,
    // which tells whether it moved meanwhile; an object moving is followed a few times) and lowers bPending. Off
    // every stage, or on one that is going, nothing guards the object: bPending is raised instead, for the object
    // to take the word as it joins a stage. Any thread.
    void TakeOn(std::atomic<bool>& bPending, const TKtvAtomicPtr<IStage>& current,
                const std::function<void(IStage*)>& fnTake) const;

private:
    mutable std::mutex m_mtx;
    std::weak_ptr<IStage> m_wpStage;
};

} // namespace libzarn
