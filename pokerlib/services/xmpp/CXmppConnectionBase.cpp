/*
 * Keeps the bookkeeping that master and monitor connections share: flags, auto-presence targets,
 * the ping history and one handle per kind of delayed call. Pong arms the next Ping through
 * Schedule, and the derived connection does the sending around these methods. Delayed calls and
 * application events reach the object through its weak self, so the object must be owned by a
 * shared_ptr. The data mutex is not recursive: methods that call DropCall or Schedule do so while
 * not holding it.
 */
#include "pokerlib/services/xmpp/CXmppConnectionBase.h"

#include <algorithm>
#include <atomic>
#include <limits>
#include <utility>

#include "framework/animation/IAnimateable.h"
#include "framework/animation/IJuggler.h"
#include "framework/app/CBoss.h"
#include "framework/base/ILibZarneloExternalLog.h"
#include "framework/events/CEventListener.h"
#include "framework/window/IWindow.h"
#include "framework/window/IWindowsManager.h"
#include "pokerlib/app/PokerLibMessageIds.h"
#include "pokerlib/services/xmpp/CXmppScheduler.h"
#include "shared/variant/CKtvVariant.h"

namespace ktvpokerlib {

namespace {

uint64_t NextConnectionSerial()
{
    // The first serial is 1, so 0 is not handed out at the start and can mean "no serial" to the
    // connection manager.
    static std::atomic<uint64_t> s_nLast{0};
    return ++s_nLast;
}

// An event handler that reaches the connection through its weak self, so that an event dispatched while the
// connection goes finds nothing to call.
template <typename Handler>
std::shared_ptr<libzarn::CEventListener> MakeListener(const char* pszEvent, CXmppConnectionBase* pConnection,
                                                      Handler handler)
{
    return libzarn::CEventListener::Create(pszEvent, [pConnection, handler](libzarn::IEvent* pEvent) {
        if (std::shared_ptr<CXmppConnectionBase> spSelf = pConnection->weak_from_this().lock())
            (spSelf.get()->*handler)(pEvent);
    });
}

} // namespace

CXmppConnectionBase::CXmppConnectionBase(const SXmppConnectionParams& params, const TKtvString<char>& strName,
                                         const std::shared_ptr<IXmppConnection>& spMaster)
    : m_strName(strName), m_params(params), m_wpMaster(spMaster), m_bSecondary(spMaster != nullptr),
      m_nSerial(NextConnectionSerial())
{
    // The listeners look up the weak self when an event arrives, not here: make_shared sets it
    // only after this constructor has returned.
    m_spPauseListener =
        MakeListener(libzarn::CBoss::EVENT_APP_PAUSE, this, &CXmppConnectionBase::OnAppPauseEventHandler);
    m_spResumeListener =
        MakeListener(libzarn::CBoss::EVENT_APP_RESUME, this, &CXmppConnectionBase::OnAppResumeEventHandler);
    if (libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance()) {
        pBoss->AddEventListener(m_spPauseListener);
        pBoss->AddEventListener(m_spResumeListener);
    }
}

CXmppConnectionBase::~CXmppConnectionBase()
{
    if (libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance()) {
        pBoss->RemoveEventListener(m_spPauseListener);
        pBoss->RemoveEventListener(m_spResumeListener);
    }
    std::lock_guard<std::mutex> lock(m_mtxData);
    for (auto& spCall : m_aspCalls)
        spCall.reset();
}

// Drops the pending calls first, so neither a ping nor a scheduled reconnection follows a wanted
// disconnect, then marks the disconnect as the user's.
void CXmppConnectionBase::Disconnect()
{
    DropCall(CALL_NEXT_PING);
    DropCall(CALL_PING_TIMEOUT);
    DropCall(CALL_RECONNECTION);
    m_bUserDisconnect = true;
}

bool CXmppConnectionBase::Destroy()
{
    // The exchange lets exactly one caller through, even when two threads destroy at once; later
    // callers get false and do nothing.
    if (m_bDestroyed.exchange(true))
        return false;
    Disconnect();
    return true;
}

void CXmppConnectionBase::AddAutoPresence(const TKtvString<char>& strJID)
{
    std::lock_guard<std::mutex> lock(m_mtxData);
    m_vecAutoPresence.push_back(strJID);
}

bool CXmppConnectionBase::CanConnect()
{
    // Read once, so both comparisons below judge the same state even if another thread changes it
    // in between.
    const connection::eState eState = GetState();
    return m_params.IsValid() &&
           (eState == connection::STATE_DISCONNECTED || eState == connection::STATE_RECONNECTING);
}

void CXmppConnectionBase::OnAppPauseEventHandler(libzarn::IEvent*)
{
    // Set before Disconnect, so whatever the disconnect sets off already sees the application as
    // paused.
    m_bPaused = true;
    Disconnect();
}

void CXmppConnectionBase::OnAppResumeEventHandler(libzarn::IEvent*)
{
    m_bPaused = false;
}

void CXmppConnectionBase::OnConnect()
{
    m_nReconnectionCounter = 0;
    // Walks a copy of the list, so the data lock is not held while the presences are sent.
    for (const TKtvString<char>& strJID : GetAutoPresenceJIDs())
        SendPresence(true, strJID);
}

// Has the signature that Schedule expects, so a reconnection can be put in a delayed-call slot;
// the payload is not used.
void CXmppConnectionBase::Reconnect(const CKtvVariant&)
{
    Connect();
}

uint16_t CXmppConnectionBase::GetAveragePing() const
{
    std::lock_guard<std::mutex> lock(m_mtxData);
    if (m_dequeRoundTrips.empty())
        return 0;
    // Wider than the entries, as five of 65535 add up to 327675. Round trips of 40, 50 and 61 ms
    // give 151 / 3 = 50.
    uint32_t nSum = 0;
    for (uint16_t nRoundTrip : m_dequeRoundTrips)
        nSum += nRoundTrip;
    return static_cast<uint16_t>(nSum / m_dequeRoundTrips.size());
}

void CXmppConnectionBase::Ping(const CKtvVariant&)
{
    // The slot still holds the handle of the call that may be running right now; dropping it makes
    // HasPendingCall tell the truth. Both drops come before the lock, which DropCall takes itself.
    DropCall(CALL_NEXT_PING);
    DropCall(CALL_PING_TIMEOUT);
    std::lock_guard<std::mutex> lock(m_mtxData);
    m_tpPingSent = std::chrono::steady_clock::now();
}

void CXmppConnectionBase::Pong()
{
    DropCall(CALL_NEXT_PING);
    // An answer proves that the stream is alive, so a reconnection still waiting is no longer
    // wanted.
    DropCall(CALL_RECONNECTION);
    std::chrono::steady_clock::time_point tpSent;
    {
        std::lock_guard<std::mutex> lock(m_mtxData);
        tpSent = m_tpPingSent;
    }
    // Measured on the steady clock, so a change of the system time does not distort it. A result
    // of 70000 ms is stored below as 65535, where a plain cast would give 4464.
    const auto elapsed =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - tpSent);
    // The next ping is due before the answer shows (its time-out gone, its round trip kept): whoever sees the
    // answer sees the next cycle armed.
    Schedule(CALL_NEXT_PING, &CXmppConnectionBase::Ping, PING_INTERVAL);
    DropCall(CALL_PING_TIMEOUT);
    // A round trip longer than the field holds is kept as the longest one, not wrapped into a short one.
    RecordRoundTrip(static_cast<uint16_t>(std::clamp<long long>(elapsed.count(), 0, std::numeric_limits<uint16_t>::max())));
}

