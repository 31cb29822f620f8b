// The token login against the sandbox's HTTPS service: the post it sends, every kind of outcome through a real
// connection (answers, a closed connection, a short body), refusals before any request, a superseded request and
// an abandoned one.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <map>
#include <string>

#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/IKtvPokerAppDB.h"
#include "pokerlib/db/tables/settings/IKtvCommonDBAppConfigTable.h"
#include "pokerlib/services/http/CHttpListenerPoolService.h"
#include "pokerlib/services/login/PlatformLoginMessageIds.h"
#include "pokerlib/tests/services/login/CRecordingPlatformLogin.h"
#include "pokerlib/tests/support/CConfigAppDatabase.h"
#include "pokerlib/tests/support/PoolServiceQuery.h"
#include "sandbox/support/CSandboxControl.h"
#include "sandbox/support/CSandboxState.h"
#include "sandbox/support/CSandboxXmppClient.h"
#include "shared/http/CKtvHttpListener2.h"

namespace ktvpokerlib {
namespace {

using ktvsandbox::CSandboxControl;

using CConfigDatabase = ktvpokertest::CConfigAppDatabase;

// The tests share one running sandbox, so the fixture gives each test its own route path, its own
// configured address and its own listener pool. A test usually scripts an answer with Route, lets
// a recording login post to it, and then reads the outcome or the sandbox's request log. Logins
// are locals of the test bodies, so they are gone before TearDown and before the pool is
// destroyed.
class PlatformLoginSandboxTest : public ::testing::Test {
protected:
    // The CA file is set before any login can open a connection, because the sandbox's HTTPS
    // address has to verify against it. The database and the pool must be in place before a login
    // asks for its address and a listener.
    void SetUp() override
    {
        CKtvHttpListener2::SetGlobalCABundleFile(state.caFile);
        // Process id plus test name keeps parallel runs and neighbouring tests apart, for example
        // "login-4711-PostsTheTicketAsJson". The same string ends the path, so routes and request
        // records can both be filtered for this test alone.
        owner = "login-" + std::to_string(getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name();
        path = "/platform/gettoken/" + owner;
        spDb = std::make_shared<CConfigDatabase>();
        // "gettoken" is the configuration value the login takes its address from. Tests redirect
        // or break the login by changing this one entry through spDb, which stays shared with the
        // factory.
        spDb->m_mapValues["gettoken"] = CKtvVariant(base + path);
        CKtvPokerLibApplicationFactory::SetAppDatabase(spDb);
        // A fatal assertion here makes GoogleTest skip the test body but still run TearDown, so
        // the cleanup there must cope with a half-finished setup.
        ASSERT_TRUE(pool.InitializeService(CKtvVariant()));
        ktvpokertest::OfferPoolService(pool);
    }
    // The sandbox outlives the test process, so routes left behind would stay in it. The owner
    // filter limits the deletion to this test's routes.
    void TearDown() override
    {
        CKtvPokerLibApplicationFactory::Reset();
        control.Call("DELETE", "/_sandbox/http/routes?owner=" + owner);
    }
    // Installs the one route of this test, replacing the one before. strMembers is spliced
    // unquoted behind the path, so it must be at least one valid JSON member without outer braces:
    // "status":201 ends up as {"owner":…,"method":"POST","path":…,"status":201}.
    void Route(const std::string& strMembers)
    {
        // Loops call Route once per case. Without this deletion the previous case's route would
        // remain beside the new one for the same path.
        control.Call("DELETE", "/_sandbox/http/routes?owner=" + owner);
        control.Call("POST", "/_sandbox/http/routes",
                     "{\"routes\":[{\"owner\":" + CSandboxControl::Quote(owner) + ",\"method\":\"POST\",\"path\":" +
                         CSandboxControl::Quote(path) + "," + strMembers + "}]}");
    }
    // Returns the sandbox's record of requests to this test's path as raw JSON text, which callers
    // search. With nMin above 0 the query carries a 5000 ms limit for that many requests to
    // arrive; with 0 it asks for what is there now, without waiting.
    std::string Requests(int nMin)
    {
        return control.Call("GET", "/_sandbox/http/requests?path=" + path + "&min=" + std::to_string(nMin) +
                                       "&timeoutMs=" + (nMin ? "5000" : "0"));
    }

    // Must stay the first member: control and base are initialised from it, and members are
    // initialised in the order of their declaration.
    ktvsandbox::CSandboxState state = ktvsandbox::CSandboxState::Load();
    CSandboxControl control{state};
    std::string base = "https://localhost:" + std::to_string(state.httpsPort);
    std::string owner;
    std::string path;
    std::shared_ptr<CConfigDatabase> spDb;
    // SetUp initialises it and offers it to the code under test, and a test can also ask it for a
    // listener directly.
    CHttpListenerPoolService pool;
};

// One scripted answer and the outcome expected from it. pszErrorCode decides which checks apply:
// when it is null the payload is the server's own document, and the two codes below are not
// compared.
struct SOutcomeCase {
    const char* pszName;
    const char* pszRoute;
    int nExpectedId;
    const char* pszErrorCode;  // of a client-side record; null when the payload is the answer
    int nCurlCode;             // expected in a client-side record
    int nHttpCode;
};

TEST_F(PlatformLoginSandboxTest, OutcomesThroughARealConnection)
{
    // APIERROR stands for a readable document that is not an acceptable answer, HTTP_ERROR for a
    // transfer or body that yields no document. So 201 with status "ok" fails as APIERROR with
    // httpCode 201, while the 502 page gives HTTP_ERROR with curlCode 0 and httpCode 502. The
    // short body shows both codes at work: the 200 had arrived before the transfer failed with
    // CURLE_PARTIAL_FILE.
    const SOutcomeCase cases[] = {
        {"success", "\"json\":{\"status\":\"ok\",\"tokendata\":{\"user\":\"player1\"}}",
         ZRM_KTVPOKERLIB_PLATFORM_LOGIN_SUCCEEDED, nullptr, 0, 200},
        {"created", "\"status\":201,\"json\":{\"status\":\"ok\"}", ZRM_KTVPOKERLIB_LOGIN_FAILED, "APIERROR", 0, 201},
        {"error without code", "\"json\":{\"status\":\"error\"}", ZRM_KTVPOKERLIB_LOGIN_FAILED, "APIERROR", 0, 200},
        {"registration needed", "\"json\":{\"status\":\"error\",\"errorcode\":\"REGISTRATION_NEEDED\"}",
         ZRM_KTVPOKERLIB_REGISTRATION_NEEDED, nullptr, 0, 200},
        {"registration error", "\"json\":{\"status\":\"error\",\"errorcode\":\"INVALID_ALIAS\"}",
         ZRM_KTVPOKERLIB_REGISTRATION_ERROR, nullptr, 0, 200},
        {"500 with an error document",
         "\"status\":500,\"json\":{\"status\":\"error\",\"errorcode\":\"WRONG_PASSWORD\",\"details\":{\"n\":1}}",
         ZRM_KTVPOKERLIB_LOGIN_FAILED, nullptr, 0, 500},
        {"502 without a document", "\"status\":502,\"body\":\"<html>bad gateway</html>\"", ZRM_KTVPOKERLIB_LOGIN_FAILED,
         "HTTP_ERROR", 0, 502},
        {"closed without answer", "\"reset\":true", ZRM_KTVPOKERLIB_LOGIN_FAILED, "HTTP_ERROR", CURLE_GOT_NOTHING, 0},
        {"short body", "\"json\":{\"status\":\"ok\"},\"shortBy\":50", ZRM_KTVPOKERLIB_LOGIN_FAILED, "HTTP_ERROR",
         CURLE_PARTIAL_FILE, 200},
    };
    for (const SOutcomeCase& c : cases) {
        Route(c.pszRoute);
        // A new login for each case keeps outcomes recorded for one row out of the count of the
        // next.
        ktvpokertest::CRecordingPlatformLogin login;
        login.GetToken("T1", CKtvVariant());
        const auto vecOutcomes = login.WaitFor(1);
        // Fatal, because the lines below index the first element. The streamed name tells which
        // row failed.
        ASSERT_EQ(vecOutcomes.size(), 1u) << c.pszName;
        EXPECT_EQ(vecOutcomes[0].nId, c.nExpectedId) << c.pszName;
        const CKtvVariant& payload = vecOutcomes[0].payload;
        // Mind the spelling: records made by the client carry "errorCode", while the server's
        // documents carry "errorcode". A document passed through is recognised by its "status"
        // member, which each row without a client code has in its body.
        if (c.pszErrorCode) {
            ASSERT_TRUE(payload.GetFromMap("errorCode")) << c.pszName;
            EXPECT_EQ(payload.GetFromMap("errorCode")->AsString(), c.pszErrorCode) << c.pszName;
            EXPECT_EQ(payload.GetFromMap("details")->GetFromMap("curlCode")->AsInt(), c.nCurlCode) << c.pszName;
            EXPECT_EQ(payload.GetFromMap("details")->GetFromMap("httpCode")->AsInt(), c.nHttpCode) << c.pszName;
        } else {
            EXPECT_TRUE(payload.GetFromMap("status")) << c.pszName;
        }
    }
}

TEST_F(PlatformLoginSandboxTest, PostsTheTicketAsJson)
{
    // The answer matters little here. It lets the login finish normally so that the recorded
    // request can be examined afterwards.
    Route("\"json\":{\"status\":\"ok\"}");
    ktvpokertest::CRecordingPlatformLogin login;
    login.SetChannel("desktop");
    login.SetClientId("ketrapoker_desktop-mac_1.0");
    login.SetPartnerId(5);
    login.GetToken("T2", CKtvVariant());
    ASSERT_EQ(login.WaitFor(1).size(), 1u);
    const std::string strRecords = Requests(1);
    EXPECT_NE(strRecords.find("application/json"), std::string::npos) << strRecords;
    // The sandbox reports the posted body as a string inside its own JSON, so the body's quotes
    // appear escaped and the search text needs the backslashes too. The partner id has no quotes
    // around the 5 because it must be sent as a number.
    EXPECT_NE(strRecords.find("\\\"ticket\\\":\\\"T2\\\""), std::string::npos) << strRecords;
    EXPECT_NE(strRecords.find("\\\"partnerid\\\":5"), std::string::npos) << strRecords;
    EXPECT_NE(strRecords.find("\\\"clientid\\\":\\\"ketrapoker_desktop-mac_1.0\\\""), std::string::npos) << strRecords;
}

// The address has three meanings: null leaves the configuration alone, an empty string removes the
// entry, and other text replaces it.
struct SRefusalCase {
    const char* pszName;
    const char* pszTicket;
    const char* pszAddress;  // null: leave the configured one
};

TEST_F(PlatformLoginSandboxTest, RefusedBeforeAnyRequest)
{
    // The route would answer a request with success, so a login that failed to refuse would show
    // up as a wrong outcome as well as in the request log.
    Route("\"json\":{\"status\":\"ok\"}");
    // Port and path equal those of the working address, so the scheme is the only difference that
    // can cause the refusal.
    const std::string strPlain = "http://localhost:" + std::to_string(state.httpsPort) + path;
    const SRefusalCase cases[] = {
        {"empty ticket", "", nullptr},
        {"plain http address", "T1", strPlain.c_str()},
        {"no address", "T1", ""},
    };
    // Changes to the database last into the following rows, so their order counts. The empty
    // ticket runs first, while the address is still good, and the later rows use a valid ticket,
    // which leaves each row one reason to be refused.
    for (const SRefusalCase& c : cases) {
        if (c.pszAddress && *c.pszAddress)
            spDb->m_mapValues["gettoken"] = CKtvVariant(c.pszAddress);
        else if (c.pszAddress)
            spDb->m_mapValues.erase("gettoken");
        ktvpokertest::CRecordingPlatformLogin login;
        login.GetToken(c.pszTicket, CKtvVariant());
        // A refusal involves no network, so it is expected without any waiting time.
        const auto vecOutcomes = login.WaitFor(1, std::chrono::milliseconds(0));
        ASSERT_EQ(vecOutcomes.size(), 1u) << c.pszName;
        EXPECT_EQ(vecOutcomes[0].nId, ZRM_KTVPOKERLIB_LOGIN_FAILED);
        const CKtvVariant* pDetails = vecOutcomes[0].payload.GetFromMap("details");
        // The curlCode -2 marks a request that was never started. It cannot be mistaken for a
        // libcurl result, since those are not negative, and httpCode stays 0 because there was no
        // answer.
        EXPECT_EQ(pDetails->GetFromMap("curlCode")->AsInt(), -2) << c.pszName;
        EXPECT_EQ(pDetails->GetFromMap("httpCode")->AsInt(), 0) << c.pszName;
    }
    // Request records contain a "path" member, so its absence from the text means that the list
    // for this path is empty.
    EXPECT_EQ(Requests(0).find("\"path\""), std::string::npos) << "a refused login still sent a request";
}

TEST_F(PlatformLoginSandboxTest, DoubleRequestGivesOneOutcomeOfTheSecond)
{
    // The 300 ms delay keeps the first request unanswered while the second GetToken is made, so
    // the second call meets a running one.
    Route("\"delayMs\":300,\"json\":{\"status\":\"ok\",\"tokendata\":{}}");
    ktvpokertest::CRecordingPlatformLogin login;
    login.GetToken("T1", CKtvVariant());
    login.GetToken("T1", CKtvVariant());
    const auto vecOutcomes = login.WaitFor(1, std::chrono::milliseconds(800));
    ASSERT_EQ(vecOutcomes.size(), 1u);
    EXPECT_EQ(vecOutcomes[0].nId, ZRM_KTVPOKERLIB_PLATFORM_LOGIN_SUCCEEDED);
}

TEST_F(PlatformLoginSandboxTest, AnAbandonedRequestAnnouncesNothingAndALaterOneItsOutcome)
{
    Route("\"delayMs\":300,\"json\":{\"status\":\"ok\",\"tokendata\":{}}");
    ktvpokertest::CRecordingPlatformLogin login;
    // AbandonToken returns whether there was a request to give up. The test checks it in three
    // states: before any request, while one runs, and after the outcome was announced.
    EXPECT_FALSE(login.AbandonToken()) << "nothing to abandon";
    login.GetToken("T1", CKtvVariant());
    // Waiting for the sandbox's record makes sure the request has really left. Otherwise the
    // abandonment could come before the transfer and the late answer would not be exercised.
    ASSERT_NE(Requests(1).find("\"path\""), std::string::npos) << "the request reached the service";
    EXPECT_TRUE(login.AbandonToken()) << "its answer was still to come";
    // 800 ms is well past the 300 ms delay, so an answer that was not suppressed would have
    // arrived within the wait.
    EXPECT_TRUE(login.WaitFor(1, std::chrono::milliseconds(800)).empty()) << "the abandoned answer was announced";
    // The same object is used again on purpose: abandoning must drop one request without silencing
    // the login for later ones.
    login.GetToken("T1", CKtvVariant());
    const auto vecOutcomes = login.WaitFor(1, std::chrono::milliseconds(3000));
    ASSERT_EQ(vecOutcomes.size(), 1u);
    EXPECT_EQ(vecOutcomes[0].nId, ZRM_KTVPOKERLIB_PLATFORM_LOGIN_SUCCEEDED);
    EXPECT_FALSE(login.AbandonToken()) << "its outcome was announced";
}

TEST_F(PlatformLoginSandboxTest, DestroyedWhileTheRequestRuns)
{
    Route("\"delayMs\":300,\"json\":{\"status\":\"ok\"}");
    // Held by pointer so that the test picks the moment of destruction, which falls within the
    // answer's 300 ms delay.
    auto spLogin = std::make_unique<ktvpokertest::CRecordingPlatformLogin>();
    spLogin->GetToken("T1", CKtvVariant());
    spLogin.reset();
    // The pool gets its listener back once the aborted transfer has ended.
    auto spAgain = pool.GetHttpListener();
    EXPECT_TRUE(spAgain);
}

TEST_F(PlatformLoginSandboxTest, TokenServiceOfTheSandbox)
{
    // Points at the token service built into the sandbox instead of a scripted route, so no Route
    // call is needed and the ticket alone decides the answer.
    spDb->m_mapValues["gettoken"] = CKtvVariant(base + "/platform/gettoken");
    // The checks below read users[0], which must exist.
    ASSERT_FALSE(state.users.empty());
    {
        ktvpokertest::CRecordingPlatformLogin login;
        login.GetToken("T1", CKtvVariant());
        const auto vecOutcomes = login.WaitFor(1);
        ASSERT_EQ(vecOutcomes.size(), 1u);
        ASSERT_EQ(vecOutcomes[0].nId, ZRM_KTVPOKERLIB_PLATFORM_LOGIN_SUCCEEDED);
        const CKtvVariant* pToken = vecOutcomes[0].payload.GetFromMap("tokendata");
        ASSERT_TRUE(pToken);
        const CKtvVariant* pXmpp = pToken->GetFromMap("xmpp");
        ASSERT_TRUE(pXmpp);
        // Ticket T1 belongs to the sandbox's first user, so the credentials in the token must
        // equal that user's entry in the state file.
        EXPECT_EQ(pXmpp->GetFromMap("username")->AsString(), state.users[0].username);
        EXPECT_EQ(pXmpp->GetFromMap("password")->AsString(), state.users[0].password);
        EXPECT_EQ(pXmpp->GetFromMap("port")->AsInt(), state.xmppPort);
        EXPECT_EQ(pToken->GetFromMap("statusjid")->AsString(), state.jids.at("statusjid"));
        EXPECT_TRUE(pToken->GetFromMap("sessionid"));
    }
    {
        ktvpokertest::CRecordingPlatformLogin login;
        login.GetToken("T9999", CKtvVariant());
        const auto vecOutcomes = login.WaitFor(1);
        ASSERT_EQ(vecOutcomes.size(), 1u);
        EXPECT_EQ(vecOutcomes[0].nId, ZRM_KTVPOKERLIB_LOGIN_FAILED);
        // This refusal comes from the server, so the code is in its "errorcode" member and the
        // payload is the unchanged answer.
        EXPECT_EQ(vecOutcomes[0].payload.GetFromMap("errorcode")->AsString(), "INVALID_TICKET");
    }
}

// A first login: the registration ticket asks for the registration, and the registration data is refused for
// the sandbox's three refused aliases and gives the player's token otherwise.
TEST_F(PlatformLoginSandboxTest, TheRegistrationTicketOfTheSandbox)
{
    spDb->m_mapValues["gettoken"] = CKtvVariant(base + "/platform/gettoken");
    // A null pszErrorCode marks the row that must succeed. Its payload is checked for a token
    // instead of an error.
    struct SCase {
        const char* pszAlias; // null: no registration data
        int nId;
        const char* pszErrorCode;
    } const cases[] = {
        {nullptr, ZRM_KTVPOKERLIB_REGISTRATION_NEEDED, "REGISTRATION_NEEDED"},
        {"taken", ZRM_KTVPOKERLIB_REGISTRATION_ERROR, "ALIAS_RESERVED"},
        {"bad!", ZRM_KTVPOKERLIB_REGISTRATION_ERROR, "INVALID_ALIAS"},
        {"slow", ZRM_KTVPOKERLIB_REGISTRATION_ERROR, "REGISTRATION_TIMEOUT"},
        {"anna", ZRM_KTVPOKERLIB_PLATFORM_LOGIN_SUCCEEDED, nullptr},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.pszAlias ? c.pszAlias : "no data");
        // Left empty, the variant means that no registration is sent. An alias needs the avatar id
        // beside it, because an alias alone is left out of the request body and the row would then
        // behave like the one without data.
        CKtvVariant registration;
        if (c.pszAlias) {
            registration.AddToMap("alias", c.pszAlias);
            registration.AddToMap("avatarid", 502);
        }
        ktvpokertest::CRecordingPlatformLogin login;
        login.GetToken("R1", registration);
        const auto vecOutcomes = login.WaitFor(1);
        ASSERT_EQ(vecOutcomes.size(), 1u);
        EXPECT_EQ(vecOutcomes[0].nId, c.nId);
        const CKtvVariant& answer = vecOutcomes[0].payload;
        if (!c.pszErrorCode) {
            ASSERT_TRUE(answer.GetFromMap("tokendata"));
            EXPECT_EQ(answer.GetFromMap("tokendata")->GetFromMap("xmpp")->GetFromMap("username")->AsString(),
                      state.users[0].username);
            // The remaining checks read "errorcode" and its details, which belong to refusals.
            continue;
        }
        ASSERT_TRUE(answer.GetFromMap("errorcode"));
        EXPECT_EQ(answer.GetFromMap("errorcode")->AsString(), c.pszErrorCode);
        const CKtvVariant* pDetails = answer.GetFromMap("details");
        if (!c.pszAlias) {
            // Without registration data the answer has to supply what a registration form needs,
            // here a choice of three avatars.
            ASSERT_TRUE(pDetails && pDetails->GetFromMap("availableavatars"));
            EXPECT_EQ(pDetails->GetFromMap("availableavatars")->GetSize(), 3u);
        }
        // The null test comes first because a std::string must not be built from a null pointer.
        // The conversion makes this a comparison of text, not of addresses.
        if (c.pszAlias && std::string(c.pszAlias) == "taken") {
            ASSERT_TRUE(pDetails && pDetails->GetFromMap("aliassuggestions"));
            EXPECT_EQ(pDetails->GetFromMap("aliassuggestions")->GetSize(), 3u);
        }
    }
}

// Both tickets obtain a token. bLogsIn tells whether the credentials inside it are then accepted
// by the XMPP server.
struct SXmppLoginCase {
    const char* pszTicket;
    bool bLogsIn;
};

TEST_F(PlatformLoginSandboxTest, TokenCredentialsLogInOverXmpp)
{
    spDb->m_mapValues["gettoken"] = CKtvVariant(base + "/platform/gettoken");
    const SXmppLoginCase cases[] = {{"T2", true}, {"badpw", false}};
    for (const SXmppLoginCase& c : cases) {
        ktvpokertest::CRecordingPlatformLogin login;
        login.GetToken(c.pszTicket, CKtvVariant());
        const auto vecOutcomes = login.WaitFor(1, std::chrono::milliseconds(0));
        ASSERT_EQ(vecOutcomes.size(), 1u) << c.pszTicket;
        ASSERT_EQ(vecOutcomes[0].nId, ZRM_KTVPOKERLIB_PLATFORM_LOGIN_SUCCEEDED) << c.pszTicket;
        // Refers into vecOutcomes, which lives until the end of the iteration, so the values can
        // be read without copying the map.
        const CKtvVariant& xmpp = *vecOutcomes[0].payload.GetFromMap("tokendata")->GetFromMap("xmpp");
        ktvsandbox::SSandboxXmppOptions options;
        // Everything needed to connect comes from the token, apart from the resource and the CA
        // file. This proves that the token's fields are sufficient and fit the sandbox's XMPP
        // server.
        options.username = xmpp.GetFromMap("username")->AsString();
        options.domain = xmpp.GetFromMap("domain")->AsString();
        options.password = xmpp.GetFromMap("password")->AsString();
        options.server = xmpp.GetFromMap("server")->AsString();
        options.port = xmpp.GetFromMap("port")->AsInt();
        options.resource = std::string("token-") + c.pszTicket;
        options.caFile = state.caFile;
        ktvsandbox::CSandboxXmppClient client(options);
        // "badpw" separates the two steps: the token login has succeeded, and only this connection
        // may fail.
        EXPECT_EQ(client.Connect(std::chrono::seconds(10)), c.bLogsIn) << c.pszTicket;
    }
}

} // namespace
} // namespace ktvpokerlib
