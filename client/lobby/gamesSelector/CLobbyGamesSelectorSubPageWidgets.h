#pragma once
// The widgets play sub-pages make alike: the info bubble on its view and the banners carousel in its container.
// Each maker answers the created widget, owned by the caller, or null when its object is missing or refuses.

#include <memory>

class CKtvObject;

namespace libzarn {
class IDisplayObject;
class IStage;
} // namespace libzarn

namespace ktvpokerlib {
class CKtvInfoBubbleCtrl;
class CKtvPokerLobbyPromoBannersCarousel;
} // namespace ktvpokerlib

class CLobbyGamesSelectorSubPageWidgets {
public:
    static constexpr const char* CAROUSEL_CONTAINER_ID = "lobbyPromoBannersCarouselContainer";

    static ktvpokerlib::CKtvInfoBubbleCtrl* MakeInfoBubble(const std::shared_ptr<libzarn::IDisplayObject>& spView,
                                                           CKtvObject* pDefinitions);
    // The carousel in the root's container of CAROUSEL_CONTAINER_ID, with the root as its parent.
    static ktvpokerlib::CKtvPokerLobbyPromoBannersCarousel* MakeCarousel(
        libzarn::IStage* pStage, const std::shared_ptr<libzarn::IDisplayObject>& spRoot, CKtvObject* pDefinitions);
};
