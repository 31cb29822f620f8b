// The cJSON bridge: JSON text to parameter objects, objects and maps to JSON text, the number text the services
// read, the nesting limit in both directions, and the strict writer's refusals.

#include <gtest/gtest.h>

#include <cjson/cJSON.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "shared/variant/CKtvObject.h"
#include "shared/variant/CKtvVariant.h"
#include "shared/json/KtvJsonFunctions.h"

using Type = CKtvVariant::Type;

namespace {

// Returns a copy of the named parameter. A JSON null arrives as Type::NONE, so the starting value
// has to be of another kind for a missing parameter to stay distinguishable from a null one.
CKtvVariant Param(CKtvObject const& object, char const* pszName)
{
    CKtvVariant value(static_cast<void*>(nullptr)); // a kind no parameter has: "absent"
    object.GetParameter(pszName, value);
    return value;
}

// NestedBrackets(2, '[', ']') gives "[[]]": the innermost pair is empty and counts as a level of
// its own. nDepth must not be negative, since the cast to size_t would turn it into a huge length.
std::string NestedBrackets(int nDepth, char cOpen, char cClose)
{
    return std::string(static_cast<size_t>(nDepth), cOpen) + std::string(static_cast<size_t>(nDepth), cClose);
}

// nDepth maps, each the only entry of the one above it.
CKtvVariant DeepMap(int nDepth)
{
    CKtvVariant top;
    CKtvVariant* p = &top;
    for (int i = 0; i < nDepth; ++i) {
        // The placeholder goes in first so that p can step onto the stored entry and the next
        // round, or the final 1, is written inside the tree. DeepMap(2) ends as {"k":{"k":1}};
        // DeepMap(0) is just the number 1.
        p->AddToMap("k", CKtvVariant());
        p = p->GetFromMap("k");
    }
    *p = 1;
    return top;
}

} // namespace

// With a lower limit in cJSON, text within the bridge's own limit would already fail in the
// parser, so the build stops here if the two constants drift apart.
static_assert(CJSON_NESTING_LIMIT >= KTV_JSON_MAX_NESTING, "cJSON must parse what the bridge accepts");

TEST(JsonBridgeTest, ParseMapsEveryKind)
{
    CKtvObject object = KtvJsonParse(
        R"({"a": 1, "b": 2.5, "c": "text", "d": true, "e": null, "f": [1, "s", false, null, [2], {"x": 3}],
            "g": {"h": 0}, "u": "\u00e9\ud83d\ude00"})");
    // Numbers arrive as DOUBLE even when the text has no fraction, so 1 is not read back as an
    // integer kind.
    EXPECT_EQ(Param(object, "a").GetType(), Type::DOUBLE);
    EXPECT_DOUBLE_EQ(Param(object, "a").AsDouble(), 1.0);
    EXPECT_DOUBLE_EQ(Param(object, "b").AsDouble(), 2.5);
    EXPECT_EQ(Param(object, "c").AsString(), "text");
    EXPECT_EQ(Param(object, "d").GetType(), Type::BOOL);
    EXPECT_TRUE(Param(object, "d").AsBool());
    EXPECT_EQ(Param(object, "e").GetType(), Type::NONE);
    CKtvVariant const f = Param(object, "f");
    // These two checks are ASSERTs because the lines below dereference what VectorAt returns;
    // going on with a shorter vector or another kind would crash the test instead of failing it.
    ASSERT_EQ(f.GetType(), Type::VECTOR);
    ASSERT_EQ(f.GetSize(), 6u);
    EXPECT_EQ(f.VectorAt(0)->GetType(), Type::DOUBLE);
    EXPECT_EQ(f.VectorAt(1)->AsString(), "s");
    EXPECT_EQ(f.VectorAt(2)->GetType(), Type::BOOL);
    EXPECT_FALSE(f.VectorAt(2)->AsBool());
    EXPECT_EQ(f.VectorAt(3)->GetType(), Type::NONE);
    EXPECT_EQ(f.VectorAt(4)->GetType(), Type::VECTOR);
    EXPECT_DOUBLE_EQ(f.VectorAt(5)->GetFromMap("x")->AsDouble(), 3.0);
    CKtvObject g;
    ASSERT_TRUE(object.GetChild("g", g));
    EXPECT_EQ(Param(g, "h").GetType(), Type::DOUBLE);
    // The escape for U+00E9 becomes the two bytes C3 A9. The pair D83D DE00 is joined into the
    // single code point U+1F600 and becomes four bytes, not two separate three-byte sequences.
    EXPECT_EQ(Param(object, "u").AsString(), "\xC3\xA9\xF0\x9F\x98\x80");
}

