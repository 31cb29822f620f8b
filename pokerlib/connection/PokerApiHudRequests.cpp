/*
 * Builds the requests of the HUD service and sends them to one address, JID::HUD, with the monitor
 * flag false. The public functions fill a CKtvObject, in most cases after checking their
 * arguments, and pass it with an action name to Send, which wraps it through CreateAction. Nothing
 * is kept between calls, and the bool speaks of the sending alone: an answer from the service does
 * not come back through these functions.
 */
#include "pokerlib/connection/PokerApiHudRequests.h"

#include <memory>

#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/connection/PokerApiHelpers.h"
#include "pokerlib/connection/PokerApiJID.h"
#include "pokerlib/services/xmpp/CXmppConnectionManager.h"
#include "pokerlib/utils/CKtvPokerLibHelpersCollection.h"
#include "shared/variant/CKtvObject.h"

namespace pokerapi::hud {

namespace {

using Str = TKtvString<char>;

// Goes straight to the connection manager, so a sink set with SetRequestSink does not see these
// requests. False when there is no manager.
bool Send(const char* pszAction, const CKtvObject& params)
{
    std::shared_ptr<ktvpokerlib::CXmppConnectionManager> spManager =
        CKtvPokerLibApplicationFactory::GetXmppConnectionManager();
    return spManager && spManager->SendMsg(pokerapi::helpers::CreateAction(pszAction, params), pokerapi::JID::HUD,
                                           false);
}

void SetAliases(CKtvObject& params, const std::vector<Str>& vecAliases)
{
    params.SetParameter("aliases", ktvpokerlib::CKtvPokerLibHelpersCollection::ConvertStringVectorToVariant(vecAliases));
}

} // namespace

// Table id 0 and an empty alias list are sent as given; an empty game type leaves out its key.
bool SubscribeToTable(uint64_t nTableId, const std::vector<Str>& vecAliases, const Str& strGameType)
{
    CKtvObject params;
    params.SetParameter("tid", static_cast<unsigned long long>(nTableId));
    SetAliases(params, vecAliases);
    if (!strGameType.empty())
        params.SetParameter("gameType", strGameType);
    return Send("subscribeToTable", params);
}

bool GetLevel2Stats(uint64_t nTableId, const Str& strAlias)
{
    if (nTableId == 0 || strAlias.empty())
        return false;
    CKtvObject params;
    params.SetParameter("tid", static_cast<unsigned long long>(nTableId));
    params.SetParameter("alias", strAlias);
    return Send("getLevel2Stats", params);
}

bool GetNotes(const std::vector<Str>& vecAliases)
{
    if (vecAliases.empty())
        return false;
    CKtvObject params;
    SetAliases(params, vecAliases);
    return Send("getNotes", params);
}

// Sends the plural request with a one-element list, so the action is "getNotes" here too.
bool GetNote(const Str& strAlias)
{
    if (strAlias.empty())
        return false;
    return GetNotes({strAlias});
}

bool SetNote(const Str& strAlias, const Str& strNote, int32_t nTag)
{
    if (strAlias.empty())
        return false;
    CKtvObject params;
    params.SetParameter("alias", strAlias);
    params.SetParameter("note", strNote);
    // Tag 0 goes out as a real tag; -1 leaves the key out.
    if (nTag >= 0)
        params.SetParameter("playerTag", static_cast<int>(nTag));
    return Send("setNote", params);
}

// Shares the action "setNote" but leaves out the "note" key, whereas SetNote with an empty text
// still sends that key.
bool SetTag(const Str& strAlias, int32_t nTag)
{
    if (strAlias.empty() || nTag < 0)
        return false;
    CKtvObject params;
    params.SetParameter("alias", strAlias);
    params.SetParameter("playerTag", static_cast<int>(nTag));
    return Send("setNote", params);
}

bool SubscribeToMTT(uint64_t nTournamentId, bool bUnsubscribe)
{
    if (nTournamentId == 0)
        return false;
    CKtvObject params;
    params.SetParameter("tournamentId", static_cast<unsigned long long>(nTournamentId));
    return Send(bUnsubscribe ? "unsubscribeFromMttLobby" : "subscribeToMttLobby", params);
}

} // namespace pokerapi::hud
