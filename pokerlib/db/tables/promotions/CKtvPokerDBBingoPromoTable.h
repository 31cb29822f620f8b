/*
 * Declares a promotion table whose callers address everything by index: a tier, then a pattern
 * within it, then a prize within that. A received payload is split into the period, the tiers, the
 * player's progress and the history, and the getters answer from what was stored. Eligibility
 * questions are all answered through the tier lookups, so the two cannot disagree. General
 * promotion questions go to the promotion base.
 */
#pragma once
// The bingo promotion's tiers and history under one recursive lock, filled from "bingopromo" (period, boards and
// progress) and "getbingopromohistory" on the database thread. A tier's board is replaced only by a new board id;
// masks keep board positions 0 to 30.

#include <mutex>

#include "pokerlib/db/tables/promotions/CKtvPokerDBPromotionBaseTable.h"
#include "pokerlib/db/tables/promotions/IKtvPokerBingoPromoTable.h"

namespace ktvpokerlib {

// The promotion base brings shared state and behaviour, the other base is the interface that
// callers use; functions wanted by both are overridden here once.
class CKtvPokerDBBingoPromoTable : public CKtvPokerDBPromotionBaseTable, public IKtvPokerBingoPromoTable {
public:
    static constexpr int ZRM_KTVPOKERLIB_BINGO_PROMO_UPDATED = 108740;
    static constexpr int ZRM_KTVPOKERLIB_BINGO_PROMO_HISTORY_UPDATED = 108741;

    struct __SBingoPromoPrizePatternData__ {
        // A signed 32-bit mask has 31 bits below its sign bit, which is why position 30 is the
        // last one that fits.
        int32_t m_nPattern = 0;
        std::vector<SBingoPromoPrizeData> m_vecPrizes;
    };

    struct __SBingoPromoTierData__ {
        uint64_t m_ullBoardId = 0;
        int32_t m_nMaxHands = 0;
        int32_t m_nDailyCap = 0;
        std::vector<TKtvString<char>> m_vecBoard;
        std::vector<__SBingoPromoPrizePatternData__> m_vecPatterns;
        std::vector<uint32_t> m_vecZentrixIds;
        std::vector<uint32_t> m_vecCashGameIds;
        std::vector<uint32_t> m_vecSngIds;
        std::vector<TKtvString<char>> m_vecMttTags;
        int32_t m_nActiveBoard = 0;
        int32_t m_nHandsPlayed = 0;
        int32_t m_nCollectedCards = 0;
        uint64_t m_ullTimestamp = 0;
    };

    explicit CKtvPokerDBBingoPromoTable(IKtvPokerAppDB* pOwner);

    // The qualified names in this group matter: an unqualified call would dispatch back to this
    // override and recurse without end.
    bool IsActive() override { return CKtvPokerDBPromotionBaseTable::IsActive(); }
    int GetPromoPriority() override { return CKtvPokerDBPromotionBaseTable::GetPromoPriority(); }
    const TKtvString<char>& GetPromoServerId() override { return CKtvPokerDBPromotionBaseTable::GetPromoServerId(); }
    int64_t GetProgressData() override { return CKtvPokerDBPromotionBaseTable::GetProgressData(); }
    uint64_t GetPromotionExpireDate() override { return GetPeriodEnd(); }

    int GetTiersCount() override;
    bool IsTierAvailable(int nTier) override;
    // Tier 0 is a valid answer, so the lookup is compared with 0 and not tested for truth; a
    // negative result means that no tier takes the game.
    bool IsEligibleZentrix(uint32_t nGameId) override { return GetTierForZentrix(nGameId) >= 0; }
    bool IsEligibleCashGame(uint32_t nGameId) override { return GetTierForCashGame(nGameId) >= 0; }
    bool IsEligibleSNG(uint32_t nGameId) override { return GetTierForSNG(nGameId) >= 0; }
    bool IsEligibleMTTbyTags(const Tags& vecTags) override { return GetTierForMTTbyTags(vecTags) >= 0; }
    int GetTierForZentrix(uint32_t nGameId) override;
    int GetTierForCashGame(uint32_t nGameId) override;
    int GetTierForSNG(uint32_t nGameId) override;
    int GetTierForMTTbyTags(const Tags& vecTags) override;
    uint64_t GetCurrentBoardId(int nTier) override;
    bool GetCurrentBoardPokerCards(int nTier, std::vector<TKtvString<char>>& vecOut) override;
    int32_t GetCollectedCardsValue(int nTier) override;
    int32_t GetHandsLeftCount(int nTier) override;
    std::pair<int32_t, int32_t> GetDailyCapValue(int nTier) override;
    int GetPrizePatternsCount(int nTier) override;
    int GetPrizePatternPrizesCount(int nTier, int nPattern) override;
    int32_t GetPrizePatternMask(int nTier, int nPattern) override;
    bool GetPrizePatternPrizeData(int nTier, int nPattern, int nPrize, SBingoPromoPrizeData& out) override;
    int GetHistoryRecordsCount() override;
    // The shared pointer to a const record lets a caller go on reading it after Reset has dropped
    // the history.
    std::shared_ptr<const SBingoPromoHistoryRecord> GetHistoryRecord(int nIndex) override;
    uint32_t GetFirstEligibleZentrixGameId(int nTier) override;
    uint32_t GetFirstEligibleCashGameId(int nTier) override;
    bool GetFirstEligibleMttTag(int nTier, TKtvString<char>& strOut) override;

    // Under the lock: the period, then the tiers and history go.
    void Reset() override;
    // "bingopromo" or "getbingopromohistory"; whether anything was stored (and announced).
    virtual bool Update(const CKtvVariant& payload, const TKtvString<char>& strTag);
    // History has a message id of its own, so listeners can tell it from a change of the promotion
    // itself.
    virtual void SetBroadcastHistoryUpdateMessageId(int nId);

private:
    using Tier = __SBingoPromoTierData__;
    using Pattern = __SBingoPromoPrizePatternData__;

    bool UpdatePromo(const CKtvVariant& payload);
    bool UpdateHistory(const CKtvVariant& payload);
    // Fixes the period from the message when none is known; false when the message must be ignored.
    bool TakePeriod(const CKtvVariant& payload);
    bool ApplyTiers(const CKtvVariant& payload);
    bool ApplyProgress(const CKtvVariant& payload);
    static void FillBoard(Tier& tier, const CKtvVariant& element);
    // The member pointer selects the id list to search, so one function can serve m_vecZentrixIds,
    // m_vecCashGameIds and m_vecSngIds. The tags in m_vecMttTags are strings and need their own
    // search.
    int FirstTierWith(std::vector<uint32_t> Tier::*pList, uint32_t nGameId);
    // The pointer leads into m_vecTiers: use it only with m_mutex held and before the vector
    // changes. The same goes for PatternAt.
    const Tier* TierAt(int nTier) const;
    const Pattern* PatternAt(int nTier, int nPattern) const;

    std::recursive_mutex m_mutex;
    // Atomic, so it can be set and read without taking m_mutex.
    std::atomic<int> m_nBroadcastHistoryId{0};
    std::vector<Tier> m_vecTiers;
    std::vector<std::shared_ptr<const SBingoPromoHistoryRecord>> m_vecHistory;
};

} // namespace ktvpokerlib