TEST(JsonBridgeTest, WhatGivesAnEmptyObject)
{
    // Malformed text, a top level that is not an object, an empty member name and a plain {} all
    // end in the same empty object, so a caller cannot tell a failed parse from an empty message
    // by the result alone.
    char const* const apszTexts[] = {"", "[1, 2]", "5", "\"s\"", "null", "{\"a\": }", "{\"a\": 1", "{} {}", "{\"\": 1}",
                                     "{}"};
    for (char const* pszText : apszTexts)
        EXPECT_TRUE(KtvJsonParse(pszText).GetParameters().empty()) << pszText;
    // The cast gives the argument the character-pointer type, which a bare nullptr does not have.
    EXPECT_TRUE(KtvJsonParse(static_cast<char const*>(nullptr)).GetParameters().empty());
    // An array at the top is not unwrapped, even when its only element is an object.
    EXPECT_TRUE(KtvJsonParse(TKtvString<char>("[{\"a\": 1}]")).GetParameters().empty());
}

// The last member does not simply win. A later number replaces an earlier number or object, and a
// later array replaces the earlier one (size 2, not 3). A later object does not displace what is
// there: the 3 stays, and "x" of the first map can still be read.
TEST(JsonBridgeTest, RepeatedMembers)
{
    EXPECT_DOUBLE_EQ(Param(KtvJsonParse(R"({"a": 1, "a": 2})"), "a").AsDouble(), 2.0);
    EXPECT_DOUBLE_EQ(Param(KtvJsonParse(R"({"a": {}, "a": 3})"), "a").AsDouble(), 3.0);
    EXPECT_DOUBLE_EQ(Param(KtvJsonParse(R"({"a": 3, "a": {"b": 1}})"), "a").AsDouble(), 3.0);
    EXPECT_EQ(Param(KtvJsonParse(R"({"a": {"x": 1}, "a": {"y": 1}})"), "a").GetFromMap("x")->AsDouble(), 1.0);
    EXPECT_EQ(Param(KtvJsonParse(R"({"a": [1], "a": [1, 2]})"), "a").GetSize(), 2u);
}

TEST(JsonBridgeTest, StringifyNumbersAndKinds)
{
    struct Case {
        CKtvVariant value;
        char const* pszJson;
    };
    // Whole floating values are written without a fraction (-2.0f gives -2), others with six
    // decimals, so 0.0000001 comes out as 0.000000 and loses its value. Infinity and NaN have no
    // JSON number and become null. An empty variant is also null, whereas an unsigned char or a
    // pointer has no JSON form and its member is left out entirely.
    Case const cases[] = {
        {CKtvVariant(5000000000LL), R"({"k":5000000000})"},
        {CKtvVariant(0.5), R"({"k":0.500000})"},
        {CKtvVariant(0.1), R"({"k":0.100000})"},
        {CKtvVariant(0.0000001), R"({"k":0.000000})"},
        {CKtvVariant(-3), R"({"k":-3})"},
        {CKtvVariant(2147483647u), R"({"k":2147483647})"},
        {CKtvVariant(4294967295u), R"({"k":4294967295})"},
        {CKtvVariant(-2.0f), R"({"k":-2})"},
        {CKtvVariant(1e20), R"({"k":100000000000000000000})"},
        {CKtvVariant(std::numeric_limits<double>::infinity()), R"({"k":null})"},
        {CKtvVariant(std::nan("")), R"({"k":null})"},
        {CKtvVariant(true), R"({"k":true})"},
        {CKtvVariant(), R"({"k":null})"},
        {CKtvVariant("a\"b\n"), R"({"k":"a\"b\n"})"},
        {CKtvVariant(static_cast<unsigned char>(65)), R"({})"},
        {CKtvVariant(static_cast<void*>(nullptr)), R"({})"},
    };
    for (Case const& c : cases) {
        CKtvObject object;
        object.SetParameter("k", c.value);
        EXPECT_EQ(KtvJsonStringify(object, false), c.pszJson);
    }
}

