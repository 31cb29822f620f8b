#pragma once
// CPooledHttpListener: the pool's HTTP listener. It marks the thread running one of its callbacks, so the pool can
// tell a borrower's own listener and listeners still inside a callback, and never resets one there.

#include <atomic>

#include "shared/http/CKtvHttpListener2.h"

namespace ktvpokerlib {

class CPooledHttpListener : public CKtvHttpListener2 {
public:
    bool SetHttpRequestCompleteCallback(CompleteCallback const& fn) override;
    bool SetHttpRequestErrorCallback(ErrorCallback const& fn) override;
    bool SetHttpRequestProgressCallback(ProgressCallback const& fn) override;

    // True while one of this listener's callbacks runs (on its worker thread).
    bool IsInCallback() const { return m_nInCallback.load(std::memory_order_acquire) > 0; }
    // The pooled listener whose callback the calling thread is running, or null.
    static const CPooledHttpListener* CurrentCallbackListener();

private:
    class CCallbackScope;
    std::atomic<int> m_nInCallback{0};
};

} // namespace ktvpokerlib
