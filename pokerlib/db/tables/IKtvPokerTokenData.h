#pragma once
// The login token as the poker library reads it: validity, the stored answer, logical service addresses, the
// connection parameters and the checks of message senders. Implementations guard their state with one lock.

#include "pokerlib/services/xmpp/SXmppConnectionParams.h"
#include "shared/variant/CKtvObject.h"
#include "shared/variant/CKtvVariant.h"
#include "shared/text/TKtvString.h"

namespace ktvpokerlib {

class IKtvPokerTokenData {
public:
    static constexpr const char* IID = "ce8d62ae-f579-4adf-94a9-5b252234ac3c";

    virtual ~IKtvPokerTokenData() = default;

    // True when the stored token holds at least one member and the error code is empty.
    virtual bool IsValid() = 0;
    // The error code stored with the token; empty when there is none.
    virtual TKtvString<char> GetErrorCode() = 0;
    // A copy of the stored token answer.
    virtual CKtvObject GetData() = 0;
    // True and a copy of the value when the token holds the parameter.
    virtual bool GetParameter(const TKtvString<char>& strName, CKtvVariant& valueOut) = 0;
    // The user's jurisdiction code; may be empty.
    virtual TKtvString<char> GetJurisdiction() = 0;
    // The JID stored for a logical key ("statusjid"...); any other text (a table's own JID) comes back unchanged.
    virtual TKtvString<char> GetJID(const TKtvString<char>& strKey) = 0;
    // True when the JID begins with one of the promotional-game service JIDs of the token (compared over the stored
    // JID's length; empty stored JIDs never match); false when none are stored.
    virtual bool IsPromoGamesJID(const char* pszJID) = 0;
    // True when the sender's domain is the domain of one of the token's service addresses or a subdomain of one
    // (CXmppServiceSenders over the stored token); false for anything else, other players included.
    virtual bool IsServiceSenderJID(const char* pszJID) = 0;
    // The parameters of the master (false) or monitor (true) connection; empty texts, port -1 and ping false when
    // the token has no "xmpp" object or no "sessionid".
    virtual SXmppConnectionParams GetConnectionParams(bool bMonitor) = 0;
};

} // namespace ktvpokerlib