TEST(JsonBridgeTest, StringifyWritesEveryByteAndIntegerExactly)
{
    using Str = TKtvString<char>;
    // The UTF-8 bytes of U+FFFD, the replacement character, which stands in for ill-formed input
    // in text values.
    std::string const strFffd = "\xEF\xBF\xBD";
    struct Case {
        CKtvVariant value;
        std::string strJson;
    };
    // A cut-off but otherwise valid start gives one replacement (E2 82 gives one), while bytes
    // that cannot belong together give one each (E0 80 80 gives three). Strings with a zero byte
    // are built with an explicit length, since a plain literal would end there. Literals such as
    // "a\xff" "b" are split because the hex escape would otherwise swallow the b. 9007199254740993
    // is 2^53 + 1, which a double cannot hold, so it shows that integers are not written by way of
    // a double.
    Case const cases[] = {
        {CKtvVariant(Str(std::string("a\0b", 3))), R"({"k":"a\u0000b"})"},
        {CKtvVariant(Str(std::string("\0", 1))), R"({"k":"\u0000"})"},
        {CKtvVariant("\x1f\x7f\\/"), "{\"k\":\"\\u001f\x7f\\\\/\"}"},
        {CKtvVariant("\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"), "{\"k\":\"\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\"}"},
        {CKtvVariant("a\xff" "b"), "{\"k\":\"a" + strFffd + "b\"}"},
        {CKtvVariant("\xC3"), "{\"k\":\"" + strFffd + "\"}"},
        {CKtvVariant("\xE2\x82"), "{\"k\":\"" + strFffd + "\"}"},
        {CKtvVariant("\xE2\x82" "A"), "{\"k\":\"" + strFffd + "A\"}"},
        {CKtvVariant("\xE0\x80\x80"), "{\"k\":\"" + strFffd + strFffd + strFffd + "\"}"},       // overlong
        {CKtvVariant("\xED\xA0\x80"), "{\"k\":\"" + strFffd + strFffd + strFffd + "\"}"},       // surrogate
        {CKtvVariant("\xF4\x90\x80\x80"), "{\"k\":\"" + strFffd + strFffd + strFffd + strFffd + "\"}"}, // > U+10FFFF
        {CKtvVariant("\xC0\xAF"), "{\"k\":\"" + strFffd + strFffd + "\"}"},
        {CKtvVariant(18446744073709551615ULL), R"({"k":18446744073709551615})"},
        {CKtvVariant(static_cast<long long>(INT64_MIN)), R"({"k":-9223372036854775808})"},
        {CKtvVariant(9007199254740993LL), R"({"k":9007199254740993})"},
        {CKtvVariant(static_cast<short>(-7)), R"({"k":-7})"},
    };
    for (Case const& c : cases) {
        CKtvObject object;
        object.SetParameter("k", c.value);
        std::string const strJson = KtvJsonStringify(object, false);
        EXPECT_EQ(strJson, c.strJson);
        // The text must also be readable by cJSON, not just match the expected bytes. Only success
        // is checked here, not the parsed content.
        std::unique_ptr<cJSON, void (*)(cJSON*)> pParsed(cJSON_Parse(strJson.c_str()), cJSON_Delete);
        EXPECT_NE(pParsed.get(), nullptr) << strJson;
    }

    // Keys that differ only after a zero byte stay two keys.
    CKtvObject object;
    object.SetParameter("a", 1);
    object.SetParameter(Str(std::string("a\0b", 3)), 2);
    object.SetParameter(Str("\xC3\xA9"), 3);
    // Names that are not UTF-8 would have to be changed and could then collide: they are left out.
    object.SetParameter(Str("\xff"), 4);
    object.SetParameter(Str("\xfe"), 5);
    // Names are treated differently from values: ill-formed bytes in a value are replaced, but
    // under a name they cost the whole member, so 4 and 5 are missing.
    EXPECT_EQ(KtvJsonStringify(object, false), "{\"a\":1,\"a\\u0000b\":2,\"\xC3\xA9\":3}");
    EXPECT_EQ(KtvJsonStringify(object, true), "{\n\t\"a\":\t1,\n\t\"a\\u0000b\":\t2,\n\t\"\xC3\xA9\":\t3\n}");
    EXPECT_TRUE(KtvJsonIsValidUtf8(Str("\xF0\x9F\x98\x80 plain")));
    // ED A0 80 has the shape of a three-byte sequence but encodes the surrogate U+D800, which
    // UTF-8 does not allow.
    EXPECT_FALSE(KtvJsonIsValidUtf8(Str("\xED\xA0\x80")));
}

