// The login's start from a ticket handed over directly, and its end wherever it is.
#include "client/manager/CTalvekPokerManager.h"

#include <mutex>

#include "client/log/CClientLog.h"
#include "pokerlib/services/IKtvPokerLibService.h"
#include "pokerlib/services/login/IKtvPokerLoginService.h"
#include "pokerlib/services/login/PlatformLoginMessageIds.h"
#include "pokerlib/services/xmpp/CXmppConnectionManager.h"

bool CTalvekPokerManager::IsLoginStart(int nId)
{
    switch (nId) {
    case ktvpokerlib::ZRM_KTVPOKERLIB_LOGIN_TICKET:
    case ktvpokerlib::ZRM_KTVPOKERLIB_RELOGIN_WITH_TOKEN:
    case ktvpokerlib::ZRM_KTVPOKERLIB_LOGIN_WITH_CREDENTIALS:
    case ktvpokerlib::ZRM_KTVPOKERLIB_OPERATOR_LOGIN_COOKIE_RECEIVED:
        return true;
    default:
        return false;
    }
}

// Copies the row while the lock is held, so the caller's copy of the shared pointer keeps the
// login service alive and can be used after the mutex is released.
CTalvekPokerManager::SServiceObject CTalvekPokerManager::LoginServiceRow()
{
    std::lock_guard<std::recursive_mutex> lock(m_mtxServices);
    return m_services[SERVICE_LOGIN_MANAGER];
}

bool CTalvekPokerManager::HandTicketToLogin(const TKtvString<char>& strTicket)
{
    const SServiceObject row = LoginServiceRow();
    if (!row.spService)
        return false;
    // Cleared before the ticket is delivered: a flag left set by an earlier EndLogin would
    // otherwise still mark this new login as ended while the service handles the message.
    m_bLoginEnded = false;
    row.spService->OnMessage(nullptr, ktvpokerlib::ZRM_KTVPOKERLIB_LOGIN_TICKET, CKtvVariant(strTicket));
    return true;
}

void CTalvekPokerManager::EndLogin()
{
    // Before the token request is dropped: an answer announced just before is swallowed on its arrival.
    m_bLoginEnded = true;
    const SServiceObject row = LoginServiceRow();
    // The static_cast has no run-time check; it holds because the login factory stores this
    // pointer as an IKtvPokerLoginService.
    auto* pLogin = static_cast<ktvpokerlib::IKtvPokerLoginService*>(row.pInterface);
    const bool bDropped = pLogin && pLogin->AbandonTokenRequest();
    // A connection of either kind is enough. The logout then goes ahead, and the log reports it
    // even when a token request was dropped as well.
    const bool bConnected = m_spXmpp && (m_spXmpp->GetConnection(false) || m_spXmpp->GetConnection(true));
    if (bConnected)
        InitiateUserLogout();
    CClientLog::GetInstance().Write(bConnected  ? "The login was ended: logged out"
                                    : bDropped ? "The login was ended: its token request is dropped"
                                               : "The login was ended before it connected");
}
