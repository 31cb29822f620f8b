#pragma once
// The cash games play sub-page: the cash games of its filter in a list in its theme colour, the selected game's
// type, stakes, buy-in and players beside it, and today's daily-specials promotion of that game: the leader and a
// countdown to the event's start (play stays off until then) and an info button whose bubble names the event times.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "client/lobby/gamesSelector/CLobbyGameSelectorGenericPlaySubPage.h"
#include "pokerlib/services/promotions/IDailySpecialsPromotionProviderItem.h"

namespace ktvpokerlib {
class CDigitalDigitCell;
class IKtvPokerDBCashGamesTable;
class IPromotionsHelperService;
struct __SCashGameDBTableRecord__;
} // namespace ktvpokerlib

class CLobbyGameSelectorCashGamesPlaySubPage : public CLobbyGameSelectorGenericPlaySubPage {
public:
    static constexpr int ZRM_TIMER = 275;
    static constexpr int ZRM_KTVPOKERLIB_DAILY_SPECIALS_EVENTS_UPDATED = 109033;
    static constexpr int ZRM_KTVPOKERLIB_DAILY_SPECIALS_CURRENT_LEADER_UPDATED = 109036;
    static constexpr int ZRM_KTVPOKERLIB_SELECT_CASH_GAME = 110239;
    static constexpr long long COUNTDOWN_INTERVAL_MS = 1000;
    static constexpr size_t COUNTDOWN_DIGITS_COUNT = 4;
    // The most the countdown shows: 99 hours and 59 minutes.
    static constexpr int64_t COUNTDOWN_MAX_SHOWN_SECONDS = 99 * 3600 + 59 * 60;
    static constexpr int INFO_BUBBLE_TEXT_ID = 1;
    static constexpr uint32_t DEFAULT_THEME_COLOR = 0xFFFFFFFF;
    static constexpr const char* LEADER_TITLE_LANG_ID = "dailySpecials.labels.leaderTitleEvent%d";

    using CashGameRecord = ktvpokerlib::__SCashGameDBTableRecord__;
    using EventRecord = ktvpokerlib::IDailySpecialsPromotionProviderItem::EventRecord;

    struct __SCashGamesDisplayObjectsSet__ : public __SDisplayObjectsSet__ {
        std::shared_ptr<libzarn::IDisplayObject> spTextGameTypeLogo;
        std::shared_ptr<libzarn::IDisplayObject> spTextGameTypeTitle;
        std::shared_ptr<libzarn::IDisplayObject> spTextStakesValue;
        std::shared_ptr<libzarn::IDisplayObject> spTextBuyInValue;
        std::shared_ptr<libzarn::IDisplayObject> spGameTypeText;
        std::shared_ptr<libzarn::IDisplayObject> spPlayingPlayersText;
        std::shared_ptr<libzarn::IDisplayObject> spGameInfoLayout;
        std::shared_ptr<libzarn::IDisplayObject> spContainerStakeBuyInInfo;
        std::shared_ptr<libzarn::IDisplayObject> spContainerGameInfo2;
        std::vector<std::shared_ptr<libzarn::IDisplayObject>> vecThemedObjects;
        std::shared_ptr<libzarn::IDisplayObject> spButtonDailySpecialsPromoInfo;
        std::shared_ptr<libzarn::IDisplayObject> spGameStartCountdownLayout;
        std::shared_ptr<libzarn::IDisplayObject> spContainerDailySpecialsPromoLeaderData;
        std::shared_ptr<libzarn::IDisplayObject> spTextDailySpecialsPromoLeaderTitle;
        std::shared_ptr<libzarn::IDisplayObject> spTextDailySpecialsPromoLeaderAlias;
        std::vector<std::shared_ptr<ktvpokerlib::CDigitalDigitCell>> vecCountdownDigits;
    };

    // Looks up the localizer, the cash-games table, the promotions helper and its daily-specials item.
    CLobbyGameSelectorCashGamesPlaySubPage();
    ~CLobbyGameSelectorCashGamesPlaySubPage() override;

