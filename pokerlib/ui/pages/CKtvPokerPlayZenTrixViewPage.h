#pragma once
// The multiplier sit-and-go play page: the queues of a filter on a buy-in slider, the selected queue's prize, type,
// players, big wins, tickets and starting labels, Play (111286), and its promotion, theme and layout decorations.

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "pokerlib/app/PokerLibMessageIds.h"
#include "pokerlib/db/tables/lobby/IKtvPokerDBJPSNGAuxiliaryDataTable.h"
#include "pokerlib/db/tables/promotions/IKtvPokerDBDailySpecialsPromo.h"
#include "pokerlib/ui/controls/TKtvStageRecords.h"
#include "pokerlib/ui/pages/IKtvTabPagerPage.h"
#include "shared/text/TKtvString.h"
#include "shared/variant/CKtvObject.h"
#include "shared/variant/CKtvVariant.h"

namespace libzarn {
class CEventListener;
class CImage;
class IAnimation;
class ITextField;
} // namespace libzarn

namespace ktvpokerlib {

class CDigitalDigitCell;
class CKtvPokerCurrencyFormatter;
class CKtvPokerSNGQueueRecord;
class CSlider;
class IBingoPromotionProviderItem;
class IDailySpecialsPromotionProviderItem;
class IKtvAppGlobalThemeService;
class IKtvCommonDBAppConfigTable;
class IKtvCommonDBUserSettingsTable;
class IKtvPokerAppDB;
class IKtvPokerDBSNGQueuesTable;
class IKtvPokerDBTournamentTicketsTable;
class IKtvPokerGamesExclusionByJurisdictionHelperTable;
class IKtvPokerJurisdictionService;
class IKtvPokerTablesManager;
class IPromotionProviderItemZentrixPromo;
class IPromotionsHelperService;

class CKtvPokerPlayZenTrixViewPage : public IKtvTabPagerPage {
public:
    using Tags = std::vector<std::shared_ptr<CKtvVariant>>;
    using Game = std::pair<uint32_t, int64_t>;
    using AuxData = std::shared_ptr<const IKtvPokerDBJPSNGAuxiliaryDataTable::SJPSNGGameAuxiliaryData>;
    using DailyEvent = IKtvPokerDBDailySpecialsPromo::SKtvPokerDBDailySpecialsPromoEventRecord;

    static constexpr uint32_t NO_GAME = 4294967295u;
    static constexpr const char* QUEUE_TYPE = "JPSNG";
    static constexpr const char* APP_CONFIG_EXCLUDE_NON_DAILY = "zentrixExcludeNonDailySpecialsGamesOnPromoDays";
    static constexpr const char* LANG_MAX_TABLE_REACHED = "commom.notification.max_table_reached";
    static constexpr int32_t TABLE_TYPE_MULTIPLIER = 3;
    static constexpr int COUNTDOWN_INTERVAL_MS = 1000;
    // Indexed children looked up on one stage at most.
    static constexpr int MAX_INDEXED_CHILDREN = 64;

