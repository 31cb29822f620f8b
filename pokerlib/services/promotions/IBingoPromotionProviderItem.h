#pragma once
// The bingo promotion's item as the bingo page, its history list and the game views ask it: tiers and their boards,
// collected cards, hands left, the daily cap, prize patterns, the games each tier counts, the tier a poker table
// plays for, and the history of finished boards. Answers are nothing values while the promotion is stopped.

#include <cstdint>
#include <memory>
#include <vector>

#include "pokerlib/db/tables/promotions/IKtvPokerBingoPromoTable.h"
#include "pokerlib/services/promotions/IPromotionProviderItem.h"

namespace ktvpokerlib {

class IKtvPokerTable;

class IBingoPromotionProviderItem : public IPromotionProviderItem {
public:
    static constexpr const char* IID = "3080159d-af24-497e-aa02-a276d61999b3";
    using Tags = IKtvPokerBingoPromoTable::Tags;
    using SPrizeData = IKtvPokerBingoPromoTable::SBingoPromoPrizeData;
    using SHistoryRecord = IKtvPokerBingoPromoTable::SBingoPromoHistoryRecord;

    ~IBingoPromotionProviderItem() override = default;

    virtual int32_t GetTiersCount() = 0;
    virtual bool IsTierAvailable(int nTier) = 0;
    virtual bool IsEligibleZentrix(uint32_t nQueueId) = 0;
    virtual bool IsEligibleCashGame(uint32_t nGameId) = 0;
    virtual bool IsEligibleSNG(uint32_t nQueueId) = 0;
    virtual bool IsEligibleMTT(uint64_t nTournamentId) = 0;
    // Whether some tier counts a tournament of one of these tags (texts).
    virtual bool IsEligibleMTTbyTags(const Tags& vecTags) = 0;
    // The table plays for a tier and is neither a replayer nor watched.
    virtual bool IsPokerTableEligible(IKtvPokerTable* pTable) = 0;
    // The tier the table plays for, -1 none (also when the tier's daily cap is reached).
    virtual int32_t GetTierForPokerTable(IKtvPokerTable* pTable) = 0;
    virtual bool GetCurrentBoardPokerCards(int nTier, std::vector<TKtvString<char>>& vecCards) = 0;
    // Bit i set: the board's i-th card is collected.
    virtual int32_t GetCollectedCardsValue(int nTier) = 0;
    // -1 when stopped or for a tier that does not exist.
    virtual int32_t GetHandsLeftCount(int nTier) = 0;
    // The day's active board number in the low 32 bits, the daily cap in the high 32 bits.
    virtual int64_t GetDailyCapValue(int nTier) = 0;
    virtual int32_t GetPrizePatternsCount(int nTier) = 0;
    virtual int32_t GetPrizePatternPrizesCount(int nTier, int nPattern) = 0;
    virtual int32_t GetPrizePatternMask(int nTier, int nPattern) = 0;
    virtual bool GetPrizePatternPrizeData(int nTier, int nPattern, int nPrize, SPrizeData& prize) = 0;
    virtual bool IsDailyCapReached(int nTier) = 0;
    // A view wants the history: asked for now when a board changed since the last answer, and after every change.
    virtual void RequestPromoHistory() = 0;
    virtual int32_t GetHistoryRecordsCount() = 0;
    virtual std::shared_ptr<const SHistoryRecord> GetHistoryRecord(int nIndex) = 0;
    virtual uint32_t GetFirstEligibleZentrixGameId(int nTier) = 0;
    virtual uint32_t GetFirstEligibleCashGameId(int nTier) = 0;
    virtual bool GetFirstEligibleMttTag(int nTier, TKtvString<char>& strTag) = 0;
};

} // namespace ktvpokerlib
