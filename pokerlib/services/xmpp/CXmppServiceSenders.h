#pragma once
// The poker services named by a login token (the fifteen logical addresses, every entry of "tourctrljids" and
// "cgctrljids"): a sender is a service when its domain is exactly a service domain, or, on the players' own domains
// (the token's "domain" and "mdomain"), when its bare JID is exactly a service's. Every other player is no service.

#include <string>
#include <string_view>
#include <vector>

#include "shared/variant/CKtvObject.h"

namespace ktvpokerlib {

class CXmppServiceSenders {
public:
    CXmppServiceSenders() = default;
    // The token object's service addresses (values that are no strings are skipped) and the players' domains of
    // its "xmpp" object.
    explicit CXmppServiceSenders(const CKtvObject& token);

    // Adds one service JID; a JID without a domain adds nothing.
    void AddServiceJID(std::string_view jid);
    // Adds a domain the players' accounts live on: there only the services' own bare JIDs are services.
    void AddAccountDomain(std::string_view domain);
    // True when the sender's domain equals a service domain that is no account domain, or when its bare JID equals
    // a service's (ASCII case ignored; the resource does not count).
    bool IsServiceSender(std::string_view senderJid) const;

    // The domain part of a JID ([node@]domain[/resource]), lower-cased; empty when there is none.
    static std::string DomainOf(std::string_view jid);
    // The bare JID ([node@]domain), lower-cased; empty when the JID has no domain or more than one "@".
    static std::string BareOf(std::string_view jid);

private:
    bool IsAccountDomain(const std::string& strDomain) const;

    std::vector<std::string> m_vecDomains;
    std::vector<std::string> m_vecBareJids;
    std::vector<std::string> m_vecAccountDomains;
};

} // namespace ktvpokerlib
