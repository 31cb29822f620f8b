/*
 * Builds two kinds of widget for a page, holding each in a unique_ptr until its Create succeeds,
 * so that a refused widget is destroyed and the caller gets either a finished one or null.
 */
#include "client/lobby/gamesSelector/CLobbyGamesSelectorSubPageWidgets.h"

#include "framework/displayobj/IDisplayObject.h"
#include "framework/stage/IStage.h"
#include "pokerlib/ui/controls/CKtvInfoBubbleCtrl.h"
#include "pokerlib/ui/lobby/CKtvPokerLobbyPromoBannersCarousel.h"

ktvpokerlib::CKtvInfoBubbleCtrl*
CLobbyGamesSelectorSubPageWidgets::MakeInfoBubble(const std::shared_ptr<libzarn::IDisplayObject>& spView,
                                                  CKtvObject* pDefinitions)
{
    if (!spView)
        return nullptr;
    auto upBubble = std::make_unique<ktvpokerlib::CKtvInfoBubbleCtrl>();
    // Ownership leaves the unique_ptr only after Create answers true; from then on the caller must
    // delete the bubble.
    return upBubble->Create(spView, pDefinitions) ? upBubble.release() : nullptr;
}

ktvpokerlib::CKtvPokerLobbyPromoBannersCarousel*
CLobbyGamesSelectorSubPageWidgets::MakeCarousel(libzarn::IStage* pStage,
                                                const std::shared_ptr<libzarn::IDisplayObject>& spRoot,
                                                CKtvObject* pDefinitions)
{
    if (!pStage || !spRoot)
        return nullptr;
    const std::shared_ptr<libzarn::IDisplayObject> spContainer =
        pStage->GetDisplayObjectPtr(TKtvString<char>(CAROUSEL_CONTAINER_ID), spRoot.get());
    auto upCarousel = std::make_unique<ktvpokerlib::CKtvPokerLobbyPromoBannersCarousel>();
    // The parent is set before Create runs. A missing container ends in null just below, without
    // Create being called.
    upCarousel->SetParentContainer(spRoot);
    if (!spContainer || !upCarousel->Create(spContainer, pDefinitions))
        return nullptr;
    return upCarousel.release();
}
