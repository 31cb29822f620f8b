#pragma once
// The cash games play sub-page: the cash games of its filter in a list with the selected game's stakes, buy-in and
// players beside it; play posts the configured message with the selected game's id.

#include "client/lobby/gamesSelector/CLobbyGameSelectorGenericPlaySubPage.h"

class CLobbyGameSelectorCashGamesPlaySubPage : public CLobbyGameSelectorGenericPlaySubPage {
public:
    CLobbyGameSelectorCashGamesPlaySubPage() = default;

protected:
    std::unique_ptr<__SDisplayObjectsSet__> CreateDisplayObjectsSet() override;
    std::shared_ptr<CLobbyGamesSelectorGamesListDataProvider>
    CreateGamesListDataProvider(CKtvObject* pDefinitions, const TKtvString<char>& strSuffix) override;
    void UpdatePageVisibleData() override {}
};
