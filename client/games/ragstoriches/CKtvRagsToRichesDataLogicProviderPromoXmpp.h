#pragma once
// The rags-to-riches game's requests to the promotion-game service: the shared login, restore-state and round-finish
// requests, a play request that needs only a tier (without a picked item it opens a level), no collect, and the
// free-form request with "ragstoriches" as its default game id.

#include "pokerlib/game/promo/CKtvPokerPromotionGameDataLogicProviderBase.h"

namespace libzarn {
class IStage;
}

namespace ketra_ragstoriches {

class CKtvRagsToRichesDataLogicProviderPromoXmpp : public ktvpokerlib::CKtvPokerPromotionGameDataLogicProviderBase {
public:
    static constexpr const char* DEFAULT_GAME_ID = "ragstoriches";

    // pGameStage: the module's game stage (not owned).
    explicit CKtvRagsToRichesDataLogicProviderPromoXmpp(libzarn::IStage* pGameStage = nullptr)
        : m_pGameStage(pGameStage)
    {
    }

    // "play" {"gameId": the input's "gameId", "tier", and "target" and "restoreState" when given}; nothing
    // without "tier".
    bool Play(const CKtvVariant& params) override;
    // The map under "action" names the action; "gameId" is the input's "promogameId", else "ragstoriches"; the
    // inner map's other entries follow.
    bool Custom(const CKtvVariant& params) override;

    libzarn::IStage* GetGameStage() const { return m_pGameStage; }

private:
    libzarn::IStage* m_pGameStage = nullptr;
};

} // namespace ketra_ragstoriches
