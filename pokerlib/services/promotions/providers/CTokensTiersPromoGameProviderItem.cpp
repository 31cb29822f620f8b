/*
 * Presents one token-tier campaign as a promotion item. A single successful Initialize finds the
 * campaign's table, checks the player's market and copies the definition's texts; the getters then
 * answer from those copies and turn to the provider where a text is empty. StoreCachedData runs at
 * the end of Initialize and again on each UpdateData, taking fresh progress from the table and
 * deciding whether to raise the attention mark. Clearing the mark stores the campaign's expiry in
 * the user settings, so that a later first load does not raise it again. State is settled under
 * m_mutexItem before anything is broadcast.
 */
#include "pokerlib/services/promotions/providers/CTokensTiersPromoGameProviderItem.h"

#include <array>
#include <cstring>

#include "framework/app/CBoss.h"
#include "framework/assets/CLangLocalizer.h"
#include "framework/tools/KtvPrintfPattern.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/IKtvPokerAppDB.h"
#include "pokerlib/db/tables/account/IKtvPokerTokenData.h"
#include "pokerlib/db/tables/promogames/IKtvPokerDBPromoGamesContainerTable.h"
#include "pokerlib/db/tables/promotions/IKtvPokerPromoEligibilityTable.h"
#include "pokerlib/db/tables/settings/IKtvCommonDBUserSettingsTable.h"
#include "pokerlib/services/promotions/IPromotionsHelperService.h"
#include "pokerlib/services/promotions/PromotionsMessageIds.h"
#include "pokerlib/services/promotions/providers/CPromotionProviderTokensTiersPromoGames.h"
#include "pokerlib/services/promotions/providers/PromotionProviderLookups.h"
#include "pokerlib/utils/CDateTimeUtil.h"

