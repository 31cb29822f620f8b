// The promotional game tokens provider: the item choice, its view data and the tokens of its campaign.

#include "client/services/dashboard/providers/promotions/CDashboardWidgetProviderTokensTiersPromoGames.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>

#include "client/services/dashboard/providers/DashboardValueReaders.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/IKtvPokerAppDB.h"
#include "pokerlib/db/tables/promogames/IKtvPokerDBPromoGamesContainerTable.h"
#include "pokerlib/services/promotions/IPromotionProvider.h"
#include "pokerlib/services/promotions/IPromotionProviderItem.h"
#include "pokerlib/services/promotions/PromotionsMessageIds.h"

namespace dbread = ktvpokerlib::dbread;
using Lock = std::lock_guard<std::recursive_mutex>;

// Shows how many tokens the player has in each tier of one promotion's campaign. Starting the
// provider and its refresh messages both run UpdateData, which chooses an item, reads its icons
// and colors, and fills the tokens through the virtual ReadTokensByTiersData. An item becomes
// active only when its tokens could be read, and the getters return false without an active item.
// Stored results are guarded by a recursive mutex, since the getters call IsActive while already
// holding it.
CDashboardWidgetProviderTokensTiersPromoGames::CDashboardWidgetProviderTokensTiersPromoGames()
{
    m_nOptInPriority = DEFAULT_PRIORITY;
    if (const std::shared_ptr<ktvpokerlib::IKtvPokerAppDB> spDb = CKtvPokerLibApplicationFactory::GetAppDatabase())
        m_pContainer = ktvpokerlib::QueryAppDBTable<ktvpokerlib::IKtvPokerDBPromoGamesContainerTable>(*spDb);
}

bool CDashboardWidgetProviderTokensTiersPromoGames::QueryInterface(const char* pszIID, void** ppOut)
{
    if (pszIID && ppOut && std::strcmp(pszIID, IDashboardWidgetProviderTokensTiersPromoGames::IID) == 0) {
        *ppOut = static_cast<IDashboardWidgetProviderTokensTiersPromoGames*>(this);
        return true;
    }
    return CDashboardWidgetProviderPromotionsBase::QueryInterface(pszIID, ppOut);
}

bool CDashboardWidgetProviderTokensTiersPromoGames::OnInitializatingProvider(const CKtvVariant& entry)
{
    // The constructor leaves the container null when there is no database, and the provider then
    // refuses to initialize.
    if (!m_pContainer)
        return false;
    m_pPromotionProvider = dashboard::FindPromotionProvider(entry, m_strPromotionProviderId);
    return m_pPromotionProvider != nullptr;
}

bool CDashboardWidgetProviderTokensTiersPromoGames::OnStartingProvider()
{
    // The data must be read before the readiness report, because IsReady is the same as IsActive
    // and needs a chosen item.
    UpdateData();
    ReportWidgetProviderReadiness();
    return true;
}

void CDashboardWidgetProviderTokensTiersPromoGames::OnStoppingProvider()
{
    Lock lock(m_mutex);
    // Item, tokens and view data are dropped together, so nothing of the old campaign remains for
    // the next start.
    m_activeItem = {};
    m_vecTokens.clear();
    ClearViewData();
}

int CDashboardWidgetProviderTokensTiersPromoGames::OnMessage(libzarn::IDisplayObject*, int nId, const CKtvVariant&)
{
    if (m_bActive && IsMessageForDataUpdate(nId))
        UpdateData();
    return -1;
}

bool CDashboardWidgetProviderTokensTiersPromoGames::IsMessageForDataUpdate(int nId)
{
    return nId == ktvpokerlib::ZRM_KTVPOKERLIB_PROMOTIONS_DYNAMIC_ACTIVATION_CHANGED ||
           nId == ktvpokerlib::IKtvPokerDBPromoGamesContainerTable::ZRM_KTVPOKERLIB_PROMO_GAMES_LIST_UPDATED;
}

bool CDashboardWidgetProviderTokensTiersPromoGames::IsActive()
{
    Lock lock(m_mutex);
    return m_activeItem.IsSet() && m_bActive;
}

