#pragma once
// The lobby's content area: shows one configured child view at a time, created on first need and kept, switched
// from the main menu or by framework messages; remembers the last main-menu view in the user settings.

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "framework/window/IWindowMessageCallback.h"
#include "pokerlib/ui/IKtvAppCommonUIView.h"
#include "shared/text/TKtvString.h"
#include "shared/variant/CKtvObject.h"
#include "shared/variant/CKtvVariant.h"

namespace libzarn {
class CLangLocalizer;
class CPagerStrip;
class IDisplayObject;
class IStage;
} // namespace libzarn

namespace ktvpokerlib {
class IKtvCommonDBUserSettingsTable;
class IKtvPokerValidUserStartupService;
} // namespace ktvpokerlib

class CLobbySDIContainerMainMenuDataProvider;
class ILobbySDIContainerChildView;

class CLobbySDIContainer : public ktvpokerlib::IKtvAppCommonUIView, public libzarn::IWindowMessageCallback {
public:
    enum eSupportedChildViewTypes : int32_t {
        SDI_CHILD_VIEW_ZENTRIX_GAMES = 1,
        SDI_CHILD_VIEW_CASH_GAMES = 2,
        SDI_CHILD_VIEW_SNG_GAMES = 3,
        SDI_CHILD_VIEW_MTT_GAMES = 4,
        SDI_CHILD_VIEW_VORTAN20_GAMES = 5,
        SDI_CHILD_VIEW_PROFILE_LOYALTY_FR = 6,
        SDI_CHILD_VIEW_PROFILE_GAME_LAB = 7,
        SDI_CHILD_VIEW_BONUS_SHOP = 8,
        SDI_CHILD_VIEW_TICKETS = 9,
        SDI_CHILD_VIEW_PROMOTIONS = 10,
        SDI_CHILD_VIEW_CASINO_LOBBY = 11,
        SDI_CHILD_VIEW_SETTINGS = 12,
        SDI_CHILD_VIEW_IDENTITY_CREATE = 13,
        SDI_CHILD_VIEW_PLAYTHROUGH_BONUS = 14,
        SDI_CHILD_VIEW_DASHBOARD = 15,
        SDI_CHILD_VIEW_PROMO_PACKAGE = 16,
    };

    // Framework messages.
    static constexpr int ZRM_ITEM_SELECTED_CLICKED = 4098;
    static constexpr int ZRM_LANGUAGE_CHANGED = 4108;
    static constexpr int ZRM_KTVPOKERLIB_LOBBY_SHOW_CHILD_VIEW = 110197;
    static constexpr int GM_KTVPOKER_SDI_CONTAINER_EVENT = 210267;
    static constexpr int GM_KTVPOKER_SDI_CONTAINER_CHILD_CHANGED = 210268;
    static constexpr int GM_KTVPOKER_SDI_CONTAINER_SHOWN = 210301;
    static constexpr int GM_KTVPOKER_SDI_CONTAINER_HIDDEN = 210302;
    static constexpr int GM_KTVPOKER_SDI_CONTAINER_CHILD_VIEW_SHOWN = 210303;
    static constexpr int GM_KTVPOKER_SDI_CONTAINER_MAIN_MENU_VIEW_CHANGED = 210305;
    static constexpr int GM_KTVPOKER_SDI_CONTAINER_CHILD_VIEW_CHANGED = 210306;

    // The start-up parameter that names the main-menu view to open first, and its longest stored form.
    static constexpr const char* STARTUP_PARAM_TARGET_LOBBY_PAGE = "targetLobbyPage";
    static constexpr size_t MAX_TARGET_LOBBY_PAGE_BYTES = 64;

    using ChildViewFactory = std::function<std::unique_ptr<ILobbySDIContainerChildView>()>;
    // The class created for a view type (1 to 16); a null factory clears the type. Types without a factory give
    // no view. Process-wide: the classes join as they exist; tests register their own.
    static void RegisterChildViewFactory(int32_t nType, ChildViewFactory fnFactory);
    // Back to the classes that exist.
    static void ResetChildViewFactories();
    static bool HasChildViewFactory(int32_t nType);

    // One configured child view.
    struct __SChildViewData__ {
        int32_t nIndex = -1;
        int32_t nViewType = 0;
        bool bAvailableInMainMenu = false;
        TKtvString<char> strMenuTitleLangId;
        TKtvString<char> strSettingsStoreValue;
        bool aBannerVisible[2] = {false, false};
        bool aAvatarVisible[2] = {true, true};
        int32_t nAvatarPlacementSet = 0;
        std::vector<int32_t> vecMessagesToClose;
        CKtvVariant varCreationParams;
        CKtvVariant varShowParams;
        CKtvVariant varPendingShowParams;
    };

    CLobbySDIContainer();
    ~CLobbySDIContainer() override;
    CLobbySDIContainer(const CLobbySDIContainer&) = delete;
    CLobbySDIContainer& operator=(const CLobbySDIContainer&) = delete;

