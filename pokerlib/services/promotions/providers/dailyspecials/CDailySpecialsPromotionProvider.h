#pragma once
// The daily-specials promotion ("dailyspecials"), its own single item: the week's schedule from the server, today's
// event with its textures, activation once textures and game data are there, the event queries, the notification
// nudges and the events' weekly leaders. Every field is guarded by the provider's recursive lock, which the delayed
// calls take too; loads of the one assets helper are queued, and every purpose waiting on it is served at its end.

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <random>
#include <vector>

#include "pokerlib/db/tables/promotions/IKtvPokerDBLeaderboardsTable.h"
#include "pokerlib/services/promotions/IDailySpecialsPromotionProviderItem.h"
#include "pokerlib/services/promotions/TPromotionSingleItemProvider.h"
#include "pokerlib/services/promotions/providers/CPromoDelayedCall.h"
#include "pokerlib/services/promotions/providers/dailyspecials/CDailySpecialsTodayTests.h"
#include "shared/variant/CKtvObject.h"

namespace libzarn {
class CAssetsManager;
class CLangLocalizer;
class IDisplayObject;
} // namespace libzarn

namespace ktvpokerlib {

class CCachedAssetsLoadingHelper;
class IKtvCommonDBUserSettingsTable;
class IKtvPokerAppDB;
class IKtvPokerDBCashGamesTable;
class IKtvPokerDBDailySpecialsPromo;
class IKtvPokerDBSNGQueuesTable;
class IKtvPokerDBTournamentsDataTable;
class IKtvPokerTokenData;

class CDailySpecialsPromotionProvider : public TPromotionSingleItemProvider<IDailySpecialsPromotionProviderItem> {
public:
    using EventRecord = IDailySpecialsPromotionProviderItem::EventRecord;
    using Standings = std::vector<IKtvPokerDBLeaderboardsTable::SLeaderboardStandingRecord>;

    static constexpr const char* SETTINGKEY_SHOWN_DAY_NUDGES = "dailySpecialsProviderShownDayNudges";
    // Nudge codes: event id × NUDGE_ROWS + row index.
    static constexpr int64_t NUDGE_ROWS = 65536;

    // One event's weekly leaderboard: which one is current, who leads it and what is subscribed.
    struct __SEventActiveLeaderboardData__ {
        int32_t nFirstGameId = 0;
        uint64_t ullStart = 0;
        uint64_t ullEnd = 0;
        TKtvString<char> strPreviousLeaderboardId;
        TKtvString<char> strCurrentLeaderboardId;
        bool bPreviousSubscribed = false;
        bool bCurrentSubscribed = false;
        std::vector<TKtvString<char>> vecSubscribers;
        std::shared_ptr<CPromoDelayedCall> spDetailsCall;
        TKtvString<char> strLeaderName;
        int64_t llLeaderAmount = 0;
        TKtvString<char> strCommonName;
    };

    CDailySpecialsPromotionProvider();
    ~CDailySpecialsPromotionProvider() override;

    // IPromotionProvider.
    bool InitializePromotionProvider(const CKtvVariant& definition) override;
    void DestroyPromotionProvider() override;
    bool StartPromotionProvider() override;
    bool StopPromotionProvider() override;
    bool GetProviderItemsList(std::vector<IPromotionProviderItem*>& vecItems) override;
    int OnMessage(libzarn::IDisplayObject* pSender, int nId, const CKtvVariant& data) override;

    // IPromotionProviderItem.
    bool IsPromotionProviderItemActive(const SPromotionServiceFilter* pFilter) override;
    int32_t GetPromotionProviderItemPriority() override;
    uint64_t GetPromotionProviderItemExpireDate() override { return 0; }
    int64_t GetPromotionProviderItemProgressData() override { return -1; }
    const CKtvVariant* GetPromotionProviderItemCustomDefData() override;
    bool IsPromotionProviderItemActivedDynamically() override;
    bool IsPromotionNeedsDynamicActivationByUser(const TKtvString<char>& strSubItemId, bool bFlag) override;
    bool ActivatePromotionByUser(const TKtvString<char>& strSubItemId) override;

