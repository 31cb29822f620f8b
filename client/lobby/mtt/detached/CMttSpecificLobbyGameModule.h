#pragma once
// The game module of one detached tournament lobby window: builds the window's layout from its own definitions,
// hosts the tournament lobby view in detached mode with its popups, and shows the registration results one modal box at a time.

#include <atomic>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "framework/app/IGameModule.h"
#include "framework/base/TRect.h"
#include "pokerlib/table/IKtvPokerAppOneWindowModeManager.h"
#include "pokerlib/table/tiling/IKtvTileableGameModule.h"
#include "shared/text/TKtvString.h"
#include "shared/variant/CKtvObject.h"
#include "shared/variant/CKtvVariant.h"

class CLobbyMttSpecificLegendView;
class CTalvekLobbyMttSpecific;

namespace libzarn {
class CEventListener;
class CLangLocalizer;
class IDisplayObject;
class IEvent;
class IStage;
class IWindow;
} // namespace libzarn

namespace ktvpokerlib {
class CKtvFullScreenMsgBox;
class CKtvPokerMttBuyInPopup;
class IKtvPokerDBTournamentsDataTable;
class IKtvAppCommonUIView;
class IKtvPriorityErrorsBox;
} // namespace ktvpokerlib

class CMttSpecificLobbyGameModule : public virtual libzarn::IGameModule, public ktvpokerlib::IKtvTileableGameModule {
public:
    using SModalMessageBoxShowData = ktvpokerlib::IKtvPokerAppOneWindowModeManager::SModalMessageBoxShowData;

    static constexpr const char* GAME_MODULE_NAME = "mttSpecific";
    static constexpr const char* DEFINITION_PATH = "app:/assets/lobby/mttDetachedSpecificLobbyView-Desktop.rdf.bin";
    static constexpr int ORIENTATION_LANDSCAPE = 2;

    static constexpr int ZRM_LCLICK = 513;
    static constexpr int ZRM_LANGUAGE_CHANGED = 4108;
    static constexpr int ZRM_KTVPOKERLIB_GAME_MODULE_CLOSE_REQUEST = 108197;
    static constexpr int ZRM_KTVPOKERLIB_TOURNAMENT_REGISTERED = 108715;
    static constexpr int ZRM_KTVPOKERLIB_TOURNAMENT_REGISTRATION_FAILED = 108716;
    static constexpr int ZRM_KTVPOKERLIB_TOURNAMENT_UNREGISTERED = 108717;
    static constexpr int ZRM_KTVPOKERLIB_TOURNAMENT_UNREGISTRATION_FAILED = 108718;
    static constexpr int ZRM_KTVPOKERLIB_MODAL_MESSAGE_BOX_CLOSED = 111254;
    static constexpr int ZRM_KTVPOKERLIB_MTT_BUYIN_POPUP_SHOW = 111274;
    static constexpr int GM_KTVPOKER_MTT_DETACHED_LOBBY_SHOW_TOURNAMENT = 210227;
    static constexpr int GM_KTVPOKER_MTT_LOBBY_LEGEND_POPUP_SHOW = 210280;
    static constexpr int GM_KTVPOKER_MTT_LOBBY_LEGEND_POPUP_HIDE = 210281;

    // Containers of the hosted views on the window's stage.
    static constexpr const char* FULL_SCREEN_MSG_BOX_ID = "appFullScreenMsgBox";
    static constexpr const char* LOBBY_VIEW_ID = "mttSpecificLobbyView";
    static constexpr const char* LEGEND_POPUP_ID = "mttSpecificLobbyViewLegendPopup";
    static constexpr const char* BUYIN_POPUP_ID = "mttBuyInPopup";
    static constexpr const char* PRIORITY_ERRORS_ID = "priorityErrorsFrMsgBox";

    // What the creator hands to Initialize.
    struct SCreationData {
        int64_t llGameId = 0;
        uint64_t nTournamentId = 0;
    };
    // Parses a definition file into the object; false when it cannot be read or parsed.
    using DefinitionParser = bool (*)(const std::string& strPath, CKtvObject& out);

    static std::shared_ptr<libzarn::IGameModule> CreateMttSpecificLobbyGameModule();
    static const char* GetGameModuleName() { return GAME_MODULE_NAME; }

    CMttSpecificLobbyGameModule();
    ~CMttSpecificLobbyGameModule() override;
    CMttSpecificLobbyGameModule(const CMttSpecificLobbyGameModule&) = delete;
    CMttSpecificLobbyGameModule& operator=(const CMttSpecificLobbyGameModule&) = delete;

    // Answers only the tileable face; its areas are ignored: the window keeps its own size while tables tile.
    bool QueryInterface(const char* pszIID, void** ppOut) override;
    void SetTileableGameModuleArea(const libzarn::TRect<int>&) override {}
    bool Initialize(libzarn::CStage* pStage, void* pData) override;
    bool Load(const ProgressFunction& progress, void* pData) override;
    bool CanDestroy() override { return true; }
    void ShowGameModuleStages(bool bShow) override;
    void GetModuleStages(std::vector<libzarn::CStage*>& vecStages) override;
    libzarn::CStage* GetValidGameModuleMainStage() override { return m_pStage; }
    int OnMessage(libzarn::IDisplayObject* pSender, int nId, const CKtvVariant& payload) override;

