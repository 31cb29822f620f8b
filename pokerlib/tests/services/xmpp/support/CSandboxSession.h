#pragma once
// What a test against the sandbox needs for the client's own connections: the headless framework, a database
// whose token points at the sandbox (player n, a fresh session id per test), a recorder of the root window's
// messages, the sandbox's control interface and a connection manager. Header only, shared by the sandbox tests.

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "framework/window/IWindow.h"
#include "pokerlib/app/PokerLibMessageIds.h"
#include "pokerlib/services/xmpp/CXmppConnectionManager.h"
#include "pokerlib/tests/platform/support/CHeadlessFramework.h"
#include "pokerlib/tests/support/CFakeAppDatabase.h"
#include "pokerlib/tests/support/CMessageRecorder.h"
#include "sandbox/support/CSandboxControl.h"
#include "sandbox/support/CSandboxState.h"

namespace ktvpokertest {

class CSandboxSession {
public:
    explicit CSandboxSession(size_t nUser = 0, const char* pszPassword = nullptr,
                             const std::string& strStatePath = ktvsandbox::CSandboxState::DefaultPath())
        : m_state(ktvsandbox::CSandboxState::Load(strStatePath)), m_control(m_state),
          m_spRecorder(std::make_shared<CMessageRecorder>()), m_nUser(nUser)
    {
        static std::atomic<unsigned> s_nSession{0};
        // The resource is the session id in decimal; unique across the parallel test processes.
        m_nSessionId = (static_cast<unsigned>(getpid()) % 40000u) * 100000u + (++s_nSession % 100000u);
        const ktvsandbox::SSandboxUser& user = m_state.users.at(nUser);
        CKtvObject xmpp;
        xmpp.SetParameter("username", TKtvString<char>(user.username));
        xmpp.SetParameter("password", TKtvString<char>(pszPassword ? pszPassword : user.password.c_str()));
        xmpp.SetParameter("domain", TKtvString<char>(m_state.domains.at("master")));
        xmpp.SetParameter("server", TKtvString<char>(m_state.host));
        xmpp.SetParameter("port", m_state.xmppPort);
        xmpp.SetParameter("connection", TKtvString<char>("tls"));
        xmpp.SetParameter("mdomain", TKtvString<char>(m_state.domains.at("monitor")));
        xmpp.SetParameter("mserver", TKtvString<char>(m_state.host));
        xmpp.SetParameter("mport", m_state.xmppPort);
        xmpp.SetParameter("mconnection", TKtvString<char>("tls"));
        for (const auto& [strKey, strJid] : m_state.jids)
            m_token.SetParameter(strKey, TKtvString<char>(strJid));
        m_token.SetParameter("sessionid", static_cast<uint32_t>(m_nSessionId));
        m_token.AddChild("xmpp", xmpp);
        m_db->m_tokenData.SetMonitorPassword(m_state.monitorPassword);
        m_db->m_tokenData.SetToken(m_token);
        CHeadlessFramework::RootWindow()->RegisterWindowMessageCallback(m_spRecorder);
        CKtvPokerLibApplicationFactory::SetXmppConnectionManager(m_spManager);
    }
    ~CSandboxSession()
    {
        m_manager.Destroy();
        if (libzarn::IWindow* pRoot = CHeadlessFramework::RootWindow())
            pRoot->UnregisterWindowMessageCallback(m_spRecorder);
    }

    // Initialize, the sandbox CA, Login.
    void Login()
    {
        m_manager.Initialize();
        m_manager.SetCAPath(m_state.caFile);
        m_manager.Login();
    }
    bool WaitForState(bool bMonitor, ktvpokerlib::connection::eState eState,
                      std::chrono::milliseconds timeout = std::chrono::seconds(15))
    {
        const auto tpEnd = std::chrono::steady_clock::now() + timeout;
        while (m_manager.GetConnectionState(bMonitor) != eState && std::chrono::steady_clock::now() < tpEnd)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return m_manager.GetConnectionState(bMonitor) == eState;
    }
    // Logs the master in on another domain of the sandbox (one presenting a broken certificate, say).
    void SetMasterDomain(const std::string& strDomain) { SetXmppParameter("domain", TKtvString<char>(strDomain)); }
    // One field of the token's "xmpp" object ("port", "mport", "mdomain" ...).
    template <typename Value>
    void SetXmppParameter(const char* pszKey, const Value& value)
    {
        CKtvObject xmpp;
        m_token.GetChild("xmpp", xmpp);
        xmpp.SetParameter(pszKey, value);
        m_token.RemoveParameter("xmpp");
        m_token.AddChild("xmpp", xmpp);
        m_db->m_tokenData.SetToken(m_token);
    }
    std::string Resource() const { return std::to_string(m_nSessionId); }
    std::string MasterJid() const { return m_state.users.at(m_nUser).jid + "/" + Resource(); }
    std::string MonitorJid() const { return m_state.users.at(m_nUser).monitorJid + "/" + Resource(); }
    // The body of the first 108992 once it arrived, as an integer; -1 when none came.
    long long WaitForDisconnected(std::chrono::milliseconds timeout = std::chrono::seconds(15))
    {
        auto vec = m_spRecorder->WaitFor(ktvpokerlib::ZRM_KTVPOKERLIB_XMPP_USER_DISCONNECTED, 1, timeout);
        return vec.empty() ? -1 : vec[0].payload.AsInt64();
    }

    CHeadlessFramework m_framework;
    ktvsandbox::CSandboxState m_state;
    ktvsandbox::CSandboxControl m_control;
    CScopedAppDatabase m_db;
    std::shared_ptr<CMessageRecorder> m_spRecorder;
    size_t m_nUser = 0; // the player of the sandbox's list this session logs in as
    CKtvObject m_token;
    unsigned m_nSessionId = 0;
    std::shared_ptr<ktvpokerlib::CXmppConnectionManager> m_spManager =
        std::make_shared<ktvpokerlib::CXmppConnectionManager>();
    ktvpokerlib::CXmppConnectionManager& m_manager = *m_spManager;
};

} // namespace ktvpokertest
