#pragma once
// The promotion tags and leaderboard of each jackpot sit-and-go game, fetched over HTTPS after login and again
// after the interval each answer names. Any thread; readers get shared records that never change once stored.

#include <cstdint>
#include <memory>
#include <vector>

#include "shared/text/TKtvString.h"
#include "shared/variant/CKtvVariant.h"

namespace ktvpokerlib {

class IKtvPokerDBJPSNGAuxiliaryDataTable {
public:
    static constexpr const char* IID = "23d84705-b0a4-4169-8aef-76f952c8967d";
    static constexpr int ZRM_KTVPOKERLIB_JPSNG_AUX_DATA_UPDATED = 108698;

    // One leaderboard entry, from an array by position; missing positions keep the defaults.
    struct SJPSNGLeaderboardRecord {
        int32_t m_iValue = 0;
        TKtvString<char> m_strName;
        int64_t m_llAmount = 0; // cents
        int64_t m_llExtraValue = 0;
    };
    struct SJPSNGGameAuxiliaryData {
        int32_t m_iGameId = 0;
        std::vector<SJPSNGLeaderboardRecord> m_vecLeaderboard;
        std::vector<TKtvString<char>> m_vecPromoTags;
    };

    virtual ~IKtvPokerDBJPSNGAuxiliaryDataTable() = default;

    // The game's data, empty when the table has none.
    virtual std::shared_ptr<const SJPSNGGameAuxiliaryData> GetGameAuxiliaryData(uint32_t uGameId) = 0;
    // Stops the fetch cycle and empties the table; announces nothing.
    virtual void Reset() = 0;
    // Starts a fetch now (the argument is not used); a refresh still pending is replaced.
    virtual void RequestUpdate(const CKtvVariant& unused) = 0;
    virtual void SetBroadcastUpdateMessageId(int nId) = 0;
};

} // namespace ktvpokerlib