TEST(JsonBridgeTest, StringifyLaysOutNestedContainersByDepth)
{
    CKtvVariant inner;
    inner.AddToMap("x", 1);
    CKtvVariant vec;
    vec.AddToVector(CKtvVariant(inner));
    vec.AddToVector(CKtvVariant(CKtvVariant::VariantVector()));
    vec.AddToVector(CKtvVariant(CKtvVariant::VariantMap()));
    CKtvVariant map;
    map.AddToMap("v", std::move(vec));
    map.AddToMap("b", static_cast<unsigned char>(1)); // no JSON form: left out
    // The list stays on one line but still counts as a level, so "x" is indented by three tabs:
    // outer map, list, inner map. An empty list is written as [], while an empty nested map still
    // gets a line break before its closing brace.
    EXPECT_EQ(KtvJsonStringify(map, true), "{\n\t\"v\":\t[{\n\t\t\t\"x\":\t1\n\t\t}, [], {\n\t\t}]\n}");
    EXPECT_EQ(KtvJsonStringify(map, false), R"({"v":[{"x":1},[],{}]})");
    CKtvVariant onlyByte;
    onlyByte.AddToMap("b", static_cast<unsigned char>(1));
    // A map whose members are all left out keeps the line break in the formatted text, unlike an
    // empty CKtvObject, which is written as {} in both forms.
    EXPECT_EQ(KtvJsonStringify(onlyByte, true), "{\n}");
    EXPECT_EQ(KtvJsonStringify(onlyByte, false), "{}");
}

TEST(JsonBridgeTest, StringifyContainers)
{
    EXPECT_EQ(KtvJsonStringify(CKtvObject(), false), "{}");
    EXPECT_EQ(KtvJsonStringify(CKtvObject(), true), "{}");
    // Only a map or an object has a text at the top level; a list or a number gives {} instead of
    // [] or 7.
    EXPECT_EQ(KtvJsonStringify(CKtvVariant(CKtvVariant::VariantVector()), false), "{}");
    EXPECT_EQ(KtvJsonStringify(CKtvVariant(7), false), "{}");

    CKtvVariant map;
    map.AddToMap("b", 1);
    map.AddToMap("a", "x");
    CKtvVariant vec;
    vec.AddToVector(1);
    vec.AddToVector(static_cast<unsigned char>(1));
    vec.AddToVector(std::shared_ptr<CKtvVariant>());
    vec.AddToVector("s");
    map.AddToMap("v", std::move(vec));
    CKtvVariant child;
    child.AddToMap("z", static_cast<unsigned char>(2));
    map.AddToMap("c", std::move(child));
    map.AddToMap("n", std::shared_ptr<CKtvVariant>());
    // Members come out sorted by name, whatever order they were added in. Elements without a JSON
    // form and null pointers are skipped rather than written as null, so later elements move up:
    // "s" was added fourth and is written second. The map under "c" stays as {} although its only
    // member is dropped.
    EXPECT_EQ(KtvJsonStringify(map, false), R"({"a":"x","b":1,"c":{},"v":[1,"s"]})");
    EXPECT_EQ(KtvJsonStringify(map, true), "{\n\t\"a\":\t\"x\",\n\t\"b\":\t1,\n\t\"c\":\t{\n\t},\n\t\"v\":\t[1, \"s\"]\n}");

    CKtvObject object;
    object.SetParameter("params", map);
    object.SetParameter("action", "join");
    EXPECT_EQ(KtvJsonStringify(object, false), R"({"action":"join","params":{"a":"x","b":1,"c":{},"v":[1,"s"]}})");
}

