#pragma once
// The lobby until the real one exists, registered as "talvekLobby": loads the bundle's lobby definition, shows
// its layout with one status line (connecting, logged in as the player, the login error, the balance), reports
// itself ready once its assets are in, and forwards a "ticket" start-up parameter as a login ticket.

#include <memory>
#include <mutex>

#include "pokerlib/game/CKtvAppGameModuleBase.h"
#include "shared/text/TKtvString.h"

class CShellLobbyStandIn : public ktvpokerlib::CKtvAppGameModuleBase {
public:
    static constexpr const char* GAMEMODULE_NAME = "talvekLobby";
    static constexpr const char* DEFINITION_FILENAME = "app:/assets/lobby/lobby-Desktop.rdf.bin";
    static constexpr const char* ASSETS_GROUP = "talvek_lobby";
    static constexpr int ZRM_KTVPOKERLIB_LOBBY_ASSETS_LOADED = 108199;
    static constexpr int ZRM_KTVPOKERLIB_LOGIN_TICKET = 109000;
    static constexpr int ZRM_KTVPOKERLIB_LOGIN_ERROR = 108999;

    static std::shared_ptr<libzarn::IGameModule> CreateKtvPokerLobbyGameModule();
    static const char* GetGameModuleName() { return GAMEMODULE_NAME; }

    CShellLobbyStandIn() = default;
    ~CShellLobbyStandIn() override;

    bool Initialize(libzarn::CStage* pStage, void* pData) override;
    bool Load(const ProgressFunction& fnProgress, void* pData) override;
    int OnMessage(libzarn::IDisplayObject* pSender, int nMessageId, const CKtvVariant& payload) override;

    // The status line as shown (tests).
    TKtvString<char> GetStatusText() const;
    // Shows a status text (the language's text of the key, "{0}" replaced by the value).
    void SetStatus(const char* pszKey, const TKtvString<char>& strValue);
    void ShowStatusText(const TKtvString<char>& strText);

private:
    void OnAssetsLoaded();

    mutable std::recursive_mutex m_mutex;
    int64_t m_llTransactionId = -1;
    bool m_bLoaded = false;
};
