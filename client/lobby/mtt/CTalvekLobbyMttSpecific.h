/*
 * Declares a message-driven view whose state is a tournament id, a local record and one set of
 * display objects per stage. Messages enter through OnMessage, with separate private handlers for
 * broadcasts, targeted messages and input. The public update methods work on the stored record and
 * the current object set, so both have to be in place before a panel can show anything meaningful.
 * Bursts of updates are gathered by a debounce flag. The players sort is kept in static storage
 * shared by all instances, so it outlives a single view.
 */
#pragma once
// The details view of one multi-table tournament: keeps its own copy of the tournament record, fills the static
// and dynamic panels from it, hosts the players and blinds lists, and follows the tournament while shown.

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "client/lobby/mtt/ITalvekLobbyMttSpecificListOwner.h"
#include "framework/window/IWindowMessageCallback.h"
#include "pokerlib/ui/IKtvAppCommonUIView.h"
#include "shared/variant/CKtvVariant.h"

// Forward declarations are enough here because the header holds these types only through pointers
// and smart pointers. Code that calls into them has to include their full definitions.
class CTalvekLobbyMttSpecificBlindsListDataProvider;
class CTalvekLobbyMttSpecificPlayersListDataProvider;
class CTalvekLobbyMttSpecificMyVisitedTournamentsView;
class IDetachedSpecificMttLobbyService;

namespace libzarn {
class CAssetsManager;
class CEventListener;
class CLangLocalizer;
class IDisplayObject;
class IStage;
class ITextField;
} // namespace libzarn

namespace ktvpokerlib {
class CCachedAssetsLoadingHelper;
class CKtvPokerCurrencyFormatter;
class IKtvCommonDBUserSettingsTable;
class IKtvPokerDBBalanceTable;
class IKtvPokerDBPlayerProfileTable;
class IKtvPokerDBTournamentTicketsTable;
class IKtvPokerDBTournamentsDataTable;
class IKtvPokerTextureServices;
class IKtvPokerTableHUDService;
class IKtvPokerTokenData;
class IKtvPokerTournamentMonitorService;
} // namespace ktvpokerlib