    bool Create(const std::shared_ptr<libzarn::IDisplayObject>& spContainer, CKtvObject* pDefinitions) override;
    bool GetVisible() const override;
    bool Show(bool bShow) override;
    void OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation) override;
    void OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation, libzarn::IStage* pStage) override;
    int OnMessage(libzarn::IDisplayObject* pSender, int nMessageId, const CKtvVariant& payload) override;

    // True without a current view; else the current view's flag for the device orientation.
    virtual bool ShouldBannerBeShownForTheCurrentView();
    virtual bool ShouldAvatarBeShownForTheCurrentView();
    // 0 without a current view.
    virtual int GetAvatarPlacementSetValueForTheCurrentView() const;
    virtual void AssignObjects(libzarn::IStage* pStage);
    virtual bool IsValidChildViewType(int32_t nType) const;
    virtual bool IsAvailableChildViewType(int32_t nType, const __SChildViewData__** ppEntry = nullptr) const;
    virtual void SetupAvailableChildViews();
    virtual void RefreshAvailableChildViews();
    virtual std::unique_ptr<ILobbySDIContainerChildView> CreateNewChildViewInstance(const __SChildViewData__& entry);
    virtual void ShowOrSelectChildViewByType(int32_t nType, const CKtvVariant& showParams, bool bForcedReshow);
    virtual bool ShowChildView(int32_t nType);
    // -1 when nothing is stored or the stored text names no available main-menu view.
    virtual int GetMainMenuLastVisitedChildViewTypeFromSettings();
    virtual void StoreMainMenuLastVisitedChildViewTypeInSettings(int32_t nType);
    virtual void SetupMainMenuExtraTouchArea(const __SChildViewData__& entry);

    // What the main-menu provider and tests read. Positions are main-menu positions.
    int GetMainMenuCount() const;
    const __SChildViewData__* GetMainMenuEntry(int nPosition) const;
    int32_t GetCurrentChildViewType() const;
    ILobbySDIContainerChildView* GetCreatedChildView(int32_t nType) const;
    std::shared_ptr<CLobbySDIContainerMainMenuDataProvider> GetMainMenuDataProvider() const { return m_spProvider; }

protected:
    struct __SDisplayObjectsSet__ {
        std::shared_ptr<libzarn::IDisplayObject> spRoot;
        std::shared_ptr<libzarn::IDisplayObject> spMainMenuContainer;
        std::shared_ptr<libzarn::IDisplayObject> spMainMenu;
        libzarn::CPagerStrip* pMainMenu = nullptr;
        std::shared_ptr<libzarn::IDisplayObject> spPageView;
    };
    struct STouchArea {
        bool bValid = false;
        float fOriginalHeight = 0.0f;
        float fOriginalTopMargin = 0.0f;
        float fExtendedHeight = 0.0f;
        float fExtendedTopMargin = 0.0f;
    };

    void ReadConfiguration(const CKtvVariant& block, CKtvObject* pDefinitions);
    static __SChildViewData__ ReadEntry(int32_t nIndex, int32_t nType, const CKtvVariant& entry);
    void ClearAvailable();
    int32_t FirstMainMenuType() const;
    int32_t LastVisitedOrFirstType();
    // A close id of the current view: back to the last visited main-menu view (or the first one); with none to go
    // back to, the view is closed and the area shows no view, as before it opened.
    void CloseCurrentChildView();
    void ApplyLaunchParameter();
    bool IsValidUserStartupActive() const;
    static CKtvVariant MergedShowParams(__SChildViewData__& entry);
    void Post(int nMessageId, const CKtvVariant& payload = CKtvVariant());
    void NotifyProvider();
    int HandleOwnMessages(libzarn::IDisplayObject* pSender, int nMessageId, const CKtvVariant& payload, bool& bDone);
    // Closes the current view when the message is one of its close ids; under the stage lock, which changes the
    // current view and the lists.
    void CloseCurrentChildViewOn(int nMessageId);
    int OfferToChildren(libzarn::IDisplayObject* pSender, int nMessageId, const CKtvVariant& payload);
    static int DeviceOrientationIndex();

    TKtvString<char> m_strContainerId;
    libzarn::IStage* m_pStage = nullptr;
    // Tells the destructor whether the stage still exists: the lobby may release it first.
    std::weak_ptr<libzarn::IStage> m_wpStage;
    std::atomic<bool> m_bVisible{false}; // written under the stage lock; a message's first check reads it without
    CKtvObject* m_pDefinitions = nullptr;
    CKtvVariant m_varSupportedViews;
    std::shared_ptr<CLobbySDIContainerMainMenuDataProvider> m_spProvider;
    TKtvString<char> m_strSettingsKey;
    std::vector<__SChildViewData__> m_vecAvailable;
    std::map<int32_t, std::unique_ptr<ILobbySDIContainerChildView>> m_mapCreated;
    mutable std::recursive_mutex m_mutexChildren;
    std::vector<int32_t> m_vecRefreshIds;
    // Every "messagesToShow" id of the configuration, whatever the filters say.
    std::vector<int32_t> m_vecAllShowIds;
    std::vector<size_t> m_vecMainMenu;
    std::map<int32_t, int32_t> m_mapMessageToType;
    std::map<libzarn::IStage*, __SDisplayObjectsSet__> m_mapObjects;
    __SDisplayObjectsSet__* m_pObjects = nullptr;
    ILobbySDIContainerChildView* m_pCurrentView = nullptr;
    int32_t m_nCurrentType = -1;
    bool m_bCurrentInMainMenu = false;
    int32_t m_nPendingType = -1;
    STouchArea m_aTouchArea[2];
    ktvpokerlib::IKtvCommonDBUserSettingsTable* m_pUserSettings = nullptr;
    ktvpokerlib::IKtvPokerValidUserStartupService* m_pValidUserStartup = nullptr;
    libzarn::CLangLocalizer* m_pLocalizer = nullptr;
    bool m_bLaunchParameterPending = true;
};
