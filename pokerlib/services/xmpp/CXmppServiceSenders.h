#pragma once
// The domains of the poker services named by a login token (the fifteen logical addresses, every entry of
// "tourctrljids" and "cgctrljids"): a sender is a service when its domain is one of them or a subdomain of one.
// Players' own domain is not among them, so messages of other players are no service messages.

#include <string>
#include <string_view>
#include <vector>

#include "shared/variant/CKtvObject.h"

namespace ktvpokerlib {

class CXmppServiceSenders {
public:
    CXmppServiceSenders() = default;
    // The domains of the token object's service addresses (values that are no strings are skipped).
    explicit CXmppServiceSenders(const CKtvObject& token);

    // Adds the domain of one service JID; a JID without a domain adds nothing.
    void AddServiceJID(std::string_view jid);
    // True when the sender's domain equals a service domain or ends with "." and one (ASCII case ignored).
    bool IsServiceSender(std::string_view senderJid) const;
    const std::vector<std::string>& GetDomains() const { return m_vecDomains; }

    // The domain part of a JID ([node@]domain[/resource]), lower-cased; empty when there is none.
    static std::string DomainOf(std::string_view jid);

private:
    std::vector<std::string> m_vecDomains;
};

} // namespace ktvpokerlib
