// The browser stand-in's text conversions, list values and script numbers.

#include <gtest/gtest.h>

#include <standin/cef.h>

namespace standin::cef {
namespace {

// One UTF-8 input with the three readings expected from it. strBack differs from strUtf8 where
// malformed bytes were replaced on the way in.
struct SUtf8Case {
    std::string strUtf8;
    std::u16string strUtf16;
    std::wstring strWide;
    std::string strBack;
};

TEST(CefString, ConvertsLenientlyAndCombinesSurrogatePairsForWideText)
{
    // Each byte that cannot be decoded becomes its own U+FFFD: the cut-off E2 82 gives two, and
    // the encoded surrogate ED A0 80 gives three. Each one reads back as EF BF BD. The wide column
    // expects one element for U+1F600, which needs a 32-bit wchar_t.
    const std::vector<SUtf8Case> vecCases = {
        {"abc", u"abc", L"abc", "abc"},
        {"\xC3\xA9", u"\u00e9", L"\u00e9", "\xC3\xA9"},
        {"\xF0\x9F\x98\x80", {0xD83D, 0xDE00}, {static_cast<wchar_t>(0x1F600)}, "\xF0\x9F\x98\x80"},
        {"a\x80" "b", {u'a', 0xFFFD, u'b'}, {L'a', 0xFFFD, L'b'}, "a\xEF\xBF\xBD" "b"},
        {"\xE2\x82", {0xFFFD, 0xFFFD}, {0xFFFD, 0xFFFD}, "\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"\xED\xA0\x80", {0xFFFD, 0xFFFD, 0xFFFD}, {0xFFFD, 0xFFFD, 0xFFFD},
         "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"ab\xC3\xA9" "cd\xF0\x9F\x98\x80" "e", {u'a', u'b', 0xE9, u'c', u'd', 0xD83D, 0xDE00, u'e'},
         {L'a', L'b', 0xE9, L'c', L'd', static_cast<wchar_t>(0x1F600), L'e'}, "ab\xC3\xA9" "cd\xF0\x9F\x98\x80" "e"},
        {"xyz\xF0\x9F", {u'x', u'y', u'z', 0xFFFD, 0xFFFD}, {L'x', L'y', L'z', 0xFFFD, 0xFFFD},
         "xyz\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"", u"", L"", ""},
    };
    for (const SUtf8Case& c : vecCases) {
        const CefString str(c.strUtf8);
        EXPECT_EQ(str.ToString16(), c.strUtf16);
        EXPECT_EQ(str.ToWString(), c.strWide);
        EXPECT_EQ(str.ToString(), c.strBack);
        EXPECT_EQ(CefString(c.strWide).ToString16(), c.strUtf16) << "wide text splits into the same pairs";
    }
    const CefString strLone(std::u16string{u'x', 0xD800});
    EXPECT_EQ(strLone.ToWString(), (std::wstring{L'x', 0xFFFD})) << "a lone surrogate is no character";
    EXPECT_EQ(strLone.ToString(), "x\xEF\xBF\xBD");
    // A low surrogate with nothing before it is replaced alone; the y after it survives.
    EXPECT_EQ(CefString(std::u16string{0xDC00, u'y'}).ToString(), "\xEF\xBF\xBDy");
    // A null pointer counts as empty text.
    EXPECT_EQ(CefString(static_cast<const char*>(nullptr)).ToString(), "");
}

TEST(CefListValue, TypedReadsOfAnotherKindGiveTheDefault)
{
    CefRefPtr<CefListValue> spList = CefListValue::Create();
    spList->SetString(0, "7");
    spList->SetInt(1, 7);
    spList->SetDouble(2, 7.5);
    spList->SetBool(3, true);
    // Index 4 is skipped on purpose, so this write has a gap to fill and takes the size from 4 to
    // 6.
    spList->SetOpaque(5, VTYPE_DICTIONARY);
    EXPECT_EQ(spList->GetSize(), 6u);
    EXPECT_EQ(spList->GetType(4), VTYPE_NULL) << "a write past the end fills with nulls";
    // One past the end is invalid, which is distinct from the null stored in a filled gap.
    EXPECT_EQ(spList->GetType(6), VTYPE_INVALID);
    // Text is not parsed, so "7" reads as 0. Likewise 7.5 is not cut down to 7 below, and true
    // does not become 1.
    EXPECT_EQ(spList->GetInt(0), 0);
    EXPECT_EQ(spList->GetInt(2), 0);
    EXPECT_EQ(spList->GetInt(3), 0);
    // The one conversion seen here: an int can be read as a double.
    EXPECT_EQ(spList->GetDouble(1), 7.0);
    EXPECT_EQ(spList->GetDouble(0), 0.0);
    EXPECT_FALSE(spList->GetBool(1));
    EXPECT_EQ(spList->GetString(1).ToString(), "");
    EXPECT_EQ(spList->GetInt(99), 0);
    CefRefPtr<CefListValue> spCopy = spList->Copy();
    spList->SetInt(1, 8);
    EXPECT_EQ(spCopy->GetInt(1), 7) << "a copy is independent";
}

TEST(CefV8Value, OnlyIntegralNumbersInThirtyTwoBitsAreInts)
{
    // The cases sit on both sides of the limits: 2147483647 still fits and 2147483648 does not.
    // Negative zero is refused although it equals 0, since an int cannot keep its sign.
    const std::vector<std::pair<double, bool>> vecCases = {
        {0, true}, {-1, true}, {2147483647.0, true}, {-2147483648.0, true}, {2147483648.0, false},
        {0.5, false}, {-0.0, false}, {1e20, false}, {std::numeric_limits<double>::infinity(), false}};
    for (const auto& [d, bInt] : vecCases) {
        CefRefPtr<CefV8Value> spValue = CefV8Value::CreateDouble(d);
        EXPECT_EQ(spValue->IsInt(), bInt) << d;
        // Being an int does not stop a number from being a double, so callers that care must test
        // IsInt first.
        EXPECT_TRUE(spValue->IsDouble());
    }
    EXPECT_TRUE(CefV8Value::CreateArray(0)->IsObject());
    EXPECT_FALSE(CefV8Value::CreateNull()->IsObject());
}

} // namespace
} // namespace standin::cef
