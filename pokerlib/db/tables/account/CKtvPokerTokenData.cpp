#include "pokerlib/db/tables/account/CKtvPokerTokenData.h"

#include <string_view>

#include "pokerlib/db/CKtvPokerDBAnnouncer.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/tables/settings/IKtvCommonDBUserSettingsTable.h"
#include "pokerlib/utils/CDateTimeUtil.h"

namespace ktvpokerlib {

using Lock = std::lock_guard<std::recursive_mutex>;

const std::vector<TKtvString<char>> CKtvPokerTokenData::ms_vecJIDNames = {
    "tourctrljid", "cgctrljid",    "statusjid",    "notifyjid", "monitorjid", "cashmonjid", "achjid", "slotjid",
    "mscounterjid", "msfactorjid", "bshopjid",     "promogamejid", "labjid",  "hhjid",      "hudjid"};

const CKtvVariant* CKtvPokerTokenData::FindParameter(const char* pszName) const
{
    const CKtvObject::ParameterMap& parameters = m_token.GetParameters();
    auto it = parameters.find(TKtvString<char>(pszName));
    return it == parameters.end() ? nullptr : it->second.get();
}

bool CKtvPokerTokenData::IsValid()
{
    Lock lock(m_mutex);
    return !m_token.GetParameters().empty() && m_strErrorCode.empty();
}

TKtvString<char> CKtvPokerTokenData::GetErrorCode()
{
    Lock lock(m_mutex);
    return m_strErrorCode;
}

TKtvString<char> CKtvPokerTokenData::GetRegistrationTicket()
{
    Lock lock(m_mutex);
    return m_strRegistrationTicket;
}

TKtvString<char> CKtvPokerTokenData::GetPlayerID()
{
    Lock lock(m_mutex);
    return m_strPlayerId;
}

TKtvString<char> CKtvPokerTokenData::GetPassword()
{
    Lock lock(m_mutex);
    return m_strPassword;
}

CKtvObject CKtvPokerTokenData::GetData()
{
    Lock lock(m_mutex);
    return m_token;
}

TKtvString<char> CKtvPokerTokenData::GetJurisdiction()
{
    Lock lock(m_mutex);
    return m_strJurisdiction;
}

TKtvString<char> CKtvPokerTokenData::GetCountry()
{
    Lock lock(m_mutex);
    return m_strCountry;
}

TKtvString<char> CKtvPokerTokenData::GetString(const TKtvString<char>& strName)
{
    Lock lock(m_mutex);
    return dbread::String(FindParameter(strName.c_str()));
}

int CKtvPokerTokenData::GetInt(const TKtvString<char>& strName)
{
    Lock lock(m_mutex);
    return dbread::Int(FindParameter(strName.c_str()));
}

bool CKtvPokerTokenData::GetBoolean(const TKtvString<char>& strName)
{
    Lock lock(m_mutex);
    return dbread::Bool(FindParameter(strName.c_str()));
}

bool CKtvPokerTokenData::GetParameter(const TKtvString<char>& strName, CKtvVariant& valueOut)
{
    Lock lock(m_mutex);
    const CKtvVariant* pValue = FindParameter(strName.c_str());
    if (!pValue)
        return false;
    // A deep copy: the caller may change it without touching the token.
    valueOut.CopyFrom(*pValue);
    return true;
}

bool CKtvPokerTokenData::GetParameterRaw(const TKtvString<char>& strName, const CKtvVariant*& pValueOut)
{
    Lock lock(m_mutex);
    const CKtvVariant* pValue = FindParameter(strName.c_str());
    if (!pValue)
        return false;
    pValueOut = pValue;
    return true;
}

TKtvString<char> CKtvPokerTokenData::GetJID(const TKtvString<char>& strKey)
{
    Lock lock(m_mutex);
    auto it = m_mapJIDs.find(strKey);
    return it == m_mapJIDs.end() ? strKey : it->second;
}

SXmppConnectionParams CKtvPokerTokenData::GetConnectionParams(bool bMonitor)
{
    Lock lock(m_mutex);
    SXmppConnectionParams params;
    const CKtvVariant* pXmpp = FindParameter("xmpp");
    const CKtvVariant* pSessionId = FindParameter("sessionid");
    if (!dbread::IsMap(pXmpp) || !pSessionId)
        return params;
    const CKtvObject xmpp(&pXmpp->AsMap());
    const TKtvString<char> strResource = SXmppConnectionParams::ResourceFromSessionId(*pSessionId);
    if (bMonitor)
        params.InitializeMonitor(strResource, xmpp, m_strMonitorPassword);
    else
        params.Initialize(strResource, xmpp);
    return params;
}

bool CKtvPokerTokenData::IsPromoGamesJID(const TKtvString<char>& strJID) { return IsPromoGamesJID(strJID.c_str()); }

bool CKtvPokerTokenData::IsPromoGamesJID(const char* pszJID)
{
    if (!pszJID)
        return false;
    const std::string_view sender(pszJID);
    Lock lock(m_mutex);
    for (const TKtvString<char>& strJID : m_vecPromoGameJIDs) {
        // The address itself or one of its resources; an empty address would match every sender.
        if (strJID.empty() || sender.size() < strJID.size() || sender.compare(0, strJID.size(), strJID) != 0)
            continue;
        if (sender.size() == strJID.size() || sender[strJID.size()] == '/')
            return true;
    }
    return false;
}

bool CKtvPokerTokenData::IsServiceSenderJID(const char* pszJID)
{
    Lock lock(m_mutex);
    return pszJID && m_senders.IsServiceSender(pszJID);
}

CKtvVariant CKtvPokerTokenData::GetSpecialMissions()
{
    Lock lock(m_mutex);
    return CKtvVariant().CopyFrom(m_specialMissions);
}

CKtvVariant CKtvPokerTokenData::GetPromoEligibilityOriginalData()
{
    Lock lock(m_mutex);
    return CKtvVariant().CopyFrom(m_promoEligibility);
}

CKtvVariant CKtvPokerTokenData::GetLeaderboards()
{
    Lock lock(m_mutex);
    return CKtvVariant().CopyFrom(m_leaderboards);
}

int32_t CKtvPokerTokenData::GetLoyaltyType()
{
    Lock lock(m_mutex);
    return m_nLoyaltyType;
}

uint32_t CKtvPokerTokenData::GetMaxIdentitiesAllowed()
{
    Lock lock(m_mutex);
    return m_nMaxIdentities;
}

bool CKtvPokerTokenData::IsZenTrixEnabled()
{
    Lock lock(m_mutex);
    const CKtvVariant* pValue = FindParameter("zentrix");
    return pValue ? dbread::Bool(pValue, true) : true;
}

void CKtvPokerTokenData::SetMonitorPassword(const TKtvString<char>& strPassword)
{
    Lock lock(m_mutex);
    m_strMonitorPassword = strPassword;
}

void CKtvPokerTokenData::StoreToken(const CKtvVariant& tokenData)
{
    if (dbread::IsMap(&tokenData)) {
        CKtvVariant copy;
        copy.CopyFrom(tokenData);
        m_token = CKtvObject(&copy.AsMap());
    }
    for (const TKtvString<char>& strKey : ms_vecJIDNames) {
        const CKtvVariant* pValue = FindParameter(strKey.c_str());
        if (!pValue)
            continue;
        const TKtvString<char> strJID = dbread::String(pValue);
        m_mapJIDs[strKey] = strJID;
        if (strKey == "promogamejid" || strKey == "slotjid")
            m_vecPromoGameJIDs.push_back(strJID);
    }
    for (const char* pszList : {"tourctrljids", "cgctrljids"}) {
        const CKtvVariant* pList = FindParameter(pszList);
        if (dbread::VectorSize(pList) > 0) {
            // "tourctrljids" sets "tourctrljid": the key without its final "s".
            const std::string_view list(pszList);
            m_mapJIDs[TKtvString<char>(list.substr(0, list.size() - 1))] = dbread::String(dbread::At(*pList, 0));
        }
    }
    m_senders = CXmppServiceSenders(m_token);
    if (const CKtvVariant* pSession = FindParameter("sessionid"); dbread::IsScalar(pSession))
        CDateTimeUtil::Sync(dbread::Int64(pSession));
    if (const CKtvVariant* pXmpp = FindParameter("xmpp"); dbread::IsMap(pXmpp)) {
        if (const CKtvVariant* pUser = dbread::Find(*pXmpp, "username"))
            m_strPlayerId = dbread::String(pUser);
        if (const CKtvVariant* pPassword = dbread::Find(*pXmpp, "password"))
            m_strPassword = dbread::String(pPassword);
    }
    if (const CKtvVariant* pValue = FindParameter("jurisdiction"); dbread::IsScalar(pValue))
        m_strJurisdiction = dbread::String(pValue);
    if (const CKtvVariant* pValue = FindParameter("country"); dbread::IsScalar(pValue))
        m_strCountry = dbread::String(pValue);
    const std::pair<const char*, CKtvVariant*> blocks[] = {
        {"leaderboards", &m_leaderboards}, {"specialmissions", &m_specialMissions}, {"promoeligibility", &m_promoEligibility}};
    for (const auto& [pszKey, pStore] : blocks) {
        if (const CKtvVariant* pValue = FindParameter(pszKey); dbread::IsMap(pValue))
            pStore->CopyFrom(*pValue);
    }
    if (const CKtvVariant* pLoyalty = FindParameter("loyalty");
        pLoyalty && pLoyalty->GetType() == CKtvVariant::Type::STRING) {
        if (pLoyalty->AsString() == "newloyalty")
            m_nLoyaltyType = 2;
        else if (pLoyalty->AsString() == "challenges")
            m_nLoyaltyType = 1;
    }
    if (const CKtvVariant* pValue = FindParameter("maxidentities"); dbread::IsScalar(pValue))
        m_nMaxIdentities = dbread::UInt(pValue);
}

void CKtvPokerTokenData::SetTokenData(const CKtvVariant& answer)
{
    bool bRegistration = false;
    {
        Lock lock(m_mutex);
        m_token.Clear();
        m_strErrorCode.clear();
        m_strRegistrationTicket.clear();
        const CKtvVariant* pStatus = dbread::Find(answer, "status");
        if (!pStatus)
            return;
        const TKtvString<char> strStatus = dbread::String(pStatus);
        if (strStatus == "ok") {
            const CKtvVariant* pTokenData = dbread::Find(answer, "tokendata");
            StoreToken(pTokenData ? *pTokenData : CKtvVariant::ms_varEmpty);
            // Only queues: no receiver runs under the lock.
            CKtvPokerDBAnnouncer::Broadcast(ZRM_KTVPOKERLIB_PLATFORM_TOKEN_RECEIVED);
            return;
        }
        if (strStatus != "error")
            return;
        m_strErrorCode = dbread::String(dbread::Find(answer, "errorcode"));
        const CKtvVariant* pDetails = dbread::Find(answer, "details");
        if (m_strErrorCode != "REGISTRATION_NEEDED" || !pDetails)
            return;
        m_strRegistrationTicket = dbread::String(dbread::Find(*pDetails, "registerticket"));
        if (const CKtvVariant* pJurisdiction = dbread::Find(*pDetails, "jurisdiction"))
            m_strJurisdiction = dbread::String(pJurisdiction);
        bRegistration = true;
    }
    if (bRegistration)
        SetupDataForRegistrationByJurisdiction();
}

void CKtvPokerTokenData::Clear()
{
    Lock lock(m_mutex);
    m_token.Clear();
    m_strErrorCode.clear();
    m_strRegistrationTicket.clear();
    m_mapJIDs.clear();
    m_vecPromoGameJIDs.clear();
    m_senders = CXmppServiceSenders();
    m_strJurisdiction.clear();
    m_strCountry.clear();
    m_strPlayerId.clear();
    m_strPassword.clear();
    m_leaderboards.Clear();
    m_specialMissions.Clear();
    m_promoEligibility.Clear();
    m_nLoyaltyType = 0;
    m_nMaxIdentities = 0;
}

void CKtvPokerTokenData::SetupDataForRegistrationByJurisdiction()
{
    static const std::pair<const char*, const char*> s_locales[] = {
        {"SE", "sv_SE"}, {"NL", "nl_NL"}, {"DK", "da_DK"}, {"DE", "de_DE"}};
    const TKtvString<char> strJurisdiction = GetJurisdiction();
    IKtvCommonDBUserSettingsTable* pSettings =
        m_pOwner ? QueryAppDBTable<IKtvCommonDBUserSettingsTable>(*m_pOwner) : nullptr;
    if (!pSettings)
        return;
    for (const auto& [pszJurisdiction, pszLocale] : s_locales) {
        if (strJurisdiction == pszJurisdiction) {
            CKtvVariant change;
            change.AddToMap("language", pszLocale);
            pSettings->UpdateSettings(change, false);
            return;
        }
    }
}

} // namespace ktvpokerlib
