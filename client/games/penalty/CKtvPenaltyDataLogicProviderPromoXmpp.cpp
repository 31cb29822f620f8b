// The penalty game's own forms of the play request and the free-form request.

#include "client/games/penalty/CKtvPenaltyDataLogicProviderPromoXmpp.h"

#include "pokerlib/db/DBValueReaders.h"

namespace ketra_penalty {

namespace dbread = ktvpokerlib::dbread;

// The id may be any scalar and is sent as a string, while the target has to be a number. CopyTier
// comes last in the test, so it writes into out only after the other inputs have passed.
bool CKtvPenaltyDataLogicProviderPromoXmpp::Play(const CKtvVariant& params)
{
    const CKtvVariant* pId = dbread::Find(params, "gameId");
    const CKtvVariant* pTarget = dbread::Find(params, "target");
    CKtvObject out;
    if (!pId || !dbread::IsScalar(pId) || !dbread::IsNumber(pTarget) || !CopyTier(params, out))
        return false;
    out.AddParameter("gameId", dbread::String(pId));
    out.AddParameter("target", dbread::Int(pTarget));
    // Optional: a restore state that is not a string is left out, and the request still goes.
    const CKtvVariant* pRestore = dbread::Find(params, "restoreState");
    if (pRestore && pRestore->GetType() == CKtvVariant::Type::STRING)
        out.AddParameter("restoreState", pRestore->AsString());
    return Send("play", out);
}

bool CKtvPenaltyDataLogicProviderPromoXmpp::Custom(const CKtvVariant& params)
{
    return SendCustomAction(params, DEFAULT_GAME_ID);
}

} // namespace ketra_penalty
