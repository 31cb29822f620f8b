#pragma once
// The library's single door to the poker servers: builds the master and monitor connections at login, sends every
// request by logical service key, runs the heartbeat, and turns the master's states into logged-in and
// disconnected messages. Login, logout and destruction come one at a time; requests may come from any thread.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>

#include "framework/window/IWindowMessageCallback.h"
#include "pokerlib/services/xmpp/IXmppConnection.h"
#include "pokerlib/services/xmpp/XmppConnectionStates.h"
#include "shared/variant/CKtvObject.h"
#include "shared/variant/CKtvVariant.h"

namespace libzarn {
class IAnimateable;
class ILibZarneloExternalLog;
} // namespace libzarn

namespace ktvpokerlib {

class CXmppConnectionManager;
class IKtvPokerTokenData;

// Hands the root window's messages to the manager; lets every message pass on. Detach waits for a delivery in
// flight on another thread, so once it returns no delivery can reach the manager any more.
class CXmppConnectionManagerWindowMessageCallback : public libzarn::IWindowMessageCallback {
public:
    explicit CXmppConnectionManagerWindowMessageCallback(CXmppConnectionManager* pManager) : m_pManager(pManager) {}
    int OnMessage(libzarn::IDisplayObject* pSender, int nId, const CKtvVariant& payload) override;
    void Detach();

private:
    std::mutex m_mtxGate;
    std::condition_variable m_cvIdle;
    CXmppConnectionManager* m_pManager;
    int m_nInFlight = 0;
    // The thread delivering, when one is: a detach from inside a delivery cannot wait for itself.
    std::thread::id m_idDelivering;
};

class CXmppConnectionManager {
public:
    static constexpr int32_t DEFAULT_HEARTBEAT_MS = 600000;

    CXmppConnectionManager() = default;
    virtual ~CXmppConnectionManager();
    CXmppConnectionManager(const CXmppConnectionManager&) = delete;
    CXmppConnectionManager& operator=(const CXmppConnectionManager&) = delete;

    virtual void Initialize();
    virtual void Destroy();
    virtual void SetExternalLogger(libzarn::ILibZarneloExternalLog* pLogger) { m_pExternalLog = pLogger; }
    virtual void DisableMonitorConnection(bool bDisable) { m_bMonitorEnabled = !bDisable; }

    void Login();
    void Logout(const CKtvObject* pParams, bool bDestroyConnections);
    bool SendMsg(const CKtvObject& request, const TKtvString<char>& strKey, bool bMonitor);
    connection::eState GetConnectionState(bool bMonitor) const;
    connection::eDisconnectionReason GetDisconnectionReason(bool bMonitor) const;
    // Also starts reading the trust the streams will verify with, so that it is ready before the login's token.
    void SetCAPath(const TKtvString<char>& strPath);
    const TKtvString<char>& GetCAPath() const { return m_strCAPath; }
    bool SendHeartBeat();
    int OnWindowMessageCallback(int nId, const CKtvVariant& payload);
    // A state broadcast of a connection other than the current master (none: nothing is stale).
    bool IsStaleState(const CKtvVariant& payload) const;

    int32_t GetHeartbeatInterval() const { return m_nHeartbeatInterval; }
    // The connection of the kind, or null; a copy taken under the lock.
    std::shared_ptr<IXmppConnection> GetConnection(bool bMonitor) const;
    // The interval in ms for a token's "heartbeat" value in seconds, clamped into int32.
    static int32_t HeartbeatIntervalFrom(const CKtvVariant* pSeconds);

private:
    static std::shared_ptr<IKtvPokerTokenData> LookUpTokenData();
    void StopHeartbeat();
    void OnSessionLimitNotice(const CKtvVariant& record);

    struct SHeartbeatGuard {
        explicit SHeartbeatGuard(CXmppConnectionManager* p) : pManager(p) {}
        std::mutex mtx;
        CXmppConnectionManager* pManager;
    };

    std::shared_ptr<SHeartbeatGuard> m_spGuard = std::make_shared<SHeartbeatGuard>(this);
    mutable std::mutex m_mtxConnections;
    std::shared_ptr<IXmppConnection> m_spMaster;
    std::shared_ptr<IXmppConnection> m_spMonitor;
    TKtvString<char> m_strCAPath;
    libzarn::ILibZarneloExternalLog* m_pExternalLog = nullptr;
    std::mutex m_mtxHeartbeat;
    std::shared_ptr<libzarn::IAnimateable> m_spHeartbeat;
    std::atomic<int32_t> m_nHeartbeatInterval{DEFAULT_HEARTBEAT_MS};
    bool m_bMonitorEnabled = true;
    std::atomic<connection::eDisconnectionReason> m_ePendingReason{connection::REASON_OK};
    std::shared_ptr<CXmppConnectionManagerWindowMessageCallback> m_spCallback;
    bool m_bCallbackRegistered = false;
    std::atomic<bool> m_bDestroyed{false};
};

} // namespace ktvpokerlib
