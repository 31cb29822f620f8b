/*
 * Fills a connection record from the token's "xmpp" object, for the master or for the monitor;
 * both share the user name but read their own domain, server, connection and port keys. A field is
 * written only when its key holds a usable kind of value, so earlier contents survive otherwise.
 * Filling reports no failure: IsValid tells whether the record can be used.
 */
#include "pokerlib/services/xmpp/SXmppConnectionParams.h"

#include <string>

namespace ktvpokerlib {

namespace {

// Relies on the order of the Type enumerators; STRING is the upper end, so a port or flag given as
// text passes too.
bool IsScalar(const CKtvVariant& value)
{
    const CKtvVariant::Type type = value.GetType();
    return type >= CKtvVariant::Type::BYTE && type <= CKtvVariant::Type::STRING;
}

void ReadText(const CKtvObject& xmpp, const char* pszKey, TKtvString<char>& strField)
{
    CKtvVariant value;
    if (xmpp.GetParameter(pszKey, value) && value.GetType() == CKtvVariant::Type::STRING)
        strField = value.AsString();
}

void ReadPort(const CKtvObject& xmpp, const char* pszKey, int& nField)
{
    // No range check here: a port of 70000 is stored and only IsValid refuses it.
    CKtvVariant value;
    if (xmpp.GetParameter(pszKey, value) && IsScalar(value))
        nField = value.AsInt();
}

} // namespace

void SXmppConnectionParams::Initialize(const TKtvString<char>& strResourceText, const CKtvObject& xmpp)
{
    strResource = strResourceText;
    ReadText(xmpp, "username", strUsername);
    ReadText(xmpp, "domain", strDomain);
    ReadText(xmpp, "server", strServer);
    ReadText(xmpp, "password", strPassword);
    ReadText(xmpp, "connection", strConnection);
    ReadPort(xmpp, "port", nPort);
    CKtvVariant ping;
    if (xmpp.GetParameter("ping", ping) && IsScalar(ping))
        bPing = ping.AsBool();
}

void SXmppConnectionParams::InitializeMonitor(const TKtvString<char>& strResourceText, const CKtvObject& xmpp,
                                              const TKtvString<char>& strMonitorPassword)
{
    strResource = strResourceText;
    ReadText(xmpp, "username", strUsername);
    ReadText(xmpp, "mdomain", strDomain);
    ReadText(xmpp, "mserver", strServer);
    ReadText(xmpp, "mconnection", strConnection);
    ReadPort(xmpp, "mport", nPort);
    strPassword = strMonitorPassword;
    bPing = false;
}

bool SXmppConnectionParams::IsValid() const
{
    // The default port of -1 fails here, so a fresh record filled without a port stays invalid.
    return !strUsername.empty() && !strDomain.empty() && !strServer.empty() && !strPassword.empty() &&
           !strConnection.empty() && !strResource.empty() && nPort > 0 && nPort <= 65535;
}

TKtvString<char> SXmppConnectionParams::ResourceFromSessionId(const CKtvVariant& sessionId)
{
    // The empty text makes IsValid refuse the record that takes it as its resource.
    if (!IsScalar(sessionId))
        return {};
    return TKtvString<char>(std::to_string(sessionId.AsUInt()));
}

} // namespace ktvpokerlib