TEST(JsonBridgeTest, RoundTrip)
{
    char const* pszJson = R"({"a":[1,2.500000,"x\u0001"],"b":{"c":true,"d":null},"e":"\u00e9"})";
    CKtvObject object = KtvJsonParse(pszJson);
    EXPECT_EQ(KtvJsonStringify(object, false), "{\"a\":[1,2.500000,\"x\\u0001\"],\"b\":{\"c\":true,\"d\":null},\"e\":\"\xC3\xA9\"}");
    CKtvObject again = KtvJsonParse(KtvJsonStringify(object, true));
    EXPECT_EQ(KtvJsonStringify(again, false), KtvJsonStringify(object, false));
}

TEST(JsonBridgeTest, TreeConversions)
{
    CKtvVariant map;
    map.AddToMap("n", 2.5);
    map.AddToMap("s", "t");
    // The caller owns the returned tree, so it is held with cJSON_Delete as the deleter.
    std::unique_ptr<cJSON, void (*)(cJSON*)> pNode(KtvVariant2JsonObj(map), cJSON_Delete);
    ASSERT_TRUE(pNode);
    EXPECT_TRUE(cJSON_IsObject(pNode.get()));
    EXPECT_DOUBLE_EQ(cJSON_GetObjectItem(pNode.get(), "n")->valuedouble, 2.5);
    // A value without a JSON form gives no node at all, so callers have to expect a null result.
    EXPECT_EQ(KtvVariant2JsonObj(CKtvVariant(static_cast<unsigned char>(1))), nullptr);

    // pNode still owns the tree and frees it at the end of the test, so the conversion must not
    // free it.
    CKtvObject object = KtvCreateObject(pNode.get());
    EXPECT_EQ(Param(object, "s").AsString(), "t");
    // A top-level node that is no object has no member name.
    std::unique_ptr<cJSON, void (*)(cJSON*)> pNumber(cJSON_Parse("5"), cJSON_Delete);
    EXPECT_TRUE(KtvCreateObject(pNumber.get()).GetParameters().empty());
    EXPECT_TRUE(KtvCreateObject(nullptr).GetParameters().empty());

    std::unique_ptr<cJSON, void (*)(cJSON*)> pArray(cJSON_Parse("[true, 1, [], {}]"), cJSON_Delete);
    // KtvCreateArray takes the first element, not the array node, and follows the siblings from
    // there. An empty array has a null child, which is why null must give an empty vector.
    CKtvVariant::VariantVector vec = KtvCreateArray(pArray->child);
    ASSERT_EQ(vec.size(), 4u);
    EXPECT_TRUE(vec[0]->AsBool());
    EXPECT_EQ(vec[2]->GetType(), Type::VECTOR);
    EXPECT_EQ(vec[3]->GetType(), Type::MAP);
    EXPECT_TRUE(KtvCreateArray(nullptr).empty());

    std::unique_ptr<cJSON, void (*)(cJSON*)> pObject(cJSON_CreateObject(), cJSON_Delete);
    // Here the members are added to a node that the caller has created and keeps owning.
    EXPECT_TRUE(KtvJsonSerialize(object.GetParameters(), pObject.get()));
    EXPECT_EQ(cJSON_GetArraySize(pObject.get()), 2);
}

