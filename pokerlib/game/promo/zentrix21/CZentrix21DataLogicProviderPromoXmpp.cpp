// The wheel game's own forms of the play request and the test channel.

#include "pokerlib/game/promo/zentrix21/CZentrix21DataLogicProviderPromoXmpp.h"

#include "pokerlib/db/DBValueReaders.h"

namespace ketra_zentrix21 {

namespace dbread = ktvpokerlib::dbread;

// Copies the checked input fields into a new object and leaves the sending to inherited helpers;
// without a scalar id or a tier that can be copied, Play returns false before anything is sent.
bool CZentrix21DataLogicProviderPromoXmpp::Play(const CKtvVariant& params)
{
    CKtvObject out;
    const CKtvVariant* pId = dbread::Find(params, "gameId");
    if (!pId || !dbread::IsScalar(pId) || !CopyTier(params, out))
        return false;
    out.AddParameter("gameId", dbread::String(pId));
    const CKtvVariant* pRestore = dbread::Find(params, "restoreState");
    // A restore state that is not text is left out, and the request still goes.
    if (pRestore && pRestore->GetType() == CKtvVariant::Type::STRING)
        out.AddParameter("restoreState", pRestore->AsString());
    return Send("play", out);
}

bool CZentrix21DataLogicProviderPromoXmpp::Custom(const CKtvVariant& params)
{
    return SendCustomAction(params, DEFAULT_GAME_ID);
}

} // namespace ketra_zentrix21
