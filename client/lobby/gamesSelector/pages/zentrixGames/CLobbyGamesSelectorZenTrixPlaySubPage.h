#pragma once
// The multiplier page's play sub-page: the multiplier play page as a games-selector sub-page, with a banners
// carousel in its tree, the lobby's multiplier ambient loop while it is on screen, and the choice of a given game.

#include <cstdint>
#include <memory>

#include "client/lobby/gamesSelector/CLobbyGamesSelectorAmbientSound.h"
#include "client/lobby/gamesSelector/ILobbyGameSelectorSubPage.h"
#include "pokerlib/ui/pages/CKtvPokerPlayZenTrixViewPage.h"

namespace ktvpokerlib {
class CKtvPokerLobbyPromoBannersCarousel;
}

class CLobbyGamesSelectorZenTrixPlaySubPage : public ILobbyGameSelectorSubPage,
                                              private ktvpokerlib::CKtvPokerPlayZenTrixViewPage {
public:
    static constexpr int ZRM_KTVPOKERLIB_LOBBY_AMBIENT_SOUND_SETTING_CHANGED = 109093;
    static constexpr int ZRM_KTVPOKERLIB_LOBBY_SHOW_CHILD_VIEW = 110197;
    static constexpr int ZRM_KTVPOKERLIB_ACTIVE_GAME_MODULE_CHANGED = 110211;
    static constexpr int ZRM_KTVPOKERLIB_SELECT_ZENTRIX_GAME = 110208;
    static constexpr const char* AMBIENT_SOUND_ID = "zentrix_lobby_ambient";
    static constexpr const char* CAROUSEL_CONTAINER_ID = "lobbyPromoBannersCarouselContainer";

    // Looks the sounds manager up.
    CLobbyGamesSelectorZenTrixPlaySubPage();
    // Stops the loop and deletes the carousel.
    ~CLobbyGamesSelectorZenTrixPlaySubPage() override;
    CLobbyGamesSelectorZenTrixPlaySubPage(const CLobbyGamesSelectorZenTrixPlaySubPage&) = delete;
    CLobbyGamesSelectorZenTrixPlaySubPage& operator=(const CLobbyGamesSelectorZenTrixPlaySubPage&) = delete;

    // While shown the carousel first (0 ends with 0); 109093, 110197, 110211 and 110208 without sender; then the
    // play page's handling.
    int OnMessage(libzarn::IDisplayObject* pSender, int nMessageId, const CKtvVariant& payload) override;
    libzarn::IDisplayObject* GetPageContainerDispObject() override;
    const TKtvString<char>& GetPageTitle() override;
    // "pageThumbnail" of the root's tag, kept once read.
    const TKtvString<char>& GetPageThumbnail() override;
    void SetCreationParams(const CKtvVariant& params) override;
    void SetShowParams(const CKtvVariant& params) override;
    bool IsBannersCarouselAvailable() override;
    void ShowBannersCarousel(bool bShow) override;
    bool Create(const std::shared_ptr<libzarn::IDisplayObject>& container, CKtvObject* pDefinitions) override;
    bool GetVisible() const override;
    // The play page's showing under the stage lock; the carousel follows a change. True when the state changed.
    bool Show(bool bShow) override;
    void OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation) override;
    void OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation, libzarn::IStage* pStage) override;

    // What tests read: the loop's handle (-1: none) and the carousel.
    int64_t GetAmbientSoundHandle() const { return m_ambientSound.GetHandle(); }
    bool HasBannersCarousel() const { return m_pCarousel != nullptr; }
    uint32_t GetSelectedZenTrixGameId() const { return GetSelectedGameId(); }

private:
    void OnAssignObjectsCompleted() override;
    void OnPageBecomingVisible() override;
    void OnPageBecomingHidden() override;

    void CreateBannersCarouselObjectSafe();
    // 109093, 110197 and 110211 while shown with a tree.
    void HandleAmbientMessage(int nMessageId, const CKtvVariant& payload);
    // 110208: the game of "selectGameId" on the slider; the loop unless an unknown game was named.
    void SelectGame(const CKtvVariant& payload);
    std::shared_ptr<libzarn::IDisplayObject> CurrentRoot() const;

    TKtvString<char> m_strThumbnail;
    // The sounds manager looked up at construction, and the loop's handle.
    CLobbyGamesSelectorAmbientSound m_ambientSound;
    ktvpokerlib::CKtvPokerLobbyPromoBannersCarousel* m_pCarousel = nullptr;
    libzarn::IStage* m_pStage = nullptr;
    CKtvObject* m_pDefinitions = nullptr;
};