    // IDailySpecialsPromotionProviderItem.
    int32_t GetCurrentlyActiveEventId() override;
    bool IsPromotionAssetsLoad() override;
    bool GetTodayEventRecord(EventRecord& record) override;
    bool GetTomorrowEventRecord(EventRecord& record) override;
    const std::shared_ptr<EventRecord>& GetTodayEventRecordPtr() const override;
    bool GetWeekEvents(std::vector<EventRecord>& vecOut) override;
    const TKtvString<char>& GetTodayEventReadMoreLink() const override;
    const TKtvString<char>& GetReadMoreLinkByWeekDay(int nDayIndex) override;
    int32_t GetTodayCashGameBackgroundId(int32_t nCashGameId) override;
    int32_t GetTodayTournamentBackgroundId(const CKtvVariant::VariantVector& vecTags, int32_t nGameId) override;
    bool GetEventLeaderData(int32_t nEventId, TKtvString<char>& strNameOut, int64_t& llAmountOut) override;
    bool GetTodayEventLeaderData(TKtvString<char>& strAliasOut, int64_t& llAmountOut) override;
    bool GetTodayEventLeaderboardCommonData(TKtvString<char>& strIdOut, TKtvString<char>& strNameOut) override;
    int32_t RegisterCashGamesLeaderDataUpdatesPossibleSubscriber(const TKtvString<char>& strSubscriber,
                                                                 int32_t nCashGameId) override;
    bool UnregisterCashGamesLeaderDataUpdatesPossibleSubscriber(const TKtvString<char>& strSubscriber) override;
    bool RequestLoadWeekTextures(int nWeek) override;
    // The per-row tests read the published record without the lock (a record is never changed once published);
    // final and defined below, so callers holding the provider itself inline them.
    bool IsActivePromoGameTodayById(int32_t nGameId, int32_t nTableType) final;
    bool IsCashGameTypeTodayPromo(const TKtvString<char>& strGame, const TKtvString<char>& strType,
                                  const TKtvString<char>& strVariant) override;
    bool IsCashGameTypeTodayPromo(const CKtvVariant& gameTypeFilter) override;
    bool HasActivePromoTodayByGameTags(const std::vector<TKtvString<char>>& vecTags, int32_t nTableType) final;

    // The provider's own steps.
    virtual bool RequestDailySpecialsData();
    virtual void HandleDailySpecialsDataUpdate();
    virtual void DestroyAssetsLoaderHelper();
    virtual void ScheduleNextGetDailySpecialsRequest();
    virtual void ScheduleNextNotificationNudge();
    virtual void ClearNotificationNudges();
    virtual bool IsDataExistsForTheCurrentEvent();
    virtual void BroadcastActiveStatusChangeMessage();
    virtual void SetLastActiveStatus(bool bActive);
    virtual void SetupLeaderboardsUpdate();
    virtual int64_t GetScheduledNudgeEncodedValue(int32_t nEventId, int32_t nRowIndex);
    virtual int32_t DecodeScheduledNudgeValue(int64_t llCode, int32_t& nEventIdOut, int32_t& nRowIndexOut);
    virtual int CanNudgeBeScheduledByTheCustomFilter(int nFilter, const CKtvVariant* pFilterParams,
                                                     const EventRecord& record);
    virtual void OnShowScheduledNotificationNudge(const CKtvVariant& payload);
    virtual void ExecuteNotificationNudgeShowAction(int64_t llCode, const EventRecord* pRecord);
    virtual TKtvString<char> FormatNotificationNudgeText(const TKtvString<char>& strText, const EventRecord* pRecord);
    virtual void UpdateCurrentLeaderData(int32_t nEventId, const Standings& vecStandings);
    virtual void ClearCurrentLeaderData(int32_t nEventId);
    virtual bool CheckAndSubscribeForEventLeaderboardUpdates(int32_t nEventId);
    virtual void OnLeaderboardDetailsTimeToSubscribeDelayCall(const CKtvVariant& payload);
    virtual void UpdateCPViewBannerTexturesDataByCurrentEvent();

