#pragma once
// One XMPP connection to the poker servers as the connection manager uses it: connect, disconnect, destroy, send
// requests, auto-presence targets, state, certificate settings and the log sink. Connections are shared objects.

#include <cstdint>

#include "pokerlib/services/xmpp/XmppConnectionStates.h"
#include "shared/variant/CKtvObject.h"
#include "shared/text/TKtvString.h"

namespace libzarn {
class ILibZarneloExternalLog;
}

namespace ktvpokerlib {

class IXmppConnection {
public:
    virtual ~IXmppConnection() = default;

    // True when a connect was started.
    virtual bool Connect() = 0;
    virtual void Disconnect() = 0;
    // True the first time; later calls do nothing.
    virtual bool Destroy() = 0;
    // Queues the request for the resolved JID; true when queued.
    virtual bool Send(const CKtvObject& request, const TKtvString<char>& strJID) = 0;
    // The JID gets a directed "available" presence after every login, in insertion order.
    virtual void AddAutoPresence(const TKtvString<char>& strJID) = 0;
    // Any thread, without a lock.
    virtual connection::eState GetState() const = 0;
    virtual connection::eDisconnectionReason GetDisconnectionReason() const = 0;
    virtual void SetCheckCertificate(bool bCheck) = 0;
    // Path of a PEM file of extra trusted CA certificates.
    virtual void SetCACert(const TKtvString<char>& strPath) = 0;
    // Not owned; null until set.
    virtual void SetExternalLogger(libzarn::ILibZarneloExternalLog* pLogger) = 0;
    // A number no other connection of this run has, carried by its state broadcasts; 0 when it has none.
    virtual uint64_t GetConnectionSerial() const { return 0; }
};

} // namespace ktvpokerlib
