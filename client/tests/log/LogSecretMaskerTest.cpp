// The log's secret masking, form by form: headers to the line end, JSON with escapes, element content, URL-encoded
// pairs, every secret name, and names that only look like one (whole keys only).

#include <gtest/gtest.h>

#include <string>

#include "client/log/CLogSecretMasker.h"

namespace {

// Each test hands pairs of input and expected text to one helper, which runs the static
// CLogSecretMasker::Mask on the input and compares the whole result. The text around a secret is
// therefore checked as strictly as the "***" that replaces it. Pairs whose two sides are equal are
// counter-examples that must come through unchanged. The tests share no fixture, so a row can be
// added without regard to the others.
struct SMaskCase {
    const char* pszIn;
    const char* pszOut;
};

void ExpectMasked(const std::initializer_list<SMaskCase>& cases)
{
    // A failed EXPECT lets the remaining rows run, and printing the input tells which row it was.
    for (const SMaskCase& c : cases)
        EXPECT_EQ(c.pszOut, CLogSecretMasker::Mask(c.pszIn)) << c.pszIn;
}

TEST(LogSecretMaskerTest, HeaderValuesAreMaskedToTheEndOfTheLine)
{
    // A bare header value runs across spaces and semicolons up to CR or LF, so the scheme word
    // "Basic" goes too while "\r\nHost: a" stays.
    ExpectMasked({
        {"Authorization: Bearer eyJhbGciOi.x", "Authorization: ***"},
        {"sent Proxy-Authorization: Basic dXNlcjpwYXNz\r\nHost: a", "sent Proxy-Authorization: ***\r\nHost: a"},
        {"Cookie: lang=en; CASTGC=TGT-1-abc", "Cookie: ***"},
        {"Set-Cookie: JSESSIONID=1A2B; Path=/; HttpOnly\nnext", "Set-Cookie: ***\nnext"},
        {"authorization:Bearer X", "authorization:***"},
        // A quoted or assigned value is just that value.
        {"{\"Authorization\": \"Bearer X\", \"a\": 1}", "{\"Authorization\": \"***\", \"a\": 1}"},
    });
}

TEST(LogSecretMaskerTest, JsonValuesHonourEscapes)
{
    ExpectMasked({
        {R"({"password":"a\"b c","user":"bob"})", R"({"password":"***","user":"bob"})"},
        {R"({"token" : "x\\", "n": 2})", R"({"token" : "***", "n": 2})"},
        {R"({"ticket":12345,"id":5})", R"({"ticket":***,"id":5})"},
        {R"(body {\"castgc\":\"TGT-9\",\"x\":1})", R"(body {\"castgc\":\"***\",\"x\":1})"},
        {R"({\"pwd\":\"q\\\"r\"})", R"({\"pwd\":\"***\"})"},
        {R"({"secret":"unterminated)", R"({"secret":"***)"},
        {R"({"password":""})", R"({"password":""})"},
    });
}

TEST(LogSecretMaskerTest, ElementContentIsMasked)
{
    // Element names match whole and in either case, so <RESPONSE> is masked but <responses> is
    // not. Attributes of the opening tag are kept.
    ExpectMasked({
        {"<query><username>bob</username><password>hunter2</password></query>",
         "<query><username>bob</username><password>***</password></query>"},
        {"<auth xmlns='urn:ietf:params:xml:ns:xmpp-sasl' mechanism='PLAIN'>AGJvYgBodW50ZXIy</auth>",
         "<auth xmlns='urn:ietf:params:xml:ns:xmpp-sasl' mechanism='PLAIN'>***</auth>"},
        {"<token>abc</token><tickets>3</tickets>", "<token>***</token><tickets>3</tickets>"},
        {"<password/><auth mechanism='X'/>", "<password/><auth mechanism='X'/>"},
        {"<login password=\"p w\" user=\"u\"/>", "<login password=\"***\" user=\"u\"/>"},
        {"<authors>Ann</authors>", "<authors>Ann</authors>"},
        {"<response xmlns='urn:ietf:params:xml:ns:xmpp-sasl'>Yz1iaXdzLHI9ZnlrbyxwPXYwWA==</response>",
         "<response xmlns='urn:ietf:params:xml:ns:xmpp-sasl'>***</response>"},
        {"<RESPONSE>cmVzcG9uc2U=</RESPONSE><response/>", "<RESPONSE>***</RESPONSE><response/>"},
        {"<responses>2</responses><responseCode>200</responseCode>",
         "<responses>2</responses><responseCode>200</responseCode>"},
    });
}

TEST(LogSecretMaskerTest, UrlEncodedPairsAreMasked)
{
    // %3D or %3d counts as the equals sign, and %26, %22 or %3B ends the value. %40 is part of it,
    // so p%40ss is masked whole.
    ExpectMasked({
        {"GET /x?next=%2Fa%3Ftoken%3Dabc123%26lang%3Den", "GET /x?next=%2Fa%3Ftoken%3D***%26lang%3Den"},
        {"data=%7B%22password%22%3A%22p%40ss%22%7D", "data=%7B%22password%22%3A%22***%22%7D"},
        {"q=CASTGC%3dTGT-1%3B", "q=CASTGC%3d***%3B"},
        {"user=bob&pass=hunter2&x=1", "user=bob&pass=***&x=1"},
    });
}

TEST(LogSecretMaskerTest, EverySecretNameAndOnlyWholeKeys)
{
    // A secret name may follow a separator, as in db_pass, but not bare letters, as in bypass.
    // After x-auth-token only the first word is masked.
    ExpectMasked({
        {"pwd=1 passwd=2 db_pass=3 sessionid=4 JSESSIONID=5 client_secret=6 ketraToken=7",
         "pwd=*** passwd=*** db_pass=*** sessionid=*** JSESSIONID=*** client_secret=*** ketraToken=***"},
        {"x-auth-token: abc def", "x-auth-token: *** def"},
        {"tickets: 3, passes=2, bypass=1, compass: N", "tickets: 3, passes=2, bypass=1, compass: N"},
        {"ticketId=7 tokenCount=2 the password is empty", "ticketId=7 tokenCount=2 the password is empty"},
        {"", ""},
    });
}

} // namespace
