#pragma once
// The XMPP library's client with a CXmppStreamGuard between the transport (after TLS) and the library's parser: a
// server that nests too deep or sends a stanza past the bounds has the stream closed with a policy error before
// the library builds anything of it; the reason goes to the close handler.

#include <gloox/client.h>
#include <gloox/connectionlistener.h>

#include <atomic>
#include <functional>
#include <string>
#include <vector>

#include "pokerlib/services/xmpp/CXmppStreamGuard.h"

namespace ktvpokerlib {

class CGuardedXmppClient : public gloox::Client, private gloox::ConnectionListener {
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
    // The pieces the parser may read now; false when the stream was closed instead.
    bool Guard(const std::string& data, std::vector<std::string>& vecOut);
    // Hands the pieces to the library one after another, none after one of them ended the connection.
    template <typename Parse>
    void HandOn(const std::vector<std::string>& vecPieces, Parse fnParse);

    // Tells when the library ends the connection itself (a parse error), so that no later piece reaches it.
    void onConnect() override;
    void onDisconnect(gloox::ConnectionError eError) override;
    bool onTLSConnect(const gloox::CertInfo& info) override;

    CXmppStreamGuard m_guard;
    CloseHandler m_fnOnClose;
    bool m_bClosed = false;
    std::atomic<bool> m_bDisconnected{false}; // set by the library on whichever thread ends the connection
};

} // namespace ktvpokerlib
