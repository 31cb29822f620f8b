#pragma once
// What the platform token service answered at login: the token object, the logical service addresses, both
// connections' parameters, the sender rules of the services and the blocks other tables read. One recursive lock.

#include <map>
#include <mutex>
#include <vector>

#include "pokerlib/db/IKtvPokerAppDB.h"
#include "pokerlib/db/tables/account/IKtvPokerTokenData.h"
#include "pokerlib/services/xmpp/CXmppServiceSenders.h"

namespace ktvpokerlib {

inline constexpr int ZRM_KTVPOKERLIB_PLATFORM_TOKEN_RECEIVED = 108701;

class CKtvPokerTokenData : public IKtvPokerTokenData {
public:
    static const std::vector<TKtvString<char>> ms_vecJIDNames;

    // The owner (may be null) is asked for the user settings table when a registration sets the language.
    explicit CKtvPokerTokenData(IKtvPokerAppDB* pOwner = nullptr) : m_pOwner(pOwner) {}

    bool IsValid() override;
    TKtvString<char> GetErrorCode() override;
    TKtvString<char> GetRegistrationTicket() override;
    TKtvString<char> GetPlayerID() override;
    TKtvString<char> GetPassword() override;
    CKtvObject GetData() override;
    TKtvString<char> GetJurisdiction() override;
    TKtvString<char> GetCountry() override;
    TKtvString<char> GetString(const TKtvString<char>& strName) override;
    int GetInt(const TKtvString<char>& strName) override;
    bool GetBoolean(const TKtvString<char>& strName) override;
    bool GetParameter(const TKtvString<char>& strName, CKtvVariant& valueOut) override;
    bool GetParameterRaw(const TKtvString<char>& strName, const CKtvVariant*& pValueOut) override;
    TKtvString<char> GetJID(const TKtvString<char>& strKey) override;
    SXmppConnectionParams GetConnectionParams(bool bMonitor) override;
    bool IsPromoGamesJID(const TKtvString<char>& strJID) override;
    bool IsPromoGamesJID(const char* pszJID) override;
    bool IsServiceSenderJID(const char* pszJID) override;
    CKtvVariant GetSpecialMissions() override;
    CKtvVariant GetPromoEligibilityOriginalData() override;
    CKtvVariant GetLeaderboards() override;
    int32_t GetLoyaltyType() override;
    uint32_t GetMaxIdentitiesAllowed() override;
    bool IsZenTrixEnabled() override;
    void SetTokenData(const CKtvVariant& answer) override;
    void Clear() override;
    void SetupDataForRegistrationByJurisdiction() override;

    // The deployment's monitor password (configuration; empty keeps the monitor parameters invalid).
    void SetMonitorPassword(const TKtvString<char>& strPassword);

private:
    const CKtvVariant* FindParameter(const char* pszName) const;
    void StoreToken(const CKtvVariant& tokenData);

    IKtvPokerAppDB* const m_pOwner;
    std::recursive_mutex m_mutex;
    CKtvObject m_token;
    TKtvString<char> m_strErrorCode;
    TKtvString<char> m_strRegistrationTicket;
    std::map<TKtvString<char>, TKtvString<char>> m_mapJIDs;
    std::vector<TKtvString<char>> m_vecPromoGameJIDs;
    CXmppServiceSenders m_senders;
    TKtvString<char> m_strJurisdiction;
    TKtvString<char> m_strCountry;
    TKtvString<char> m_strPlayerId;
    TKtvString<char> m_strPassword;
    TKtvString<char> m_strMonitorPassword;
    CKtvVariant m_leaderboards;
    CKtvVariant m_specialMissions;
    CKtvVariant m_promoEligibility;
    int32_t m_nLoyaltyType = 0;
    uint32_t m_nMaxIdentities = 0;
};

} // namespace ktvpokerlib
