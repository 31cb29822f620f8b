#pragma once
// The XMPP library's client with a CXmppStreamGuard between the transport (after TLS) and the library's parser: a
// server that nests too deep or sends a stanza past the bounds has the stream closed with a policy error before
// the library builds anything of it; the reason goes to the close handler.

#include <gloox/client.h>

#include <functional>
#include <string>

#include "pokerlib/services/xmpp/CXmppStreamGuard.h"

namespace ktvpokerlib {

class CGuardedXmppClient : public gloox::Client {
public:
    // Called on the receiving thread, inside the library, before the stream closes: log, change nothing else.
    using CloseHandler = std::function<void(const std::string& strReason)>;

    CGuardedXmppClient(const gloox::JID& jid, const std::string& strPassword, CloseHandler fnOnClose);

    // Once per process, before any client receives on a thread of its own: the library makes its stanza filters on
    // first use, and a thread that finds one made takes it without an ordering the thread checker can see.
    static void PrimeLibraryStatics();

    void handleReceivedData(const gloox::ConnectionBase* pConnection, const std::string& data) override;
    void handleDecryptedData(const gloox::TLSBase* pBase, const std::string& data) override;
    void handleDecompressedData(const std::string& data) override;

private:
    // The bytes the parser may read now; false when the stream was closed instead.
    bool Guard(const std::string& data, std::string& strOut);

    CXmppStreamGuard m_guard;
    CloseHandler m_fnOnClose;
    bool m_bClosed = false;
};

} // namespace ktvpokerlib
