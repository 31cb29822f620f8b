#pragma once
// The multiplier-21 campaign's item: the promo-game item of its campaign plus the queue of per-game progress
// updates from "campaignUpdate", started one at a time once the game's table is ready (or after the start guard),
// each ended by its display or by its completion time-out, and the collected values kept between updates. Its
// textures are preloaded. Every field is guarded by the item's lock; broadcasts go out after it is released.

#include <map>
#include <memory>
#include <mutex>
#include <set>

#include "pokerlib/services/promotions/IPromotionProviderItemZentrix21.h"
#include "pokerlib/services/promotions/providers/CPromoDelayedCall.h"
#include "pokerlib/services/promotions/providers/CTokensTiersPromoGameProviderItem.h"

namespace libzarn {
class IDisplayObject;
} // namespace libzarn

namespace ktvpokerlib {

class CCachedAssetsLoadingHelper;
class IKtvPokerTablesManager;

class CPromotionProviderItemZentrix21 : public CTokensTiersPromoGameProviderItem,
                                        public IPromotionProviderItemZentrix21 {
public:
    static constexpr int64_t DEFAULT_PROGRESS_TIMEOUT_MS = 4000;
    static constexpr int64_t DEFAULT_WIN_TOKEN_TIMEOUT_MS = 6000;
    static constexpr int64_t DEFAULT_START_GUARD_TIMEOUT_MS = 5000;

    explicit CPromotionProviderItemZentrix21(CPromotionProviderTokensTiersPromoGames* pProvider);
    ~CPromotionProviderItemZentrix21() override;

    bool QueryInterface(const char* pszIID, void** ppOut) override;
    bool Initialize(const TKtvString<char>& strGameId, const std::vector<std::shared_ptr<CKtvVariant>>& vecDefs) override;
    int OnMessage(libzarn::IDisplayObject* pSender, int nId, const CKtvVariant& data) override;
    // Cancels the pending time-out and any load and drops the queue: a retired item announces nothing.
    void Retire() override;

    std::pair<int32_t, int32_t> GetDailyAttempts() override;
    uint64_t GetPromotionActivePhaseEndTime() override;
    uint64_t GetPromotionExpireDate() override;
    bool IsTierAvailable(int32_t nTier) override;
    int32_t GetAvailableTokensByTier(int32_t nTier) override;
    int32_t GetAvailableTiersCount() override;
    std::vector<int> GetRecentMultipers() override;
    int32_t GetCollectedMultiplierValue() override;
    bool GetProgressUpdateRecord(uint64_t ullUpdateId, SProgressUpdateRecord& recordOut) override;
    bool ReportTableReadyForProgressUpdate(TKtvString<char> strInstance) override;
    void ReportProgressUpdateCompleted(uint64_t ullUpdateId) override;
    bool IsActiveCollectingTokens() override;
    bool IsEligibleGame(uint32_t nQueueId) override;

    virtual void LoadPromotionAssets();
    virtual void DestroyAssetsLoaderHelper();
    virtual void OnAssetsLoadedHandler(bool bCancelled);
    virtual void CacheDBTableData();
    virtual void StartNextProgressUpdate();

    bool IsAssetsLoaded();
    size_t QueuedUpdatesCount();

    // A record built from a "customData" map; false without a non-empty "instance".
    static bool ParseProgressUpdate(const CKtvVariant& customData, SProgressUpdateRecord& recordOut);

private:
    void OnCampaignUpdate(const CKtvVariant& message);
    void StartNextLocked();
    void StartRecordLocked(SProgressUpdateRecord& record);
    void ArmStartGuardLocked(uint64_t ullUpdateId);
    void CompleteLocked(uint64_t ullUpdateId);
    void CacheDBTableDataLocked();
    void ArmTimer(int64_t llDelayMs, bool bCompletion, uint64_t ullUpdateId);
    void OnTimer(bool bCompletion, uint64_t ullUpdateId);
    void TakeTimeouts(const CKtvVariant& providerItem);
    // Broadcasts what the last step under the lock left to announce.
    void FlushAnnouncements();

    const CKtvVariant* m_pTexturesList = nullptr;
    const CKtvVariant* m_pSharedMemoryFilesList = nullptr;
    std::unique_ptr<CCachedAssetsLoadingHelper> m_upAssetsHelper;
    libzarn::IDisplayObject* m_pAssetsStage = nullptr;
    bool m_bAssetsLoaded = false;
    bool m_bRetired = false;
    int64_t m_llProgressTimeoutMs = DEFAULT_PROGRESS_TIMEOUT_MS;
    int64_t m_llWinTokenTimeoutMs = DEFAULT_WIN_TOKEN_TIMEOUT_MS;
    int64_t m_llStartGuardTimeoutMs = DEFAULT_START_GUARD_TIMEOUT_MS;
    uint64_t m_ullUpdateCounter = 0;
    std::map<uint64_t, SProgressUpdateRecord> m_mapProgressUpdates;
    CPromoDelayedCall m_updateTimer;
    // The update the pending start guard waits for (0: the pending call is a completion time-out, or none).
    uint64_t m_ullGuardedUpdateId = 0;
    IKtvPokerTablesManager* m_pTablesManager = nullptr;
    std::set<TKtvString<char>> m_setReadyTables;
    int32_t m_nCollectedMultiplier = 0;
    int32_t m_nAttemptsUsed = 0;
    int32_t m_nAttemptsAllowed = 0;
    std::vector<int32_t> m_vecRecentMultipliers;
    // Keeps the announcements of concurrent callers in the order they were made.
    std::mutex m_mutexAnnounce;
    // Announcements made under the lock, sent once it is released: 109047 count, 109048 ids, 111243.
    int m_nPendingValuesChanged = 0;
    std::vector<uint64_t> m_vecPendingStarts;
    bool m_bPendingActiveStatus = false;
};

} // namespace ktvpokerlib
