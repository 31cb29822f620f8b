#pragma once
// The high hand promotion's campaign records ("besthandspromo" payloads), one per campaign type in order of first
// arrival, under a recursive lock; a payload replaces the record of its campaign type.

#include <mutex>
#include <vector>

#include "pokerlib/db/tables/promotions/CKtvPokerDBPromotionBaseTable.h"
#include "pokerlib/db/tables/promotions/IKtvPokerDBHighHandPromoTable.h"
#include "shared/variant/CKtvVariant.h"

namespace ktvpokerlib {

class CKtvPokerDBHighHandPromoTable : public CKtvPokerDBPromotionBaseTable, public IKtvPokerDBHighHandPromoTable {
public:
    static constexpr int ZRM_KTVPOKERLIB_HIGH_HAND_PROMO_UPDATED = 108711;

    explicit CKtvPokerDBHighHandPromoTable(IKtvPokerAppDB* pOwner);

    bool IsActive() override { return CKtvPokerDBPromotionBaseTable::IsActive(); }
    int GetPromoPriority() override { return CKtvPokerDBPromotionBaseTable::GetPromoPriority(); }
    const TKtvString<char>& GetPromoServerId() override { return CKtvPokerDBPromotionBaseTable::GetPromoServerId(); }
    int64_t GetProgressData() override { return CKtvPokerDBPromotionBaseTable::GetProgressData(); }
    uint64_t GetPromotionExpireDate() override { return GetPeriodEnd(); }

    bool GetHoldemBestHand(bool bFlag, TKtvString<char>& strHandName, TKtvString<char>& strLeader,
                           std::vector<TKtvString<char>>& vecCards) override;
    bool GetOmahaBestHand(bool bFlag, TKtvString<char>& strHandName, TKtvString<char>& strLeader,
                          std::vector<TKtvString<char>>& vecCards) override;
    uint64_t GetActivePeriodStartTime() override;
    uint64_t GetActivePeriodEndTime() override;

    void Reset() override;
    // Whether the payload (it must have "campaignType") was stored and announced.
    virtual bool Update(const CKtvVariant& payload);
    // The cash games list changes nothing here.
    virtual void UpdateAvailableGames(const CKtvVariant& payload);
    virtual bool GetBestHandInt(const TKtvString<char>& strCampaignType, bool bFlag, TKtvString<char>& strHandName,
                                TKtvString<char>& strLeader, std::vector<TKtvString<char>>& vecCards);

private:
    // The first record's value of the key that is later than now, else 0.
    uint64_t FirstLaterThanNow(const char* pszKey);

    std::recursive_mutex m_mutex;
    std::vector<CKtvVariant> m_vecCampaigns;
};

} // namespace ktvpokerlib
