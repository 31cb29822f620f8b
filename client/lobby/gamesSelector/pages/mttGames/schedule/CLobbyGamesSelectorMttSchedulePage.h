#pragma once
// The tournament schedule sub-page: sortable header columns over a list of tournaments with one expanded row, a
// favourites star per row and optional filter and legend views; it paces the list's background rebuilds while shown
// and turns the player's clicks into lobby messages, server requests and list calls.

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "client/lobby/gamesSelector/ILobbyGameSelectorSubPage.h"
#include "client/lobby/gamesSelector/pages/mttGames/schedule/ILobbyGamesSelectorMttScheduleOwner.h"
#include "shared/text/TKtvString.h"
#include "shared/variant/CKtvVariant.h"

class CKtvObject;
class CLobbyGamesSelectorMttListDataProvider;
class CLobbyGamesSelectorMttScheduleFilterView;
class CLobbyGamesSelectorMttScheduleLegendView;

namespace libzarn {
class CEventListener;
class CImage;
class CListView;
class IAnimateable;
class IEvent;
class IStage;
} // namespace libzarn

namespace ktvpokerlib {
class IKtvCommonDBUserSettingsTable;
class IKtvPokerDBPlayerProfileTable;
} // namespace ktvpokerlib

class CLobbyGamesSelectorMttSchedulePage : public ILobbyGameSelectorSubPage,
                                           public ILobbyGamesSelectorMttScheduleOwner {
public:
    static constexpr const char* SETTINGS_KEY_USER_FAVORITES_TOURNAMENTS_LIST = "userFavoritesMTTList";
    static constexpr const char* SETTINGS_KEY_TIME_ZONE_OFFSET = "timeZoneOffset";
    static constexpr const char* BUTTON_LOBBY_ID = "mttScheduleExpandedRowButtonLobby";
    static constexpr const char* BUTTON_REGISTER_ID = "mttScheduleExpandedRowButtonRegister";
    static constexpr const char* BUTTON_UNREGISTER_ID = "mttScheduleExpandedRowButtonUnregister";
    static constexpr const char* BUTTON_OPEN_TABLE_ID = "mttScheduleExpandedRowButtonOpenTable";
    static constexpr int SORT_KEYS_COUNT = 6;
    static constexpr long long FIRST_REFRESH_DELAY_MS = 2000;
    static constexpr long long NEXT_REFRESH_DELAY_MS = 10000;

    static constexpr int MESSAGE_CONSUMED = 0;
    static constexpr int MESSAGE_PASSED_ON = -1;
    static constexpr int ZRM_LCLICK_END = 514;
    static constexpr int ZRM_ITEM_SELECTED_CLICKED = 4098;
    static constexpr int ZRM_LANGUAGE_CHANGED = 4108;
    static constexpr int ZRM_KTVPOKERLIB_GLOBAL_USER_SETTINGS_UPDATED = 108694;
    static constexpr int ZRM_KTVPOKERLIB_TOURNAMENT_PLAYER_ADDED = 108715;
    static constexpr int ZRM_KTVPOKERLIB_TOURNAMENT_PLAYER_ADD_FAILED = 108716;
    static constexpr int ZRM_KTVPOKERLIB_TOURNAMENT_PLAYER_REMOVED = 108717;
    static constexpr int ZRM_KTVPOKERLIB_TOURNAMENT_PLAYER_REMOVE_FAILED = 108718;
    static constexpr int ZRM_KTVPOKERLIB_TOURNAMENT_CANCELLED = 108720;
    static constexpr int ZRM_KTVPOKERLIB_XMPP_USER_DISCONNECTED = 108992;
    static constexpr int ZRM_KTVPOKERLIB_OPEN_TOURNAMENT_LOBBY = 110206;
    static constexpr int ZRM_KTVPOKERLIB_MTT_SCHEDULE_FILTER = 110250;
    static constexpr int ZRM_KTVPOKERLIB_LOBBY_STAGES_SHOWN = 111200;
    static constexpr int ZRM_KTVPOKERLIB_MTT_BUYIN_POPUP_SHOW = 111274;
    static constexpr int ZRM_KTVPOKERLIB_MTT_BUYIN_POPUP_RESULT = 111275;
    static constexpr int GM_KTVPOKER_MTT_SCHEDULE_REFRESH_REQUEST = 210209;
    static constexpr int GM_KTVPOKER_MTT_SCHEDULE_DATA_REFRESHED = 210210;
    static constexpr int GM_KTVPOKER_MTT_SCHEDULE_FILTER_CHANGED = 210211;
    static constexpr int GM_KTVPOKER_MTT_LOBBY_VIEW_SHOWN = 210221;
    static constexpr int GM_KTVPOKER_MTT_LOBBY_VIEW_HIDDEN = 210222;
    static constexpr int GM_KTVPOKER_MTT_SCHEDULE_FAVORITE_ADDED = 210243;
    static constexpr int GM_KTVPOKER_MTT_SCHEDULE_ROW_CLICKED = 210244;
    static constexpr int GM_KTVPOKER_MTT_SCHEDULE_PAGE_HIDDEN = 210258;

    struct __SDisplayObjectsSet__ {
        virtual ~__SDisplayObjectsSet__() = default;
        std::shared_ptr<libzarn::IDisplayObject> spRoot;
        std::vector<std::shared_ptr<libzarn::IDisplayObject>> vecHeaderColumns;
        std::vector<std::shared_ptr<libzarn::CImage>> vecSortIndicators;
        std::shared_ptr<libzarn::CListView> spListView;
        std::shared_ptr<libzarn::IDisplayObject> spListScrollBar;
    };

    // Looks the user settings and player profile tables up; no favourites.
    CLobbyGamesSelectorMttSchedulePage();
    ~CLobbyGamesSelectorMttSchedulePage() override;
    CLobbyGamesSelectorMttSchedulePage(const CLobbyGamesSelectorMttSchedulePage&) = delete;
    CLobbyGamesSelectorMttSchedulePage& operator=(const CLobbyGamesSelectorMttSchedulePage&) = delete;

    int OnMessage(libzarn::IDisplayObject* pSender, int nMessageId, const CKtvVariant& payload) override;
    libzarn::IDisplayObject* GetPageContainerDispObject() override;
    const TKtvString<char>& GetPageTitle() override { return m_strEmpty; }
    const TKtvString<char>& GetPageThumbnail() override { return m_strEmpty; }
    void SetCreationParams(const CKtvVariant& params) override;
    void SetShowParams(const CKtvVariant& params) override;
    bool IsBannersCarouselAvailable() override { return false; }
    void ShowBannersCarousel(bool) override {}
    // False without container, definitions, the container's id, "pageContainerDefPrefix" or
    // "listViewDataProviderPrefix", when created before, or when the list provider does not initialise.
    bool Create(const std::shared_ptr<libzarn::IDisplayObject>& spContainer, CKtvObject* pDefinitions) override;
    bool GetVisible() const override { return m_bVisible.load(); }
    // False when already in that state or without a stage.
    bool Show(bool bShow) override;
    void OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation) override;
    void OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation, libzarn::IStage* pStage) override;

    // The tree of the stage: the one built before, else one built from the orientation's definition.
    virtual void AssignObjects(libzarn::IStage* pStage, libzarn::IDevice::eDeviceOrientation eOrientation);
    // The refresh call's end (on the juggler's thread): posts the refresh request while shown.
    virtual void OnTournamentDataUpdatedTimerFunc();
    virtual void OnAppPauseEventHandler(libzarn::IEvent* pEvent);
    virtual void OnAppResumeEventHandler(libzarn::IEvent* pEvent);
    // Selects the column and shows its indicator; false without columns or for an index out of range.
    virtual bool SetupSortByColumn(size_t nIndex);
    // The first column whose "sortByInternalValue" is the value, else 0.
    virtual size_t GetSortByColumnIndexByInternalValue(int nValue);
    // "externalFilterSetupData" of the value to the filter view; whether the key was there.
    virtual bool ApplyExternalFilterData(const CKtvVariant& params);

    // What the list provider reads of its page: the stage (it locks it and posts to it), the favourites (decimal
    // template ids to true; read and copied only under the stage lock) and the shown state.
    libzarn::IStage* GetScheduleStage() override;
    const CKtvVariant& GetScheduleFavorites() override { return m_varFavorites; }
    bool IsScheduleShown() override { return m_bVisible.load(); }

    std::shared_ptr<CLobbyGamesSelectorMttListDataProvider> GetListDataProvider() const { return m_spProvider; }
    CLobbyGamesSelectorMttScheduleFilterView* GetFilterView() const { return m_pFilterView; }
    CLobbyGamesSelectorMttScheduleLegendView* GetLegendView() const { return m_pLegendView; }
    __SDisplayObjectsSet__* GetCurrentDisplaySet() const { return m_pCurrentSet; }
    const TKtvString<char>& GetObjectIdPrefix() const { return m_strIdPrefix; }
    bool IsListActive() const { return m_bListActive; }
    bool IsLobbyViewOpen() const { return m_bLobbyViewOpen; }
    bool IsRegistrationPending() const { return m_bRegistrationPending; }
    bool IsUnregistrationPending() const { return m_bUnregistrationPending; }
    bool IsRefreshPending() const;
    bool IsAscending() const { return m_bAscending; }
    size_t GetSortColumnIndex() const { return m_nSortColumnIndex; }
    int GetSortInternalValue() const { return m_nSortInternalValue; }
    int GetShowMessageId() const { return m_nShowMessageId; }
    int GetHideMessageId() const { return m_nHideMessageId; }

