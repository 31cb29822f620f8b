#pragma once
// The levelled cash play sub-page: one stake of the format at a time as a carousel (description, buy-in, players,
// tickets, high scores, a daily-specials countdown holding play until its start) with a play button asking the lobby
// for the table, the banners carousel, an info bubble, the bingo indicator, the Game Lab entry and the ambient loop.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "client/lobby/gamesSelector/CLobbyGamesSelectorAmbientSound.h"
#include "client/lobby/gamesSelector/ILobbyGameSelectorSubPage.h"
#include "pokerlib/db/tables/lobby/IKtvPokerDBCashGamesTable.h"
#include "pokerlib/db/tables/promotions/IKtvPokerDBDailySpecialsPromo.h"
#include "shared/text/TKtvString.h"
#include "shared/variant/CKtvVariant.h"

class CKtvObject;

namespace libzarn {
class CEventListener;
class CLangLocalizer;
class CPageIndicator;
class IEvent;
class IStage;
class ITextField;
} // namespace libzarn

namespace ktvpokerlib {
class CDigitalDigitCell;
class CKtvInfoBubbleCtrl;
class CKtvPokerCurrencyFormatter;
class CKtvPokerLobbyPromoBannersCarousel;
class IBingoPromotionProviderItem;
class IDailySpecialsPromotionProviderItem;
class IKtvCommonDBUserSettingsTable;
class IKtvPokerDBCashGamesTicketsTable;
class IKtvPokerGamesExclusionByJurisdictionHelperTable;
class IKtvPokerJurisdictionService;
class IKtvPokerSoundsManager;
class IKtvPokerTablesManager;
class IPromotionsHelperService;
} // namespace ktvpokerlib

class CLobbyGameSelectorVortan20PlaySubPage : public ILobbyGameSelectorSubPage {
public:
    static constexpr int ZRM_TIMER = 275;
    static constexpr int ZRM_LCLICK_END = 514;
    static constexpr int ZRM_PAGE_CHANGED = 4105;
    static constexpr int ZRM_KTVPOKERLIB_CASH_GAMES_LIST_UPDATED = 108713;
    static constexpr int ZRM_KTVPOKERLIB_CASH_GAMES_POOL_COUNTS_UPDATED = 108714;
    static constexpr int ZRM_KTVPOKERLIB_BINGO_PROMO_UPDATED = 108740;
    static constexpr int ZRM_KTVPOKERLIB_DAILY_SPECIALS_EVENTS_UPDATED = 109033;
    static constexpr int ZRM_KTVPOKERLIB_CASH_GAMES_TOP_SCORES_UPDATED = 109040;
    static constexpr int ZRM_KTVPOKERLIB_SOUND_SETTINGS_UPDATED = 109104;
    static constexpr int ZRM_KTVPOKERLIB_CASH_GAME_TICKETS_UPDATED = 109217;
    static constexpr int ZRM_KTVPOKERLIB_LOBBY_SHOW_CHILD_VIEW = 110197;
    static constexpr int ZRM_KTVPOKERLIB_ACTIVE_GAME_MODULE_CHANGED = 110211;
    static constexpr int ZRM_KTVPOKERLIB_OPEN_GAME_LAB = 110277;
    static constexpr int ZRM_KTVPOKERLIB_SELECT_VORTAN20_GAME = 110303;
    static constexpr int MESSAGE_CONSUMED = 0;
    static constexpr int MESSAGE_NOT_CONSUMED = -1;