TEST(JsonBridgeTest, NestingLimit)
{
    // The enclosing object uses one level, so nMax - 1 brackets inside it reach the limit exactly
    // and are accepted, and one more is refused.
    int const nMax = KTV_JSON_MAX_NESTING;
    // The top-level object is the first level.
    EXPECT_FALSE(KtvJsonParse("{\"a\":" + NestedBrackets(nMax - 1, '[', ']') + "}").GetParameters().empty());
    EXPECT_TRUE(KtvJsonParse("{\"a\":" + NestedBrackets(nMax, '[', ']') + "}").GetParameters().empty());
    EXPECT_TRUE(KtvJsonParse("{\"a\":" + NestedBrackets(CJSON_NESTING_LIMIT + 5, '[', ']') + "}").GetParameters().empty());
    // Depth like this could exhaust the stack if it were followed by recursion all the way down;
    // the call has to return an empty object instead.
    EXPECT_TRUE(KtvJsonParse(NestedBrackets(200000, '[', ']')).GetParameters().empty());
    std::string strObjects;
    for (int i = 0; i < nMax + 1; ++i)
        strObjects += "{\"a\":";
    strObjects += "1" + std::string(static_cast<size_t>(nMax + 1), '}');
    EXPECT_TRUE(KtvJsonParse(strObjects).GetParameters().empty());

    EXPECT_NE(KtvJsonStringify(DeepMap(nMax), false), "{}");
    // Too deep a tree is refused as a whole; it is not cut off at the limit.
    EXPECT_EQ(KtvJsonStringify(DeepMap(nMax + 1), false), "{}");
    EXPECT_EQ(KtvJsonStringify(DeepMap(600), false), "{}");

    // A map that holds itself is caught by the same limit; the cycle is broken afterwards.
    auto pSelf = std::make_shared<CKtvVariant>();
    pSelf->AddToMap("self", pSelf);
    EXPECT_EQ(KtvJsonStringify(*pSelf, false), "{}");
    EXPECT_EQ(KtvVariant2JsonObj(*pSelf), nullptr);
    // The map holds a shared pointer to itself, so its count would not reach zero when pSelf goes
    // away. Clearing it drops that reference and lets the memory be freed.
    pSelf->Clear();
}

TEST(JsonBridgeTest, ParsesOnSeveralThreads)
{
    // cJSON records its last parse error in a global, so failing and succeeding parses are run
    // side by side to show that neither affects the other's result.
    std::vector<std::thread> vecThreads;
    for (int t = 0; t < 4; ++t) {
        // t is captured by value because the loop changes it while the threads run. It also shifts
        // the phase: at the same i, threads 0 and 1 take opposite branches.
        vecThreads.emplace_back([t] {
            for (int i = 0; i < 200; ++i) {
                if ((i + t) % 2)
                    EXPECT_TRUE(KtvJsonParse("{\"a\": ").GetParameters().empty());
                else
                    EXPECT_EQ(KtvJsonParse("{\"a\": 1}").GetParameters().size(), 1u);
            }
        });
    }
    // Each thread must be joined before the vector is destroyed, as destroying a joinable
    // std::thread ends the program.
    for (std::thread& thread : vecThreads)
        thread.join();
}

