// The flip game's cash-out and free-form requests.

#include "client/games/tumblo/dataprovider/CKtvTumbloDataLogicProviderPromoXmpp.h"

namespace ketra_tumblo {

bool CKtvTumbloDataLogicProviderPromoXmpp::Collect(const CKtvVariant& params)
{
    CKtvObject out;
    // The steps run left to right and stop at the first failure, so Send only gets an object that
    // both earlier steps accepted.
    return StartParams(params, out) && CopyTier(params, out) && Send("cashout", out);
}

bool CKtvTumbloDataLogicProviderPromoXmpp::Custom(const CKtvVariant& params)
{
    return SendCustomAction(params, DEFAULT_GAME_ID);
}

} // namespace ketra_tumblo
