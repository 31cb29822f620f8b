#pragma once
// The tournament schedule's rows: pinned tournaments, the sorted and filtered schedule, one expanded row and a
// closing empty row, rebuilt by a worker thread of its own and swapped in under the page's stage lock.

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "client/lobby/gamesSelector/pages/mttGames/schedule/CLobbyGamesSelectorMttScheduleRecords.h"
#include "framework/base/SColor.h"
#include "framework/tools/CKtvListDataProviderBase.h"
#include "shared/sync/KtvSyncEvent.h"
#include "shared/text/TKtvString.h"
#include "shared/variant/CKtvVariant.h"

class CKtvObject;
class ILobbyGamesSelectorMttScheduleOwner;

namespace libzarn {
class CEventListener;
class CLangLocalizer;
class IDisplayObject;
class IEvent;
class IStage;
} // namespace libzarn

namespace ktvpokerlib {
class CKtvPokerCurrencyFormatter;
class IBingoPromotionProviderItem;
class IKtvPokerDBTournamentsDataTable;
class IKtvPokerDBTournamentTicketsTable;
class IKtvPokerJurisdictionService;
class IKtvPokerTournamentMonitorService;
} // namespace ktvpokerlib

class CLobbyGamesSelectorMttListDataProvider : public libzarn::CKtvListDataProviderBase {
public:
    static constexpr int GM_KTVPOKER_MTT_SCHEDULE_DATA_REFRESHED = 210210;
    static constexpr int ORIENTATION_PORTRAIT = 1;
    static constexpr int ORIENTATION_LANDSCAPE = 2;
    static constexpr int VIEW_TYPE_NORMAL = 0;
    static constexpr int VIEW_TYPE_EXPANDED = 1;
    static constexpr int VIEW_TYPE_EMPTY = 2;
    static constexpr int DEFAULT_PINNED_CAP = 3;
    static constexpr uint64_t DEFAULT_COUNTDOWN_THRESHOLD = 3600;
    static constexpr int64_t LATE_REG_TIMER_MS = 500;
    static constexpr const char* DEF_CONFIG = "DataProviderConfig";
    static constexpr const char* DEF_ITEM_LANDSCAPE = "DataProviderItemLandscape";
    static constexpr const char* DEF_EXPANDED_ITEM_LANDSCAPE = "DataProviderExpandedItemLandscape";
    static constexpr const char* DEF_EMPTY_ITEM_LANDSCAPE = "DataProviderEmptyItemLandscape";
    static constexpr const char* DEF_ITEM_PORTRAIT = "DataProviderItemPortrait";
    static constexpr const char* DEF_EXPANDED_ITEM_PORTRAIT = "DataProviderExpandedItemPortrait";
    static constexpr const char* DEF_EMPTY_ITEM_PORTRAIT = "DataProviderEmptyItemPortrait";

    // The steps of one pass as the test hook hears them, on the thread that runs the pass.
    enum ePassStep : int {
        PASS_STEP_WOKEN = 2,
        PASS_STEP_RETRIEVED = 4,
        PASS_STEP_PINNED_SORTED = 5,
        PASS_STEP_SORTED = 6,
        PASS_STEP_FILTERED = 7,
        // About to take the stage lock for the publish.
        PASS_STEP_LOCKING = 70,
        PASS_STEP_PUBLISHED = 8,
        PASS_STEP_POSTED = 9,
        // Before each comparison of a sort made by the pass.
        PASS_STEP_COMPARING = 100,
        // The worker leaves its loop.
        PASS_STEP_EXITING = 101,
        // Before each record's links are resolved in the walk over the whole list (no user filter).
        PASS_STEP_LINKING = 102,
    };
    using PassHook = std::function<void(int nStep)>;