    // The values the stake buttons pass to SelectStake.
    static constexpr int32_t NEXT_STAKE_STEP = -1;
    static constexpr int32_t PREVIOUS_STAKE_STEP = -2;
    static constexpr long long COUNTDOWN_INTERVAL_MS = 1000;
    static constexpr size_t COUNTDOWN_DIGITS_COUNT = 4;
    static constexpr int INFO_BUBBLE_TEXT_ID = 1;
    // Indexed children looked up on one stage at most.
    static constexpr int MAX_INDEXED_CHILDREN = 64;
    static constexpr const char* AMBIENT_SOUND_FEATURE = "vortan20";
    static constexpr const char* AMBIENT_SOUND_ID = "vortan20_lobby_ambient";
    static constexpr const char* CAROUSEL_CONTAINER_ID = "lobbyPromoBannersCarouselContainer";
    static constexpr const char* GAME_DATA_FORMAT = "%s %s - %s (%s-%s)";
    static constexpr const char* HIGH_SCORE_FORMAT = "%d. %s";

    using CashGameRecord = ktvpokerlib::__SCashGameDBTableRecord__;
    using ThemedData = std::map<int64_t, std::shared_ptr<CKtvVariant>>;
    using EventRecordShared = ktvpokerlib::IKtvPokerDBDailySpecialsPromo::SKtvPokerDBDailySpecialsPromoEventRecord;

    // The objects of one stage's tree; any of them may be missing.
    struct __SDisplayObjectsSet__ {
        virtual ~__SDisplayObjectsSet__() = default;
        std::shared_ptr<libzarn::IDisplayObject> spRoot;
        std::shared_ptr<libzarn::IDisplayObject> spButtonStakePrev;
        std::shared_ptr<libzarn::IDisplayObject> spButtonStakeNext;
        std::shared_ptr<libzarn::IDisplayObject> spButtonExtendedAreaStakePrev;
        std::shared_ptr<libzarn::IDisplayObject> spButtonExtendedAreaStakeNext;
        std::shared_ptr<libzarn::IDisplayObject> spTextGameData;
        std::shared_ptr<libzarn::IDisplayObject> spTextBuyInValue;
        std::shared_ptr<libzarn::IDisplayObject> spTextPlayersCount;
        std::shared_ptr<libzarn::CPageIndicator> spPageIndicator;
        std::shared_ptr<libzarn::IDisplayObject> spTicketIndicator;
        std::shared_ptr<libzarn::IDisplayObject> spContainerHighScores;
        std::shared_ptr<libzarn::IDisplayObject> spBingoPromoIndicator;
        std::shared_ptr<libzarn::IDisplayObject> spContainerGameLab;
        std::shared_ptr<libzarn::IDisplayObject> spButtonPlay;
        std::shared_ptr<libzarn::IDisplayObject> spInfoBubbleView;
        std::shared_ptr<libzarn::IDisplayObject> spGameStartCountdownLayout;
        std::vector<std::shared_ptr<ktvpokerlib::CDigitalDigitCell>> vecCountdownDigits;
        std::vector<std::shared_ptr<libzarn::IDisplayObject>> vecHighScoreTexts;
    };

    // Looks up the tables, services, promotion items, sounds manager and localizer.
    CLobbyGameSelectorVortan20PlaySubPage();
    // Stops the loop; deletes the carousel, the info bubble and the trees' records.
    ~CLobbyGameSelectorVortan20PlaySubPage() override;
    CLobbyGameSelectorVortan20PlaySubPage(const CLobbyGameSelectorVortan20PlaySubPage&) = delete;
    CLobbyGameSelectorVortan20PlaySubPage& operator=(const CLobbyGameSelectorVortan20PlaySubPage&) = delete;

