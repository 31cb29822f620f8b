#pragma once
// The banner carousel's messages as the lobby hands them on: registered with a test's module, it passes each
// message to the carousel on the module's message thread.

#include "framework/window/IWindowMessageCallback.h"
#include "pokerlib/ui/lobby/CKtvPokerLobbyPromoBannersCarousel.h"

namespace ktvpokertest {

class CCarouselHandler : public libzarn::IWindowMessageCallback {
public:
    explicit CCarouselHandler(ktvpokerlib::CKtvPokerLobbyPromoBannersCarousel& carousel) : m_carousel(carousel) {}
    int OnMessage(libzarn::IDisplayObject* pSender, int nMessageId, const CKtvVariant& payload) override
    {
        return m_carousel.OnMessage(pSender, nMessageId, payload);
    }

private:
    ktvpokerlib::CKtvPokerLobbyPromoBannersCarousel& m_carousel;
};

} // namespace ktvpokertest