bool CDashboardWidgetProviderTokensTiersPromoGames::IsPromotionNeedsDynamicActivationByUser()
{
    Lock lock(m_mutex);
    return IsActive() && m_activeItem.bNeedsOptIn;
}

void CDashboardWidgetProviderTokensTiersPromoGames::ClearViewData()
{
    m_strTierIcon.clear();
    m_vecTierColors.clear();
    m_vecTierTextures.clear();
}

void CDashboardWidgetProviderTokensTiersPromoGames::ReadViewData(ktvpokerlib::IPromotionProviderItem& item)
{
    const CKtvVariant* pData = item.GetPromotionProviderItemCustomDefData();
    const CKtvVariant* pView = pData ? dbread::Find(*pData, "view") : nullptr;
    // Custom data without a "view" map changes none of the view fields.
    if (!dbread::IsMap(pView))
        return;
    if (const CKtvVariant* pIcon = dbread::Find(*pView, "tierIcon"); dbread::IsScalar(pIcon))
        m_strTierIcon = dbread::String(pIcon);
    if (const CKtvVariant* pColors = dbread::Find(*pView, "tierIconsColors"); dbread::IsVector(pColors)) {
        m_vecTierColors.clear();
        // At most MAX_TIERS entries are taken, and values beyond 32 bits are capped instead of
        // wrapped: 4294967296 is stored as 4294967295, not 0.
        for (size_t i = 0; i < pColors->AsVector().size() && i < static_cast<size_t>(MAX_TIERS); ++i)
            m_vecTierColors.push_back(static_cast<uint32_t>(std::min<uint64_t>(
                dashboard::UnsignedOf(dbread::At(*pColors, i)), std::numeric_limits<uint32_t>::max())));
    }
    if (const CKtvVariant* pNames = dbread::Find(*pView, "tierIconsTexturesNames"); dbread::IsVector(pNames)) {
        m_vecTierTextures.clear();
        for (size_t i = 0; i < pNames->AsVector().size() && i < static_cast<size_t>(MAX_TIERS); ++i) {
            const CKtvVariant* pName = dbread::At(*pNames, i);
            // An entry that is not a string becomes an empty name instead of being skipped, so the
            // later names keep their index.
            m_vecTierTextures.push_back(pName && pName->GetType() == CKtvVariant::Type::STRING ? pName->AsString()
                                                                                              : TKtvString<char>());
        }
    }
}

bool CDashboardWidgetProviderTokensTiersPromoGames::IsTierCountShown(int32_t nCount) const
{
    // With m_nMaxRecords at 5, counts 0 to 5 pass and 6 or -1 fail; with it at 2000, 1025 still
    // fails because of MAX_TIERS. The lower bound also keeps the callers' cast to size_t from
    // turning a negative count into a huge one.
    return nCount >= 0 && nCount <= m_nMaxRecords && nCount <= MAX_TIERS;
}

bool CDashboardWidgetProviderTokensTiersPromoGames::ReadTokensByTiersData(ktvpokerlib::IPromotionProviderItem& item)
{
    TKtvString<char> strId;
    // The item's id is the key of its campaign table in the container, so an item without an id
    // has no tokens to show.
    if (!m_pContainer || !item.GetPromotionProviderItemId(strId) || strId.empty())
        return false;
    std::shared_ptr<ktvpokerlib::IKtvTokensTiersPromoGameTable> spCampaign;
    if (!m_pContainer->RequestGameDataTable(strId, spCampaign) || !spCampaign)
        return false;
    const int32_t nCount = spCampaign->GetAvailableTiersCount();
    if (!IsTierCountShown(nCount))
        return false;
    // Each tier starts at -1, which marks it as closed and differs from an open tier with 0
    // tokens. Three tiers with 4 and 7 tokens and the middle one closed give 4, -1, 7.
    m_vecTokens.assign(static_cast<size_t>(nCount), -1);
    for (int32_t i = 0; i < nCount; ++i)
        if (spCampaign->IsTierAvailable(i))
            m_vecTokens[static_cast<size_t>(i)] = spCampaign->GetAvailableTokensByTier(i);
    return true;
}