namespace {

struct SStrictCase {
    char const* pszName;
    CKtvObject object;
    bool bAccepted;
};

// The good member "a" sorts ahead of the tested one, so a refusal also has to discard content that
// was fine by itself.
CKtvObject With(TKtvString<char> const& strName, CKtvVariant const& value)
{
    CKtvObject object;
    object.SetParameter("a", 1);
    object.SetParameter(strName, value);
    return object;
}

CKtvVariant Listed(CKtvVariant const& value)
{
    CKtvVariant vec;
    vec.AddToVector(value);
    vec.AddToVector(2);
    return vec;
}

// The map is built directly with string keys so that a name can carry a zero byte.
// Listed(Mapped("k", "v")) amounts to [{"k":"v","z":3},2].
CKtvVariant Mapped(TKtvString<char> const& strName, CKtvVariant const& value)
{
    CKtvVariant::VariantMap map;
    map.emplace(strName, std::make_shared<CKtvVariant>(value));
    map.emplace("z", std::make_shared<CKtvVariant>(3));
    return CKtvVariant(std::move(map));
}

// The strict writer writes what the plain one writes, and refuses exactly the objects whose texts it would not
// carry whole: a zero byte or ill-formed UTF-8 in any name or text at any depth, or nesting beyond the limit.
TEST(JsonBridgeTest, StrictStringifyWritesThePlainTextOrRefusesTextsItWouldNotCarryWhole)
{
    // The explicit lengths keep the zero bytes in the strings; without them the first would be "a"
    // and the second "n". The byte C3 in strBad opens a two-byte sequence that is not completed.
    std::string const strZero("a\0b", 3);
    std::string const strZeroName("n\0", 2);
    std::string const strBad = "a\xC3";
    CKtvVariant const byte(static_cast<unsigned char>(7));
    // A member without a JSON form is dropped and the object still accepted, but a bad name
    // refuses the object even when its member would be dropped. EF BF BE is U+FFFE, an unusual but
    // well-formed code point, so it passes. With() adds one level, hence
    // DeepMap(KTV_JSON_MAX_NESTING - 1) is the deepest accepted.
    SStrictCase const aCases[] = {
        {"plain", With("b", CKtvVariant("Zo\xC3\xAB \xEF\xBF\xBE")), true},
        {"control characters", With("b", CKtvVariant("\t\x01\x1F\"\\")), true},
        {"nested texts", With("b", Listed(Mapped("k", CKtvVariant("v")))), true},
        {"member without JSON form", With("b", byte), true},
        {"zero byte in a text", With("b", CKtvVariant(TKtvString<char>(strZero))), false},
        {"zero byte in a name", With(TKtvString<char>(strZeroName), CKtvVariant(1)), false},
        {"zero byte in the name of a member left out", With(TKtvString<char>(strZeroName), byte), false},
        {"ill-formed text", With("b", CKtvVariant(TKtvString<char>(strBad))), false},
        {"ill-formed name", With(TKtvString<char>(strBad), CKtvVariant(1)), false},
        {"ill-formed name of a member left out", With(TKtvString<char>(strBad), byte), false},
        {"ill-formed text in a list", With("b", Listed(CKtvVariant(TKtvString<char>(strBad)))), false},
        {"zero byte in a nested name", With("b", Listed(Mapped(TKtvString<char>(strZeroName), CKtvVariant(1)))), false},
        {"ill-formed nested text", With("b", Mapped("k", CKtvVariant(TKtvString<char>(strBad)))), false},
        {"deepest nesting", With("b", DeepMap(KTV_JSON_MAX_NESTING - 1)), true},
        {"nesting beyond the limit", With("b", DeepMap(KTV_JSON_MAX_NESTING)), false},
    };
    for (SStrictCase const& c : aCases) {
        SCOPED_TRACE(c.pszName);
        // The old content shows that a refusal empties the output instead of leaving it as it was.
        TKtvString<char> strText = "left over";
        EXPECT_EQ(KtvJsonStringifyStrict(c.object, strText), c.bAccepted);
        EXPECT_EQ(strText, c.bAccepted ? KtvJsonStringify(c.object, false) : TKtvString<char>());
    }
    TKtvString<char> strText;
    // An empty object is accepted and gives {}, so with the strict writer it can be told apart
    // from a refusal, which gives false and an empty text.
    EXPECT_TRUE(KtvJsonStringifyStrict(CKtvObject(), strText));
    EXPECT_EQ(strText, "{}");
}

} // namespace
