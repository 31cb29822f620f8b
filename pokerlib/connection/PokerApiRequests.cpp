/*
 * Turns calls into request objects and sends them to a service address or to a table's JID. The
 * public functions fill a CKtvObject and pass it to SendAction (a service), SendTable (a table
 * envelope) or, for a few table requests, CreateAction with the table's JID; all of these end in
 * Send. Send hands the request to the sink when one is set and otherwise to the connection
 * manager. The sink pointer is the only state shared between calls and is guarded by a mutex.
 * Optional values are mostly expressed by leaving their key out, so the conditions around
 * SetParameter are part of the protocol.
 */
#include "pokerlib/connection/PokerApiRequests.h"

#include <memory>
#include <mutex>
#include <utility>

#include "pokerlib/app/CKtvPokerLibApp.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/connection/PokerApiHelpers.h"
#include "pokerlib/connection/PokerApiJID.h"
#include "pokerlib/db/IKtvPokerAppDB.h"
#include "pokerlib/db/tables/settings/IKtvCommonDBUserSettingsTable.h"
#include "pokerlib/services/xmpp/CXmppConnectionManager.h"
#include "shared/variant/CKtvObject.h"

namespace pokerapi {

namespace {

using Type = CKtvVariant::Type;
using Str = TKtvString<char>;

// Guards the pointer g_spSink alone; it is not held while a sink runs.
std::mutex g_mtxSink;
// Null means that requests go to the connection manager.
std::shared_ptr<const helpers::RequestSink> g_spSink;

// The single way out for the requests built here. With a sink set the manager is not even looked
// up, and the sink's answer becomes the result.
bool Send(const CKtvObject& request, const Str& strAddress, bool bMonitor = false)
{
    std::shared_ptr<const helpers::RequestSink> spSink;
    {
        std::lock_guard<std::mutex> lock(g_mtxSink);
        // The copy keeps the sink alive after the lock is released, so another thread may replace
        // it during the call, and a sink may itself call SetRequestSink without a deadlock. The
        // price is that the old sink can still be running when SetRequestSink returns.
        spSink = g_spSink;
    }
    if (spSink)
        return (*spSink)(request, strAddress, bMonitor);
    std::shared_ptr<ktvpokerlib::CXmppConnectionManager> spManager =
        CKtvPokerLibApplicationFactory::GetXmppConnectionManager();
    return spManager && spManager->SendMsg(request, strAddress, bMonitor);
}

// For the services named in JID. bMonitor is true in the requests addressed to JID::MONITOR and
// false elsewhere; a new monitor request has to pass it explicitly, since the default is false.
bool SendAction(const char* pszAction, const char* pszAddress, const CKtvObject& params = CKtvObject(),
                bool bMonitor = false)
{
    return Send(helpers::CreateAction(pszAction, params), pszAddress, bMonitor);
}

// For requests in the table envelope: the table id and instance go to CreateTableMsg, apart from
// the request's own parameters.
bool SendTable(const char* pszAction, uint64_t nTableId, const Str& strInstance, const Str& strTableJID,
               const CKtvObject& params = CKtvObject())
{
    return Send(helpers::CreateTableMsg(pszAction, nTableId, strInstance, params), strTableJID);
}

// Leaves "locale" out rather than sending an empty string when no language is known.
void SetLocale(CKtvObject& params)
{
    const Str strLocale = helpers::GetRequestLocale();
    if (!strLocale.empty())
        params.SetParameter("locale", strLocale);
}

// Relies on the order of CKtvVariant::Type: whatever is declared from BYTE to DOUBLE counts as a
// number, so a non-numeric type inserted between them would be taken for a ticket id by
// IsTicketGiven.
bool IsNumberKind(Type eType)
{
    return eType >= Type::BYTE && eType <= Type::DOUBLE;
}

// Common body of MttRebuy and MttAddon, which differ in the action name and in how a decline is
// written. It uses the plain action envelope, so the table id and instance are set as ordinary
// parameters.
bool MttBuy(const char* pszAction, bool bNullTypeOnDecline, uint64_t nTableId, const Str& strInstance,
            const Str& strTableJID, const CKtvVariant& ticket, int32_t nMultiplier, bool bDecline)
{
    CKtvObject params;
    if (!bDecline) {
        // A ticket decides the payment: with a given one the type is "ticket" and the variant goes
        // out as it came, number or list; without one the purchase is made with "real". The ticket
        // is not looked at when declining.
        if (helpers::IsTicketGiven(ticket)) {
            params.SetParameter("ticketId", ticket);
            params.SetParameter("buyInType", "ticket");
        } else {
            params.SetParameter("buyInType", "real");
        }
    } else if (bNullTypeOnDecline) {
        // A decline of this kind sends "buyInType" present but with an empty variant; the other
        // kind leaves the key out altogether.
        params.SetParameter("buyInType", CKtvVariant());
    }
    params.SetParameter("tid", static_cast<unsigned long long>(nTableId));
    params.SetParameter("instance", strInstance);
    // Zero is sent here; only a negative multiplier leaves the key out. AddPlayer differs and
    // sends it from 1 upwards.
    if (nMultiplier >= 0)
        params.SetParameter("multiplier", nMultiplier);
    return Send(helpers::CreateAction(pszAction, params), strTableJID);
}

} // namespace

namespace helpers {

TKtvString<char> GetRequestLocale()
{
    // Held until the function returns, so the database stays alive while the raw table pointer is
    // used.
    std::shared_ptr<ktvpokerlib::IKtvPokerAppDB> spDb = CKtvPokerLibApplicationFactory::GetAppDatabase();
    auto* pSettings = spDb ? ktvpokerlib::QueryAppDBTable<ktvpokerlib::IKtvCommonDBUserSettingsTable>(*spDb) : nullptr;
    if (!pSettings)
        return {};
    Str strLanguage;
    CKtvVariant language;
    // A stored value that is not a string counts as unset and leads to the default language below.
    if (pSettings->GetValue("language", language) && language.GetType() == Type::STRING)
        strLanguage = language.AsString();
    if (strLanguage.empty()) {
        if (ktvpokerlib::CKtvPokerLibApp* pApp = ktvpokerlib::CKtvPokerLibApp::GetPokerLibApp())
            strLanguage = pApp->GetAppDefaultLanguage();
    }
    return strLanguage;
}

// Types other than vectors and numbers, strings among them, mean no ticket. A vector is judged by
// its size alone: one holding a single 0 still counts as a ticket.
bool IsTicketGiven(const CKtvVariant& ticket)
{
    const Type eType = ticket.GetType();
    if (eType == Type::VECTOR)
        return ticket.GetSize() > 0;
    if (!IsNumberKind(eType))
        return false;
    // The whole value: a ticket id of 2^32 must not read as "no ticket" and be paid with real money.
    if (eType == Type::FLOAT || eType == Type::DOUBLE)
        return ticket.AsDouble() != 0.0;
    // UINT64 is read unsigned, so ids of 2^63 and above keep their value; the other whole-number
    // types fit in a signed 64-bit read. A negative number counts as a ticket, since only zero
    // means none.
    return eType == Type::UINT64 ? ticket.AsUInt64() != 0 : ticket.AsInt64() != 0;
}

// An empty function removes the sink and restores sending through the connection manager.
void SetRequestSink(RequestSink fnSink)
{
    // An empty std::function becomes a null pointer, because Send tests the pointer and would
    // otherwise call an empty function, which throws std::bad_function_call. The allocation is
    // done before the lock is taken.
    auto spSink = fnSink ? std::make_shared<const RequestSink>(std::move(fnSink)) : nullptr;
    std::lock_guard<std::mutex> lock(g_mtxSink);
    g_spSink = std::move(spSink);
}

// Gives code outside this unit the same route as the functions below, sink included.
bool DeliverRequest(const CKtvObject& request, const Str& strAddress, bool bMonitor)
{
    return Send(request, strAddress, bMonitor);
}

} // namespace helpers

bool GetBonuses() { return SendAction("getbonuses", JID::STATUS); }
bool GetPlayerProfile() { return SendAction("getplayerprofile", JID::STATUS); }
bool GetTourTickets() { return SendAction("gettourtickets", JID::STATUS); }
bool GetBuyins() { return SendAction("getbuyins", JID::STATUS); }
bool GetCashGames() { return SendAction("getcashgames", JID::STATUS); }
bool GetSNGs() { return SendAction("getsngs", JID::STATUS); }
bool GetJPSNGs() { return SendAction("getjpsngs", JID::STATUS); }
bool RefreshQueues() { return SendAction("refreshQueues", JID::CGCTRL); }
bool RefreshSNGQueues() { return SendAction("refreshSNGQueues", JID::TOURCTRL); }
bool GetMissions() { return SendAction("getmissions", JID::ACH); }
bool GetChallenges() { return SendAction("getchallenges", JID::ACH); }
bool GetNewLoyalty() { return SendAction("getnewloyalty", JID::ACH); }
bool GetOptIns() { return SendAction("getoptins", JID::ACH); }
bool GetMoneyInPlay() { return SendAction("getmoneyinplay", JID::STATUS); }
bool GetBalance() { return SendAction("getbalance", JID::STATUS); }
bool GetCGTickets() { return SendAction("getcgtickets", JID::STATUS); }
bool GetCIPFreespins() { return SendAction("getcipfreespins", JID::STATUS); }
bool GetNotisCount() { return SendAction("getnotiscount", JID::NOTIFY); }
// The same action name as in MonitorLobbySubscribe; the address, and the monitor flag there, tell
// the two apart.
bool CashLobbySubscribe() { return SendAction("lobby_subscribe", JID::CASHMON); }
bool CashLobbyUnsubscribe() { return SendAction("lobby_unsubscribe", JID::CASHMON); }
bool GetGameLabAvailableData() { return SendAction("labgetavailabledata", JID::GAMELAB); }
bool GetTopStackList() { return SendAction("gettopstacklist", JID::STATUS); }
bool GetBingoPromoHistory() { return SendAction("getbingopromohistory", JID::ACH); }
bool GetDailySpecials(bool bNextWeek)
{
    // Without the next week the parameter object stays empty; there is no "weeks" of 0.
    CKtvObject params;
    if (bNextWeek)
        params.SetParameter("weeks", 1);
    return SendAction("getdailyspecials", JID::STATUS, params);
}

// Sends the list and the instance unchecked, so an empty list of games still makes a request.
bool JoinTables(const VariantVector& games, const Str& strInstance)
{
    CKtvObject params;
    params.SetParameter("games", CKtvVariant(games));
    params.SetParameter("instance", strInstance);
    return SendAction("jointables", JID::CGCTRL, params);
}

// Queue ids and instance are always sent; the buy-in type, the ticket and the extra entries are
// added when given. The buy-in type is not derived from the ticket, so the caller has to pass a
// matching pair.
bool JoinSNGQueues(const VariantVector& sngIds, const Str& strInstance, const Str& strBuyInType,
                   const CKtvVariant& ticketId, const CKtvVariant& extra)
{
    CKtvObject params;
    params.SetParameter("sngids", CKtvVariant(sngIds));
    params.SetParameter("instance", strInstance);
    if (!strBuyInType.empty())
        params.SetParameter("buyInType", strBuyInType);
    // Read in 64 bits, so that a large ticket id is not taken for none.
    const Type eTicket = ticketId.GetType();
    // The type is tested first, so that a number is never asked of an empty variant, a vector or a
    // map. Zero and negative ids are left out.
    if (eTicket != Type::NONE && eTicket != Type::VECTOR && eTicket != Type::MAP && ticketId.AsInt64() > 0)
        params.SetParameter("ticketId", ticketId);
    if (extra.GetType() == Type::MAP) {
        // Extra entries come after the named parameters and are copied under their own keys; null
        // pointers in the map are skipped. An extra that is not a map is ignored.
        for (const auto& [strKey, spValue] : extra.AsMap()) {
            if (spValue)
                params.SetParameter(strKey, *spValue);
        }
    }
    return SendAction("joinSNGQueues", JID::TOURCTRL, params);
}

// Registers with a ticket when the list is not empty, else with "real"; the caller does not state
// the buy-in type.
bool AddPlayer(uint64_t nTournamentId, const VariantVector& tickets, const Str& strPassword, int32_t nMultiplier)
{
    CKtvObject params;
    params.SetParameter("trid", static_cast<unsigned long long>(nTournamentId));
    // The instance is derived from the tournament: id 77 gives "tt77".
    params.SetParameter("instance", Str("tt") + std::to_string(nTournamentId).c_str());
    params.SetParameter("buyInType", tickets.empty() ? "real" : "ticket");
    if (!tickets.empty()) {
        // "ticketId" has two shapes: a single number for a multiplier below 2, where tickets after
        // the first are not sent, and the whole list from 2 upwards. With tickets {5, 6},
        // multiplier 1 sends 5 and multiplier 2 sends both. A null first entry is sent as 0.
        if (nMultiplier < 2) {
            // The whole id: ids of 2^31 and above go out as they are.
            params.SetParameter("ticketId", tickets.front() ? tickets.front()->AsInt64() : 0LL);
        } else {
            params.SetParameter("ticketId", CKtvVariant(tickets));
        }
    }
    if (!strPassword.empty())
        params.SetParameter("password", strPassword);
    // Independent of the tickets: a multiplier of 1 is sent, 0 and negative ones are not.
    if (nMultiplier > 0)
        params.SetParameter("multiplier", nMultiplier);
    return SendAction("addPlayer", JID::TOURCTRL, params);
}

bool RemovePlayer(uint64_t nTournamentId, const Str& strInstance)
{
    CKtvObject params;
    params.SetParameter("trid", static_cast<unsigned long long>(nTournamentId));
    // No instance is derived here as in AddPlayer; an empty one is simply left out.
    if (!strInstance.empty())
        params.SetParameter("instance", strInstance);
    return SendAction("removePlayer", JID::TOURCTRL, params);
}

bool TourDetailsSubscribe(uint64_t nId, const Str& strType, bool bLimitPlayerUpdates, uint64_t nLastUpdateTime)
{
    if (nId == 0)
        return false;
    CKtvObject params;
    params.SetParameter("id", static_cast<unsigned long long>(nId));
    // Another type does not fail the call; the request then goes out without "type".
    if (strType == "MTT" || strType == "SNG")
        params.SetParameter("type", strType);
    if (bLimitPlayerUpdates)
        params.SetParameter("limitplayerupdates", true);
    // Zero means no earlier update is known, and the key is left out; MonitorLobbySubscribe sends
    // its zero.
    if (nLastUpdateTime != 0)
        params.SetParameter("lastupdatetime", static_cast<unsigned long long>(nLastUpdateTime));
    return SendAction("details_subscribe", JID::MONITOR, params, true);
}

// Takes a list under "ids", whereas the subscription takes one "id"; several subscriptions can be
// ended with one request.
bool TourDetailsUnsubscribe(const VariantVector& ids)
{
    CKtvObject params;
    params.SetParameter("ids", CKtvVariant(ids));
    return SendAction("details_unsubscribe", JID::MONITOR, params, true);
}

bool GetRailInfo(uint64_t nTournamentId, const Str& strAlias)
{
    CKtvObject params;
    params.SetParameter("trid", static_cast<unsigned long long>(nTournamentId));
    params.SetParameter("alias", strAlias);
    return SendAction("getrailinfo", JID::STATUS, params);
}

bool CreateIdentity(const Str& strAlias, int32_t nAvatarId, const Str& strReplaceAlias)
{
    CKtvObject params;
    params.SetParameter("alias", strAlias);
    params.SetParameter("avatarid", nAvatarId);
    // Present only when an existing alias is named for replacement.
    if (!strReplaceAlias.empty())
        params.SetParameter("replacealias", strReplaceAlias);
    return SendAction("createidentity", JID::STATUS, params);
}

bool SetIdentity(const Str& strAlias)
{
    CKtvObject params;
    params.SetParameter("alias", strAlias);
    return SendAction("setidentity", JID::STATUS, params);
}

bool ChangeAvatar(const Str& strAlias, int32_t nAvatarId)
{
    CKtvObject params;
    params.SetParameter("alias", strAlias);
    params.SetParameter("avatarid", nAvatarId);
    return SendAction("changeavatar", JID::STATUS, params);
}

bool GetDeepLink(const Str& strView, const Str& strClientId, const Str& strTrackingId)
{
    CKtvObject params;
    params.SetParameter("view", strView);
    params.SetParameter("clientid", strClientId);
    params.SetParameter("trackingid", strTrackingId);
    return SendAction("getdeeplink", JID::STATUS, params);
}

bool DiscardChallenge(const Str& strGame, const Str& strSize)
{
    CKtvObject params;
    params.SetParameter("game", strGame);
    params.SetParameter("size", strSize);
    return SendAction("discardchallenge", JID::ACH, params);
}

bool AchTrigger(const Str& strEvent)
{
    CKtvObject params;
    params.SetParameter("event", strEvent);
    return SendAction("achtrigger", JID::ACH, params);
}

bool SelectOptIn(const Str& strCategory, bool bChoice)
{
    CKtvObject params;
    params.SetParameter("optInCategory", strCategory);
    params.SetParameter("optInChoice", bChoice);
    return SendAction("selectoptin", JID::ACH, params);
}

// The flag is sent in both cases, false included. Like the other monitor requests it passes true
// for the monitor connection.
bool GetRegistrations(bool bIncludeDetails)
{
    CKtvObject params;
    params.SetParameter("include_details", bIncludeDetails);
    return SendAction("getregistrations", JID::MONITOR, params, true);
}

// An empty type is refused, since the type selects the lobby; level and time are sent unchecked.
bool MonitorLobbySubscribe(const Str& strType, int32_t nLevel, uint64_t nLastUpdateTime)
{
    if (strType.empty())
        return false;
    CKtvObject params;
    params.SetParameter("type", strType);
    params.SetParameter("level", nLevel);
    params.SetParameter("lastupdatetime", static_cast<unsigned long long>(nLastUpdateTime));
    return SendAction("lobby_subscribe", JID::MONITOR, params, true);
}

bool GetNotis(int32_t nAmount)
{
    CKtvObject params;
    params.SetParameter("amount", nAmount);
    return SendAction("getnotis", JID::NOTIFY, params);
}

// An empty list is refused before sending, as there would be nothing to acknowledge.
bool AckNotis(const VariantVector& ids)
{
    if (ids.empty())
        return false;
    CKtvObject params;
    params.SetParameter("nid", CKtvVariant(ids));
    return SendAction("acknotis", JID::NOTIFY, params);
}

bool GetBundles()
{
    CKtvObject params;
    SetLocale(params);
    return SendAction("getbundles", JID::BSHOP, params);
}

// The bundle id is sent as given, 0 included; the locale comes from the same source as in
// GetBundles.
bool BuyBundle(uint32_t nBundleId)
{
    CKtvObject params;
    SetLocale(params);
    params.SetParameter("bundleid", nBundleId);
    return SendAction("buybundle", JID::BSHOP, params);
}

// Levels start at 1: level 0 or an empty category returns false with nothing sent.
bool GetGameLabSpecificData(const Str& strCategory, int32_t nLevel)
{
    if (nLevel < 1 || strCategory.empty())
        return false;
    CKtvObject params;
    params.SetParameter("dataCategory", strCategory);
    params.SetParameter("level", nLevel);
    return SendAction("labgetdata", JID::GAMELAB, params);
}

bool PostEarly(uint64_t nTableId, const Str& strInstance, const Str& strTableJID, bool bPost)
{
    CKtvObject params;
    // Sent as the number 1 or 0, not as a boolean.
    params.SetParameter("postearly", bPost ? 1 : 0);
    return SendTable("postearly", nTableId, strInstance, strTableJID, params);
}

bool Buyin(uint64_t nTableId, const Str& strInstance, const Str& strTableJID, int64_t nAmount)
{
    CKtvObject params;
    // The cast gives one fixed 64-bit type, whichever way the platform defines int64_t. The amount
    // is not checked here, neither for zero nor for its sign.
    params.SetParameter("amount", static_cast<long long>(nAmount));
    return SendTable("buyin", nTableId, strInstance, strTableJID, params);
}

// The ticket id chooses the payment: 0 means "real" money, any other id "cgticket" with that id.
// The amount is sent in both cases.
bool OneStep(uint64_t nTableId, const Str& strInstance, const Str& strTableJID, int64_t nAmount, uint64_t nTicketId)
{
    CKtvObject params;
    if (nTicketId != 0) {
        params.SetParameter("option", "cgticket");
        params.SetParameter("ticketid", static_cast<unsigned long long>(nTicketId));
    } else {
        params.SetParameter("option", "real");
    }
    params.SetParameter("amount", static_cast<long long>(nAmount));
    return SendTable("onestep", nTableId, strInstance, strTableJID, params);
}

bool ImBack(uint64_t nTableId, const Str& strInstance, const Str& strTableJID, const VariantVector& capabilities)
{
    CKtvObject params;
    // An empty list leaves "capas" out, so the request does not claim an empty set of
    // capabilities.
    if (!capabilities.empty())
        params.SetParameter("capas", CKtvVariant(capabilities));
    return SendTable("imback", nTableId, strInstance, strTableJID, params);
}

bool Rail(uint64_t nTableId, const Str& strInstance, const Str& strTableJID)
{
    return SendTable("rail", nTableId, strInstance, strTableJID);
}

bool Unrail(uint64_t nTableId, const Str& strInstance, const Str& strTableJID)
{
    return SendTable("unrail", nTableId, strInstance, strTableJID);
}

bool Hello(uint64_t nTableId, const Str& strInstance, const Str& strTableJID, const CKtvVariant& oneStep,
           const VariantVector& capabilities, bool bHandHistory)
{
    CKtvObject params;
    // Three states: true and false are sent, and a variant of another type leaves the key out.
    if (oneStep.GetType() == Type::BOOL)
        params.SetParameter("onestep", oneStep.AsBool());
    if (!capabilities.empty())
        params.SetParameter("capas", CKtvVariant(capabilities));
    // Only the wish for it is sent, as the number 1; there is no "hh" of 0.
    if (bHandHistory)
        params.SetParameter("hh", 1);
    SetLocale(params);
    return SendTable("hello", nTableId, strInstance, strTableJID, params);
}

bool Leave(uint64_t nTableId, const Str& strInstance, const Str& strTableJID)
{
    return SendTable("leave", nTableId, strInstance, strTableJID);
}

bool Sitout(uint64_t nTableId, const Str& strInstance, const Str& strTableJID, int32_t nMode)
{
    // Refuses a missing table id or JID, while an empty instance is let through; Sitin requires
    // all three.
    if (nTableId == 0 || strTableJID.empty())
        return false;
    CKtvObject params;
    params.SetParameter("sitoutmode", nMode);
    return SendTable("sitout", nTableId, strInstance, strTableJID, params);
}

bool Sitin(uint64_t nTableId, const Str& strInstance, const Str& strTableJID)
{
    if (nTableId == 0 || strTableJID.empty() || strInstance.empty())
        return false;
    return SendTable("sitin", nTableId, strInstance, strTableJID);
}

// Declining sends "buyInType" with an empty variant, unlike MttAddon, which leaves the key out.
bool MttRebuy(uint64_t nTableId, const Str& strInstance, const Str& strTableJID, const CKtvVariant& ticket,
              int32_t nMultiplier, bool bDecline)
{
    return MttBuy("mttrebuy", true, nTableId, strInstance, strTableJID, ticket, nMultiplier, bDecline);
}

bool MttAddon(uint64_t nTableId, const Str& strInstance, const Str& strTableJID, const CKtvVariant& ticket,
              int32_t nMultiplier, bool bDecline)
{
    return MttBuy("mttaddon", false, nTableId, strInstance, strTableJID, ticket, nMultiplier, bDecline);
}

// Uses the plain action envelope, so table id and instance are set among the parameters instead of
// going through SendTable.
bool Emote(uint64_t nTableId, const Str& strInstance, const Str& strTableJID, int32_t nAssetId, int32_t nShowTime)
{
    if (nTableId == 0 || strInstance.empty() || strTableJID.empty())
        return false;
    CKtvObject params;
    params.SetParameter("tid", static_cast<unsigned long long>(nTableId));
    params.SetParameter("instance", strInstance);
    // Asset id and show time are sent from 1 upwards; with 0 or less the emote goes out without
    // them.
    if (nAssetId > 0)
        params.SetParameter("assetid", nAssetId);
    if (nShowTime > 0)
        params.SetParameter("showtime", nShowTime);
    return Send(helpers::CreateAction("emote", params), strTableJID);
}

// The payment follows the ticket id alone, not bExtra: even with bExtra false a "buyInType" is
// sent.
bool ZentrixExtra(uint64_t nTableId, const Str& strInstance, const Str& strTableJID, bool bExtra, uint64_t nTicketId)
{
    if (nTableId == 0 || strInstance.empty() || strTableJID.empty())
        return false;
    CKtvObject params;
    params.SetParameter("extra", bExtra);
    // Here the keys are "buyInType" and "ticketId", where OneStep writes "option" and "ticketid";
    // the spellings must not be unified.
    if (nTicketId != 0) {
        params.SetParameter("buyInType", "ticket");
        params.SetParameter("ticketId", static_cast<unsigned long long>(nTicketId));
    } else {
        params.SetParameter("buyInType", "real");
    }
    params.SetParameter("tid", static_cast<unsigned long long>(nTableId));
    params.SetParameter("instance", strInstance);
    return Send(helpers::CreateAction("jpsngextra", params), strTableJID);
}

} // namespace pokerapi
