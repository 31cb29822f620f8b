#pragma once
// The slot game's requests to the promotion-game service: the shared login, restore-state and round-finish
// requests, a play request keyed by the game's own "gameId", and a test channel of two actions only.

#include "pokerlib/game/promo/CKtvPokerPromotionGameDataLogicProviderBase.h"

namespace ketra_mysteryspin {

class CMysteryspinDataLogicProviderPromoXmpp : public ktvpokerlib::CKtvPokerPromotionGameDataLogicProviderBase {
public:
    // "play" {"gameId": the input's "gameId", "tier", "restoreState" when given}; nothing without "tier".
    bool Play(const CKtvVariant& params) override;
    // The map under "action" names "addForcedOutcome" (its other entries follow) or "giveTokens" (its "tokens"
    // list follows); any other name sends nothing. "gameId" is the input's "promogameId".
    bool Custom(const CKtvVariant& params) override;
};

} // namespace ketra_mysteryspin
