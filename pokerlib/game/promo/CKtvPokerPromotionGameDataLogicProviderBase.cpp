// The promotion-game service's requests built and handed to the connection.

#include "pokerlib/game/promo/CKtvPokerPromotionGameDataLogicProviderBase.h"

#include "pokerlib/connection/PokerApiHelpers.h"
#include "pokerlib/connection/PokerApiRequests.h"
#include "pokerlib/db/DBValueReaders.h"

namespace ktvpokerlib {

// Checks a mini-game's parameter map, copies the accepted entries into a fresh object and sends
// that object under an action name. The public operations share one pattern: the helpers fill a
// local object, and Send runs last, so a missing entry ends the call with false before anything
// leaves. Send is virtual, which lets a derived class redirect the delivery of these operations at
// one point. The class holds no state of its own here, so one call does not depend on an earlier
// one.
bool CKtvPokerPromotionGameDataLogicProviderBase::StartParams(const CKtvVariant& params, CKtvObject& out)
{
    const CKtvVariant* pId = dbread::Find(params, "promogameId");
    if (!pId || pId->GetType() != CKtvVariant::Type::STRING || pId->AsString().empty())
        return false;
    out.AddParameter("gameId", pId->AsString());
    return true;
}

// The value is reduced to an integer by dbread::Int. No range is checked here, so a tier the game
// does not have is forwarded like one it has.
bool CKtvPokerPromotionGameDataLogicProviderBase::CopyTier(const CKtvVariant& params, CKtvObject& out)
{
    const CKtvVariant* pTier = dbread::Find(params, "tier");
    if (!dbread::IsNumber(pTier))
        return false;
    out.AddParameter("tier", dbread::Int(pTier));
    return true;
}

bool CKtvPokerPromotionGameDataLogicProviderBase::Send(const TKtvString<char>& strAction, const CKtvObject& params)
{
    return pokerapi::helpers::DeliverRequest(pokerapi::helpers::CreateAction(strAction, params), ADDRESS, false);
}

// The && order matters: Send is reached only after StartParams has put the game id into out.
bool CKtvPokerPromotionGameDataLogicProviderBase::Login(const CKtvVariant& params)
{
    CKtvObject out;
    return StartParams(params, out) && Send("login", out);
}

bool CKtvPokerPromotionGameDataLogicProviderBase::Play(const CKtvVariant& params)
{
    CKtvObject out;
    if (!StartParams(params, out) || !CopyTier(params, out))
        return false;
    // Optional entry: a restoreState that is missing or not a string is left out and the play
    // request still goes, unlike in SetRestoreState, where it stops the request.
    const CKtvVariant* pRestore = dbread::Find(params, "restoreState");
    if (pRestore && pRestore->GetType() == CKtvVariant::Type::STRING)
        out.AddParameter("restoreState", pRestore->AsString());
    return Send("play", out);
}

bool CKtvPokerPromotionGameDataLogicProviderBase::Collect(const CKtvVariant&)
{
    return false;
}

// The restore state is the point of this request, so it is tested first, before anything is
// written to out.
bool CKtvPokerPromotionGameDataLogicProviderBase::SetRestoreState(const CKtvVariant& params)
{
    CKtvObject out;
    const CKtvVariant* pRestore = dbread::Find(params, "restoreState");
    if (!pRestore || pRestore->GetType() != CKtvVariant::Type::STRING || !StartParams(params, out) ||
        !CopyTier(params, out))
        return false;
    out.AddParameter("restoreState", pRestore->AsString());
    return Send("setRestoreState", out);
}

bool CKtvPokerPromotionGameDataLogicProviderBase::GameRoundFinish(const CKtvVariant& params)
{
    CKtvObject out;
    return StartParams(params, out) && CopyTier(params, out) && Send("finishGame", out);
}

// For example {"promogameId": "g1", "action": {"action": "spin", "bet": 2}} is sent as "spin" with
// {"gameId": "g1", "bet": 2}.
bool CKtvPokerPromotionGameDataLogicProviderBase::Custom(const CKtvVariant& params)
{
    CKtvObject out;
    const CKtvVariant* pAction = dbread::Find(params, "action");
    const CKtvVariant* pName = pAction ? dbread::Find(*pAction, "action") : nullptr;
    if (!dbread::IsMap(pAction) || !pName || pName->GetType() != CKtvVariant::Type::STRING ||
        pName->AsString().empty() || !StartParams(params, out))
        return false;
    // The name travels as the action itself, so its key is not repeated among the parameters. The
    // null test guards the dereference of an entry that has no value.
    for (const auto& [strKey, spValue] : pAction->AsMap())
        if (strKey != "action" && spValue)
            out.AddParameter(strKey, *spValue);
    return Send(pName->AsString(), out);
}

// Differs from Custom in the game id: it does not go through StartParams, so a missing id does not
// stop the request.
bool CKtvPokerPromotionGameDataLogicProviderBase::SendCustomAction(const CKtvVariant& params,
                                                                   const char* pszDefaultGameId)
{
    const CKtvVariant* pAction = dbread::Find(params, "action");
    const CKtvVariant* pName = dbread::IsMap(pAction) ? dbread::Find(*pAction, "action") : nullptr;
    if (!pName || pName->GetType() != CKtvVariant::Type::STRING || pName->AsString().empty())
        return false;
    CKtvObject out;
    // The default applies only when the key is absent. An id that is present is forwarded as it
    // is, whatever its type, even when it is an empty text.
    if (const CKtvVariant* pId = dbread::Find(params, "promogameId"))
        out.AddParameter("gameId", *pId);
    else
        out.AddParameter("gameId", TKtvString<char>(pszDefaultGameId));
    for (const auto& [strKey, spValue] : pAction->AsMap())
        if (strKey != "action" && spValue)
            out.AddParameter(strKey, *spValue);
    return Send(pName->AsString(), out);
}

} // namespace ktvpokerlib