void CXmppConnectionBase::OnPingTimedOut(const CKtvVariant&)
{
    DropCall(CALL_NEXT_PING);
    DropCall(CALL_PING_TIMEOUT);
}

void CXmppConnectionBase::BroadcastState(bool bForce)
{
    // Forcing lets a connection that is already marked as destroyed still announce a last state.
    if (!bForce && m_bDestroyed)
        return;
    CKtvVariant payload;
    payload.AddToMap("state", static_cast<int>(GetState()));
    payload.AddToMap("disconnectionReason", static_cast<int>(GetDisconnectionReason()));
    payload.AddToMap("connectionSerial", m_nSerial);
    // The monitor's message id directly follows the master's.
    const int nId = ZRM_KTVPOKERLIB_XMPP_MASTER_CONNECTION_STATE + (m_bSecondary ? 1 : 0);
    if (libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance())
        pBoss->BroadcastFrameworkMessage(nId, payload);
}

void CXmppConnectionBase::RecordRoundTrip(uint16_t nMilliseconds)
{
    std::lock_guard<std::mutex> lock(m_mtxData);
    m_dequeRoundTrips.push_front(nMilliseconds);
    // New entries go in at the front, so the ones removed at the back are the oldest.
    while (m_dequeRoundTrips.size() > MAX_ROUND_TRIPS)
        m_dequeRoundTrips.pop_back();
}

