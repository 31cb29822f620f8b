#pragma once
// The sit-and-go play sub-page: the sit-and-go queues of its filter in a list with the selected queue's level
// length, chips and prizes beside it; play posts the configured message with the selected queue's id.

#include "client/lobby/gamesSelector/CLobbyGameSelectorGenericPlaySubPage.h"

class CLobbyGameSelectorSngPlaySubPage : public CLobbyGameSelectorGenericPlaySubPage {
public:
    CLobbyGameSelectorSngPlaySubPage() = default;

protected:
    std::unique_ptr<__SDisplayObjectsSet__> CreateDisplayObjectsSet() override;
    std::shared_ptr<CLobbyGamesSelectorGamesListDataProvider>
    CreateGamesListDataProvider(CKtvObject* pDefinitions, const TKtvString<char>& strSuffix) override;
    void UpdatePageVisibleData() override {}
};