    virtual uint64_t GetTournamentId() const { return m_nTournamentId; }
    virtual bool ParseDefFile();
    virtual void SetupWindowHeader();
    // Takes over the request's result function whatever the outcome; false without a full-screen box.
    virtual bool ShowMessageBox(const SModalMessageBoxShowData& request);
    virtual void CheckShowMessageBoxQueue();
    virtual void OnMessageBoxClosedCallback(int nButton, const CKtvVariant& userParam);
    // From the event's size, or the window's without an event.
    virtual void OnStageResize(libzarn::IEvent* pEvent);
    virtual void ReadDesignedVariablesFromDef(const CKtvObject& definitions);
    virtual void CalculateValidLayoutStageSizeAndViewport(const libzarn::TRect<int>& rcWindow,
                                                          libzarn::TRect<int>& rcViewport);

    // Definition files are read through this (tests count the reads); null restores the parser.
    static void SetDefinitionParser(DefinitionParser fnParser);
    // Forgets every parsed definition file.
    static void ClearParsedDefinitions();

    int64_t GetGameId() const { return m_llGameId; }
    const CKtvObject& GetDefinitions() const { return m_definitions; }
    float GetLandscapeMinimum() const { return m_fMinLandscape; }
    float GetLandscapeMaximum() const { return m_fMaxLandscape; }
    float GetPortraitMinimum() const { return m_fMinPortrait; }
    float GetPortraitMaximum() const { return m_fMaxPortrait; }
    size_t GetQueuedMessageBoxes() const;
    CTalvekLobbyMttSpecific* GetLobbyView() const { return m_spLobbyView.get(); }
    ktvpokerlib::CKtvFullScreenMsgBox* GetFullScreenMsgBox() const { return m_spFullScreenMsgBox.get(); }
    ktvpokerlib::CKtvPokerMttBuyInPopup* GetBuyInPopup() const { return m_spBuyInPopup.get(); }
    CLobbyMttSpecificLegendView* GetLegendPopup() const { return m_spLegendPopup.get(); }
    ktvpokerlib::IKtvPriorityErrorsBox* GetPriorityErrorsBox() const { return m_spPriorityErrorsBox.get(); }

protected:
    // The hosted views are made through these, so that a module can host others.
    virtual std::shared_ptr<CTalvekLobbyMttSpecific> MakeLobbyView();
    virtual std::shared_ptr<ktvpokerlib::IKtvPriorityErrorsBox> MakePriorityErrorsBox();

private:
    static bool ParseWithDefinitionParser(const std::string& strPath, CKtvObject& out);
    libzarn::IWindow* Window() const;
    // The view created on the stage's container of the id (null, and the view dropped, when its Create fails).
    template <typename TView>
    std::shared_ptr<TView> CreateHosted(std::shared_ptr<TView> spView, const char* pszContainerId)
    {
        return CreateOnContainer(spView.get(), pszContainerId) ? spView : nullptr;
    }
    bool CreateOnContainer(ktvpokerlib::IKtvAppCommonUIView* pView, const char* pszContainerId);
    void ApplyWindowSize();
    void BuildLayout(const CKtvVariant& layout);
    int OnStageMessage(libzarn::IDisplayObject* pSender, int nId, const CKtvVariant& payload);
    int OnBroadcast(int nId, const CKtvVariant& payload);
    int OfferToHostedViews(libzarn::IDisplayObject* pSender, int nId, const CKtvVariant& payload);
    std::shared_ptr<ktvpokerlib::CKtvFullScreenMsgBox> FullScreenBox() const;
    void ShowTournament();
    void OpenBuyInPopup(const CKtvVariant& payload);
    void ShowLegendPopup(const CKtvVariant& payload);
    void ShowPriorityError(const CKtvVariant& payload);
    void QueueTextBox(const TKtvString<char>& strText);
    bool IsForThisTournament(const CKtvVariant& payload, bool bWhenAbsent) const;
    TKtvString<char> Localized(const char* pszKey) const;

    libzarn::CStage* m_pStage = nullptr;
    // Set once Initialize has set the stage and the ids: the window may deliver messages to the module before that
    // (it is registered when made), which it passes on without reading them.
    std::atomic<bool> m_bInitialized{false};
    // The same stage, watched: the modules manager releases it before a module someone still holds goes.
    std::weak_ptr<libzarn::IDisplayObject> m_wpStage;
    std::atomic<int64_t> m_llGameId{0};
    CKtvObject m_definitions;
    std::atomic<uint64_t> m_nTournamentId{0};
    std::string m_strDefinitionPath = DEFINITION_PATH;
    mutable std::recursive_mutex m_mutexQueue;
    float m_fMinLandscape = 4.0f / 3.0f;
    float m_fMaxLandscape = 20.0f / 9.0f;
    float m_fMinPortrait = 0.45f;
    float m_fMaxPortrait = 0.75f;
    std::shared_ptr<libzarn::CEventListener> m_spResizeListener;
    std::deque<SModalMessageBoxShowData> m_dequeMessageBoxes;
    // The front of the queue is on the box; set while it is, so that it is never shown twice.
    bool m_bFrontShown = false;
    std::shared_ptr<ktvpokerlib::CKtvFullScreenMsgBox> m_spFullScreenMsgBox;
    std::shared_ptr<CTalvekLobbyMttSpecific> m_spLobbyView;
    std::shared_ptr<CLobbyMttSpecificLegendView> m_spLegendPopup;
    std::shared_ptr<ktvpokerlib::CKtvPokerMttBuyInPopup> m_spBuyInPopup;
    std::shared_ptr<ktvpokerlib::IKtvPriorityErrorsBox> m_spPriorityErrorsBox;
    ktvpokerlib::IKtvPokerDBTournamentsDataTable* m_pTournaments = nullptr;
    libzarn::CLangLocalizer* m_pLocalizer = nullptr;

    static std::map<std::string, CKtvObject> ms_mapPreParsedRdfContent;
    static std::recursive_mutex ms_mutexRdfParse;
    static DefinitionParser ms_fnParser;
};
