#pragma once
// The hands of one day and table type fetched page by page from the hand-history web service, grouped by the game
// names of the answers, filtered by one of them and sorted by time, pot or winnings, as the rows of a list view.

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "framework/base/SColor.h"
#include "framework/tools/CKtvListDataProviderBase.h"
#include "pokerlib/db/CKtvLifeToken.h"
#include "shared/text/TKtvString.h"
#include "shared/variant/CKtvVariant.h"

class CKtvHttpListener2;
namespace ktvpokerlib {
class CKtvPokerCurrencyFormatter;
}
class CKtvObject;
class ILobbyHistoryHandsListOwner;

namespace libzarn {
class IStage;
}

class CLobbyHistoryPageHandsListDataProvider : public libzarn::CKtvListDataProviderBase {
public:
    // One hand as the service sends it: an array whose positions 0, 1, 2, 3, 5, 6, 7 and 8 are read.
    struct SHandHistoryRecord {
        uint64_t m_uHandId = 0;
        uint64_t m_uTime = 0;
        int64_t m_nStartStack = 0;
        int64_t m_nEndStack = 0;
        int64_t m_nTotalPot = 0;
        TKtvString<char> m_strInstance;
        std::vector<TKtvString<char>> m_vecCards;
        uint64_t m_uGameId = 0;
        int64_t m_nWinnings = 0;

        void Reset();
        // False (the record untouched) for anything but an array of at least 9 elements.
        bool Fill(const CKtvVariant& entry);
    };
    struct SOrientationSpecificData {
        int32_t m_nMinRecordsForEmptyItem = -1;
        std::vector<size_t> m_vecRowSelectionPath;
        std::vector<size_t> m_vecTimeTextPath;
        std::vector<size_t> m_vecCardsContainerPath;
        std::vector<size_t> m_vecPotTextPath;
        std::vector<size_t> m_vecWinningsTextPath;
    };

    // The download stops past this many held hands.
    static constexpr uint64_t MAX_HELD_RECORDS = 20000;
    static constexpr const char* GETHANDS_PATH = "/poker/handhistory/gethands";

    explicit CLobbyHistoryPageHandsListDataProvider(ILobbyHistoryHandsListOwner* pOwner);
    // Aborts the running request and deletes every record, pooled ones included.
    ~CLobbyHistoryPageHandsListDataProvider() override;

    int GetCount() override;
    int GetItemId(int nPosition) override { return nPosition; }
    bool HasStableIds() override { return true; }
    std::shared_ptr<libzarn::IDisplayObject> GetDisplayObject(int nPosition,
                                                              const std::shared_ptr<libzarn::IDisplayObject>& spConvertView) override;
    int GetViewTypeCount() override { return 2; }
    int GetItemViewType(int nPosition) override;
    bool AreAllItemsEnabled() override { return true; }
    bool IsEnabled(int /*nPosition*/) override { return true; }
    // Re-reads the card deck, then tells the observers.
    void NotifyObserversOnChanged() override;

    // The row layouts prefix + "ItemLandscape"/"ItemPortrait" (and their bottom fillers) and prefix +
    // "DataProviderConfig"; false when the provider cannot work.
    virtual bool Initialize(const CKtvObject* pDefinitions, const TKtvString<char>& strDefinitionPrefix);
    // {"selectedDate", "tableType", optional "buyIn"}: starts, continues or refreshes the day's download; true when
    // the held hands were cleared for a new selection.
    virtual bool RequestData(const CKtvVariant& payload);
    virtual bool NotifyOrientationChanged(int nOrientation);
    // Cancels, then forgets the owner: a list view that outlives it asks nothing of it.
    virtual void DetachOwner();
    // Aborts the running request; an answer still under way changes nothing.
    virtual void CancelActivities();
    // Cancels, then forgets the day's hands and game names (the record objects are kept for reuse).
    virtual void ClearCachedData();
    virtual std::map<TKtvString<char>, int32_t> GetRefrerences();
    virtual size_t GetReferencesCount();
    virtual bool SetSelectedRow(int nPosition);
    // Stores the direction, and re-sorts when the column changed; notifies nobody.
    virtual bool SetSortParameters(int nColumn, bool bReversed);
    // The record shown at the position, the direction applied; null outside the shown records.
    virtual const SHandHistoryRecord* GetHandRecordData(int nPosition);
    virtual SHandHistoryRecord* GetNextAvailableRecord();
    virtual void UpdateFilteredHandsList();
    virtual void SortRecords(std::vector<SHandHistoryRecord*>& vecRecords);
    virtual void OnHttpOperationCompleted(CKtvHttpListener2* pListener, int nHttpCode);
    virtual void OnHttpOperationError(CKtvHttpListener2* pListener, int nTransferCode, int nHttpCode);

