#pragma once
// The accordion's page notices handed to the page at the index: bookmark selection, detach and the six page-change
// animation notices. The owner's adapter says how many pages there are, what their faces are and what attaching does.

#include "pokerlib/displayobject/accordion/IGameLabSectionPagesAccordionAdapter.h"

template <typename TPage>
class TLobbyAccordionPagesAdapter : public ktvpokerlib::IGameLabSectionPagesAccordionAdapter {
public:
    void OnPageDetached(int page) override
    {
        if (TPage* pPage = Page(page))
            pPage->Show(false);
    }
    void OnBookmarkSelectionStarted(int page, int target, bool forward) override
    {
        if (TPage* pPage = Page(page))
            pPage->OnBookmarkSelectionStarted(page, target, forward);
    }
    void OnAnimationStartedPageChangeByBookmarkTouch(int page, bool isTarget, bool forward) override
    {
        if (TPage* pPage = Page(page))
            pPage->OnAnimationStartedPageChangeByBookmarkTouch(isTarget, forward);
    }
    void OnAnimationProgressPageChangeByBookmarkTouch(int page, bool isTarget, bool forward, bool intermediate,
                                                      float ratio) override
    {
        if (TPage* pPage = Page(page))
            pPage->OnAnimationProgressPageChangeByBookmarkTouch(isTarget, forward, intermediate, ratio);
    }
    void OnAnimationFinishedPageChangeByBookmarkTouch(int page, bool isTarget, bool forward) override
    {
        if (TPage* pPage = Page(page))
            pPage->OnAnimationFinishedPageChangeByBookmarkTouch(isTarget, forward);
    }
    void OnAnimationStartedPageChangeBySwipe(int page, bool isTarget, bool forward) override
    {
        if (TPage* pPage = Page(page))
            pPage->OnAnimationStartedPageChangeBySwipe(isTarget, forward);
    }
    void OnAnimationProgressPageChangeBySwipe(int page, bool isTarget, bool forward, float ratio) override
    {
        if (TPage* pPage = Page(page))
            pPage->OnAnimationProgressPageChangeBySwipe(isTarget, forward, ratio);
    }
    void OnAnimationFinishedPageChangeBySwipe(int page, bool isTarget, bool forward) override
    {
        if (TPage* pPage = Page(page))
            pPage->OnAnimationFinishedPageChangeBySwipe(isTarget, forward);
    }
    // Nothing to prepare: the pages come from the owner.
    void Initialize(const CKtvObject*, const TKtvString<char>&) override {}

protected:
    // The page at the index, or null.
    virtual TPage* Page(int page) = 0;
};
