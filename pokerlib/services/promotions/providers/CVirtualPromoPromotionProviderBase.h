#pragma once
// The provider of every promotion defined as "virtual": its single item knows only the eligibility rules of its
// id (period, markets, priority, opt-in, rule record) and announces itself active at the start and inactive at the
// finish, when it stops itself. Any thread; the fields views read are atomic or under the provider's lock; the
// start and finish act on the root window's message thread.

#include <atomic>
#include <memory>
#include <mutex>

#include "pokerlib/services/promotions/IVirtualPromoPromotionProviderItem.h"
#include "pokerlib/services/promotions/TPromotionSingleItemProvider.h"
#include "pokerlib/services/promotions/providers/CPromoDelayedCall.h"

namespace ktvpokerlib {

class IKtvPokerPromoEligibilityTable;

class CVirtualPromoPromotionProviderBase : public TPromotionSingleItemProvider<IVirtualPromoPromotionProviderItem> {
public:
    // Private to these providers: the activity call's post to the root window's message thread, with the
    // provider's id and the arming it belongs to.
    static constexpr int ZRM_KTVPOKERLIB_VIRTUAL_PROMO_ACTIVITY_DUE = 109959;

    CVirtualPromoPromotionProviderBase();
    ~CVirtualPromoPromotionProviderBase() override;

    int OnMessage(libzarn::IDisplayObject* pSender, int nId, const CKtvVariant& data) override;
    bool InitializePromotionProvider(const CKtvVariant& definition) override;
    bool StartPromotionProvider() override;
    bool StopPromotionProvider() override;
    bool GetProviderItemsList(std::vector<IPromotionProviderItem*>& vecItems) override;

    bool IsPromotionProviderItemActive(const SPromotionServiceFilter* pFilter) override;
    bool IsJurisdictionMonetary() override { return m_bJurisdictionMonetary.load(); }
    int32_t GetPromotionProviderItemPriority() override;
    uint64_t GetPromotionProviderItemExpireDate() override;
    bool GetPromotionProviderItemIconId(TKtvString<char>& strIconId) override;
    bool GetPromotionProviderItemTitle(TKtvString<char>& strTitle) override;
    bool GetPromotionProviderItemSubTitle(TKtvString<char>& strSubTitle) override;
    bool GetPromotionProviderItemReadMoreLinkId(TKtvString<char>& strLinkId) override;
    int64_t GetPromotionProviderItemProgressData() override { return -1; }
    bool IsPromotionProviderItemActivedDynamically() override;
    bool IsPromotionNeedsDynamicActivationByUser(const TKtvString<char>&, bool) override { return false; }
    bool ActivatePromotionByUser(const TKtvString<char>&) override { return false; }

    bool GetPromotionPeriod(uint64_t& ullStart, uint64_t& ullEnd) override;
    bool GetCustomPropertyValue(const TKtvString<char>& strName, const CKtvVariant*& pValue) override;

    // Arms the activity call at the start time while it lies ahead, else at the finish time.
    virtual void SetupActivityTimer();

private:
    void OnActivityTimer();
    bool IsCurrentActivityPost(const CKtvVariant& data);
    bool MarketsAllowStart(const TKtvString<char>& strId);
    bool LabelledText(const TKtvString<char>& strNonMonetaryLabel, const TKtvString<char>& strNonMonetaryText,
                      bool bSubTitle, TKtvString<char>& strOut);

    mutable std::recursive_mutex m_mutex;
    CPromoDelayedCall m_activityCall;
    std::atomic<uint64_t> m_ullActivityGeneration{0};
    std::atomic<uint64_t> m_ullStartTime{0};
    std::atomic<uint64_t> m_ullFinishTime{0};
    TKtvString<char> m_strReadMoreLinkId;
    std::atomic<int32_t> m_nCachedPriority{DEFAULT_PROMOTION_PRIORITY};
    TKtvString<char> m_strNonMonetaryTitleLabel;
    TKtvString<char> m_strNonMonetaryTitle;
    TKtvString<char> m_strNonMonetarySubTitleLabel;
    TKtvString<char> m_strNonMonetarySubTitle;
    std::atomic<bool> m_bJurisdictionMonetary{true};
    // Shared with the eligibility table, so a later parse of the rules cannot free it under a reader.
    std::shared_ptr<const CKtvVariant> m_spRuleRecord;
    IKtvPokerPromoEligibilityTable* m_pEligibilityTable = nullptr;
};

} // namespace ktvpokerlib
