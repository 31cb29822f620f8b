// Event and reply scripts, argument reads and the escaping of the script bridge.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <sstream>
#include <vector>

#include "webengine/bindings/CKetraCEFResponseBuilder.h"

namespace KetraGaming::CEFBrowser {
namespace {

struct SEventCase {
    const char* pszName;
    const char* pszData;
    bool bBuilt;
    std::string strScript;
};

TEST(KetraCEFResponseBuilder, EventScriptsCallTheTriggerWithEscapedNameAndData)
{
    const std::vector<SEventCase> vecCases = {
        {"close", nullptr, true, R"(engine._trigger("close");)"},
        {"a\"b", nullptr, true, R"(engine._trigger("a\"b");)"},
        {"ev", "</script>", true, R"(engine._trigger("ev","\u003c\/script\u003e");)"},
        {"ev", "\xC3\xA9", true, R"(engine._trigger("ev","\u00e9");)"},
        {"ev", "\xF0\x9F\x98\x80", true, R"(engine._trigger("ev","\ud83d\ude00");)"},
        {"ev", "\x0B", true, R"(engine._trigger("ev","\u000b");)"},
        {"ev", "\x7F", true, R"(engine._trigger("ev","\u007f");)"},
        {"ev", "\b\t\n\f\r\\/'x", true, R"(engine._trigger("ev","\b\t\n\f\r\\\/'x");)"},
        {"ev", "", true, R"(engine._trigger("ev","");)"},
        {nullptr, "data", false, ""},
        {"", "data", false, ""},
    };
    for (const SEventCase& c : vecCases) {
        CKetraCEFResponseBuilder builder;
        EXPECT_EQ(builder.BuildTriggerEventScript(c.pszName, c.pszData), c.bBuilt) << c.strScript;
        EXPECT_EQ(builder.GetScript(), c.strScript);
    }
}

struct SEscapeCase {
    std::string strBytes;
    std::string strEscaped;
};

TEST(KetraCEFResponseBuilder, EscapingReplacesEveryMalformedByteAndStopsAtTheEnd)
{
    const std::vector<SEscapeCase> vecCases = {
        {"\x80", R"(\ufffd)"},                                      // continuation byte alone
        {"a\xBF" "b", R"(a\ufffdb)"},
        {"\xE2\x82", R"(\ufffd\ufffd)"},                            // cut by the end
        {"\xF0\x9F\x98", R"(\ufffd\ufffd\ufffd)"},
        {"\xE2" "A", R"(\ufffdA)"},                                 // cut by a byte that does not continue it
        {"\xC0\xAF", R"(\ufffd\ufffd)"},                            // overlong slash
        {"\xE0\x80\xAF", R"(\ufffd\ufffd\ufffd)"},
        {"\xED\xA0\x80", R"(\ufffd\ufffd\ufffd)"},                  // surrogate
        {"\xF4\x90\x80\x80", R"(\ufffd\ufffd\ufffd\ufffd)"},        // above U+10FFFF
        {"\xF8\xFF", R"(\ufffd\ufffd)"},
        {std::string("\0x", 2), R"(\u0000x)"},
        {"\xE2\x82\xAC", R"(\u20ac)"},
        {"\xF4\x8F\xBF\xBF", R"(\udbff\udfff)"},
        {"<>&", R"(\u003c\u003e&)"},
    };
    for (const SEscapeCase& c : vecCases) {
        // An exactly sized heap copy: a read past the end is caught by the address sanitizer.
        std::vector<char> vecBytes(c.strBytes.begin(), c.strBytes.end());
        std::ostringstream os;
        CKetraCEFResponseBuilder::ConvertStringBufferToJSONNoQuotes(os, vecBytes.data(), vecBytes.size());
        EXPECT_EQ(os.str(), c.strEscaped);
    }
}

struct SEncodeCase {
    std::string strBytes;
    size_t nConsumed;
    std::string strEscaped;
};

TEST(KetraCEFResponseBuilder, EncodeUtf16ConsumesOneWholeSequenceOrOneByte)
{
    const std::vector<SEncodeCase> vecCases = {
        {"<x", 1, R"(\u003c)"},
        {"\xC3\xA9x", 2, R"(\u00e9)"},
        {"\xE2\x82\xACx", 3, R"(\u20ac)"},
        {"\xF0\x9F\x98\x80x", 4, R"(\ud83d\ude00)"},
        {"\xE2\x82", 1, R"(\ufffd)"},
        {"\xBF", 1, R"(\ufffd)"},
        {"", 0, ""},
    };
    for (const SEncodeCase& c : vecCases) {
        std::vector<char> vecBytes(c.strBytes.begin(), c.strBytes.end());
        std::ostringstream os;
        EXPECT_EQ(CKetraCEFResponseBuilder::EncodeUtf16(os, vecBytes.data(), vecBytes.size()), c.nConsumed);
        EXPECT_EQ(os.str(), c.strEscaped);
    }
}

CefRefPtr<CefListValue> CallList(int nArgs)
{
    CefRefPtr<CefListValue> spList = CefListValue::Create();
    spList->SetString(0, "frame");
    spList->SetInt(1, 0);
    spList->SetString(2, "call");
    spList->SetInt(3, 7);
    for (int i = 0; i < nArgs; ++i)
        spList->SetInt(4 + i, i);
    return spList;
}

struct SReplyCase {
    std::function<void(CKetraCEFResponseBuilder&)> fnSet;
    std::string strScript;
};

TEST(KetraCEFResponseBuilder, RepliesCarryTheRequestIdAndTheResult)
{
    const std::vector<SReplyCase> vecCases = {
        {[](auto& b) { b.SetResultVoid(); }, R"(engine._trigger("_Result",7);)"},
        {[](auto& b) { b.SetResultInternal(true); }, R"(engine._trigger("_Result",7,true);)"},
        {[](auto& b) { b.SetResultInternal(false); }, R"(engine._trigger("_Result",7,false);)"},
        {[](auto& b) { b.SetResultInternal(-5); }, R"(engine._trigger("_Result",7,-5);)"},
        {[](auto& b) { b.SetResultInternal(4000000000u); }, R"(engine._trigger("_Result",7,4000000000);)"},
        {[](auto& b) { b.SetResultInternal(2.5); }, R"(engine._trigger("_Result",7,2.5);)"},
        {[](auto& b) { b.SetResultInternal(0.1); }, R"(engine._trigger("_Result",7,0.1);)"},
        {[](auto& b) { b.SetResultInternal(1234567.0); }, R"(engine._trigger("_Result",7,1.23457e+06);)"},
        {[](auto& b) { b.SetResultInternal(2.5f); }, R"(engine._trigger("_Result",7,2.5);)"},
        {[](auto& b) { b.SetResultInternal(std::nan("")); }, R"(engine._trigger("_Result",7,NaN);)"},
        {[](auto& b) { b.SetResultInternal(-std::numeric_limits<double>::infinity()); },
         R"(engine._trigger("_Result",7,-Infinity);)"},
        {[](auto& b) { b.SetResultInternal(std::string("line\nfeed")); },
         R"(engine._trigger("_Result",7,"line\nfeed");)"},
        {[](auto& b) { b.SetResultInternal(std::string("text")); }, R"(engine._trigger("_Result",7,"text");)"},
    };
    for (const SReplyCase& c : vecCases) {
        CefRefPtr<CefListValue> spList = CallList(0);
        CKetraCEFResponseBuilder builder(spList.get());
        ASSERT_TRUE(builder.StartResponseScript());
        c.fnSet(builder);
        ASSERT_TRUE(builder.FinishResponseScript());
        EXPECT_EQ(builder.GetScript(), c.strScript);
    }
}

TEST(KetraCEFResponseBuilder, NoReplyWithoutAListOfFourElements)
{
    {
        CKetraCEFResponseBuilder builder;
        EXPECT_FALSE(builder.StartResponseScript());
        EXPECT_FALSE(builder.FinishResponseScript());
        EXPECT_EQ(builder.GetScript(), "");
    }
    CefRefPtr<CefListValue> spShort = CallList(0);
    spShort->SetSize(3);
    CKetraCEFResponseBuilder shortBuilder(spShort.get());
    EXPECT_FALSE(shortBuilder.StartResponseScript());
    EXPECT_FALSE(shortBuilder.FinishResponseScript());
    EXPECT_EQ(shortBuilder.GetScript(), "");

    CefRefPtr<CefListValue> spList = CallList(0);
    CKetraCEFResponseBuilder unstarted(spList.get());
    EXPECT_FALSE(unstarted.FinishResponseScript()) << "nothing written yet";
}

TEST(KetraCEFResponseBuilder, ARequestIdThatIsNotAnIntegerRepliesAsZero)
{
    for (auto fnSet : std::vector<std::function<void(CefListValue&)>>{
             [](CefListValue& l) { l.SetString(3, "7"); }, [](CefListValue& l) { l.SetDouble(3, 7.5); },
             [](CefListValue& l) { l.SetNull(3); }, [](CefListValue& l) { l.SetBool(3, true); }}) {
        CefRefPtr<CefListValue> spList = CallList(0);
        fnSet(*spList);
        CKetraCEFResponseBuilder builder(spList.get());
        ASSERT_TRUE(builder.StartResponseScript());
        ASSERT_TRUE(builder.FinishResponseScript());
        EXPECT_EQ(builder.GetScript(), R"(engine._trigger("_Result",0);)");
    }
}

TEST(KetraCEFResponseBuilder, ArgumentsAreReadFromElementFourAndDefaultOutOfRange)
{
    CefRefPtr<CefListValue> spList = CallList(0);
    spList->SetString(4, "s\xF0\x9F\x98\x80");
    spList->SetInt(5, 0x1FF);
    spList->SetBool(6, true);
    spList->SetDouble(7, 2.5);
    CKetraCEFResponseBuilder builder(spList.get());
    ASSERT_TRUE(builder.StartResponseScript());

    std::string str;
    std::wstring wstr;
    int n = -1;
    unsigned int u = 1;
    char c = 1;
    unsigned char uc = 0;
    bool b = false;
    float f = 0;
    double d = 0;
    builder.GetArgumentInternal(0, str);
    EXPECT_EQ(str, "s\xF0\x9F\x98\x80");
    builder.GetArgumentInternal(0, wstr);
    EXPECT_EQ(wstr, (std::wstring{L's', static_cast<wchar_t>(0x1F600)})) << "one wchar_t for the pair";
    builder.GetArgumentInternal(1, uc);
    EXPECT_EQ(uc, 0xFF);
    builder.GetArgumentInternal(1, c);
    EXPECT_EQ(static_cast<unsigned char>(c), 0xFF);
    builder.GetArgumentInternal(1, u);
    EXPECT_EQ(u, 0x1FFu);
    builder.GetArgumentInternal(2, b);
    EXPECT_TRUE(b);
    builder.GetArgumentInternal(3, f);
    EXPECT_EQ(f, 2.5f);
    builder.GetArgumentInternal(1, d);
    EXPECT_EQ(d, 511.0) << "an int element reads as a double too";

    // Kinds mismatched read as the getter's default.
    builder.GetArgumentInternal(0, n);
    EXPECT_EQ(n, 0);
    builder.GetArgumentInternal(1, str);
    EXPECT_EQ(str, "");
    builder.GetArgumentInternal(1, b);
    EXPECT_FALSE(b);

    // Out of range: -1, the first index past the end, far past it.
    for (int nIndex : {-1, 4, 1000, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()}) {
        n = 5; str = "x"; wstr = L"x"; b = true; d = 1; f = 1; c = 1; uc = 1; u = 1;
        builder.GetArgumentInternal(nIndex, n);
        builder.GetArgumentInternal(nIndex, str);
        builder.GetArgumentInternal(nIndex, wstr);
        builder.GetArgumentInternal(nIndex, b);
        builder.GetArgumentInternal(nIndex, d);
        builder.GetArgumentInternal(nIndex, f);
        builder.GetArgumentInternal(nIndex, c);
        builder.GetArgumentInternal(nIndex, uc);
        builder.GetArgumentInternal(nIndex, u);
        EXPECT_EQ(n, 0) << nIndex;
        EXPECT_EQ(str, "") << nIndex;
        EXPECT_EQ(wstr, L"") << nIndex;
        EXPECT_FALSE(b) << nIndex;
        EXPECT_EQ(d, 0.0) << nIndex;
        EXPECT_EQ(f, 0.0f) << nIndex;
        EXPECT_EQ(c, 0) << nIndex;
        EXPECT_EQ(uc, 0) << nIndex;
        EXPECT_EQ(u, 0u) << nIndex;
    }
}

TEST(KetraCEFResponseBuilder, ACallWithNameAndIdOnlyHasNoArguments)
{
    CefRefPtr<CefListValue> spList = CallList(0);
    CKetraCEFResponseBuilder builder(spList.get());
    ASSERT_TRUE(builder.StartResponseScript());
    std::string str = "x";
    int n = 5;
    builder.GetArgumentInternal(0, str);
    builder.GetArgumentInternal(0, n);
    EXPECT_EQ(str, "");
    EXPECT_EQ(n, 0) << "element 0 is the frame, not argument 0";
}

} // namespace
} // namespace KetraGaming::CEFBrowser
