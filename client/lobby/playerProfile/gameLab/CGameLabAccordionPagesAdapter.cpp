#include "client/lobby/playerProfile/gameLab/CGameLabAccordionPagesAdapter.h"

#include "client/lobby/playerProfile/gameLab/CLobbyPlayerProfileGameLabView.h"
#include "client/lobby/playerProfile/gameLab/IGameLabSectionPage.h"

IGameLabSectionPage* CGameLabAccordionPagesAdapter::Page(int page)
{
    if (!m_pView || m_pView->GetCurrentSection() < 0 || m_pView->GetCurrentSubSection() < 0)
        return nullptr;
    return m_pView->GetPageInstance(m_pView->GetCurrentSection(), m_pView->GetCurrentSubSection(), page);
}

int CGameLabAccordionPagesAdapter::GetPagesCount()
{
    if (!m_pView || m_pView->GetCurrentSection() < 0 || m_pView->GetCurrentSubSection() < 0)
        return 0;
    return m_pView->GetPagesCount();
}

std::shared_ptr<libzarn::IDisplayObject> CGameLabAccordionPagesAdapter::GetPageContainerInstance(int page)
{
    IGameLabSectionPage* pPage = Page(page);
    const std::shared_ptr<libzarn::IDisplayObject>* pspContainer = pPage ? pPage->GetPageContainerDisplayObjectPtr() : nullptr;
    return pspContainer ? *pspContainer : nullptr;
}

std::shared_ptr<libzarn::IDisplayObject> CGameLabAccordionPagesAdapter::GetPageBookmarkContainerInstance(int page)
{
    IGameLabSectionPage* pPage = Page(page);
    const std::shared_ptr<libzarn::IDisplayObject>* pspBookmark = pPage ? pPage->GetPageBookmarkDisplayObjectPtr() : nullptr;
    return pspBookmark ? *pspBookmark : nullptr;
}

void CGameLabAccordionPagesAdapter::OnPageAttached(int page, bool asBookmark)
{
    if (asBookmark)
        return;
    if (IGameLabSectionPage* pPage = Page(page))
        pPage->Show(true);
}

void CGameLabAccordionPagesAdapter::OnPageDetached(int page)
{
    if (IGameLabSectionPage* pPage = Page(page))
        pPage->Show(false);
}

void CGameLabAccordionPagesAdapter::OnBookmarkSelectionStarted(int page, int target, bool forward)
{
    if (IGameLabSectionPage* pPage = Page(page))
        pPage->OnBookmarkSelectionStarted(page, target, forward);
}

void CGameLabAccordionPagesAdapter::OnAnimationStartedPageChangeByBookmarkTouch(int page, bool isTarget, bool forward)
{
    if (IGameLabSectionPage* pPage = Page(page))
        pPage->OnAnimationStartedPageChangeByBookmarkTouch(isTarget, forward);
}

void CGameLabAccordionPagesAdapter::OnAnimationProgressPageChangeByBookmarkTouch(int page, bool isTarget, bool forward,
                                                                                 bool intermediate, float ratio)
{
    if (IGameLabSectionPage* pPage = Page(page))
        pPage->OnAnimationProgressPageChangeByBookmarkTouch(isTarget, forward, intermediate, ratio);
}

void CGameLabAccordionPagesAdapter::OnAnimationFinishedPageChangeByBookmarkTouch(int page, bool isTarget, bool forward)
{
    if (IGameLabSectionPage* pPage = Page(page))
        pPage->OnAnimationFinishedPageChangeByBookmarkTouch(isTarget, forward);
}

void CGameLabAccordionPagesAdapter::OnAnimationStartedPageChangeBySwipe(int page, bool isTarget, bool forward)
{
    if (IGameLabSectionPage* pPage = Page(page))
        pPage->OnAnimationStartedPageChangeBySwipe(isTarget, forward);
}

void CGameLabAccordionPagesAdapter::OnAnimationProgressPageChangeBySwipe(int page, bool isTarget, bool forward, float ratio)
{
    if (IGameLabSectionPage* pPage = Page(page))
        pPage->OnAnimationProgressPageChangeBySwipe(isTarget, forward, ratio);
}

void CGameLabAccordionPagesAdapter::OnAnimationFinishedPageChangeBySwipe(int page, bool isTarget, bool forward)
{
    if (IGameLabSectionPage* pPage = Page(page))
        pPage->OnAnimationFinishedPageChangeBySwipe(isTarget, forward);
}
