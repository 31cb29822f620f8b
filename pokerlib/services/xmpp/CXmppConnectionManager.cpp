/*
 * Runs the user's session over a master connection and, if enabled, a monitor connection. Login
 * builds both from the token data and starts a repeating heartbeat; the connections report back
 * through broadcast window messages, which the registered callback passes to
 * OnWindowMessageCallback, and that turns them into logged-in, disconnected and logout-request
 * messages. The connection pointers are shared between threads under a mutex, and calls that may
 * broadcast run on local copies outside it. Destroy first cuts off the heartbeat timer and the
 * window callback and only then takes the connections down.
 */
#include "pokerlib/services/xmpp/CXmppConnectionManager.h"

#include "pokerlib/services/xmpp/CXmppTrustCredentials.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "framework/animation/IAnimateable.h"
#include "framework/animation/IJuggler.h"
#include "framework/app/CBoss.h"
#include "framework/window/IWindow.h"
#include "framework/window/IWindowsManager.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/app/PokerLibMessageIds.h"
#include "pokerlib/connection/PokerApiHelpers.h"
#include "pokerlib/connection/PokerApiJID.h"
#include "pokerlib/db/IKtvPokerAppDB.h"
#include "pokerlib/db/tables/settings/IKtvCommonDBUserSettingsTable.h"
#include "pokerlib/db/tables/account/IKtvPokerTokenData.h"
#include "pokerlib/services/xmpp/CXmppGlooxConnection.h"
#include "pokerlib/services/xmpp/CXmppScheduler.h"

