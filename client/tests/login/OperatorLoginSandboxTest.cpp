// The operator login over real HTTPS against the sandbox: the credential post and its login cookie, the ticket
// exchange, every kind of refusal, and the requests that never leave because something is missing.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "client/login/CPellorOperatorLoginProvider.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/services/http/CHttpListenerPoolService.h"
#include "pokerlib/services/login/PlatformLoginMessageIds.h"
#include "pokerlib/tests/support/CConfigAppDatabase.h"
#include "pokerlib/tests/support/PoolServiceQuery.h"
#include "pokerlib/tests/support/TBroadcastRecorder.h"
#include "sandbox/support/CSandboxControl.h"
#include "sandbox/support/CSandboxState.h"
#include "shared/http/CKtvHttpListener2.h"

namespace {

using namespace ktvpokerlib;
using ktvsandbox::CSandboxControl;

using CRecordingProvider = ktvpokertest::TBroadcastRecorder<CPellorOperatorLoginProvider>;

class OperatorLoginSandboxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CKtvHttpListener2::SetGlobalCABundleFile(state.caFile);
        owner = "oplogin-" + std::to_string(getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name();
        authPath = "/mobileauth/" + owner;
        ticketPath = "/getclientticket/" + owner;
        spDb->m_mapValues["mobileauth"] = CKtvVariant(base + authPath);
        spDb->m_mapValues["getclientticket"] = CKtvVariant(base + ticketPath);
        CKtvPokerLibApplicationFactory::SetAppDatabase(spDb);
        ASSERT_TRUE(pool.InitializeService(CKtvVariant()));
        ktvpokertest::OfferPoolService(pool);
    }
    void TearDown() override
    {
        CKtvPokerLibApplicationFactory::Reset();
        control.Call("DELETE", "/_sandbox/http/routes?owner=" + owner);
    }
    void Route(const std::string& strPath, const std::string& strMembers)
    {
        control.Call("POST", "/_sandbox/http/routes",
                     "{\"routes\":[{\"owner\":" + CSandboxControl::Quote(owner) + ",\"method\":\"POST\",\"path\":" +
                         CSandboxControl::Quote(strPath) + "," + strMembers + "}]}");
    }
    std::string Requests(const std::string& strPath, int nMin)
    {
        return control.Call("GET", "/_sandbox/http/requests?path=" + strPath + "&min=" + std::to_string(nMin) +
                                       "&timeoutMs=" + (nMin ? "5000" : "0"));
    }
    static std::string Text(const CKtvVariant& record, const char* pszKey)
    {
        const CKtvVariant* p = record.GetType() == CKtvVariant::Type::MAP ? record.GetFromMap(pszKey) : nullptr;
        return p && p->GetType() == CKtvVariant::Type::STRING ? std::string(p->AsString()) : "<none>";
    }
    static int Detail(const CKtvVariant& record, const char* pszKey)
    {
        const CKtvVariant* pDetails = record.GetFromMap("details");
        const CKtvVariant* p = pDetails ? pDetails->GetFromMap(pszKey) : nullptr;
        return p ? static_cast<int>(p->AsInt64()) : -999;
    }

    ktvsandbox::CSandboxState state = ktvsandbox::CSandboxState::Load();
    CSandboxControl control{state};
    std::string base = "https://localhost:" + std::to_string(state.httpsPort);
    std::string owner;
    std::string authPath;
    std::string ticketPath;
    std::shared_ptr<ktvpokertest::CConfigAppDatabase> spDb = std::make_shared<ktvpokertest::CConfigAppDatabase>();
    CHttpListenerPoolService pool;
};

TEST_F(OperatorLoginSandboxTest, CredentialsGiveTheCookieAndTheTokenGivesTheTicket)
{
    Route(authPath + "/anna", "\"headers\":{\"Set-Cookie\":\"CASTGC=TGT-42-abc; Path=/; Secure; HttpOnly\"},"
                              "\"json\":{}");
    Route(ticketPath, "\"json\":{\"status\":\"ok\",\"clientticket\":\"ST-77\"}");
    CRecordingProvider provider;
    provider.Login("anna", "pa\"ss", CKtvVariant());
    auto outcomes = provider.WaitFor(1);
    ASSERT_EQ(outcomes.size(), 1u);
    EXPECT_EQ(outcomes[0].nId, ZRM_KTVPOKERLIB_OPERATOR_LOGIN_COOKIE_RECEIVED);
    EXPECT_EQ(outcomes[0].payload.AsString(), "TGT-42-abc");
    EXPECT_EQ(provider.GetOperatorToken(), "TGT-42-abc");
    EXPECT_EQ(provider.GetRequestKind(), CPellorOperatorLoginProvider::REQUEST_IDLE);
    const std::string strAuth = Requests(authPath + "/anna", 1);
    EXPECT_NE(strAuth.find("application/json"), std::string::npos);
    EXPECT_NE(strAuth.find("pa\\\\\\\"ss"), std::string::npos) << "the password goes as a JSON text: " << strAuth;

    provider.LoginByOperatorToken(provider.GetOperatorToken());
    outcomes = provider.WaitFor(2);
    ASSERT_EQ(outcomes.size(), 2u);
    EXPECT_EQ(outcomes[1].nId, ZRM_KTVPOKERLIB_LOGIN_TICKET);
    EXPECT_EQ(outcomes[1].payload.AsString(), "ST-77");
    const std::string strTicket = Requests(ticketPath, 1);
    for (const char* pszPart : {"castgc", "castgc_logout", "partnerid", "apppartner", "pellor", "TGT-42-abc"})
        EXPECT_NE(strTicket.find(pszPart), std::string::npos) << pszPart;
}

