/*
 * Works out which filter items a ticket bundle belongs to and stores the answer as a bit mask in
 * the bundle's item data. CompleteItem starts the calculation, which reads the tags and value of
 * the bundle's first item and tests each filter item through EntryApplies. The subclass names the
 * queue game type, and the queues table decides whether a ticket's value fits.
 */
#include "client/lobby/bonusShop/CTaggedBonusShopBundlesViewPage.h"

#include "client/lobby/bonusShop/CBonusShopBundlesRecordReader.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/tables/lobby/IKtvPokerDBSNGQueuesTable.h"
#include "pokerlib/ui/controls/ViewLookups.h"

namespace dbread = ktvpokerlib::dbread;
using Page = CTaggedBonusShopBundlesViewPage;

namespace {

bool IsText(const CKtvVariant* pValue) { return pValue && pValue->GetType() == CKtvVariant::Type::STRING; }

// Whether a text of the first list equals, byte for byte, a text of the second.
bool Meet(const CKtvVariant::VariantVector& vecA, const CKtvVariant::VariantVector& vecB)
{
    // Entries that are null or not text are skipped, and an empty list on either side meets
    // nothing.
    for (const auto& spA : vecA)
        if (IsText(spA.get()))
            for (const auto& spB : vecB)
                if (IsText(spB.get()) && spA->AsString() == spB->AsString())
                    return true;
    return false;
}

} // namespace

Page::CTaggedBonusShopBundlesViewPage()
{
    m_pQueuesTable = ktvpokerlib::viewlookups::QueryTable<ktvpokerlib::IKtvPokerDBSNGQueuesTable>(
        CKtvPokerLibApplicationFactory::GetAppDatabase());
}

// An entry without supported tags applies to every bundle that gets this far, while one with an
// empty list applies to none. Otherwise a shared tag is needed, and for a positive value also a
// matching queue.
bool Page::EntryApplies(const CKtvVariant& entry, const CKtvVariant::VariantVector& vecTags, int64_t llValue)
{
    const CKtvVariant* pSupported = dbread::Find(entry, "bundlesSupportedTags");
    if (!pSupported)
        return true;
    if (dbread::VectorSize(pSupported) == 0 || !Meet(pSupported->AsVector(), vecTags))
        return false;
    // Without a positive value or a queues table the shared tag is enough.
    if (llValue <= 0 || !m_pQueuesTable)
        return true;
    std::vector<uint32_t> vecIds;
    // The search uses the entry's supported tags and not the bundle's own.
    m_pQueuesTable->GetGameIdsByBuyInAndTags(vecIds, GetQueueGameType(), llValue, pSupported->AsVector());
    return !vecIds.empty();
}

uint32_t Page::GetInternalFilterValueForTicket(const CKtvVariant* pBundle)
{
    if (!pBundle)
        return 0;
    const CKtvVariant* pItems = dbread::Find(*pBundle, "items");
    const CKtvVariant* pFirst = pItems ? dbread::At(*pItems, 0) : nullptr;
    const CKtvVariant* pFilters = bundlerecord::Filters(pFirst);
    const CKtvVariant* pTags = pFilters ? dbread::Find(*pFilters, "tags") : nullptr;
    int64_t llValue = 0;
    if (pFirst)
        bundlerecord::ReadWide(dbread::Find(*pFirst, "value"), llValue);
    // A bundle without tags gets 0, even if some entries have no tag condition.
    if (dbread::VectorSize(pTags) == 0 || GetFilterItems().empty())
        return 0;
    uint32_t uResult = 0;
    for (const auto& spEntry : GetFilterItems()) {
        if (!dbread::IsMap(spEntry.get()) || !EntryApplies(*spEntry, pTags->AsVector(), llValue))
            continue;
        if (const CKtvVariant* pValue = dbread::Find(*spEntry, "internalValue"))
            uResult |= dbread::UInt(pValue);
    }
    return uResult;
}

bool Page::CompleteItem(const CKtvVariant& bundle, const CKtvVariant* /*pFirstItem*/, __SBundleItemData__& item)
{
    // Goes through the virtual method, so a subclass can change the value. A result of 0 does not
    // reject the bundle.
    item.uFilterValue = AddTicketToTheFilter(&bundle);
    return true;
}