class CTalvekLobbyMttSpecific : public libzarn::IWindowMessageCallback,
                                public ktvpokerlib::IKtvAppCommonUIView,
                                public ITalvekLobbyMttSpecificListOwner {
public:
    // Every id reaches the view through the single nId argument of OnMessage, so the values must
    // stay distinct or two messages could not be told apart. The list isn't sorted by value: 4099
    // follows 111274, so search the whole list before adding a number.
    static constexpr int ZRM_TIMER = 275;
    static constexpr int ZRM_LCLICK = 513;
    static constexpr int ZRM_LCLICK_END = 514;
    static constexpr int ZRM_MOUSE_LEAVE = 675;
    static constexpr int ZRM_MOUSE_OVER = 2304;
    static constexpr int ZRM_ITEM_SELECTED_CLICKED = 4098;
    static constexpr int ZRM_KTVPOKERLIB_OPEN_TOURNAMENT_LOBBY = 110206;
    static constexpr int ZRM_KTVPOKERLIB_MTT_SCHEDULE_FILTER = 110250;
    static constexpr int GM_KTVPOKER_OPEN_DETACHED_TOURNAMENT_LOBBY = 210226;
    static constexpr int GM_KTVPOKER_MTT_LOBBY_LEGEND_POPUP_SHOW = 210280;
    static constexpr int GM_KTVPOKER_MTT_LOBBY_LEGEND_POPUP_HIDE = 210281;
    static constexpr int ZRM_KTVPOKERLIB_MTT_REGISTRATION_POPUP_SHOW = 111274;
    static constexpr int ZRM_ASSETS_LOAD_COMPLETED = 4099;
    static constexpr int ZRM_ASSETS_LOAD_CANCELED = 4100;
    static constexpr int ZRM_LANGUAGE_CHANGED = 4108;
    static constexpr int ZRM_KTVPOKERLIB_CACHED_ASSETS_LOADING_DONE = 108193;
    static constexpr int ZRM_KTVPOKERLIB_GLOBAL_USER_SETTINGS_UPDATED = 108694;
    static constexpr int ZRM_KTVPOKERLIB_TOURNAMENT_PLAYER_ADDED = 108715;
    static constexpr int ZRM_KTVPOKERLIB_TOURNAMENT_PLAYER_REMOVED = 108717;
    static constexpr int ZRM_KTVPOKERLIB_TOURNAMENT_CANCELLED = 108720;
    static constexpr int ZRM_KTVPOKERLIB_TOURNAMENT_HERO_DATA_UPDATED = 108722;
    static constexpr int ZRM_KTVPOKERLIB_XMPP_USER_DISCONNECTED = 108992;
    static constexpr int ZRM_KTVPOKERLIB_HUD_NOTES_UPDATED = 109107;
    static constexpr int GM_KTVPOKER_MTT_LOBBY_VIEW_SHOWN = 210221;
    static constexpr int GM_KTVPOKER_MTT_LOBBY_VIEW_HIDDEN = 210222;
    static constexpr int GM_KTVPOKER_MTT_LOBBY_DATA_UPDATED = 210223;
    static constexpr int GM_KTVPOKER_MTT_LOBBY_TOURNAMENT_SET = 210224;
    static constexpr int GM_KTVPOKER_VISITED_TOURNAMENTS_EVENT = 210225;
    // Length of the window in which record updates are merged. With 500 ms, updates at 0, 120 and
    // 430 ms share the window opened by the first one and lead to one refresh on its tick, not
    // three.
    static constexpr int REFRESH_DEBOUNCE_MS = 500;
    // Separate from the debounce length although both are 500 now, so the blinds countdown can be
    // retuned without changing how updates are merged.
    static constexpr int NEXT_BLINDS_TICK_MS = 500;
    // Initial value of m_nCountdownThreshold, in effect until something assigns another one.
    static constexpr uint64_t DEFAULT_COUNTDOWN_THRESHOLD = 3600;
    static constexpr size_t MIN_PICTURE_URL_LENGTH = 13;
    static constexpr const char* CONFIG_ENTRY = "defMttSpecificLobbyViewConfig";
    static constexpr const char* BOUNTIES_ITEM_CONFIG_ENTRY = "defMttSpecificLobbyViewBountiesItemConfig";

    // Numbering starts at 1, so 0 is not a tab. SelectTabPage and m_nCurrentTab use plain int,
    // which means the compiler won't reject a value outside 1 to 3.
    enum eListBoxTabPageTypes { TAB_PLAYERS = 1, TAB_BLINDS = 2, TAB_BOUNTIES = 3 };

    // The view's display objects by id suffix after the container id; the root is the container itself.
    enum eObject : size_t {
        // The enumerators double as indices into __SDisplayObjectsSet__::objects, from OBJ_ROOT at
        // 0 up to the last one before OBJ_COUNT. A new object must go before OBJ_COUNT, which then
        // grows the array by itself, and it needs its own suffix in ObjectSuffix. Inserting in the
        // middle shifts every later index.
        OBJ_ROOT, OBJ_BUTTON_CLOSE, OBJ_CONTAINER_VISITED, OBJ_TOUR_NAME, OBJ_GAME_TYPE, OBJ_BUY_IN, OBJ_BUY_IN_RAKE,
        OBJ_RUNNING_LABEL, OBJ_RUNNING_VALUE, OBJ_TIME_LABEL, OBJ_TIME_VALUE, OBJ_BUTTON_REGISTER,
        OBJ_BUTTON_UNREGISTER, OBJ_BUTTON_OPEN_TABLE, OBJ_BUTTON_NEW_WINDOW, OBJ_PHASE_TEXT, OBJ_PHASE_CONTAINER,
        OBJ_PICTURE, OBJ_PRIZE_LABEL, OBJ_PRIZE_VALUE, OBJ_PRIZE_DETAILED, OBJ_STATUS_ICONS, OBJ_TWITCH, OBJ_PROMO,
        OBJ_TEXAS, OBJ_OMAHA, OBJ_REBUY_ADDON_CONTAINER, OBJ_REBUY_ADDON_TEXT, OBJ_FEATURE1, OBJ_FEATURE2,
        OBJ_BOUNTY_ICON, OBJ_BOUNTY_JPPKO_ICON, OBJ_ESTIMATE_CONTAINER, OBJ_ESTIMATE_TEXT, OBJ_SEATS,
        OBJ_STARTING_STACK, OBJ_LEVEL_UP_TIME, OBJ_LATE_REG_LEVELS, OBJ_PLAYERS_MIN_MAX, OBJ_REBUY, OBJ_ADDON,
        OBJ_REBUY_ADDON_LEVELS, OBJ_BOUNTY_LABEL, OBJ_BOUNTY_VALUE, OBJ_ENDS_AFTER_LEVEL, OBJ_PHASE2_STARTS,
        OBJ_C_STARTING_STACK, OBJ_C_LATE_REG_LEVELS, OBJ_C_PLAYERS_MIN_MAX, OBJ_C_REBUY, OBJ_C_ADDON,
        OBJ_C_REBUY_ADDON_LEVELS, OBJ_C_BOUNTY, OBJ_C_ENDS_AFTER_LEVEL, OBJ_C_PHASE2_STARTS, OBJ_RANK,
        OBJ_REBUYS_DONE, OBJ_CURRENT_LEVEL, OBJ_ADDONS_DONE, OBJ_NEXT_BLINDS, OBJ_CURRENT_BLINDS, OBJ_PAY_JUMP,
        OBJ_NEXT_BREAK, OBJ_TABLES_COUNT, OBJ_FIRST_PRIZE, OBJ_CHIPS_IN_PLAY, OBJ_STACK_MAX, OBJ_STACK_AVG,
        OBJ_STACK_MIN, OBJ_BUTTON_LEGEND, OBJ_DESCRIPTION, OBJ_READ_MORE, OBJ_TAB_BUTTON_PLAYERS,
        OBJ_TAB_BUTTON_BLINDS, OBJ_TAB_BUTTON_BOUNTIES, OBJ_TAB_PLAYERS, OBJ_TAB_BLINDS, OBJ_TAB_BOUNTIES,
        OBJ_EYE_COLUMN, OBJ_EYE_ICON, OBJ_HERO_ROW, OBJ_HEADER_LEVEL, OBJ_HEADER_BOUNTY, OBJ_HEADER_PROJECTION,
        OBJ_HEADER_CHIPS, OBJ_HEADER_CHIPS_TEXT, OBJ_LIST_BLINDS, OBJ_LIST_BLINDS_SCROLL, OBJ_LIST_PLAYERS,
        OBJ_LIST_PLAYERS_SCROLL, OBJ_COUNT
    };

    // Handles of one entry in the bounties tab. They are shared pointers, so the entry keeps its
    // objects alive even if the stage lets go of them.
    struct __SBountiesTabItemDisplayObjectsSet__ {
        std::shared_ptr<libzarn::IDisplayObject> spItem;
        std::shared_ptr<libzarn::IDisplayObject> spAvatar;
        std::shared_ptr<libzarn::IDisplayObject> spPlayersOnLevel;
    };
    // Everything bound for one stage. Sets are kept apart per stage in m_mapObjectsSets, so
    // switching stages means repointing m_pCurrentSet rather than overwriting handles.
    struct __SDisplayObjectsSet__ {
        // Slots start out null and stay so until bound, so a lookup may find nothing for an object
        // that a layout lacks.
        std::array<std::shared_ptr<libzarn::IDisplayObject>, OBJ_COUNT> objects;
        // The set holds a reference to its listeners, so they live at least as long as the set
        // does.
        std::shared_ptr<libzarn::CEventListener> spStatusIconsListener;
        std::shared_ptr<libzarn::CEventListener> spReadMoreListener;
        std::vector<std::shared_ptr<libzarn::IDisplayObject>> vecSortableColumns;
        std::vector<std::shared_ptr<libzarn::IDisplayObject>> vecSortIndicators;
        std::vector<__SBountiesTabItemDisplayObjectsSet__> vecBountiesItems;
    };

    // The id suffix of each object ("" for the root).
    static const char* ObjectSuffix(eObject eWhich);

    CTalvekLobbyMttSpecific();
    // Must be defined in a source file that sees the full types of
    // CTalvekLobbyMttSpecificMyVisitedTournamentsView and CCachedAssetsLoadingHelper. Both are
    // owned through unique_ptr but only declared here, and deleting an incomplete type through
    // unique_ptr doesn't compile.
    ~CTalvekLobbyMttSpecific() override;
    // A copy could not work: m_pCurrentSet points into a set owned by this object's own map, and
    // the visited view and picture loader have a single owner.
    CTalvekLobbyMttSpecific(const CTalvekLobbyMttSpecific&) = delete;
    CTalvekLobbyMttSpecific& operator=(const CTalvekLobbyMttSpecific&) = delete;

    // 0 consumed, -1 passed on.
    int OnMessage(libzarn::IDisplayObject* pSender, int nId, const CKtvVariant& payload) override;
    bool Create(const std::shared_ptr<libzarn::IDisplayObject>& container, CKtvObject* pDefinitions) override;
    // Reports the view's own flag and does not ask the display objects, so the flag has to change
    // together with what is on screen.
    bool GetVisible() const override { return m_bVisible; }
    // False when nothing changed: same state, no stage, or showing without a tournament.
    bool Show(bool bShow) override;
    void OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation) override;
    void OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation, libzarn::IStage* pStage) override;

    // The steps from here on are virtual, so a subclass can replace one. Called from this class's
    // constructor or destructor, they would still run this class's version.
    virtual void SetTournamentId(uint64_t nTournamentId);
    // Only the address is stored. The view doesn't own the parent, so whoever sets it must keep it
    // alive or set another one, possibly null, before it goes.
    virtual void SetParentView(libzarn::IDisplayObject* pParent) { m_pParentView = pParent; }
    virtual void SetUseInDetachedMode(bool bDetached);
    virtual void AssignObjects(libzarn::IStage* pStage, int nOrientation);
    virtual void UpdateLocalizedCache();
    // Refresh the local record before calling the UI updates. They draw from the stored copy, so
    // in the reverse order the panels would show the previous state.
    virtual void UpdateTournamentDataStore();
    virtual void UpdateStaticUI();
    virtual void UpdateDynamicUI();
    virtual void SetupJpPkoAvatarTextures();
    virtual void UpdateActionButtons();
    virtual void UpdateNextBlindsUI();
    virtual void RefreshBlindsListData();
    virtual void RefreshPlayersListData();
    virtual void UpdateTournamentImage();
    virtual void UpdatePlayerHeroModeUI();
    virtual void ResetUIToInitialState();
    virtual void UpdateBountiesTabUI();
    virtual void SelectTabPage(int nTab);
    // Takes the record as an argument and answers through the two output strings, so the status
    // text can be worked out for a record other than the stored one.
    virtual void GetTournamentStatusValues(const CKtvVariant& record, TKtvString<char>& strLabel,
                                           TKtvString<char>& strValue);
    virtual bool BuildPrizeForPositionString(int nPosition, TKtvString<char>& strOut);
    virtual void SubscribeForDataUpdateMessage();
    virtual void OnReadMoreLinkTouched(libzarn::IDisplayObject* pTouched);
    virtual void OnStatusIconsContainerTouched(libzarn::IDisplayObject* pTouched);
    virtual bool SetupTournamentSpecificTexture();
    virtual bool SetupSortByColumn(int nColumn);
    virtual void HideCurrentSortIndicator();
    // Bridges two numberings: m_nSortValue is the internal sort value, m_nSortColumn the position
    // of a header. The cache remembers only the sort value and direction, so a restored sort needs
    // this translation before its header can be marked.
    virtual int GetSortByColumnIndexByInternalValue(int nSortValue);
    virtual uint64_t GetBountyValueFromTourData();
    virtual bool IsTourJpPko();
    virtual void ResetBountiesTabItemsUI();

    // Forgets the players sort of every tournament.
    static void ResetViewCachedData();
    // The players sort remembered for the tournament, if any.
    static bool GetCachedSort(uint64_t nTournamentId, std::pair<int, bool>& sortOut);
    // Static, so all views share what is stored. After CacheSort(42, 3, false), any instance
    // asking GetCachedSort for 42 gets the pair 3 and false, until another CacheSort for 42 or
    // ResetViewCachedData.
    static void CacheSort(uint64_t nTournamentId, int nSortValue, bool bAscending);

    // Answers the lists hosted by this view. The stage is null until one is assigned, and it is
    // borrowed, so a caller should ask again rather than keep it.
    libzarn::IStage* GetListOwnerStage() override { return m_pStage; }
    bool IsListOwnerTournamentEnded() override { return m_bTournamentEnded; }

    uint64_t GetTournamentId() const { return m_nTournamentId; }
    uint64_t GetSubscribedTournamentId() const { return m_nSubscribedId; }
    // Returns a reference to the live store. Its content changes with the next refresh, so copy a
    // value that must survive one.
    const CKtvVariant& GetDataStore() const { return m_dataStore; }
    int GetHeroPosition() const { return m_nHeroPosition; }
    bool HasPhaseTwoTarget() const { return m_bHasPhaseTwoTarget; }
    bool IsPhaseTwo() const { return m_bIsPhaseTwo; }
    uint64_t GetCountdownThreshold() const { return m_nCountdownThreshold; }
    int GetSortValue() const { return m_nSortValue; }
    bool GetAscending() const { return m_bAscending; }
    int GetCurrentTab() const { return m_nCurrentTab; }
    bool IsDetached() const { return m_bDetached; }
    const std::string& GetPictureTextureId() const { return m_strPictureTextureId; }
    bool IsPictureLoading() const { return m_bPictureLoading; }
    // Null until a set has been chosen. The pointer leads into storage owned by m_mapObjectsSets
    // and is valid only while that entry exists.
    const __SDisplayObjectsSet__* GetCurrentSet() const { return m_pCurrentSet; }
    libzarn::IDisplayObject* Object(eObject eWhich) const;
    const std::shared_ptr<CTalvekLobbyMttSpecificBlindsListDataProvider>& GetBlindsProvider() const
    {
        return m_spBlindsProvider;
    }
    const std::shared_ptr<CTalvekLobbyMttSpecificPlayersListDataProvider>& GetPlayersProvider() const
    {
        return m_spPlayersProvider;
    }

    // A picture's texture id: a hash of the whole URL followed by its file name, so pictures of the same name
    // under different URLs never share a texture.
    static std::string PictureTextureId(const std::string& strUrl);
    // The link under the partner id of an "extraLinks" entry (a map, or a text holding a JSON object); empty when
    // absent or not an https link.
    static TKtvString<char> ReadPartnerLink(const CKtvVariant* pEntry, const TKtvString<char>& strPartnerId);
    // amount / rate truncated toward zero; false when the rate is not finite and above 0 or the result does not
    // fit a signed 64-bit amount.
    static bool ConvertToNative(int64_t llAmount, double dRate, int64_t& llOut);