void CDashboardWidgetProviderTokensTiersPromoGames::UpdateData()
{
    std::vector<ktvpokerlib::IPromotionProviderItem*> vecItems;
    const bool bContainer = m_pContainer && m_pPromotionProvider;
    if (bContainer)
        m_pPromotionProvider->GetActivePromotionProviderItems(nullptr, true, vecItems);
    // Null entries are removed first, so the loop and the fallback to front() can use the pointers
    // unchecked.
    std::erase(vecItems, nullptr);
    ktvpokerlib::IPromotionProviderItem* pChosen = nullptr;
    // An item that needs no opt-in wins over earlier ones that do: for waiting A, open B, open C
    // the choice is B. If all are waiting, the first one is taken below.
    for (ktvpokerlib::IPromotionProviderItem* pItem : vecItems)
        if (!pItem->IsPromotionNeedsDynamicActivationByUser(TKtvString<char>(), false)) {
            pChosen = pItem;
            break;
        }
    if (!pChosen && !vecItems.empty())
        pChosen = vecItems.front();
    bool bShown = false;
    bool bWasShown = false;
    {
        Lock lock(m_mutex);
        // The old item is saved before the reset, because it decides both whether the view data is
        // read again and whether a disappearance must be reported.
        const dashboard::SPromotionItemCopy previous = m_activeItem;
        bWasShown = previous.IsSet();
        m_activeItem = {};
        m_vecTokens.clear();
        if (pChosen) {
            dashboard::SPromotionItemCopy chosen = dashboard::SPromotionItemCopy::Of(*pChosen);
            if (!chosen.IsSameItem(previous))
                ReadViewData(*pChosen);
            // The tokens are read at each update, even for an unchanged item. On failure
            // m_activeItem stays unset, so the widget becomes inactive although an item was
            // chosen.
            if (ReadTokensByTiersData(*pChosen)) {
                m_activeItem = std::move(chosen);
                bShown = true;
            } else {
                // A failed read may have filled part of the list, as an override is free to do.
                m_vecTokens.clear();
            }
        }
        if (!pChosen)
            ClearViewData();
    }
    // Going from shown to hidden is reported too, so the widget can drop the old campaign; hidden
    // before and after reports nothing. The lock is released by now.
    if (bWasShown || bShown)
        ReportWidgetProviderDataUpdate();
}

bool CDashboardWidgetProviderTokensTiersPromoGames::GetActivePromoGameTitle(TKtvString<char>& strTitle)
{
    Lock lock(m_mutex);
    if (!IsActive() || !m_activeItem.bHasTitle)
        return false;
    strTitle = m_activeItem.strTitle;
    return true;
}

bool CDashboardWidgetProviderTokensTiersPromoGames::GetActivePromoGameTokensCount(std::vector<int>& vecTokens)
{
    Lock lock(m_mutex);
    if (!IsActive())
        return false;
    vecTokens = m_vecTokens;
    return true;
}

bool CDashboardWidgetProviderTokensTiersPromoGames::GetActivePromoGameProviderItemId(TKtvString<char>& strId)
{
    Lock lock(m_mutex);
    if (!IsActive() || !m_activeItem.bHasId)
        return false;
    strId = m_activeItem.strId;
    return true;
}

bool CDashboardWidgetProviderTokensTiersPromoGames::GetActivePromoGameTierIndicatorTextureId(TKtvString<char>& strTextureId)
{
    Lock lock(m_mutex);
    if (!IsActive() || m_strTierIcon.empty())
        return false;
    strTextureId = m_strTierIcon;
    return true;
}

bool CDashboardWidgetProviderTokensTiersPromoGames::GetActivePromoGameTierColors(std::vector<uint32_t>& vecColors)
{
    Lock lock(m_mutex);
    // An empty list counts as no colors, so the caller's vector is left untouched.
    if (!IsActive() || m_vecTierColors.empty())
        return false;
    vecColors = m_vecTierColors;
    return true;
}

bool CDashboardWidgetProviderTokensTiersPromoGames::GetActivePromoGameTierIconsTextures(
    std::vector<TKtvString<char>>& vecTextures)
{
    Lock lock(m_mutex);
    if (!IsActive() || m_vecTierTextures.empty())
        return false;
    vecTextures = m_vecTierTextures;
    return true;
}
