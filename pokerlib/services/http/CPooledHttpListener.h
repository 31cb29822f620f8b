#pragma once
// CPooledHttpListener: the pool's HTTP listener. It marks the thread running one of its callbacks, so the pool can
// tell a borrower's own listener and listeners still inside a callback, and notes whether a borrower changed it.

#include <atomic>

#include "shared/http/CKtvHttpListener2.h"

namespace ktvpokerlib {

class CPooledHttpListener : public CKtvHttpListener2 {
public:
    CPooledHttpListener() = default;
    // Waits for the worker first: a callback still running on it leaves its scope through this part's members.
    ~CPooledHttpListener() override;

    bool SetHttpRequestCompleteCallback(CompleteCallback const& fn) override;
    bool SetHttpRequestErrorCallback(ErrorCallback const& fn) override;
    bool SetHttpRequestProgressCallback(ProgressCallback const& fn) override;
    void Reset() override;
    bool SetTimeoutValue(long lSeconds) override;
    bool SetStallTimeoutValue(long lSeconds) override;
    bool SetTransferTimeoutValue(long lSeconds) override;
    bool SetFailOnError(bool bFailOnError) override;
    bool SetUserAgent(TKtvString<char> const& strUserAgent) override;
    bool CheckConnection(TKtvString<char> const& strUrl) override;
    bool HttpGet(TKtvString<char> const& strUrl, CKtvParameterSet const* pParams = nullptr,
                 std::vector<TKtvString<char>> const* pHeaders = nullptr) override;
    bool HttpPost(TKtvString<char> const& strUrl, CKtvParameterSet const* pParams,
                  std::vector<TKtvString<char>> const* pHeaders = nullptr) override;
    bool HttpPost(TKtvString<char> const& strUrl, TKtvString<char> const& strBody,
                  std::vector<TKtvString<char>> const* pHeaders = nullptr) override;
    bool HttpHead(TKtvString<char> const& strUrl, std::vector<TKtvString<char>> const* pHeaders = nullptr) override;
    bool HttpDownloadBuffer(TKtvString<char> const& strUrl,
                            std::vector<TKtvString<char>> const* pHeaders = nullptr) override;
    bool HttpDownloadFile(TKtvString<char> const& strUrl, TKtvString<char> const& strFile,
                          long long llMaxBytes = 0) override;
    bool ResumeDownloadFile(TKtvString<char> const& strUrl, TKtvString<char> const& strFile,
                            long long llMaxBytes = 0) override;

    // Whether anything but the pool touched the listener since its last reset (a reset is then due before lending).
    bool IsDirty() const { return m_bDirty.load(std::memory_order_acquire); }
    void SetForceIPv4(bool bForce) override;
    void SetForceIPv6(bool bForce) override;

    // The pool's own settings, which leave the listener clean; applied only when they differ from the last ones.
    // The pool calls it under its lock.
    void ApplyPoolSettings(TKtvString<char> const& strUserAgent, bool bForceIPv4, bool bForceIPv6);

    // True while one of this listener's callbacks runs (on its worker thread).
    bool IsInCallback() const { return m_nInCallback.load(std::memory_order_acquire) > 0; }
    // The pooled listener whose callback the calling thread is running, or null.
    static const CPooledHttpListener* CurrentCallbackListener();

private:
    class CCallbackScope;
    void MarkDirty() { m_bDirty.store(true, std::memory_order_release); }
    std::atomic<int> m_nInCallback{0};
    std::atomic<bool> m_bDirty{false};
    // What the pool last applied (under the pool's lock); a borrower's own setting or a reset forgets it.
    std::atomic<bool> m_bPoolSettingsKnown{false};
    TKtvString<char> m_strPoolUserAgent;
    bool m_bPoolForceIPv4 = false;
    bool m_bPoolForceIPv6 = false;
};

} // namespace ktvpokerlib
