/*
 * Prepares a login for the sandbox's first player. Install writes a profile into a fresh folder,
 * names it in the environment and loads the default game rules rewritten for this connection.
 * Token stamps the same session id on a token answer as the jid carries. The destructor takes back
 * the profile and the variable, but the rules stay until RemoveGameRules is called.
 */
#include "client/tests/support/CSandboxPlayerLogin.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

#include "pokerlib/tests/support/CBroadcastWitness.h"

namespace ktvclienttest {

CSandboxPlayerLogin::CSandboxPlayerLogin(const ktvsandbox::CSandboxState& state, const std::string& strName,
                                         unsigned nSessionId)
    : m_state(state),
      m_control(m_state),
      m_nSessionId(nSessionId),
      m_strJid(state.users.at(0).jid + "/" + std::to_string(nSessionId)),
      m_strOwner(strName + "-" + std::to_string(nSessionId))
{
}

CSandboxPlayerLogin::~CSandboxPlayerLogin()
{
    // Without a folder Install never set the variable, so there is nothing to undo.
    if (m_strDir.empty())
        return;
    unsetenv("KTV_OPERATOR_FILE");
    // The file goes first, because rmdir removes only an empty folder.
    std::remove((m_strDir + "/operator.json").c_str());
    rmdir(m_strDir.c_str());
}

std::string CSandboxPlayerLogin::Install()
{
    std::string strTemplate = "/tmp/ktv-" + m_strOwner + "-XXXXXX";
    // mkdtemp writes the folder's final name over the six X characters, so it needs a writable
    // buffer ending in a null.
    std::vector<char> dir(strTemplate.begin(), strTemplate.end());
    dir.push_back('\0');
    if (!mkdtemp(dir.data()))
        return "no folder for the operator profile";
    m_strDir = dir.data();
    const std::string strProfile = m_strDir + "/operator.json";
    // The temporary stream closes at the end of this statement, so the file is complete before its
    // mode changes and the variable names it.
    std::ofstream(strProfile) << R"({"configServiceBase":")" << m_state.httpsBase << R"(","caFile":")"
                              << m_state.caFile << R"(","monitorPassword":")" << m_state.monitorPassword << "\"}";
    chmod(strProfile.c_str(), 0600);
    setenv("KTV_OPERATOR_FILE", strProfile.c_str(), 1);

    std::ifstream in(std::string(KTV_SOURCE_DIR) + "/sandbox/profiles/client-default.json");
    std::stringstream text;
    text << in.rdbuf();
    std::string strRules = text.str();
    if (strRules.empty())
        return "no default game rules in the source tree";
    // 16 is the length of the name with its quotes. Each one becomes this owner's name followed by
    // a "from" member with the jid. The search ends because the owner's name has the session id
    // before its closing quote and so never matches again.
    for (size_t at = strRules.find("\"client-default\""); at != std::string::npos;
         at = strRules.find("\"client-default\"", at))
        strRules.replace(at, 16, "\"" + m_strOwner + "\",\"from\":\"" + m_strJid + "\"");
    m_control.Call("POST", "/_sandbox/game/rules", strRules);
    return "";
}

void CSandboxPlayerLogin::RemoveGameRules() { m_control.RemoveGameRules(m_strOwner); }

CKtvVariant CSandboxPlayerLogin::Token(const char* pszTicket)
{
    CKtvVariant answer = ktvpokertest::Json(
        m_control.Call("POST", "/platform/gettoken", std::string(R"({"ticket":")") + pszTicket + "\"}").c_str());
    // An answer without token data is handed back unchanged.
    if (CKtvVariant* pTokenData = answer.GetFromMap("tokendata")) {
        pTokenData->AddToMap("sessionid", static_cast<long long>(m_nSessionId));
        pTokenData->AddToMap("jurisdiction", "ZZ");
    }
    return answer;
}

} // namespace ktvclienttest
