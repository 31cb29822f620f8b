/*
 * Turns the state of the leaderboards table into one promotion item. A status message makes the
 * provider compare the table's activity with the remembered one and, on a change, refresh the
 * cached expiry and announce it. Other configured messages subscribe to the table's list updates
 * or end that subscription. Opt-in questions walk the active leaderboards and ask the promotions
 * service about their categories. A start needs the provider id and the table, so initialization
 * must have succeeded first.
 */
#include "pokerlib/services/promotions/providers/CPromotionProviderLeaderboards.h"

#include <algorithm>

#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/tables/promotions/IKtvPokerDBLeaderboardsTable.h"
#include "pokerlib/services/promotions/IPromotionsHelperService.h"

namespace ktvpokerlib {

namespace {

// A missing key or a value that is not a vector gives an empty list, and OnMessage then never
// matches it. Duplicates are kept, which does not matter as Contains looks for presence alone.
std::vector<int32_t> MessageIds(const CKtvVariant& definition, const char* pszKey)
{
    std::vector<int32_t> vecIds;
    const CKtvVariant* pIds = dbread::Find(definition, pszKey);
    if (dbread::IsVector(pIds)) {
        for (const auto& spId : pIds->AsVector())
            vecIds.push_back(dbread::Int(spId.get()));
    }
    return vecIds;
}

bool Contains(const std::vector<int32_t>& vecIds, int nId)
{
    return std::find(vecIds.begin(), vecIds.end(), nId) != vecIds.end();
}

} // namespace

// Subscribing and unsubscribing must name the same subscriber, so both use this one id.
const TKtvString<char> CPromotionProviderLeaderboards::ms_strLeaderboardsSubscriberId = "CPromotionProviderLeaderboards";

CPromotionProviderLeaderboards::CPromotionProviderLeaderboards() { PromotionsService(); }

bool CPromotionProviderLeaderboards::InitializePromotionProvider(const CKtvVariant& definition)
{
    if (!CPromotionProviderBase::InitializePromotionProvider(definition))
        return false;
    // OnMessage reads these lists without a lock, so they must be filled before messages reach the
    // provider and stay unchanged afterwards.
    m_vecSubscribeMessages = MessageIds(definition, "subscribeUpdateListMessages");
    m_vecUnsubscribeMessages = MessageIds(definition, "unsubscribeUpdateListMessages");
    if (!CKtvPokerLibApplicationFactory::GetAppDatabase())
        return false;
    m_pLeaderboardsTable.store(
        static_cast<IKtvPokerDBLeaderboardsTable*>(FindAppTable(IKtvPokerDBLeaderboardsTable::IID)));
    return m_pLeaderboardsTable.load() != nullptr;
}

void CPromotionProviderLeaderboards::DestroyPromotionProvider()
{
    CPromotionProviderBase::DestroyPromotionProvider();
    m_pLeaderboardsTable.store(nullptr);
}

bool CPromotionProviderLeaderboards::StartPromotionProvider()
{
    if (IsStarted())
        return true;
    if (ProviderId().empty() || !m_pLeaderboardsTable.load())
        return false;
    // Starting from false makes an already active promotion count as a change: the next status
    // message finds true against false and announces it. With no active leaderboard, false meets
    // false and nothing is sent.
    SetLastActiveStatus(false);
    SetStarted(true);
    return true;
}

bool CPromotionProviderLeaderboards::StopPromotionProvider()
{
    // Taken before the base stop runs, because the cleanup below depends on the state before it.
    // Stopping a provider that was not started leaves subscriptions and expiry alone.
    const bool bWasStarted = IsStarted();
    CPromotionProviderBase::StopPromotionProvider();
    // No polling after logout with the old token.
    if (bWasStarted) {
        if (IKtvPokerDBLeaderboardsTable* pTable = m_pLeaderboardsTable.load())
            pTable->CancelAllSubscrriptions();
        m_ullCachedExpireDate.store(0);
    }
    return false;
}

int CPromotionProviderLeaderboards::OnMessage(libzarn::IDisplayObject* pSender, int nId, const CKtvVariant& data)
{
    // Handled ahead of the started check below, which guards just the subscriptions.
    if (!pSender && nId != 0 && nId == GetStatusMessageId())
        HandlePromotionDBUpdateMessage(data);
    IKtvPokerDBLeaderboardsTable* pTable = m_pLeaderboardsTable.load();
    if (!IsStarted() || !pTable)
        return -1;
    // The two tests are independent: an id configured in both lists subscribes and then
    // unsubscribes at once, so this provider ends up unsubscribed.
    if (Contains(m_vecSubscribeMessages, nId))
        pTable->SubscribeListUpdates(ms_strLeaderboardsSubscriberId);
    if (Contains(m_vecUnsubscribeMessages, nId))
        pTable->UnsubscribeListUpdates(ms_strLeaderboardsSubscriberId);
    return -1;
}

void CPromotionProviderLeaderboards::HandlePromotionDBUpdateMessage(const CKtvVariant&)
{
    IKtvPokerDBLeaderboardsTable* pTable = m_pLeaderboardsTable.load();
    if (!pTable || ProviderId().empty())
        return;
    // The announced status covers all table types, and the payload plays no part in it.
    const bool bActive = pTable->HasActiveLeaderboards(IKtvPokerDBLeaderboardsTable::ANY_TABLE_TYPE);
    if (bActive == GetLastActiveStatus())
        return;
    // The order matters: CacheExpireDateValue reads the remembered status, so on a change from
    // inactive to active it would cache 0 if the new status were stored later. The announcement
    // comes last so that a listener asking for the expiry gets the new value.
    SetLastActiveStatus(bActive);
    CacheExpireDateValue();
    AnnounceActiveStatus(bActive);
}

void CPromotionProviderLeaderboards::CacheExpireDateValue()
{
    IKtvPokerDBLeaderboardsTable* pTable = m_pLeaderboardsTable.load();
    // The table is asked for a date just while the promotion is active; otherwise 0 replaces the
    // old one.
    m_ullCachedExpireDate.store(GetLastActiveStatus() && pTable ? pTable->GetPromotionExpireDate() : 0);
}

bool CPromotionProviderLeaderboards::IsPromotionProviderItemActive(const SPromotionServiceFilter* pFilter)
{
    IKtvPokerDBLeaderboardsTable* pTable = m_pLeaderboardsTable.load();
    if (!IsStarted() || !pTable)
        return false;
    // With a filter the item can be inactive for the requested table type although the promotion
    // as a whole was announced as active.
    return pTable->HasActiveLeaderboards(pFilter ? pFilter->m_nTableType : IKtvPokerDBLeaderboardsTable::ANY_TABLE_TYPE);
}

int32_t CPromotionProviderLeaderboards::GetPromotionProviderItemPriority()
{
    IKtvPokerDBLeaderboardsTable* pTable = m_pLeaderboardsTable.load();
    return IsStarted() && pTable ? pTable->GetPromoPriority() : DEFAULT_PROMOTION_PRIORITY;
}

int64_t CPromotionProviderLeaderboards::GetPromotionProviderItemProgressData()
{
    IKtvPokerDBLeaderboardsTable* pTable = m_pLeaderboardsTable.load();
    return pTable ? pTable->GetProgressData() : -1;
}

TKtvString<char> CPromotionProviderLeaderboards::LeaderboardCategory(const TKtvString<char>& strOwn,
                                                                     const TKtvString<char>& strId)
{
    if (!strOwn.empty())
        return strOwn;
    TKtvString<char> strSuggested;
    IPromotionsHelperService* pService = PromotionsService();
    // The suggestion is used just when the call reports success, whatever a failed call may have
    // left in the string.
    if (pService && pService->GetSuggestedPromotionDynamicActivationCategoryName(strId, strSuggested))
        return strSuggested;
    return {};
}

bool CPromotionProviderLeaderboards::IsPromotionProviderItemActivedDynamically()
{
    IPromotionsHelperService* pService = PromotionsService();
    IKtvPokerDBLeaderboardsTable* pTable = m_pLeaderboardsTable.load();
    // Without the service, the opt-in feature or the table there is no status to check, and the
    // item counts as activated.
    if (!pService || !pService->IsPromotionDynamicActivationStatusFeatureSupported() || !pTable)
        return true;
    for (const auto& board : pTable->GetActiveLeaderboardsList(IKtvPokerDBLeaderboardsTable::ANY_TABLE_TYPE)) {
        // Without any category the global status (the empty key) stands.
        const int nStatus =
            pService->GetPromotionDynamicActivationStatus(LeaderboardCategory(board.m_strOptInCategory, board.m_strId));
        // One matching leaderboard is enough: statuses 2 and 1 give true, 2 alone gives false, and
        // so does an empty list.
        if (nStatus == 0 || nStatus == 1)
            return true;
    }
    return false;
}

bool CPromotionProviderLeaderboards::IsPromotionNeedsDynamicActivationByUser(const TKtvString<char>& strCategory,
                                                                             bool bAllLeaderboards)
{
    IPromotionsHelperService* pService = PromotionsService();
    if (!pService || !pService->IsPromotionDynamicActivationStatusFeatureSupported())
        return false;
    // A named category is answered on its own; bAllLeaderboards matters just for an empty one.
    if (!strCategory.empty())
        return pService->GetPromotionDynamicActivationStatus(strCategory) == 1;
    IKtvPokerDBLeaderboardsTable* pTable = m_pLeaderboardsTable.load();
    // The walk over the leaderboards needs a global status of 0. With a global status of 1 the
    // answer is false, even if a single leaderboard has status 1.
    if (!bAllLeaderboards || !pTable || pService->GetPromotionDynamicActivationStatus(TKtvString<char>()) != 0)
        return false;
    for (const auto& board : pTable->GetActiveLeaderboardsList(IKtvPokerDBLeaderboardsTable::ANY_TABLE_TYPE)) {
        const TKtvString<char> strBoardCategory = LeaderboardCategory(board.m_strOptInCategory, board.m_strId);
        // A leaderboard without any category cannot be opted into.
        if (!strBoardCategory.empty() && pService->GetPromotionDynamicActivationStatus(strBoardCategory) == 1)
            return true;
    }
    return false;
}

bool CPromotionProviderLeaderboards::ActivatePromotionByUser(const TKtvString<char>& strCategory)
{
    IPromotionsHelperService* pService = PromotionsService();
    // Activation is possible from status 1 alone. Any other status or an empty category returns
    // false and writes nothing. The null check must stay first, as the later conditions use the
    // service.
    if (!pService || !pService->IsPromotionDynamicActivationStatusFeatureSupported() || strCategory.empty() ||
        pService->GetPromotionDynamicActivationStatus(strCategory) != 1)
        return false;
    return pService->SetPromotionDynamicActivationStatus(strCategory, true);
}

} // namespace ktvpokerlib
