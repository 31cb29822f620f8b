/*
 * Presents one mission record as a promotion item. Initialize settles name, description, priority
 * and icon once, then stores a non-zero mission id, which UpdateData and most getters take as the
 * sign that the item is usable. StoreCachedData ends Initialize and runs again on each successful
 * UpdateData, condensing the mission record and the eligibility table into atomics that the
 * activity check, expiry and progress getters read. The dynamic activation methods at the end
 * bypass that cache and ask the helper service for a status under up to three keys: the special
 * name, the name with the id appended, and the name prefix.
 */
#include "pokerlib/services/promotions/providers/CMissionsProviderItem.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "framework/app/CBoss.h"
#include "framework/assets/CLangLocalizer.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/IKtvPokerAppDB.h"
#include "pokerlib/db/tables/account/IKtvPokerTokenData.h"
#include "pokerlib/db/tables/achievements/CKtvPokerMissionRecord.h"
#include "pokerlib/db/tables/achievements/IKtvPokerDBMissionsTable.h"
#include "pokerlib/db/tables/promotions/IKtvPokerPromoEligibilityTable.h"
#include "pokerlib/services/promotions/IPromotionsHelperService.h"
#include "pokerlib/services/promotions/providers/CPromotionProviderMissions.h"
#include "pokerlib/services/promotions/providers/MissionStepRules.h"
#include "pokerlib/utils/CDateTimeUtil.h"

