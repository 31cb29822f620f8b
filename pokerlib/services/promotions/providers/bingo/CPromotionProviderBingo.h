#pragma once
// The provider of the bingo promotion ("bingopromo"): its single item passes the bingo table's tiers, boards,
// patterns and games on while started, decides which tier a poker table plays for, and asks for the history of
// finished boards after every board change once a view has asked for it. Boards too large for a card bit set
// (more than 31 cards) leave their tier unavailable.

#include <atomic>
#include <mutex>
#include <vector>

#include "pokerlib/services/promotions/IBingoPromotionProviderItem.h"
#include "pokerlib/services/promotions/TPromotionSingleItemProvider.h"

namespace ktvpokerlib {

class IKtvPokerBingoPromoTable;
class IKtvPokerDBTournamentsDataTable;
class IKtvPokerPromoEligibilityTable;

class CPromotionProviderBingo : public TPromotionSingleItemProvider<IBingoPromotionProviderItem> {
public:
    static constexpr int ZRM_KTVPOKERLIB_BINGO_PROMO_HISTORY_UPDATED = 108741;

    CPromotionProviderBingo() = default;
    ~CPromotionProviderBingo() override = default;

    int OnMessage(libzarn::IDisplayObject* pSender, int nId, const CKtvVariant& data) override;
    bool InitializePromotionProvider(const CKtvVariant& definition) override;
    void DestroyPromotionProvider() override;
    bool StartPromotionProvider() override;
    bool StopPromotionProvider() override;
    bool GetProviderItemsList(std::vector<IPromotionProviderItem*>& vecItems) override;

    bool IsPromotionProviderItemActive(const SPromotionServiceFilter* pFilter) override;
    int32_t GetPromotionProviderItemPriority() override;
    uint64_t GetPromotionProviderItemExpireDate() override;
    int64_t GetPromotionProviderItemProgressData() override { return -1; }
    bool IsPromotionProviderItemActivedDynamically() override;
    bool IsPromotionNeedsDynamicActivationByUser(const TKtvString<char>& strSubItemId, bool bFlag) override;
    bool ActivatePromotionByUser(const TKtvString<char>& strSubItemId) override;

    int32_t GetTiersCount() override;
    bool IsTierAvailable(int nTier) override;
    bool IsEligibleZentrix(uint32_t nQueueId) override;
    bool IsEligibleCashGame(uint32_t nGameId) override;
    bool IsEligibleSNG(uint32_t nQueueId) override;
    bool IsEligibleMTT(uint64_t nTournamentId) override;
    bool IsEligibleMTTbyTags(const Tags& vecTags) override;
    bool IsPokerTableEligible(IKtvPokerTable* pTable) override;
    int32_t GetTierForPokerTable(IKtvPokerTable* pTable) override;
    bool GetCurrentBoardPokerCards(int nTier, std::vector<TKtvString<char>>& vecCards) override;
    int32_t GetCollectedCardsValue(int nTier) override;
    int32_t GetHandsLeftCount(int nTier) override;
    int64_t GetDailyCapValue(int nTier) override;
    int32_t GetPrizePatternsCount(int nTier) override;
    int32_t GetPrizePatternPrizesCount(int nTier, int nPattern) override;
    int32_t GetPrizePatternMask(int nTier, int nPattern) override;
    bool GetPrizePatternPrizeData(int nTier, int nPattern, int nPrize, SPrizeData& prize) override;
    bool IsDailyCapReached(int nTier) override;
    void RequestPromoHistory() override;
    int32_t GetHistoryRecordsCount() override;
    std::shared_ptr<const SHistoryRecord> GetHistoryRecord(int nIndex) override;
    uint32_t GetFirstEligibleZentrixGameId(int nTier) override;
    uint32_t GetFirstEligibleCashGameId(int nTier) override;
    bool GetFirstEligibleMttTag(int nTier, TKtvString<char>& strTag) override;

    virtual void SendHistoryRequest();

    // Largest board whose cards fit the collected-cards and pattern bit sets.
    static constexpr size_t MAX_BOARD_CARDS = 31;

private:
    // The bingo table while started, else null.
    IKtvPokerBingoPromoTable* StartedTable() const;
    static bool BoardFits(IKtvPokerBingoPromoTable* pTable, int nTier);
    // The tournament's tags, empty without the tournaments table, the tournament or its "tournamentTags".
    Tags TournamentTags(uint64_t nTournamentId);
    void OnTableChanged();

    std::atomic<IKtvPokerBingoPromoTable*> m_pBingoTable{nullptr};
    IKtvPokerPromoEligibilityTable* m_pEligibilityTable = nullptr;
    IKtvPokerDBTournamentsDataTable* m_pTournamentsTable = nullptr;
    std::mutex m_mutexBoards;
    std::vector<uint64_t> m_vecBoardIds;
    bool m_bBoardsChanged = false;
    bool m_bHistoryWanted = false;
};

} // namespace ktvpokerlib