    // The leaderboard of the week of a UTC moment: the prefix, the ISO week-based year and the two-digit ISO week.
    static TKtvString<char> LeaderboardIdOfWeek(const TKtvString<char>& strPrefix, int64_t nMoment);
    // The index of the UTC weekday of now in a week that starts on Monday (Sunday 6).
    static int TodayIndex();
    // The random source of the nudges' spread; tests seed it for repeatable draws.
    void SeedRandom(uint64_t ullSeed);
    // The schedule of nudges as loaded (an empty value without one).
    CKtvVariant GetNudgesSchedule();
    bool HasPendingLoad();
    // The end of the helper's loading (108193 or 4099; cancelled: 4100): every purpose waiting on it is served.
    virtual void OnLoadingFinished(bool bCancelled);

private:
    struct SNudgeCandidate;
    // Loads waiting for the helper, and what the loads in flight are for.
    struct SLoadPurposes {
        bool bActivation = false;
        bool bWeek = false;
        int64_t llNudge = 0;
        // The common textures are among the files.
        bool bCommon = false;
    };

    void LoadNudgesSchedule(const CKtvVariant& definition);
    void ReadDefinition(const CKtvVariant& definition);
    void LookUpTables();
    const CKtvVariant* EventDefinition(int32_t nEventId) const;
    // Appends the event definition's texture list under that key, with "group", recording their ids.
    void CollectTextures(const CKtvVariant* pList, std::vector<TKtvString<char>>& vecIds,
                         CKtvVariant::VariantVector& vecTextures) const;
    // Hands the list to the helper now, or queues it behind the load in flight.
    void LoadTextures(const CKtvVariant::VariantVector& vecTextures);
    // After the last load ended: the day and week textures that did not reach the assets manager (their files
    // failed) are forgotten, and with common ones among its files a missing one is noted, so that the next schedule
    // or week request asks for them again.
    void ForgetTexturesNotLoaded(bool bCommonInLoad);
    bool IsTextureLoaded(const TKtvString<char>& strId) const;
    void StartHelper();
    libzarn::IDisplayObject* LoaderOwnerStage() const;
    void ActivityFound();
    void AnnounceEventStarted();
    void BroadcastEventsUpdated();
    void UnloadAssetsGroup();
    void OnEventStartDelayCall(int32_t nEventId);
    bool SinglePassNudges(int nWeek, int nFirstDay, SNudgeCandidate& best);
    bool RowCandidate(const EventRecord& record, const CKtvVariant& row, int32_t nRowIndex, SNudgeCandidate& best);
    bool BaseTime(const EventRecord& record, const CKtvVariant& row, uint64_t& ullBaseOut, bool& bTournamentTimeOut);
    bool FindNudgeEvent(int32_t nEventId, EventRecord& recordOut);
    const CKtvVariant* NudgeRow(int32_t nEventId, int32_t nRowIndex, const CKtvVariant** ppEntryOut) const;
    std::vector<int64_t> TodayShownCodes();
    void RememberShownCode(int64_t llCode);
    int64_t UserZoneOffsetSeconds();
    bool NudgeIconNeedsTextures(int64_t llCode, int32_t nEventId, const CKtvVariant& entry, const CKtvVariant& row);
    uint64_t RandomIn(uint64_t ullLo, uint64_t ullHi);
    void HandleLeaderboardsRefreshed();
    void Unsubscribe(const TKtvString<char>& strId);
    void RetireDetailsCall(__SEventActiveLeaderboardData__& entry);
    void ScheduleDetailsCall(int32_t nEventId, __SEventActiveLeaderboardData__& entry, uint64_t ullDelaySeconds);
    int GetDeviceType() const;
    // Publishes today's record for the per-row tests, which read it without the lock.
    void PublishTodayRecord();

