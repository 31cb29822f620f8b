// The bundle's single static banner, listed while the service runs.

#include "client/manager/CTalvekStaticPromoBannersService.h"

#include "framework/app/CBoss.h"

bool CTalvekStaticPromoBannersService::StartService()
{
    // exchange sets the flag and returns its former value in one step, so a second start finds
    // true and announces nothing, yet still reports success.
    if (!m_bStarted.exchange(true))
        AnnounceChange();
    return true;
}

bool CTalvekStaticPromoBannersService::StopService()
{
    if (m_bStarted.exchange(false))
        AnnounceChange();
    return true;
}

bool CTalvekStaticPromoBannersService::GetBannersList(const TKtvString<char>&, bool,
                                                      std::vector<ktvpokerlib::SKtvPokerPromoBannerRecord>& vecOut)
{
    // Emptied before the check, so a stopped service leaves no old banners in the caller's list
    // beside its false.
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

void CTalvekStaticPromoBannersService::AnnounceChange()
{
    // Without a CBoss instance the change goes unannounced. The message carries no list, so
    // listeners have to ask for it.
    if (libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance())
        pBoss->BroadcastFrameworkMessage(ZRM_KTVPOKERLIB_PROMO_BANNERS_LIST_UPDATED, CKtvVariant());
}
