/*
 * Answers the accordion by resolving a page index against the view's current section and
 * sub-section at the time of the call. Nothing is cached, so the same index can give another page
 * after the section changes. Without a view or a current section there are no pages.
 */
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
    // The page hands out a pointer to its own shared pointer; copying it gives the accordion
    // shared ownership, and a missing page or pointer becomes null.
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
    // A page attached only as a bookmark must not start its showing work.
    if (asBookmark)
        return;
    if (IGameLabSectionPage* pPage = Page(page))
        pPage->Show(true);
}
