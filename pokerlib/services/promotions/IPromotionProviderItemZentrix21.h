#pragma once
// The multiplier-21 token promotion item: daily attempts, the campaign's phase end, expiry and tiers, the collected
// and recent multipliers, and the queue of per-game progress updates that tables and pages show one at a time; its
// generic item through QueryInterface. Owned by its provider.

#include <cstdint>
#include <utility>
#include <vector>

#include "framework/base/ILibZarneloUnknown.h"
#include "shared/text/TKtvString.h"

namespace ktvpokerlib {

class IPromotionProviderItemZentrix21 : public libzarn::ILibZarneloUnknown {
public:
    static constexpr const char* IID = "8ee5ea1e-febc-400a-ad47-e9d35210695f";

    // One progress update: the game's values as the server sent them and where the update stands.
    struct SProgressUpdateRecord {
        uint64_t m_ullUpdateId = 0;
        int32_t m_nStartFrom = 0;
        int32_t m_nMultiplier = 0;
        int32_t m_nCollectedMultiplier = 0;
        bool m_bBust = false;
        TKtvString<char> m_strTableInstance;
        // -1: no token won.
        int32_t m_nWinToken = -1;
        int32_t m_nAttemptsUsed = 0;
        int32_t m_nAttemptsAllowed = 0;
        bool m_bTableReady = false;
        bool m_bStarted = false;
    };

    ~IPromotionProviderItemZentrix21() override = default;

    // (used, allowed).
    virtual std::pair<int32_t, int32_t> GetDailyAttempts() { return {0, 0}; }
    // Unix seconds; 0 without a campaign.
    virtual uint64_t GetPromotionActivePhaseEndTime() { return 0; }
    virtual uint64_t GetPromotionExpireDate() { return 0; }
    virtual bool IsTierAvailable(int32_t /*nTier*/) { return false; }
    virtual int32_t GetAvailableTokensByTier(int32_t /*nTier*/) { return 0; }
    virtual int32_t GetAvailableTiersCount() { return 0; }
    // Hundredths, newest last.
    virtual std::vector<int> GetRecentMultipers() = 0;
    virtual int32_t GetCollectedMultiplierValue() { return 0; }
    // False for id 0 or an update not queued.
    virtual bool GetProgressUpdateRecord(uint64_t /*ullUpdateId*/, SProgressUpdateRecord& /*recordOut*/) { return false; }
    // The table of that instance can show its update now; false when no queued update is for it (remembered).
    virtual bool ReportTableReadyForProgressUpdate(TKtvString<char> /*strInstance*/) { return false; }
    // The display finished showing the update; the next one starts.
    virtual void ReportProgressUpdateCompleted(uint64_t /*ullUpdateId*/) {}
    virtual bool IsActiveCollectingTokens() = 0;
    virtual bool IsEligibleGame(uint32_t nQueueId) = 0;
};

} // namespace ktvpokerlib