    static constexpr int ZRM_TIMER = 275;
    static constexpr int ZRM_LCLICK = 513;
    static constexpr int ZRM_LCLICK_END = 514;
    static constexpr int ZRM_MOUSE_LEAVE = 675;
    static constexpr int ZRM_MOUSE_OVER = 2304;
    static constexpr int ZRM_KTVPOKERLIB_JPSNG_QUEUE_UPDATED = 108697;
    static constexpr int ZRM_KTVPOKERLIB_JPSNG_AUX_DATA_UPDATED = 108698;
    static constexpr int ZRM_KTVPOKERLIB_TOURNAMENT_TICKETS_UPDATED = ktvpokerlib::ZRM_KTVPOKERLIB_TOURNAMENT_TICKETS_UPDATED;
    static constexpr int ZRM_KTVPOKERLIB_ZENTRIX_LAUNCH_PROMO_UPDATED = 108700;
    static constexpr int ZRM_KTVPOKERLIB_ZENTBOOST_PROMO_ASSETS_LOADED = 108734;
    static constexpr int ZRM_KTVPOKERLIB_BINGO_PROMO_UPDATED = 108740;
    static constexpr int ZRM_KTVPOKERLIB_JPSNG_QUEUES_BATCH_UPDATED = 108758;
    static constexpr int ZRM_KTVPOKERLIB_DAILY_SPECIALS_EVENTS_UPDATED = 109033;
    static constexpr int ZRM_KTVPOKERLIB_APP_THEME_ACTIVATED = 109037;
    static constexpr int ZRM_KTVPOKERLIB_APP_THEME_RESTARTED = 109038;
    static constexpr int ZRM_KTVPOKERLIB_REALITY_CHECK_COMPLIANCE_FAILED = 109101;
    static constexpr int ZRM_KTVPOKERLIB_TABLE_MODULE_READY = 109208;
    static constexpr int ZRM_KTVPOKERLIB_TABLE_MODULE_DESTROYED = 109209;
    static constexpr int ZRM_KTVPOKERLIB_PROMOTION_ACTIVE_STATUS_CHANGED = 111243;
    static constexpr int ZRM_KTVPOKERLIB_ZENTRIX_PLAY_PAGE_EVENT_1 = 111284;
    static constexpr int ZRM_KTVPOKERLIB_ZENTRIX_PLAY_PAGE_EVENT_2 = 111285;
    static constexpr int ZRM_KTVPOKERLIB_ZENTRIX_PLAY = 111286;
    static constexpr int ZRM_KTVPOKERLIB_ZENTRIX21_SELECTED_GAME = 112205;
    static constexpr int ZRM_KTVPOKERLIB_ZENTRIX21_BANNER_SHOWN = 112206;
    static constexpr int ZRM_KTVPOKERLIB_ZENTRIX21_BANNER_UPDATE = 112207;
    static constexpr int ZRM_KTVPOKERLIB_ZENTRIX_BUYIN_SLIDER_CHANGED = 112209;

    // The queues a fill lists: a game type and tags, both matching everything when empty.
    struct __SZentrixGameFilter__ {
        TKtvString<char> m_strGameType;
        Tags m_vecTags;
        bool operator==(const __SZentrixGameFilter__& other) const;
        bool operator!=(const __SZentrixGameFilter__& other) const { return !(*this == other); }
    };

