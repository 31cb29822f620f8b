#pragma once
// The penalty game's requests to the promotion-game service: the shared login, restore-state and round-finish
// requests, a play request keyed by the game's own "gameId" that needs a tier and a kick zone, no collect, and the
// free-form request with "penalty" as its default game id.

#include "pokerlib/game/promo/CKtvPokerPromotionGameDataLogicProviderBase.h"

namespace libzarn {
class IStage;
}

namespace ketra_penalty {

class CKtvPenaltyDataLogicProviderPromoXmpp : public ktvpokerlib::CKtvPokerPromotionGameDataLogicProviderBase {
public:
    static constexpr const char* DEFAULT_GAME_ID = "penalty";

    // pGameStage: the module's game stage (not owned).
    explicit CKtvPenaltyDataLogicProviderPromoXmpp(libzarn::IStage* pGameStage = nullptr) : m_pGameStage(pGameStage) {}

    // "play" {"gameId": the input's "gameId", "tier", "target", "restoreState" when given}; nothing without
    // "tier" or "target".
    bool Play(const CKtvVariant& params) override;
    // The map under "action" names the action; "gameId" is the input's "promogameId" as it is, else "penalty";
    // the inner map's other entries follow.
    bool Custom(const CKtvVariant& params) override;

    libzarn::IStage* GetGameStage() const { return m_pGameStage; }

private:
    libzarn::IStage* m_pGameStage = nullptr;
};

} // namespace ketra_penalty
