#pragma once
// The stage a view lives on, held weakly and guarded for any thread: a view that outlives its stage, or is
// destroyed while the stage goes, finds it gone and leaves it alone. A stage that is not a shared stage is none.

#include <memory>
#include <mutex>

namespace libzarn {
class IStage;
}

namespace ktvpokerlib {

class CKtvWeakStage {
public:
    void Set(libzarn::IStage* pStage);
    // The stage, kept alive for as long as the caller holds it; empty once it is gone or while it is being deleted.
    std::shared_ptr<libzarn::IStage> Lock() const;

private:
    mutable std::mutex m_mutex;
    std::weak_ptr<libzarn::IStage> m_wpStage;
};

} // namespace ktvpokerlib