    using Path = std::vector<uint64_t>;
    enum eNormalRowPath : size_t {
        FIRST_COLUMN_BACK, FIRST_COLUMN_TEXT, FIRST_COLUMN_TIME_TEXT, ITEM_BACKGROUND, ICON_PINNED, ICON_TROPHY,
        TEXT_TOURNAMENT_NAME, CONTAINER_TOURNAMENT_ICONS, BACKGROUND_TOURNAMENT_ICONS,
        CONTAINER_TOURNAMENT_ICONS_VARIANT2, ICON_TICKETS, ICON_PROMO, ICON_TWITCH, ICON_BINGO_PROMO, TEXT_BUY_IN,
        ICON_REGISTERED_INDICATOR, TEXT_PRIZEPOOL, TEXT_PLAYERS, BACKGROUND_TOURNAMENT_INFO_ICONS, ICON_SEATS6,
        ICON_SEATS9, CONTAINER_REBUY, ICON_REBUY, TEXT_REBUY_ADDON_INDICATOR, ICON_TOUR_TYPE_INDICATOR1,
        ICON_TOUR_TYPE_INDICATOR2, ICON_BOUNTY, TEXT_ESTIMATED, CONTAINER_FAVORITES_ICONS, ICON_FAVORITES_NORMAL,
        ICON_FAVORITES_SELECTED, NORMAL_ROW_PATHS
    };
    enum eExpandedRowPath : size_t {
        EX_TEXT_TOURNAMENT_NAME, EX_TEXT_PRIZEPOOL_LABEL, EX_TEXT_PRIZEPOOL, EX_TEXT_PAID_PLACES,
        EX_TEXT_STARTING_STACK, EX_TEXT_GAME_TYPE, EX_TEXT_LEVEL_UP, EX_TEXT_BLINDS, EX_TEXT_ADDON_REBUY,
        EX_TEXT_REBUY_ADDON_LEVELS, EX_TEXT_REBUY, EX_TEXT_ADDON, EX_TEXT_BOUNTY_PRIZEPOOL, EX_TEXT_BOUNTY_PROGRESSIVE,
        EX_BUTTON_REGISTER, EX_BUTTON_UNREGISTER, EX_BUTTON_OPEN_TABLE, EXPANDED_ROW_PATHS
    };
    static const std::array<const char*, NORMAL_ROW_PATHS> NORMAL_ROW_PATH_KEYS;
    static const std::array<const char*, EXPANDED_ROW_PATHS> EXPANDED_ROW_PATH_KEYS;
    struct __SItemsPatternsData__ {
        std::array<Path, NORMAL_ROW_PATHS> paths;
    };
    struct __SItemsExpandedRowPatternsData__ {
        std::array<Path, EXPANDED_ROW_PATHS> paths;
    };

    // Takes the tables, the localizer, the formatter and the services; the page is not owned and may be null.
    explicit CLobbyGamesSelectorMttListDataProvider(ILobbyGamesSelectorMttScheduleOwner* pPage);
    // Stops the worker before anything else goes.
    ~CLobbyGamesSelectorMttListDataProvider() override;

    int GetCount() override;
    CKtvVariant GetItem(int nPosition) override;
    int GetItemId(int nPosition) override;
    bool HasStableIds() override { return true; }
    std::shared_ptr<libzarn::IDisplayObject>
    GetDisplayObject(int nPosition, const std::shared_ptr<libzarn::IDisplayObject>& recycled) override;
    int GetViewTypeCount() override;
    int GetItemViewType(int nPosition) override;
    bool AreAllItemsEnabled() override { return true; }
    bool IsEnabled(int) override { return true; }
    void NotifyObserversOnChanged() override;
    void NotifyObserversOnInvalidated() override;

    // False for no definitions, an empty prefix, no configuration map or a missing required row layout.
    virtual bool Initialize(const CKtvObject* pDefinitions, const TKtvString<char>& strPrefix);
    virtual void SetStaticFilter(const CKtvVariant& filter);
    // Orientation 1 portrait, 2 landscape; true (observers told) when it changed.
    virtual bool NotifyOrientationChanged(int nOrientation);
    // A hidden list stops the worker; never call it holding the stage lock.
    virtual void NotifyOwnerListVisiblityState(bool bVisible);
    // The "trid" of the record at the position, 0 for none.
    virtual uint64_t GetTournamentId(int nPosition);
    virtual bool ApplyFilter(const CKtvVariant& filter, bool bRefreshIfCleared);
    virtual bool IsUserFilterApplied();
    // One more pass of the worker, started afresh when none runs.
    virtual void RequestDataUpdate();
    virtual void UpdateTournamentRecord(uint64_t nTournamentId);
    virtual bool ExpandTournamentByItemPos(int nPosition);
    virtual uint64_t GetExpandedRowTournamentId();
    virtual CKtvVariant GetExpandedRowTournamentRecord();
    // Called under the stage lock; true when the column or the direction changed.
    virtual bool SetSortParameters(int nColumn, bool bAscending);
    virtual bool SetTimeZoneOffset(int nSeconds);
    virtual void UpdateLocalizedCache();
    virtual uint64_t GetTournamentTimeForSort(const CKtvVariant& record, int64_t llNow);
    // The start column of a record: its colour, label and text, and a late-registration end to count down to (0
    // for none).
    virtual void GetTournamentFirstColumnData(const CKtvVariant& record, libzarn::SColor& colorOut,
                                              TKtvString<char>& strLabelOut, TKtvString<char>& strTextOut,
                                              uint64_t& uLateRegistrationEndOut);
    virtual bool IsEvenDataRowByPosition(int nPosition);
    virtual CKtvVariant GetTournamentRecordByPosition(int nPosition);
    virtual void SetupNormalRowData(int nPosition, libzarn::IDisplayObject* pRow);
    virtual void SetupExpandedRowData(libzarn::IDisplayObject* pRow);
    // Seconds left of the late registration to count down, or -1.
    virtual int GetDynamicTimeForLateReg(uint64_t uLateRegistrationEnd);
    // Joins the worker; never call it holding the stage lock.
    virtual void FinishDataUpdateThread();

