// The token answer: addresses, connection parameters, blocks and flags, error and registration answers, and the
// sender rules the message handler relies on.

#include <gtest/gtest.h>

#include "pokerlib/db/tables/account/CKtvPokerTokenData.h"
#include "pokerlib/tests/support/CBroadcastWitness.h"
#include "pokerlib/tests/support/CFakeAppDatabase.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "pokerlib/utils/CDateTimeUtil.h"

using namespace ktvpokerlib;
using ktvpokertest::CBroadcastWitness;
using ktvpokertest::Json;

namespace {

// Feeds token answers to CKtvPokerTokenData and checks what it stores, announces and derives from
// them. FULL is the complete answer on which both the storage test and the sender tests rest; its
// odd entries, such as an empty list, an empty address and a number written as text, are there for
// single checks. The fixture joins the token to a test database, where a registration answer may
// set the language, and to a witness that collects the broadcasts. The last test sends many
// answers through one token object, so each must also wipe what the one before left behind.
constexpr const char* FULL = R"({"status":"ok","tokendata":{
    "statusjid":"status@game.example","tourctrljid":"c@tour.example","tourctrljids":["a@tour.example","b@tour.example"],
    "cgctrljids":[],"cgctrljid":"cg@cash.example","promogamejid":"promo@promo.example","slotjid":"",
    "sessionid":42,"xmpp":{"username":"player1","password":"TOKEN","domain":"players.example","server":"127.0.0.1",
    "connection":"tls","port":5222,"ping":true,"mdomain":"mon.example","mserver":"127.0.0.1","mconnection":"tls",
    "mport":5223},"jurisdiction":"DE","country":"AT","leaderboards":{"a":1},"specialmissions":[1],
    "promoeligibility":{"p":{"q":2}},"loyalty":"newloyalty","maxidentities":3,"zentrix":false,"count":"17"}})";

class TokenDataTest : public ktvpokertest::CFrameworkSuite {
protected:
    // A token's session id sets the server clock (its offset and the stored zone), which every later test of the
    // process would read: the clock goes back to its initial state.
    void TearDown() override { CDateTimeUtil::Reset(); }

    // Declared before m_token, which is built from its raw pointer. Members are destroyed in
    // reverse order, so the database outlives the token.
    ktvpokertest::CScopedAppDatabase m_db;
    CKtvPokerTokenData m_token{m_db.Shared().get()};
    CBroadcastWitness m_witness;
};

TEST_F(TokenDataTest, StoresAFullAnswer)
{
    EXPECT_EQ(m_token.GetJID("statusjid"), "statusjid") << "before a token the key comes back";
    // The monitor password is not part of the answer. It is set before the answer arrives and must
    // survive it, as the monitor parameters below show.
    m_token.SetMonitorPassword("monitor");
    m_token.SetTokenData(Json(FULL));
    EXPECT_TRUE(m_token.IsValid());
    EXPECT_EQ(m_token.GetJID("statusjid"), "status@game.example");
    EXPECT_EQ(m_token.GetJID("tourctrljid"), "a@tour.example");
    EXPECT_EQ(m_token.GetJID("cgctrljid"), "cg@cash.example") << "an empty list changes nothing";
    // A text that is no known key is returned unchanged, so a caller can pass either a key or a
    // complete address.
    EXPECT_EQ(m_token.GetJID("table@tables.example"), "table@tables.example");
    EXPECT_EQ(m_token.GetPlayerID(), "player1");
    EXPECT_EQ(m_token.GetPassword(), "TOKEN");
    EXPECT_EQ(m_token.GetJurisdiction(), "DE");
    EXPECT_EQ(m_token.GetCountry(), "AT");
    // The text "newloyalty" maps to type 2. The number 3, used in a later test, gives 0.
    EXPECT_EQ(m_token.GetLoyaltyType(), 2);
    EXPECT_EQ(m_token.GetMaxIdentitiesAllowed(), 3u);
    EXPECT_FALSE(m_token.IsZenTrixEnabled());
    EXPECT_EQ(m_token.GetLeaderboards(), Json(R"({"a":1})"));
    EXPECT_EQ(m_token.GetSpecialMissions().GetType(), CKtvVariant::Type::NONE) << "not a map: ignored";
    EXPECT_EQ(m_token.GetPromoEligibilityOriginalData(), Json(R"({"p":{"q":2}})"));
    // The answer holds the text "17", which is converted on reading.
    EXPECT_EQ(m_token.GetInt("count"), 17);
    EXPECT_EQ(m_token.GetString("xmpp"), "") << "a container reads as absent";
    EXPECT_EQ(m_token.GetInt("xmpp"), 0);
    const CKtvVariant* pRaw = nullptr;
    EXPECT_TRUE(m_token.GetParameterRaw("sessionid", pRaw));
    ASSERT_NE(pRaw, nullptr);
    EXPECT_EQ(pRaw->AsInt(), 42);

    const SXmppConnectionParams master = m_token.GetConnectionParams(false);
    EXPECT_TRUE(master.IsValid());
    // The resource is the session id 42 written as text, and both connections share it.
    EXPECT_EQ(master.strResource, "42");
    EXPECT_EQ(master.nPort, 5222);
    const SXmppConnectionParams monitor = m_token.GetConnectionParams(true);
    EXPECT_TRUE(monitor.IsValid());
    EXPECT_EQ(monitor.strResource, "42");
    EXPECT_EQ(monitor.strPassword, "monitor");
    EXPECT_EQ(monitor.nPort, 5223);

    auto vec = m_witness.Collect();
    // One answer makes one announcement, however many values it stores.
    ASSERT_EQ(vec.size(), 1u);
    EXPECT_EQ(vec[0].id, ZRM_KTVPOKERLIB_PLATFORM_TOKEN_RECEIVED);

    // Clearing returns to the state before any token: keys come back as themselves, sender rules
    // match nothing and ZenTrix is on again, although FULL had switched it off.
    m_token.Clear();
    EXPECT_FALSE(m_token.IsValid());
    EXPECT_EQ(m_token.GetJID("statusjid"), "statusjid");
    EXPECT_EQ(m_token.GetPassword(), "");
    EXPECT_FALSE(m_token.GetConnectionParams(false).IsValid());
    EXPECT_FALSE(m_token.IsServiceSenderJID("status@game.example"));
    EXPECT_TRUE(m_token.IsZenTrixEnabled());
}

