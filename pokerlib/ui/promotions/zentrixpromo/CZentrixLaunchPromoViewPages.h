/*
 * Declares a page that is created once, then shown, hidden and moved between stages, with its
 * display objects cached per stage. Create stores the definitions and services; Show and
 * OnOrientationChanged then call AssignObjects, UpdateViewData and UpdateUIByTheAppTheme in that
 * order. The update methods work on the set that m_pObjects points to, so AssignObjects has to
 * come first. Between these calls OnMessage refreshes the visible page and turns row clicks into
 * messages carrying a game id. Planning the list and computing the clock are static functions that
 * need no page object.
 */
#pragma once
// The multiplier launch promotion's page in the promotions window: the jackpot games list, the mystery list, the
// time-based countdown or the non-monetary panel by market and kind; a playable row's click opens the games selector.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "framework/base/SColor.h"
#include "pokerlib/ui/promotions/IPromotionPagesView.h"
#include "pokerlib/ui/promotions/pages/CPromotionPageObjects.h"

namespace libzarn {
class CLangLocalizer;
class CScrollLayout;
} // namespace libzarn

namespace ktvpokerlib {

class CKtvPokerCurrencyFormatter;
class CKtvPokerSNGQueueRecord;
class IKtvAppGlobalThemeService;
class IKtvPokerAppDB;
class IKtvPokerDBSNGQueuesTable;
class IPromotionProviderItemZentrixPromo;
// A forward declaration is enough here, because the data is only held through a shared pointer and
// passed by reference.
struct SZentrixLaunchPromoJackpotHitData;

class CZentrixLaunchPromoViewPages : public IPromotionPagesView {
public:
    static constexpr const char* PROVIDER_ID = "zentrixpromo";
    // Posted to the page's stage when a playable row is clicked, with the game id under
    // "selectGameId".
    static constexpr int ZRM_KTVPOKERLIB_ZENTRIX_LAUNCH_PROMO_TABLE_EVENT = 111246;
    // At 250 ms, four periods fit into one second.
    static constexpr int COUNTDOWN_PERIOD_MS = 250;

    using HitDataPtr = std::shared_ptr<const SZentrixLaunchPromoJackpotHitData>;

    // One row of the normal list as planned from the (queue id, buy-in) pairs: the queue shown, its state and, for
    // a completed row, the rounds of every completed game of the buy-in it stands for.
    enum class eRowKind { ACTIVE, PENDING, COMPLETED };
    // The plan holds no display objects, so it can be worked out before any row is touched. The
    // data pointer is to a const type: a plan shares the hit data but can't change it.
    struct SRowPlan {
        int32_t nQueueId = 0;
        int64_t nBuyIn = 0;
        eRowKind eKind = eRowKind::PENDING;
        uint64_t nTotalRounds = 0;
        HitDataPtr spData;
    };
    using QueueBuyIns = std::vector<std::pair<int32_t, int64_t>>;
    using DataLookup = std::function<HitDataPtr(int32_t)>;
    using AvailabilityLookup = std::function<bool(int32_t)>;
    // Sorted by buy-in and queue id; at most nRows rows; completed games of one buy-in grouped into one row.
    static std::vector<SRowPlan> PlanNormalList(QueueBuyIns vecPairs, size_t nRows, const DataLookup& fnData,
                                                const AvailabilityLookup& fnAvailable);
    // The time-based clock for the seconds left: the "%02d%02d%02d" text (held to 99:59:59), its first cell, and
    // whether the hour digits show (always before the phase starts).
    struct SClock {
        // Two digits for each of hours, minutes and seconds, so six characters; the upper limit
        // 99:59:59 stands for 359999 seconds.
        std::string strText;
        size_t nStartCell = 0;
        bool bHoursShown = false;
    };
    static SClock ClockFor(int64_t nSecondsLeft, bool bPhaseStarted);

    CZentrixLaunchPromoViewPages();
    ~CZentrixLaunchPromoViewPages() override;

