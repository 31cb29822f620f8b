#pragma once
// The provider of the cup series ("frenchcup"): its single item is always, never, or (automatic mode) active when
// the tournament lobby holds a tournament with the configured tags, checked once on the first tournament monitor
// update after each start. Its priority comes from the token's "promopriority" map.

#include "pokerlib/services/promotions/TPromotionSingleItemProvider.h"

namespace ktvpokerlib {

class IKtvPokerTokenData;

class CPromotionProviderFrenchCup : public TPromotionSingleItemProvider<IPromotionProviderItem> {
public:
    static constexpr int32_t ACTIVE_STATUS_NEVER = 0;
    static constexpr int32_t ACTIVE_STATUS_ALWAYS = 1;
    static constexpr int32_t ACTIVE_STATUS_BY_TOURNAMENTS = 2;

    CPromotionProviderFrenchCup() = default;
    ~CPromotionProviderFrenchCup() override = default;

    int OnMessage(libzarn::IDisplayObject* pSender, int nId, const CKtvVariant& data) override;
    bool InitializePromotionProvider(const CKtvVariant& definition) override;
    bool StartPromotionProvider() override;
    bool StopPromotionProvider() override;
    bool GetActivePromotionProviderItems(const SPromotionServiceFilter* pFilter, bool bOnlyDynamicallyActive,
                                         std::vector<IPromotionProviderItem*>& vecItems) override;

    bool IsPromotionProviderItemActive(const SPromotionServiceFilter* pFilter) override;
    int32_t GetPromotionProviderItemPriority() override;
    uint64_t GetPromotionProviderItemExpireDate() override { return 0; }
    int64_t GetPromotionProviderItemProgressData() override { return -1; }
    bool IsPromotionProviderItemActivedDynamically() override { return false; }
    bool IsPromotionNeedsDynamicActivationByUser(const TKtvString<char>&, bool) override { return false; }
    bool ActivatePromotionByUser(const TKtvString<char>&) override { return false; }

    // True when the tournaments table knows at least one valid tournament carrying the tags.
    virtual bool IsFrenchCupTournamentsExist();

private:
    std::atomic<int32_t> m_nCachedPriority{DEFAULT_PROMOTION_PRIORITY};
    std::atomic<int32_t> m_nActiveStatusMode{ACTIVE_STATUS_NEVER};
    IKtvPokerTokenData* m_pTokenData = nullptr;
    std::atomic<bool> m_bRecheckPending{true};
    std::atomic<bool> m_bTournamentsExist{false};
    // A copy of the configured tags (the configuration may be replaced while the provider lives).
    CKtvVariant m_tournamentTags;
};

} // namespace ktvpokerlib