    int OnMessage(libzarn::IDisplayObject* pSender, int nMessageId, const CKtvVariant& payload) override;
    libzarn::IDisplayObject* GetPageContainerDispObject() override;
    const TKtvString<char>& GetPageTitle() override { return m_strEmpty; }
    const TKtvString<char>& GetPageThumbnail() override { return m_strEmpty; }
    void SetCreationParams(const CKtvVariant& params) override;
    void SetShowParams(const CKtvVariant& params) override;
    bool IsBannersCarouselAvailable() override;
    void ShowBannersCarousel(bool bShow) override;
    bool Create(const std::shared_ptr<libzarn::IDisplayObject>& container, CKtvObject* pDefinitions) override;
    bool GetVisible() const override { return m_bVisible; }
    // True when the state changed.
    bool Show(bool bShow) override;
    void OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation) override;
    void OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation, libzarn::IStage* pStage) override;

    virtual void AssignObjects(libzarn::IStage* pStage, libzarn::IDevice::eDeviceOrientation eOrientation);
    virtual std::unique_ptr<__SDisplayObjectsSet__> CreateDisplayObjectsSet();
    virtual void CreateBannersCarouselObjectSafe();
    virtual void FillGamesList();
    virtual void UpdateSelectedGameValues();
    // The record given, else the selected game's.
    virtual void UpdatePlayersCounter(const CashGameRecord* pRecord);
    virtual void UpdateTicketIndicator();
    virtual void UpdatePlayButtonEnablityBehavior();
    virtual void UpdateStakeSelectionButtons();
    // The record given, else the game counting down; without a record the play button is decided again.
    virtual void UpdateDailySpecialsPromoUI(const CashGameRecord* pRecord);
    virtual void UpdateDailySpecialsGameStartCountdown();
    // 0 or more: that stake; NEXT_STAKE_STEP the next; any other negative value the previous one.
    virtual void SelectStake(int32_t nIndex);
    // False while a daily-specials countdown runs.
    virtual bool GetPlayButtonEnableStatusByAdditionalConditions();
    virtual void UpdateHighScoresList();
    virtual void UpdateBingoPromoIndicator(const CashGameRecord* pRecord);
    virtual void OnInfoBubbleRequestUserDefinedTextEvent(libzarn::IEvent* pEvent);
    virtual void StartAmbientSound();
    virtual void StopAmbientSound();

    // "stakesThemedData": the entries whose key is a whole decimal int64 (others are skipped), by that amount.
    static ThemedData ParseStakesThemedData(const CKtvVariant* pData);
    // The entry of the buy-in: its own key, else the greatest key below it, else the first; null when empty.
    static std::shared_ptr<CKtvVariant> ChooseThemedEntry(const ThemedData& data, int64_t llBuyIn);
    // Whether the text is a whole decimal int64 (an optional '-' and digits only), and its value.
    static bool ParseWholeDecimal(const std::string& strText, int64_t& llOut);

    // What tests read.
    uint32_t GetSelectedGameId() const { return m_uSelectedGameId; }
    int32_t GetSelectedIndex() const { return m_nSelectedIndex; }
    int32_t GetGamesCount() const { return m_nGamesCount; }
    const std::vector<CashGameRecord>& GetGames() const { return m_vecGames; }
    uint32_t GetCountdownGameId() const { return m_uCountdownGameId; }
    int64_t GetAmbientSoundHandle() const { return m_ambientSound.GetHandle(); }
    int32_t GetPlayMessageId() const { return m_nPlayMessageId; }
    const ThemedData& GetStakesThemedData() const { return m_mapStakesThemedData; }
    __SDisplayObjectsSet__* GetCurrentDisplaySet() const { return m_pCurrentSet; }
    bool HasInfoBubble() const { return m_pInfoBubble != nullptr; }
    bool HasBannersCarousel() const { return m_pCarousel != nullptr; }
    libzarn::IStage* Stage() const { return m_pStage; }