std::deque<uint16_t> CXmppConnectionBase::GetRoundTrips() const
{
    std::lock_guard<std::mutex> lock(m_mtxData);
    return m_dequeRoundTrips;
}

std::vector<TKtvString<char>> CXmppConnectionBase::GetAutoPresenceJIDs() const
{
    std::lock_guard<std::mutex> lock(m_mtxData);
    return m_vecAutoPresence;
}

bool CXmppConnectionBase::Schedule(eDelayedCall eSlot, void (CXmppConnectionBase::*pfnCall)(const CKtvVariant&),
                                   long long nDelay)
{
    std::shared_ptr<libzarn::IJuggler> spJuggler = CXmppScheduler::GetJuggler();
    if (!spJuggler)
        return false;
    // Only a weak reference goes into the call, so a waiting call does not keep the connection
    // alive; if the connection has gone by then, the call does nothing.
    std::weak_ptr<CXmppConnectionBase> wpSelf = weak_from_this();
    // Scheduled outside the data lock: the juggler runs its calls under its own lock, and they take the data lock.
    std::shared_ptr<libzarn::IAnimateable> spCall = spJuggler->DelayCall(
        [wpSelf, pfnCall](const CKtvVariant& payload) {
            if (std::shared_ptr<CXmppConnectionBase> spSelf = wpSelf.lock())
                (spSelf.get()->*pfnCall)(payload);
        },
        nDelay, CKtvVariant::ms_varEmpty);
    // Declared outside the locked block, so the replaced call is released after the data lock is
    // free.
    std::shared_ptr<libzarn::IAnimateable> spReplaced;
    {
        std::lock_guard<std::mutex> lock(m_mtxData);
        spReplaced = std::exchange(m_aspCalls[eSlot], std::move(spCall));
    }
    return true;
}

void CXmppConnectionBase::DropCall(eDelayedCall eSlot)
{
    // Declared before the lock and therefore destroyed after it: the call is released with the
    // mutex already free.
    std::shared_ptr<libzarn::IAnimateable> spDropped;
    std::lock_guard<std::mutex> lock(m_mtxData);
    spDropped = std::move(m_aspCalls[eSlot]);
    m_aspCalls[eSlot].reset();
}

bool CXmppConnectionBase::HasPendingCall(eDelayedCall eSlot) const
{
    std::lock_guard<std::mutex> lock(m_mtxData);
    // Tells whether the slot holds a handle. Running a call does not empty its slot; the called
    // method has to drop it, as Ping and OnPingTimedOut do.
    return m_aspCalls[eSlot] != nullptr;
}

void CXmppConnectionBase::WriteLog(const char* pszText) const
{
    // Loaded once, so the pointer tested is the pointer used even if the logger is exchanged
    // meanwhile.
    libzarn::ILibZarneloExternalLog* pLog = m_pExternalLog.load();
    if (!pLog || !pszText || !m_params.IsValid())
        return;
    TKtvString<char> strLine = "[" + m_strName + "] " + pszText;
    pLog->WriteToLog(strLine.c_str());
}

} // namespace ktvpokerlib
