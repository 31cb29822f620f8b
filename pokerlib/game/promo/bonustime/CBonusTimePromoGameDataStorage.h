#pragma once
// The pick-a-card game's answer storage: a first-in, first-out queue of rounds (one per server token) filled by the
// service's "login" and "play" answers; the front round is the one being played. No tiers and no token counts.

#include <cstdint>
#include <deque>
#include <mutex>
#include <utility>
#include <vector>

#include "pokerlib/game/promo/IKtvPokerTokensTiersPromotionGameDataStorage.h"
#include "shared/text/TKtvString.h"
#include "shared/variant/CKtvVariant.h"

namespace ketra_bonustime {

class CBonusTimePromoGameDataStorage : public ktvpokerlib::IKtvPokerTokensTiersPromotionGameDataStorage {
public:
    // A play answer while no round is queued.
    static constexpr int PARSE_NO_ROUND = 2;
    // Rounds a login answer may add beyond this are dropped.
    static constexpr size_t MAX_QUEUED_ROUNDS = 64;

    struct SBonusTimeGameRoundData {
        TKtvString<char> token;
        int32_t timeDecision = 0;
        int32_t maxPlayerCards = 0;
        bool ended = false;
        // (prize text index, card-face texture index), in card order.
        std::vector<std::pair<int32_t, int32_t>> prizes;
        TKtvString<char> restoreState;
        int32_t target = -1;
        int32_t winPrizeIndex = -1;
        std::vector<int32_t> revealCards;
        TKtvString<char> result;
    };

    int Parse(const CKtvVariant& message) override;
    bool IsGameRoundEndedOnServer() override { return false; }
    bool IsBrokenGame() override;
    TKtvString<char> GetBrokenGameState() override;
    bool IsLoginCommand() override;
    bool IsPlayCommand() override;
    bool IsCashoutCommand() override { return false; }
    bool IsUnknownCommand() override { return false; }
    void ClearGameRoundData() override;
    void SetManualGameRoundTier(int) override {}
    int GetGameRoundTierWithManualValue() override { return -1; }
    int GetAvailableTokensCount(int) override { return 0; }
    int GetTiersCount() override { return 0; }
    int GetGameRoundTier() override { return -1; }
    int64_t GetEarnedTokensNumbers(int) override { return -1; }
    int GetPrizeTableItemsCount(int) override { return 0; }

    // Removes the front round; true when there was one.
    bool RemoveFrontGameRound();
    // Empties the front round's restore state; true when a round is queued.
    bool ClearBrokenGameState();
    bool HasGameRoundData() const;
    // A copy of the front round; false when none is queued.
    bool GetCurrentGameRoundData(SBonusTimeGameRoundData& round) const;
    bool GetCurrentGameRoundToken(TKtvString<char>& strToken) const;
    int GetQueuedGameRoundsCount() const;
    bool SetCurrentGameRoundTimeDecision(int32_t nSeconds);
    bool IsGameRoundTokenQueued(const TKtvString<char>& strToken) const;
    // The tokens of the queued rounds, front first.
    std::vector<TKtvString<char>> GetQueuedGameRoundTokens() const;
    // Copies each key the source holds with the expected kind into the record; others stay as they were.
    static void FillGameRoundData(const CKtvVariant& source, SBonusTimeGameRoundData& round);

private:
    // A round from the source: filled into the queued round of its token, else appended; nothing without a token.
    void QueueRound(const CKtvVariant& source);

    mutable std::recursive_mutex m_mutex;
    bool m_bLoginCommand = false;
    bool m_bPlayCommand = false;
    std::deque<SBonusTimeGameRoundData> m_dequeRounds;
};

} // namespace ketra_bonustime
