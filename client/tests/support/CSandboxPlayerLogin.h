#pragma once
// A sandbox player's login for a poker manager under test: an operator profile of its own (the sandbox's CA and
// monitor password) named by KTV_OPERATOR_FILE, the game service's default answers for this connection only, tokens.

#include <string>

#include "sandbox/support/CSandboxControl.h"
#include "sandbox/support/CSandboxState.h"
#include "shared/variant/CKtvVariant.h"

namespace ktvclienttest {

class CSandboxPlayerLogin {
public:
    // The first sandbox player with the session id given (a resource of its own); the rules' owner and the
    // profile's folder are named after strName.
    CSandboxPlayerLogin(const ktvsandbox::CSandboxState& state, const std::string& strName, unsigned nSessionId);
    // Unsets KTV_OPERATOR_FILE and removes the profile.
    ~CSandboxPlayerLogin();
    CSandboxPlayerLogin(const CSandboxPlayerLogin&) = delete;
    CSandboxPlayerLogin& operator=(const CSandboxPlayerLogin&) = delete;

    // Writes the profile, names it in KTV_OPERATOR_FILE and installs the default answers; an empty text when
    // done, else what failed.
    std::string Install();
    // Removes the default answers of this connection.
    void RemoveGameRules();
    // The token service's answer to the ticket, its token data for this session in jurisdiction "ZZ".
    CKtvVariant Token(const char* pszTicket);

    unsigned SessionId() const { return m_nSessionId; }
    const std::string& Jid() const { return m_strJid; }
    const std::string& Owner() const { return m_strOwner; }

private:
    ktvsandbox::CSandboxState m_state;
    ktvsandbox::CSandboxControl m_control;
    unsigned m_nSessionId;
    std::string m_strJid;
    std::string m_strOwner;
    std::string m_strDir;
};

} // namespace ktvclienttest
