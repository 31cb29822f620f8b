// The operator login's pure steps: the credential address, the cookie taken from Set-Cookie lines only, and the
// localised messages of its failures in their lookup order.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/login/CPellorOperatorLoginProvider.h"
#include "pokerlib/services/login/PlatformLoginMessageIds.h"
#include "pokerlib/tests/support/CScopedDefaultLocalizer.h"

namespace {

using Provider = CPellorOperatorLoginProvider;

// Checks the operator login without a network: the address and cookie helpers are static and
// called directly, while HandleHttpResponse is fed invented bodies and result codes. A subclass
// catches what the provider broadcasts, and the failure text is read back out of that record. The
// label tests set their labels before asking for a message, because the text is chosen while the
// response is handled.
std::vector<unsigned char> Bytes(const std::string& text)
{
    return {text.begin(), text.end()};
}

TEST(OperatorLoginAnswers, TheUserNameStaysOneSegmentOfTheAddress)
{
    EXPECT_EQ(Provider::CredentialsUrl("https://op/auth", "anna"), "https://op/auth/anna");
    // A slash already at the end of the base is not doubled.
    EXPECT_EQ(Provider::CredentialsUrl("https://op/auth/", "anna"), "https://op/auth/anna");
    // The percent sign is encoded as well, to %25, so a name that holds an escape sequence is not
    // decoded into something else.
    EXPECT_EQ(Provider::CredentialsUrl("https://op/auth", "a/b?c=d#e f%"), "https://op/auth/a%2Fb%3Fc%3Dd%23e%20f%25");
    EXPECT_EQ(Provider::EncodePathSegment("Az09-._~"), "Az09-._~");
    // Encoding goes byte by byte, so one two-byte UTF-8 character becomes two escapes.
    EXPECT_EQ(Provider::EncodePathSegment("\xC3\xA5"), "%C3%A5");
}

TEST(OperatorLoginAnswers, TheCookieComesFromItsSetCookieLineOnly)
{
    struct SCase {
        const char* pszHeaders;
        const char* pszToken;
    };
    // The header name matches in either case, and with several responses in a row, as after a
    // redirect, the last cookie wins. The name must stand first on its line: "XCASTGC=no;
    // CASTGC=no" gives nothing, since what follows the semicolon is no longer the cookie. A name
    // without an equals sign gives an empty token.
    const SCase cases[] = {
        {"HTTP/1.1 200 OK\r\nSet-Cookie: CASTGC=TGT-1; Path=/\r\n\r\n", "TGT-1"},
        {"HTTP/1.1 200 OK\r\nset-cookie:CASTGC=TGT-2\r\n\r\n", "TGT-2"},
        {"HTTP/1.1 200 OK\r\nSet-Cookie: other=1\r\nSet-Cookie: CASTGC=TGT-3;Secure\r\n", "TGT-3"},
        {"HTTP/1.1 302 Found\r\nSet-Cookie: CASTGC=old\r\n\r\nHTTP/1.1 200 OK\r\nSet-Cookie: CASTGC=new\r\n", "new"},
        {"HTTP/1.1 200 OK\r\nX-Note: CASTGC=forged\r\nLocation: /?CASTGC=forged\r\n\r\n", ""},
        {"HTTP/1.1 200 OK\r\nSet-Cookie: XCASTGC=no; CASTGC=no\r\n\r\n", ""},
        {"HTTP/1.1 200 OK\r\nSet-Cookie: CASTGC\r\n", ""},
        {"", ""},
    };
    for (const SCase& c : cases)
        EXPECT_EQ(Provider::FindSetCookie(Bytes(c.pszHeaders), "CASTGC"), c.pszToken) << c.pszHeaders;
}

class CRecording : public Provider {
public:
    std::vector<std::pair<int, CKtvVariant>> sent;

protected:
    void Broadcast(int nId, const CKtvVariant& payload) override { sent.emplace_back(nId, payload); }
};

class OperatorLoginLabelsTest : public ::testing::Test {
protected:
    void Labels(std::initializer_list<std::pair<const char*, const char*>> labels) { localizer.Labels(labels); }
    // Every call uses a new provider, so no state passes from one answer to the next. The defaults
    // stand for a transfer that worked, which leaves the body as the only cause of failure.
    static std::string Message(Provider::ERequest kind, const std::string& strBody, int nHttp = 200, int nCurl = 0)
    {
        CRecording provider;
        provider.HandleHttpResponse(kind, Bytes(strBody), {}, nHttp, nCurl);
        EXPECT_EQ(provider.sent.size(), 1u);
        // The EXPECT above does not end the function, and an ASSERT cannot be used where a value
        // is returned, so this guards the access to the first entry.
        if (provider.sent.empty())
            return "<nothing>";
        EXPECT_EQ(provider.sent[0].first, ktvpokerlib::ZRM_KTVPOKERLIB_LOGIN_FAILED);
        const CKtvVariant* pDetails = provider.sent[0].second.GetFromMap("details");
        const CKtvVariant* pMessage = pDetails ? pDetails->GetFromMap("message") : nullptr;
        return pMessage ? std::string(pMessage->AsString()) : "<none>";
    }

    ktvpokertest::CScopedDefaultLocalizer localizer;
};

TEST_F(OperatorLoginLabelsTest, FallbackTextsCarryTheCodesAndTheStep)
{
    // C carries the curl code and H the HTTP status, so 503 with no curl error reads C0/H503. The
    // last bracket names the step.
    EXPECT_EQ(Message(Provider::REQUEST_CREDENTIALS, "", 503, 0), "HTTP/Connection Error: HTTP_ERROR (C0/H503)(operator)");
    EXPECT_EQ(Message(Provider::REQUEST_CLIENT_TICKET, "", 0, 7), "HTTP/Connection Error: HTTP_ERROR (C7/H0)(ticket)");
    Labels({{"dialogs.connectionDialogs.loginFailed.text", "Could not log in"}});
    // The code loses its sign, -3 becoming 3, and the label replaces the general connection text.
    EXPECT_EQ(Message(Provider::REQUEST_CREDENTIALS, "{\"errorCode\":-3}"), "Could not log in: 3 (C0/H200)(operator)");
}

TEST_F(OperatorLoginLabelsTest, LabelsAreLookedUpInOrder)
{
    Labels({{"3", "the code itself"},
            {"pellor.login.error.5", "operator five"},
            {"pellor.login.error.1", "wrong user name or password"},
            {"message.SOME_CODE", "some message"}});
    // The bare code is tried first, so "3" wins. For -5 there is no label "5", and the operator's
    // own label for 5 is used.
    EXPECT_EQ(Message(Provider::REQUEST_CREDENTIALS, "{\"errorCode\":-3}"), "the code itself");
    EXPECT_EQ(Message(Provider::REQUEST_CREDENTIALS, "{\"errorCode\":-5}"), "operator five");
    // INVALID_TICKET is shown with the label of operator error 1, although it comes from the
    // ticket step.
    EXPECT_EQ(Message(Provider::REQUEST_CLIENT_TICKET, "{\"status\":\"error\",\"errorcode\":\"INVALID_TICKET\"}"),
              "wrong user name or password");
    EXPECT_EQ(Message(Provider::REQUEST_CLIENT_TICKET, "{\"status\":\"error\",\"errorcode\":\"SOME_CODE\"}"),
              "some message");
    // The operator's own labels belong to the credential step only.
    EXPECT_EQ(Message(Provider::REQUEST_CLIENT_TICKET, "{\"status\":\"error\",\"errorcode\":\"5\"}"),
              "HTTP/Connection Error: 5 (C0/H200)(ticket)");
}

} // namespace