private:
    // The refresh call's handle and the page it calls back, shared with the call so that a call running out on
    // the juggler's thread after the page is gone does nothing.
    struct SRefreshCallTarget {
        std::mutex mutex;
        CLobbyGamesSelectorMttSchedulePage* pPage = nullptr;
    };

    // Creation and the trees (CLobbyGamesSelectorMttSchedulePage.cpp).
    void BuildSet(libzarn::IStage* pStage, const CKtvVariant& definition);
    void FindSetObjects(libzarn::IStage* pStage, __SDisplayObjectsSet__& set);
    void CreateFilterViewSafe(libzarn::IStage* pStage);
    void CreateLegendViewSafe(libzarn::IStage* pStage, const std::shared_ptr<libzarn::IDisplayObject>& spRoot);
    void ShowPage();
    void HidePage();
    void ShowProvider(libzarn::IDevice::eDeviceOrientation eOrientation);
    // No row of the list stays expanded.
    void CollapseExpandedRow();
    void ReadShowParams();
    void LoadFavorites();
    void StoreFavorites();
    void AddBossListeners(bool bAdd);
    void FocusList();
    void SetIndicator(size_t nIndex, bool bVisible);
    void ResetSort();

    // Messages (CLobbyGamesSelectorMttSchedulePageMessages.cpp).
    int HandleShownMessage(libzarn::IDisplayObject* pSender, int nMessageId, const CKtvVariant& payload);
    int HandleRecordMessage(int nMessageId, const CKtvVariant& payload);
    int HandleListMessage(int nMessageId, const CKtvVariant& payload);
    bool HandleClick(libzarn::IDisplayObject* pSender);
    bool HandleHeaderClick(libzarn::IDisplayObject* pSender);
    void OpenTournamentLobby();
    void RequestRegistration();
    void RequestUnregistration();
    void RequestTableOfTournament();
    void ToggleFavorite(libzarn::IDisplayObject* pSender);
    void ExpandRow(const CKtvVariant& payload);
    void OnDataRefreshed(const CKtvVariant& payload);
    void OnRefreshRequest();
    // Shown with the lobby's stages and not paused: rebuilds are paced.
    bool IsListRefreshing() const;
    void OnFilterChanged(const CKtvVariant& payload);
    void OnLobbyStagesShown(const CKtvVariant& payload);
    void OnPageHiddenReturned();
    void UpdateRecordAndNotify(uint64_t nTournamentId);
    void NotifyList();
    // Schedules the refresh call unless one is pending.
    void ScheduleRefresh(long long llDelayMs);
    void CancelRefresh();

    TKtvString<char> m_strContainerId;
    TKtvString<char> m_strIdPrefix;
    libzarn::IStage* m_pStage = nullptr;
    std::atomic<bool> m_bVisible{false};
    bool m_bListActive = false;
    // Set by the pause (on whichever thread announces it), cleared by the resume and by hiding.
    std::atomic<bool> m_bPaused{false};
    CKtvObject* m_pDefinitions = nullptr;
    TKtvString<char> m_strDefPrefix;
    CKtvVariant m_varShowParams;
    CKtvVariant m_varCreationParams;
    int m_nShowMessageId = 0;
    int m_nHideMessageId = 0;
    bool m_bLobbyViewOpen = false;
    CKtvVariant m_varFavorites;
    bool m_bAscending = true;
    size_t m_nSortColumnIndex = 0;
    int m_nSortInternalValue = 0;
    std::map<libzarn::IStage*, std::unique_ptr<__SDisplayObjectsSet__>> m_mapSets;
    __SDisplayObjectsSet__* m_pCurrentSet = nullptr;
    std::shared_ptr<CLobbyGamesSelectorMttListDataProvider> m_spProvider;
    mutable std::mutex m_mutexRefresh;
    std::shared_ptr<libzarn::IAnimateable> m_spRefreshCall;
    std::shared_ptr<SRefreshCallTarget> m_spRefreshTarget;
    CLobbyGamesSelectorMttScheduleFilterView* m_pFilterView = nullptr;
    CLobbyGamesSelectorMttScheduleLegendView* m_pLegendView = nullptr;
    bool m_bRegistrationPending = false;
    bool m_bUnregistrationPending = false;
    ktvpokerlib::IKtvCommonDBUserSettingsTable* m_pUserSettings = nullptr;
    ktvpokerlib::IKtvPokerDBPlayerProfileTable* m_pPlayerProfile = nullptr;
    std::shared_ptr<libzarn::CEventListener> m_spPauseListener;
    std::shared_ptr<libzarn::CEventListener> m_spResumeListener;
    bool m_bListenersAdded = false;
    int m_nSavedTopPosition = -1;
    TKtvString<char> m_strEmpty;
};
