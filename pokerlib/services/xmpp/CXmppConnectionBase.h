#pragma once
// What the master and the monitor connection share: parameters, name, state and reason, auto-presence targets, the
// three pending delayed calls (next ping, ping time-out, reconnection) on the root window's juggler, the ping round
// trips, the application's pause and resume, and the broadcast of every state. Create instances with make_shared.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

#include "pokerlib/services/xmpp/IXmppConnection.h"
#include "pokerlib/services/xmpp/SXmppConnectionParams.h"

class CKtvVariant;

namespace libzarn {
class CEventListener;
class IAnimateable;
class IEvent;
class IJuggler;
} // namespace libzarn

namespace ktvpokerlib {

class CXmppConnectionBase : public IXmppConnection, public std::enable_shared_from_this<CXmppConnectionBase> {
public:
    static constexpr uint32_t MAX_RECONNECTION_TRIES = 20;
    static constexpr int XMPPPING_TMEOUT = 9000; // ms
    static constexpr int PING_INTERVAL = 5000;   // ms
    static constexpr size_t MAX_ROUND_TRIPS = 5;

    // A monitor (secondary) connection when spMaster is not empty; the master is held weakly.
    CXmppConnectionBase(const SXmppConnectionParams& params, const TKtvString<char>& strName,
                        const std::shared_ptr<IXmppConnection>& spMaster);
    ~CXmppConnectionBase() override;

    CXmppConnectionBase(const CXmppConnectionBase&) = delete;
    CXmppConnectionBase& operator=(const CXmppConnectionBase&) = delete;

    // IXmppConnection: the parts every connection shares.
    void Disconnect() override;
    bool Destroy() override;
    void AddAutoPresence(const TKtvString<char>& strJID) override;
    connection::eState GetState() const override { return m_eState.load(); }
    connection::eDisconnectionReason GetDisconnectionReason() const override { return m_eReason.load(); }
    void SetExternalLogger(libzarn::ILibZarneloExternalLog* pLogger) override { m_pExternalLog = pLogger; }

    // Valid parameters and a state of disconnected or reconnecting.
    virtual bool CanConnect();
    virtual bool SendPresence(bool bAvailable, const TKtvString<char>& strJID) = 0;
    // Pause: the paused flag, then Disconnect. Resume: clears the flag (the stream connection reconnects).
    virtual void OnAppPauseEventHandler(libzarn::IEvent* pEvent);
    virtual void OnAppResumeEventHandler(libzarn::IEvent* pEvent);
    // The stream is logged in: the reconnection counter goes to 0 and every auto-presence JID gets "available".
    virtual void OnConnect();
    virtual void Reconnect(const CKtvVariant& payload);
    // The integer average of the stored round trips in ms; 0 without any.
    virtual uint16_t GetAveragePing() const;
    // Bookkeeping of the ping cycle; the stream connection sends the ping and receives the answer.
    virtual void Ping(const CKtvVariant& payload);
    virtual void Pong();
    virtual void OnPingTimedOut(const CKtvVariant& payload);
    uint64_t GetConnectionSerial() const override { return m_nSerial; }
    // Broadcasts {"state", "disconnectionReason", "connectionSerial"} as 108994 (master) or 108995 (monitor) to every window; nothing
    // once destroyed unless forced, and nothing without an initialised boss.
    virtual void BroadcastState(bool bForce);

    const TKtvString<char>& GetName() const { return m_strName; }
    const SXmppConnectionParams& GetParams() const { return m_params; }
    bool IsSecondary() const { return m_bSecondary; }
    bool IsPaused() const { return m_bPaused.load(); }
    bool IsDestroyed() const { return m_bDestroyed.load(); }
    bool IsUserDisconnect() const { return m_bUserDisconnect.load(); }
    uint32_t GetReconnectionCounter() const { return m_nReconnectionCounter.load(); }
    // The stored round trips, newest first.
    std::deque<uint16_t> GetRoundTrips() const;
    std::vector<TKtvString<char>> GetAutoPresenceJIDs() const;

protected:
    enum eDelayedCall { CALL_NEXT_PING = 0, CALL_PING_TIMEOUT = 1, CALL_RECONNECTION = 2, CALL_COUNT = 3 };

    // Schedules the member function after the delay on CXmppScheduler's juggler (the root window's), replacing
    // (so cancelling) the call in the slot. The call holds the connection only weakly. False, nothing scheduled, without a juggler.
    bool Schedule(eDelayedCall eSlot, void (CXmppConnectionBase::*pfnCall)(const CKtvVariant&), long long nDelay);
    void DropCall(eDelayedCall eSlot);
    bool HasPendingCall(eDelayedCall eSlot) const;
    // Puts a round trip at the front of the history, keeping the newest MAX_ROUND_TRIPS.
    void RecordRoundTrip(uint16_t nMilliseconds);
    // Writes "[name] text" to the external log while the parameters are valid.
    void WriteLog(const char* pszText) const;
    // The master connection, or null (also when it has gone).
    std::shared_ptr<IXmppConnection> GetMaster() const { return m_wpMaster.lock(); }

    // State and reason are written only by the stream connection's state update, under m_mtxState.
    std::recursive_mutex m_mtxState;
    std::atomic<connection::eState> m_eState{connection::STATE_DISCONNECTED};
    std::atomic<connection::eDisconnectionReason> m_eReason{connection::REASON_OK};
    std::atomic<uint32_t> m_nReconnectionCounter{0};
    std::atomic<bool> m_bPaused{false};
    std::atomic<bool> m_bPingTimeoutDisconnect{false};
    std::atomic<bool> m_bUserDisconnect{false};
    std::atomic<bool> m_bDestroyed{false};
    // Set by the stream connection whenever a server message arrives.
    std::atomic<std::chrono::steady_clock::time_point> m_tpLastMessage{};

private:
    const TKtvString<char> m_strName;
    const SXmppConnectionParams m_params;
    const std::weak_ptr<IXmppConnection> m_wpMaster;
    const bool m_bSecondary;
    const uint64_t m_nSerial;
    std::shared_ptr<libzarn::CEventListener> m_spPauseListener;
    std::shared_ptr<libzarn::CEventListener> m_spResumeListener;
    std::atomic<libzarn::ILibZarneloExternalLog*> m_pExternalLog{nullptr};

    // Guards the auto-presence list, the delayed-call handles, the ping time and the round trips.
    mutable std::mutex m_mtxData;
    std::vector<TKtvString<char>> m_vecAutoPresence;
    std::shared_ptr<libzarn::IAnimateable> m_aspCalls[CALL_COUNT];
    std::chrono::steady_clock::time_point m_tpPingSent{};
    std::deque<uint16_t> m_dequeRoundTrips;
};

} // namespace ktvpokerlib
