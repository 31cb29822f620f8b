#pragma once
// The promotion banners of the client's own bundle until the server's banner providers exist: once started, it
// lists one single-static banner for every category; stopped, it lists none.

#include <atomic>
#include <vector>

#include "pokerlib/services/promotions/IKtvPokerPromoBannersService.h"

class CTalvekStaticPromoBannersService : public ktvpokerlib::IKtvPokerPromoBannersService {
public:
    static constexpr const char* STATIC_BANNER_ID = "lobbySingleStaticBanner";
    static constexpr int32_t STATIC_BANNER_PRIORITY = 1000;

    int OnMessage(libzarn::IDisplayObject*, int, const CKtvVariant&) override { return MESSAGE_PASSED_ON; }
    bool InitializeService(const CKtvVariant&) override { return true; }
    void DestroyService() override { m_bStarted = false; }
    // Starting and stopping tell the lobby's carousels that the list changed.
    bool StartService() override;
    bool StopService() override;
    ktvpokerlib::IKtvPokerPromoBannersProvider* GetPromoBannersProvider(const TKtvString<char>&) override
    {
        return nullptr;
    }
    ktvpokerlib::IKtvPokerPromoBannersProvider* CreateProvider(const TKtvString<char>&, const CKtvVariant&) override
    {
        return nullptr;
    }
    bool GetBannersList(const TKtvString<char>& strGameTypeCategory, bool bIncludeUncategorised,
                        std::vector<ktvpokerlib::SKtvPokerPromoBannerRecord>& vecOut) override;

private:
    void AnnounceChange();

    std::atomic<bool> m_bStarted{false};
};
