#include "client/lobby/welcome/CTalvekWelcomeScreenAccordionPagesAdapter.h"

#include "client/lobby/welcome/CTalvekWelcomeScreen.h"
#include "client/lobby/welcome/ITalvekWelcomeScreenPage.h"

ITalvekWelcomeScreenPage* CTalvekWelcomeScreenAccordionPagesAdapter::Page(int page)
{
    return m_pScreen ? m_pScreen->GetPageInstance(page) : nullptr;
}

int CTalvekWelcomeScreenAccordionPagesAdapter::GetPagesCount()
{
    return m_pScreen ? m_pScreen->GetAvailablePagesCount() : 0;
}

std::shared_ptr<libzarn::IDisplayObject> CTalvekWelcomeScreenAccordionPagesAdapter::GetPageContainerInstance(int page)
{
    ITalvekWelcomeScreenPage* pPage = Page(page);
    return pPage ? pPage->GetPageContainerDisplayObjectPtr() : nullptr;
}

std::shared_ptr<libzarn::IDisplayObject> CTalvekWelcomeScreenAccordionPagesAdapter::GetPageBookmarkContainerInstance(int page)
{
    ITalvekWelcomeScreenPage* pPage = Page(page);
    return pPage ? pPage->GetPageBookmarkDisplayObjectPtr() : nullptr;
}

void CTalvekWelcomeScreenAccordionPagesAdapter::OnPageAttached(int page, bool asBookmark)
{
    ITalvekWelcomeScreenPage* pPage = Page(page);
    if (!pPage || asBookmark)
        return;
    pPage->Show(true);
    m_pScreen->UpdateControlsVisibility();
}

void CTalvekWelcomeScreenAccordionPagesAdapter::OnPageDetached(int page)
{
    if (ITalvekWelcomeScreenPage* pPage = Page(page))
        pPage->Show(false);
}

void CTalvekWelcomeScreenAccordionPagesAdapter::OnBookmarkSelectionStarted(int page, int target, bool forward)
{
    if (ITalvekWelcomeScreenPage* pPage = Page(page))
        pPage->OnBookmarkSelectionStarted(page, target, forward);
}

void CTalvekWelcomeScreenAccordionPagesAdapter::OnAnimationStartedPageChangeByBookmarkTouch(int page, bool isTarget,
                                                                                           bool forward)
{
    if (ITalvekWelcomeScreenPage* pPage = Page(page))
        pPage->OnAnimationStartedPageChangeByBookmarkTouch(isTarget, forward);
}

void CTalvekWelcomeScreenAccordionPagesAdapter::OnAnimationProgressPageChangeByBookmarkTouch(int page, bool isTarget,
                                                                                            bool forward,
                                                                                            bool intermediate, float ratio)
{
    if (ITalvekWelcomeScreenPage* pPage = Page(page))
        pPage->OnAnimationProgressPageChangeByBookmarkTouch(isTarget, forward, intermediate, ratio);
}

void CTalvekWelcomeScreenAccordionPagesAdapter::OnAnimationFinishedPageChangeByBookmarkTouch(int page, bool isTarget,
                                                                                            bool forward)
{
    if (ITalvekWelcomeScreenPage* pPage = Page(page))
        pPage->OnAnimationFinishedPageChangeByBookmarkTouch(isTarget, forward);
}

void CTalvekWelcomeScreenAccordionPagesAdapter::OnAnimationStartedPageChangeBySwipe(int page, bool isTarget, bool forward)
{
    if (ITalvekWelcomeScreenPage* pPage = Page(page))
        pPage->OnAnimationStartedPageChangeBySwipe(isTarget, forward);
}

void CTalvekWelcomeScreenAccordionPagesAdapter::OnAnimationProgressPageChangeBySwipe(int page, bool isTarget, bool forward,
                                                                                    float ratio)
{
    if (ITalvekWelcomeScreenPage* pPage = Page(page))
        pPage->OnAnimationProgressPageChangeBySwipe(isTarget, forward, ratio);
}

void CTalvekWelcomeScreenAccordionPagesAdapter::OnAnimationFinishedPageChangeBySwipe(int page, bool isTarget, bool forward)
{
    if (ITalvekWelcomeScreenPage* pPage = Page(page))
        pPage->OnAnimationFinishedPageChangeBySwipe(isTarget, forward);
}
