// The header helpers read the first matching name in its two spellings, keep quoted entity tags whole, skip a
// redirect's zero length, and never overflow on huge numbers.

#include <gtest/gtest.h>

#include <climits>

#include "pokerlib/services/http/HttpHeaderHelpers.h"

namespace ktvpokerlib {
namespace {

// pszEntry is what the tag holds before the call and pszExpected what it holds afterwards.
struct SETagCase {
    const char* pszHeader;
    const char* pszEntry;
    const char* pszExpected;
    bool bExpected;
};

TEST(HttpHeaderHelpersTest, ETag)
{
    // The result tells whether the tag is non-empty at the end, not whether a header was found:
    // with "kept" on entry, a header without a value still gives true. The "ETag" spelling wins
    // over "etag" even when it comes later, and a quote that is never closed yields no tag.
    const SETagCase cases[] = {
        {"HTTP/1.1 200 OK\r\nETag: \"abc\"\r\n\r\n", "", "\"abc\"", true},
        {"HTTP/1.1 200 OK\r\netag: W/\"x\"\r\n\r\n", "", "W/\"x\"", true},
        {"HTTP/1.1 200 OK\r\nETag: ", "", "", false},
        {"HTTP/1.1 200 OK\r\nETag: ", "kept", "kept", true},
        {"ETag: \"open", "", "", false},
        {"ETag: plain", "", "plain", true},
        {"X: 1\r\n", "kept", "kept", true},
        {"etag: \"lower\"\r\nETag: \"upper\"\r\n", "", "\"upper\"", true},
        {"ETag: \r\n", "", "", false},
    };
    for (const SETagCase& c : cases) {
        TKtvString<char> strTag(c.pszEntry);
        EXPECT_EQ(GetHttpHeaderETag(c.pszHeader, strTag), c.bExpected) << c.pszHeader;
        EXPECT_EQ(strTag, c.pszExpected) << c.pszHeader;
    }
}

struct SLengthCase {
    const char* pszHeader;
    int64_t llEntry;
    int64_t llExpected;
    bool bExpected;
};

TEST(HttpHeaderHelpersTest, ContentLength)
{
    // A length that is not zero on entry is kept, so 12 in the header leaves 5 as 5. The result is
    // true only for a length above zero: -4 is stored yet reported as false, and a number too long
    // for 64 bits stops at INT64_MAX.
    const SLengthCase cases[] = {
        {"HTTP/1.1 302 Found\r\ncontent-length: 0\r\n\r\nHTTP/1.1 200 OK\r\ncontent-length: 512\r\n\r\n", 0, 512, true},
        {"HTTP/1.1 200 OK\r\ncontent-length: 0\r\n\r\n", 0, 0, false},
        {"Content-Length: 0\r\n\r\nContent-Length: 77\r\n", 0, 77, true},
        {"Content-Length: 12\r\n", 5, 5, true},
        {"Content-Length: abc\r\n", 0, 0, false},
        {"Content-Length: 99999999999999999999999\r\n", 0, INT64_MAX, true},
        {"Content-Length: -4\r\n", 0, -4, false},
        {"Content-Length: ", 0, 0, false},
        {"no length here", 0, 0, false},
    };
    for (const SLengthCase& c : cases) {
        int64_t llLength = c.llEntry;
        EXPECT_EQ(GetHttpHeaderContentLength(c.pszHeader, llLength), c.bExpected) << c.pszHeader;
        EXPECT_EQ(llLength, c.llExpected) << c.pszHeader;
    }
}

struct SMaxAgeCase {
    const char* pszHeader;
    int32_t nExpected;
    bool bExpected;
};

TEST(HttpHeaderHelpersTest, MaxAge)
{
    // max-age counts only within Cache-Control, so one on an earlier line is passed over. A name
    // without digits reads as 0 and succeeds, while a missing one leaves the -1 set below.
    const SMaxAgeCase cases[] = {
        {"Cache-Control: public, max-age=60\r\n", 60, true},
        {"Cache-Control: no-cache\r\nX: 1\r\n", -1, false},
        {"cache-control: max-age=5", 5, true},
        {"Cache-Control: max-age=99999999999\r\n", INT32_MAX, true},
        {"Cache-Control: max-age=\r\n", 0, true},
        {"max-age=60\r\nCache-Control: none\r\n", -1, false},
        {"Expires: 0\r\n", -1, false},
    };
    for (const SMaxAgeCase& c : cases) {
        int32_t nSeconds = -1;
        EXPECT_EQ(GetHttpHeaderMaxAge(c.pszHeader, nSeconds), c.bExpected) << c.pszHeader;
        EXPECT_EQ(nSeconds, c.nExpected) << c.pszHeader;
    }
}

TEST(HttpHeaderHelpersTest, JsonHeaderListAndClientIdWithoutApplication)
{
    // The size is asserted first because the next line indexes the list.
    ASSERT_EQ(g_vecHttpHeaderContentTypeAppJson.size(), 1u);
    EXPECT_EQ(g_vecHttpHeaderContentTypeAppJson[0], "Content-Type: application/json");
    std::vector<TKtvString<char>> vecHeaders;
    // No application is set up in this test, so there is no client id to send and the list stays
    // empty.
    AddPokerClientIdToHttpHeader(vecHeaders);
    EXPECT_TRUE(vecHeaders.empty());
}

} // namespace
} // namespace ktvpokerlib
