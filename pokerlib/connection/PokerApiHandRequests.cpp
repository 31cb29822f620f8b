/*
 * Turns each player action into a request and queues it for the hand's address. The public
 * functions build a parameter object, and all of them end in Send, which checks the address, wraps
 * the parameters in an action envelope and passes it on for delivery. Nothing is kept between
 * calls: the token table is looked up afresh for each non-empty address.
 */
#include "pokerlib/connection/PokerApiHandRequests.h"

#include <memory>

#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/connection/PokerApiHelpers.h"
#include "pokerlib/connection/PokerApiRequests.h"
#include "pokerlib/db/IKtvPokerAppDB.h"
#include "pokerlib/db/tables/account/IKtvPokerTokenData.h"

namespace pokerapi::hand {

namespace {

using Str = TKtvString<char>;

// The hand JID as the connection manager will resolve it through the token; empty when it would go nowhere.
bool ResolvesToAnAddress(const Str& strHandJID)
{
    if (strHandJID.empty())
        return false;
    // Held in a local for the whole check, because pToken is a raw pointer obtained from this
    // database.
    std::shared_ptr<ktvpokerlib::IKtvPokerAppDB> spDb = CKtvPokerLibApplicationFactory::GetAppDatabase();
    auto* pToken = spDb ? ktvpokerlib::QueryAppDBTable<ktvpokerlib::IKtvPokerTokenData>(*spDb) : nullptr;
    // Without a database or token table nothing can be judged here, so a non-empty address passes
    // and the outcome is left to DeliverRequest. Only a token that resolves the address to nothing
    // refuses it.
    return !pToken || !pToken->GetJID(strHandJID).empty();
}

bool Send(const char* pszAction, const CKtvObject& params, const Str& strHandJID)
{
    if (!ResolvesToAnAddress(strHandJID))
        return false;
    return pokerapi::helpers::DeliverRequest(pokerapi::helpers::CreateAction(pszAction, params), strHandJID, false);
}

bool SendHandId(const char* pszAction, uint64_t nHandId, const Str& strHandJID)
{
    CKtvObject params;
    // uint64_t is a different built-in type on different platforms; the cast gives SetParameter
    // the same one everywhere.
    params.SetParameter("hid", static_cast<unsigned long long>(nHandId));
    return Send(pszAction, params, strHandJID);
}

} // namespace

namespace helpers {

// For example, hand 7, cost 250 and action 3 give {"hid": 7, "cost": 250, "aid": 3}. No value is
// range-checked.
CKtvObject CreateHandAction(uint64_t nHandId, int64_t nCost, int32_t nActionId)
{
    CKtvObject params;
    params.SetParameter("hid", static_cast<unsigned long long>(nHandId));
    params.SetParameter("cost", static_cast<long long>(nCost));
    params.SetParameter("aid", static_cast<int>(nActionId));
    return params;
}

} // namespace helpers

bool Ping(uint64_t nHandId, const Str& strHandJID)
{
    return SendHandId("ping", nHandId, strHandJID);
}

bool Status(uint64_t nHandId, const Str& strHandJID)
{
    return SendHandId("status", nHandId, strHandJID);
}

bool FastFold(uint64_t nHandId, const Str& strHandJID)
{
    return SendHandId("ffold", nHandId, strHandJID);
}

bool Fold(uint64_t nHandId, int64_t nCost, int32_t nActionId, int32_t nSitOut, const Str& strHandJID, int32_t nX,
          int32_t nY)
{
    CKtvObject params = helpers::CreateHandAction(nHandId, nCost, nActionId);
    // Sent with every fold, zero included, unlike the optional coordinates below.
    params.SetParameter("sitout", static_cast<int>(nSitOut));
    // One positive value sends both: (0, 5) gives [0, 5] and (-1, 5) gives [-1, 5], while (0, 0)
    // leaves the key out.
    if (nX > 0 || nY > 0) {
        CKtvVariant::VariantVector coord{std::make_shared<CKtvVariant>(static_cast<int>(nX)),
                                         std::make_shared<CKtvVariant>(static_cast<int>(nY))};
        params.SetParameter("coord", coord);
    }
    return Send("fold", params, strHandJID);
}

// Check, Call, Bet and AllIn differ only in the action text; the cost is forwarded as given, even
// for a check.
bool Check(uint64_t nHandId, int64_t nCost, int32_t nActionId, const Str& strHandJID)
{
    return Send("check", helpers::CreateHandAction(nHandId, nCost, nActionId), strHandJID);
}

bool Call(uint64_t nHandId, int64_t nCost, int32_t nActionId, const Str& strHandJID)
{
    return Send("call", helpers::CreateHandAction(nHandId, nCost, nActionId), strHandJID);
}

bool Bet(uint64_t nHandId, int64_t nCost, int32_t nActionId, const Str& strHandJID)
{
    return Send("bet", helpers::CreateHandAction(nHandId, nCost, nActionId), strHandJID);
}

bool AllIn(uint64_t nHandId, int64_t nCost, int32_t nActionId, const Str& strHandJID)
{
    return Send("all-in", helpers::CreateHandAction(nHandId, nCost, nActionId), strHandJID);
}

bool ManualTB(uint64_t nHandId, int32_t nActionId, const Str& strHandJID)
{
    // Built by hand because CreateHandAction would add a "cost" entry, and this request has none.
    CKtvObject params;
    params.SetParameter("hid", static_cast<unsigned long long>(nHandId));
    params.SetParameter("aid", static_cast<int>(nActionId));
    return Send("manualtb", params, strHandJID);
}

} // namespace pokerapi::hand