struct SFailureCase {
    const char* pszName;
    bool bCredentials; // the credential step, else the ticket step
    const char* pszRoute;
    const char* pszCode;
    int nHttpCode;
};

TEST_F(OperatorLoginSandboxTest, RefusalsBecomeOneLoginFailure)
{
    const SFailureCase cases[] = {
        {"no cookie, an error number", true, "\"json\":{\"errorCode\":-3}", "3", 200},
        {"a cookie named in another header only", true,
         "\"headers\":{\"X-Note\":\"CASTGC=forged\"},\"json\":{\"reason\":\"no\"}", "APIERROR", 200},
        {"a cookie on a refusal", true, "\"status\":401,\"headers\":{\"Set-Cookie\":\"CASTGC=T1\"},\"json\":{}",
         "HTTP_ERROR", 401},
        {"an empty answer", true, "\"body\":\"\"", "HTTP_ERROR", 200},
        {"a ticket error", false, "\"json\":{\"status\":\"error\",\"errorcode\":\"INVALID_TICKET\"}", "INVALID_TICKET",
         200},
        {"ok without a ticket", false, "\"json\":{\"status\":\"ok\"}", "APIERROR", 200},
        {"a closed connection", false, "\"reset\":true", "HTTP_ERROR", 0},
    };
    for (const SFailureCase& c : cases) {
        control.Call("DELETE", "/_sandbox/http/routes?owner=" + owner);
        Route(c.bCredentials ? authPath + "/bob" : ticketPath, c.pszRoute);
        CRecordingProvider provider;
        if (c.bCredentials)
            provider.Login("bob", "pw", CKtvVariant());
        else
            provider.LoginByOperatorToken("TGT-1");
        const auto outcomes = provider.WaitFor(1);
        ASSERT_EQ(outcomes.size(), 1u) << c.pszName;
        EXPECT_EQ(outcomes[0].nId, ZRM_KTVPOKERLIB_LOGIN_FAILED) << c.pszName;
        EXPECT_EQ(Text(outcomes[0].payload, "errorCode"), c.pszCode) << c.pszName;
        EXPECT_EQ(Detail(outcomes[0].payload, "httpCode"), c.nHttpCode) << c.pszName;
        EXPECT_EQ(provider.GetRequestKind(), CPellorOperatorLoginProvider::REQUEST_IDLE) << c.pszName;
        EXPECT_TRUE(provider.GetOperatorToken().empty()) << c.pszName;
    }
}

TEST_F(OperatorLoginSandboxTest, NothingIsSentWithoutAnAddressAPoolOrHttps)
{
    struct SCase {
        const char* pszName;
        const char* pszKey;        // configuration value removed or replaced
        const char* pszReplacement; // null: removed
    };
    for (const SCase c : {SCase{"no credential address", "mobileauth", nullptr},
                          SCase{"plain http credentials", "mobileauth", "http://localhost/mobileauth"},
                          SCase{"no ticket address", "getclientticket", nullptr},
                          SCase{"plain http ticket", "getclientticket", "http://localhost/t"}}) {
        const CKtvVariant saved = spDb->m_mapValues[c.pszKey];
        if (c.pszReplacement)
            spDb->m_mapValues[c.pszKey] = CKtvVariant(c.pszReplacement);
        else
            spDb->m_mapValues.erase(c.pszKey);
        const bool bCredentials = std::strcmp(c.pszKey, "mobileauth") == 0;
        CRecordingProvider provider;
        if (bCredentials)
            provider.Login("carl", "pw", CKtvVariant());
        else
            provider.LoginByOperatorToken("TGT-1");
        const auto outcomes = provider.WaitFor(1, std::chrono::milliseconds(0));
        ASSERT_EQ(outcomes.size(), 1u) << c.pszName;
        EXPECT_EQ(Text(outcomes[0].payload, "errorCode"), "HTTP_ERROR") << c.pszName;
        EXPECT_EQ(Detail(outcomes[0].payload, "curlCode"), bCredentials ? -2 : -4) << c.pszName;
        spDb->m_mapValues[c.pszKey] = saved;
    }
    CKtvPokerLibApplicationFactory::SetServiceQuery([](const char*, void**) { return false; });
    CRecordingProvider provider;
    provider.Login("carl", "pw", CKtvVariant());
    const auto outcomes = provider.WaitFor(1, std::chrono::milliseconds(0));
    ASSERT_EQ(outcomes.size(), 1u);
    EXPECT_EQ(Detail(outcomes[0].payload, "curlCode"), -2);
    EXPECT_EQ(Requests(authPath + "/carl", 0).find("carl"), std::string::npos) << "nothing reached the server";
}

} // namespace
