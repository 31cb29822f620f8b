#pragma once
// The lobby until the real one exists, registered as "talvekLobby": loads the bundle's lobby definition, shows
// its layout with one status line (connecting, logged in as the player, the login error, logged out) and the
// balance line, reports itself ready once its assets are in, forwards a "ticket" start-up parameter as a login
// ticket, and shows the about popup on its modal stage when asked (210232, posted by its About button).

#include <memory>
#include <mutex>

#include "pokerlib/game/CKtvAppGameModuleBase.h"
#include "shared/text/TKtvString.h"

class CTalvekAppAboutPopup;

class CShellLobbyStandIn : public ktvpokerlib::CKtvAppGameModuleBase {
public:
    static constexpr const char* GAMEMODULE_NAME = "talvekLobby";
    static constexpr const char* DEFINITION_FILENAME = "app:/assets/lobby/lobby-Desktop.rdf.bin";
    static constexpr const char* ASSETS_GROUP = "talvek_lobby";
    static constexpr int ZRM_KTVPOKERLIB_LOBBY_ASSETS_LOADED = 108199;
    static constexpr int ZRM_KTVPOKERLIB_BALANCE_UPDATED = 108692;
    static constexpr int ZRM_KTVPOKERLIB_XMPP_USER_DISCONNECTED = 108992;
    static constexpr int ZRM_KTVPOKERLIB_XMPP_USER_LOGGED_IN = 108993;
    static constexpr int ZRM_KTVPOKERLIB_LOGIN_ERROR = 108999;
    static constexpr int ZRM_KTVPOKERLIB_LOGIN_TICKET = 109000;
    static constexpr int ZRM_KTVPOKERLIB_BALANCE_REFRESH_REQUEST = 109105;
    static constexpr int GM_KTVPOKER_ABOUT_POPUP_SHOW = 210232;
    // Ids of the layout's objects.
    static constexpr const char* STATUS_TEXT_ID = "lobbyStatusText";
    static constexpr const char* BALANCE_TEXT_ID = "lobbyBalanceText";
    static constexpr const char* ABOUT_BUTTON_ID = "lobbyButtonAbout";
    static constexpr const char* ABOUT_POPUP_ID = "appAboutPopup";

    static std::shared_ptr<libzarn::IGameModule> CreateKtvPokerLobbyGameModule();
    static const char* GetGameModuleName() { return GAMEMODULE_NAME; }

    CShellLobbyStandIn() = default;
    ~CShellLobbyStandIn() override;

    bool Initialize(libzarn::CStage* pStage, void* pData) override;
    bool Load(const ProgressFunction& fnProgress, void* pData) override;
    int OnMessage(libzarn::IDisplayObject* pSender, int nMessageId, const CKtvVariant& payload) override;
    // Its main stage and its modal stage.
    bool IsValidStageInFrameworkMessageForHandling(libzarn::IDisplayObject* pSender) override;

    // The status line and the balance line as shown (tests).
    TKtvString<char> GetStatusText() const;
    TKtvString<char> GetBalanceText() const;
    // Shows a status text (the language's text of the key, "{0}" replaced by the value).
    void SetStatus(const char* pszKey, const TKtvString<char>& strValue);
    void ShowStatusText(const TKtvString<char>& strText);
    // The stage over the lobby that holds its popups (null before the assets are in).
    libzarn::IStage* GetModalStage() const;
    // The about popup once it was asked for, else null.
    std::shared_ptr<CTalvekAppAboutPopup> GetAboutPopup() const;

private:
    void OnAssetsLoaded();
    void CreateModalStage();
    void OnLoggedIn();
    void ShowBalance();
    void ShowLoginError(const CKtvVariant& payload);
    void ShowAboutPopup();
    TKtvString<char> Text(const char* pszKey) const;
    TKtvString<char> GetFieldText(const char* pszId) const;
    void SetFieldText(const char* pszId, const TKtvString<char>& strText);

    mutable std::recursive_mutex m_mutex;
    int64_t m_llTransactionId = -1;
    bool m_bLoaded = false;
    // Held so the stage outlives a window that lets it go first; removed from its window when the lobby ends.
    std::shared_ptr<libzarn::IStage> m_spModalStage;
    // The base keeps its handlers and views weakly: the lobby owns the popup.
    std::shared_ptr<CTalvekAppAboutPopup> m_spAboutPopup;
};
