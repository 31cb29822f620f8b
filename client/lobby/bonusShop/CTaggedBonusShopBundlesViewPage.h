#pragma once
// The frame of the sit-and-go and multiplier bundle pages: a bundle's filter value is the OR of the filter items whose
// supported tags meet the bundle's tags (and, for a ticket of value, fit a queue of the page's game type).

#include "client/lobby/bonusShop/CBonusShopBundlesViewPage.h"

namespace ktvpokerlib {
class IKtvPokerDBSNGQueuesTable;
}

class CTaggedBonusShopBundlesViewPage : public CBonusShopBundlesViewPage {
public:
    CTaggedBonusShopBundlesViewPage();

    virtual uint32_t GetInternalFilterValueForTicket(const CKtvVariant* pBundle);
    virtual uint32_t AddTicketToTheFilter(const CKtvVariant* pBundle) { return GetInternalFilterValueForTicket(pBundle); }

protected:
    // The queue game type a ticket of value must fit ("SNG", "JPSNG").
    virtual const char* GetQueueGameType() const = 0;
    int InclusiveTagsRule() const override { return 2; }
    bool HasPredefinedFilters() const override { return true; }
    bool CompleteItem(const CKtvVariant& bundle, const CKtvVariant* pFirstItem, __SBundleItemData__& item) override;

private:
    bool EntryApplies(const CKtvVariant& entry, const CKtvVariant::VariantVector& vecTags, int64_t llValue);

    ktvpokerlib::IKtvPokerDBSNGQueuesTable* m_pQueuesTable = nullptr;
};
