#pragma once
// Hands what reaches the root window to one promotion provider, as the promotions service does; the provider
// outlives the registration.

#include "framework/window/IWindow.h"
#include "pokerlib/services/promotions/IPromotionProvider.h"
#include "shared/variant/CKtvVariant.h"

namespace ktvpokertest {

class CProviderOnRootWindow : public libzarn::IWindowMessageCallback {
public:
    explicit CProviderOnRootWindow(ktvpokerlib::IPromotionProvider* pProvider) : m_pProvider(pProvider) {}
    int OnMessage(libzarn::IDisplayObject* pSender, int nId, const CKtvVariant& data) override
    {
        return m_pProvider->OnMessage(pSender, nId, data);
    }

private:
    ktvpokerlib::IPromotionProvider* m_pProvider;
};

} // namespace ktvpokertest
