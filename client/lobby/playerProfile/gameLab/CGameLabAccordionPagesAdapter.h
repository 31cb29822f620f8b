#pragma once
// The open section's pages as the Game Lab accordion sees them: the count, each page's containers, attach and
// detach as the page's showing and hiding, and the page-change notices handed to the page at the index.

#include <memory>

#include "pokerlib/displayobject/accordion/IGameLabSectionPagesAccordionAdapter.h"

class CLobbyPlayerProfileGameLabView;
class IGameLabSectionPage;

class CGameLabAccordionPagesAdapter : public ktvpokerlib::IGameLabSectionPagesAccordionAdapter {
public:
    explicit CGameLabAccordionPagesAdapter(CLobbyPlayerProfileGameLabView* pView) : m_pView(pView) {}

    // 0 while no section or sub-section is current.
    int GetPagesCount() override;
    std::shared_ptr<libzarn::IDisplayObject> GetPageContainerInstance(int page) override;
    std::shared_ptr<libzarn::IDisplayObject> GetPageBookmarkContainerInstance(int page) override;
    // Attached as the full page: the page is shown; as a bookmark only: nothing.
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
    // Nothing to prepare: the pages come from the view.
    void Initialize(const CKtvObject*, const TKtvString<char>&) override {}

private:
    IGameLabSectionPage* Page(int page);

    CLobbyPlayerProfileGameLabView* m_pView;
};
