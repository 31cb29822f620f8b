#pragma once
// The banner of one promotion of the promotions service: at most one record, listed while the promotion runs and is
// open to the player, for its own categories (or any when allowed); 109018 goes out only when its activity changes.

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "pokerlib/services/promotions/banners/IKtvPokerPromoBannersProvider.h"
#include "shared/text/TKtvString.h"

namespace ktvpokerlib {

class IPromotionsHelperService;

class CKtvPokerPromoBannersProviderPromotionBase : public IKtvPokerPromoBannersProvider {
public:
    static constexpr int32_t DEFAULT_PRIORITY = 10;

    const TKtvString<char>& GetProviderId() const override { return m_strId; }
    int32_t GetProviderType() const override { return m_nType; }
    bool GetBannersList(const TKtvString<char>& strGameTypeCategory, bool bIncludeUncategorised,
                        std::vector<SKtvPokerPromoBannerRecord>& vecOut) override;
    bool Stop() override;

protected:
    CKtvPokerPromoBannersProviderPromotionBase(int32_t nType, std::initializer_list<const char*> categories);

    // "id", "enabled", "promotionProviderId", the promotions service, "configKeyAllowedInOtherGameTypes" and
    // "priority"; false when the provider is unusable.
    bool InitializeCommon(const CKtvVariant& config);
    // Everything but the promotion's own state: initialised, enabled, started, and the player's opt-in status of
    // the promotion is 0.
    bool IsOpenToPlayer();
    // Records the activity without announcing it (the start), then marks the provider started.
    void MarkStarted();
    // Broadcasts 109018 when IsActive differs from what was last reported.
    void ReportActivityChange();
    void ClearState();

    bool m_bInitialised = false;
    bool m_bEnabled = true;
    bool m_bStarted = false;
    TKtvString<char> m_strPromotionId;
    IPromotionsHelperService* m_pPromotions = nullptr;

private:
    bool IsListedInCategory(const TKtvString<char>& strCategory, bool bIncludeUncategorised) const;

    const int32_t m_nType;
    const std::vector<TKtvString<char>> m_vecOwnCategories;
    TKtvString<char> m_strId;
    int32_t m_nPriority = DEFAULT_PRIORITY;
    bool m_bAllowedInOtherCategories = true;
    bool m_bLastReportedActive = false;
    SKtvPokerPromoBannerRecord m_record;
};

} // namespace ktvpokerlib
