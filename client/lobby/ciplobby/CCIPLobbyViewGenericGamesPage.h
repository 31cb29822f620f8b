#pragma once
// One page of the casino lobby: the games of one category, in the games service's order, as a grid in a list view;
// refreshed when the service reports new data; a click on a game's cell asks the lobby to launch that game.

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "client/lobby/ciplobby/CCIPLobbyViewGenericGamesPageGamesListDataProvider.h"
#include "client/lobby/gamesSelector/ILobbyGameSelectorSubPage.h"
#include "framework/app/IDevice.h"
#include "framework/base/TPoint.h"
#include "pokerlib/services/cip/IKtvPokerCIPService.h"
#include "shared/text/TKtvString.h"
#include "shared/variant/CKtvVariant.h"

class CKtvObject;

namespace libzarn {
class CListView;
class IDisplayObject;
class IStage;
} // namespace libzarn

class CCIPLobbyViewGenericGamesPage : public ILobbyGameSelectorSubPage {
public:
    static constexpr int ZRM_ITEM_SELECTED_CLICKED = 4098;
    static constexpr int ZRM_KTVPOKERLIB_CIP_GAMES_LIST_UPDATED = 109012;
    static constexpr int ZRM_KTVPOKERLIB_CIP_GAMES_DATA_UPDATED = 109013;
    // The launch of a clicked game (payload: its id), posted to the window's queue: a launch makes the game's window,
    // so the lobby runs it before taking any lock (the same request a table's casino tile posts).
    static constexpr int ZRM_KTVPOKERLIB_CIP_GAME_LAUNCH_POSTED = 119140;
    static constexpr int MESSAGE_CONSUMED = 0;
    static constexpr int MESSAGE_PASSED_ON = -1;
    using SGameData = ktvpokerlib::IKtvPokerCIPService::SGameData;
    using Provider = CCIPLobbyViewGenericGamesPageGamesListDataProvider;

    struct __SDisplayObjectsSet__ {
        std::shared_ptr<libzarn::IDisplayObject> spRoot;
        std::shared_ptr<libzarn::CListView> spGamesList;
        std::shared_ptr<libzarn::IDisplayObject> spLinkReadMore;
    };

    // Looks up the games service (the page cannot be created without it).
    CCIPLobbyViewGenericGamesPage();
    ~CCIPLobbyViewGenericGamesPage() override;
    CCIPLobbyViewGenericGamesPage(const CCIPLobbyViewGenericGamesPage&) = delete;
    CCIPLobbyViewGenericGamesPage& operator=(const CCIPLobbyViewGenericGamesPage&) = delete;

    // 0 only for a click on the page's own games list, whether or not it hit a game; a hit posts the game's launch.
    int OnMessage(libzarn::IDisplayObject* pSender, int nMessageId, const CKtvVariant& payload) override;
    libzarn::IDisplayObject* GetPageContainerDispObject() override;
    const TKtvString<char>& GetPageTitle() override { return m_strEmpty; }
    const TKtvString<char>& GetPageThumbnail() override { return m_strEmpty; }
    void SetCreationParams(const CKtvVariant& params) override;
    // {"gamesCategory": category} before each showing.
    void SetShowParams(const CKtvVariant& params) override;
    bool IsBannersCarouselAvailable() override { return false; }
    void ShowBannersCarousel(bool) override {}
    // False without parent, definitions or service, when created before, without the parent's id, an empty
    // "pageContainerDefPrefix", no "gamesListDataProviderPrefix", or when the grid's provider cannot be initialised.
    bool Create(const std::shared_ptr<libzarn::IDisplayObject>& spParent, CKtvObject* pDefinitions) override;
    bool GetVisible() const override { return m_bVisible; }
    // True when the visibility changed. Showing reads the category's games; hiding drops them and the icons' requests.
    bool Show(bool bShow) override;
    void OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation) override;
    void OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation, libzarn::IStage* pStage) override;

    virtual void AssignObjects(libzarn::IStage* pStage, libzarn::IDevice::eDeviceOrientation eOrientation);
    // The current category's games, afresh from the service.
    virtual void UpdateGamesList();
    // The index of the game whose cell lies under the point (in the object's coordinates, edges included), searched
    // depth first in child order through children without an integer tag; -1 when none.
    virtual int GetListViewGameItemIndex(libzarn::IDisplayObject* pObject, const libzarn::TPoint<int>& point);

    // What the grid and tests read.
    std::vector<SGameData> GetGames() const;
    const TKtvString<char>& GetGamesCategory() const { return m_strGamesCategory; }
    std::shared_ptr<Provider> GetProvider() const { return m_spProvider; }
    __SDisplayObjectsSet__* GetCurrentSet() const { return m_pCurrentSet; }

private:
    void AttachProvider(bool bAttach, libzarn::IDevice::eDeviceOrientation eOrientation);
    void ShowRoot(bool bShow);
    // The game id under the click of the payload, empty when none; under the stage lock.
    TKtvString<char> GameIdUnderClick(const CKtvVariant& payload);

    TKtvString<char> m_strContainerId;
    TKtvString<char> m_strRootId;
    libzarn::IStage* m_pStage = nullptr;
    bool m_bVisible = false;
    CKtvObject* m_pDefinitions = nullptr;
    CKtvVariant m_varCreationParams;
    CKtvVariant m_varShowParams;
    TKtvString<char> m_strDefPrefix;
    TKtvString<char> m_strGamesCategory;
    // The grid's provider reads the games while the list lays out; the lock keeps that read whole.
    mutable std::mutex m_mutexGames;
    std::vector<SGameData> m_vecGames;
    std::map<libzarn::IStage*, std::unique_ptr<__SDisplayObjectsSet__>> m_mapSets;
    __SDisplayObjectsSet__* m_pCurrentSet = nullptr;
    std::shared_ptr<Provider> m_spProvider;
    ktvpokerlib::IKtvPokerCIPService* m_pService = nullptr;
    TKtvString<char> m_strEmpty;
};
