// The pick-a-card game's requests built with the round's token and handed to the connection.

#include "pokerlib/game/promo/bonustime/CBonusTimePromoGameDataLogicProviderPromoXmpp.h"

#include "pokerlib/db/DBValueReaders.h"

namespace ketra_bonustime {

namespace dbread = ktvpokerlib::dbread;

namespace {

// Copies a text entry under the same name; false when it is missing or not a text.
bool CopyText(const CKtvVariant& params, const char* pszKey, CKtvObject& out)
{
    // False leaves out unchanged, so callers decide whether the entry is required or optional.
    const CKtvVariant* pValue = dbread::Find(params, pszKey);
    if (!pValue || pValue->GetType() != CKtvVariant::Type::STRING)
        return false;
    out.AddParameter(pszKey, pValue->AsString());
    return true;
}

} // namespace

bool CBonusTimePromoGameDataLogicProviderPromoXmpp::Login(const CKtvVariant& params)
{
    CKtvObject out;
    if (!StartParams(params, out))
        return false;
    // Absent and malformed differ here: no token still logs in, but a token that is not a text
    // stops the request.
    if (dbread::Find(params, "token") && !CopyText(params, "token", out))
        return false;
    return Send("login", out);
}

bool CBonusTimePromoGameDataLogicProviderPromoXmpp::Play(const CKtvVariant& params)
{
    CKtvObject out;
    // The id is read under "gameId" itself, not "promogameId", which is why StartParams is not
    // used here.
    const CKtvVariant* pId = dbread::Find(params, "gameId");
    const CKtvVariant* pTarget = dbread::Find(params, "target");
    if (!pId || pId->GetType() != CKtvVariant::Type::STRING || !dbread::IsNumber(pTarget))
        return false;
    out.AddParameter("gameId", pId->AsString());
    out.AddParameter("target", dbread::Int(pTarget));
    if (!CopyText(params, "token", out))
        return false;
    // The result is dropped on purpose: the restore state is optional, while the token above is
    // not.
    CopyText(params, "restoreState", out);
    return Send("play", out);
}

// Replaces the base's tier with the token as what identifies the round. Send runs only after the
// id, the token and the restore state have been copied.
bool CBonusTimePromoGameDataLogicProviderPromoXmpp::SetRestoreState(const CKtvVariant& params)
{
    CKtvObject out;
    return StartParams(params, out) && CopyText(params, "token", out) && CopyText(params, "restoreState", out) &&
           Send("setRestoreState", out);
}

// Only builds the request. It does not touch the stored rounds, which are removed by the storage's
// own operations.
bool CBonusTimePromoGameDataLogicProviderPromoXmpp::GameRoundFinish(const CKtvVariant& params)
{
    CKtvObject out;
    return StartParams(params, out) && CopyText(params, "token", out) && Send("finishGame", out);
}

} // namespace ketra_bonustime
