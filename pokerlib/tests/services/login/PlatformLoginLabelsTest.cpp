// The login's messages come from the default language localizer: the code as a label, "message.<code>", the
// "message.getToken.error" pattern, and the login-failed text with both codes for client-side errors.

#include <gtest/gtest.h>

#include <string>

#include "framework/app/CBoss.h"
#include "framework/assets/CLangLocalizer.h"
#include "pokerlib/services/login/PlatformLoginMessageIds.h"
#include "pokerlib/tests/services/login/CRecordingPlatformLogin.h"
#include "pokerlib/tests/support/CScopedDefaultLocalizer.h"

namespace ktvpokerlib {
namespace {

// Hands response bodies straight to the login's HandleHttpResponse and reads the text that its
// failure broadcast carries under "details", "message". Labels go into the scoped default
// localizer, which is a member and so is new for every test; they must be registered before the
// response is handled, because the text is looked up then.
class PlatformLoginLabelsTest : public ::testing::Test {
protected:
    void Labels(std::initializer_list<std::pair<const char*, const char*>> labels) { localizer.Labels(labels); }
    static std::string Message(const CKtvVariant& payload)
    {
        const CKtvVariant* pDetails = payload.GetFromMap("details");
        const CKtvVariant* pMessage = pDetails ? pDetails->GetFromMap("message") : nullptr;
        return pMessage ? std::string(pMessage->AsString()) : std::string("<none>");
    }
    // A new login per call keeps earlier outcomes out of the count. A failed EXPECT_EQ doesn't end
    // the function, so at(0) throws on an empty list instead of reading past its end.
    static std::string Outcome(const std::string& strBody, int nTransfer = 0)
    {
        ktvpokertest::CRecordingPlatformLogin login;
        login.HandleHttpResponse(std::vector<unsigned char>(strBody.begin(), strBody.end()), 200, nTransfer);
        const auto vecOutcomes = login.WaitFor(1, std::chrono::milliseconds(0));
        EXPECT_EQ(vecOutcomes.size(), 1u);
        EXPECT_EQ(vecOutcomes.at(0).nId, ZRM_KTVPOKERLIB_LOGIN_FAILED);
        return Message(vecOutcomes.at(0).payload);
    }

    ktvpokertest::CScopedDefaultLocalizer localizer;
};

TEST_F(PlatformLoginLabelsTest, ServerCodesWithoutAnyLabelGetNoMessage)
{
    EXPECT_EQ(Outcome("{\"status\":\"error\",\"errorcode\":\"XYZ\"}"), "<none>");
}

// A label for the code itself or for "message.<code>" beats the general pattern. XYZ has neither,
// so it fills {0}; without an errorcode, APIERROR takes that place. Transfer code 7 with an empty
// body gives C7, and H200 is the HTTP status that Outcome passes.
TEST_F(PlatformLoginLabelsTest, LookupOrder)
{
    Labels({{"SOMECODE", "the code itself"},
            {"message.WRONG_PASSWORD", "Wrong password"},
            {"message.getToken.error", "Login failed ({0})"},
            {"dialogs.connectionDialogs.loginFailed.text", "No connection"}});
    EXPECT_EQ(Outcome("{\"status\":\"error\",\"errorcode\":\"SOMECODE\"}"), "the code itself");
    EXPECT_EQ(Outcome("{\"status\":\"error\",\"errorcode\":\"WRONG_PASSWORD\",\"details\":{\"n\":1}}"),
              "Wrong password");
    EXPECT_EQ(Outcome("{\"status\":\"error\",\"errorcode\":\"XYZ\"}"), "Login failed (XYZ)");
    EXPECT_EQ(Outcome("{\"status\":\"error\"}"), "Login failed (APIERROR)");
    EXPECT_EQ(Outcome("", 7), "No connection: C7/H200(token)");
}

// The server's own "n" must survive when the message is added to the same map, here with HTTP
// status 500.
TEST_F(PlatformLoginLabelsTest, OldDetailsAreKeptBesideTheMessage)
{
    Labels({{"message.WRONG_PASSWORD", "Wrong password"}});
    ktvpokertest::CRecordingPlatformLogin login;
    const std::string strBody = "{\"status\":\"error\",\"errorcode\":\"WRONG_PASSWORD\",\"details\":{\"n\":1}}";
    login.HandleHttpResponse(std::vector<unsigned char>(strBody.begin(), strBody.end()), 500, 0);
    const auto vecOutcomes = login.WaitFor(1, std::chrono::milliseconds(0));
    // The assertions stop the test here, since the lines below index the list and dereference
    // pDetails.
    ASSERT_EQ(vecOutcomes.size(), 1u);
    const CKtvVariant* pDetails = vecOutcomes[0].payload.GetFromMap("details");
    ASSERT_TRUE(pDetails);
    EXPECT_EQ(pDetails->GetFromMap("n")->AsInt(), 1);
    EXPECT_EQ(pDetails->GetFromMap("message")->AsString(), "Wrong password");
    EXPECT_EQ(vecOutcomes[0].payload.GetFromMap("errorcode")->AsString(), "WRONG_PASSWORD");
}

} // namespace
} // namespace ktvpokerlib
