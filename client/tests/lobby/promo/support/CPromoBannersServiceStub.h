#pragma once
// The parts of a banners service that the lobby's carousels do not use, for tests' services that only list banners:
// no providers, messages passed on, start and stop accepted. A subclass lists its banners.

#include "pokerlib/services/promotions/IKtvPokerPromoBannersService.h"

namespace ktvclienttest::promo {

class CPromoBannersServiceStub : public ktvpokerlib::IKtvPokerPromoBannersService {
public:
    int OnMessage(libzarn::IDisplayObject*, int, const CKtvVariant&) override { return MESSAGE_PASSED_ON; }
    bool InitializeService(const CKtvVariant&) override { return true; }
    void DestroyService() override {}
    bool StartService() override { return true; }
    bool StopService() override { return true; }
    ktvpokerlib::IKtvPokerPromoBannersProvider* GetPromoBannersProvider(const TKtvString<char>&) override
    {
        return nullptr;
    }
    ktvpokerlib::IKtvPokerPromoBannersProvider* CreateProvider(const TKtvString<char>&, const CKtvVariant&) override
    {
        return nullptr;
    }
};

} // namespace ktvclienttest::promo