namespace ktvpokerlib {

namespace {

// Each campaign has its own setting: game id "spring" gives the key
// "promoGameReactivation-spring".
TKtvString<char> ReactivationKey(const TKtvString<char>& strGameId)
{
    TKtvString<char> strKey;
    strKey.Format(CTokensTiersPromoGameProviderItem::REACTIVATION_KEY_FORMAT, strGameId.c_str());
    return strKey;
}

// The stored expiry of the key; false when absent or not a number.
bool StoredExpiry(IKtvCommonDBUserSettingsTable* pSettings, const TKtvString<char>& strKey, uint64_t& ullOut)
{
    CKtvVariant value;
    // On either failure ullOut keeps its old value, so callers may look at it only after a true
    // result.
    if (!pSettings->GetValue(strKey, value) || !dbread::IsNumber(&value))
        return false;
    ullOut = dbread::UInt64(&value);
    return true;
}

} // namespace

// The item has no game id until Initialize succeeds, and the getters take an empty id to mean
// that. A missing token table makes Initialize refuse, while a missing eligibility table only
// skips the market checks and a missing service leads to the default answers below.
CTokensTiersPromoGameProviderItem::CTokensTiersPromoGameProviderItem(CPromotionProviderTokensTiersPromoGames* pProvider)
    : m_pProvider(pProvider),
      m_pTokenData(promolookup::AppTable<IKtvPokerTokenData>(IKtvPokerTokenData::IID)),
      m_pEligibilityTable(promolookup::AppTable<IKtvPokerPromoEligibilityTable>(IKtvPokerPromoEligibilityTable::IID)),
      m_pPromotionsService(promolookup::Service<IPromotionsHelperService>(IPromotionsHelperService::IID))
{
}

bool CTokensTiersPromoGameProviderItem::QueryInterface(const char* pszIID, void** ppOut)
{
    // Only the base interface is answered. On false *ppOut is left untouched, and on true no
    // reference is taken, so the pointer does not keep the item alive.
    if (!pszIID || !ppOut || std::strcmp(pszIID, libzarn::ILibZarneloUnknown::IID) != 0)
        return false;
    *ppOut = static_cast<IPromotionProviderItem*>(this);
    return true;
}

TKtvString<char> CTokensTiersPromoGameProviderItem::GameId() const
{
    std::lock_guard lock(m_mutexItem);
    return m_strGameId;
}

std::shared_ptr<IKtvTokensTiersPromoGameTable> CTokensTiersPromoGameProviderItem::CampaignTable() const
{
    // The shared pointer is copied under the lock, so the caller can go on using the table after
    // the lock is gone.
    std::lock_guard lock(m_mutexItem);
    return m_spCampaignTable;
}

bool CTokensTiersPromoGameProviderItem::IsPromotionProviderItemActive(const SPromotionServiceFilter* pFilter)
{
    const std::shared_ptr<IKtvTokensTiersPromoGameTable> spTable = CampaignTable();
    if (!spTable || !spTable->IsActive())
        return false;
    const TKtvString<char> strGameId = GameId();
    // An active campaign table is enough when there is no filter, no game id or no eligibility
    // table; only with all three is the table type and game asked about.
    if (!pFilter || strGameId.empty() || !m_pEligibilityTable)
        return true;
    return m_pEligibilityTable->IsPromotionActive(strGameId, static_cast<ePokerTableTypes>(pFilter->m_nTableType),
                                                  pFilter->m_nGameId);
}

bool CTokensTiersPromoGameProviderItem::IsJurisdictionMonetary()
{
    // Without the service the market is taken to be monetary.
    return m_pPromotionsService ? m_pPromotionsService->IsJurisdicitonMonetary(TKtvString<char>()) : true;
}

int32_t CTokensTiersPromoGameProviderItem::GetPromotionProviderItemPriority()
{
    std::lock_guard lock(m_mutexItem);
    return m_nPriority;
}

uint64_t CTokensTiersPromoGameProviderItem::GetPromotionProviderItemExpireDate()
{
    std::lock_guard lock(m_mutexItem);
    return m_ullExpireDate;
}

int64_t CTokensTiersPromoGameProviderItem::GetPromotionProviderItemProgressData()
{
    std::lock_guard lock(m_mutexItem);
    return m_llProgressData;
}

bool CTokensTiersPromoGameProviderItem::GetPromotionProviderItemId(TKtvString<char>& strId)
{
    const TKtvString<char> strGameId = GameId();
    // Before Initialize has succeeded the item goes by its provider's id.
    if (strGameId.empty())
        return m_pProvider && m_pProvider->GetProviderId(strId);
    strId = strGameId;
    return true;
}

bool CTokensTiersPromoGameProviderItem::GetPromotionProviderItemNativeId(TKtvString<char>& strId)
{
    return GetPromotionProviderItemId(strId);
}

bool CTokensTiersPromoGameProviderItem::GetPromotionProviderItemIconId(TKtvString<char>& strIconId)
{
    {
        // The braces end the lock before the provider is asked for its default icon, so the item's
        // mutex is not held during that call.
        std::lock_guard lock(m_mutexItem);
        if (m_strGameId.empty())
            return false;
        if (!m_strIconId.empty()) {
            strIconId = m_strIconId;
            return true;
        }
    }
    return m_pProvider && m_pProvider->GetProviderDefaultIconId(strIconId);
}

// With theme "gold", the label "promo_%s_title" becomes "promo_gold_title", while "promo_title"
// comes back as it is. An empty theme also returns the label unchanged, conversion included.
// Format is given the normalised pattern, not the raw label.
TKtvString<char> CTokensTiersPromoGameProviderItem::TitleKey(const TKtvString<char>& strLabel,
                                                           const TKtvString<char>& strTheme)
{
    using EV = libzarn::EKtvPrintfValue;
    static constexpr std::array<EV, 1> kOneText = {EV::TEXT};
    TKtvString<char> strFormat;
    // Exactly one text conversion: a label reading no value, or other values, is used as it is.
    if (strTheme.empty() || libzarn::KtvNormalizePrintfPattern(strLabel, std::span<const EV>()) ||
        !libzarn::KtvNormalizePrintfPattern(strLabel, kOneText, &strFormat))
        return strLabel;
    TKtvString<char> strKey;
    strKey.Format(strFormat.c_str(), strTheme.c_str());
    return strKey;
}

bool CTokensTiersPromoGameProviderItem::GetPromotionProviderItemTitle(TKtvString<char>& strTitle)
{
    TKtvString<char> strLabel;
    {
        std::lock_guard lock(m_mutexItem);
        if (m_strGameId.empty())
            return false;
        strLabel = m_strTitleLabel;
    }
    const std::shared_ptr<IKtvTokensTiersPromoGameTable> spTable = CampaignTable();
    // The theme is asked of the table at each call and not kept with the label, so the key follows
    // whatever the table reports now.
    const TKtvString<char> strKey = TitleKey(strLabel, spTable ? spTable->GetTheme() : TKtvString<char>());
    libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
    const libzarn::CLangLocalizer* pLocalizer = pBoss ? pBoss->GetLangLocalizer(nullptr) : nullptr;
    // With no localizer the title is empty but the result is still true; false is kept for an item
    // without a game id.
    strTitle = pLocalizer ? pLocalizer->GetText(strKey, false) : TKtvString<char>();
    return true;
}

bool CTokensTiersPromoGameProviderItem::GetPromotionProviderItemReadMoreLinkId(TKtvString<char>& strLinkId)
{
    {
        std::lock_guard lock(m_mutexItem);
        // strLinkId is input as well as output: without a game id the caller's own value stands,
        // and the result only tells whether it holds something.
        if (m_strGameId.empty())
            return !strLinkId.empty();
        if (!m_strReadMoreLinkId.empty()) {
            strLinkId = m_strReadMoreLinkId;
            return true;
        }
    }
    // The provider's default replaces the caller's value even when that default is empty, which
    // then gives false.
    if (m_pProvider)
        strLinkId = m_pProvider->GetDefaultReadMoreLinkId();
    return !strLinkId.empty();
}

// The returned pointer leads into this item or its provider and is not the caller's to free.
// Custom data that is not a map is passed over in favour of the provider's.
const CKtvVariant* CTokensTiersPromoGameProviderItem::GetPromotionProviderItemCustomDefData()
{
    // Written only by Initialize, before the item is reachable.
    if (m_customDefData.GetType() == CKtvVariant::Type::MAP)
        return &m_customDefData;
    return m_pProvider ? m_pProvider->GetProviderCustomDefData() : nullptr;
}

bool CTokensTiersPromoGameProviderItem::HasActiveUserAttention()
{
    std::lock_guard lock(m_mutexItem);
    return m_bUserAttention;
}

void CTokensTiersPromoGameProviderItem::ClearActiveUserAttention() { SetUserAttentionActiveStatus(false, true); }

TKtvString<char> CTokensTiersPromoGameProviderItem::GetDynamicActivationId()
{
    // The campaign id comes before the game id, so items whose tables report the same campaign id
    // ask for the same activation status.
    const std::shared_ptr<IKtvTokensTiersPromoGameTable> spTable = CampaignTable();
    if (spTable) {
        TKtvString<char> strCampaign = spTable->GetCampaignId();
        if (!strCampaign.empty())
            return strCampaign;
    }
    return GameId();
}

bool CTokensTiersPromoGameProviderItem::IsPromotionProviderItemActivedDynamically()
{
    const TKtvString<char> strKey = GetDynamicActivationId();
    // With nothing to ask, or no support for the feature, the item counts as activated; the next
    // method answers false in the same situation.
    if (strKey.empty() || !m_pPromotionsService || !m_pPromotionsService->IsPromotionDynamicActivationStatusFeatureSupported())
        return true;
    // Statuses below 2 pass. Status 1 therefore counts as activated here and also as needing the
    // user in the next method.
    return m_pPromotionsService->GetPromotionDynamicActivationStatus(strKey) < 2;
}

bool CTokensTiersPromoGameProviderItem::IsPromotionNeedsDynamicActivationByUser(const TKtvString<char>&, bool)
{
    const TKtvString<char> strKey = GetDynamicActivationId();
    return m_pPromotionsService && m_pPromotionsService->IsPromotionDynamicActivationStatusFeatureSupported() &&
           !strKey.empty() && m_pPromotionsService->GetPromotionDynamicActivationStatus(strKey) == 1;
}

bool CTokensTiersPromoGameProviderItem::ActivatePromotionByUser(const TKtvString<char>&)
{
    const TKtvString<char> strKey = GetDynamicActivationId();
    if (!m_pPromotionsService || !m_pPromotionsService->IsPromotionDynamicActivationStatusFeatureSupported() ||
        strKey.empty())
        return false;
    TKtvString<char> strCategory;
    // The service turns the key into a category name, and from here on the category is what is
    // checked and set, not the key. Any category status other than 1 is refused.
    if (!m_pPromotionsService->GetSuggestedPromotionDynamicActivationCategoryName(strKey, strCategory) ||
        m_pPromotionsService->GetPromotionDynamicActivationStatus(strCategory) != 1)
        return false;
    return m_pPromotionsService->SetPromotionDynamicActivationStatus(strCategory, true);
}

int CTokensTiersPromoGameProviderItem::OnMessage(libzarn::IDisplayObject*, int, const CKtvVariant&) { return -1; }

bool CTokensTiersPromoGameProviderItem::Initialize(const TKtvString<char>& strGameId,
                                                   const std::vector<std::shared_ptr<CKtvVariant>>& vecDefs)
{
    // A game id already present means an earlier call succeeded, so a second one is refused. Each
    // refusal in this method comes before the first member is written, so a failed call can be
    // repeated.
    if (!GameId().empty() || !m_pProvider || !m_pTokenData || strGameId.empty())
        return false;
    IKtvPokerDBPromoGamesContainerTable* pContainer = m_pProvider->Container();
    std::shared_ptr<IKtvTokensTiersPromoGameTable> spTable;
    if (!CKtvPokerLibApplicationFactory::GetAppDatabase() || !pContainer ||
        !pContainer->RequestGameDataTable(strGameId, spTable) || !spTable)
        return false;
    if (m_pEligibilityTable && (!m_pEligibilityTable->IsPromotionActiveByJurisdiction(strGameId, m_pTokenData->GetJurisdiction()) ||
                                !m_pEligibilityTable->IsPromotionActiveByCountry(strGameId, m_pTokenData->GetCountry())))
        return false;
    const CKtvVariant* pDefinition = nullptr;
    for (const std::shared_ptr<CKtvVariant>& spDef : vecDefs) {
        // Null entries are skipped, and the first definition with the id wins if several share it.
        if (spDef && dbread::String(dbread::Find(*spDef, "id")) == strGameId) {
            pDefinition = spDef.get();
            break;
        }
    }
    if (!pDefinition)
        return false;
    // The texts are stored before the game id, because the getters take a non-empty id as the sign
    // that the item is filled.
    TakeDefinition(*pDefinition);
    {
        std::lock_guard lock(m_mutexItem);
        m_strGameId = strGameId;
        m_spCampaignTable = spTable;
        // The priority is read here only; UpdateData does not refresh it.
        m_nPriority = spTable->GetPromoPriority();
        // This must be set before StoreCachedData runs, so that the first run checks the stored
        // expiry instead of comparing tokens with the initial progress of 0.
        m_bFirstLoad = true;
    }
    StoreCachedData();
    return true;
}

// m_pProvider is used here without a test because Initialize has already checked it.
void CTokensTiersPromoGameProviderItem::TakeDefinition(const CKtvVariant& definition)
{
    std::lock_guard lock(m_mutexItem);
    promolookup::TakeText(definition, "icon", m_strIconId);
    promolookup::TakeText(definition, "langIdPromoTitle", m_strTitleLabel);
    promolookup::TakeText(definition, "readMoreLinkId", m_strReadMoreLinkId);
    const CKtvVariant* pProviderCustom = m_pProvider->GetProviderCustomDefData();
    const CKtvVariant* pBanner = dbread::Find(definition, "cpViewBannerTextures");
    // The item's own custom data comes first, and the provider's banner is added only if that data
    // is a map without one. With just a banner in the definition, the provider's map is taken as
    // the base and its banner replaced. With neither, m_customDefData is left alone and the getter
    // falls back to the provider.
    if (const CKtvVariant* pCustom = dbread::Find(definition, "customDefData")) {
        m_customDefData = *pCustom;
        const CKtvVariant* pProviderBanner = pProviderCustom ? dbread::Find(*pProviderCustom, "cpViewBannerTextures") : nullptr;
        if (dbread::IsMap(&m_customDefData) && !dbread::Find(m_customDefData, "cpViewBannerTextures") && pProviderBanner)
            m_customDefData.AsMap()["cpViewBannerTextures"] = std::make_shared<CKtvVariant>(*pProviderBanner);
    } else if (pBanner) {
        m_customDefData = pProviderCustom && dbread::IsMap(pProviderCustom) ? *pProviderCustom
                                                                            : CKtvVariant(CKtvVariant::VariantMap());
        m_customDefData.AsMap()["cpViewBannerTextures"] = std::make_shared<CKtvVariant>(*pBanner);
    }
}

bool CTokensTiersPromoGameProviderItem::UpdateData()
{
    // False until Initialize has succeeded.
    if (GameId().empty() || !CampaignTable())
        return false;
    StoreCachedData();
    return true;
}

void CTokensTiersPromoGameProviderItem::StoreCachedData()
{
    const std::shared_ptr<IKtvTokensTiersPromoGameTable> spTable = CampaignTable();
    if (!spTable)
        return;
    bool bRaise = false;
    {
        std::lock_guard lock(m_mutexItem);
        // The expiry is kept once it is non-zero; while it is still 0, each run asks the table
        // again.
        if (m_ullExpireDate == 0)
            m_ullExpireDate = spTable->GetPromotionExpireDate();
        // The old count has to be taken before the next line overwrites the progress, or there
        // would be nothing to compare with.
        const int32_t nOldTokens = IKtvPokerDBPromotionTable::ProgressCompleted(m_llProgressData);
        m_llProgressData = spTable->GetProgressData();
        const int32_t nNewTokens = IKtvPokerDBPromotionTable::ProgressCompleted(m_llProgressData);
        const bool bFirstLoad = m_bFirstLoad;
        m_bFirstLoad = false;
        if (bFirstLoad) {
            auto* pSettings = promolookup::AppTable<IKtvCommonDBUserSettingsTable>(IKtvCommonDBUserSettingsTable::IID);
            uint64_t ullStored = 0;
            const bool bStored = pSettings && StoredExpiry(pSettings, ReactivationKey(m_strGameId), ullStored);
            const uint64_t ullNow = static_cast<uint64_t>(CDateTimeUtil::GetTimestamp());
            // A first load raises the mark unless this expiry was already acknowledged or has
            // passed. At time 1500 with expiry 2000, a stored 1000 or no stored value raises it,
            // while a stored 2000 does not. Without the settings table nothing is raised.
            bRaise = pSettings && (!bStored || ullStored < m_ullExpireDate) && ullNow < m_ullExpireDate;
        } else if (nOldTokens >= 0) {
            // Later runs raise the mark on growth only: 2 tokens to 3 does, 3 to 3 or 3 to 2 does
            // not. A negative old count is not compared at all.
            bRaise = nOldTokens < nNewTokens;
        }
    }
    // Done after the block so the lock is free during the broadcast. The mutex is recursive, so a
    // call inside the block would run, but with the lock held throughout.
    if (bRaise)
        SetUserAttentionActiveStatus(true, true);
}

void CTokensTiersPromoGameProviderItem::SetUserAttentionActiveStatus(bool bActive, bool bBroadcast)
{
    TKtvString<char> strGameId;
    {
        std::lock_guard lock(m_mutexItem);
        // Setting the same state again does nothing: a raised mark is not announced twice, and
        // clearing a mark that is not up stores no expiry.
        if (m_bUserAttention == bActive)
            return;
        m_bUserAttention = bActive;
        strGameId = m_strGameId;
    }
    // The expiry is stored before the broadcast, so a listener that reads the setting already
    // finds it.
    if (!bActive)
        RecordAcknowledgedExpiry();
    if (bBroadcast)
        promolookup::Broadcast(bActive ? ZRM_KTVPOKERLIB_PROMOTION_USER_ATTENTION_RAISED : ZRM_KTVPOKERLIB_PROMOTION_USER_ATTENTION_CLEARED,
                  CKtvVariant(strGameId));
}

void CTokensTiersPromoGameProviderItem::RecordAcknowledgedExpiry()
{
    auto* pSettings = promolookup::AppTable<IKtvCommonDBUserSettingsTable>(IKtvCommonDBUserSettingsTable::IID);
    if (!pSettings || !m_pProvider)
        return;
    TKtvString<char> strGameId;
    uint64_t ullExpire = 0;
    {
        std::lock_guard lock(m_mutexItem);
        strGameId = m_strGameId;
        ullExpire = m_ullExpireDate;
    }
    const TKtvString<char> strOwnKey = ReactivationKey(strGameId);
    uint64_t ullStored = 0;
    // The stored value only moves forward: a missing or smaller one is replaced, an equal or later
    // one is left as it is.
    if (!StoredExpiry(pSettings, strOwnKey, ullStored) || ullStored < ullExpire) {
        CKtvVariant changes{CKtvVariant::VariantMap()};
        changes.AsMap()[strOwnKey] = std::make_shared<CKtvVariant>(ullExpire);
        pSettings->UpdateSettings(changes, false);
    }
    // Keys of campaigns whose acknowledged expiry has passed mark nothing any more.
    const uint64_t ullNow = static_cast<uint64_t>(CDateTimeUtil::GetTimestamp());
    for (const TKtvString<char>& strOtherGame : m_pProvider->DefinedGameIds()) {
        const TKtvString<char> strKey = ReactivationKey(strOtherGame);
        // The campaign's own key is kept even if its expiry has passed. At time 1500 another key
        // holding 1500 is removed and one holding 1501 stays. ullStored is compared only after
        // StoredExpiry has filled it for this key.
        if (strKey != strOwnKey && StoredExpiry(pSettings, strKey, ullStored) && ullStored <= ullNow)
            pSettings->RemoveKey(strKey);
    }
}

} // namespace ktvpokerlib
