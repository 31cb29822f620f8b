// Every request of the catalogue as the sandbox's game service receives it: body byte for byte, the address and
// the connection (master or monitor) it came over, and the argument checks that send nothing.

#include <functional>
#include <limits>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "pokerlib/connection/PokerApiRequests.h"
#include "pokerlib/tests/support/TSandboxRequestSuite.h"

using namespace ktvpokertest;

namespace {

// Table requests take their address from the caller, so this constant serves in the rows both as
// the argument and as the expected address.
const char* const TABLE_JID = "t42@game.localhost";

// Builds the id lists that the requests take, each entry in a shared pointer of its own. Elements
// are long long so that an id such as 2147483653, beyond int32, reaches the request whole.
CKtvVariant::VariantVector Vec(std::initializer_list<long long> values)
{
    CKtvVariant::VariantVector vec;
    for (long long n : values)
        vec.push_back(std::make_shared<CKtvVariant>(n));
    return vec;
}

// The text counterpart of Vec. Each literal is wrapped in TKtvString first, so the variant is
// built from that string type and not from a bare pointer.
CKtvVariant::VariantVector Strings(std::initializer_list<const char*> values)
{
    CKtvVariant::VariantVector vec;
    for (const char* psz : values)
        vec.push_back(std::make_shared<CKtvVariant>(TKtvString<char>(psz)));
    return vec;
}

// Extra parameters that clash with one the request sets itself. JoinSNGQueues is called with
// "inst" and this map, and the body must carry "fromextra": the extra wins.
CKtvVariant InstanceExtra()
{
    CKtvVariant extra;
    extra.AddToMap("instance", TKtvString<char>("fromextra"));
    return extra;
}

// One row of the catalogue: a call, and what must arrive because of it. The name also has an
// effect, since the test body picks the language setting from it.
struct SRequestCase {
    const char* pszName;
    // Stored as a function so that the request is made inside the test body, when the session is
    // logged in and the language is set, and not while the table of rows is being built.
    std::function<bool()> fnSend;
    const char* pszAction; // null: the call must refuse and send nothing
    // The parameters stand in name order, whatever the order of the call's arguments, so
    // "instance" comes before "sngids". A new row has to list them that way.
    const char* pszBody;
    const char* pszAddress; // a logical key of the token, or a JID as it is
    // Rows that leave this out expect the master connection. The rows that set it are addressed to
    // "monitorjid".
    bool bMonitor = false;
};

// gtest calls SetUpTestSuite once before the first row, so one login serves the whole catalogue
// and the rows share ms_pSession. Whatever a row changes in that session is still there for the
// next one.
class PokerApiRequestsSandboxTest : public TSandboxRequestSuite<SRequestCase> {
protected:
    static void SetUpTestSuite() { LogIn(true); }
};

TEST_P(PokerApiRequestsSandboxTest, GoesOutAsTheServerExpects)
{
    // Without a session, each row stops here instead of going through a null pointer below.
    ASSERT_NE(ms_pSession, nullptr);
    const SRequestCase& request = GetParam();
    // Set anew for each row because the session, and with it the setting, is shared. Only a name
    // containing "Locale" gets "de", as in BuyBundleLocale and HelloLocale, whose bodies hold
    // "locale":"de". The others get an empty text, and GetBundlesWithoutLanguage relies on that to
    // see no locale field. Renaming a row can therefore change what it sends.
    ms_pSession->m_db->m_settings.Set("language", CKtvVariant(TKtvString<char>(
                                                         std::string(request.pszName).find("Locale") != std::string::npos ? "de" : "")));
    // Rows for refused calls end here, before their body and address are read, so those may be
    // null or empty. Examples are a tournament id of 0, an empty list of notices or a missing
    // instance.
    if (!request.pszAction) {
        EXPECT_FALSE(request.fnSend());
        return;
    }
    // ASSERT ends the row when the call refuses, so ExpectSent never looks for a request that did
    // not go out.
    ASSERT_TRUE(request.fnSend());
    // The sender tells the two connections apart: each has its own JID, and the request must come
    // from the one the row names.
    ExpectSent(request.bMonitor ? ms_pSession->MonitorJid() : ms_pSession->MasterJid(), request.pszAction,
               request.pszBody, request.pszAddress);
}

using namespace pokerapi;
// An empty variant, passed where a call takes a ticket or extra parameters and the row has none to
// give.
const CKtvVariant NONE;

// Several rows differ only in one argument to pin a choice. AddPlayer with tickets 7 and 9 sends
// the whole list at multiplier 3 but only ticket 7 at multiplier 1, and a multiplier of 0 is left
// out, whereas MttRebuy writes its 0. An empty password is left out too, while GetDeepLink writes
// its empty ids. A declined rebuy sends a null buyInType, a declined addon no such field. The last
// argument turns pszName into the test's name, so names must be unique and made of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(
    Catalogue, PokerApiRequestsSandboxTest,
    ::testing::Values(
        SRequestCase{"GetBalance", [] { return GetBalance(); }, "getbalance", R"({"action":"getbalance","params":{}})", "statusjid"},
        SRequestCase{"GetBonuses", [] { return GetBonuses(); }, "getbonuses", R"({"action":"getbonuses","params":{}})", "statusjid"},
        SRequestCase{"RefreshQueues", [] { return RefreshQueues(); }, "refreshQueues", R"({"action":"refreshQueues","params":{}})", "cgctrljid"},
        SRequestCase{"RefreshSNGQueues", [] { return RefreshSNGQueues(); }, "refreshSNGQueues", R"({"action":"refreshSNGQueues","params":{}})", "tourctrljid"},
        SRequestCase{"GetMissions", [] { return GetMissions(); }, "getmissions", R"({"action":"getmissions","params":{}})", "achjid"},
        SRequestCase{"GetNotisCount", [] { return GetNotisCount(); }, "getnotiscount", R"({"action":"getnotiscount","params":{}})", "notifyjid"},
        SRequestCase{"CashLobbySubscribe", [] { return CashLobbySubscribe(); }, "lobby_subscribe", R"({"action":"lobby_subscribe","params":{}})", "cashmonjid"},
        SRequestCase{"GetGameLabAvailableData", [] { return GetGameLabAvailableData(); }, "labgetavailabledata", R"({"action":"labgetavailabledata","params":{}})", "labjid"},
        SRequestCase{"JoinTables", [] { return JoinTables(Vec({5}), "cg1"); }, "jointables", R"({"action":"jointables","params":{"games":[5],"instance":"cg1"}})", "cgctrljid"},
        SRequestCase{"JoinSNGQueuesExtraReplacesInstanceZeroTicketLeftOut", [] { return JoinSNGQueues(Vec({5}), "inst", "", CKtvVariant(0), InstanceExtra()); }, "joinSNGQueues", R"({"action":"joinSNGQueues","params":{"instance":"fromextra","sngids":[5]}})", "tourctrljid"},
        SRequestCase{"JoinSNGQueuesDigitTicketAsGiven", [] { return JoinSNGQueues(Vec({5}), "inst", "ticket", CKtvVariant(TKtvString<char>("12")), NONE); }, "joinSNGQueues", R"({"action":"joinSNGQueues","params":{"buyInType":"ticket","instance":"inst","sngids":[5],"ticketId":"12"}})", "tourctrljid"},
        SRequestCase{"JoinSNGQueuesLargeTicket", [] { return JoinSNGQueues(Vec({5}), "inst", "ticket", CKtvVariant(4294967296LL), NONE); }, "joinSNGQueues", R"({"action":"joinSNGQueues","params":{"buyInType":"ticket","instance":"inst","sngids":[5],"ticketId":4294967296}})", "tourctrljid"},
        SRequestCase{"AddPlayerReal", [] { return AddPlayer(77, {}, "", 0); }, "addPlayer", R"({"action":"addPlayer","params":{"buyInType":"real","instance":"tt77","trid":77}})", "tourctrljid"},
        SRequestCase{"AddPlayerTicketsMultiplied", [] { return AddPlayer(77, Vec({7, 9}), "", 3); }, "addPlayer", R"({"action":"addPlayer","params":{"buyInType":"ticket","instance":"tt77","multiplier":3,"ticketId":[7,9],"trid":77}})", "tourctrljid"},
        SRequestCase{"AddPlayerFirstTicket", [] { return AddPlayer(77, Vec({7, 9}), "pw", 1); }, "addPlayer", R"({"action":"addPlayer","params":{"buyInType":"ticket","instance":"tt77","multiplier":1,"password":"pw","ticketId":7,"trid":77}})", "tourctrljid"},
        SRequestCase{"AddPlayerTicketBeyondInt32", [] { return AddPlayer(78, Vec({2147483653LL}), "", 0); }, "addPlayer", R"({"action":"addPlayer","params":{"buyInType":"ticket","instance":"tt78","ticketId":2147483653,"trid":78}})", "tourctrljid"},
        SRequestCase{"RemovePlayer", [] { return RemovePlayer(77, ""); }, "removePlayer", R"({"action":"removePlayer","params":{"trid":77}})", "tourctrljid"},
        SRequestCase{"TourDetailsSubscribeIdZeroRefused", [] { return TourDetailsSubscribe(0, "MTT", true, 0); }, nullptr, nullptr, nullptr},
        SRequestCase{"TourDetailsSubscribeOnMonitor", [] { return TourDetailsSubscribe(9, "JPSNG", true, 0); }, "details_subscribe", R"({"action":"details_subscribe","params":{"id":9,"limitplayerupdates":true}})", "monitorjid", true},
        SRequestCase{"TourDetailsSubscribeTyped", [] { return TourDetailsSubscribe(9, "SNG", false, 55); }, "details_subscribe", R"({"action":"details_subscribe","params":{"id":9,"lastupdatetime":55,"type":"SNG"}})", "monitorjid", true},
        SRequestCase{"TourDetailsUnsubscribe", [] { return TourDetailsUnsubscribe(Vec({9})); }, "details_unsubscribe", R"({"action":"details_unsubscribe","params":{"ids":[9]}})", "monitorjid", true},
        SRequestCase{"GetRegistrations", [] { return GetRegistrations(true); }, "getregistrations", R"({"action":"getregistrations","params":{"include_details":true}})", "monitorjid", true},
        SRequestCase{"MonitorLobbySubscribe", [] { return MonitorLobbySubscribe("MTT", 2, 100); }, "lobby_subscribe", R"({"action":"lobby_subscribe","params":{"lastupdatetime":100,"level":2,"type":"MTT"}})", "monitorjid", true},
        SRequestCase{"MonitorLobbySubscribeWithoutType", [] { return MonitorLobbySubscribe("", 2, 0); }, nullptr, "", ""},
        SRequestCase{"GetRailInfo", [] { return GetRailInfo(77, "ann"); }, "getrailinfo", R"({"action":"getrailinfo","params":{"alias":"ann","trid":77}})", "statusjid"},
        SRequestCase{"CreateIdentity", [] { return CreateIdentity("ann", 4, ""); }, "createidentity", R"({"action":"createidentity","params":{"alias":"ann","avatarid":4}})", "statusjid"},
        SRequestCase{"GetDeepLink", [] { return GetDeepLink("lobby", "", ""); }, "getdeeplink", R"({"action":"getdeeplink","params":{"clientid":"","trackingid":"","view":"lobby"}})", "statusjid"},
        SRequestCase{"SelectOptIn", [] { return SelectOptIn("daily", true); }, "selectoptin", R"({"action":"selectoptin","params":{"optInCategory":"daily","optInChoice":true}})", "achjid"},
        SRequestCase{"GetNotis", [] { return GetNotis(20); }, "getnotis", R"({"action":"getnotis","params":{"amount":20}})", "notifyjid"},
        SRequestCase{"AckNotisEmptyRefused", [] { return AckNotis({}); }, nullptr, nullptr, nullptr},
        SRequestCase{"AckNotis", [] { return AckNotis(Vec({1, 2})); }, "acknotis", R"({"action":"acknotis","params":{"nid":[1,2]}})", "notifyjid"},
        SRequestCase{"GetBundlesWithoutLanguage", [] { return GetBundles(); }, "getbundles", R"({"action":"getbundles","params":{}})", "bshopjid"},
        SRequestCase{"BuyBundleLocale", [] { return BuyBundle(3); }, "buybundle", R"({"action":"buybundle","params":{"bundleid":3,"locale":"de"}})", "bshopjid"},
        SRequestCase{"GetGameLabSpecificDataLevelZeroRefused", [] { return GetGameLabSpecificData("x", 0); }, nullptr, nullptr, nullptr},
        SRequestCase{"GetGameLabSpecificData", [] { return GetGameLabSpecificData("x", 2); }, "labgetdata", R"({"action":"labgetdata","params":{"dataCategory":"x","level":2}})", "labjid"},
        SRequestCase{"PostEarlyAsNumber", [] { return PostEarly(42, "cg1", TABLE_JID, true); }, "postearly", R"({"action":"postearly","params":{"instance":"cg1","postearly":1,"tid":42}})", TABLE_JID},
        SRequestCase{"Buyin", [] { return Buyin(42, "cg1", TABLE_JID, 5000000000LL); }, "buyin", R"({"action":"buyin","params":{"amount":5000000000,"instance":"cg1","tid":42}})", TABLE_JID},
        SRequestCase{"OneStepReal", [] { return OneStep(42, "cg1", TABLE_JID, 500, 0); }, "onestep", R"({"action":"onestep","params":{"amount":500,"instance":"cg1","option":"real","tid":42}})", TABLE_JID},
        SRequestCase{"OneStepTicket", [] { return OneStep(42, "cg1", TABLE_JID, 500, 8); }, "onestep", R"({"action":"onestep","params":{"amount":500,"instance":"cg1","option":"cgticket","ticketid":8,"tid":42}})", TABLE_JID},
        SRequestCase{"ImBackWithoutCapabilities", [] { return ImBack(42, "cg1", TABLE_JID, {}); }, "imback", R"({"action":"imback","params":{"instance":"cg1","tid":42}})", TABLE_JID},
        SRequestCase{"HelloLocale", [] { return Hello(42, "cg1", TABLE_JID, CKtvVariant(true), Strings({"manualtb"}), true); }, "hello", R"({"action":"hello","params":{"capas":["manualtb"],"hh":1,"instance":"cg1","locale":"de","onestep":true,"tid":42}})", TABLE_JID},
        SRequestCase{"Rail", [] { return Rail(42, "cg1", TABLE_JID); }, "rail", R"({"action":"rail","params":{"instance":"cg1","tid":42}})", TABLE_JID},
        SRequestCase{"SitinWithoutInstanceRefused", [] { return Sitin(42, "", TABLE_JID); }, nullptr, nullptr, nullptr},
        SRequestCase{"SitoutWithoutTableRefused", [] { return Sitout(42, "cg1", "", 1); }, nullptr, nullptr, nullptr},
        SRequestCase{"Sitout", [] { return Sitout(42, "cg1", TABLE_JID, 2); }, "sitout", R"({"action":"sitout","params":{"instance":"cg1","sitoutmode":2,"tid":42}})", TABLE_JID},
        SRequestCase{"MttRebuyDeclined", [] { return MttRebuy(42, "mt1", TABLE_JID, NONE, -1, true); }, "mttrebuy", R"({"action":"mttrebuy","params":{"buyInType":null,"instance":"mt1","tid":42}})", TABLE_JID},
        SRequestCase{"MttRebuyTicketOf2To32IsATicket", [] { return MttRebuy(42, "mt1", TABLE_JID, CKtvVariant(4294967296ULL), 1, false); }, "mttrebuy", R"({"action":"mttrebuy","params":{"buyInType":"ticket","instance":"mt1","multiplier":1,"ticketId":4294967296,"tid":42}})", TABLE_JID},
        SRequestCase{"MttRebuyReal", [] { return MttRebuy(42, "mt1", TABLE_JID, CKtvVariant(0), 0, false); }, "mttrebuy", R"({"action":"mttrebuy","params":{"buyInType":"real","instance":"mt1","multiplier":0,"tid":42}})", TABLE_JID},
        SRequestCase{"MttAddonDeclined", [] { return MttAddon(42, "mt1", TABLE_JID, NONE, -1, true); }, "mttaddon", R"({"action":"mttaddon","params":{"instance":"mt1","tid":42}})", TABLE_JID},
        SRequestCase{"EmoteWithoutInstanceRefused", [] { return Emote(42, "", TABLE_JID, 3, 0); }, nullptr, nullptr, nullptr},
        SRequestCase{"Emote", [] { return Emote(42, "cg1", TABLE_JID, 3, 0); }, "emote", R"({"action":"emote","params":{"assetid":3,"instance":"cg1","tid":42}})", TABLE_JID},
        SRequestCase{"ZentrixExtraReal", [] { return ZentrixExtra(42, "z1", TABLE_JID, true, 0); }, "jpsngextra", R"({"action":"jpsngextra","params":{"buyInType":"real","extra":true,"instance":"z1","tid":42}})", TABLE_JID}),
    [](const ::testing::TestParamInfo<SRequestCase>& info) { return std::string(info.param.pszName); });

// A plain TEST outside the fixture, because the fixture's suite logs in before its first row and
// these calls need a session that has not.
TEST(PokerApiRequestsBeforeLoginSandboxTest, RequestsAreRefusedWithoutAConnection)
{
    CSandboxSession session;
    // The manager is initialized but nobody logs in. GetBalance stands for the requests on the
    // master connection and GetRegistrations for those on the monitor, so both routes are tried.
    session.m_manager.Initialize();
    EXPECT_FALSE(pokerapi::GetBalance());
    EXPECT_FALSE(pokerapi::GetRegistrations(true));
    session.m_manager.Destroy();
    // The second stage goes further: the factory now has no manager at all to hand out. A request
    // must still come back with false, so the code behind it has to cope with a null manager as
    // well as with a missing connection.
    CKtvPokerLibApplicationFactory::SetXmppConnectionManager(nullptr);
    EXPECT_FALSE(pokerapi::GetBalance());
}

} // namespace
