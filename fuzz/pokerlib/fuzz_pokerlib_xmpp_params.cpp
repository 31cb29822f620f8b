// Fuzzes the connection parameters taken from a login token: the input is the token's JSON text; its "xmpp" object
// and "sessionid" of any kind go through Initialize, InitializeMonitor and IsValid, which must follow their rule.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz/support/CFuzzCheck.h"
#include "pokerlib/services/xmpp/SXmppConnectionParams.h"
#include "shared/json/KtvJsonFunctions.h"

namespace {

const CFuzzCheck Check("params");

// The rule is written out here a second time, apart from IsValid, so that a change to either one
// shows up as a mismatch. It runs on both the master's and the monitor's parameters.
void CheckRule(const ktvpokerlib::SXmppConnectionParams& params)
{
    // Six texts must be non-empty and the port must lie in 1 to 65535, so ports 0 and 65536 both
    // count as invalid.
    const bool bExpected = !params.strUsername.empty() && !params.strDomain.empty() && !params.strServer.empty() &&
                           !params.strPassword.empty() && !params.strConnection.empty() &&
                           !params.strResource.empty() && params.nPort >= 1 && params.nPort <= 65535;
    Check(params.IsValid() == bExpected, "IsValid follows its rule");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    const std::string strText(reinterpret_cast<const char*>(pData), nSize);
    const CKtvObject token = KtvJsonParse(strText.c_str());
    CKtvObject xmpp;
    token.GetChild("xmpp", xmpp);
    CKtvVariant sessionId;
    token.GetParameter("sessionid", sessionId);
    const TKtvString<char> strResource = ktvpokerlib::SXmppConnectionParams::ResourceFromSessionId(sessionId);
    // The range test relies on the order of the Type enum from BYTE to STRING. A session id of 42
    // must give "42"; a kind outside the range must give an empty resource.
    if (sessionId.GetType() >= CKtvVariant::Type::BYTE && sessionId.GetType() <= CKtvVariant::Type::STRING)
        Check(strResource == std::to_string(sessionId.AsUInt()), "the resource is the decimal session id");
    else
        Check(strResource.empty(), "no resource without a scalar session id");

    ktvpokerlib::SXmppConnectionParams master;
    master.Initialize(strResource, xmpp);
    CheckRule(master);
    ktvpokerlib::SXmppConnectionParams monitor;
    monitor.InitializeMonitor(strResource, xmpp, "monitorpw");
    CheckRule(monitor);
    // The password must be the argument, even when the "xmpp" object carries one of its own.
    Check(!monitor.bPing && monitor.strPassword == "monitorpw", "monitor password and ping");
    ktvpokerlib::SXmppConnectionParams copy = master;
    Check(copy.IsValid() == master.IsValid(), "copies alike");
    return 0;
}
