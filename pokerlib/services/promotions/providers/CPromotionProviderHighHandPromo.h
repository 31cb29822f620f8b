#pragma once
// The provider of the high hand promotion ("besthands"): its single item is backed by the high hand table, whose
// change message makes it re-check and announce its activity; the table gives priority, expiry and progress.

#include "pokerlib/services/promotions/TPromotionSingleItemProvider.h"

namespace ktvpokerlib {

class IKtvPokerDBHighHandPromoTable;
class IKtvPokerPromoEligibilityTable;

class CPromotionProviderHighHandPromo : public TPromotionSingleItemProvider<IPromotionProviderItem> {
public:
    CPromotionProviderHighHandPromo();
    ~CPromotionProviderHighHandPromo() override = default;

    int OnMessage(libzarn::IDisplayObject* pSender, int nId, const CKtvVariant& data) override;
    bool InitializePromotionProvider(const CKtvVariant& definition) override;
    void DestroyPromotionProvider() override;
    bool StartPromotionProvider() override;

    bool IsPromotionProviderItemActive(const SPromotionServiceFilter* pFilter) override;
    bool IsJurisdictionMonetary() override;
    int32_t GetPromotionProviderItemPriority() override;
    uint64_t GetPromotionProviderItemExpireDate() override;
    int64_t GetPromotionProviderItemProgressData() override;
    bool IsPromotionProviderItemActivedDynamically() override;
    bool IsPromotionNeedsDynamicActivationByUser(const TKtvString<char>& strSubItemId, bool bFlag) override;
    bool ActivatePromotionByUser(const TKtvString<char>& strSubItemId) override;

private:
    TKtvString<char> PromotionKey();

    std::atomic<IKtvPokerDBHighHandPromoTable*> m_pHighHandTable{nullptr};
    IKtvPokerPromoEligibilityTable* m_pEligibilityTable = nullptr;
};

} // namespace ktvpokerlib
