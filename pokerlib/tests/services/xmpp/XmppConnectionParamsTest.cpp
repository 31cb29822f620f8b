/*
 * Feeds JSON objects to the two initialisers of the connection parameters and checks which results
 * count as valid and which keys each initialiser reads. It also checks how a session id becomes
 * the resource text and what names the states and disconnection reasons print. Each case fills its
 * own parameters object from parsed text, so the tests need no server and no case depends on
 * another.
 */
#include <string>

#include <gtest/gtest.h>

#include "pokerlib/services/xmpp/SXmppConnectionParams.h"
#include "pokerlib/services/xmpp/XmppConnectionStates.h"
#include "shared/json/KtvJsonFunctions.h"

using ktvpokerlib::SXmppConnectionParams;
namespace connection = ktvpokerlib::connection;

namespace {

// The adjacent literals join into one JSON object. Master and monitor share the username, but
// domain, server, connection and port each have a twin key starting with "m" and holding another
// value, so a read of the wrong key shows.
constexpr const char* FULL = R"({"username":"p1","domain":"localhost","server":"127.0.0.1","password":"pw",)"
                             R"("connection":"tls","port":5222,"ping":true,"mdomain":"monitor.localhost",)"
                             R"("mserver":"127.0.0.2","mconnection":"plain","mport":5223})";

// The name only labels failures, and bMonitor picks the initialiser that reads the JSON.
struct SParamsCase {
    const char* pszName;
    const char* pszXmpp;
    const char* pszResource;
    bool bMonitor;
    bool bValid;
};

TEST(XmppConnectionParamsTest, ValidOnlyWithEveryTextAndAUsablePort)
{
    // Each invalid row lacks or spoils one item. Port 65536 is one past the range, the text "5222"
    // still counts as a number, and a plain "port" of 5 does not stand in for the monitor's
    // missing "mport".
    const SParamsCase aCases[] = {
        {"master", FULL, "42", false, true},
        {"monitor", FULL, "42", true, true},
        {"no session id", FULL, "", false, false},
        {"no username", R"({"domain":"d","server":"s","password":"p","connection":"c","port":1})", "1", false, false},
        {"numeric username is no text", R"({"username":7,"domain":"d","server":"s","password":"p","connection":"c","port":1})", "1", false, false},
        {"port absent", R"({"username":"u","domain":"d","server":"s","password":"p","connection":"c"})", "1", false, false},
        {"port 0", R"({"username":"u","domain":"d","server":"s","password":"p","connection":"c","port":0})", "1", false, false},
        {"port beyond 65535", R"({"username":"u","domain":"d","server":"s","password":"p","connection":"c","port":65536})", "1", false, false},
        {"port as text", R"({"username":"u","domain":"d","server":"s","password":"p","connection":"c","port":"5222"})", "1", false, true},
        {"port as object", R"({"username":"u","domain":"d","server":"s","password":"p","connection":"c","port":{}})", "1", false, false},
        {"monitor without mport", R"({"username":"u","mdomain":"d","mserver":"s","mconnection":"c","port":5})", "1", true, false},
        {"empty domain", R"({"username":"u","domain":"","server":"s","password":"p","connection":"c","port":1})", "1", false, false},
    };
    for (const SParamsCase& c : aCases) {
        SCOPED_TRACE(c.pszName);
        // A new object for each row: absent keys leave members as they were, so a reused one could
        // pass on values of the row before.
        SXmppConnectionParams params;
        if (c.bMonitor)
            params.InitializeMonitor(c.pszResource, KtvJsonParse(c.pszXmpp), "monitorpw");
        else
            params.Initialize(c.pszResource, KtvJsonParse(c.pszXmpp));
        EXPECT_EQ(params.IsValid(), c.bValid);
    }
}

TEST(XmppConnectionParamsTest, MasterAndMonitorTakeTheirOwnKeys)
{
    SXmppConnectionParams master;
    master.Initialize("42", KtvJsonParse(FULL));
    EXPECT_EQ(master.strUsername, "p1");
    EXPECT_EQ(master.strDomain, "localhost");
    EXPECT_EQ(master.strServer, "127.0.0.1");
    EXPECT_EQ(master.strPassword, "pw");
    EXPECT_EQ(master.strConnection, "tls");
    EXPECT_EQ(master.strResource, "42");
    EXPECT_EQ(master.nPort, 5222);
    EXPECT_TRUE(master.bPing);

    SXmppConnectionParams monitor;
    // The monitor's password comes from the third argument, not from the JSON's "pw".
    monitor.InitializeMonitor("42", KtvJsonParse(FULL), "monitorpw");
    EXPECT_EQ(monitor.strUsername, "p1");
    EXPECT_EQ(monitor.strDomain, "monitor.localhost");
    EXPECT_EQ(monitor.strServer, "127.0.0.2");
    EXPECT_EQ(monitor.strPassword, "monitorpw");
    EXPECT_EQ(monitor.strConnection, "plain");
    EXPECT_EQ(monitor.nPort, 5223);
    // Stays false although the JSON says "ping":true, as the monitor does not take that key.
    EXPECT_FALSE(monitor.bPing);

    // Defaults stay for absent keys.
    SXmppConnectionParams empty;
    empty.Initialize("", KtvJsonParse("{}"));
    // -1 lies outside the usable ports, so a port that was never given cannot pass as valid.
    EXPECT_EQ(empty.nPort, -1);
    EXPECT_FALSE(empty.bPing);
    EXPECT_TRUE(empty.strUsername.empty());
}

TEST(XmppConnectionParamsTest, TheResourceIsTheSessionIdInDecimal)
{
    EXPECT_EQ(SXmppConnectionParams::ResourceFromSessionId(CKtvVariant(42)), "42");
    // A floating-point id must come out in plain digits, without fraction or exponent.
    EXPECT_EQ(SXmppConnectionParams::ResourceFromSessionId(CKtvVariant(1766800000.0)), "1766800000");
    EXPECT_EQ(SXmppConnectionParams::ResourceFromSessionId(CKtvVariant("77")), "77");
    CKtvVariant map;
    map.AddToMap("a", 1);
    // A value that is neither number nor text gives an empty resource, which the "no session id"
    // row above shows to be invalid.
    EXPECT_EQ(SXmppConnectionParams::ResourceFromSessionId(map), "");
    EXPECT_EQ(SXmppConnectionParams::ResourceFromSessionId(CKtvVariant()), "");
}

TEST(XmppConnectionParamsTest, StatesAndReasonsHaveTheirLogNames)
{
    // The index is the state's number; 5 is the first number past the last state and must give
    // "?".
    const char* const apszStates[] = {"disconnected", "connecting", "connected", "logged in", "reconnecting", "?"};
    for (int i = 0; i <= 5; ++i)
        EXPECT_STREQ(connection::GetStateName(i), apszStates[i]);
    EXPECT_STREQ(connection::GetStateName(-1), "?");
    const char* const apszReasons[] = {"ok",
                                       "user disconnected",
                                       "login failed",
                                       "conflict",
                                       "server shutdown",
                                       "daily limit reached",
                                       "weekly limit reached",
                                       "monthly limit reached",
                                       "unknown error",
                                       "?"};
    for (int i = 0; i <= 9; ++i)
        EXPECT_STREQ(connection::GetDisconnectionReasonName(i), apszReasons[i]);
    // The loops above use bare integers, so these two checks tie the enumerators to the table
    // positions: 4 is "reconnecting", 8 is "unknown error".
    EXPECT_EQ(static_cast<int>(connection::STATE_RECONNECTING), 4);
    EXPECT_EQ(static_cast<int>(connection::REASON_UNKNOWN_ERROR), 8);
}

} // namespace