namespace ktvpokerlib {

namespace {

// Null while there is no boss, no windows manager or no root window; the callers check for it.
libzarn::IWindow* RootWindow()
{
    libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
    libzarn::IWindowsManager* pManager = pBoss ? pBoss->GetWindowsManager() : nullptr;
    return pManager ? pManager->GetRootWindow() : nullptr;
}

void Broadcast(int nId, const CKtvVariant& payload)
{
    if (libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance())
        pBoss->BroadcastFrameworkMessage(nId, payload);
}

// The value under the key of a map, or null; safe on every kind.
const CKtvVariant* Member(const CKtvVariant* pMap, const char* pszKey)
{
    return pMap && pMap->KeyExists(pszKey) ? pMap->GetFromMap(pszKey) : nullptr;
}

} // namespace

// Delivers a message only while a manager is attached. The pointer is read and the delivery
// counted under one lock, so Detach either prevents a delivery or sees it in the count.
int CXmppConnectionManagerWindowMessageCallback::OnMessage(libzarn::IDisplayObject*, int nId,
                                                           const CKtvVariant& payload)
{
    CXmppConnectionManager* pManager;
    {
        std::lock_guard<std::mutex> lock(m_mtxGate);
        pManager = m_pManager;
        if (!pManager)
            return MESSAGE_PASSED_ON;
        ++m_nInFlight;
        m_idDelivering = std::this_thread::get_id();
    }
    // Runs without the gate, because the manager may broadcast from here and so re-enter OnMessage
    // on the same thread, or call Detach.
    pManager->OnWindowMessageCallback(nId, payload);
    {
        std::lock_guard<std::mutex> lock(m_mtxGate);
        // A nested delivery raises the count to 2; the thread id stays until the outermost one has
        // finished, so Detach still recognises a call from inside.
        if (--m_nInFlight == 0)
            m_idDelivering = std::thread::id();
    }
    m_cvIdle.notify_all();
    return MESSAGE_PASSED_ON;
}

// Cuts the manager off: new messages find no manager, and deliveries running on other threads are
// waited for. After that the manager can be torn down.
void CXmppConnectionManagerWindowMessageCallback::Detach()
{
    std::unique_lock<std::mutex> lock(m_mtxGate);
    m_pManager = nullptr;
    // Waiting here would block for ever, as the delivery to wait for is the one making this call.
    if (m_idDelivering == std::this_thread::get_id())
        return; // called from inside the delivery: it ends when this call returns
    // The wait gives up the gate, which the deliveries need in order to count themselves out.
    m_cvIdle.wait(lock, [this] { return m_nInFlight == 0; });
}

CXmppConnectionManager::~CXmppConnectionManager()
{
    if (!m_bDestroyed)
        Destroy();
}

// The callback is made even without a root window; the flag records whether it was registered, so
// that Destroy unregisters only what was.
void CXmppConnectionManager::Initialize()
{
    m_spCallback = std::make_shared<CXmppConnectionManagerWindowMessageCallback>(this);
    if (libzarn::IWindow* pRoot = RootWindow()) {
        pRoot->RegisterWindowMessageCallback(m_spCallback);
        m_bCallbackRegistered = true;
    }
}

void CXmppConnectionManager::SetCAPath(const TKtvString<char>& strPath)
{
    m_strCAPath = strPath;
    // The files each connection names (CXmppGlooxConnection::CreateGlooxInstance).
    std::vector<std::string> vecFiles;
    if (!strPath.empty())
        vecFiles.emplace_back(strPath.c_str());
    // Also called for an empty path, then with an empty list.
    CXmppTrustCredentials::Instance().Prepare(vecFiles);
}

std::shared_ptr<IKtvPokerTokenData> CXmppConnectionManager::LookUpTokenData()
{
    std::shared_ptr<IKtvPokerAppDB> spDb = CKtvPokerLibApplicationFactory::GetAppDatabase();
    IKtvPokerTokenData* pTable = spDb ? QueryAppDBTable<IKtvPokerTokenData>(*spDb) : nullptr;
    // The database keeps its tables alive; the table is held through it for the caller's use.
    return pTable ? std::shared_ptr<IKtvPokerTokenData>(spDb, pTable) : nullptr;
}

// Turns the server's seconds into milliseconds for the timer: 30 gives 30000. A missing value
// gives the default, while zero or a negative one gives 0, which Login takes as "no heartbeat".
int32_t CXmppConnectionManager::HeartbeatIntervalFrom(const CKtvVariant* pSeconds)
{
    if (!pSeconds)
        return DEFAULT_HEARTBEAT_MS;
    const long long nSeconds = pSeconds->AsInt64();
    if (nSeconds <= 0)
        return 0;
    constexpr long long nMax = std::numeric_limits<int32_t>::max();
    // Tested by division before multiplying, so nothing overflows: up to 2147483 seconds are
    // converted, and 3000000 seconds become the largest int32_t.
    return nSeconds > nMax / 1000 ? static_cast<int32_t>(nMax) : static_cast<int32_t>(nSeconds * 1000);
}

// Returns its own shared reference, so the connection stays alive for the caller even if a logout
// on another thread removes it right afterwards.
std::shared_ptr<IXmppConnection> CXmppConnectionManager::GetConnection(bool bMonitor) const
{
    std::lock_guard<std::mutex> lock(m_mtxConnections);
    return bMonitor ? m_spMonitor : m_spMaster;
}

void CXmppConnectionManager::Login()
{
    std::shared_ptr<IKtvPokerTokenData> spToken = LookUpTokenData();
    // Without a usable token the existing connections and heartbeat stay untouched; only the
    // disconnected message goes out.
    if (!spToken || !spToken->IsValid() || !spToken->GetErrorCode().empty()) {
        Broadcast(ZRM_KTVPOKERLIB_XMPP_USER_DISCONNECTED, CKtvVariant(static_cast<int32_t>(2)));
        return;
    }
    std::shared_ptr<IXmppConnection> spOldMaster, spOldMonitor;
    {
        // The old connections are taken out under the lock but destroyed outside it: destroying
        // them may broadcast a state, whose handler calls GetConnection and takes this same mutex.
        std::lock_guard<std::mutex> lock(m_mtxConnections);
        spOldMaster = std::move(m_spMaster);
        spOldMonitor = std::move(m_spMonitor);
        m_spMaster.reset();
        m_spMonitor.reset();
    }
    if (spOldMonitor)
        spOldMonitor->Destroy();
    if (spOldMaster)
        spOldMaster->Destroy();

    const SXmppConnectionParams masterParams = spToken->GetConnectionParams(false);
    auto spMaster = std::make_shared<CXmppGlooxConnection>(masterParams, "master", nullptr);
    // The check stays on unless the settings table holds a value that turns it off.
    bool bCheck = true;
    std::shared_ptr<IKtvPokerAppDB> spDb = CKtvPokerLibApplicationFactory::GetAppDatabase();
    if (auto* pSettings = spDb ? QueryAppDBTable<IKtvCommonDBUserSettingsTable>(*spDb) : nullptr) {
        CKtvVariant value;
        if (pSettings->GetValue("certificatecheck", value))
            bCheck = value.AsBool();
    }
    spMaster->SetExternalLogger(m_pExternalLog);
    spMaster->SetCheckCertificate(bCheck);
    spMaster->SetCACert(m_strCAPath);
    spMaster->AddAutoPresence(masterParams.strDomain);
    for (const char* pszKey : {pokerapi::JID::STATUS, pokerapi::JID::CASHMON, pokerapi::JID::HANDHISTORY,
                               pokerapi::JID::HUD})
        spMaster->AddAutoPresence(spToken->GetJID(pszKey));
    CKtvVariant milestones;
    // Only a flag turns the milestone services on; a value of another kind (a block) reads as absent.
    if (spToken->GetParameter("milestones", milestones) && milestones.GetType() == CKtvVariant::Type::BOOL &&
        milestones.AsBool()) {
        spMaster->AddAutoPresence(spToken->GetJID(pokerapi::JID::MSCOUNTER));
        spMaster->AddAutoPresence(spToken->GetJID(pokerapi::JID::MSFACTOR));
    }
    CKtvVariant heartbeat;
    // Evaluated anew at each login, so a token without the parameter goes back to the default
    // interval.
    m_nHeartbeatInterval = HeartbeatIntervalFrom(spToken->GetParameter("heartbeat", heartbeat) ? &heartbeat : nullptr);
    {
        // Stored before Connect, so the states that Connect sets off are compared with this
        // connection's serial and the first heartbeat finds a connection to use.
        std::lock_guard<std::mutex> lock(m_mtxConnections);
        m_spMaster = spMaster;
    }
    spMaster->Connect();

    if (m_bMonitorEnabled) {
        const SXmppConnectionParams monitorParams = spToken->GetConnectionParams(true);
        // Passing the master is what makes this a secondary connection, whose states are broadcast
        // under the monitor's message id.
        auto spMonitor = std::make_shared<CXmppGlooxConnection>(monitorParams, "monitor", spMaster);
        spMonitor->SetExternalLogger(m_pExternalLog);
        spMonitor->SetCheckCertificate(bCheck);
        spMonitor->SetCACert(m_strCAPath);
        spMonitor->AddAutoPresence(monitorParams.strDomain);
        spMonitor->AddAutoPresence(spToken->GetJID(pokerapi::JID::MONITOR));
        // Its login after the master's: the master's is the one the lobby waits for.
        spMonitor->SetAwaitMastersLogin(true);
        {
            std::lock_guard<std::mutex> lock(m_mtxConnections);
            m_spMonitor = spMonitor;
        }
        spMonitor->Connect();
    }

    // A second login would otherwise leave the earlier timer running beside the new one.
    StopHeartbeat();
    std::shared_ptr<libzarn::IJuggler> spJuggler = CXmppScheduler::GetJuggler();
    if (spJuggler && m_nHeartbeatInterval > 0) {
        // The timer reaches the manager through the guard, which Destroy empties, so a tick cannot outlive it.
        std::shared_ptr<SHeartbeatGuard> spGuard = m_spGuard;
        auto spCall = spJuggler->RepeatCall(
            [spGuard](const CKtvVariant&) {
                // Held for the whole tick: Destroy needs the same mutex to empty the guard, so it
                // waits until a running heartbeat is done.
                std::lock_guard<std::mutex> lock(spGuard->mtx);
                if (spGuard->pManager)
                    spGuard->pManager->SendHeartBeat();
            },
            m_nHeartbeatInterval, 0, CKtvVariant::ms_varEmpty);
        std::lock_guard<std::mutex> lock(m_mtxHeartbeat);
        m_spHeartbeat = std::move(spCall);
    }
}

// The token is looked up for each message, so the target address comes from the token data as it
// is now. Returns false without sending when the manager is destroyed, the connection is absent or
// the token is not valid.
bool CXmppConnectionManager::SendMsg(const CKtvObject& request, const TKtvString<char>& strKey, bool bMonitor)
{
    if (m_bDestroyed)
        return false;
    std::shared_ptr<IXmppConnection> spConnection = GetConnection(bMonitor);
    std::shared_ptr<IKtvPokerTokenData> spToken = LookUpTokenData();
    if (!spConnection || !spToken || !spToken->IsValid())
        return false;
    return spConnection->Send(request, spToken->GetJID(strKey));
}

// Called by the timer and once more as soon as the master is logged in; the message goes over the
// master connection to the status service.
bool CXmppConnectionManager::SendHeartBeat()
{
    if (m_bDestroyed)
        return false;
    return SendMsg(pokerapi::helpers::CreateAction("heartbeat", CKtvObject()), pokerapi::JID::STATUS, false);
}

// Can be called at any time, also twice: the handle is moved out under the lock, so a second call
// finds none. The juggler is called only after the lock is released.
void CXmppConnectionManager::StopHeartbeat()
{
    std::shared_ptr<libzarn::IAnimateable> spCall;
    {
        std::lock_guard<std::mutex> lock(m_mtxHeartbeat);
        spCall = std::move(m_spHeartbeat);
        m_spHeartbeat.reset();
    }
    if (!spCall)
        return;
    if (std::shared_ptr<libzarn::IJuggler> spJuggler = CXmppScheduler::GetJuggler())
        spJuggler->Remove(spCall);
}

void CXmppConnectionManager::Logout(const CKtvObject* pParams, bool bDestroyConnections)
{
    // The logout message has to go first, while the master connection is still stored; null
    // parameters are sent as an empty object.
    if (GetConnection(false))
        SendMsg(pokerapi::helpers::CreateAction("logout", pParams ? *pParams : CKtvObject()), pokerapi::JID::STATUS,
                false);
    StopHeartbeat();
    // Without this flag the connections stay open and only the heartbeat ends.
    if (!bDestroyConnections)
        return;
    std::shared_ptr<IXmppConnection> spMaster, spMonitor;
    {
        // Once the pointers are emptied, SendMsg on other threads finds no connection and returns
        // false while these two are being closed.
        std::lock_guard<std::mutex> lock(m_mtxConnections);
        spMaster = std::move(m_spMaster);
        spMonitor = std::move(m_spMonitor);
        m_spMaster.reset();
        m_spMonitor.reset();
    }
    // Disconnect sends what is queued (the logout) before the stream closes.
    for (const auto& spConnection : {spMonitor, spMaster}) {
        if (spConnection) {
            spConnection->Disconnect();
            spConnection->Destroy();
        }
    }
}

connection::eState CXmppConnectionManager::GetConnectionState(bool bMonitor) const
{
    // After Destroy the answer is the same as without a connection: disconnected here, an unknown
    // error as the reason below.
    std::shared_ptr<IXmppConnection> spConnection = m_bDestroyed ? nullptr : GetConnection(bMonitor);
    return spConnection ? spConnection->GetState() : connection::STATE_DISCONNECTED;
}

connection::eDisconnectionReason CXmppConnectionManager::GetDisconnectionReason(bool bMonitor) const
{
    std::shared_ptr<IXmppConnection> spConnection = m_bDestroyed ? nullptr : GetConnection(bMonitor);
    return spConnection ? spConnection->GetDisconnectionReason() : connection::REASON_UNKNOWN_ERROR;
}

// Looks for a server notice that ends the session. For example, tag "notify", data.tags with
// "nlsessionlimit" as second entry, and data.payLoad with logout true and sessiontype "daily"
// stores the daily-limit reason and asks for a logout. A record that differs in tag, tags or
// logout is ignored.
void CXmppConnectionManager::OnSessionLimitNotice(const CKtvVariant& record)
{
    const CKtvVariant* pTag = Member(&record, "tag");
    if (!pTag || pTag->GetType() != CKtvVariant::Type::STRING || pTag->AsString() != "notify")
        return;
    const CKtvVariant* pData = Member(&record, "data");
    const CKtvVariant* pTags = Member(pData, "tags");
    // The second entry is read below, so a shorter list is turned away here.
    if (!pTags || pTags->GetType() != CKtvVariant::Type::VECTOR || pTags->GetSize() < 2)
        return;
    const CKtvVariant* pSecond = pTags->VectorAt(1);
    if (!pSecond || pSecond->GetType() != CKtvVariant::Type::STRING || pSecond->AsString() != "nlsessionlimit")
        return;
    const CKtvVariant* pPayload = Member(pData, "payLoad");
    const CKtvVariant* pLogout = Member(pPayload, "logout");
    // Only the boolean true counts; a number or a string does not log the user out.
    if (!pLogout || pLogout->GetType() != CKtvVariant::Type::BOOL || !pLogout->AsBool())
        return;
    // Kept until the master reports its disconnection, which OnWindowMessageCallback then
    // announces with this reason. An unknown or missing session type sets no reason, yet the
    // logout is still requested.
    if (const CKtvVariant* pType = Member(pPayload, "sessiontype"); pType && pType->GetType() == CKtvVariant::Type::STRING) {
        if (pType->AsString() == "daily")
            m_ePendingReason = connection::REASON_DAILY_LIMIT_REACHED;
        else if (pType->AsString() == "weekly")
            m_ePendingReason = connection::REASON_WEEKLY_LIMIT_REACHED;
        else if (pType->AsString() == "monthly")
            m_ePendingReason = connection::REASON_MONTHLY_LIMIT_REACHED;
    }
    Broadcast(ZRM_KTVPOKERLIB_USER_LOGOUT_REQUEST, CKtvVariant());
}

// Handles received records and the master's states; other ids, including the monitor's states,
// change nothing. Every path passes the message on.
int CXmppConnectionManager::OnWindowMessageCallback(int nId, const CKtvVariant& payload)
{
    if (m_bDestroyed)
        return libzarn::IWindowMessageCallback::MESSAGE_PASSED_ON;
    if (nId == ZRM_KTVPOKERLIB_XMPP_MESSAGE_RECEIVED) {
        // The payload may carry no record, in which case the pointer is null and nothing happens.
        if (const std::shared_ptr<CKtvVariant>& spRecord = payload.AsVariantPtr())
            OnSessionLimitNotice(*spRecord);
    } else if (nId == ZRM_KTVPOKERLIB_XMPP_MASTER_CONNECTION_STATE) {
        // A late state of a connection an earlier login or logout replaced says nothing of the current one.
        if (IsStaleState(payload))
            return libzarn::IWindowMessageCallback::MESSAGE_PASSED_ON;
        const CKtvVariant* pState = Member(&payload, "state");
        // -1 marks a payload without a state.
        const long long nState = pState ? pState->AsInt64() : -1;
        if (nState == connection::STATE_LOGGED_IN) {
            // Sent at once, since the timer's own ticks keep to their interval and do not wait for
            // the login.
            SendHeartBeat();
            Broadcast(ZRM_KTVPOKERLIB_XMPP_USER_LOGGED_IN, CKtvVariant());
        } else if (nState == connection::STATE_DISCONNECTED) {
            // The monitor does not stay connected without its master.
            if (std::shared_ptr<IXmppConnection> spMonitor = GetConnection(true))
                spMonitor->Disconnect();
            // Taken and cleared in one step, so a limit reason is announced once and a later
            // disconnection reports its own reason from the payload.
            const connection::eDisconnectionReason ePending = m_ePendingReason.exchange(connection::REASON_OK);
            if (ePending != connection::REASON_OK) {
                Broadcast(ZRM_KTVPOKERLIB_XMPP_USER_DISCONNECTED, CKtvVariant(static_cast<int32_t>(ePending)));
            } else {
                const CKtvVariant* pReason = Member(&payload, "disconnectionReason");
                Broadcast(ZRM_KTVPOKERLIB_XMPP_USER_DISCONNECTED, pReason ? *pReason : CKtvVariant());
            }
        }
    }
    return libzarn::IWindowMessageCallback::MESSAGE_PASSED_ON;
}

// Compares the sender's serial with the current master's. If the first login made master 1 and
// monitor 2 and the next login made master 3, a late state with serial 1 is stale. Without a
// serial in the payload, without a master or with a master serial of 0 it cannot be told, and the
// state counts as current.
bool CXmppConnectionManager::IsStaleState(const CKtvVariant& payload) const
{
    const CKtvVariant* pSerial = Member(&payload, "connectionSerial");
    const std::shared_ptr<IXmppConnection> spMaster = GetConnection(false);
    if (!pSerial || !spMaster || spMaster->GetConnectionSerial() == 0)
        return false;
    return pSerial->AsUInt64() != spMaster->GetConnectionSerial();
}

void CXmppConnectionManager::Destroy()
{
    // Set first, so sends, state queries and message handling on other threads already turn away
    // while the rest is taken down.
    m_bDestroyed = true;
    {
        // Waits for a heartbeat that is just running; later ticks find a null manager.
        std::lock_guard<std::mutex> lock(m_spGuard->mtx);
        m_spGuard->pManager = nullptr;
    }
    if (m_spCallback) {
        // Detached before it is unregistered, so messages that still arrive in between no longer
        // reach the manager. The root window may be gone by now, in which case there is nothing to
        // unregister from.
        m_spCallback->Detach();
        if (libzarn::IWindow* pRoot = m_bCallbackRegistered ? RootWindow() : nullptr)
            pRoot->UnregisterWindowMessageCallback(m_spCallback);
        m_spCallback.reset();
        m_bCallbackRegistered = false;
    }
    StopHeartbeat();
    std::shared_ptr<IXmppConnection> spMaster, spMonitor;
    {
        // Unlike Logout, this sends no logout message. The monitor goes first, then the master,
        // both outside the lock.
        std::lock_guard<std::mutex> lock(m_mtxConnections);
        spMaster = std::move(m_spMaster);
        spMonitor = std::move(m_spMonitor);
        m_spMaster.reset();
        m_spMonitor.reset();
    }
    if (spMonitor)
        spMonitor->Destroy();
    if (spMaster)
        spMaster->Destroy();
}

} // namespace ktvpokerlib
