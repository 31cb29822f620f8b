#pragma once
// The prize drop promotion's last "pdbutton" payload under a recursive lock, replaced whole by each update, with
// the overall progress summed over its tiers.

#include <mutex>

#include "pokerlib/db/tables/promotions/CKtvPokerDBPromotionBaseTable.h"
#include "pokerlib/db/tables/promotions/IKtvPokerDBPrizeDropPromoTable.h"

namespace ktvpokerlib {

class CKtvPokerDBPrizeDropPromoTable : public CKtvPokerDBPromotionBaseTable, public IKtvPokerDBPrizeDropPromoTable {
public:
    static constexpr int ZRM_KTVPOKERLIB_PRIZE_DROP_PROMO_UPDATED = 108712;

    explicit CKtvPokerDBPrizeDropPromoTable(IKtvPokerAppDB* pOwner);

    bool IsActive() override { return CKtvPokerDBPromotionBaseTable::IsActive(); }
    int GetPromoPriority() override { return CKtvPokerDBPromotionBaseTable::GetPromoPriority(); }
    const TKtvString<char>& GetPromoServerId() override { return CKtvPokerDBPromotionBaseTable::GetPromoServerId(); }
    int64_t GetProgressData() override { return CKtvPokerDBPromotionBaseTable::GetProgressData(); }
    // The payload's "date" at 23:59:59 UTC; 0 without a date or for one that names no day after 1970.
    uint64_t GetPromotionExpireDate() override;

    int64_t GetProgressDataForTier(int nTier) override;
    int64_t GetTotalProgressDataByGameId(uint64_t nGameId) override;
    std::shared_ptr<const CKtvVariant> GetTierRecord(int nTier) override;

    void Reset() override;
    // Whether the payload (it must have "tiers") was stored and announced.
    virtual bool Update(const CKtvVariant& payload);
    virtual void CalculateOveralProgress();
    // Whether an element of the array, read as a number, is the game id.
    static bool IsGameIsInTierRecord(uint64_t nGameId, const CKtvVariant& games);

private:
    const CKtvVariant* Tiers() const;

    std::recursive_mutex m_mutex;
    CKtvVariant m_payload;
};

} // namespace ktvpokerlib