    // While shown: 109033, 109036 and 110239 without sender, the countdown's timer from its layout (consumed).
    int OnMessage(libzarn::IDisplayObject* pSender, int nMessageId, const CKtvVariant& payload) override;
    void OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation) override;
    void AssignAdditionalObjects(libzarn::IStage* pStage, __SDisplayObjectsSet__* pSet) override;
    std::unique_ptr<__SDisplayObjectsSet__> CreateDisplayObjectsSet() override;
    // A cash-games list initialised from the definitions and the suffix; null when it cannot be.
    std::shared_ptr<CLobbyGamesSelectorGamesListDataProvider>
    CreateGamesListDataProvider(CKtvObject* pDefinitions, const TKtvString<char>& strSuffix) override;
    void OnPageShowCallback() override;
    void OnPageHideCallback() override;
    void UpdatePageVisibleData() override;
    void UpdatedThemedUILayoutObjects(libzarn::IDevice::eDeviceOrientation eOrientation) override;
    // False while the countdown to the start of the promotion's event runs.
    bool GetPlayButtonEnableStatusByAdditionalConditions() override;
    void OnInfoBubbleRequestUserDefinedTextEvent(libzarn::IEvent* pEvent) override;

    // The leader, the countdown and the info button for the game of the record (null: the game counting down).
    virtual void UpdateDailySpecialsPromoUI(const CashGameRecord* pRecord);
    // One tick: the digits of the time left, and the started state once the start is reached.
    virtual void UpdateDailySpecialsGameStartCountdown();
    // The info bubble's text with the event's start and end in the user's zone.
    virtual void UpdateDailySpecialsPromoInfoBubbleText(TKtvString<char>& strText);

    // The countdown's four characters for the seconds left: hours and minutes rounded up ("0000" below 1 second),
    // at most "9959".
    static std::string CountdownDigits(int64_t llSecondsLeft);
    // Seconds from now to the start, saturated to the int64 range.
    static int64_t SecondsUntil(uint64_t ullStart, int64_t llNow);

    bool IsCountdownRunning() const { return m_bCountdownRunning; }
    bool IsDailySpecialApplies() const { return m_bDailySpecialApplies; }
    bool IsLeaderShown() const { return m_bLeaderShown; }
    uint32_t GetThemeColor() const { return m_uThemeColor; }
    __SCashGamesDisplayObjectsSet__* GetCashDisplaySet() const;

private:
    // The promotion UI and the countdown tick with one reading of the clock.
    void UpdateDailySpecialsPromoUIAt(const CashGameRecord* pGiven, int64_t llNow);
    void UpdateDailySpecialsGameStartCountdownAt(int64_t llNow);
    bool ShowLeader(const CashGameRecord* pGiven, const EventRecord* pEvent, bool bNotStarted);
    void ShowCountdownDigits(int64_t llSecondsLeft);
    void ShowCountdownLayout(bool bRunning);
    void UpdateInfoButton(bool bApplies);
    void ShowGameTexts(const CashGameRecord& record);
    void ApplyTheme();
    // The selected row's game as the cash-games table has it.
    bool GetSelectedGameRecord(CashGameRecord& out);
    void AskDailySpecialApplies(const CKtvVariant* pFilter);
    void StopCountdownTimer();
    void HandleDailySpecialsEventsUpdated();
    void HandleLeaderUpdated();
    void HandleSelectCashGame(const CKtvVariant& payload);
    std::shared_ptr<EventRecord> TodayEvent() const;
    TKtvString<char> Localized(const TKtvString<char>& strKey) const;
    TKtvString<char> Money(int64_t llAmount) const;

    libzarn::CLangLocalizer* m_pLocalizer = nullptr;
    ktvpokerlib::IKtvPokerDBCashGamesTable* m_pCashGames = nullptr;
    ktvpokerlib::IPromotionsHelperService* m_pPromotions = nullptr;
    ktvpokerlib::IDailySpecialsPromotionProviderItem* m_pDailySpecials = nullptr;
    TKtvString<char> m_strThemeLabelLangId;
    uint32_t m_uThemeColor = DEFAULT_THEME_COLOR;
    bool m_bCountdownRunning = false;
    bool m_bDailySpecialApplies = false;
    // The promotion applies to the game shown now, and its leader is shown.
    bool m_bPromotionApplies = false;
    bool m_bLeaderShown = false;
    // The game whose countdown runs; 0 for none.
    uint32_t m_uCountdownGameId = 0;
};
