#pragma once
// A banners service for tests of the lobby's carousels that need no banner server: once started it lists one
// single-static banner for every category, stopped none; starting and stopping announce the change.

#include <atomic>
#include <vector>

#include "client/tests/lobby/promo/support/CPromoBannersServiceStub.h"
#include "framework/app/CBoss.h"

namespace ktvclienttest::promo {

class CSingleStaticBannerService : public CPromoBannersServiceStub {
public:
    static constexpr const char* STATIC_BANNER_ID = "lobbySingleStaticBanner";
    static constexpr int32_t STATIC_BANNER_PRIORITY = 1000;

    void DestroyService() override { m_bStarted = false; }
    bool StartService() override
    {
        if (!m_bStarted.exchange(true))
            AnnounceChange();
        return true;
    }
    bool StopService() override
    {
        if (m_bStarted.exchange(false))
            AnnounceChange();
        return true;
    }
    bool GetBannersList(const TKtvString<char>&, bool, std::vector<ktvpokerlib::SKtvPokerPromoBannerRecord>& vecOut) override
    {
        vecOut.clear();
        if (!m_bStarted)
            return false;
        ktvpokerlib::SKtvPokerPromoBannerRecord record;
        record.strId = STATIC_BANNER_ID;
        record.nProviderType = ktvpokerlib::PROMO_BANNERS_PROVIDER_SINGLE_STATIC;
        record.nPriority = STATIC_BANNER_PRIORITY;
        vecOut.push_back(record);
        return true;
    }

private:
    static void AnnounceChange()
    {
        if (libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance())
            pBoss->BroadcastFrameworkMessage(ZRM_KTVPOKERLIB_PROMO_BANNERS_LIST_UPDATED, CKtvVariant());
    }

    std::atomic<bool> m_bStarted{false};
};

} // namespace ktvclienttest::promo
