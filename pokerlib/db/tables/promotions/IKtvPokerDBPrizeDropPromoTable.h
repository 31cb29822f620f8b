#pragma once
// The prize drop promotion: per tier the awards dropped for the player out of the awards in all, and the games
// that count for the tier. Any thread; progress values are packed (dropped low, in all high).

#include <cstdint>
#include <memory>

#include "pokerlib/db/tables/promotions/IKtvPokerDBPromotionTable.h"
#include "shared/variant/CKtvVariant.h"

namespace ktvpokerlib {

class IKtvPokerDBPrizeDropPromoTable : public IKtvPokerDBPromotionTable {
public:
    static constexpr const char* IID = "7472e455-dae1-4450-aa2c-56063e4cc274";
    static constexpr const char* PROMO_SERVER_ID = "prizedrop";

    ~IKtvPokerDBPrizeDropPromoTable() override = default;

    // The tier's awards; 0 without the tier or with fewer than two award counts.
    virtual int64_t GetProgressDataForTier(int nTier) = 0;
    // The sums over the tiers whose games hold the id; 0 when none.
    virtual int64_t GetTotalProgressDataByGameId(uint64_t nGameId) = 0;
    // The tier's map as the server sent it (never changed), or null.
    virtual std::shared_ptr<const CKtvVariant> GetTierRecord(int nTier) = 0;
};

} // namespace ktvpokerlib
