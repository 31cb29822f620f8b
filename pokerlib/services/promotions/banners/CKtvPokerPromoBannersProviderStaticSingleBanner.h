#pragma once
// The bundle's single static banner: once configured it is listed for every category, with or without the
// uncategorised flag, under the id "__" followed by the configured id.

#include "pokerlib/services/promotions/banners/IKtvPokerPromoBannersProvider.h"

namespace ktvpokerlib {

class CKtvPokerPromoBannersProviderStaticSingleBanner : public IKtvPokerPromoBannersProvider {
public:
    static constexpr int32_t DEFAULT_PRIORITY = 1000;

    int OnMessage(libzarn::IDisplayObject*, int, const CKtvVariant&) override { return MESSAGE_PASSED_ON; }
    bool Initialize(const CKtvVariant& config) override;
    void Destroy() override { Stop(); }
    bool Start() override { return IsActive(); }
    bool Stop() override { return true; }
    bool IsActive() override { return m_bEnabled; }
    const TKtvString<char>& GetProviderId() const override { return m_strId; }
    int32_t GetProviderType() const override { return PROMO_BANNERS_PROVIDER_SINGLE_STATIC; }
    bool GetBannersList(const TKtvString<char>& strGameTypeCategory, bool bIncludeUncategorised,
                        std::vector<SKtvPokerPromoBannerRecord>& vecOut) override;

private:
    bool m_bEnabled = false;
    TKtvString<char> m_strId;
    int32_t m_nPriority = DEFAULT_PRIORITY;
    SKtvPokerPromoBannerRecord m_record;
};

} // namespace ktvpokerlib
