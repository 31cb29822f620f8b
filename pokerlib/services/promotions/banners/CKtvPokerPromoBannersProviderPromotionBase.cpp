// The promotion banners' shared part: configuration, the player's opt-in status, the categories and the change
// announcement.

#include "pokerlib/services/promotions/banners/CKtvPokerPromoBannersProviderPromotionBase.h"

#include <algorithm>

#include "framework/app/CBoss.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/IKtvPokerAppDB.h"
#include "pokerlib/db/tables/settings/IKtvCommonDBAppConfigTable.h"
#include "pokerlib/services/promotions/IKtvPokerPromoBannersService.h"
#include "pokerlib/services/promotions/IPromotionsHelperService.h"
#include "shared/variant/CKtvVariant.h"

namespace ktvpokerlib {

namespace {

// Holds what the promotion-bound banner providers share: turning the configuration into one
// ready-made record, deciding whether the player may see it, and announcing a change of
// visibility. A derived provider calls InitializeCommon, completes its own setup and sets
// m_bInitialised itself, then ends its Start with MarkStarted. Its IsActive joins the promotion
// item's state with IsOpenToPlayer. GetBannersList and ReportActivityChange both ask that
// IsActive, so listing and announcing rest on the same answer.
constexpr const char* CATEGORY_ZENTRIX = "zentrix";

} // namespace

CKtvPokerPromoBannersProviderPromotionBase::CKtvPokerPromoBannersProviderPromotionBase(
    int32_t nType, std::initializer_list<const char*> categories)
    : m_nType(nType), m_vecOwnCategories(categories.begin(), categories.end())
{
}

bool CKtvPokerPromoBannersProviderPromotionBase::InitializeCommon(const CKtvVariant& config)
{
    const CKtvVariant* pId = dbread::Find(config, "id");
    if (m_bInitialised || !pId)
        return false;
    if (!dbread::Bool(dbread::Find(config, "enabled"), true))
        return false;
    m_strPromotionId = dbread::String(dbread::Find(config, "promotionProviderId"));
    if (m_strPromotionId.empty())
        return false;
    void* pService = nullptr;
    if (!CKtvPokerLibApplicationFactory::QueryKtvPokerLibService(IPromotionsHelperService::IID, &pService) ||
        !pService)
        return false;
    m_pPromotions = static_cast<IPromotionsHelperService*>(pService);
    // The entry holds the name of a key, and the flag itself is the app config value stored under
    // it. With no key, database, table or value, m_bAllowedInOtherCategories keeps its default of
    // true.
    if (const CKtvVariant* pKey = dbread::Find(config, "configKeyAllowedInOtherGameTypes")) {
        const std::shared_ptr<IKtvPokerAppDB> spDatabase = CKtvPokerLibApplicationFactory::GetAppDatabase();
        auto* pAppConfig = spDatabase ? QueryAppDBTable<IKtvCommonDBAppConfigTable>(*spDatabase) : nullptr;
        CKtvVariant* pValue = nullptr;
        if (pAppConfig && pAppConfig->GetValueRaw(dbread::String(pKey), pValue) && pValue)
            m_bAllowedInOtherCategories = dbread::Bool(pValue, m_bAllowedInOtherCategories);
    }
    m_strId = dbread::String(pId);
    m_nPriority = dbread::Int(dbread::Find(config, "priority"), DEFAULT_PRIORITY);
    m_record.strId = "__" + m_strId;
    m_record.nProviderType = m_nType;
    m_record.nPriority = m_nPriority;
    m_record.nSecondaryOrder = 1;
    // m_bInitialised is left to the derived class, whose own setup can still fail after this
    // point; until it is set, IsOpenToPlayer answers false.
    return true;
}

bool CKtvPokerPromoBannersProviderPromotionBase::IsOpenToPlayer()
{
    return m_bInitialised && m_bEnabled && m_bStarted && m_pPromotions &&
           m_pPromotions->GetPromotionDynamicActivationStatus(m_strPromotionId) == 0;
}

void CKtvPokerPromoBannersProviderPromotionBase::MarkStarted()
{
    // Asked while m_bStarted is still false. In both Zentrix providers IsActive ends in
    // IsOpenToPlayer, so false is recorded here and the first report that finds the banner active
    // broadcasts.
    m_bLastReportedActive = IsActive();
    m_bStarted = true;
}

void CKtvPokerPromoBannersProviderPromotionBase::ReportActivityChange()
{
    const bool bActive = IsActive();
    if (bActive == m_bLastReportedActive)
        return;
    // Stored before the broadcast, so a listener that leads back here finds no change and the
    // message is not repeated.
    m_bLastReportedActive = bActive;
    if (libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance())
        pBoss->BroadcastFrameworkMessage(IKtvPokerPromoBannersService::ZRM_KTVPOKERLIB_PROMO_BANNERS_LIST_UPDATED,
                                         CKtvVariant());
}

bool CKtvPokerPromoBannersProviderPromotionBase::Stop()
{
    if (!m_bInitialised || !m_bStarted)
        return false;
    m_bEnabled = true;
    m_bStarted = false;
    return true;
}

void CKtvPokerPromoBannersProviderPromotionBase::ClearState()
{
    // Stop is virtual, so a derived override runs as well. It has to come before m_bInitialised is
    // cleared, because Stop does nothing on an uninitialised provider.
    Stop();
    m_bInitialised = false;
}

bool CKtvPokerPromoBannersProviderPromotionBase::IsListedInCategory(const TKtvString<char>& strCategory,
                                                                  bool bIncludeUncategorised) const
{
    if (strCategory.empty() || strCategory == CATEGORY_ZENTRIX)
        return true;
    if (std::find(m_vecOwnCategories.begin(), m_vecOwnCategories.end(), strCategory) != m_vecOwnCategories.end())
        return true;
    // With own categories {"dashboard"}, "dashboard" is listed whatever the flag says, while
    // "cash" needs both the caller's flag and the configured permission.
    return bIncludeUncategorised && m_bAllowedInOtherCategories;
}

bool CKtvPokerPromoBannersProviderPromotionBase::GetBannersList(const TKtvString<char>& strGameTypeCategory,
                                                              bool bIncludeUncategorised,
                                                              std::vector<SKtvPokerPromoBannerRecord>& vecOut)
{
    if (IsListedInCategory(strGameTypeCategory, bIncludeUncategorised) && IsActive())
        vecOut.push_back(m_record);
    return !vecOut.empty();
}

} // namespace ktvpokerlib
