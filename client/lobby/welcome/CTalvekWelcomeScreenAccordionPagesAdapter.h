#pragma once
// The welcome screen's pages as the accordion sees them: the count of listed pages, their faces, and the attach,
// detach and page-change notices turned into calls on the pages. The screen owns it and outlives it.

#include <memory>

#include "client/lobby/pages/TLobbyAccordionPagesAdapter.h"
#include "client/lobby/welcome/ITalvekWelcomeScreenPage.h"

class CTalvekWelcomeScreen;

class CTalvekWelcomeScreenAccordionPagesAdapter : public TLobbyAccordionPagesAdapter<ITalvekWelcomeScreenPage> {
public:
    explicit CTalvekWelcomeScreenAccordionPagesAdapter(CTalvekWelcomeScreen* pScreen) : m_pScreen(pScreen) {}

    int GetPagesCount() override;
    std::shared_ptr<libzarn::IDisplayObject> GetPageContainerInstance(int page) override;
    std::shared_ptr<libzarn::IDisplayObject> GetPageBookmarkContainerInstance(int page) override;
    // Attached as the full face: the page is shown and the screen's controls follow; as a bookmark: nothing.
    void OnPageAttached(int page, bool asBookmark) override;

protected:
    ITalvekWelcomeScreenPage* Page(int page) override;

private:
    CTalvekWelcomeScreen* m_pScreen;
};