    // Steps 4 to 8 of a pass on the calling thread; false when nothing was published.
    bool RunDataUpdatePass();
    // Set only while no worker runs.
    void SetPassHookForTesting(PassHook fnHook) { m_fnHook = std::move(fnHook); }
    bool IsStopRequested() const { return m_abortFlag.load() != 0; }
    bool IsWorkerRunning() const { return m_bRunning.load(); }
    int GetSortColumn() const { return m_nSortColumn; }
    bool IsSortAscending() const { return m_bAscending; }
    int GetPinnedCap() const { return m_nPinnedCap; }
    bool UsesLevel3Data() const { return m_bUseLevel3Data; }
    int GetLateRegistrationWindow() const { return m_nLateRegWindow; }
    // The timer listener the late-registration cells get; null without a window.
    const std::shared_ptr<libzarn::CEventListener>& GetLateRegTimerListener() const { return m_spLateRegListener; }
    void OnLateRegItemTimeUpdateEventHandler(libzarn::IEvent* pEvent);

protected:
    virtual void FuncThreadDataUpdate();
    virtual void RetrieveTournamentsRecords(std::vector<CKtvVariant>& vecMain, std::vector<CKtvVariant>& vecPinned);
    virtual void ApplyPinnedRecordsCapping(std::vector<CKtvVariant>& vecMain, std::vector<CKtvVariant>& vecPinned);
    // False (the list in no particular order) when a stop came during the sort.
    virtual bool SortRecords(std::vector<CKtvVariant>& vecRecords);
    virtual bool FilterRecords(const std::vector<CKtvVariant>& vecInput, std::vector<CKtvVariant>& vecOutput);
    virtual void FixExpandedTournamentItemPosition();
    virtual void SetExpandedItemPos(int nPosition);
    virtual bool GetSortResultByEstimatedDuration(const CKtvVariant& a, const CKtvVariant& b);

private:
    using Records = std::vector<CKtvVariant>;
    struct SColors {
        libzarn::SColor firstColumnDefaultBack;
        libzarn::SColor firstColumnAvailableBack;
        libzarn::SColor firstColumnLateRegBack;
        libzarn::SColor firstColumnClosedRegBack;
        libzarn::SColor itemBackEven;
        libzarn::SColor itemBackOdd;
        libzarn::SColor elements1;
        libzarn::SColor elements2;
    };
    struct STextures {
        std::string flip, hyper, qualifier, slow, turbo, bountyTypeDefault, bountyTypeJPPKO;
    };
    struct STexts {
        TKtvString<char> starts, startsIn, regClosesIn, ranFor, runningFor, lateRegEnds, unitH, unitM, rebuyChips,
            freeroll, maxShort, notAvailable, bountyProgressive;
        std::array<TKtvString<char>, 12> months;
    };
    // What one pass works with, copied at its start.
    struct SPassInput {
        int64_t llNow = 0;
        int nColumn = 0;
        bool bAscending = true;
        bool bPinnedShown = true;
        CKtvVariant staticFilter;
        CLobbyGamesSelectorMttScheduleRecords::SFilter filter;
        CKtvVariant favorites;
    };

    // Initialize's parts.
    void ReadConfiguration(const CKtvVariant& config);
    void ReadColors(const CKtvVariant* pColors);
    void ReadTextures(const CKtvVariant* pTextures);
    void ReadPatterns(const CKtvVariant* pPatterns, const CKtvVariant* pExpandedPatterns);

    // Positions; callers hold the stage lock.
    libzarn::IStage* Stage() const;
    int PinnedShownCount() const;
    int DataCount() const;
    bool HasEmptyRow() const;
    int CountLocked() const;
    const CKtvVariant* RecordAtDataIndex(int nIndex) const;
    const CKtvVariant* RecordAtPosition(int nPosition) const;
    uint64_t IdAtDataIndex(int nIndex) const;
    void RememberExpandedTournament(uint64_t nTournamentId);

    // The worker.
    void StartWorker();
    SPassInput TakePassInput();
    // A filtered part of a list gives the whole list's indexes of its records and column 0's run cutoff.
    // Keys taken already, one per record, are used as they are.
    bool SortWith(Records& vecRecords, const SPassInput& input, const std::vector<uint32_t>* pIndexes = nullptr,
                  const CLobbyGamesSelectorMttScheduleRecords::SRunCutoff* pCutoff = nullptr,
                  std::vector<CLobbyGamesSelectorMttScheduleRecords::SSortKey>* pKeys = nullptr);
    // Swaps the lists in; they hold the lists shown before afterwards.
    bool Publish(Records& vecPinned, Records& vecMain, const SPassInput& input);
    void ReleaseDroppedLists();
    bool LockStageUnlessStopped(libzarn::IStage* pStage);
    bool Aborted() const { return m_abortFlag.load() != 0; }
    void Hook(int nStep) const
    {
        if (m_fnHook)
            m_fnHook(nStep);
    }
    void RetrieveWith(const SPassInput& input, Records& vecMain, Records& vecPinned);

