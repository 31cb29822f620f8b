#pragma once
// CDashboardWidgetControlBanner (type 1): the lobby's promotion banner carousel inside the page's
// "CarouselContainer", made once per control and shown and hidden with the tile; a page without that container
// shows without carousel.

#include <memory>

#include "client/lobby/dashboard/widgets/CDashboardViewWidgetControlBase.h"

namespace ktvpokerlib {
class CKtvPokerLobbyPromoBannersCarousel;
}

class CDashboardWidgetControlBanner : public CDashboardViewWidgetControlBase {
public:
    static constexpr const char* CAROUSEL_CONTAINER_SUFFIX = "CarouselContainer";

    CDashboardWidgetControlBanner();
    ~CDashboardWidgetControlBanner() override;

    int OnMessage(libzarn::IDisplayObject* pSender, int nId, const CKtvVariant& payload) override;
    void OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation) override;
    void OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation, libzarn::IStage* pStage) override;

    // The carousel, or null when the page had no container for it.
    ktvpokerlib::CKtvPokerLobbyPromoBannersCarousel* GetCarousel() const { return m_upCarousel.get(); }

protected:
    void AssignAdditionalObjects(libzarn::IStage* pStage, libzarn::IDevice::eDeviceOrientation eOrientation,
                                 SDisplayObjectsSet& set) override;
    void OnWidgetBecomingVisible() override;
    void OnWidgetBecomingHidden() override;

private:
    std::unique_ptr<ktvpokerlib::CKtvPokerLobbyPromoBannersCarousel> m_upCarousel;
};