private:
    // Gives this class access to the private members, so renaming or retyping one may require a
    // change there too.
    friend class CTalvekLobbyMttSpecificTestAccess;

    void ReadConfiguration(CKtvObject* pDefinitions);
    void CreateProviders(CKtvObject* pDefinitions);
    void ReadTimeZoneOffset();
    void ReadHeroAndPhases(const CKtvVariant& record);
    void SetupBlindsProvider();
    void LeaveTournament();
    void ReleasePicture(std::string& strRemovedOut);
    void RemoveTexture(const std::string& strTextureId);
    void AttachLists(bool bAttach, int nOrientation);
    void StartNextBlindsTimer(bool bStart);
    void Post(int nId, const CKtvVariant& payload = CKtvVariant());
    void OnRefresh();
    void OnRecordChanged();
    bool HasDataStore() const;
    void UpdateTournamentDataStoreAndFirstStaticUI();
    void OnPictureCompleted();
    // Gets no sender, unlike the two handlers below, so a broadcast can be judged only by its id
    // and payload.
    int OnBroadcast(int nId, const CKtvVariant& payload);
    int OnTargeted(libzarn::IDisplayObject* pSender, int nId, const CKtvVariant& payload);
    int OnInput(libzarn::IDisplayObject* pSender, int nId, const CKtvVariant& payload);
    // The buttons that act on the tournament or the player (Actions.cpp); -1 for any other input.
    int OnActionInput(libzarn::IDisplayObject* pSender, int nId, const CKtvVariant& payload);
    void OnPlayerRowClicked(int nRow);
    void ToggleHeroEyeMode();
    void OnPhaseActionClicked();
    void UpdateHeroRow(bool bEyeMode);
    void OnSortColumnClicked(int nColumn);
    void BindObjects(__SDisplayObjectsSet__& set, libzarn::IStage* pStage, int nOrientation);
    void BindListeners(__SDisplayObjectsSet__& set);
    libzarn::ITextField* Text(eObject eWhich) const;
    void SetText(eObject eWhich, const TKtvString<char>& strText) const;
    void SetShown(eObject eWhich, bool bShown) const;
    TKtvString<char> LocalizedText(const char* pszKey) const;
    TKtvString<char> ConfiguredText(const CKtvVariant* pKey) const;
    TKtvString<char> DateText(int64_t llTimestamp) const;
    // Static, so it can't read m_nTimeZoneOffset: any shift to local time must already be in the
    // timestamp passed in. DateText is a member and has access to the offset and the month names.
    static TKtvString<char> ClockText(int64_t llTimestamp);
    void UpdateStatusLines();
    void UpdateBuyIn();
    void UpdateBuyInBreakdown(int64_t llBuyIn);
    void UpdatePhaseAction();
    void UpdatePrizePool();
    void UpdateDataFirstGroup();
    void UpdateDataRebuyAddon();
    void UpdateDataBountyOrPhase();
    void UpdateLevelUpTime();
    void UpdateDataRunningGroup();
    void UpdateDataStacks();
    void UpdatePlayersHeader();
    void UpdateLinksAndIcons();
    void UpdateFeatureIcons();
    void UpdateEstimate();
    void OpenLink(const TKtvString<char>& strUrl) const;
    TKtvString<char> Link(const char* pszKind) const;

    std::string m_strContainerId;
    libzarn::IDisplayObject* m_pParentView = nullptr;
    libzarn::IStage* m_pStage = nullptr;
    bool m_bVisible = false;
    uint64_t m_nTournamentId = 0;
    // The id whose update broadcast and pulling the view holds; released only by this id.
    uint64_t m_nSubscribedId = 0;
    CKtvVariant m_dataStore;
    uint64_t m_nCountdownThreshold = DEFAULT_COUNTDOWN_THRESHOLD;
    // Starts at -1, so 0 must not be taken for the initial state.
    int32_t m_nHeroPosition = -1;
    int32_t m_nTimeZoneOffset = 0;
    bool m_bBlindsRowChanged = false;
    bool m_bTournamentEnded = false;
    bool m_bPictureLoading = false;
    // Stored rather than recomputed. Once the record carries another URL, PictureTextureId yields
    // a different id, and the old texture could no longer be named for removal.
    std::string m_strPictureTextureId;
    // The address of the last download, and of the one that brought no picture (asked again after a switch).
    std::string m_strRequestedPictureUrl;
    std::string m_strFailedPictureUrl;
    bool m_bDetached = false;
    bool m_bDesktop = true;
    int32_t m_nLastPlayedLevel = 0;
    bool m_bHasPhaseTwoTarget = false;
    bool m_bIsPhaseTwo = false;
    int64_t m_llTargetTournament = 0;
    // This pointer and the ones after it are borrowed and null until assigned. They remain valid
    // only while the variants they point to exist, so replacing the owner of those variants means
    // assigning them again.
    const CKtvVariant* m_pLangOpenPhase2Lobby = nullptr;
    const CKtvVariant* m_pLangShowPhase1s = nullptr;
    const CKtvVariant* m_pPhase1ScheduleTags = nullptr;
    const CKtvVariant* m_pLangPrizePoolDefault = nullptr;
    const CKtvVariant* m_pLangPrizePoolEstimated = nullptr;
    const CKtvVariant* m_pLangBountyDefault = nullptr;
    const CKtvVariant* m_pLangBountyAverageStarting = nullptr;
    const CKtvVariant* m_pLangBountyEstimated = nullptr;
    bool m_bAscending = true;
    int m_nSortColumn = 0;
    int32_t m_nSortValue = 0;
    // Indexes m_arrStatusTextures. Keep TEX_COUNT last, since it sets the array's size.
    enum eStatusTexture { TEX_FLIP, TEX_HYPER, TEX_QUALIFIER, TEX_SLOW, TEX_TURBO, TEX_PHASED, TEX_COUNT };
    std::array<std::string, TEX_COUNT> m_arrStatusTextures;
    enum eCachedText {
        TXT_REG_STARTS_IN, TXT_REG_STARTS, TXT_START_TIME, TXT_LATE_REG_ENDS, TXT_ENDED, TXT_REG_CLOSED, TXT_HOURS,
        TXT_MINUTES, TXT_FREEROLL, TXT_COUNT
    };
    // Texts held ready by eCachedText index. They don't follow a language change on their own and
    // must be fetched again through UpdateLocalizedCache.
    std::array<TKtvString<char>, TXT_COUNT> m_arrTexts;
    // Valid indices are 0 to 11, so a calendar month counted from 1 has to be lowered by one:
    // month 12 is read at index 11.
    std::array<TKtvString<char>, 12> m_arrMonths;
    // Keyed by stage address without owning the stage. Each set sits behind a unique_ptr and so
    // keeps its address when the map grows, which is what lets m_pCurrentSet stay valid. Erasing
    // the current stage's entry requires resetting that pointer as well.
    std::map<libzarn::IStage*, std::unique_ptr<__SDisplayObjectsSet__>> m_mapObjectsSets;
    __SDisplayObjectsSet__* m_pCurrentSet = nullptr;
    std::shared_ptr<CTalvekLobbyMttSpecificBlindsListDataProvider> m_spBlindsProvider;
    std::shared_ptr<CTalvekLobbyMttSpecificPlayersListDataProvider> m_spPlayersProvider;
    std::unique_ptr<CTalvekLobbyMttSpecificMyVisitedTournamentsView> m_upVisitedView;
    const CKtvVariant* m_pBountiesItemConfig = nullptr;
    int32_t m_nFirstJpPkoAvatarId = 7000;
    TKtvString<char> m_strPartnerId;
    // The raw service and table pointers below are not owned and start as null. They must be
    // obtained before use, and the view must not delete them.
    ktvpokerlib::IKtvPokerDBTournamentTicketsTable* m_pTickets = nullptr;
    ktvpokerlib::IKtvPokerDBTournamentsDataTable* m_pTournaments = nullptr;
    ktvpokerlib::IKtvPokerDBPlayerProfileTable* m_pProfile = nullptr;
    ktvpokerlib::IKtvCommonDBUserSettingsTable* m_pUserSettings = nullptr;
    ktvpokerlib::IKtvPokerDBBalanceTable* m_pBalance = nullptr;
    ktvpokerlib::IKtvPokerTokenData* m_pTokenData = nullptr;
    ktvpokerlib::IKtvPokerTournamentMonitorService* m_pMonitor = nullptr;
    IDetachedSpecificMttLobbyService* m_pDetachedService = nullptr;
    ktvpokerlib::IKtvPokerTableHUDService* m_pHudService = nullptr;
    ktvpokerlib::IKtvPokerTextureServices* m_pTextureServices = nullptr;
    std::shared_ptr<ktvpokerlib::CKtvPokerCurrencyFormatter> m_spFormatter;
    libzarn::CLangLocalizer* m_pLocalizer = nullptr;
    libzarn::CAssetsManager* m_pAssetsManager = nullptr;
    // Members are destroyed in reverse order of declaration, so the loader goes before the
    // providers and the object sets. Moving it above them would let it outlive what it is declared
    // after.
    std::unique_ptr<ktvpokerlib::CCachedAssetsLoadingHelper> m_upPictureLoader;
    int m_nCurrentTab = TAB_PLAYERS;
    bool m_bRestoreAvatarKeeping = false;
    // The debounce window: set at the first update of a window, cleared by its tick.
    bool m_bRefreshPending = false;

    // Maps a tournament id to its sort value and ascending flag. It is shared by all instances, so
    // every access has to hold ms_mutexPlayersListSortData.
    static std::map<uint64_t, std::pair<int32_t, bool>> ms_mapCachedPlayersListSortParametersPerTour;
    // Recursive, so a thread that already holds it can enter another function that locks it. With
    // a plain mutex, such a nested call would block on itself.
    static std::recursive_mutex ms_mutexPlayersListSortData;
};
