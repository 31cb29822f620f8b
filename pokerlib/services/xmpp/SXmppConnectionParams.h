#pragma once
// The parameters of one XMPP connection, filled from the login token's "xmpp" object: a plain copyable record.
// Valid only with every text set and a usable port; an invalid record keeps its connection inert.

#include "shared/variant/CKtvObject.h"
#include "shared/variant/CKtvVariant.h"
#include "shared/text/TKtvString.h"

namespace ktvpokerlib {

struct SXmppConnectionParams {
    TKtvString<char> strUsername;   // user part of the JID; the player id
    TKtvString<char> strDomain;     // domain part of the JID; also the first auto-presence target
    TKtvString<char> strServer;     // host to connect to
    TKtvString<char> strPassword;   // stream login password
    TKtvString<char> strConnection; // "plain" turns TLS off; any other value keeps it
    TKtvString<char> strResource;   // resource part of the JID: the session id in decimal
    int nPort = -1;                 // -1 when absent
    bool bPing = false;             // carried only

    // The master fields from "username", "domain", "server", "password", "connection", "port" and "ping". A key
    // that is absent, or holds a value of the wrong kind (a text that is no string, a port or flag that is no
    // scalar), leaves its field unchanged.
    void Initialize(const TKtvString<char>& strResourceText, const CKtvObject& xmpp);
    // The monitor fields from "username", "mdomain", "mserver", "mconnection" and "mport"; the password is the
    // deployment's monitor password (a setting of the token data layer), and ping false.
    void InitializeMonitor(const TKtvString<char>& strResourceText, const CKtvObject& xmpp,
                           const TKtvString<char>& strMonitorPassword);
    // Every text but none of them empty, and a port from 1 to 65535.
    bool IsValid() const;

    // The resource text for a token's "sessionid": its decimal reading as an unsigned 32-bit number; empty for a
    // value that is no scalar.
    static TKtvString<char> ResourceFromSessionId(const CKtvVariant& sessionId);
};

} // namespace ktvpokerlib
