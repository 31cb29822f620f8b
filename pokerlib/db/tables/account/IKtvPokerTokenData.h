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
    // The registration ticket of a "REGISTRATION_NEEDED" answer.
    virtual TKtvString<char> GetRegistrationTicket() = 0;
    // The player id and the platform token of the "xmpp" block (the token is a secret: never log it).
    virtual TKtvString<char> GetPlayerID() = 0;
    virtual TKtvString<char> GetPassword() = 0;
    // A copy of the stored token answer.
    virtual CKtvObject GetData() = 0;
    // True and a copy of the value when the token holds the parameter.
    virtual bool GetParameter(const TKtvString<char>& strName, CKtvVariant& valueOut) = 0;
    // The user's jurisdiction code; may be empty.
    virtual TKtvString<char> GetJurisdiction() = 0;
    virtual TKtvString<char> GetCountry() = 0;
    // A token parameter converted; "", 0 or false when absent (or a container).
    virtual TKtvString<char> GetString(const TKtvString<char>& strName) = 0;
    virtual int GetInt(const TKtvString<char>& strName) = 0;
    virtual bool GetBoolean(const TKtvString<char>& strName) = 0;
    // True and the stored variant itself; valid until the next SetTokenData or Clear.
    virtual bool GetParameterRaw(const TKtvString<char>& strName, const CKtvVariant*& pValueOut) = 0;
    // The JID stored for a logical key ("statusjid"...); any other text (a table's own JID) comes back unchanged.
    virtual TKtvString<char> GetJID(const TKtvString<char>& strKey) = 0;
    // True when the JID begins with one of the promotional-game service JIDs of the token (compared over the stored
    // JID's length; empty stored JIDs never match); false when none are stored.
    virtual bool IsPromoGamesJID(const char* pszJID) = 0;
    virtual bool IsPromoGamesJID(const TKtvString<char>& strJID) = 0;
    // True when the sender is one of the token's services: its domain is exactly a service address's domain, or, on
    // the players' own domains, its bare JID is a service's (CXmppServiceSenders over the stored token); false for
    // anything else, other players included.
    virtual bool IsServiceSenderJID(const char* pszJID) = 0;
    // The parameters of the master (false) or monitor (true) connection; empty texts, port -1 and ping false when
    // the token has no "xmpp" object or no "sessionid".
    virtual SXmppConnectionParams GetConnectionParams(bool bMonitor) = 0;
    // Copies of the token's "specialmissions", "promoeligibility" and "leaderboards" maps.
    virtual CKtvVariant GetSpecialMissions() = 0;
    virtual CKtvVariant GetPromoEligibilityOriginalData() = 0;
    virtual CKtvVariant GetLeaderboards() = 0;
    // 0 none, 1 "challenges", 2 "newloyalty".
    virtual int32_t GetLoyaltyType() = 0;
    virtual uint32_t GetMaxIdentitiesAllowed() = 0;
    // The token's "zentrix" flag; true when the token has none.
    virtual bool IsZenTrixEnabled() = 0;
    // Stores the token service's answer (announces a valid token with 108701); Clear forgets everything.
    virtual void SetTokenData(const CKtvVariant& answer) = 0;
    virtual void Clear() = 0;
    // Sets the user's language from the jurisdiction of a registration ("SE", "NL", "DK", "DE").
    virtual void SetupDataForRegistrationByJurisdiction() = 0;
};

} // namespace ktvpokerlib
