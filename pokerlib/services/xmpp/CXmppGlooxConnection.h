#pragma once
// The XMPP stream connection: a connect thread that alone drives the library's stream (connect, bounded receives,
// close on request), a send thread that drains the request queue and sends the pings, the ping cycle, the mapping
// of every stream end to a reason, the reconnection policy and the derived state. Create with std::make_shared.

#include <gloox/connectionlistener.h>
#include <gloox/gloox.h>
#include <gloox/eventhandler.h>
#include <gloox/loghandler.h>
#include <gloox/messagehandler.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "pokerlib/services/xmpp/CXmppConnectionBase.h"

namespace gloox {
class Client;
} // namespace gloox

namespace ktvpokerlib {

class CXmppSharedTrustTls;

class CXmppGlooxConnection : public CXmppConnectionBase,
                             private gloox::ConnectionListener,
                             private gloox::MessageHandler,
                             private gloox::EventHandler,
                             private gloox::LogHandler {
public:
    // How long a closing stream may take to send what is still queued (a logout, typically).
    static constexpr int DRAIN_BEFORE_CLOSE_MS = 500;
    // Most records the send thread sends under one hold of the stream lock (the connect thread waits meanwhile).
    static constexpr size_t SEND_BATCH = 32;
    // Longest wait of the connect thread for data once logged in; a close request wakes it at once.
    static constexpr int RECEIVE_STEP_MS = 5000;
    // How long an attempt may take from the TCP connect to the login before it ends as an I/O error.
    static constexpr int LOGIN_TIMEOUT_MS = 20000;

    struct SSendMessageQueueData {
        std::string strBody;
        std::string strTo;
    };

    CXmppGlooxConnection(const SXmppConnectionParams& params, const TKtvString<char>& strName,
                         const std::shared_ptr<IXmppConnection>& spMaster);
    ~CXmppGlooxConnection() override;

    bool Connect() override;
    // Closes the stream (after sending what is queued, within DRAIN_BEFORE_CLOSE_MS) and waits for the close.
    void Disconnect() override;
    bool Destroy() override;
    bool Send(const CKtvObject& request, const TKtvString<char>& strJID) override;
    bool SendPresence(bool bAvailable, const TKtvString<char>& strJID) override;
    // Switching the check off is honoured only in builds made with KTV_POKERLIB_ALLOW_INSECURE_TLS.
    void SetCheckCertificate(bool bCheck) override;
    void SetCACert(const TKtvString<char>& strPath) override;
    void OnAppResumeEventHandler(libzarn::IEvent* pEvent) override;
    void Reconnect(const CKtvVariant& payload) override;
    void Ping(const CKtvVariant& payload) override;
    void Pong() override;
    void OnPingTimedOut(const CKtvVariant& payload) override;

    // A monitor so set opens its stream only once its master has logged in (its TLS and SASL login then do not run
    // beside the master's); by default once the master's stream is up.
    void SetAwaitMastersLogin(bool bAwait) { m_bAwaitMastersLogin = bAwait; }
    // Schedules the next attempt after the policy's delay; false when the parameters are invalid or destroyed.
    bool InitiateReconnection(uint32_t nDelayMs);
    // Derives the state from the stream and broadcasts a change of state or reason.
    void UpdateState(connection::eDisconnectionReason eReason);
    void ClientLog(const char* pszText) const { WriteLog(pszText); }

    // The login time limit of later attempts, for all connections (tests shorten it); 0 or less restores the default.
    static void SetLoginTimeoutMs(int nTimeoutMs);
    static int GetLoginTimeoutMs();

    bool IsCheckingCertificate() const { return m_bCheckCertificate.load(); }
    bool IsReconnectionPending() const { return m_bReconnectionPending.load(); }
    // A ping went out (or is about to) and its answer is awaited: the time-out call is due.
    bool IsPingOutstanding() const { return HasPendingCall(CALL_PING_TIMEOUT); }

protected:
    // Called on the requesting thread once a ping request is visible to the send thread; nothing by default.
    virtual void OnPingRequested() {}

private:
    // gloox callbacks, all on the connect thread.
    void onConnect() override;
    void onDisconnect(gloox::ConnectionError eError) override;
    bool onTLSConnect(const gloox::CertInfo& info) override;
    void handleMessage(const gloox::Message& message, gloox::MessageSession* pSession) override;
    void handleEvent(const gloox::Event& event) override;
    void handleLog(gloox::LogLevel, gloox::LogArea, const std::string&) override {}

    std::shared_ptr<gloox::Client> CreateGlooxInstance();
    void ConnectThreadFunc(std::shared_ptr<gloox::Client> spClient);
    bool WaitForMaster();
    void SendMessageThreadFunction();
    void SendXmppPing(gloox::Client& client);
    void StartSendThread();
    void StopSendMessageThread(bool bDrainFirst);
    // Asks the connect thread to close the stream and waits until it has ended.
    void DisconnectGloox();
    // Asks the connect thread to close the stream and wakes it from its wait for data.
    void RequestClose();
    // How long the connect thread may wait for data: up to the login deadline until logged in.
    int ReceiveWaitMs(std::chrono::steady_clock::time_point tpLoginDeadline) const;
    // Waits for data on the socket or a wake-up; true when the socket has something to receive.
    bool WaitForData(int nSocket, int nTimeoutMs);
    void JoinConnectThread();
    void JoinThread(std::thread& thread);
    void HandleDisconnect(gloox::ConnectionError eError, gloox::Client& client);
    // Closes a stream that did not reach the login in time and reports it as an I/O error.
    void EndAttemptWithoutLogin(gloox::Client& client, int nTimeoutMs);
    std::shared_ptr<gloox::Client> GetClient() const;
    // The stream's state read under the stream lock.
    gloox::ConnectionState StreamState(gloox::Client& client, bool* pbAuthed = nullptr);
    // The stream lock for the send thread; false when told to stop while waiting.
    bool LockStream();
    void Log(const char* pszFormat, ...) const __attribute__((format(printf, 2, 3)));

    std::atomic<bool> m_bResumed{false};
    std::atomic<bool> m_bAwaitMastersLogin{false};
    std::atomic<bool> m_bCheckCertificate{true};
    std::atomic<bool> m_bReconnectionPending{false};
    std::atomic<bool> m_bCloseRequested{false};
    // Written by RequestClose, read by the connect thread's wait for data (-1 when it could not be made).
    int m_nWakeFd = -1;
    std::atomic<bool> m_bDisconnectReported{false};
    std::atomic<bool> m_bLoggedIn{false}; // the current attempt reached the login
    std::atomic<std::chrono::steady_clock::time_point> m_tpPingSent{};

    // Every use of the library's client is under this lock: receive steps, sends, pings, presences, the close.
    std::recursive_mutex m_mtxGloox;
    std::atomic<bool> m_bStopFlag{false};
    mutable std::mutex m_mtxClient;
    TKtvString<char> m_strCAPath;
    std::shared_ptr<gloox::Client> m_spClient;
    CXmppSharedTrustTls* m_pTls = nullptr; // owned by the client

    // Serialises Connect, Disconnect and Destroy; never taken by the connection's own threads.
    std::recursive_mutex m_mtxOps;
    // Guards the two threads' objects; held only to start a thread or to move one out for joining.
    std::mutex m_mtxThreads;
    std::thread m_connectThread;
    std::thread m_sendThread;

    // Guards the send queue and the send thread's wake-up flags.
    std::mutex m_mtxQueue;
    std::condition_variable m_cvQueue;
    std::condition_variable m_cvDrained;
    std::deque<SSendMessageQueueData> m_dequeSend;
    bool m_bSendReady = false; // from the first login until Destroy
    bool m_bWake = false;
    bool m_bStop = false;
    bool m_bPingRequested = false;
    bool m_bSending = false;
};

} // namespace ktvpokerlib
