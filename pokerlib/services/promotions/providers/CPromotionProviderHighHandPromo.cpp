/*
 * Presents the high hand table as one promotion item. The table pointer is set by the
 * initialization and cleared on destroy, and the getters load it once per call and give a neutral
 * answer when it is null. Messages from the table lead to an announcement of its current activity.
 * The opt-in questions go to inherited helpers, with the server id from the table as their key.
 */
#include "pokerlib/services/promotions/providers/CPromotionProviderHighHandPromo.h"

#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/IKtvPokerAppDB.h"
#include "pokerlib/db/tables/promotions/IKtvPokerDBHighHandPromoTable.h"
#include "pokerlib/db/tables/promotions/IKtvPokerPromoEligibilityTable.h"
#include "pokerlib/services/promotions/IPromotionsHelperService.h"

namespace ktvpokerlib {

CPromotionProviderHighHandPromo::CPromotionProviderHighHandPromo() { PromotionsService(); }

bool CPromotionProviderHighHandPromo::InitializePromotionProvider(const CKtvVariant& definition)
{
    if (!CPromotionProviderBase::InitializePromotionProvider(definition))
        return false;
    if (!CKtvPokerLibApplicationFactory::GetAppDatabase())
        return false;
    // The eligibility table may be missing without failing the initialization; the high hand table
    // alone decides the result.
    m_pEligibilityTable = static_cast<IKtvPokerPromoEligibilityTable*>(FindAppTable(IKtvPokerPromoEligibilityTable::IID));
    m_pHighHandTable.store(static_cast<IKtvPokerDBHighHandPromoTable*>(FindAppTable(IKtvPokerDBHighHandPromoTable::IID)));
    return m_pHighHandTable.load() != nullptr;
}

void CPromotionProviderHighHandPromo::DestroyPromotionProvider()
{
    CPromotionProviderBase::DestroyPromotionProvider();
    // From here on the getters fall back to their defaults: expiry 0, progress -1 and
    // DEFAULT_PROMOTION_PRIORITY.
    m_pHighHandTable.store(nullptr);
}

bool CPromotionProviderHighHandPromo::StartPromotionProvider()
{
    if (IsStarted())
        return true;
    if (ProviderId().empty() || !m_pHighHandTable.load())
        return false;
    // Reset before the started flag goes up, so the provider does not start with the status of an
    // earlier session.
    SetLastActiveStatus(false);
    SetStarted(true);
    return true;
}

int CPromotionProviderHighHandPromo::OnMessage(libzarn::IDisplayObject* pSender, int nId, const CKtvVariant&)
{
    IKtvPokerDBHighHandPromoTable* pTable = m_pHighHandTable.load();
    // The test against 0 keeps a status message id of 0 from matching a message numbered 0. The
    // activity is read from the table, not from the payload.
    if (!pSender && nId != 0 && nId == GetStatusMessageId() && pTable && !ProviderId().empty())
        AnnounceActiveStatusChange(pTable->IsActive());
    return -1;
}

bool CPromotionProviderHighHandPromo::IsPromotionProviderItemActive(const SPromotionServiceFilter* pFilter)
{
    return TableItemActive(m_pHighHandTable.load(), m_pEligibilityTable, pFilter);
}

bool CPromotionProviderHighHandPromo::IsJurisdictionMonetary()
{
    IPromotionsHelperService* pService = PromotionsService();
    // With no service to ask, the promotion counts as monetary.
    return !pService || pService->IsJurisdicitonMonetary(TKtvString<char>());
}

int32_t CPromotionProviderHighHandPromo::GetPromotionProviderItemPriority()
{
    IKtvPokerDBHighHandPromoTable* pTable = m_pHighHandTable.load();
    // The priority needs a started provider, whereas expiry and progress below are given as soon
    // as the table is known.
    return IsStarted() && pTable ? pTable->GetPromoPriority() : DEFAULT_PROMOTION_PRIORITY;
}

uint64_t CPromotionProviderHighHandPromo::GetPromotionProviderItemExpireDate()
{
    IKtvPokerDBHighHandPromoTable* pTable = m_pHighHandTable.load();
    return pTable ? pTable->GetPromotionExpireDate() : 0;
}

int64_t CPromotionProviderHighHandPromo::GetPromotionProviderItemProgressData()
{
    IKtvPokerDBHighHandPromoTable* pTable = m_pHighHandTable.load();
    return pTable ? pTable->GetProgressData() : -1;
}

TKtvString<char> CPromotionProviderHighHandPromo::PromotionKey()
{
    IKtvPokerDBHighHandPromoTable* pTable = m_pHighHandTable.load();
    return pTable ? pTable->GetPromoServerId() : TKtvString<char>();
}

bool CPromotionProviderHighHandPromo::IsPromotionProviderItemActivedDynamically()
{
    // PromotionKey is empty both without a table and for a table with an empty id; the second
    // argument lets the helper tell the two apart.
    return ItemActivedDynamically(PromotionKey(), m_pHighHandTable.load() != nullptr);
}

bool CPromotionProviderHighHandPromo::IsPromotionNeedsDynamicActivationByUser(const TKtvString<char>&, bool)
{
    // The caller's sub-item id is ignored, because the table names the one key this provider has.
    return ItemNeedsActivationByUser(PromotionKey(), m_pHighHandTable.load() != nullptr);
}

bool CPromotionProviderHighHandPromo::ActivatePromotionByUser(const TKtvString<char>&)
{
    return ItemActivateByUser(PromotionKey(), m_pHighHandTable.load() != nullptr);
}

} // namespace ktvpokerlib
