#pragma once
// The wheel game's requests to the promotion-game service: the shared login, restore-state and round-finish
// requests, a play request keyed by the game's own "gameId", and the test channel with "zentrix21" as default id.

#include "pokerlib/game/promo/CKtvPokerPromotionGameDataLogicProviderBase.h"

namespace ketra_zentrix21 {

class CZentrix21DataLogicProviderPromoXmpp : public ktvpokerlib::CKtvPokerPromotionGameDataLogicProviderBase {
public:
    static constexpr const char* DEFAULT_GAME_ID = "zentrix21";

    // "play" {"gameId": the input's "gameId", "tier", "restoreState" when given}; nothing without "tier".
    bool Play(const CKtvVariant& params) override;
    // The map under "action" names the action; "gameId" is the input's "promogameId" of any kind, else
    // "zentrix21"; the map's other entries follow.
    bool Custom(const CKtvVariant& params) override;
};

} // namespace ketra_zentrix21
