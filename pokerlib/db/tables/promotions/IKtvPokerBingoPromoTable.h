#pragma once
// The bingo promotion: per tier a board of cards, its prize patterns, the games that count for it and the
// player's progress, and the history of finished boards. Any thread; getters answer copies (history records as
// shared pointers that never change).

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "pokerlib/db/tables/promotions/IKtvPokerDBPromotionTable.h"
#include "shared/variant/CKtvVariant.h"

namespace ktvpokerlib {

class IKtvPokerBingoPromoTable : public IKtvPokerDBPromotionTable {
public:
    static constexpr const char* IID = "f48f10a6-1eb5-4b13-8115-c53e976f995a";
    static constexpr const char* PROMO_SERVER_ID = "bingopromo";
    // Masks cover board positions 0 to 30: bit i (1 << i) stands for the i-th card; later positions never count.
    static constexpr int MAX_MASK_POSITIONS = 31;
    static constexpr int32_t MASK_BITS = 0x7fffffff;

    // The mask of one board position; 0 for a position no mask can hold.
    static constexpr int32_t PositionMask(int nPosition)
    {
        return nPosition >= 0 && nPosition < MAX_MASK_POSITIONS ? static_cast<int32_t>(1u << nPosition) : 0;
    }
    // Every position of the pattern is collected (an empty pattern never is).
    static constexpr bool IsPatternComplete(int32_t nCollected, int32_t nPattern)
    {
        return (nPattern & MASK_BITS) != 0 && (nCollected & nPattern & MASK_BITS) == (nPattern & MASK_BITS);
    }

    struct SBingoPromoPrizeData {
        int32_t m_nType = 0;
        int64_t m_llValue = 0;
        int32_t m_nCount = 1;
    };

    struct SBingoPromoHistoryRecord {
        int32_t m_nTier = 0;
        uint64_t m_ullTimestamp = 0;
        int32_t m_nCollectedCards = 0;
        std::vector<TKtvString<char>> m_vecBoard;
        std::vector<SBingoPromoPrizeData> m_vecPrizesWon;
        bool m_bExpired = false;
    };

    using Tags = std::vector<std::shared_ptr<CKtvVariant>>;

    ~IKtvPokerBingoPromoTable() override = default;

    virtual int GetTiersCount() = 0;
    // The tier exists and has a board.
    virtual bool IsTierAvailable(int nTier) = 0;
    virtual bool IsEligibleZentrix(uint32_t nGameId) = 0;
    virtual bool IsEligibleCashGame(uint32_t nGameId) = 0;
    virtual bool IsEligibleSNG(uint32_t nGameId) = 0;
    virtual bool IsEligibleMTTbyTags(const Tags& vecTags) = 0;
    // The first tier listing the game (or one of the tags), or -1.
    virtual int GetTierForZentrix(uint32_t nGameId) = 0;
    virtual int GetTierForCashGame(uint32_t nGameId) = 0;
    virtual int GetTierForSNG(uint32_t nGameId) = 0;
    virtual int GetTierForMTTbyTags(const Tags& vecTags) = 0;
    virtual uint64_t GetCurrentBoardId(int nTier) = 0;
    // False, out untouched, for a bad tier.
    virtual bool GetCurrentBoardPokerCards(int nTier, std::vector<TKtvString<char>>& vecOut) = 0;
    virtual int32_t GetCollectedCardsValue(int nTier) = 0;
    // Max hands minus hands played; -1 for a bad tier.
    virtual int32_t GetHandsLeftCount(int nTier) = 0;
    // The active board and the daily cap.
    virtual std::pair<int32_t, int32_t> GetDailyCapValue(int nTier) = 0;
    virtual int GetPrizePatternsCount(int nTier) = 0;
    virtual int GetPrizePatternPrizesCount(int nTier, int nPattern) = 0;
    virtual int32_t GetPrizePatternMask(int nTier, int nPattern) = 0;
    virtual bool GetPrizePatternPrizeData(int nTier, int nPattern, int nPrize, SBingoPromoPrizeData& out) = 0;
    virtual int GetHistoryRecordsCount() = 0;
    virtual std::shared_ptr<const SBingoPromoHistoryRecord> GetHistoryRecord(int nIndex) = 0;
    // 0 for a bad tier or an empty list.
    virtual uint32_t GetFirstEligibleZentrixGameId(int nTier) = 0;
    virtual uint32_t GetFirstEligibleCashGameId(int nTier) = 0;
    virtual bool GetFirstEligibleMttTag(int nTier, TKtvString<char>& strOut) = 0;
};

} // namespace ktvpokerlib
