#pragma once
// The open section's pages as the Game Lab accordion sees them: the count, each page's containers, attach and
// detach as the page's showing and hiding, and the page-change notices handed to the page at the index.

#include <memory>

#include "client/lobby/pages/TLobbyAccordionPagesAdapter.h"
#include "client/lobby/playerProfile/gameLab/IGameLabSectionPage.h"

class CLobbyPlayerProfileGameLabView;

class CGameLabAccordionPagesAdapter : public TLobbyAccordionPagesAdapter<IGameLabSectionPage> {
public:
    explicit CGameLabAccordionPagesAdapter(CLobbyPlayerProfileGameLabView* pView) : m_pView(pView) {}

    // 0 while no section or sub-section is current.
    int GetPagesCount() override;
    std::shared_ptr<libzarn::IDisplayObject> GetPageContainerInstance(int page) override;
    std::shared_ptr<libzarn::IDisplayObject> GetPageBookmarkContainerInstance(int page) override;
    // Attached as the full page: the page is shown; as a bookmark only: nothing.
    void OnPageAttached(int page, bool asBookmark) override;

protected:
    IGameLabSectionPage* Page(int page) override;

private:
    CLobbyPlayerProfileGameLabView* m_pView;
};
