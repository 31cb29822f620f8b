// A view's stage held weakly: set from the stage's own weak reference, locked under a mutex.

#include "pokerlib/ui/controls/CKtvWeakStage.h"

#include "framework/stage/CStage.h"

namespace ktvpokerlib {

void CKtvWeakStage::Set(libzarn::IStage* pStage)
{
    auto* pShared = dynamic_cast<libzarn::CStage*>(pStage);
    std::weak_ptr<libzarn::IStage> wpStage = pShared ? pShared->weak_from_this() : std::weak_ptr<libzarn::IStage>();
    std::lock_guard<std::mutex> lock(m_mutex);
    m_wpStage = std::move(wpStage);
}

std::shared_ptr<libzarn::IStage> CKtvWeakStage::Lock() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_wpStage.lock();
}

} // namespace ktvpokerlib
