#pragma once
// The welcome screen's pages as the accordion sees them: the count of listed pages, their faces, and the attach,
// detach and page-change notices turned into calls on the pages. The screen owns it and outlives it.

#include <memory>

#include "pokerlib/displayobject/accordion/IGameLabSectionPagesAccordionAdapter.h"

class CTalvekWelcomeScreen;
class ITalvekWelcomeScreenPage;

class CTalvekWelcomeScreenAccordionPagesAdapter : public ktvpokerlib::IGameLabSectionPagesAccordionAdapter {
public:
    explicit CTalvekWelcomeScreenAccordionPagesAdapter(CTalvekWelcomeScreen* pScreen) : m_pScreen(pScreen) {}

    int GetPagesCount() override;
    std::shared_ptr<libzarn::IDisplayObject> GetPageContainerInstance(int page) override;
    std::shared_ptr<libzarn::IDisplayObject> GetPageBookmarkContainerInstance(int page) override;
    // Attached as the full face: the page is shown and the screen's controls follow; as a bookmark: nothing.
    void OnPageAttached(int page, bool asBookmark) override;
    void OnPageDetached(int page) override;
    void OnBookmarkSelectionStarted(int page, int target, bool forward) override;
    void OnAnimationStartedPageChangeByBookmarkTouch(int page, bool isTarget, bool forward) override;
    void OnAnimationProgressPageChangeByBookmarkTouch(int page, bool isTarget, bool forward, bool intermediate,
                                                      float ratio) override;
    void OnAnimationFinishedPageChangeByBookmarkTouch(int page, bool isTarget, bool forward) override;
    void OnAnimationStartedPageChangeBySwipe(int page, bool isTarget, bool forward) override;
    void OnAnimationProgressPageChangeBySwipe(int page, bool isTarget, bool forward, float ratio) override;
    void OnAnimationFinishedPageChangeBySwipe(int page, bool isTarget, bool forward) override;
    void Initialize(const CKtvObject*, const TKtvString<char>&) override {}

private:
    ITalvekWelcomeScreenPage* Page(int page);

    CTalvekWelcomeScreen* m_pScreen;
};
