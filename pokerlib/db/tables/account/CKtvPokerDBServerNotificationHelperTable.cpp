#include "pokerlib/db/tables/account/CKtvPokerDBServerNotificationHelperTable.h"

#include <algorithm>
#include <cctype>
#include <string_view>

#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/IKtvPokerAppDB.h"
#include "pokerlib/db/tables/achievements/CKtvPokerMissionRecord.h"
#include "pokerlib/db/tables/achievements/IKtvPokerDBMissionsTable.h"

namespace ktvpokerlib {

namespace {

const CKtvVariant::VariantVector& ArrayOf(const CKtvVariant* pValue)
{
    return dbread::IsVector(pValue) ? pValue->AsVector() : CKtvVariant::ms_vecEmpty;
}

std::string Lower(std::string_view text)
{
    std::string strLower(text);
    std::transform(strLower.begin(), strLower.end(), strLower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return strLower;
}

} // namespace

std::vector<CKtvPokerDBServerNotificationHelperTable::SClickRule> CKtvPokerDBServerNotificationHelperTable::ReadRules(
    const CKtvVariant* pRules)
{
    std::vector<SClickRule> vecRules;
    for (const std::shared_ptr<CKtvVariant>& spRule : ArrayOf(pRules)) {
        if (!dbread::IsMap(spRule.get()))
            continue;
        const CKtvVariant& rule = *spRule;
        const CKtvVariant* pPost = dbread::Find(rule, "postMsg");
        const CKtvVariant* pBroadcast = dbread::Find(rule, "broadcastMsg");
        // A rule without a message does nothing when clicked: never a match.
        if (!pPost && !pBroadcast)
            continue;
        SClickRule click;
        // Both are kept: a click posts "postMsg" when it is above 0 and falls back to the broadcast otherwise.
        if (pPost)
            click.action.AddToMap("postMsg", static_cast<int>(dbread::Int(pPost)));
        if (pBroadcast)
            click.action.AddToMap("broadcastMsg", static_cast<int>(dbread::Int(pBroadcast)));
        if (const CKtvVariant* pParams = dbread::Find(rule, "msgParams"))
            click.action.AddToMap("msgParams", CKtvVariant().CopyFrom(*pParams));
        if (const CKtvVariant* pSubjects = dbread::Find(rule, "subjectIds")) {
            click.bHasSubjectIds = true;
            for (const std::shared_ptr<CKtvVariant>& spId : ArrayOf(pSubjects)) {
                if (dbread::IsScalar(spId.get()))
                    click.vecSubjectIds.push_back(dbread::Int(spId.get()));
            }
        } else if (const CKtvVariant* pMissions = dbread::Find(rule, "setMissionBodyIds")) {
            click.bHasMissionBodyIds = true;
            for (const std::shared_ptr<CKtvVariant>& spName : ArrayOf(pMissions)) {
                const TKtvString<char> strName = dbread::String(spName.get());
                if (strName == "monthlyMission")
                    click.vecMissionTypes.push_back(MONTHLY_MISSION_TYPE);
                else if (strName == "newPlayerMission")
                    click.vecMissionTypes.push_back(NEW_PLAYER_MISSION_TYPE);
            }
        }
        if (const CKtvVariant* pTags = dbread::Find(rule, "tags")) {
            click.bHasTags = true;
            for (const std::shared_ptr<CKtvVariant>& spTag : ArrayOf(pTags)) {
                if (dbread::IsScalar(spTag.get()))
                    click.vecTags.push_back(spTag->ToString());
            }
        }
        if (const CKtvVariant* pSub = dbread::Find(rule, "phSubString")) {
            click.bHasSubString = true;
            click.strSubStringLower = Lower(std::string_view(dbread::String(pSub)));
        }
        vecRules.push_back(std::move(click));
    }
    return vecRules;
}

bool CKtvPokerDBServerNotificationHelperTable::Inititalize(const CKtvObject& definition)
{
    if (dbread::IsMap(&m_iconsMapping))
        return false;
    if (std::shared_ptr<IKtvPokerAppDB> spDatabase = CKtvPokerLibApplicationFactory::GetAppDatabase())
        m_pMissions = QueryAppDBTable<IKtvPokerDBMissionsTable>(*spDatabase);
    CKtvVariant variables;
    if (!definition.GetParameter("serverNotificationsVariables", variables))
        return false;
    if (const CKtvVariant* pIcons = dbread::Find(variables, "serverNotificationsIconsMapping"))
        m_iconsMapping = dbread::IsMap(pIcons) ? CKtvVariant().CopyFrom(*pIcons) : CKtvVariant(CKtvVariant::VariantMap());
    if (const CKtvVariant* pLobby = dbread::Find(variables, "serverNotificationsClickActions_lobby"))
        m_vecLobbyRules = ReadRules(pLobby);
    if (const CKtvVariant* pTable = dbread::Find(variables, "serverNotificationsClickActions_table"))
        m_vecTableRules = ReadRules(pTable);
    if (const CKtvVariant* pActive = dbread::Find(variables, "serverNotificationsFilterActive"))
        m_bFilterActive = dbread::Bool(pActive);
    if (const CKtvVariant* pAllowed = dbread::Find(variables, "serverNotificationsFilterAllowedSubjectIds")) {
        m_setAllowedSubjectIds.clear();
        for (const std::shared_ptr<CKtvVariant>& spId : ArrayOf(pAllowed)) {
            if (dbread::IsScalar(spId.get()))
                m_setAllowedSubjectIds.insert(dbread::Int(spId.get()));
        }
    }
    return true;
}

TKtvString<char> CKtvPokerDBServerNotificationHelperTable::GetTextureId(int nSubjectId,
                                                                        const Placeholders* pPlaceholders)
{
    const CKtvVariant* pEntry = dbread::Find(m_iconsMapping, std::to_string(nSubjectId).c_str());
    if (!pEntry)
        return {};
    if (const CKtvVariant* pIcon = dbread::Find(*pEntry, "icon"))
        return dbread::String(pIcon);
    const CKtvVariant* pPrefix = dbread::Find(*pEntry, "iconPrefix");
    if (!pPlaceholders || !pPrefix)
        return {};
    TKtvString<char> strTexture = dbread::String(pPrefix);
    if (const CKtvVariant* pIndex = dbread::Find(*pEntry, "iconIndexInPH")) {
        const int64_t nIndex = dbread::Int64(pIndex, -1);
        if (dbread::IsScalar(pIndex) && nIndex >= 0 && static_cast<size_t>(nIndex) < pPlaceholders->size())
            strTexture += dbread::String((*pPlaceholders)[static_cast<size_t>(nIndex)].get());
    }
    return strTexture;
}

bool CKtvPokerDBServerNotificationHelperTable::IsMissionPhaseId(int nMissionType, int nPhaseId)
{
    if (!m_pMissions)
        return false;
    IKtvPokerDBMissionsTable::RecordPtr spMission = m_pMissions->GetMissionByType(nMissionType, nullptr);
    if (!spMission)
        return false;
    // Phase numbers count from 1: the last phase is the phase count itself.
    const int32_t nCount = spMission->GetPhaseCount();
    for (int32_t nPhase = 1; nPhase <= nCount; ++nPhase) {
        SKtvPokerMissionPhaseRecord phase;
        if (spMission->GetPhase(nPhase, phase) && phase.m_nPhaseId == nPhaseId)
            return true;
    }
    return false;
}

bool CKtvPokerDBServerNotificationHelperTable::Matches(const SClickRule& rule, int nSubjectId, int nBodyId,
                                                       const TKtvString<char>& strTag,
                                                       const Placeholders* pPlaceholders)
{
    if (rule.bHasSubjectIds) {
        if (std::find(rule.vecSubjectIds.begin(), rule.vecSubjectIds.end(), nSubjectId) != rule.vecSubjectIds.end())
            return true;
    } else if (rule.bHasMissionBodyIds) {
        for (int nType : rule.vecMissionTypes) {
            if (IsMissionPhaseId(nType, nBodyId))
                return true;
        }
    }
    if (!rule.bHasTags || std::find(rule.vecTags.begin(), rule.vecTags.end(), strTag) == rule.vecTags.end())
        return false;
    if (!pPlaceholders || pPlaceholders->empty() || !rule.bHasSubString)
        return true;
    const std::string strFirst = Lower(std::string_view(dbread::String((*pPlaceholders)[0].get())));
    return strFirst.find(rule.strSubStringLower) != std::string::npos;
}

bool CKtvPokerDBServerNotificationHelperTable::IsNotificationClickableWithGetAction(
    int nSubjectId, int nBodyId, const TKtvString<char>& strTag, const Placeholders* pPlaceholders,
    const char* pszScope, CKtvVariant& actionOut)
{
    actionOut = CKtvVariant();
    const bool bTable = pszScope && std::string_view(pszScope) == SCOPE_OPTION_TABLE;
    for (const SClickRule& rule : bTable ? m_vecTableRules : m_vecLobbyRules) {
        if (Matches(rule, nSubjectId, nBodyId, strTag, pPlaceholders)) {
            // A copy of its own: the caller may change the action.
            actionOut.CopyFrom(rule.action);
            return true;
        }
    }
    return false;
}

bool CKtvPokerDBServerNotificationHelperTable::IsAllowedSubjectIdByFilter(int nSubjectId)
{
    return !m_bFilterActive || m_setAllowedSubjectIds.count(nSubjectId) > 0;
}

} // namespace ktvpokerlib
