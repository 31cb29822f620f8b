#pragma once
// CKtvPokerDBJPSNGAuxiliaryDataTable: fetches the jackpot sit-and-go document from the configured address, stores
// each named game's data (others keep theirs), announces, and fetches again after the answer's interval.

#include <cstdint>
#include <map>
#include <utility>
#include <memory>
#include <mutex>
#include <vector>

#include "framework/animation/IAnimateable.h"
#include "pokerlib/db/CKtvLifeToken.h"
#include "pokerlib/db/tables/lobby/IKtvPokerDBJPSNGAuxiliaryDataTable.h"

class CKtvHttpListener2;

namespace ktvpokerlib {

class IKtvCommonDBAppConfigTable;
class IKtvPokerAppDB;

class CKtvPokerDBJPSNGAuxiliaryDataTable : public IKtvPokerDBJPSNGAuxiliaryDataTable {
public:
    static constexpr long long kDefaultIntervalMs = 300000;
    static constexpr long long kMinIntervalMs = 30000;
    static constexpr long long kMaxIntervalMs = 24LL * 3600 * 1000;

    explicit CKtvPokerDBJPSNGAuxiliaryDataTable(IKtvPokerAppDB* pOwner);
    ~CKtvPokerDBJPSNGAuxiliaryDataTable() override;

    std::shared_ptr<const SJPSNGGameAuxiliaryData> GetGameAuxiliaryData(uint32_t uGameId) override;
    void Reset() override;
    void RequestUpdate(const CKtvVariant& unused) override;
    void SetBroadcastUpdateMessageId(int nId) override;

    // Applies an answer body as a completed fetch would (stores, announces) and gives the delay of the next
    // fetch: the answer's "interval" in ms, clamped to [30 s, 24 h], 300 s when absent or not positive.
    long long ApplyAnswer(const std::vector<unsigned char>& vecBody);
    // Whether a refresh is scheduled or a fetch is running.
    bool IsRefreshPending();
    bool IsFetching();

private:
    // An answer read outside the lock: the games it names (when it has "jpsngs") and the next fetch's delay.
    struct SAnswer {
        bool bHasGames = false;
        std::vector<std::pair<uint32_t, std::shared_ptr<const SJPSNGGameAuxiliaryData>>> vecGames;
        long long nDelayMs = kDefaultIntervalMs;
    };
    static SAnswer ReadAnswer(const std::vector<unsigned char>& vecBody);
    // Stores the games and announces (only for an answer with "jpsngs").
    void Store(SAnswer& answer);
    void OnHttpOperationCompleted(CKtvHttpListener2* pListener);
    void OnHttpOperationError(CKtvHttpListener2* pListener);
    void ScheduleRefresh(long long nDelayMs);
    // Takes the listener when it is the current one; false for a stale one (replaced or reset).
    bool ReleaseIfCurrent(CKtvHttpListener2* pListener);

    std::recursive_mutex m_mutex;
    std::shared_ptr<CKtvHttpListener2> m_spListener;
    std::shared_ptr<libzarn::IAnimateable> m_spRefresh;
    std::map<uint32_t, std::shared_ptr<const SJPSNGGameAuxiliaryData>> m_mapGames;
    int m_nBroadcastId = 0;
    IKtvPokerAppDB* m_pOwner;
    IKtvCommonDBAppConfigTable* m_pConfig = nullptr;
    CKtvLifeToken m_life; // what delayed and HTTP callbacks hold
};

} // namespace ktvpokerlib