    // The page's children on one stage; every pointer may be null (absent, or of another class). The root is
    // held weakly: the record counts as bound only while the root lives.
    struct __SDisplayObjectsSet__ {
        std::weak_ptr<libzarn::IDisplayObject> m_wpRoot;
        libzarn::IDisplayObject* m_pRoot = nullptr;
        libzarn::IDisplayObject* m_pButtonInfo = nullptr;
        libzarn::CImage* m_pLogotype = nullptr;
        libzarn::IDisplayObject* m_pSelectorContainer = nullptr;
        libzarn::ITextField* m_pPrizePoolValueText = nullptr;
        libzarn::ITextField* m_pBuyInValueText = nullptr;
        libzarn::ITextField* m_pMinBuyInValueText = nullptr;
        libzarn::IDisplayObject* m_pMinBuyInValueObject = nullptr;
        libzarn::ITextField* m_pMaxBuyInValueText = nullptr;
        libzarn::IDisplayObject* m_pMaxBuyInValueObject = nullptr;
        CSlider* m_pBuyInSlider = nullptr;
        libzarn::IAnimation* m_pBuyInChangedAnimation = nullptr;
        std::shared_ptr<libzarn::CEventListener> m_spSliderListener;
        libzarn::IDisplayObject* m_pMiniPromoContainer = nullptr;
        libzarn::CImage* m_pMiniPromoFrame = nullptr;
        libzarn::CImage* m_pMiniPromoImage = nullptr;
        libzarn::CImage* m_pMiniPromoImageHighlight = nullptr;
        std::vector<libzarn::IAnimation*> m_vecMiniPromoAnimations;
        libzarn::IDisplayObject* m_pExtraFeatureIndicator = nullptr;
        libzarn::IDisplayObject* m_pBingoPromoIndicator = nullptr;
        libzarn::IDisplayObject* m_pGameDataContainer = nullptr;
        std::vector<libzarn::ITextField*> m_vecWinnerDataTexts;
        std::vector<libzarn::IDisplayObject*> m_vecWinnerDataObjects;
        libzarn::IDisplayObject* m_pBigWinsLayout = nullptr;
        libzarn::IDisplayObject* m_pWinnersDataSublayout = nullptr;
        libzarn::IDisplayObject* m_pGameStartCountdownLayout = nullptr;
        std::vector<CDigitalDigitCell*> m_vecCountdownDigits;
        libzarn::IDisplayObject* m_pTicketsDataSublayout = nullptr;
        libzarn::IDisplayObject* m_pStartingLabelLayout = nullptr;
        std::vector<libzarn::IAnimation*> m_vecStartingLabelAnimations;
        libzarn::IDisplayObject* m_pButtonPlay = nullptr;
        libzarn::ITextField* m_pGameTypeText = nullptr;
        libzarn::ITextField* m_pPlayingPlayersText = nullptr;
        libzarn::IDisplayObject* m_pGameInfoLayout = nullptr;
        libzarn::IDisplayObject* m_pZentrixCounterLayout = nullptr;
        libzarn::IDisplayObject* m_pZentrixCounterBubbleButton = nullptr;
        std::vector<CDigitalDigitCell*> m_vecZentrixPromoDigits;
        libzarn::IDisplayObject* m_pWarningTextAnimation = nullptr;
        libzarn::ITextField* m_pWarningText = nullptr;
        libzarn::IDisplayObject* m_pInfoBubbleView = nullptr;
        std::vector<libzarn::IDisplayObject*> m_vecBoostPromoElements;
    };

    CKtvPokerPlayZenTrixViewPage();
    ~CKtvPokerPlayZenTrixViewPage() override;
    CKtvPokerPlayZenTrixViewPage(const CKtvPokerPlayZenTrixViewPage&) = delete;
    CKtvPokerPlayZenTrixViewPage& operator=(const CKtvPokerPlayZenTrixViewPage&) = delete;

