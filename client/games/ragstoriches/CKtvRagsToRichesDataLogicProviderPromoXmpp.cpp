// The rags-to-riches game's own forms of the play request and the free-form request.

#include "client/games/ragstoriches/CKtvRagsToRichesDataLogicProviderPromoXmpp.h"

#include "pokerlib/db/DBValueReaders.h"

namespace ketra_ragstoriches {

namespace dbread = ktvpokerlib::dbread;

// Builds the play request entry by entry from the caller's map and refuses it before Send when an
// entry does not fit; the free-form request goes to the base class with this game's default id.
bool CKtvRagsToRichesDataLogicProviderPromoXmpp::Play(const CKtvVariant& params)
{
    const CKtvVariant* pId = dbread::Find(params, "gameId");
    const CKtvVariant* pTarget = dbread::Find(params, "target");
    CKtvObject out;
    if (!pId || !dbread::IsScalar(pId) || (pTarget && !dbread::IsNumber(pTarget)) || !CopyTier(params, out))
        return false;
    out.AddParameter("gameId", dbread::String(pId));
    if (pTarget)
        out.AddParameter("target", dbread::Int(pTarget));
    // A restore state that is not a string is left out, and the request still goes ahead.
    const CKtvVariant* pRestore = dbread::Find(params, "restoreState");
    if (pRestore && pRestore->GetType() == CKtvVariant::Type::STRING)
        out.AddParameter("restoreState", pRestore->AsString());
    return Send("play", out);
}

bool CKtvRagsToRichesDataLogicProviderPromoXmpp::Custom(const CKtvVariant& params)
{
    return SendCustomAction(params, DEFAULT_GAME_ID);
}

} // namespace ketra_ragstoriches
