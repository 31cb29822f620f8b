/*
 * Looks the page up in the screen on each call and keeps no page pointer, so a rebuilt page list
 * takes effect with the next query. Without a screen the count is 0 and pages and containers are
 * null.
 */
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
    // Page gives null when m_pScreen is null, so past this test the screen is known to be set.
    if (!pPage || asBookmark)
        return;
    pPage->Show(true);
    m_pScreen->UpdateControlsVisibility();
}
