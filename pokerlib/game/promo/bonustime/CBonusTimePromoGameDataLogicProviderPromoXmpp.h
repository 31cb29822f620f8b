#pragma once
// The pick-a-card game's requests to the promotion-game service: every request about a round carries the round's
// "token"; a login may carry the token of a newly awarded round. Collect sends nothing.

#include "pokerlib/game/promo/CKtvPokerPromotionGameDataLogicProviderBase.h"

namespace libzarn {
class CStage;
}

namespace ketra_bonustime {

class CBonusTimePromoGameDataLogicProviderPromoXmpp : public ktvpokerlib::CKtvPokerPromotionGameDataLogicProviderBase {
public:
    explicit CBonusTimePromoGameDataLogicProviderPromoXmpp(libzarn::CStage* pStage = nullptr) : m_pStage(pStage) {}

    // "login" {"gameId" ← "promogameId", "token" when given}.
    bool Login(const CKtvVariant& params) override;
    // "play" {"gameId", "target", "token", "restoreState" when given}; nothing without the first three.
    bool Play(const CKtvVariant& params) override;
    // "setRestoreState" {"gameId" ← "promogameId", "token", "restoreState"}; nothing without a restore state.
    bool SetRestoreState(const CKtvVariant& params) override;
    // "finishGame" {"gameId" ← "promogameId", "token"}.
    bool GameRoundFinish(const CKtvVariant& params) override;

    libzarn::CStage* GetStage() const { return m_pStage; }

private:
    libzarn::CStage* m_pStage = nullptr;
};

} // namespace ketra_bonustime
