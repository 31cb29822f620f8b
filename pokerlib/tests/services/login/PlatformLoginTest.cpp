// The token login's request body rules and its reading of every kind of answer: exactly one outcome each, the
// registration codes apart, client-side errors as records with the transfer and HTTP codes.

#include <gtest/gtest.h>

#include <string>

#include "pokerlib/services/login/PlatformLoginMessageIds.h"
#include "pokerlib/tests/services/login/CRecordingPlatformLogin.h"
#include "shared/json/KtvJsonFunctions.h"

namespace ktvpokerlib {
namespace {

// HandleHttpResponse takes the body as bytes. An empty string becomes an empty vector, which
// stands for a transfer that brought no body.
std::vector<unsigned char> Bytes(const std::string& str)
{
    return std::vector<unsigned char>(str.begin(), str.end());
}

// The first three fields are what the transfer would hand over, the last two what the login must
// make of them.
struct SAnswerCase {
    const char* pszBody;
    int nHttpCode;
    int nTransferCode;
    int nExpectedId;
    const char* pszErrorCode;  // "errorCode" of a client-side record, or null for the answer itself
};

TEST(PlatformLoginTest, AnswerKinds)
{
    // The transfer code outranks the body: a perfect "ok" document with code 18 is still
    // HTTP_ERROR. Next the body must be an object whose status is a string, so [1,2] and
    // {"status":1} are HTTP_ERROR too. An error document then needs a string errorcode: 7 gives
    // APIERROR, while WRONG_PASSWORD is passed on as it is, even with HTTP 500.
    const SAnswerCase cases[] = {
        {"{\"status\":\"ok\",\"tokendata\":{\"a\":1}}", 200, 0, ZRM_KTVPOKERLIB_PLATFORM_LOGIN_SUCCEEDED, nullptr},
        {"{\"status\":\"ok\"}", 201, 0, ZRM_KTVPOKERLIB_LOGIN_FAILED, "APIERROR"},
        {"{\"status\":\"error\"}", 200, 0, ZRM_KTVPOKERLIB_LOGIN_FAILED, "APIERROR"},
        {"{\"status\":\"error\",\"errorcode\":\"INVALID_ALIAS\"}", 200, 0, ZRM_KTVPOKERLIB_REGISTRATION_ERROR, nullptr},
        {"{\"status\":\"error\",\"errorcode\":\"REGISTRATION_NEEDED\"}", 200, 0, ZRM_KTVPOKERLIB_REGISTRATION_NEEDED,
         nullptr},
        {"{\"status\":\"error\",\"errorcode\":\"WRONG_PASSWORD\"}", 500, 0, ZRM_KTVPOKERLIB_LOGIN_FAILED, nullptr},
        {"{\"status\":\"error\",\"errorcode\":7}", 200, 0, ZRM_KTVPOKERLIB_LOGIN_FAILED, "APIERROR"},
        {"{\"status\":1}", 200, 0, ZRM_KTVPOKERLIB_LOGIN_FAILED, "HTTP_ERROR"},
        {"not json", 200, 0, ZRM_KTVPOKERLIB_LOGIN_FAILED, "HTTP_ERROR"},
        {"", 0, 52, ZRM_KTVPOKERLIB_LOGIN_FAILED, "HTTP_ERROR"},
        {"[1,2]", 200, 0, ZRM_KTVPOKERLIB_LOGIN_FAILED, "HTTP_ERROR"},
        {"{\"status\":\"ok\"}", 200, 18, ZRM_KTVPOKERLIB_LOGIN_FAILED, "HTTP_ERROR"},
    };
    for (const SAnswerCase& c : cases) {
        ktvpokertest::CRecordingPlatformLogin login;
        // Feeds the answer in directly, without a connection, so combinations that a real server
        // rarely produces can be tested as well.
        login.HandleHttpResponse(Bytes(c.pszBody), c.nHttpCode, c.nTransferCode);
        const auto vecOutcomes = login.WaitFor(1, std::chrono::milliseconds(0));
        ASSERT_EQ(vecOutcomes.size(), 1u) << c.pszBody;
        EXPECT_EQ(vecOutcomes[0].nId, c.nExpectedId) << c.pszBody;
        const CKtvVariant& payload = vecOutcomes[0].payload;
        if (c.pszErrorCode) {
            ASSERT_TRUE(payload.GetFromMap("errorCode")) << c.pszBody;
            EXPECT_EQ(payload.GetFromMap("errorCode")->AsString(), c.pszErrorCode) << c.pszBody;
            // The record must repeat both codes exactly as they were passed in, whichever of the
            // two caused the failure.
            const CKtvVariant* pDetails = payload.GetFromMap("details");
            ASSERT_TRUE(pDetails);
            EXPECT_EQ(pDetails->GetFromMap("httpCode")->AsInt(), c.nHttpCode) << c.pszBody;
            EXPECT_EQ(pDetails->GetFromMap("curlCode")->AsInt(), c.nTransferCode) << c.pszBody;
            // Checked for presence only, since the wording can differ from row to row.
            EXPECT_FALSE(pDetails->GetFromMap("message")->AsString().empty());
        } else {
            EXPECT_TRUE(payload.GetFromMap("status")) << c.pszBody;
        }
    }
}

TEST(PlatformLoginTest, FallbackMessageCarriesBothCodes)
{
    ktvpokertest::CRecordingPlatformLogin login;
    const int nTransfer = 7;
    const int nHttp = 0;
    // The codes are passed by address. With 7 and 0 the fallback text becomes "C7/H0", the
    // transfer code behind C and the HTTP code behind H.
    login.BroadcastError("HTTP_ERROR", &nTransfer, &nHttp);
    const auto vecOutcomes = login.WaitFor(1, std::chrono::milliseconds(0));
    ASSERT_EQ(vecOutcomes.size(), 1u);
    EXPECT_EQ(vecOutcomes[0].payload.GetFromMap("details")->GetFromMap("message")->AsString(),
              "HTTP/Connection Error: C7/H0(token)");
}

// pszExpected is compared as a whole string, so key order and the absence of spaces are part of
// the expectation.
struct SBodyCase {
    const char* pszRegistration;  // JSON, or "" for none
    int nPartnerId;
    const char* pszExpected;
};

TEST(PlatformLoginTest, RequestBody)
{
    // A partner id of -1 or 0 is left out and 12 is sent. Registration data counts only when
    // complete: alias with avatarid becomes "registerdata", while an alias alone is dropped. With
    // autoregister true, just that flag is sent, at the top level, and the alias is not.
    const SBodyCase cases[] = {
        {"", -1, "{\"channel\":\"desktop\",\"ticket\":\"T1\"}"},
        {"", 0, "{\"channel\":\"desktop\",\"ticket\":\"T1\"}"},
        {"", 12, "{\"channel\":\"desktop\",\"partnerid\":12,\"ticket\":\"T1\"}"},
        {"{\"alias\":\"a\",\"avatarid\":3}", -1,
         "{\"channel\":\"desktop\",\"registerdata\":{\"alias\":\"a\",\"avatarid\":3},\"ticket\":\"T1\"}"},
        {"{\"alias\":\"a\",\"autoregister\":true}", -1, "{\"autoregister\":true,\"channel\":\"desktop\",\"ticket\":\"T1\"}"},
        {"{\"alias\":\"a\"}", -1, "{\"channel\":\"desktop\",\"ticket\":\"T1\"}"},
    };
    for (const SBodyCase& c : cases) {
        ktvpokertest::CRecordingPlatformLogin login;
        login.SetChannel("desktop");
        login.SetPartnerId(c.nPartnerId);
        // Stays empty for rows without registration text, which is how a login without
        // registration data is expressed.
        CKtvVariant registration;
        if (*c.pszRegistration)
            registration = CKtvVariant(KtvJsonParse(c.pszRegistration).GetParameters());
        EXPECT_EQ(login.BuildRequestBody("T1", registration), c.pszExpected) << c.pszRegistration;
    }
}

} // namespace
} // namespace ktvpokerlib
