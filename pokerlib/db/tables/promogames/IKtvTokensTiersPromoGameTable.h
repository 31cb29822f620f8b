#pragma once
// One promo-game campaign as its readers see it: tiers of games, tokens per tier, earned tokens, play progress per
// game kind, tier missions, daily attempts and the mini-game's custom data. Any thread; every getter answers a copy.

#include <cstdint>
#include <utility>
#include <vector>

#include "pokerlib/db/PokerTableTypes.h"
#include "pokerlib/db/tables/promotions/IKtvPokerDBPromotionTable.h"
#include "shared/text/TKtvString.h"
#include "shared/variant/CKtvVariant.h"

namespace ktvpokerlib {

// The variant of a game within its table type (the levelled cash game is a variant of the cash game).
enum ePokerGameVariant : int {
    POKER_GAME_VARIANT_DEFAULT = 0,
    POKER_GAME_VARIANT_LEVELLED_CASH = 2,
};

class IKtvTokensTiersPromoGameTable : public IKtvPokerDBPromotionTable {
public:
    static constexpr const char* IID = "0130667a-a135-40c2-ae17-6ecc4cd97b3b";
    static constexpr const char* DEFAULT_THEME = "default";

    using TIntPair = std::pair<int, int>;

    ~IKtvTokensTiersPromoGameTable() override = default;

    // With tiers: the tier exists and names games; without: the tier has missions.
    virtual bool IsTierAvailable(int nTier) = 0;
    // The tier count, or the count of tier mission lists when there are no tiers.
    virtual int GetAvailableTiersCount() = 0;
    // The first tier listing the game for the table type (-1: under any type); -1 when none.
    virtual int GetTierByGameId(int nGameId, ePokerTableTypes eTableType) = 0;
    // 0 outside the tiers.
    virtual int GetAvailableTokensByTier(int nTier) = 0;
    // The progress of a game kind in a tier as sent; (0, 0) for a missing kind or tier.
    virtual TIntPair GetProgressForTableTypeByTier(ePokerTableTypes eTableType, ePokerGameVariant eVariant,
                                                   int nTier) = 0;
    virtual TIntPair GetProgressForTableTypeByTier(const std::pair<ePokerTableTypes, ePokerGameVariant>& kind,
                                                   int nTier) = 0;
    // (0, 0) outside the tiers.
    virtual TIntPair GetEarnedTokens(int nTier) = 0;
    virtual TKtvString<char> GetCampaignId() = 0;
    // Empty outside the tier missions.
    virtual std::vector<int> GetMissionIdsByTier(int nTier) = 0;
    // End of the phase in which tokens are earned, Unix seconds.
    virtual uint64_t GetPromotionActivePhaseEndTime() = 0;
    virtual CKtvVariant GetCustomData() = 0;
    virtual TIntPair GetDailyAttempts() = 0;
    // (0, 0) outside the list.
    virtual TIntPair GetDailyAttemptsByTier(int nTier) = 0;
    // DEFAULT_THEME while none was sent.
    virtual TKtvString<char> GetTheme() = 0;
};

} // namespace ktvpokerlib
