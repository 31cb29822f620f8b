#include "framework/displayobj/CLiveStage.h"

#include "framework/stage/CStageLockScope.h"
#include "framework/stage/IStage.h"

namespace libzarn {

void CLiveStage::Set(IStage* stage)
{
    std::weak_ptr<IStage> wpStage = stage ? stage->GetWeakStage() : std::weak_ptr<IStage>();
    std::lock_guard<std::mutex> lock(m_mtx);
    m_wpStage.swap(wpStage);
}

std::shared_ptr<IStage> CLiveStage::Lock() const
{
    std::lock_guard<std::mutex> lock(m_mtx);
    return m_wpStage.lock();
}

void CLiveStage::TakeOn(std::atomic<bool>& bPending, const TKtvAtomicPtr<IStage>& current,
                        const std::function<void(IStage*)>& fnTake) const
{
    for (int attempt = 0; attempt < 4; ++attempt) {
        if (std::shared_ptr<IStage> stage = Lock()) {
            CStageLockScope lock(stage.get());
            if (current != stage.get())
                continue;
            bPending = false;
            fnTake(stage.get());
            return;
        }
        bPending = true;
        // Joined a stage since it was looked at: that stage's lock is taken after all.
        if (!Lock())
            return;
    }
    bPending = true;
}

} // namespace libzarn