    int OnMessage(libzarn::IDisplayObject* pSender, int nMessageId, const CKtvVariant& payload) override;
    bool Create(IPromotionProviderItem* pItem, const std::shared_ptr<libzarn::IDisplayObject>& spContainer,
                CKtvObject* pDefinitions) override;
    bool GetVisible() const override { return m_bVisible; }
    bool Show(bool bShow) override;
    // The page has a single view, so the context and the details request both end in the same
    // Show(true). If it is visible already, they change nothing and don't scroll back to the top.
    void ShowContextPage() override { Show(true); }
    void ShowDetailsPage(int) override { Show(true); }
    void OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation) override;
    void OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation, libzarn::IStage* pStage) override;
    void SetPromotionProviderItem(IPromotionProviderItem* pItem) override;
    bool GetPageBannerDefinition(CKtvVariant& out) override;

    // From here on come the steps of a refresh, which a derived class can replace. Show,
    // OnOrientationChanged and OnMessage call them while holding the stage lock.
    virtual void AssignObjects(libzarn::IStage* pStage, int nOrientation);
    virtual void UpdateViewData();
    virtual void UpdateViewDataForMysteryJP();
    // The countdown timer's tick passes false for bForce.
    virtual void UpdateViewDataForTimeBasedJP(bool bForce);
    virtual void UpdateViewDataForNonMonetary(bool bTimeBased);
    virtual void UpdateUIByTheAppTheme(int nOrientation);

