/*
 * Answers whether the single cup item is active from a mode read during initialization, so that
 * question never reaches the tournaments table. In the tournament-driven mode the first monitor
 * update after a start runs one table lookup, stores the result and announces it if it is
 * positive. A stop arms that lookup again. Mode, result and priority are atomics, while the tag
 * list is a plain copy written by the initialization and read by the lookup.
 */
#include "pokerlib/services/promotions/providers/CPromotionProviderFrenchCup.h"

#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/tables/account/IKtvPokerTokenData.h"
#include "pokerlib/db/tables/settings/IKtvCommonDBAppConfigTable.h"
#include "pokerlib/db/tables/tournaments/IKtvPokerDBTournamentsDataTable.h"
#include "pokerlib/services/promotions/PromotionsMessageIds.h"

namespace ktvpokerlib {

bool CPromotionProviderFrenchCup::InitializePromotionProvider(const CKtvVariant& definition)
{
    if (!CPromotionProviderBase::InitializePromotionProvider(definition))
        return false;
    // Neither table is required: without the configuration the mode keeps its initial
    // ACTIVE_STATUS_NEVER, and without the token data the priority stays at its default.
    auto* pConfig = static_cast<IKtvCommonDBAppConfigTable*>(FindAppTable(IKtvCommonDBAppConfigTable::IID));
    m_pTokenData = static_cast<IKtvPokerTokenData*>(FindAppTable(IKtvPokerTokenData::IID));
    // The definition's tags are the fallback, so they are read first; the same key in the
    // configuration block below replaces them.
    if (const CKtvVariant* pTags = dbread::Find(*CustomDefData(), "determineActiveStatusTags"))
        m_tournamentTags = *pTags;
    CKtvVariant* pBlock = nullptr;
    if (pConfig && pConfig->GetValueRaw("promotionFrenchCup", pBlock) && pBlock) {
        const CKtvVariant* pMode = dbread::Find(*pBlock, "activeStatus");
        // A double is refused, not rounded: 2.0 leaves the mode as it was, while an integer 2
        // selects the tournament check. An integer outside 0 to 2 is stored, and the item then
        // counts as inactive.
        if (dbread::IsNumber(pMode) && pMode->GetType() != CKtvVariant::Type::DOUBLE)
            m_nActiveStatusMode.store(dbread::Int(pMode, ACTIVE_STATUS_NEVER));
        if (const CKtvVariant* pTags = dbread::Find(*pBlock, "determineActiveStatusTags"))
            m_tournamentTags = *pTags;
    }
    return true;
}

bool CPromotionProviderFrenchCup::StartPromotionProvider()
{
    SetStarted(true);
    return true;
}

bool CPromotionProviderFrenchCup::StopPromotionProvider()
{
    m_bRecheckPending.store(true);
    return CPromotionProviderBase::StopPromotionProvider();
}

int CPromotionProviderFrenchCup::OnMessage(libzarn::IDisplayObject*, int nId, const CKtvVariant&)
{
    // The exchange stands last so that other messages, and updates before the start, do not use up
    // the one lookup.
    if (nId != ZRM_KTVPOKERLIB_TOURNAMENT_MONITOR_DATA_UPDATED || !IsStarted() || !m_bRecheckPending.exchange(false))
        return -1;
    if (m_nActiveStatusMode.load() != ACTIVE_STATUS_BY_TOURNAMENTS || ProviderId().empty())
        return -1;
    const bool bExist = IsFrenchCupTournamentsExist();
    m_bTournamentsExist.store(bExist);
    if (bExist)
        AnnounceActiveStatus(true);
    return -1;
}

bool CPromotionProviderFrenchCup::GetActivePromotionProviderItems(const SPromotionServiceFilter* pFilter, bool,
                                                                  std::vector<IPromotionProviderItem*>& vecItems)
{
    if (!IsPromotionProviderItemActive(pFilter))
        return false;
    // The provider is its own item, so the pointer is valid as long as the provider lives and the
    // caller must not delete it.
    vecItems.push_back(this);
    return true;
}

bool CPromotionProviderFrenchCup::IsPromotionProviderItemActive(const SPromotionServiceFilter*)
{
    switch (m_nActiveStatusMode.load()) {
    case ACTIVE_STATUS_ALWAYS:
        return true;
    case ACTIVE_STATUS_BY_TOURNAMENTS:
        return m_bTournamentsExist.load();
    default:
        return false;
    }
}

int32_t CPromotionProviderFrenchCup::GetPromotionProviderItemPriority()
{
    // The default value doubles as "not found yet": the token data is asked again on each call
    // until it yields another number, which is then kept.
    if (!IsStarted() || m_nCachedPriority.load() != DEFAULT_PROMOTION_PRIORITY || !m_pTokenData)
        return m_nCachedPriority.load();
    const TKtvString<char> strId = ProviderId();
    if (strId.empty())
        return m_nCachedPriority.load();
    CKtvVariant priorities;
    if (m_pTokenData->GetParameter("promopriority", priorities)) {
        const CKtvVariant* pValue = dbread::Find(priorities, strId.c_str());
        if (dbread::IsNumber(pValue))
            m_nCachedPriority.store(dbread::Int(pValue, DEFAULT_PROMOTION_PRIORITY));
    }
    return m_nCachedPriority.load();
}

bool CPromotionProviderFrenchCup::IsFrenchCupTournamentsExist()
{
    // Without a tag list the answer is no, and the table is not asked with an unusable filter.
    if (!dbread::IsVector(&m_tournamentTags))
        return false;
    auto* pTable = static_cast<IKtvPokerDBTournamentsDataTable*>(FindAppTable(IKtvPokerDBTournamentsDataTable::IID));
    if (!pTable)
        return false;
    CKtvVariant::VariantMap filter;
    filter["tags"] = std::make_shared<CKtvVariant>(m_tournamentTags);
    return pTable->GetValidMttsCount(CKtvVariant(std::move(filter))) > 0;
}

} // namespace ktvpokerlib