namespace ktvpokerlib {

namespace {

// Null covers both a missing database and a database without that table. The result is untyped, so
// the caller must cast it to the interface whose IID it passed.
void* FindTable(IKtvPokerAppDB* pDatabase, const char* pszIID)
{
    void* pTable = nullptr;
    return pDatabase && pDatabase->QueryAppDBTable(pszIID, &pTable) ? pTable : nullptr;
}

TKtvString<char> Decimal(uint32_t uValue) { return TKtvString<char>(std::to_string(uValue).c_str()); }

// A number equal to the id (never a text, a container or a negative value).
bool IsIdValue(const CKtvVariant* pValue, uint32_t uId)
{
    // The comparison is made in 64 bits, so a stored -1 does not turn into 4294967295 and match
    // that id.
    return dbread::IsNumber(pValue) && dbread::Int64(pValue, -1) == static_cast<int64_t>(uId);
}

// The first key of the token's special missions listing the id, or empty.
TKtvString<char> SpecialMissionName(const CKtvVariant& specialMissions, uint32_t uId)
{
    if (specialMissions.GetType() != CKtvVariant::Type::MAP)
        return {};
    // A value may be a single id or a list of ids: with {"a": 7, "b": [8, 9]}, id 9 gives "b". If
    // several keys list the id, the first in the map's own order wins.
    for (const auto& [strName, spValue] : specialMissions.AsMap()) {
        if (IsIdValue(spValue.get(), uId))
            return strName;
        if (!dbread::IsVector(spValue.get()))
            continue;
        for (const auto& spElement : spValue->AsVector()) {
            if (IsIdValue(spElement.get(), uId))
                return strName;
        }
    }
    return {};
}

// A "range" element hits: [first, last] holding the id, or a plain value equal to it.
bool RangeHits(const CKtvVariant& range, uint32_t uId)
{
    for (const auto& spElement : range.AsVector()) {
        const CKtvVariant* pElement = spElement.get();
        // Two elements are read as inclusive bounds, not as two ids: [[10, 20], 35] hits for 10,
        // 15, 20 and 35. A pair with a non-numeric bound is passed over, and a reversed pair such
        // as [20, 10] hits nothing.
        if (dbread::VectorSize(pElement) == 2) {
            const CKtvVariant* pFirst = dbread::At(*pElement, 0);
            const CKtvVariant* pLast = dbread::At(*pElement, 1);
            if (dbread::IsNumber(pFirst) && dbread::IsNumber(pLast) && dbread::Int64(pFirst) <= uId &&
                uId <= dbread::Int64(pLast))
                return true;
        } else if (IsIdValue(pElement, uId)) {
            return true;
        }
    }
    return false;
}

// The comparison is case-sensitive, and an empty prefix fits every text because zero characters
// are compared.
bool BeginsWith(const TKtvString<char>& strText, const TKtvString<char>& strPrefix)
{
    return strText.size() >= strPrefix.size() && std::strncmp(strText.c_str(), strPrefix.c_str(), strPrefix.size()) == 0;
}

} // namespace

// Only collects collaborators, any of which may end up null. Initialize refuses to work without
// the provider, the token or the missions table; the eligibility table and the helper service are
// optional and are tested where they are used.
CMissionsProviderItem::CMissionsProviderItem(CPromotionProviderMissions* pProvider) : m_pProvider(pProvider)
{
    const std::shared_ptr<IKtvPokerAppDB> spDatabase = CKtvPokerLibApplicationFactory::GetAppDatabase();
    // The tables are kept as raw pointers while the shared database pointer is released on return,
    // so the item relies on the tables outliving it.
    m_pMissions = static_cast<IKtvPokerDBMissionsTable*>(FindTable(spDatabase.get(), IKtvPokerDBMissionsTable::IID));
    m_pToken = static_cast<IKtvPokerTokenData*>(FindTable(spDatabase.get(), IKtvPokerTokenData::IID));
    m_pEligibility =
        static_cast<IKtvPokerPromoEligibilityTable*>(FindTable(spDatabase.get(), IKtvPokerPromoEligibilityTable::IID));
    void* pService = nullptr;
    if (CKtvPokerLibApplicationFactory::QueryKtvPokerLibService(IPromotionsHelperService::IID, &pService))
        m_pService = static_cast<IPromotionsHelperService*>(pService);
}

// Interface ids are compared by text, not by address. On failure the output pointer is left
// untouched.
bool CMissionsProviderItem::QueryInterface(const char* pszIID, void** ppOut)
{
    if (!pszIID || !ppOut || std::strcmp(pszIID, libzarn::ILibZarneloUnknown::IID) != 0)
        return false;
    *ppOut = static_cast<IPromotionProviderItem*>(this);
    return true;
}

bool CMissionsProviderItem::Initialize(uint32_t uMissionId, const Descriptions& vecDescriptions, bool bShowUndefined)
{
    // A stored id means the item is already set up, so a second call is refused. Id 0 is reserved
    // for "not initialised" and cannot be a mission.
    if (m_uMissionId.load() != 0 || uMissionId == 0 || !m_pProvider || !m_pToken || !m_pMissions)
        return false;
    const IKtvPokerDBMissionsTable::RecordPtr spRecord = m_pMissions->GetMissionRecordById(uMissionId);
    if (!spRecord || spRecord->GetType() == MISSION_TYPE_CAMPAIGN)
        return false;
    {
        // Has to come before the matching, which tests name prefixes against this name, and before
        // TakeDescription, which fills the name only if it is still empty.
        m_strSpecialMissionName = SpecialMissionName(m_pToken->GetSpecialMissions(), uMissionId);
    }
    const CKtvVariant* pDescription = MatchDescription(vecDescriptions, spRecord->GetType(), uMissionId);
    // With bShowUndefined a mission without a description is still accepted; it then uses the
    // provider's icon and link and has no table type limit.
    if (!pDescription && !bShowUndefined)
        return false;
    if (pDescription)
        TakeDescription(*pDescription);
    // Read after the description is taken, since the description may supply the very name under
    // which the priority is looked up.
    ReadPriority();
    m_pNamedEligibility = m_strSpecialMissionName.empty() ? nullptr : m_pEligibility;
    // The id is stored before the first refresh because StoreCachedData finds the record through
    // it, and an attention broadcast builds the item id from it.
    m_uMissionId.store(uMissionId);
    StoreCachedData();
    return true;
}

const CKtvVariant* CMissionsProviderItem::MatchDescription(const Descriptions& vecDescriptions, int32_t nType,
                                                           uint32_t uId)
{
    const TKtvString<char> strName = GetSpecialMissionName();
    // The first fitting description in list order wins, so specific entries need to stand before
    // general ones. The returned pointer refers into this list and does not own anything.
    for (const auto& spDescription : vecDescriptions) {
        const CKtvVariant* pDescription = spDescription.get();
        if (!dbread::IsMap(pDescription))
            continue;
        const CKtvVariant* pType = dbread::Find(*pDescription, "missionType");
        // Without a missionType this stays false and the entry is not skipped, but it can then
        // match only through its name prefix.
        const bool bTypeMatches = pType && dbread::Int(pType, -1) == nType;
        if (pType && !bTypeMatches)
            continue;
        const CKtvVariant* pRange = dbread::Find(*pDescription, "range");
        if (bTypeMatches && nType == MISSION_TYPE_RANGED && dbread::VectorSize(pRange) > 0 && RangeHits(*pRange, uId))
            return pDescription;
        const CKtvVariant* pPrefix = dbread::Find(*pDescription, "missionNamePrefix");
        // For a named mission a prefix decides alone: "spring_5" fits "spring_", while an entry
        // with "summer_" is passed over even if its type is right. For an unnamed mission the
        // prefix is ignored and the type decides.
        if (!strName.empty() && pPrefix) {
            const TKtvString<char> strPrefix = dbread::String(pPrefix);
            {
                m_strMissionNamePrefix = strPrefix;
            }
            if (BeginsWith(strName, strPrefix))
                return pDescription;
            continue;
        }
        if (bTypeMatches)
            return pDescription;
    }
    return nullptr;
}

void CMissionsProviderItem::TakeDescription(const CKtvVariant& description)
{
    m_strIconId = dbread::String(dbread::Find(description, "icon"));
    const CKtvVariant* pTypes = dbread::Find(description, "tableTypes");
    if (dbread::IsVector(pTypes)) {
        for (const auto& spType : pTypes->AsVector())
            m_vecTableTypes.push_back(static_cast<ePokerTableTypes>(dbread::Int(spType.get(), -1)));
    }
    m_strReadMoreLinkId = dbread::String(dbread::Find(description, "readMoreLinkId"));
    // A name found in the token takes precedence; missionServerId is only the fallback.
    if (m_strSpecialMissionName.empty())
        m_strSpecialMissionName = dbread::String(dbread::Find(description, "missionServerId"));
    const CKtvVariant* pProviderData = m_pProvider->GetProviderCustomDefData();
    const CKtvVariant* pProviderBanners =
        dbread::IsMap(pProviderData) ? dbread::Find(*pProviderData, "cpViewBannerTextures") : nullptr;
    const CKtvVariant* pCustom = dbread::Find(description, "customDefData");
    const CKtvVariant* pBanners = dbread::Find(description, "cpViewBannerTextures");
    // An entry's own custom data is used as it is, except that a map without banner textures
    // borrows the provider's. An entry with banners only starts from the provider's data and
    // replaces the banners. In the remaining case nothing is stored, and the getter falls back to
    // the provider's data.
    if (pCustom) {
        m_customDefData = *pCustom;
        if (dbread::IsMap(&m_customDefData) && !dbread::Find(m_customDefData, "cpViewBannerTextures") &&
            pProviderBanners)
            m_customDefData.AsMap()["cpViewBannerTextures"] = std::make_shared<CKtvVariant>(*pProviderBanners);
    } else if (pBanners && dbread::IsMap(pProviderData)) {
        m_customDefData = *pProviderData;
        m_customDefData.AsMap()["cpViewBannerTextures"] = std::make_shared<CKtvVariant>(*pBanners);
    }
}

void CMissionsProviderItem::ReadPriority()
{
    const TKtvString<char> strName = GetSpecialMissionName();
    int32_t nPriority = MISSION_PRIORITY;
    if (!strName.empty()) {
        CKtvVariant priorities;
        // The priorities are keyed by special name: {"spring_5": 70} gives that mission 70. A
        // missing or non-numeric entry leaves the default of 40.
        if (m_pToken->GetData().GetParameter("promopriority", priorities) && dbread::IsMap(&priorities)) {
            const CKtvVariant* pValue = dbread::Find(priorities, strName.c_str());
            if (dbread::IsNumber(pValue))
                nPriority = dbread::Int(pValue, MISSION_PRIORITY);
        }
    }
    m_nPriority = nPriority;
}

// True means that a refresh was attempted: if the record is no longer found, the earlier cached
// values stay in place.
bool CMissionsProviderItem::UpdateData()
{
    if (m_uMissionId.load() == 0 || !m_pMissions)
        return false;
    StoreCachedData();
    return true;
}

void CMissionsProviderItem::StoreCachedData()
{
    const uint32_t uId = m_uMissionId.load();
    const IKtvPokerDBMissionsTable::RecordPtr spRecord = m_pMissions ? m_pMissions->GetMissionRecordById(uId) : nullptr;
    if (!spRecord)
        return;
    int64_t nDone = 0;
    int64_t nTotal = 0;
    uint64_t ullStart = 0;
    uint64_t ullExpire = 0;
    bool bEligible = true;
    const int32_t nPhases = spRecord->GetPhaseCount();
    // Phases count from 1, and the first one not marked done supplies the numbers: with phase 1
    // done and phase 2 open with 3 of 5 steps, the result is 3 and 5. If all phases are done the
    // expiry stays 0, so the item turns inactive unless the eligibility table gives a finish time.
    for (int32_t nPhase = 1; nPhase <= nPhases; ++nPhase) {
        SKtvPokerMissionPhaseRecord phase;
        if (spRecord->GetPhase(nPhase, phase) && phase.m_nDone != 0)
            continue;
        ullExpire = phase.m_ullExpires;
        nTotal = phase.m_nTotalSteps;
        for (const auto& spStep : phase.m_vecSteps) {
            // The first entry that is not a list of at least two values ends the count; the total
            // still comes from the phase itself.
            if (dbread::VectorSize(spStep.get()) < 2)
                break;
            nDone += missionsteps::IsStepDone(spStep.get()) ? 1 : 0;
        }
        break;
    }
    const TKtvString<char> strName = GetSpecialMissionName();
    if (!strName.empty() && m_pEligibility) {
        // A time of 0 means the table has none. The start then stays 0, and the expiry stays that
        // of the phase.
        if (const uint64_t ullEligibleStart = m_pEligibility->GetPromotionStartTime(strName))
            ullStart = ullEligibleStart;
        if (const uint64_t ullFinish = m_pEligibility->GetPromotionFinishTime(strName))
            ullExpire = ullFinish;
        // Jurisdiction and country must both pass, and the country is asked only after the
        // jurisdiction has. Without token data a named mission counts as not eligible.
        bEligible = m_pToken && m_pEligibility->IsPromotionActiveByJurisdiction(strName, m_pToken->GetJurisdiction());
        if (bEligible)
            bEligible = m_pEligibility->IsPromotionActiveByCountry(strName, m_pToken->GetCountry());
    }
    const CKtvVariant& changes = spRecord->GetChangesData();
    // Done and total share one atomic value, so a reader on another thread cannot combine a new
    // count with an old total.
    m_nProgress.store(missionsteps::PackProgress(nDone, nTotal));
    m_ullStartTime.store(ullStart);
    m_ullExpireDate.store(ullExpire);
    m_bEligible.store(bEligible);
    bool bRaise = false;
    {
        std::lock_guard lock(m_mutexChanges);
        const CKtvVariant* pPhases = dbread::IsMap(&changes) ? dbread::Find(changes, "phases") : nullptr;
        const CKtvVariant* pSteps = dbread::IsMap(&changes) ? dbread::Find(changes, "steps") : nullptr;
        // Both keys must exist and at least one list must hold something. Comparing with the last
        // seen changes raises the mark once per change, so a rebuild with the same data does not
        // bring back a mark the user has cleared.
        if (pPhases && pSteps && (dbread::VectorSize(pPhases) > 0 || dbread::VectorSize(pSteps) > 0) &&
            !(changes == m_lastChanges)) {
            m_lastChanges = changes;
            bRaise = true;
        }
    }
    // Done after the lock is released, so the broadcast does not run while the mutex is held.
    if (bRaise)
        SetUserAttentionActiveStatus(true, true);
}

void CMissionsProviderItem::SetUserAttentionActiveStatus(bool bActive, bool bBroadcast)
{
    // The exchange lets only the call that really flips the mark announce it, even when two
    // threads set it together. Without bBroadcast the new state is still stored, just silently.
    if (m_bAttention.exchange(bActive) == bActive || !bBroadcast)
        return;
    TKtvString<char> strId;
    GetPromotionProviderItemId(strId);
    if (libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance())
        pBoss->BroadcastFrameworkMessage(bActive ? ZRM_KTVPOKERLIB_PROMOTION_ATTENTION_ON
                                                 : ZRM_KTVPOKERLIB_PROMOTION_ATTENTION_OFF,
                                         CKtvVariant(strId));
}

bool CMissionsProviderItem::IsPromotionProviderItemActive(const SPromotionServiceFilter* pFilter)
{
    if (!m_bEligible.load(std::memory_order_relaxed))
        return false;
    // A start time of 0 (none) is never after the clock, which reads 0 at the least.
    const uint64_t ullNow = static_cast<uint64_t>(std::max<int64_t>(CDateTimeUtil::GetTimestamp(), 0));
    // Both ends are inclusive: with start 100 and expiry 200 the item is active at 100 and at 200.
    if (ullNow < m_ullStartTime.load(std::memory_order_relaxed) ||
        ullNow > m_ullExpireDate.load(std::memory_order_relaxed))
        return false;
    // Without a filter, eligibility and period alone decide.
    if (!pFilter)
        return true;
    if (m_pNamedEligibility &&
        !m_pNamedEligibility->IsPromotionActive(m_strSpecialMissionName,
                                                static_cast<ePokerTableTypes>(pFilter->m_nTableType),
                                                pFilter->m_nGameId))
        return false;
    // A table type of -1 in the filter stands for any type, and an item without table types fits
    // every filter.
    return pFilter->m_nTableType == -1 || m_vecTableTypes.empty() ||
           std::find(m_vecTableTypes.begin(), m_vecTableTypes.end(), pFilter->m_nTableType) != m_vecTableTypes.end();
}

bool CMissionsProviderItem::IsJurisdictionMonetary()
{
    // Without the helper service the jurisdiction is taken to be monetary.
    return !m_pService || m_pService->IsJurisdicitonMonetary(TKtvString<char>());
}

int32_t CMissionsProviderItem::GetPromotionProviderItemPriority() { return m_nPriority; }

uint64_t CMissionsProviderItem::GetPromotionProviderItemExpireDate() { return m_ullExpireDate.load(); }

bool CMissionsProviderItem::GetPromotionProviderItemId(TKtvString<char>& strId)
{
    const uint32_t uId = m_uMissionId.load();
    TKtvString<char> strProvider;
    if (uId == 0 || !m_pProvider)
        return false;
    m_pProvider->GetProviderId(strProvider);
    // The provider's id goes in front of the mission number, so "m" and 12 give "m12". The
    // attention messages carry this same id.
    strId = strProvider + Decimal(uId);
    return true;
}

bool CMissionsProviderItem::GetPromotionProviderItemNativeId(TKtvString<char>& strId)
{
    const uint32_t uId = m_uMissionId.load();
    if (uId == 0)
        return false;
    strId = Decimal(uId);
    return true;
}

bool CMissionsProviderItem::GetPromotionProviderItemIconId(TKtvString<char>& strIconId)
{
    if (m_uMissionId.load() == 0)
        return false;
    {
        if (!m_strIconId.empty()) {
            strIconId = m_strIconId;
            return true;
        }
    }
    // Reached only when the description gave no icon.
    return m_pProvider->GetProviderDefaultIconId(strIconId);
}

bool CMissionsProviderItem::GetPromotionProviderItemTitle(TKtvString<char>& strTitle)
{
    const uint32_t uId = m_uMissionId.load();
    if (uId == 0)
        return false;
    const TKtvString<char> strKey = m_pProvider->TitlePrefixText() + Decimal(uId);
    libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
    const libzarn::CLangLocalizer* pLocalizer = pBoss ? pBoss->GetLangLocalizer(nullptr) : nullptr;
    // A missing localizer yields an empty title but still true, so success does not promise any
    // text.
    strTitle = pLocalizer ? pLocalizer->GetText(strKey, false) : TKtvString<char>();
    return true;
}

bool CMissionsProviderItem::GetPromotionProviderItemReadMoreLinkId(TKtvString<char>& strLinkId)
{
    if (m_uMissionId.load() != 0) {
        strLinkId = m_strReadMoreLinkId.empty() ? m_pProvider->DefaultReadMoreLinkText() : m_strReadMoreLinkId;
    }
    return !strLinkId.empty();
}

int64_t CMissionsProviderItem::GetPromotionProviderItemProgressData() { return m_nProgress.load(); }

const CKtvVariant* CMissionsProviderItem::GetPromotionProviderItemCustomDefData()
{
    // The pointer refers to a member of the item or to the provider's data, so the caller must not
    // keep it beyond their lifetime.
    return dbread::IsMap(&m_customDefData) ? &m_customDefData : m_pProvider->GetProviderCustomDefData();
}

TKtvString<char> CMissionsProviderItem::GetSpecialMissionName() const
{
    return m_strSpecialMissionName;
}

TKtvString<char> CMissionsProviderItem::GetMissionNamePrefix() const
{
    return m_strMissionNamePrefix;
}

std::vector<ePokerTableTypes> CMissionsProviderItem::GetTableTypes() const
{
    return m_vecTableTypes;
}

// Name and number are joined without a separator: "spring" and 12 give "spring12".
TKtvString<char> CMissionsProviderItem::IdKey() const { return GetSpecialMissionName() + Decimal(m_uMissionId.load()); }

int CMissionsProviderItem::Status(const TKtvString<char>& strKey)
{
    return m_pService ? m_pService->GetPromotionDynamicActivationStatus(strKey) : 0;
}

bool CMissionsProviderItem::IsPromotionProviderItemActivedDynamically()
{
    if (!m_pService || !m_pService->IsPromotionDynamicActivationStatusFeatureSupported())
        return true;
    const TKtvString<char> strName = GetSpecialMissionName();
    const TKtvString<char> strPrefix = GetMissionNamePrefix();
    // An ordinary mission has no opt-in key: nothing blocks it.
    if (strName.empty() && strPrefix.empty())
        return true;
    // One key with a status below 2 is enough. The key with the id is asked only when there is no
    // prefix: with the name at 2 and a prefix at 1 the answer is true, and with the name and the
    // id key both at 2 and no prefix it is false.
    if (!strName.empty()) {
        if (Status(strName) < 2)
            return true;
        if (strPrefix.empty() && Status(IdKey()) < 2)
            return true;
    }
    return !strPrefix.empty() && Status(strPrefix) < 2;
}

bool CMissionsProviderItem::IsPromotionNeedsDynamicActivationByUser(const TKtvString<char>& strSubItemId, bool)
{
    if (!m_pService || !m_pService->IsPromotionDynamicActivationStatusFeatureSupported())
        return false;
    const TKtvString<char> strName = GetSpecialMissionName();
    const TKtvString<char> strPrefix = GetMissionNamePrefix();
    if (!strSubItemId.empty() && Status(strName) == 1)
        return true;
    // Here the status must be exactly 1, under the same keys and with the same rule that a prefix
    // rules out the id key.
    if (!strName.empty()) {
        if (Status(strName) == 1)
            return true;
        if (strPrefix.empty() && Status(IdKey()) == 1)
            return true;
    }
    return !strPrefix.empty() && Status(strPrefix) == 1;
}

bool CMissionsProviderItem::ActivatePromotionByUser(const TKtvString<char>& strSubItemId)
{
    if (!m_pService || !m_pService->IsPromotionDynamicActivationStatusFeatureSupported())
        return false;
    const TKtvString<char> strName = GetSpecialMissionName();
    const TKtvString<char> strPrefix = GetMissionNamePrefix();
    // A sub-item id from the caller is used as the key directly, without asking its status first.
    TKtvString<char> strCategory = strSubItemId;
    if (strCategory.empty() && !strName.empty()) {
        // The narrowest key goes first: if both the id key and the name have status 1, only the id
        // key is activated by this call. The prefix is tried last, when neither of them qualified.
        if (strPrefix.empty() && Status(IdKey()) == 1)
            strCategory = IdKey();
        if (strCategory.empty() && Status(strName) == 1)
            strCategory = strName;
    }
    if (strCategory.empty() && !strPrefix.empty() && Status(strPrefix) == 1)
        strCategory = strPrefix;
    // False when no key has status 1 and no sub-item was given; otherwise the service's own
    // answer.
    return !strCategory.empty() && m_pService->SetPromotionDynamicActivationStatus(strCategory, true);
}

} // namespace ktvpokerlib
