#pragma once
// CHttpListenerPoolService: the pool of HTTP listeners behind all HTTP traffic of the library. It lends only idle
// listeners nobody else holds, resets them outside its lock, and keeps them until every lent one is back.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "pokerlib/services/http/IHttpListenerPoolService.h"

namespace ktvpokerlib {

class CPooledHttpListener;

class CHttpListenerPoolService : public IHttpListenerPoolService {
public:
    // Listeners created at initialisation and at each growth unless the configuration says otherwise.
    static constexpr uint64_t kDefaultPoolSize = 10;
    // The largest batch a configuration may ask for; larger values are cut to it.
    static constexpr uint64_t kMaxPoolSize = 256;

    CHttpListenerPoolService();
    ~CHttpListenerPoolService() override;
    CHttpListenerPoolService(const CHttpListenerPoolService&) = delete;
    CHttpListenerPoolService& operator=(const CHttpListenerPoolService&) = delete;

    int OnMessage(libzarn::IDisplayObject* pSender, int nId, const CKtvVariant& data) override;
    // Reads the "httpoolservice" block ("initialPoolSize", "forceIPv4", "forceIPv6") and fills the pool; only the
    // first call does anything.
    bool InitializeService(const CKtvVariant& config) override;
    // Aborts every transfer, resets and releases the listeners that are back; lent ones are kept until the end.
    void DestroyService() override;
    bool StartService() override;
    // Aborts every listener's transfer; answers whether the pool was initialised.
    bool StopService() override;

    std::shared_ptr<CKtvHttpListener2> GetHttpListener() override;
    void SetUserAgent(const TKtvString<char>& strUserAgent) override;
    bool GetForceIPv4() const override { return m_bForceIPv4.load(); }
    void SetForceIPv4(bool bForce) override { m_bForceIPv4.store(bForce); }
    bool GetForceIPv6() const override { return m_bForceIPv6.load(); }
    void SetForceIPv6(bool bForce) override { m_bForceIPv6.store(bForce); }
    void IncreasePoolSize(uint64_t ullCount) override;

    // Waits until the listeners whose last owner let them go inside their own callback have ended (they end on a
    // thread of their own); false after the time-out. For the application's exit and for tests.
    static bool WaitForReleasedListeners(std::chrono::milliseconds timeout);

    // Observers for the owner and tests.
    size_t GetPoolSize() const;
    uint64_t GetConfiguredPoolSize() const;
    bool IsStarted() const;
    // Whether that listener is one of the pool's (lent or not).
    bool Owns(const CKtvHttpListener2* pListener) const;

private:
    class CEntry;
    using EntryPtr = std::shared_ptr<CEntry>;
    static void Release(EntryPtr&& spEntry);

    mutable std::recursive_mutex m_mutex;
    bool m_bStarted = false;
    uint64_t m_ullPoolSize = kDefaultPoolSize;
    std::vector<EntryPtr> m_vecListeners;
    // Listeners still lent when the pool was destroyed; let go in the destructor.
    std::vector<EntryPtr> m_vecRetired;
    TKtvString<char> m_strUserAgent;
    std::atomic<bool> m_bForceIPv4{false};
    std::atomic<bool> m_bForceIPv6{false};
};

} // namespace ktvpokerlib