private:
    void BuildSet(libzarn::IStage* pStage, const CKtvVariant& definition);
    void FindObjects(libzarn::IStage* pStage, __SDisplayObjectsSet__& set);
    void CreateInfoBubbleSafe(__SDisplayObjectsSet__& set);
    void ShowPage(bool bShow);
    void ReadShowParams();
    int HandleSenderMessage(libzarn::IDisplayObject* pSender, int nMessageId, const CKtvVariant& payload);
    void HandleBroadcast(int nMessageId, const CKtvVariant& payload);
    void HandleSelectGame(const CKtvVariant& payload);
    void PostPlay();
    bool IsOneOf(libzarn::IDisplayObject* pSender, const std::shared_ptr<libzarn::IDisplayObject>& spA,
                 const std::shared_ptr<libzarn::IDisplayObject>& spB) const;
    // Selects the game at the position (its id), or none for a position out of range.
    void SelectIndex(int32_t nIndex);
    void StoreSelectedId();
    void ApplyThemedData(const CashGameRecord& record);
    void ShowStakeTexts(const CashGameRecord& record);
    void ShowCountdown(bool bRunning);
    void ShowCountdownDigits(int64_t llSecondsLeft);
    const CashGameRecord* SelectedGame() const;
    bool IsTodaysPromotionGame(uint32_t uId) const;
    void FillBubbleText(const CKtvVariant& target, TKtvString<char>& strText) const;
    TKtvString<char> Localized(const TKtvString<char>& strKey) const;
    TKtvString<char> Money(int64_t llAmount) const;
    int Orientation() const;

    TKtvString<char> m_strEmpty;
    TKtvString<char> m_strContainerId;
    TKtvString<char> m_strObjectIdPrefix;
    libzarn::IStage* m_pStage = nullptr;
    bool m_bVisible = false;
    CKtvVariant m_varShowParams;
    CKtvVariant m_varCreationParams;
    TKtvString<char> m_strPageContainerDefPrefix;
    TKtvString<char> m_strSettingsStoreKey;
    CKtvObject* m_pDefinitions = nullptr;
    ThemedData m_mapStakesThemedData;
    int32_t m_nPlayMessageId = 0;
    CKtvVariant m_varPlayMessageParam;
    // A copy of the show data's "gameTypeFilter": it stays valid whatever show data comes later.
    CKtvVariant m_varGameTypeFilter;
    bool m_bHasGameTypeFilter = false;
    uint32_t m_uSelectedGameId = 0;
    int32_t m_nGamesCount = 0;
    int32_t m_nSelectedIndex = -1;
    std::vector<CashGameRecord> m_vecGames;
    ktvpokerlib::IKtvPokerDBCashGamesTable* m_pCashGames = nullptr;
    ktvpokerlib::IKtvPokerDBCashGamesTicketsTable* m_pCashTickets = nullptr;
    ktvpokerlib::IKtvCommonDBUserSettingsTable* m_pUserSettings = nullptr;
    ktvpokerlib::IKtvPokerGamesExclusionByJurisdictionHelperTable* m_pGamesExclusion = nullptr;
    std::shared_ptr<ktvpokerlib::CKtvPokerCurrencyFormatter> m_spCurrencyFormatter;
    ktvpokerlib::IKtvPokerTablesManager* m_pTablesManager = nullptr;
    ktvpokerlib::IKtvPokerJurisdictionService* m_pJurisdiction = nullptr;
    libzarn::CLangLocalizer* m_pLocalizer = nullptr;
    ktvpokerlib::IDailySpecialsPromotionProviderItem* m_pDailySpecials = nullptr;
    ktvpokerlib::IPromotionsHelperService* m_pPromotions = nullptr;
    uint32_t m_uCountdownGameId = 0;
    // The sounds manager and the loop's handle.
    CLobbyGamesSelectorAmbientSound m_ambientSound;
    std::map<libzarn::IStage*, std::unique_ptr<__SDisplayObjectsSet__>> m_mapSets;
    __SDisplayObjectsSet__* m_pCurrentSet = nullptr;
    ktvpokerlib::CKtvPokerLobbyPromoBannersCarousel* m_pCarousel = nullptr;
    ktvpokerlib::CKtvInfoBubbleCtrl* m_pInfoBubble = nullptr;
    std::shared_ptr<libzarn::CEventListener> m_spInfoBubbleListener;
    ktvpokerlib::IBingoPromotionProviderItem* m_pBingo = nullptr;
};
