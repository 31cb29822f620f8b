#pragma once
// What a mini-game hands its requests to: each operation turns the parameters (a map) into one request to the
// promotion-game service and answers true when the request was handed to the connection.

#include "shared/variant/CKtvVariant.h"

namespace ktvpokerlib {

class IKtvPokerPromotionGameDataLogicProvider {
public:
    virtual ~IKtvPokerPromotionGameDataLogicProvider() = default;

    // "promogameId" plus what the game adds to the login.
    virtual bool Login(const CKtvVariant& params) = 0;
    virtual bool Play(const CKtvVariant& params) = 0;
    virtual bool Collect(const CKtvVariant& params) = 0;
    // "promogameId", "tier" and "restoreState" (only when given and not empty).
    virtual bool SetRestoreState(const CKtvVariant& params) = 0;
    // "promogameId" and "tier".
    virtual bool GameRoundFinish(const CKtvVariant& params) = 0;
    // "promogameId" and "action": a map naming a game-specific action.
    virtual bool Custom(const CKtvVariant& params) = 0;
};

} // namespace ktvpokerlib