    // Rows.
    bool Landscape() const { return m_nOrientation == ORIENTATION_LANDSCAPE; }
    const CKtvVariant& LayoutOf(int nViewType) const;
    void FillFirstColumn(const CKtvVariant& record, libzarn::IDisplayObject* pRow, const Path* pPaths);
    void FillNormalBadges(const CKtvVariant& record, libzarn::IDisplayObject* pRow, const Path* pPaths,
                          libzarn::SColor rowColor);
    void FillNormalInfo(const CKtvVariant& record, libzarn::IDisplayObject* pRow, const Path* pPaths,
                        libzarn::SColor rowColor);
    void FillExpandedTexts(const CKtvVariant& record, libzarn::IDisplayObject* pRow, const Path* pPaths);
    void FillExpandedTerms(const CKtvVariant& record, libzarn::IDisplayObject* pRow, const Path* pPaths);
    void FillExpandedButtons(const CKtvVariant& record, libzarn::IDisplayObject* pRow, const Path* pPaths);
    TKtvString<char> Duration(int64_t llSeconds) const;
    TKtvString<char> Euro(int64_t llAmount, int nKind) const;
    TKtvString<char> Credits(int64_t llAmount, int nKind) const;
    bool IsFavorite(int64_t llTemplateId);

    ILobbyGamesSelectorMttScheduleOwner* m_pPage = nullptr;
    CKtvVariant m_varItem[2];
    CKtvVariant m_varExpandedItem[2];
    CKtvVariant m_varEmptyItem[2];
    int m_nOrientation = ORIENTATION_LANDSCAPE;
    int m_nExpandedPos = -1;
    uint64_t m_uExpandedId = 0;
    int m_nTimeZoneOffset = 0;
    bool m_bUseLevel3Data = false;
    int m_nPinnedCap = DEFAULT_PINNED_CAP;
    CKtvVariant m_varStaticFilter;
    // The static filter lists the player's registrations ("__registered" true): rows keep their buy-ins.
    std::atomic<bool> m_bRegisteredList{false};
    CKtvVariant m_varUserFilter;
    bool m_bUserFilterApplied = false;
    bool m_bPinnedRequested = false;
    int m_nPinnedCount = 0;
    // Published with the lists: whether the lists shown include the pinned ones.
    bool m_bPinnedShown = true;
    std::atomic<bool> m_bAscending{true};
    std::atomic<int> m_nSortColumn{0};
    int m_nLateRegWindow = 0;
    Records m_vecMain;
    Records m_vecPinned;
    std::recursive_mutex m_mutexFilter;
    std::mutex m_mutexWorker;
    std::unique_ptr<std::thread> m_upWorker;
    std::atomic<bool> m_bRunning{false};
    KtvEventT* m_pAbortEvent = nullptr;
    KtvEventT* m_pRequestEvent = nullptr;
    std::atomic<uint8_t> m_abortFlag{0};
    PassHook m_fnHook;
    // The lists of stopped passes, released by the next pass or with the provider.
    std::vector<Records> m_vecDropped;
    std::mutex m_mutexDropped;
    uint64_t m_uCountdownThreshold = DEFAULT_COUNTDOWN_THRESHOLD;
    TKtvString<char> m_strPartnerId;
    ktvpokerlib::IKtvPokerDBTournamentsDataTable* m_pTournaments = nullptr;
    ktvpokerlib::IKtvPokerDBTournamentTicketsTable* m_pTickets = nullptr;
    ktvpokerlib::IKtvPokerTournamentMonitorService* m_pMonitor = nullptr;
    libzarn::CLangLocalizer* m_pLocalizer = nullptr;
    std::shared_ptr<ktvpokerlib::CKtvPokerCurrencyFormatter> m_spFormatter;
    ktvpokerlib::IKtvPokerJurisdictionService* m_pJurisdiction = nullptr;
    ktvpokerlib::IBingoPromotionProviderItem* m_pBingo = nullptr;
    SColors m_colors;
    STextures m_textures;
    STexts m_texts;
    std::array<__SItemsPatternsData__, 2> m_patterns;
    std::array<__SItemsExpandedRowPatternsData__, 2> m_expandedPatterns;
    std::shared_ptr<libzarn::CEventListener> m_spLateRegListener;
};
