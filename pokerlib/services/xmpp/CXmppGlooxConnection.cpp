#include "pokerlib/services/xmpp/CXmppGlooxConnection.h"

#include <gloox/client.h>
#include <gloox/connectiontcpbase.h>
#include <gloox/event.h>
#include <gloox/message.h>
#include <gloox/presence.h>

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdarg>
#include <cstdio>
#include <cstddef>
#include <cstdlib>
#include <iterator>
#include <utility>

#include "framework/app/CBoss.h"
#include "pokerlib/app/PokerLibMessageIds.h"
#include "pokerlib/connection/PokerApiHelpers.h"
#include "pokerlib/services/xmpp/CBoundedTcpConnection.h"
#include "pokerlib/services/xmpp/CGuardedXmppClient.h"
#include "pokerlib/services/xmpp/CXmppMessageHandler.h"
#include "pokerlib/services/xmpp/CXmppSharedTrustTls.h"
#include "pokerlib/utils/CDateTimeUtil.h"
#include "shared/variant/CKtvVariant.h"

namespace ktvpokerlib {

namespace {

using Clock = std::chrono::steady_clock;

std::atomic<int> s_nLoginTimeoutMs{CXmppGlooxConnection::LOGIN_TIMEOUT_MS};

void Broadcast(int nId, const CKtvVariant& payload)
{
    if (libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance())
        pBoss->BroadcastFrameworkMessage(nId, payload);
}

} // namespace

CXmppGlooxConnection::CXmppGlooxConnection(const SXmppConnectionParams& params, const TKtvString<char>& strName,
                                           const std::shared_ptr<IXmppConnection>& spMaster)
    : CXmppConnectionBase(params, strName, spMaster)
{
    // A server that goes away while the send thread writes would otherwise end the whole process.
    std::signal(SIGPIPE, SIG_IGN);
    m_nWakeFd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
}

CXmppGlooxConnection::~CXmppGlooxConnection()
{
    Destroy();
    RequestClose();
    StopSendMessageThread(false);
    JoinConnectThread();
    JoinThread(m_sendThread);
    if (m_nWakeFd >= 0)
        close(m_nWakeFd);
}

void CXmppGlooxConnection::Log(const char* pszFormat, ...) const
{
    char szLine[1024];
    va_list args;
    va_start(args, pszFormat);
    std::vsnprintf(szLine, sizeof(szLine), pszFormat, args);
    va_end(args);
    WriteLog(szLine);
}

void CXmppGlooxConnection::SetLoginTimeoutMs(int nTimeoutMs)
{
    s_nLoginTimeoutMs = nTimeoutMs > 0 ? nTimeoutMs : LOGIN_TIMEOUT_MS;
}

int CXmppGlooxConnection::GetLoginTimeoutMs()
{
    return s_nLoginTimeoutMs.load();
}

std::shared_ptr<gloox::Client> CXmppGlooxConnection::GetClient() const
{
    std::lock_guard<std::mutex> lock(m_mtxClient);
    return m_spClient;
}

bool CXmppGlooxConnection::Connect()
{
    if (IsDestroyed() || !CanConnect())
        return false;
    Log("Playerid %s %sconnecting to %s", GetParams().strUsername.c_str(),
        GetState() == connection::STATE_RECONNECTING ? "re" : "", GetParams().strServer.c_str());
    std::lock_guard<std::recursive_mutex> opsLock(m_mtxOps);
    if (IsDestroyed())
        return false;
    DisconnectGloox();
    m_bCloseRequested = false;
    m_bDisconnectReported = false;
    m_bLoggedIn = false;
    m_bPingTimeoutDisconnect = false;
    // The library's client is made on the connect thread: its TLS set-up reads the trusted authorities, which
    // would hold the caller (the window's message thread at login) and keep the two connections one after another.
    std::lock_guard<std::mutex> lock(m_mtxThreads);
    m_connectThread = std::thread([this] { ConnectThreadFunc(CreateGlooxInstance()); });
    return true;
}

std::shared_ptr<gloox::Client> CXmppGlooxConnection::CreateGlooxInstance()
{
    // Before this connection receives: the master and the monitor receive side by side (the first connect thread
    // primes, the other waits for it).
    CGuardedXmppClient::PrimeLibraryStatics();
    const SXmppConnectionParams& params = GetParams();
    gloox::JID jid;
    jid.setUsername(params.strUsername.c_str());
    jid.setServer(params.strDomain.c_str());
    jid.setResource(params.strResource.c_str());
    auto spClient = std::make_shared<CGuardedXmppClient>(
        jid, params.strPassword.c_str(),
        [this](const std::string& strWhy) { Log("Closing the stream: the server sent %s", strWhy.c_str()); });
    // No stream compression: a small compressed stanza could inflate far past what the stream guard holds.
    spClient->setCompression(false);
    spClient->setServer(params.strServer.c_str());
    spClient->setPort(params.nPort);
    const bool bPlain = params.strConnection == "plain";
    spClient->setTls(bPlain ? gloox::TLSDisabled : gloox::TLSRequired);
    if (bPlain)
        Log("TLS disabled by connection type");
    spClient->setConnectionImpl(new CBoundedTcpConnection(spClient.get(), spClient->logInstance(),
                                                          params.strServer.c_str(), params.nPort));
    // The client's own TLS object ignores CA files given to the client, and reads the system's CAs again for each
    // connection; ours takes the files and shares the trust the process read once.
    auto* pTls = new CXmppSharedTrustTls(spClient.get(), params.strServer.c_str());
    spClient->setEncryptionImpl(pTls);
    pTls->init();
    TKtvString<char> strCAPath;
    {
        std::lock_guard<std::mutex> lock(m_mtxClient);
        strCAPath = m_strCAPath;
    }
    if (!strCAPath.empty())
        pTls->setCACerts({strCAPath.c_str()});
    spClient->registerConnectionListener(this);
    spClient->registerMessageHandler(this);
    std::shared_ptr<gloox::Client> spOld;
    {
        std::lock_guard<std::mutex> lock(m_mtxClient);
        spOld = std::exchange(m_spClient, spClient);
        m_pTls = pTls;
    }
    if (spOld) {
        spOld->removeConnectionListener(this);
        spOld->removeMessageHandler(this);
    }
    return spClient;
}

bool CXmppGlooxConnection::WaitForMaster()
{
    while (!m_bCloseRequested) {
        std::shared_ptr<IXmppConnection> spMaster = GetMaster();
        if (!spMaster)
            return true;
        const connection::eState eState = spMaster->GetState();
        if (eState == connection::STATE_LOGGED_IN || (eState == connection::STATE_CONNECTED && !m_bAwaitMastersLogin))
            return true;
        spMaster.reset();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

void CXmppGlooxConnection::ConnectThreadFunc(std::shared_ptr<gloox::Client> spClient)
{
    if (IsSecondary() && !WaitForMaster()) {
        UpdateState(connection::REASON_USER_DISCONNECTED);
        return;
    }
    if (!spClient) {
        UpdateState(connection::REASON_UNKNOWN_ERROR);
        return;
    }
    m_bUserDisconnect = false;
    spClient->disableRoster();
    // A server (or anything on the path) that accepts and then stays silent must not hold the attempt for ever.
    const int nLoginTimeoutMs = GetLoginTimeoutMs();
    const Clock::time_point tpLoginDeadline = Clock::now() + std::chrono::milliseconds(nLoginTimeoutMs);
    bool bConnected = false;
    {
        std::lock_guard<std::recursive_mutex> lock(m_mtxGloox);
        bConnected = spClient->connect(false);
    }
    if (!bConnected) {
        // The transport reports a failed connect only through its result.
        m_bDisconnectReported = true;
        HandleDisconnect(gloox::ConnConnectionRefused, *spClient);
        return;
    }
    UpdateState(connection::REASON_OK);
    // This thread alone receives and closes the stream. It waits for data without the stream lock and
    // processes it under the lock, so the send thread never meets the library inside a receive or a close.
    auto* pTransport = dynamic_cast<gloox::ConnectionTCPBase*>(spClient->connectionImpl());
    while (true) {
        if (m_bCloseRequested) {
            std::lock_guard<std::recursive_mutex> lock(m_mtxGloox);
            if (!m_bDisconnectReported)
                spClient->disconnect();
            break;
        }
        if (!m_bLoggedIn && Clock::now() >= tpLoginDeadline) {
            EndAttemptWithoutLogin(*spClient, nLoginTimeoutMs);
            break;
        }
        const int nSocket = pTransport ? pTransport->socket() : -1;
        if (nSocket >= 0 && !WaitForData(nSocket, ReceiveWaitMs(tpLoginDeadline)))
            continue;
        gloox::ConnectionError eError;
        {
            std::lock_guard<std::recursive_mutex> lock(m_mtxGloox);
            eError = spClient->recv(0);
        }
        if (eError != gloox::ConnNoError || m_bDisconnectReported) {
            if (!m_bDisconnectReported.exchange(true))
                HandleDisconnect(eError, *spClient);
            break;
        }
    }
    // A send thread told to stop from inside the library is joined here, outside the stream lock.
    if (!IsPaused())
        JoinThread(m_sendThread);
}

int CXmppGlooxConnection::ReceiveWaitMs(Clock::time_point tpLoginDeadline) const
{
    // Without a wake-up the wait stays short, so that a close request is still seen promptly.
    const int nStepMs = m_nWakeFd >= 0 ? RECEIVE_STEP_MS : 50;
    if (m_bLoggedIn)
        return nStepMs;
    const auto leftMs = std::chrono::ceil<std::chrono::milliseconds>(tpLoginDeadline - Clock::now()).count();
    return static_cast<int>(std::clamp<long long>(leftMs, 0, nStepMs));
}

bool CXmppGlooxConnection::WaitForData(int nSocket, int nTimeoutMs)
{
    pollfd fds[2] = {{nSocket, POLLIN, 0}, {m_nWakeFd, POLLIN, 0}};
    const int nReady = poll(fds, m_nWakeFd >= 0 ? 2 : 1, nTimeoutMs);
    if (nReady > 0 && (fds[1].revents & POLLIN) != 0) {
        eventfd_t value = 0;
        eventfd_read(m_nWakeFd, &value);
    }
    // An error or a hang-up on the socket is left to the receive to report.
    return nReady > 0 && fds[0].revents != 0;
}

void CXmppGlooxConnection::RequestClose()
{
    m_bCloseRequested = true;
    if (m_nWakeFd >= 0)
        eventfd_write(m_nWakeFd, 1);
}

void CXmppGlooxConnection::EndAttemptWithoutLogin(gloox::Client& client, int nTimeoutMs)
{
    if (m_bDisconnectReported.exchange(true))
        return;
    Log("No login within %d ms, closing the stream", nTimeoutMs);
    {
        // The library reports this close as a user disconnect, which is ignored: the attempt failed.
        std::lock_guard<std::recursive_mutex> lock(m_mtxGloox);
        client.disconnect();
    }
    HandleDisconnect(gloox::ConnIoError, client);
}

gloox::ConnectionState CXmppGlooxConnection::StreamState(gloox::Client& client, bool* pbAuthed)
{
    std::lock_guard<std::recursive_mutex> lock(m_mtxGloox);
    if (pbAuthed)
        *pbAuthed = client.authed();
    return client.state();
}

void CXmppGlooxConnection::JoinConnectThread()
{
    JoinThread(m_connectThread);
}

void CXmppGlooxConnection::JoinThread(std::thread& thread)
{
    // Moved out under the lock and joined outside it: the ending thread may need the lock on its way out.
    std::thread ending;
    {
        std::lock_guard<std::mutex> lock(m_mtxThreads);
        if (thread.joinable() && thread.get_id() != std::this_thread::get_id())
            ending = std::move(thread);
    }
    if (ending.joinable())
        ending.join();
}

void CXmppGlooxConnection::DisconnectGloox()
{
    RequestClose();
    JoinConnectThread();
}

bool CXmppGlooxConnection::onTLSConnect(const gloox::CertInfo& info)
{
    return !m_bCheckCertificate || info.status == gloox::CertOk;
}

void CXmppGlooxConnection::onConnect()
{
    std::shared_ptr<gloox::Client> spClient = GetClient();
    if (spClient && StreamState(*spClient) == gloox::StateConnected) {
        m_bLoggedIn = true;
        StartSendThread();
        CXmppConnectionBase::OnConnect();
        Ping(CKtvVariant::ms_varEmpty);
    }
    UpdateState(connection::REASON_OK);
}

void CXmppGlooxConnection::StartSendThread()
{
    StopSendMessageThread(false);
    JoinThread(m_sendThread);
    {
        std::lock_guard<std::mutex> queueLock(m_mtxQueue);
        m_dequeSend.clear();
        m_bSendReady = true;
        m_bStop = false;
        m_bStopFlag = false;
        m_bWake = false;
        m_bPingRequested = false;
    }
    std::lock_guard<std::mutex> lock(m_mtxThreads);
    m_sendThread = std::thread(&CXmppGlooxConnection::SendMessageThreadFunction, this);
}

void CXmppGlooxConnection::StopSendMessageThread(bool bDrainFirst)
{
    std::shared_ptr<gloox::Client> spClient = GetClient();
    // Read before the queue lock: the stream lock is never taken while the queue lock is held.
    const bool bDrain = bDrainFirst && spClient && StreamState(*spClient) == gloox::StateConnected;
    {
        std::unique_lock<std::mutex> lock(m_mtxQueue);
        if (bDrain) {
            m_cvDrained.wait_for(lock, std::chrono::milliseconds(DRAIN_BEFORE_CLOSE_MS),
                                 [&] { return m_dequeSend.empty() && !m_bSending; });
        }
        m_bStop = true;
        m_bStopFlag = true;
    }
    m_cvQueue.notify_all();
    if (IsPaused() && !IsDestroyed())
        return;
    JoinThread(m_sendThread);
}

void CXmppGlooxConnection::SendMessageThreadFunction()
{
    std::vector<SSendMessageQueueData> vecBatch;
    vecBatch.reserve(SEND_BATCH);
    std::unique_lock<std::mutex> lock(m_mtxQueue);
    while (true) {
        m_cvQueue.wait_for(lock, std::chrono::milliseconds(XMPPPING_TMEOUT), [&] { return m_bStop || m_bWake; });
        if (m_bStop)
            break;
        m_bWake = false;
        lock.unlock();
        std::shared_ptr<gloox::Client> spClient = GetClient();
        lock.lock();
        if (!spClient)
            continue;
        lock.unlock();
        bool bConnected = false;
        if (LockStream()) {
            bConnected = spClient->state() == gloox::StateConnected;
            m_mtxGloox.unlock();
        }
        lock.lock();
        if (!bConnected)
            continue;
        // One wake-up drains the whole queue in order; a stop leaves the rest unsent. Records leave the queue a
        // batch at a time and each batch goes out under one hold of the stream lock.
        while (!m_bStop) {
            if (m_bPingRequested) {
                m_bPingRequested = false;
                lock.unlock();
                SendXmppPing(*spClient);
                lock.lock();
                continue;
            }
            if (m_dequeSend.empty())
                break;
            const size_t nBatch = std::min(m_dequeSend.size(), SEND_BATCH);
            std::move(m_dequeSend.begin(), m_dequeSend.begin() + static_cast<std::ptrdiff_t>(nBatch),
                      std::back_inserter(vecBatch));
            m_dequeSend.erase(m_dequeSend.begin(), m_dequeSend.begin() + static_cast<std::ptrdiff_t>(nBatch));
            m_bSending = true;
            lock.unlock();
            if (LockStream()) {
                for (const SSendMessageQueueData& record : vecBatch) {
                    if (m_bStopFlag)
                        break;
                    gloox::Message message(gloox::Message::Normal, gloox::JID(record.strTo), record.strBody);
                    spClient->send(message);
                }
                m_mtxGloox.unlock();
            }
            vecBatch.clear();
            lock.lock();
            m_bSending = false;
        }
        m_cvDrained.notify_all();
    }
    m_bStop = false;
    m_bStopFlag = false;
    m_cvDrained.notify_all();
}

bool CXmppGlooxConnection::LockStream()
{
    // Gives up when asked to stop: the holder of the lock may be waiting for this thread to end.
    for (unsigned nTry = 0; !m_mtxGloox.try_lock(); ++nTry) {
        if (m_bStopFlag)
            return false;
        // The connect thread holds the lock only while it processes what it received: short waits.
        if (nTry < 64)
            std::this_thread::yield();
        else
            std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    return true;
}

bool CXmppGlooxConnection::Send(const CKtvObject& request, const TKtvString<char>& strJID)
{
    TKtvString<char> strBody;
    if (!pokerapi::helpers::WriteRequestText(request, strBody))
        return false;
    {
        std::lock_guard<std::mutex> lock(m_mtxQueue);
        if (!m_bSendReady || IsDestroyed())
            return false;
        m_dequeSend.push_back({strBody.c_str(), strJID.c_str()});
        m_bWake = true;
    }
    m_cvQueue.notify_one();
    return true;
}

bool CXmppGlooxConnection::SendPresence(bool bAvailable, const TKtvString<char>& strJID)
{
    std::shared_ptr<gloox::Client> spClient = GetClient();
    if (!spClient || StreamState(*spClient) != gloox::StateConnected)
        return false;
    if (strJID.empty())
        return true;
    gloox::Presence presence(bAvailable ? gloox::Presence::Available : gloox::Presence::Unavailable,
                             gloox::JID(strJID.c_str()), gloox::EmptyString, 0);
    std::lock_guard<std::recursive_mutex> lock(m_mtxGloox);
    spClient->send(presence);
    return true;
}

void CXmppGlooxConnection::SetCheckCertificate(bool bCheck)
{
#ifdef KTV_POKERLIB_ALLOW_INSECURE_TLS
    m_bCheckCertificate = bCheck;
#else
    if (!bCheck)
        Log("Certificate check cannot be switched off in this build; it stays on");
#endif
}

void CXmppGlooxConnection::SetCACert(const TKtvString<char>& strPath)
{
    std::lock_guard<std::mutex> lock(m_mtxClient);
    m_strCAPath = strPath;
}

void CXmppGlooxConnection::Ping(const CKtvVariant&)
{
    std::shared_ptr<gloox::Client> spClient = GetClient();
    if (!spClient || StreamState(*spClient) == gloox::StateDisconnected)
        return;
    // Only the request and the wake: the last cycle's calls are dropped by the send thread as it sends. A send
    // thread already awake (draining messages, or at its own time-out) sends at once, and what it and the answer
    // arm for this ping must never be dropped by the requesting thread afterwards, or no ping would be due again.
    {
        std::lock_guard<std::mutex> lock(m_mtxQueue);
        if (!m_bSendReady)
            return;
        m_bPingRequested = true;
        m_bWake = true;
    }
    m_cvQueue.notify_one();
    OnPingRequested();
}

void CXmppGlooxConnection::SendXmppPing(gloox::Client& client)
{
    // The last cycle's next ping and time-out go, and this ping's time is taken, on this thread before it arms
    // this ping's time-out: nothing of this cycle can be dropped by them.
    CXmppConnectionBase::Ping(CKtvVariant::ms_varEmpty);
    m_tpPingSent = Clock::now();
    // The time-out is due before the ping leaves, so that an answer can never come before it and be missed.
    Schedule(CALL_PING_TIMEOUT, &CXmppConnectionBase::OnPingTimedOut, XMPPPING_TMEOUT);
    // The account's own domain answers pings; the connect host may be a name the server does not serve.
    if (LockStream()) {
        client.xmppPing(gloox::JID(GetParams().strDomain.c_str()), this);
        m_mtxGloox.unlock();
    }
}

void CXmppGlooxConnection::handleEvent(const gloox::Event& event)
{
    if (event.eventType() == gloox::Event::PingPong)
        Pong();
}

void CXmppGlooxConnection::Pong()
{
    const uint16_t nAverage = GetAveragePing();
    if (nAverage > 200)
        Log("Experiencing high ping.. average %dms", static_cast<int>(nAverage));
    CXmppConnectionBase::Pong();
    m_bReconnectionPending = false;
    UpdateState(connection::REASON_OK);
}

void CXmppGlooxConnection::OnPingTimedOut(const CKtvVariant& payload)
{
    CXmppConnectionBase::OnPingTimedOut(payload);
    if (IsDestroyed())
        return;
    const long long nNow = static_cast<long long>(CDateTimeUtil::GetTimestamp());
    if (GetState() != connection::STATE_DISCONNECTED) {
        const Clock::time_point tpSent = m_tpPingSent.load();
        const Clock::time_point tpLast = m_tpLastMessage.load();
        if (tpLast >= tpSent && tpLast - tpSent < std::chrono::milliseconds(XMPPPING_TMEOUT)) {
            Ping(CKtvVariant::ms_varEmpty);
            return;
        }
        Log("No ping response in 9 seconds with physical connection (UTC: %lld). Reconnecting...", nNow);
        m_bPingTimeoutDisconnect = true;
        // The connect thread closes the stream and reports the close as a user disconnect.
        RequestClose();
        return;
    }
    Log("No ping response in 9 seconds (UTC: %lld). Reconnecting...", nNow);
    InitiateReconnection(1000 + static_cast<uint32_t>(std::rand() % 4000));
    UpdateState(connection::REASON_USER_DISCONNECTED);
}

void CXmppGlooxConnection::handleMessage(const gloox::Message& message, gloox::MessageSession*)
{
    if (IsDestroyed())
        return;
    m_tpLastMessage = Clock::now();
    if (!m_bUserDisconnect)
        CXmppMessageHandler::HandleMessage(message.body().c_str(), message.from().full().c_str());
}

void CXmppGlooxConnection::onDisconnect(gloox::ConnectionError eError)
{
    if (m_bDisconnectReported.exchange(true))
        return;
    if (std::shared_ptr<gloox::Client> spClient = GetClient())
        HandleDisconnect(eError, *spClient);
}

void CXmppGlooxConnection::HandleDisconnect(gloox::ConnectionError eError, gloox::Client& client)
{
    // The ping cycle watched the stream that ended: a time-out left due would close the next stream.
    DropCall(CALL_NEXT_PING);
    DropCall(CALL_PING_TIMEOUT);
    if (!IsPaused())
        StopSendMessageThread(false);
    if (eError == gloox::ConnAuthenticationFailed)
        Log("Disconnected, authentication error %d", static_cast<int>(client.authError()));
    else if (eError == gloox::ConnStreamError)
        Log("Disconnected, stream error %d: %s", static_cast<int>(client.streamError()),
            client.streamErrorText().c_str());
    else if (eError >= gloox::ConnStreamError && eError <= gloox::ConnAuthenticationFailed)
        Log("Disconnected, error %d", static_cast<int>(eError));

    const bool bUserDisconnect = IsUserDisconnect();
    const bool bAlive = !IsDestroyed();
    connection::eDisconnectionReason eReason = connection::REASON_OK;
    switch (eError) {
    case gloox::ConnStreamError:
        switch (client.streamError()) {
        case gloox::StreamErrorConflict:
            eReason = connection::REASON_CONFLICT;
            break;
        case gloox::StreamErrorSystemShutdown:
            eReason = connection::REASON_SERVER_SHUTDOWN;
            break;
        case gloox::StreamErrorUndefined:
            eReason = connection::REASON_USER_DISCONNECTED;
            break;
        default:
            Log("Connection Stream error");
            if (!bUserDisconnect)
                InitiateReconnection(15000);
            break;
        }
        break;
    case gloox::ConnStreamClosed:
    case gloox::ConnIoError:
    case gloox::ConnParseError:
    case gloox::ConnConnectionRefused:
    case gloox::ConnDnsError:
    case gloox::ConnNotConnected:
        Log("Connection error: %d, start Reconnect", static_cast<int>(eError));
        if (!bUserDisconnect && bAlive)
            InitiateReconnection(15000);
        break;
    case gloox::ConnAuthenticationFailed:
        eReason = connection::REASON_LOGIN_FAILED;
        break;
    case gloox::ConnUserDisconnected:
        eReason = connection::REASON_USER_DISCONNECTED;
        if (m_bPingTimeoutDisconnect.exchange(false) && bAlive) {
            m_nReconnectionCounter = 0;
            InitiateReconnection(100);
        }
        break;
    default:
        Log("Fatal connection error %d, trying to reconnect only a few times...", static_cast<int>(eError));
        if (!bUserDisconnect && bAlive) {
            if (m_nReconnectionCounter < MAX_RECONNECTION_TRIES - 1)
                m_nReconnectionCounter = MAX_RECONNECTION_TRIES - 1;
            InitiateReconnection(15000);
        }
        break;
    }
    UpdateState(eReason);
}

bool CXmppGlooxConnection::InitiateReconnection(uint32_t nDelayMs)
{
    if (!GetParams().IsValid() || IsDestroyed())
        return false;
    DropCall(CALL_RECONNECTION);
    m_bReconnectionPending = false;
    const uint32_t n = m_nReconnectionCounter;
    long long nDelay = nDelayMs;
    if (!IsSecondary()) {
        if (n > MAX_RECONNECTION_TRIES) {
            Log("Giving up reconnecting after %u tries", n);
            m_nReconnectionCounter = 0;
            if (!IsPaused()) {
                std::lock_guard<std::recursive_mutex> lock(m_mtxState);
                m_eState = connection::STATE_DISCONNECTED;
                m_eReason = connection::REASON_USER_DISCONNECTED;
                BroadcastState(false);
            }
            return true;
        }
        m_nReconnectionCounter = n + 1;
        CKtvVariant payload;
        payload.AddToMap("maxAttempts", static_cast<uint32_t>(MAX_RECONNECTION_TRIES));
        payload.AddToMap("currentAttempt", n + 1);
        Broadcast(ZRM_KTVPOKERLIB_XMPP_RECONNECTION_ATTEMPT, payload);
    } else if (n <= 6) {
        m_nReconnectionCounter = n + 1;
        nDelay = 1000LL << n;
    } else {
        Broadcast(ZRM_KTVPOKERLIB_XMPP_RECONNECTION_STARTED, CKtvVariant());
        m_nReconnectionCounter = 8;
        nDelay = 180000;
    }
    if (Schedule(CALL_RECONNECTION, &CXmppConnectionBase::Reconnect, nDelay))
        m_bReconnectionPending = true;
    return true;
}

void CXmppGlooxConnection::Reconnect(const CKtvVariant& payload)
{
    // The attempt that scheduled this one is ended by its own connect thread, which reports the new state only
    // after scheduling: waited for, so that the state this attempt starts from is the one it left, never a
    // still-connecting state that would refuse the attempt and drop the reconnection.
    JoinConnectThread();
    m_bReconnectionPending = false;
    if (IsSecondary()) {
        std::shared_ptr<IXmppConnection> spMaster = GetMaster();
        if (spMaster && spMaster->GetState() == connection::STATE_DISCONNECTED) {
            m_nReconnectionCounter = 0;
            UpdateState(connection::REASON_UNKNOWN_ERROR);
            return;
        }
    }
    CXmppConnectionBase::Reconnect(payload);
}

void CXmppGlooxConnection::UpdateState(connection::eDisconnectionReason eReason)
{
    connection::eState eNew = connection::STATE_DISCONNECTED;
    if (std::shared_ptr<gloox::Client> spClient = GetClient()) {
        bool bAuthed = false;
        switch (StreamState(*spClient, &bAuthed)) {
        case gloox::StateDisconnected:
            // Reconnecting only while an attempt is really due; otherwise the session has ended.
            eNew = eReason != connection::REASON_LOGIN_FAILED && m_bReconnectionPending
                       ? connection::STATE_RECONNECTING
                       : connection::STATE_DISCONNECTED;
            break;
        case gloox::StateConnecting:
            eNew = m_nReconnectionCounter != 0 ? connection::STATE_RECONNECTING : connection::STATE_CONNECTING;
            break;
        case gloox::StateConnected:
            eNew = bAuthed ? connection::STATE_LOGGED_IN : connection::STATE_CONNECTED;
            break;
        }
    }
    if (IsDestroyed())
        return;
    std::lock_guard<std::recursive_mutex> lock(m_mtxState);
    if (eNew == m_eState.load() && eReason == m_eReason.load())
        return;
    m_eState = eNew;
    if (m_bResumed.exchange(false) && !IsSecondary() && eReason == connection::REASON_LOGIN_FAILED &&
        eNew == connection::STATE_DISCONNECTED && m_nReconnectionCounter == 0)
        eReason = connection::REASON_CONFLICT;
    m_eReason = eReason;
    if (GetParams().IsValid() && !IsPaused())
        BroadcastState(false);
    Log("Connection state (%s/%s)", connection::GetStateName(eNew), connection::GetDisconnectionReasonName(eReason));
}

void CXmppGlooxConnection::Disconnect()
{
    std::lock_guard<std::recursive_mutex> opsLock(m_mtxOps);
    Log("Disconnecting... reason: %d", static_cast<int>(GetDisconnectionReason()));
    m_nReconnectionCounter = 0;
    CXmppConnectionBase::Disconnect();
    m_bReconnectionPending = false;
    StopSendMessageThread(!IsPaused());
    DisconnectGloox();
    UpdateState(connection::REASON_OK);
}

bool CXmppGlooxConnection::Destroy()
{
    std::lock_guard<std::recursive_mutex> opsLock(m_mtxOps);
    if (!CXmppConnectionBase::Destroy())
        return false;
    m_nReconnectionCounter = 0;
    StopSendMessageThread(false);
    DisconnectGloox();
    JoinThread(m_sendThread);
    {
        std::lock_guard<std::mutex> lock(m_mtxQueue);
        m_bSendReady = false;
        m_dequeSend.clear();
    }
    std::shared_ptr<gloox::Client> spClient;
    {
        std::lock_guard<std::mutex> lock(m_mtxClient);
        spClient = std::move(m_spClient);
        m_pTls = nullptr;
    }
    if (spClient) {
        spClient->removeConnectionListener(this);
        spClient->removeMessageHandler(this);
    }
    return true;
}

void CXmppGlooxConnection::OnAppResumeEventHandler(libzarn::IEvent* pEvent)
{
    CXmppConnectionBase::OnAppResumeEventHandler(pEvent);
    m_bResumed = true;
    Connect();
}

} // namespace ktvpokerlib
