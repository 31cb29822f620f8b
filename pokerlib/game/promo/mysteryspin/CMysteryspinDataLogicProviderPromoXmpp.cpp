// The slot game's own forms of the play request and the test channel.

#include "pokerlib/game/promo/mysteryspin/CMysteryspinDataLogicProviderPromoXmpp.h"

#include "pokerlib/db/DBValueReaders.h"

namespace ketra_mysteryspin {

namespace dbread = ktvpokerlib::dbread;

// Builds two kinds of outgoing request from loose parameter maps. Both methods check their input,
// copy the accepted entries into a fresh CKtvObject and return what the inherited Send answers. A
// false before that point means nothing was sent.
bool CMysteryspinDataLogicProviderPromoXmpp::Play(const CKtvVariant& params)
{
    CKtvObject out;
    const CKtvVariant* pId = dbread::Find(params, "gameId");
    if (!pId || pId->GetType() != CKtvVariant::Type::STRING || !CopyTier(params, out))
        return false;
    out.AddParameter("gameId", pId->AsString());
    const CKtvVariant* pRestore = dbread::Find(params, "restoreState");
    if (pRestore && pRestore->GetType() == CKtvVariant::Type::STRING)
        out.AddParameter("restoreState", pRestore->AsString());
    return Send("play", out);
}

bool CMysteryspinDataLogicProviderPromoXmpp::Custom(const CKtvVariant& params)
{
    const CKtvVariant* pAction = dbread::Find(params, "action");
    const CKtvVariant* pName = dbread::IsMap(pAction) ? dbread::Find(*pAction, "action") : nullptr;
    if (!pName || pName->GetType() != CKtvVariant::Type::STRING)
        return false;
    const TKtvString<char> strName = pName->AsString();
    CKtvObject out;
    // The name is tested before StartParams runs, so an unknown action never gets that far.
    if ((strName != "addForcedOutcome" && strName != "giveTokens") || !StartParams(params, out))
        return false;
    if (strName == "addForcedOutcome") {
        // The "action" entry is left out because the name already travels as Send's first
        // argument; null pointers are skipped because the value is dereferenced.
        for (const auto& [strKey, spValue] : pAction->AsMap())
            if (strKey != "action" && spValue)
                out.AddParameter(strKey, *spValue);
    } else {
        // A missing "tokens" entry, or one that is not a list, goes out as an empty list instead
        // of stopping the request.
        CKtvVariant::VariantVector vecTokens;
        const CKtvVariant* pTokens = dbread::Find(*pAction, "tokens");
        if (dbread::IsVector(pTokens))
            vecTokens = pTokens->AsVector();
        out.AddParameter("tokens", CKtvVariant(vecTokens));
    }
    return Send(strName, out);
}

} // namespace ketra_mysteryspin
