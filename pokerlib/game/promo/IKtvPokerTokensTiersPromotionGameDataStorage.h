#pragma once
// A mini-game's answer storage with tokens per tier and prize tables: Parse reads one server message
// {"tags": [command, status], "payLoad": {...}} and the rest answers what the last answers said. Each game's
// storage continues with operations of its own, which only its game calls.

#include <cstdint>

#include "pokerlib/game/promo/IKtvPokerPromotionGameDataStorage.h"
#include "shared/text/TKtvString.h"
#include "shared/variant/CKtvVariant.h"

namespace ktvpokerlib {

class IKtvPokerTokensTiersPromotionGameDataStorage : public IKtvPokerPromotionGameDataStorage {
public:
    // Parse's answers; other positive values (2: a malformed payload) are each game's.
    static constexpr int PARSE_OK = 0;
    static constexpr int PARSE_REFUSED = 1;
    // No "tags" or "payLoad", "tags" not a list of exactly two entries, or "payLoad" not a non-empty map.
    static constexpr int PARSE_MALFORMED = -1;
    static constexpr int PARSE_UNKNOWN_COMMAND = -2;

    ~IKtvPokerTokensTiersPromotionGameDataStorage() override = default;

    virtual int Parse(const CKtvVariant& message) = 0;
    virtual bool IsGameRoundEndedOnServer() = 0;
    virtual bool IsBrokenGame() = 0;
    virtual TKtvString<char> GetBrokenGameState() = 0;
    virtual bool IsLoginCommand() = 0;
    virtual bool IsPlayCommand() = 0;
    // False in games without a collect action.
    virtual bool IsCashoutCommand() = 0;
    virtual bool IsUnknownCommand() = 0;
    virtual void ClearGameRoundData() = 0;
    virtual void SetManualGameRoundTier(int nTier) = 0;
    virtual int GetGameRoundTierWithManualValue() = 0;
    // 0 outside the known tiers.
    virtual int GetAvailableTokensCount(int nTier) = 0;
    virtual int GetTiersCount() = 0;
    // The unfinished round's tier, else the tier of the round in play, else -1.
    virtual int GetGameRoundTier() = 0;
    virtual int64_t GetEarnedTokensNumbers(int nTier) = 0;
    // 0 outside the known tiers.
    virtual int GetPrizeTableItemsCount(int nTier) = 0;
};

} // namespace ktvpokerlib
