// The promotion widgets' look-ups and the item copy.

#include "client/services/dashboard/providers/promotions/DashboardPromotionLookups.h"

#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/services/promotions/IPromotionProvider.h"
#include "pokerlib/services/promotions/IPromotionProviderItem.h"
#include "pokerlib/services/promotions/IPromotionsHelperService.h"

namespace dbread = ktvpokerlib::dbread;

namespace dashboard {

// Gives the promotion widgets their common look-ups and a snapshot of an item's values. A provider
// is found by reading its id from the widget's entry and asking the promotions service for it. The
// snapshot lets widgets answer queries from their own copy, so a later change in the item shows
// only after the next copy.
SPromotionItemCopy SPromotionItemCopy::Of(ktvpokerlib::IPromotionProviderItem& item)
{
    SPromotionItemCopy copy;
    copy.pIdentity = &item;
    copy.bHasId = item.GetPromotionProviderItemId(copy.strId);
    copy.bHasNativeId = item.GetPromotionProviderItemNativeId(copy.strNativeId);
    copy.bHasTitle = item.GetPromotionProviderItemTitle(copy.strTitle);
    copy.bHasIconId = item.GetPromotionProviderItemIconId(copy.strIconId);
    copy.nPriority = item.GetPromotionProviderItemPriority();
    copy.ullExpires = item.GetPromotionProviderItemExpireDate();
    copy.bNeedsOptIn = item.IsPromotionNeedsDynamicActivationByUser(TKtvString<char>(), false);
    copy.bActive = item.IsPromotionProviderItemActive(nullptr);
    // A text whose getter failed is emptied, whatever the getter may have written to it; the flag
    // tells a missing text from one that is really empty.
    if (!copy.bHasId)
        copy.strId.clear();
    if (!copy.bHasNativeId)
        copy.strNativeId.clear();
    if (!copy.bHasTitle)
        copy.strTitle.clear();
    if (!copy.bHasIconId)
        copy.strIconId.clear();
    return copy;
}

ktvpokerlib::IPromotionsHelperService* FindPromotionsService()
{
    void* pService = nullptr;
    if (!CKtvPokerLibApplicationFactory::QueryKtvPokerLibService(ktvpokerlib::IPromotionsHelperService::IID, &pService))
        return nullptr;
    return static_cast<ktvpokerlib::IPromotionsHelperService*>(pService);
}

ktvpokerlib::IPromotionProvider* FindPromotionProvider(const CKtvVariant& entry, TKtvString<char>& strIdOut)
{
    const CKtvVariant* pId = dbread::Find(entry, "promotionProviderId");
    // The type is tested before AsString is called, and a missing, non-string or empty id ends the
    // look-up before the service is asked.
    if (!pId || pId->GetType() != CKtvVariant::Type::STRING || pId->AsString().empty())
        return nullptr;
    ktvpokerlib::IPromotionsHelperService* pService = FindPromotionsService();
    if (!pService)
        return nullptr;
    ktvpokerlib::IPromotionProvider* pProvider = pService->GetPromotionProviderById(pId->AsString(), false);
    // The caller's id is set only when the provider was found; on each failure it keeps its former
    // value.
    if (pProvider)
        strIdOut = pId->AsString();
    return pProvider;
}

} // namespace dashboard