TEST_F(TokenDataTest, MatchesPromoGameAndServiceSenders)
{
    m_token.SetTokenData(Json(FULL));
    const std::pair<const char*, bool> promo[] = {
        {"promo@promo.example", true},       {"promo@promo.example/res", true}, {"promo@promo.example2", false},
        {"promo@promo.exampl", false},       {"promo@promo.example.evil", false}, {"", false},
        {"status@game.example", false}, // the empty "slotjid" matches nothing
    };
    for (const auto& [pszJID, bPromo] : promo) {
        // Both overloads get the same rows, so they can't drift apart.
        EXPECT_EQ(m_token.IsPromoGamesJID(pszJID), bPromo) << pszJID;
        EXPECT_EQ(m_token.IsPromoGamesJID(TKtvString<char>(pszJID)), bPromo) << pszJID;
    }
    EXPECT_FALSE(m_token.IsPromoGamesJID(static_cast<const char*>(nullptr)));
    // A sender counts by its exact domain: a resource does no harm, while a subdomain such as
    // b.tour.example, the players' own domain and a text that merely ends in game.example are
    // refused.
    const std::pair<const char*, bool> senders[] = {
        {"status@game.example/1", true}, {"x@b.tour.example", false}, {"player2@players.example/r", false},
        {"evilgame.example", false},     {"", false},
    };
    for (const auto& [pszJID, bService] : senders)
        EXPECT_EQ(m_token.IsServiceSenderJID(pszJID), bService) << pszJID;
}

TEST_F(TokenDataTest, ErrorAndOtherAnswers)
{
    // One answer with the complete state expected after it. Validity and announcement are separate
    // columns because an "ok" answer with empty token data is announced and still leaves the token
    // invalid.
    struct SCase {
        const char* pszAnswer;
        bool bValid;
        const char* pszError;
        const char* pszTicket;
        const char* pszLanguage; // null: not set
        bool bAnnounced;
    };
    const SCase cases[] = {
        {R"({"status":"ok","tokendata":{}})", false, "", "", nullptr, true},
        {R"({"status":"ok","tokendata":[1]})", false, "", "", nullptr, true},
        {R"({"status":"ok","tokendata":{"loyalty":3,"statusjid":"s@g.example"}})", true, "", "", nullptr, true},
        {R"({"status":"error","errorcode":"BLOCKED"})", false, "BLOCKED", "", nullptr, false},
        {R"({"status":"error","errorcode":"REGISTRATION_NEEDED","details":{"registerticket":"T1","jurisdiction":"NL"}})",
         false, "REGISTRATION_NEEDED", "T1", "nl_NL", false},
        {R"({"status":"error","errorcode":"REGISTRATION_NEEDED","details":{"registerticket":"T2","jurisdiction":"FR"}})",
         false, "REGISTRATION_NEEDED", "T2", nullptr, false},
        {R"({"status":"later"})", false, "", "", nullptr, false},
        {R"({"tokendata":{"a":1}})", false, "", "", nullptr, false},
        {R"([1,2])", false, "", "", nullptr, false},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.pszAnswer);
        // Set again for each row. Otherwise the "nl_NL" from the row for NL would still be there
        // in the row for FR, which must leave the language alone.
        m_db->m_settings.Set("language", "unchanged");
        // The token is not cleared between rows, so the empty error code and ticket expected for
        // "later" show that the values of the previous row are gone.
        m_token.SetTokenData(Json(c.pszAnswer));
        EXPECT_EQ(m_token.IsValid(), c.bValid);
        EXPECT_EQ(m_token.GetErrorCode(), c.pszError);
        EXPECT_EQ(m_token.GetRegistrationTicket(), c.pszTicket);
        EXPECT_EQ(m_token.GetLoyaltyType(), 0);
        CKtvVariant language;
        ASSERT_TRUE(m_db->m_settings.GetValue("language", language));
        EXPECT_EQ(language.AsString(), c.pszLanguage ? c.pszLanguage : "unchanged");
        // Collect also empties the witness, so the count covers this row alone.
        EXPECT_EQ(m_witness.Collect().size(), c.bAnnounced ? 1u : 0u);
    }
}

} // namespace
