#pragma once
// The flip game's requests to the promotion-game service: the shared login, play, restore-state and round-finish
// requests, a "cashout" request that needs a tier, and the free-form request with "tumblo" as its default game id.

#include "pokerlib/game/promo/CKtvPokerPromotionGameDataLogicProviderBase.h"

namespace ketra_tumblo {

class CKtvTumbloDataLogicProviderPromoXmpp : public ktvpokerlib::CKtvPokerPromotionGameDataLogicProviderBase {
public:
    // Both flip variants send their free-form requests under this id when the input names none.
    static constexpr const char* DEFAULT_GAME_ID = "tumblo";

    // "cashout" {"gameId", "tier"}; nothing without either.
    bool Collect(const CKtvVariant& params) override;
    // The map under "action" names the action; "gameId" is the input's "promogameId", else "tumblo"; the inner
    // map's other entries follow.
    bool Custom(const CKtvVariant& params) override;
};

} // namespace ketra_tumblo
