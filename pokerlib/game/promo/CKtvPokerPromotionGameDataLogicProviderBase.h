#pragma once
// The requests of the promotion-game service as the mini-games send them: {"action", "params"} with the game id
// as "gameId", delivered on the master connection to "promogamejid". Games derive to add keys or their own
// actions; Collect sends nothing here.

#include "pokerlib/game/promo/IKtvPokerPromotionGameDataLogicProvider.h"
#include "shared/text/TKtvString.h"
#include "shared/variant/CKtvObject.h"

namespace ktvpokerlib {

class CKtvPokerPromotionGameDataLogicProviderBase : public IKtvPokerPromotionGameDataLogicProvider {
public:
    static constexpr const char* ADDRESS = "promogamejid";

    // "login" {"gameId"}.
    bool Login(const CKtvVariant& params) override;
    // "play" {"gameId", "tier", "restoreState" when given}; nothing without "tier".
    bool Play(const CKtvVariant& params) override;
    bool Collect(const CKtvVariant& params) override;
    // "setRestoreState" {"gameId", "tier", "restoreState"}; nothing without either.
    bool SetRestoreState(const CKtvVariant& params) override;
    // "finishGame" {"gameId", "tier"}; nothing without "tier".
    bool GameRoundFinish(const CKtvVariant& params) override;
    // The map under "action" names the action ("action") and carries its keys; nothing without a name.
    bool Custom(const CKtvVariant& params) override;

protected:
    // The parameters with "gameId" from "promogameId"; false when there is no game id.
    static bool StartParams(const CKtvVariant& params, CKtvObject& out);
    // Copies an integer "tier"; false without one.
    static bool CopyTier(const CKtvVariant& params, CKtvObject& out);
    virtual bool Send(const TKtvString<char>& strAction, const CKtvObject& params);
    // The free-form request of a game: the map under "action" names the action ("action") and carries its keys;
    // "gameId" is the input's "promogameId" of any kind, else pszDefaultGameId. Nothing without a name.
    bool SendCustomAction(const CKtvVariant& params, const char* pszDefaultGameId);
};

} // namespace ktvpokerlib
