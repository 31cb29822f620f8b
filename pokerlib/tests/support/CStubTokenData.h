/*
 * Reads return fixed values and the setters discard what they get, so the table stays invalid even
 * after SetTokenData. A fake that should hold data must override both the setter and the getters
 * that serve it. Two answers are not empty: GetJID returns its key, and IsZenTrixEnabled is true.
 */
#pragma once
// A token data table that knows nothing: every operation answers empty, so fakes override only what they serve.

#include "pokerlib/db/tables/account/IKtvPokerTokenData.h"

namespace ktvpokertest {

class CStubTokenData : public ktvpokerlib::IKtvPokerTokenData {
public:
    bool IsValid() override { return false; }
    TKtvString<char> GetErrorCode() override { return {}; }
    TKtvString<char> GetRegistrationTicket() override { return {}; }
    TKtvString<char> GetPlayerID() override { return {}; }
    TKtvString<char> GetPassword() override { return {}; }
    CKtvObject GetData() override { return {}; }
    TKtvString<char> GetJurisdiction() override { return {}; }
    TKtvString<char> GetCountry() override { return {}; }
    // An absent key looks the same as an empty, zero or false value here and in the next two; only
    // GetParameter and GetParameterRaw report absence through their result.
    TKtvString<char> GetString(const TKtvString<char>&) override { return {}; }
    int GetInt(const TKtvString<char>&) override { return 0; }
    bool GetBoolean(const TKtvString<char>&) override { return false; }
    bool GetParameter(const TKtvString<char>&, CKtvVariant&) override { return false; }
    bool GetParameterRaw(const TKtvString<char>&, const CKtvVariant*&) override { return false; }
    // Echoes the key, so different keys still give different ids: "a" gives "a".
    TKtvString<char> GetJID(const TKtvString<char>& strKey) override { return strKey; }
    ktvpokerlib::SXmppConnectionParams GetConnectionParams(bool) override { return {}; }
    // Forwards to the virtual pointer overload, so a fake overriding only that one changes both.
    // Its override hides this overload for calls made through the fake's own type, though not
    // through the interface.
    bool IsPromoGamesJID(const TKtvString<char>& strJID) override { return IsPromoGamesJID(strJID.c_str()); }
    bool IsPromoGamesJID(const char*) override { return false; }
    bool IsServiceSenderJID(const char*) override { return false; }
    CKtvVariant GetSpecialMissions() override { return {}; }
    CKtvVariant GetPromoEligibilityOriginalData() override { return {}; }
    CKtvVariant GetLeaderboards() override { return {}; }
    int32_t GetLoyaltyType() override { return 0; }
    uint32_t GetMaxIdentitiesAllowed() override { return 0; }
    bool IsZenTrixEnabled() override { return true; }
    void SetTokenData(const CKtvVariant&) override {}
    void Clear() override {}
    void SetupDataForRegistrationByJurisdiction() override {}
};

} // namespace ktvpokertest