    // IKtvTabPagerPage
    int OnMessage(libzarn::IDisplayObject* pTarget, int nId, const CKtvVariant& data) override;
    libzarn::IDisplayObject* GetPageContainerDispObject() override;
    const TKtvString<char>& GetPageTitle() override;
    // False without a container with an id on a stage, without definitions, or when created already; binds nothing.
    bool Create(const std::shared_ptr<libzarn::IDisplayObject>& container, CKtvObject* pDefinitions) override;
    bool GetVisible() const override { return m_bVisible; }
    // True when the state changed.
    bool Show(bool bShow) override;
    void OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation) override;
    void OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation, libzarn::IStage* pStage) override;

    virtual void SetCreationParams(const CKtvVariant& params);
    virtual void SetShowParams(const CKtvVariant& params);
    virtual void AssignObjects(libzarn::IStage* pStage, libzarn::IDevice::eDeviceOrientation eOrientation);
    virtual void AssignAdditionalObjects(libzarn::IStage* pStage, __SDisplayObjectsSet__* pSet);
    virtual __SDisplayObjectsSet__* CreateDisplayObjectsSet();
    virtual void OnAssignObjectsCompleted();
    virtual void OnPageBecomingVisible();
    virtual void OnPageBecomingHidden();
    // True when the list was rebuilt: only when the filter or the listed (id, buy-in) pairs changed.
    virtual bool FillGamesList(const __SZentrixGameFilter__& filter);
    virtual void UpdatePlayersLabel(uint32_t nPlaying);
    virtual void UpdateMinMaxBuyInlabels(int64_t nMin, int64_t nMax);
    virtual void UpdatePlayButtonEnablityBehavior();
    virtual void ShowWarningTextAnimation(bool bShow);
    virtual void UpdateSelectedGameValues(uint32_t nQueueId);
    virtual bool IsShowStartingLabelByBuyIn(int64_t nBuyIn) const;
    virtual void UpdateZentrixPromoGamesCounter(int32_t nCount);
    virtual void UpdatedThemedUILayoutObjects(int nOrientation);
    virtual void UpdateZentrixBoostPromoElements(int nOrientation);
    virtual bool GetZentrixBoostPromoActiveStatus();
    virtual void UpdateDailySpecialsPromoUI();
    virtual void UpdateDailySpecialsGameStartCountdown();
    virtual bool IsDailySpecialPromoGameHasToBeStarted();
    virtual void UpdateUIByTheAppTheme(int nOrientation);
    virtual void UpdateGameAvailabilityCounter();
    virtual void UpdateSubVariantElements(const CKtvPokerSNGQueueRecord& record, int nOrientation);
    // A slider position the player chose; a position of the game already selected changes nothing.
    virtual void OnMessageBuyInSliderValueChanged(int32_t nPosition);

    uint32_t GetSelectedGameId() const { return m_uSelectedGameId; }
    std::vector<Game> GetGames() const;
    bool IsDailySpecialsPromoPage() const { return m_bDailySpecialsPromoPage; }
    bool IsExcludingNonDailySpecialsGames() const { return m_bExcludeNonDailySpecialsGames; }
    bool IsBoostPromoActive() const { return m_bBoostPromoActive; }

    // "%02d%02d" of the whole hours and the minutes rounded up of the seconds left (60 minutes carry into an
    // hour); "0000" for none left.
    static TKtvString<char> CountdownText(int64_t nSecondsLeft);
    // The number right-aligned in a field of that many characters, cut to its first characters when longer.
    static std::string CounterText(int32_t nCount, size_t nCells);
    // The players label of a playing count.
    static const char* PlayersLabel(uint32_t nPlaying);
    // The first two "%d" (or "%i") of the text take the two numbers; nothing else of it is read as a format.
    static TKtvString<char> FormatTwoCounts(const TKtvString<char>& strText, int64_t nFirst, int64_t nSecond);

protected:
    __SDisplayObjectsSet__* m_pDisplayObjectsSet = nullptr;

