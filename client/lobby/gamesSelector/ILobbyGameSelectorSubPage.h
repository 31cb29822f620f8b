#pragma once
// A sub-page of a games-selector page: a tab pager page that takes its creation data once before Create and its
// show data before every Show(true) (one-shot data under "externalParams"), and may carry a banners carousel.

#include "pokerlib/ui/pages/IKtvTabPagerPage.h"
#include "shared/text/TKtvString.h"

class CKtvVariant;

class ILobbyGameSelectorSubPage : public ktvpokerlib::IKtvTabPagerPage {
public:
    ~ILobbyGameSelectorSubPage() override = default;

    // 0 when the sub-page consumed the message, -1 to pass it on.
    int OnMessage(libzarn::IDisplayObject* pSender, int nMessageId, const CKtvVariant& payload) override = 0;
    // The sub-page's root for the current stage; null before it is built.
    libzarn::IDisplayObject* GetPageContainerDispObject() override = 0;
    const TKtvString<char>& GetPageTitle() override = 0;
    // A texture id for the sub-page, from "pageThumbnail" of its root's tag.
    virtual const TKtvString<char>& GetPageThumbnail() = 0;
    virtual void SetCreationParams(const CKtvVariant& params) = 0;
    virtual void SetShowParams(const CKtvVariant& params) = 0;
    // Whether the sub-page has a banners carousel of its own with a valid container.
    virtual bool IsBannersCarouselAvailable() = 0;
    // Moves the own carousel under the sub-page's root and shows or hides it.
    virtual void ShowBannersCarousel(bool bShow) = 0;
};
