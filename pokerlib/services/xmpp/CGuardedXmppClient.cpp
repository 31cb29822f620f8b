#include "pokerlib/services/xmpp/CGuardedXmppClient.h"

#include <gloox/tag.h>

#include <mutex>
#include <utility>

namespace ktvpokerlib {

CGuardedXmppClient::CGuardedXmppClient(const gloox::JID& jid, const std::string& strPassword, CloseHandler fnOnClose)
    : gloox::Client(jid, strPassword), m_fnOnClose(std::move(fnOnClose))
{
    registerConnectionListener(this);
}

void CGuardedXmppClient::onConnect()
{
    m_bDisconnected = false;
}

void CGuardedXmppClient::onDisconnect(gloox::ConnectionError /*eError*/)
{
    m_bDisconnected = true;
}

bool CGuardedXmppClient::onTLSConnect(const gloox::CertInfo& /*info*/)
{
    return true; // the other listeners decide
}

void CGuardedXmppClient::PrimeLibraryStatics()
{
    static std::once_flag s_once;
    std::call_once(s_once, [] {
        // A client that never connects parses a stanza of each kind: every extension the library registers on a
        // client makes its filter, and a tag without children or attributes hands out the library's empty lists.
        gloox::Client client(gloox::JID("prime@localhost/prime"), std::string());
        client.handleReceivedData(nullptr, "<message from='a@localhost/r' type='chat'><body>p</body></message>"
                                           "<presence from='a@localhost/r'/><iq type='result' id='p' from='localhost'/>");
        const gloox::Tag tag("p");
        tag.children();
        tag.attributes();
    });
}

bool CGuardedXmppClient::Guard(const std::string& data, std::vector<std::string>& vecOut)
{
    if (m_bClosed)
        return false;
    if (m_guard.Feed(data, vecOut) == CXmppStreamGuard::eVerdict::eOk)
        return true;
    m_bClosed = true;
    if (m_fnOnClose)
        m_fnOnClose(m_guard.CloseReason());
    send("<stream:error><policy-violation xmlns='urn:ietf:params:xml:ns:xmpp-streams'/></stream:error>");
    // The client object is not used again after a close: what the library's client resets on top does not matter.
    gloox::ClientBase::disconnect(gloox::ConnIoError);
    return false;
}

template <typename Parse>
void CGuardedXmppClient::HandOn(const std::vector<std::string>& vecPieces, Parse fnParse)
{
    m_bDisconnected = false;
    for (const std::string& strPiece : vecPieces) {
        if (m_bDisconnected)
            return;
        fnParse(strPiece);
    }
}

void CGuardedXmppClient::handleReceivedData(const gloox::ConnectionBase* pConnection, const std::string& data)
{
    // Encrypted or compressed bytes come back through the handlers below once they are plain.
    if ((m_encryption && m_encryptionActive) || (m_compression && m_compressionActive)) {
        gloox::Client::handleReceivedData(pConnection, data);
        return;
    }
    std::vector<std::string> vecPieces;
    if (Guard(data, vecPieces))
        HandOn(vecPieces,
               [&](const std::string& strPiece) { gloox::Client::handleReceivedData(pConnection, strPiece); });
}

void CGuardedXmppClient::handleDecryptedData(const gloox::TLSBase* pBase, const std::string& data)
{
    if (m_compression && m_compressionActive) {
        gloox::Client::handleDecryptedData(pBase, data);
        return;
    }
    std::vector<std::string> vecPieces;
    if (Guard(data, vecPieces))
        HandOn(vecPieces, [&](const std::string& strPiece) { gloox::Client::handleDecryptedData(pBase, strPiece); });
}

void CGuardedXmppClient::handleDecompressedData(const std::string& data)
{
    std::vector<std::string> vecPieces;
    if (Guard(data, vecPieces))
        HandOn(vecPieces, [&](const std::string& strPiece) { gloox::Client::handleDecompressedData(strPiece); });
}

} // namespace ktvpokerlib