private:
    void LookUpChildren(libzarn::IStage* pStage, __SDisplayObjectsSet__& set);
    bool IsBound() const;
    int OnTargetMessage(libzarn::IDisplayObject* pTarget, int nId, const CKtvVariant& data);
    void OnBroadcast(int nId, const CKtvVariant& data);
    void OnPress(libzarn::IDisplayObject* pTarget);
    void ShowInfoBubble(bool bShow);
    void PostToStage(int nId, const CKtvVariant& data);
    // Moves the slider from code: no change event reaches the page for it.
    void MoveSliderByCode(int64_t nPosition, bool bWithLimits, int64_t nMax);
    void SelectPosition(size_t nIndex, bool bPlayersChoice);
    std::vector<Game> ListGames(const __SZentrixGameFilter__& filter);
    void ShowListedGames(bool bSelect);
    void UpdateWinners(const AuxData& spAux);
    void UpdateMiniPromoBanner(bool bPromoActive, const AuxData& spAux);
    void ApplyBannerEntry(const CKtvVariant& entry);
    void UpdateSubLayouts(bool bWaiting, bool bShowStarting, bool bHasTickets);
    void ApplyPropertyList(const CKtvVariant* pList);
    void ApplyThemeSection(const TKtvString<char>& strThemeId, int nOrientation);
    void SetUpDailySpecials(const __SZentrixGameFilter__& filter);
    // The queue of "externalParams" selected; false when it is not there to select.
    bool Preselect();
    bool ReadExcludeSwitch(const __SZentrixGameFilter__& filter, bool bCurrent) const;
    std::shared_ptr<DailyEvent> DailyEventLocked() const;
    bool IsInDailyEventWindow(const DailyEvent& event) const;
    bool ReadLaunchPromo(uint32_t nQueueId, int32_t& nGamesLeft);
    void StopCountdownTimer();
    TKtvString<char> Euro(int64_t nAmount) const;
    int Orientation() const;

    TKtvString<char> m_strContainerId;
    TKtvString<char> m_strObjectsIdPrefix;
    std::atomic<libzarn::IStage*> m_pStage{nullptr};
    bool m_bVisible = false;
    bool m_bCreated = false;
    CKtvVariant m_varShowParams;
    CKtvVariant m_varCreationParams;
    TKtvString<char> m_strPageTitle;
    TKtvString<char> m_strPageContainerDefPrefix;
    TKtvString<char> m_strSettingsStoreKey;
    // A copy of the definitions given to Create: nothing points into the owner's object.
    CKtvObject m_definitions;
    TKtvStageRecords<__SDisplayObjectsSet__> m_mapDisplayObjectsSets;
    __SZentrixGameFilter__ m_gameFilter;
    int64_t m_nGamesCount = 4294967295LL;
    // A newly bound record takes the next fill whatever it lists.
    bool m_bRebuildPending = true;
    uint32_t m_uSelectedGameId = NO_GAME;
    std::shared_ptr<IKtvPokerAppDB> m_spAppDB;
    IKtvPokerDBSNGQueuesTable* m_pSNGQueuesTable = nullptr;
    IKtvCommonDBUserSettingsTable* m_pUserSettingsTable = nullptr;
    IKtvPokerDBJPSNGAuxiliaryDataTable* m_pJPSNGAuxDataTable = nullptr;
    IKtvPokerDBTournamentTicketsTable* m_pTournamentTicketsTable = nullptr;
    IKtvPokerGamesExclusionByJurisdictionHelperTable* m_pGamesExclusionTable = nullptr;
    IKtvCommonDBAppConfigTable* m_pAppConfigTable = nullptr;
    IPromotionProviderItemZentrixPromo* m_pZentrixPromoItem = nullptr;
    IBingoPromotionProviderItem* m_pBingoPromoItem = nullptr;
    std::shared_ptr<CKtvPokerCurrencyFormatter> m_pCurrencyFormatter;
    IKtvPokerTablesManager* m_pTablesManager = nullptr;
    IKtvPokerJurisdictionService* m_pJurisdictionService = nullptr;
    std::vector<Game> m_vecGames;
    CKtvVariant m_varPromoBannersData;
    CKtvVariant m_varPromoBannersDataConfigured;
    CKtvVariant m_varStartingLabelActiveBuyIns;
    mutable std::recursive_mutex m_mutexGames;
    bool m_bBoostPromoActive = false;
    bool m_bShowBoostThemeForExcludedMarkets = false;
    IPromotionsHelperService* m_pPromotionsHelperService = nullptr;
    bool m_bDailySpecialsPromoPage = false;
    IDailySpecialsPromotionProviderItem* m_pDailySpecialsItem = nullptr;
    std::weak_ptr<DailyEvent> m_wpDailySpecialsEvent;
    TKtvString<char> m_strAppThemeDataSectionId;
    TKtvString<char> m_strAppliedThemeId[2];
    IKtvAppGlobalThemeService* m_pAppGlobalThemeService = nullptr;
    bool m_bSelectedIsDailySpecialsGame = false;
    bool m_bExcludeNonDailySpecialsGames = false;
    // Set while the page itself moves the slider; the slider's listener then posts nothing.
    std::shared_ptr<std::atomic<bool>> m_spMovingSliderByCode = std::make_shared<std::atomic<bool>>(false);
};

} // namespace ktvpokerlib
