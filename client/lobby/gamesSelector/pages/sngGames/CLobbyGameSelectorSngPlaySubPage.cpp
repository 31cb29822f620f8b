#include "client/lobby/gamesSelector/pages/sngGames/CLobbyGameSelectorSngPlaySubPage.h"

#include "client/lobby/gamesSelector/CLobbyGamesSelectorGamesListDataProvider.h"

std::unique_ptr<CLobbyGameSelectorGenericPlaySubPage::__SDisplayObjectsSet__>
CLobbyGameSelectorSngPlaySubPage::CreateDisplayObjectsSet()
{
    return std::make_unique<__SDisplayObjectsSet__>();
}

// No list of queues yet: the sub-page is not created.
std::shared_ptr<CLobbyGamesSelectorGamesListDataProvider>
CLobbyGameSelectorSngPlaySubPage::CreateGamesListDataProvider(CKtvObject*, const TKtvString<char>&)
{
    return nullptr;
}