    // Read-outs for the tab and for checks.
    uint64_t GetHeldCount();
    uint64_t GetNextPageId();
    bool IsRefreshMode();
    bool IsDayComplete();
    uint64_t GetDayStart();
    int32_t GetTableType();
    // The held hands, in held order.
    std::vector<const SHandHistoryRecord*> GetHeldRecords();
    // A web answer's bytes as a JSON map; empty for anything else or on a parse error.
    static CKtvVariant ParseAnswer(const std::vector<unsigned char>& vecBody);
    // Today's local midnight in the player's zone, as the requests send it.
    static uint64_t GetTodayStart();
    // The texture of a card code: lower-cased "deck/card-xy"; empty for anything but a rank and a suit.
    static TKtvString<char> GetCardTextureName(const TKtvString<char>& strDeckId, const TKtvString<char>& strCard);

private:
    struct SAnswerCounts {
        size_t nEntries = 0;
        size_t nTaken = 0;
    };

    libzarn::IStage* LockStage();
    void UnlockStage(libzarn::IStage* pStage);
    bool SendRequest(bool bFollowUp, uint64_t uHid);
    void OnAnswer(uint64_t uGeneration, CKtvHttpListener2* pListener, int nHttpCode);
    void OnFailure(uint64_t uGeneration, CKtvHttpListener2* pListener, int nTransferCode, int nHttpCode);
    SAnswerCounts TakeHands(const CKtvVariant& hands);
    void TakeHandsInRefreshMode(const CKtvVariant::VariantVector& vecEntries, SAnswerCounts& counts);
    bool TakeRefs(const CKtvVariant& refs);
    void ContinueOrEnd(const CKtvVariant* pNextHid, const SAnswerCounts& counts);
    void EndChain(bool bDayComplete);
    void ReleaseListener();
    void NotifyOwnerOfError();
    size_t GetShownCount() const;
    bool HasBottomFiller() const;
    const SOrientationSpecificData& GetCurrentOrientationData() const;
    void FillRow(libzarn::IDisplayObject* pRow, int nPosition, const SHandHistoryRecord& record);
    void FillCards(libzarn::IDisplayObject* pContainer, const SHandHistoryRecord& record);
    const std::shared_ptr<ktvpokerlib::CKtvPokerCurrencyFormatter>& GetFormatter();
    void ReadConfiguration(const CKtvVariant& config);

    // Read by the list view on the render thread: an owner going away detaches itself first.
    std::atomic<ILobbyHistoryHandsListOwner*> m_pOwner{nullptr};
    ILobbyHistoryHandsListOwner* Owner() const { return m_pOwner.load(); }
    libzarn::IStage* OwnerStage() const;
    // -1 without an owner.
    int OwnerTableType() const;
    CKtvVariant m_varLandscapeRowDef;
    CKtvVariant m_varLandscapeFillerDef;
    CKtvVariant m_varPortraitRowDef;
    CKtvVariant m_varPortraitFillerDef;
    int32_t m_nSelectedRow = -1;
    int32_t m_nOrientation = 2;
    std::shared_ptr<CKtvHttpListener2> m_spListener;
    uint64_t m_uDayStart = 0;
    int32_t m_nGameFilter = 0;
    int32_t m_nTableType = -1;
    bool m_bReversed = false;
    int32_t m_nSortColumn = 0;
    std::vector<SHandHistoryRecord*> m_vecHeldRecords;
    std::vector<SHandHistoryRecord*> m_vecShownRecords;
    std::map<TKtvString<char>, int32_t> m_mapGameNames;
    std::map<int32_t, std::map<uint64_t, bool>> m_mapGamesOfName;
    int32_t m_nGameNameCounter = 0;
    uint64_t m_uHeldCount = 0;
    uint64_t m_uNextPageId = 0;
    uint64_t m_uNewestId = 0;
    bool m_bRefreshMode = false;
    libzarn::SColor m_clrNormalRow = 0xFF222222u;
    libzarn::SColor m_clrSelectedRow = 0xFF333333u;
    std::vector<SOrientationSpecificData> m_vecOrientationData;
    int32_t m_nMinRecordsForEmptyItem = -1;
    TKtvString<char> m_strCardDeckId;
    TKtvString<char> m_strServiceBase;
    std::shared_ptr<ktvpokerlib::CKtvPokerCurrencyFormatter> m_spFormatter;
    // Set only by an answer that ends the day's chain: a failed or cancelled page leaves the day to be fetched on.
    bool m_bDayComplete = false;
    // The "hid" of the request under way, to notice a server that repeats its continuation.
    uint64_t m_uLastSentHid = 0;
    // Bumped by every cancel and new request: answers of an earlier generation are dropped under the stage lock.
    std::atomic<uint64_t> m_uGeneration{0};
    std::mutex m_mutexListener;
    ktvpokerlib::CKtvLifeToken m_life;
};
