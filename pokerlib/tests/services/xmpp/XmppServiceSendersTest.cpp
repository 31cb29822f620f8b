// Which senders count as poker services: exactly the domains of the token's service addresses, and on the players'
// own domains nobody but the services' own bare JIDs.

#include <string>

#include <gtest/gtest.h>

#include "pokerlib/services/xmpp/CXmppServiceSenders.h"
#include "shared/json/KtvJsonFunctions.h"

using ktvpokerlib::CXmppServiceSenders;

namespace {

struct SCase {
    const char* pszSender;
    bool bService;
};

// A wrong row is reported with its sender and the loop goes on, so one run shows every row that
// fails.
void ExpectCases(const CXmppServiceSenders& senders, std::initializer_list<SCase> cases)
{
    for (const SCase& c : cases)
        EXPECT_EQ(senders.IsServiceSender(c.pszSender), c.bService) << c.pszSender;
}

TEST(XmppServiceSendersTest, ServiceDomainsMatchExactlyAndNeverTheirSubdomains)
{
    // The addresses come as a single string, as arrays and, under hhjid, as a number that must not
    // spoil the others. No service address lies on the account domains players.example and
    // monitor.players.example, so in this test the domain alone decides.
    const CXmppServiceSenders senders(KtvJsonParse(
        R"({"statusjid":"status@game.example","tourctrljids":["t1@tour.example"],"cgctrljids":["CG@Cash.Example"],)"
        R"("hhjid":42,"xmpp":{"domain":"players.example","mdomain":"monitor.players.example"}})"));
    ExpectCases(senders, {
                             {"status@game.example", true},
                             {"table7@game.example/hand3", true},
                             {"STATUS@Game.Example/1", true},
                             {"game.example", true},
                             {"x@tour.example/r", true},
                             {"cg@cash.example", true},
                             {"table7@tables.game.example/hand3", false},
                             {"x@b.tour.example", false},
                             {"status@game.example.attacker.net/1", false},
                             {"status@evilgame.example/1", false},
                             {"status@example/1", false},
                             {"a@b@game.example", false},
                             {"", false},
                             {"@/", false},
                             {"player2@players.example/r", false},
                         });
}

TEST(XmppServiceSendersTest, OnThePlayersOwnDomainsOnlyTheServicesThemselvesAreServices)
{
    const CXmppServiceSenders senders(KtvJsonParse(
        R"({"statusjid":"status@poker.example","notifyjid":"notify@Poker.Example","monitorjid":"mon@mon.example",)"
        R"("cgctrljid":"cg@cash.example","xmpp":{"domain":"poker.example","mdomain":"MON.example"}})"));
    ExpectCases(senders, {
                             {"status@poker.example", true},
                             {"status@poker.example/any", true},
                             {"Status@POKER.example/any", true},
                             {"notify@poker.example", true},
                             {"mon@mon.example/1", true},
                             {"player2@poker.example", false},
                             {"player2@poker.example/status@poker.example", false},
                             {"poker.example", false},
                             {"statusx@poker.example", false},
                             {"player2@mon.example/1", false},
                             {"status@mon.example", false},
                             {"cg@cash.example", true},
                             {"anyone@cash.example", true},
                         });
}

TEST(XmppServiceSendersTest, AnAccountDomainAddedLaterStillClosesThatDomain)
{
    CXmppServiceSenders senders;
    senders.AddServiceJID("status@poker.example");
    EXPECT_TRUE(senders.IsServiceSender("player2@poker.example"));
    // The same sender turns from service to player here, so the account domain must take effect
    // whatever the order of the two calls.
    senders.AddAccountDomain("poker.example");
    EXPECT_FALSE(senders.IsServiceSender("player2@poker.example"));
    EXPECT_TRUE(senders.IsServiceSender("status@poker.example/r"));
    // Adding an empty or malformed address must not make the empty sender match.
    senders.AddServiceJID("");
    senders.AddServiceJID("a@b@c");
    EXPECT_FALSE(senders.IsServiceSender(""));
}

} // namespace
