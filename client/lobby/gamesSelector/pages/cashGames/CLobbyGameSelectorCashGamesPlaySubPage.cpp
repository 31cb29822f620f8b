#include "client/lobby/gamesSelector/pages/cashGames/CLobbyGameSelectorCashGamesPlaySubPage.h"

#include "client/lobby/gamesSelector/pages/cashGames/CLobbyGamesSelectorCashGamesListDataProvider.h"

std::unique_ptr<CLobbyGameSelectorGenericPlaySubPage::__SDisplayObjectsSet__>
CLobbyGameSelectorCashGamesPlaySubPage::CreateDisplayObjectsSet()
{
    return std::make_unique<__SDisplayObjectsSet__>();
}

std::shared_ptr<CLobbyGamesSelectorGamesListDataProvider>
CLobbyGameSelectorCashGamesPlaySubPage::CreateGamesListDataProvider(CKtvObject* pDefinitions,
                                                                    const TKtvString<char>& strSuffix)
{
    auto spProvider = std::make_shared<CLobbyGamesSelectorCashGamesListDataProvider>();
    if (!spProvider->Initialize(pDefinitions, strSuffix))
        return nullptr;
    return spProvider;
}
