/*
 * Pins the exact text that requests become on the wire. CreateAction and CreateTableMsg build a
 * request object from a name and a parameter object, WriteRequestText turns it into JSON, and the
 * tests compare that string byte for byte, so key order and number format count as much as
 * content. The same write is where bad text is stopped: invalid UTF-8 or a zero byte in a value, a
 * parameter name or the action name makes it return false. The list of service keys is pinned here
 * too, order included.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "pokerlib/connection/PokerApiHelpers.h"
#include "pokerlib/connection/PokerApiJID.h"
#include "shared/json/KtvJsonFunctions.h"

using namespace pokerapi::helpers;

namespace {

// EXPECT is used because the function returns a value, and gtest's ASSERT macros work only in
// functions returning void. A failed write marks the calling test as failed, which then carries on
// with the text it got.
std::string Wire(const CKtvObject& request)
{
    TKtvString<char> strText;
    EXPECT_TRUE(WriteRequestText(request, strText));
    return strText;
}

TEST(PokerApiHelpersTest, EnvelopesAreWrittenByteForByte)
{
    CKtvObject none;
    EXPECT_EQ(Wire(CreateAction("getbalance", none)), R"({"action":"getbalance","params":{}})");
    EXPECT_EQ(Wire(CreateTableMsg("rail", 42, "cg000001", none)),
              R"({"action":"rail","params":{"instance":"cg000001","tid":42}})");

    // The caller's own "tid" loses to the table number: "replaced" goes in, 7 comes out. The
    // fields are written in name order, so "instance" lands between "amount" and "tid".
    CKtvObject params;
    params.SetParameter("amount", 1205LL);
    params.SetParameter("tid", "replaced");
    params.SetParameter("zeta", true);
    EXPECT_EQ(Wire(CreateTableMsg("raise", 7, "sg00000a", params)),
              R"({"action":"raise","params":{"amount":1205,"instance":"sg00000a","tid":7,"zeta":true}})");
}

struct SValueCase {
    const char* pszName;
    CKtvVariant value;
    const char* pszWire; // the "params" object as written
};

TEST(PokerApiHelpersTest, ValuesTravelAsTheServersReadThem)
{
    CKtvVariant vector;
    vector.AddToVector(1);
    vector.AddToVector("two");
    CKtvVariant map;
    map.AddToMap("k", 2.5);
    // 9007199254740993 is 2^53 + 1, which a double would round to 9007199254740992, so that row
    // fails if whole numbers ever pass through a double. For the two types that cannot travel, the
    // name disappears along with the value and the write still succeeds.
    const SValueCase aCases[] = {
        {"integers are written exactly", CKtvVariant(9007199254740993ULL), R"({"v":9007199254740993})"},
        {"beyond int32 is whole", CKtvVariant(4294967296LL), R"({"v":4294967296})"},
        {"negative whole", CKtvVariant(-12), R"({"v":-12})"},
        {"fraction has six decimals", CKtvVariant(0.5), R"({"v":0.500000})"},
        {"bool", CKtvVariant(false), R"({"v":false})"},
        {"null", CKtvVariant(), R"({"v":null})"},
        {"vector in order", vector, R"({"v":[1,"two"]})"},
        {"map", map, R"({"v":{"k":2.500000}})"},
        {"unsigned byte left out", CKtvVariant(static_cast<unsigned char>(3)), R"({})"},
        {"raw pointer left out", CKtvVariant(static_cast<void*>(nullptr)), R"({})"},
        {"control characters escaped", CKtvVariant("a\tb\x01"), R"({"v":"a\tb\u0001"})"},
    };
    for (const SValueCase& c : aCases) {
        SCOPED_TRACE(c.pszName);
        CKtvObject params;
        params.SetParameter("v", c.value);
        const std::string strWire = Wire(CreateAction("a", params));
        EXPECT_EQ(strWire, std::string(R"({"action":"a","params":)") + c.pszWire + "}");
    }
}

// Compares addresses, not contents: the value reached through the request must be the very object
// held by params. A change made in place to one of those values would therefore show in both.
TEST(PokerApiHelpersTest, CreateActionSharesTheParameterValues)
{
    CKtvObject params;
    params.SetParameter("alias", "x");
    const CKtvObject request = CreateAction("setalias", params);
    CKtvVariant stored;
    ASSERT_TRUE(request.GetParameter("params", stored));
    EXPECT_EQ(stored.GetFromMap("alias"), params.GetParameters().at("alias").get());
}

struct STextCase {
    const char* pszName;
    std::string strValue;
    bool bAccepted;
    const char* pszWireValue; // the JSON string as written, when accepted
};

TEST(PokerApiHelpersTest, RequestTextsAreValidUtf8ThatXmlCanCarry)
{
    // The literal is split before "b" because a hex escape takes in every hex digit that follows
    // it. XML 1.0 forbids U+FFFE and U+FFFF, hence their escapes, but allows U+FFFD. Among the
    // refused rows, C0 AF is a two-byte form of the slash 0x2F, ED A0 80 would be U+D800 and F4 90
    // 80 80 would be U+110000.
    const STextCase aCases[] = {
        {"plain", "Zoë 😀", true, "\"Zoë 😀\""},
        {"U+FFFE escaped", "a\xEF\xBF\xBE" "b", true, R"("a\uFFFEb")"},
        {"U+FFFF escaped", "\xEF\xBF\xBF", true, R"("\uFFFF")"},
        {"U+FFFD kept", "\xEF\xBF\xBD", true, "\"\xEF\xBF\xBD\""},
        {"lone continuation byte", "a\x80", false, nullptr},
        {"truncated sequence", "a\xE2\x82", false, nullptr},
        {"overlong slash", "\xC0\xAF", false, nullptr},
        {"encoded surrogate", "\xED\xA0\x80", false, nullptr},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", false, nullptr},
        {"invalid lead byte", "\xFF", false, nullptr},
    };
    for (const STextCase& c : aCases) {
        SCOPED_TRACE(c.pszName);
        CKtvObject params;
        params.SetParameter("note", TKtvString<char>(c.strValue));
        // Starts out filled, so that the check for empty text proves a refusal clears the output.
        TKtvString<char> strText = "left over";
        EXPECT_EQ(WriteRequestText(CreateAction("setnote", params), strText), c.bAccepted);
        // Refused rows must leave the loop here, as their pszWireValue is null and may not be
        // added to a string.
        if (!c.bAccepted) {
            EXPECT_TRUE(strText.empty());
            continue;
        }
        EXPECT_EQ(strText, std::string(R"({"action":"setnote","params":{"note":)") + c.pszWireValue + "}}");
        EXPECT_TRUE(IsValidUtf8(strText.data(), strText.size()));
        // The escaped text still parses back to the same object shape.
        EXPECT_EQ(KtvJsonParse(strText).GetParameters().size(), 2u);
    }
    // A name is text on the wire too.
    CKtvObject params;
    // C3 opens a two-byte sequence that never ends.
    params.SetParameter(TKtvString<char>("bad\xC3"), 1);
    TKtvString<char> strText;
    EXPECT_FALSE(WriteRequestText(CreateAction("a", params), strText));
}

TEST(PokerApiHelpersTest, TheFifteenServiceKeysAreTheTokensNames)
{
    const std::vector<std::string> vecKeys(std::begin(pokerapi::JID::ALL), std::end(pokerapi::JID::ALL));
    EXPECT_EQ(vecKeys, (std::vector<std::string>{"tourctrljid", "cgctrljid", "statusjid", "notifyjid", "monitorjid",
                                                 "cashmonjid", "achjid", "slotjid", "mscounterjid", "msfactorjid",
                                                 "bshopjid", "promogamejid", "labjid", "hhjid", "hudjid"}));
}

} // namespace

namespace {

// The lengths are passed to std::string because a plain literal would be cut at its first zero
// byte, and the test would then see only valid text. The three parameter objects place the zero in
// a value, in a name and inside a nested vector.
TEST(PokerApiHelpersTest, ZeroBytesInNamesOrTextsAreRefusedNotCut)
{
    CKtvObject inValue;
    inValue.SetParameter("alias", TKtvString<char>(std::string("ab\0cd", 5)));
    CKtvObject inName;
    inName.SetParameter(TKtvString<char>(std::string("a\0b", 3)), 1);
    CKtvVariant nested;
    nested.AddToVector(TKtvString<char>(std::string("\0", 1)));
    CKtvObject inVector;
    inVector.SetParameter("list", nested);
    for (const CKtvObject* pParams : {&inValue, &inName, &inVector}) {
        TKtvString<char> strText;
        EXPECT_FALSE(WriteRequestText(CreateAction("a", *pParams), strText));
        EXPECT_TRUE(strText.empty());
    }
    TKtvString<char> strText;
    // The action name goes through the same check as the parameters.
    EXPECT_FALSE(WriteRequestText(CreateAction(TKtvString<char>(std::string("x\0", 2)), CKtvObject()), strText));
}

} // namespace
