#pragma once
// The cash games page of the lobby's content area (child-view type 2), listed in the lobby's main menu. Its
// sub-pages (the cash games lists) are not made yet: every configured sub-page stays empty.

#include "client/lobby/gamesSelector/CLobbyGamesSelectorDynamicSubPagesContainerPageBase.h"

class CLobbyGamesSelectorCashGamesPage : public CLobbyGamesSelectorDynamicSubPagesContainerPageBase {
public:
    static constexpr int VIEW_TYPE = 2;

    CLobbyGamesSelectorCashGamesPage() = default;

protected:
    ILobbyGameSelectorSubPage* CreateNewSubPageInstance(const __SSubPageData__&) override { return nullptr; }
};
