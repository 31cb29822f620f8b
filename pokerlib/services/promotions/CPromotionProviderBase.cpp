/*
 * Loads a provider's definition into members one time and then answers from them, handing out its
 * strings as copies made under m_mutex. A non-empty provider id marks the object as initialised,
 * and DestroyPromotionProvider empties it again. Run state, status message id and last announced
 * activity are atomics, read without the lock. The mutex is not recursive, so methods that call
 * out to the localizer or broadcast a message copy what they need and release it first. The opt-in
 * helpers at the end keep no status of their own and ask the promotions service, which they find
 * on first use.
 */
#include "pokerlib/services/promotions/CPromotionProviderBase.h"

#include "framework/app/CBoss.h"
#include "framework/assets/CLangLocalizer.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/IKtvPokerAppDB.h"
#include "pokerlib/db/tables/promotions/IKtvPokerDBPromotionTable.h"
#include "pokerlib/db/tables/promotions/IKtvPokerPromoEligibilityTable.h"
#include "pokerlib/services/promotions/IPromotionsHelperService.h"
#include "pokerlib/services/promotions/PromotionsMessageIds.h"

namespace ktvpokerlib {

namespace {

// Leaves strOut as it was when the key is missing or holds something other than a string, so a
// numeric title is ignored rather than converted.
void TakeText(const CKtvVariant& definition, const char* pszKey, TKtvString<char>& strOut)
{
    const CKtvVariant* pValue = dbread::Find(definition, pszKey);
    if (pValue && pValue->GetType() == CKtvVariant::Type::STRING)
        strOut = pValue->AsString();
}

} // namespace

bool CPromotionProviderBase::InitializePromotionProvider(const CKtvVariant& definition)
{
    std::lock_guard lock(m_mutex);
    // A second initialisation is refused until DestroyPromotionProvider has emptied the id. Id and
    // icon are both required and are checked before any member is written, so a refused definition
    // changes nothing.
    if (!m_strProviderId.empty())
        return false;
    const TKtvString<char> strId = dbread::String(dbread::Find(definition, "id"));
    const TKtvString<char> strIcon = dbread::String(dbread::Find(definition, "icon"));
    if (strId.empty() || strIcon.empty())
        return false;
    m_strProviderId = strId;
    m_strIconId = strIcon;
    const CKtvVariant* pMessages = dbread::Find(definition, "statusMessages");
    // Takes the first entry of the list; further ones are ignored. A missing or empty list keeps
    // the current id, which starts at 0.
    if (dbread::VectorSize(pMessages) > 0)
        m_nStatusMessageId.store(dbread::Int(dbread::At(*pMessages, 0)));
    TakeText(definition, "langIdPromoTitle", m_strTitleLabel);
    TakeText(definition, "promoTitle", m_strTitle);
    TakeText(definition, "langIdPromoSubTitle", m_strSubTitleLabel);
    TakeText(definition, "promoSubTitle", m_strSubTitle);
    const CKtvVariant* pCustom = dbread::Find(definition, "customDefData");
    if (dbread::IsMap(pCustom))
        m_customDefData = *pCustom;
    return true;
}

void CPromotionProviderBase::DestroyPromotionProvider()
{
    // Runs before the lock is taken: the call is virtual, and an override that uses ProviderId()
    // would otherwise lock m_mutex twice on one thread.
    StopPromotionProvider();
    m_nStatusMessageId.store(0);
    std::lock_guard lock(m_mutex);
    m_strProviderId.clear();
    m_strIconId.clear();
}

bool CPromotionProviderBase::StopPromotionProvider()
{
    // Clears the last status without a broadcast, so the first AnnounceActiveStatusChange(true)
    // after a restart counts as a change and is sent. The result is false whether or not the
    // provider was running.
    if (m_nProviderState.load() == 1) {
        m_bLastActiveStatus.store(false);
        m_nProviderState.store(0);
    }
    return false;
}

bool CPromotionProviderBase::GetProviderId(TKtvString<char>& strId)
{
    std::lock_guard lock(m_mutex);
    if (m_strProviderId.empty())
        return false;
    strId = m_strProviderId;
    return true;
}

bool CPromotionProviderBase::GetProviderDefaultIconId(TKtvString<char>& strIconId)
{
    std::lock_guard lock(m_mutex);
    if (m_strIconId.empty())
        return false;
    strIconId = m_strIconId;
    return true;
}

bool CPromotionProviderBase::GetProviderItemsList(std::vector<IPromotionProviderItem*>&) { return false; }

TKtvString<char> CPromotionProviderBase::ProviderId() const
{
    std::lock_guard lock(m_mutex);
    return m_strProviderId;
}

bool CPromotionProviderBase::AnnounceActiveStatusChange(bool bActive)
{
    // The exchange compares and stores in one step, so of two threads reporting the same new
    // status just one broadcasts. From false, a first call with true sends the message and returns
    // true; a second call with true returns false.
    if (m_bLastActiveStatus.exchange(bActive) == bActive)
        return false;
    AnnounceActiveStatus(bActive);
    return true;
}

void CPromotionProviderBase::AnnounceActiveStatus(bool bActive)
{
    m_bLastActiveStatus.store(bActive);
    CKtvVariant::VariantMap map;
    // ProviderId() copies the id and drops the lock before the broadcast, so a receiver may call
    // back into this provider without blocking on m_mutex.
    map["id"] = std::make_shared<CKtvVariant>(ProviderId());
    map["active"] = std::make_shared<CKtvVariant>(bActive);
    if (libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance())
        pBoss->BroadcastFrameworkMessage(ZRM_KTVPOKERLIB_PROMOTION_ACTIVE_STATUS_CHANGED, CKtvVariant(std::move(map)));
}

// A configured label takes precedence over the plain title, which is used only when there is no
// label. With a label the result is true even if the localizer yields an empty text; false means
// that neither was configured.
bool CPromotionProviderBase::ItemTitle(TKtvString<char>& strTitle) const
{
    TKtvString<char> strLabel;
    {
        std::lock_guard lock(m_mutex);
        if (m_strTitleLabel.empty()) {
            if (m_strTitle.empty())
                return false;
            strTitle = m_strTitle;
            return true;
        }
        strLabel = m_strTitleLabel;
    }
    strTitle = LocalisedText(strLabel);
    return true;
}

TKtvString<char> CPromotionProviderBase::LocalisedText(const TKtvString<char>& strLabel)
{
    libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
    const libzarn::CLangLocalizer* pLocalizer = pBoss ? pBoss->GetLangLocalizer(nullptr) : nullptr;
    return pLocalizer ? pLocalizer->GetText(strLabel, false) : TKtvString<char>();
}

void CPromotionProviderBase::TitleTexts(bool bSubTitle, TKtvString<char>& strLabel, TKtvString<char>& strText) const
{
    std::lock_guard lock(m_mutex);
    strLabel = bSubTitle ? m_strSubTitleLabel : m_strTitleLabel;
    strText = bSubTitle ? m_strSubTitle : m_strTitle;
}

bool CPromotionProviderBase::TableItemActive(IKtvPokerDBPromotionTable* pTable,
                                             IKtvPokerPromoEligibilityTable* pEligibility,
                                             const SPromotionServiceFilter* pFilter) const
{
    if (!IsStarted() || !pTable)
        return false;
    // The eligibility test needs both a filter and an eligibility table. If either is null, the
    // promotion table's own IsActive decides alone.
    if (pFilter && pEligibility &&
        !pEligibility->IsPromotionActive(pTable->GetPromoServerId(), static_cast<ePokerTableTypes>(pFilter->m_nTableType),
                                         pFilter->m_nGameId))
        return false;
    return pTable->IsActive();
}

void* CPromotionProviderBase::FindAppTable(const char* pszIID)
{
    const std::shared_ptr<IKtvPokerAppDB> spDatabase = CKtvPokerLibApplicationFactory::GetAppDatabase();
    void* pTable = nullptr;
    if (!spDatabase || !spDatabase->QueryAppDBTable(pszIID, &pTable))
        return nullptr;
    return pTable;
}

// Only a successful lookup is cached. While the service is not registered yet the result is null
// and the next call tries again, so callers must check it each time.
IPromotionsHelperService* CPromotionProviderBase::PromotionsService()
{
    if (IPromotionsHelperService* pKnown = m_pPromotionsService.load())
        return pKnown;
    void* pService = nullptr;
    if (!CKtvPokerLibApplicationFactory::QueryKtvPokerLibService(IPromotionsHelperService::IID, &pService) || !pService)
        return nullptr;
    auto* pFound = static_cast<IPromotionsHelperService*>(pService);
    m_pPromotionsService.store(pFound);
    return pFound;
}

// For a started provider with a data source and the feature supported, status 0 or 1 gives true
// and 2 gives false. ItemNeedsActivationByUser is true for exactly 1, so at status 1 an item is
// both active and waiting for the user.
bool CPromotionProviderBase::ItemActivedDynamically(const TKtvString<char>& strKey, bool bHasDataSource)
{
    if (!IsStarted())
        return false;
    IPromotionsHelperService* pService = PromotionsService();
    if (!bHasDataSource || !pService || !pService->IsPromotionDynamicActivationStatusFeatureSupported())
        return true;
    return pService->GetPromotionDynamicActivationStatus(strKey) < 2;
}

bool CPromotionProviderBase::ItemNeedsActivationByUser(const TKtvString<char>& strKey, bool bHasDataSource)
{
    IPromotionsHelperService* pService = IsStarted() && bHasDataSource ? PromotionsService() : nullptr;
    return pService && pService->IsPromotionDynamicActivationStatusFeatureSupported() &&
           pService->GetPromotionDynamicActivationStatus(strKey) == 1;
}

bool CPromotionProviderBase::ItemActivateByUser(const TKtvString<char>& strKey, bool bHasDataSource)
{
    IPromotionsHelperService* pService = IsStarted() && bHasDataSource ? PromotionsService() : nullptr;
    if (!pService || !pService->IsPromotionDynamicActivationStatusFeatureSupported())
        return false;
    TKtvString<char> strCategory;
    // The opt-in is made for a category, not for the item's key, so the key is translated first
    // and the category's own status must also be 1 before the request is passed on.
    if (!pService->GetSuggestedPromotionDynamicActivationCategoryName(strKey, strCategory) ||
        pService->GetPromotionDynamicActivationStatus(strCategory) != 1)
        return false;
    return pService->SetPromotionDynamicActivationStatus(strCategory, true);
}

} // namespace ktvpokerlib