private:
    // The parts of one list row. A stored row has its spRow, since the search ends at the first
    // row not found, while the other pointers may be null if the layout lacks the part.
    struct SItemObjects {
        std::shared_ptr<libzarn::IDisplayObject> spRow;
        std::shared_ptr<libzarn::IDisplayObject> spTouch;
        std::shared_ptr<libzarn::IDisplayObject> spWidget;
        std::shared_ptr<libzarn::IDisplayObject> spTextDesc;
        std::shared_ptr<libzarn::IDisplayObject> spTextValue;
        std::shared_ptr<libzarn::IDisplayObject> spSelectIndicator;
    };
    // The objects of one stage, looked up once and then reused. The shared pointers keep the
    // objects alive for as long as the set holds them.
    struct SObjects {
        std::shared_ptr<libzarn::IDisplayObject> spRoot;
        std::shared_ptr<libzarn::IDisplayObject> spMysteryInfoText;
        std::shared_ptr<libzarn::IDisplayObject> spMysteryInfoContainer;
        std::shared_ptr<libzarn::IDisplayObject> spReadMore;
        std::shared_ptr<libzarn::IDisplayObject> spScroll;
        // In layout order from number 0; the index is also the index into m_vecRowGameIds.
        std::vector<SItemObjects> vecRows;
        std::shared_ptr<libzarn::IDisplayObject> spTimeBased;
        std::shared_ptr<libzarn::IDisplayObject> spPhaseInfo;
        std::shared_ptr<libzarn::IDisplayObject> spTimerText;
        std::shared_ptr<libzarn::IDisplayObject> spHourDigits;
        CPromotionPageObjects::DigitCells vecDigits;
        std::shared_ptr<libzarn::IDisplayObject> spNonMonetary;
        std::shared_ptr<libzarn::IDisplayObject> spNonMonetaryActive;
        std::shared_ptr<libzarn::IDisplayObject> spBoostedPrizePool;
        std::shared_ptr<libzarn::IDisplayObject> spBoostedStake;
        std::shared_ptr<libzarn::IDisplayObject> spGameType;
        std::shared_ptr<libzarn::IDisplayObject> spNotActive;
    };

    // The row templates of the language, read once per update.
    struct SRowTexts {
        TKtvString<char> strActive;
        TKtvString<char> strPending;
        TKtvString<char> strCompleted;
        TKtvString<char> strCompletedWithGame;
    };

    void ReadVariables(const CKtvVariant& variables);
    SRowTexts RowTexts() const;
    void FindObjects(SObjects& objects);
    void ShowNormalList();
    void FillActiveRow(const SItemObjects& row, const CKtvPokerSNGQueueRecord& queue, int64_t nBuyIn,
                       const SZentrixLaunchPromoJackpotHitData& data, const TKtvString<char>& strTemplate, bool bShowValue);
    void FillPendingRow(const SItemObjects& row, const CKtvPokerSNGQueueRecord& queue, int64_t nBuyIn,
                        const SZentrixLaunchPromoJackpotHitData& data, const TKtvString<char>& strTemplate);
    void FillCompletedRow(const SItemObjects& row, const CKtvPokerSNGQueueRecord& queue, const SRowPlan& plan,
                          const SRowTexts& texts);
    void ScrollRowIntoView(const SItemObjects& row);
    void HideRowsFrom(size_t nFirst);
    void SetRowsNormalColour();
    void StopCountdownTimer();
    void ApplyThemeProperties(const TKtvString<char>& strThemeId, bool bThemeActive, int nOrientation);
    // Expects m_pObjects to be set; OnMessage makes sure of that before the call.
    int OnObjectMessage(libzarn::IDisplayObject* pSender, int nMessageId);
    std::shared_ptr<CKtvPokerSNGQueueRecord> Queue(int32_t nQueueId) const;
    libzarn::SColor WidgetColour(int64_t nBuyIn) const;
    TKtvString<char> Amount(int64_t nAmount) const;
    TKtvString<char> GameName(const CKtvPokerSNGQueueRecord& queue) const;
    TKtvString<char> Text(const char* pszKey) const;
    static void SetColouredText(libzarn::IDisplayObject* pObject, const TKtvString<char>& strText, libzarn::SColor colour);

    // Not owned. It is replaced at every orientation change, even while the page is hidden.
    libzarn::IStage* m_pStage = nullptr;
    // Stays true between the two halves of an orientation change, although the root is hidden for
    // that time.
    bool m_bVisible = false;
    bool m_bCreated = false;
    TKtvString<char> m_strContainerId;
    TKtvString<char> m_strRootId;
    // Index 0 is portrait, 1 landscape.
    CKtvVariant m_aDefinitions[2];
    // The game id behind each row, read when a row is clicked. A value of 0 or less marks a row
    // without a game, whose click is consumed without opening anything.
    std::vector<int32_t> m_vecRowGameIds;
    int32_t m_nActiveGameId = -1;
    // One set per stage. Each set has its own allocation, so its address stays the same when sets
    // for other stages are added.
    std::map<libzarn::IStage*, std::unique_ptr<SObjects>> m_mapObjects;
    // Points to the current set and doesn't own it; null until AssignObjects has succeeded.
    SObjects* m_pObjects = nullptr;
    // This colour and the four after it are defaults, which ReadVariables replaces where the
    // definitions supply a number.
    libzarn::SColor m_normalBack = 0xff333333;
    libzarn::SColor m_hoverBack = 0xff222222;
    libzarn::SColor m_textNormal = 0xffffffff;
    libzarn::SColor m_textActive = 0xfff6d63f;
    libzarn::SColor m_textCompleted = 0xff999999;
    // Keyed by buy-in; stays empty when the definitions give no colours.
    std::map<int32_t, libzarn::SColor> m_mapWidgetColours;
    TKtvString<char> m_strMysteryActiveLangId;
    TKtvString<char> m_strMysteryWaitingLangId;
    std::shared_ptr<IKtvPokerAppDB> m_spDatabase;
    IKtvPokerDBSNGQueuesTable* m_pQueues = nullptr;
    libzarn::CLangLocalizer* m_pLocalizer = nullptr;
    std::shared_ptr<CKtvPokerCurrencyFormatter> m_spFormatter;
    // Null when the helper service doesn't supply this interface. The page then has no banner, and
    // timer ticks have no effect.
    IPromotionProviderItemZentrixPromo* m_pItem = nullptr;
    // The general interface of the promotion, used for the banner when the theme has none.
    IPromotionProviderItem* m_pProviderItem = nullptr;
    IKtvAppGlobalThemeService* m_pTheme = nullptr;
    // The theme last applied in each orientation, portrait at 0 and landscape at 1. An empty id
    // means there is no theme to undo.
    TKtvString<char> m_astrThemeIds[2];
    int64_t m_nLastCountdown = 0;
    int m_nCountdownPeriodMs = COUNTDOWN_PERIOD_MS;
    // Formatted amounts of the current update.
    mutable std::map<int64_t, TKtvString<char>> m_mapAmounts;
};

} // namespace ktvpokerlib