    mutable std::recursive_mutex m_mutex;
    TKtvString<char> m_strAssetsGroupName{"groupDailySpecials"};
    int32_t m_nAssetsUnloadDelay = 600;
    TKtvString<char> m_strDefaultReadMoreLinkId{"dailyspecials"};
    CKtvObject m_nudgesDefinition;
    CKtvVariant::VariantVector m_vecCommonTextures;
    CKtvVariant m_events;
    CKtvVariant m_nudgesSchedule;
    CKtvVariant m_defaultBannerTextures;
    bool m_bHasDefaultBannerTextures = false;
    CKtvVariant m_customDefData;
    std::unique_ptr<CCachedAssetsLoadingHelper> m_upLoader;
    libzarn::IDisplayObject* m_pOwnerStage = nullptr;
    CPromoDelayedCall m_assetsUnloadCall;
    CPromoDelayedCall m_nextRequestCall;
    CPromoDelayedCall m_nextNudgeCall;
    CPromoDelayedCall m_eventStartCall;
    int32_t m_nCurrentEventId = 0;
    std::shared_ptr<EventRecord> m_spTodayRecord;
    // Today's record as the per-row tests read it, made from m_spPublishedRecord; every one published stays alive
    // with the provider (one per handled schedule), so a reader on another thread never sees a freed one.
    std::atomic<const CDailySpecialsTodayTests*> m_pTodaySnapshot{nullptr};
    std::shared_ptr<EventRecord> m_spPublishedRecord;
    std::vector<std::unique_ptr<const CDailySpecialsTodayTests>> m_vecTodaySnapshots;
    bool m_bCommonAssetsLoaded = false;
    // A common texture did not arrive with the last load: the next schedule asks for the common textures again.
    bool m_bCommonTexturesMissing = false;
    bool m_bDayTexturesPending = false;
    bool m_bWaitingForGameData = false;
    bool m_bEventChanged = false;
    bool m_bWeekTexturesLoading = false;
    bool m_bFirstUpdate = true;
    // A start whose request could not be sent is tried again at the next login.
    bool m_bStartPending = false;
    std::map<int32_t, std::vector<TKtvString<char>>> m_mapWeekTextures;
    std::map<int32_t, std::vector<TKtvString<char>>> m_mapDayTextures;
    SLoadPurposes m_loadInFlight;
    SLoadPurposes m_loadQueued;
    CKtvVariant::VariantVector m_vecQueuedTextures;
    IKtvPokerAppDB* m_pAppDatabase = nullptr;
    std::shared_ptr<IKtvPokerAppDB> m_spAppDatabase;
    IKtvPokerTokenData* m_pTokenData = nullptr;
    IKtvPokerDBCashGamesTable* m_pCashGames = nullptr;
    IKtvPokerDBSNGQueuesTable* m_pQueues = nullptr;
    IKtvPokerDBTournamentsDataTable* m_pTournaments = nullptr;
    IKtvPokerDBDailySpecialsPromo* m_pDailySpecials = nullptr;
    IKtvCommonDBUserSettingsTable* m_pUserSettings = nullptr;
    IKtvPokerDBLeaderboardsTable* m_pLeaderboards = nullptr;
    libzarn::CAssetsManager* m_pAssetsManager = nullptr;
    libzarn::CLangLocalizer* m_pLocalizer = nullptr;
    int32_t m_nPriority = DEFAULT_PROMOTION_PRIORITY;
    std::map<int32_t, __SEventActiveLeaderboardData__> m_mapEventLeaderboards;
    std::vector<std::shared_ptr<CPromoDelayedCall>> m_vecRetiredCalls;
    uint64_t m_ullLeaderboardDetailsLeadTime = 300;
    std::mt19937_64 m_random;
};

inline bool CDailySpecialsPromotionProvider::IsActivePromoGameTodayById(int32_t nGameId, int32_t nTableType)
{
    const CDailySpecialsTodayTests* pToday = m_pTodaySnapshot.load(std::memory_order_acquire);
    return nGameId > 0 && pToday && pToday->TableType() == nTableType && pToday->HasGame(nGameId);
}

inline bool CDailySpecialsPromotionProvider::HasActivePromoTodayByGameTags(const std::vector<TKtvString<char>>& vecTags,
                                                                           int32_t nTableType)
{
    const CDailySpecialsTodayTests* pToday = m_pTodaySnapshot.load(std::memory_order_acquire);
    if (!pToday || (nTableType != -1 && nTableType != pToday->TableType()))
        return false;
    return pToday->TagsAmong(vecTags);
}

} // namespace ktvpokerlib
