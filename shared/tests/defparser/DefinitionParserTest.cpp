// The definition language and the JSON reader of CKtvDefinitionParser2: values, content, templates, repetition,
// key patterns, the operators, the error texts and the nesting and expansion limits.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "shared/variant/CKtvObject.h"
#include "shared/variant/CKtvVariant.h"
#include "shared/defparser/CKtvDefinitionParser2.h"
#include "shared/tests/support/CKtvScopedAppFolders.h"

using ktvdefparser::CKtvDefinitionParser2;
using ktvdefparser::CKtvDefParserException;
using Type = CKtvVariant::Type;

namespace {

// Parses with the explicit length form of the parser and hands the value back by copy or move, so
// it is used after the parser is gone. A false return only marks the test as failed; a parser
// exception leaves through the calling test.
CKtvVariant ParseText(std::string const& strText)
{
    CKtvDefinitionParser2 parser(strText.c_str(), static_cast<int>(strText.size()), {}, {});
    CKtvVariant value;
    EXPECT_TRUE(parser.ParseString(value));
    return value;
}

// Takes any single value as the document, so a test can pass a bare "0x1F", while ParseText
// expects root content made of keys.
CKtvVariant ParseJsonText(std::string const& strText)
{
    CKtvDefinitionParser2 parser(strText.c_str(), static_cast<int>(strText.size()), {}, {});
    CKtvVariant value;
    EXPECT_TRUE(parser.ParseJson(value));
    return value;
}

// The message of the error the text raises, or "no error".
std::string ErrorOf(std::string const& strText, bool bJson = false)
{
    // The return value of the parse is ignored below, so a reader that answers false without
    // throwing also counts as "no error".
    CKtvDefinitionParser2 parser(strText.c_str(), static_cast<int>(strText.size()), {}, {});
    CKtvVariant value;
    try {
        if (bJson)
            parser.ParseJson(value);
        else
            parser.ParseString(value);
    } catch (CKtvDefParserException const& e) {
        // Without a context argument the text carries neither file nor line, which lets the tables
        // below compare bare messages.
        return e.what();
    }
    return "no error";
}

CKtvVariant const& At(CKtvVariant const& value, char const* pszKey)
{
    CKtvVariant const* p = value.GetFromMap(pszKey);
    static CKtvVariant const s_missing(static_cast<void*>(nullptr));
    return p ? *p : s_missing;
}

// Has no fallback like the key form: what VectorAt answers is dereferenced unchecked. Tests that
// cannot be sure of the length assert GetSize() first.
CKtvVariant const& At(CKtvVariant const& value, int nIndex)
{
    return *value.VectorAt(nIndex);
}

// Nested(2, '[', ']', "1") gives "[[1]]"; with no inner text the innermost pair stays empty.
std::string Nested(int nDepth, char cOpen, char cClose, std::string const& strInner = "")
{
    return std::string(static_cast<size_t>(nDepth), cOpen) + strInner + std::string(static_cast<size_t>(nDepth), cClose);
}

// [*2* [*2* ... 1]]: each level shares the one below twice, so the full tree has 2^n leaves.
std::string Doubling(int nLevels)
{
    // Two levels give "[*2* [*2* 1]]", which stands for 4 leaves. The text grows by only 6
    // characters a level, so 40 levels take 241 characters and stand for 2^40 leaves.
    std::string str = "1";
    for (int i = 0; i < nLevels; ++i)
        str = "[*2* " + str + "]";
    return str;
}

} // namespace

// The one text mixes every way of parting entries: a comma, a semicolon, a line break, and a plain
// space as in "d: word e: null". The trailing comma in "[1, 2,]" adds no element, hence the size
// of 2, and both null and ? read as NONE.
TEST(DefinitionParserTest, RootContentWithOptionalSeparators)
{
    CKtvVariant v = ParseText("a: 1, b: \"x\"; c: [1, 2,]\nd: word e: null f: ? g: true h: -2.5");
    ASSERT_EQ(v.GetType(), Type::MAP);
    EXPECT_EQ(At(v, "a").GetType(), Type::INT64);
    EXPECT_EQ(At(v, "a").AsInt64(), 1);
    EXPECT_EQ(At(v, "b").AsString(), "x");
    ASSERT_EQ(At(v, "c").GetType(), Type::VECTOR);
    ASSERT_EQ(At(v, "c").GetSize(), 2u);
    EXPECT_EQ(At(At(v, "c"), 1).AsInt64(), 2);
    EXPECT_EQ(At(v, "d").AsString(), "word");
    EXPECT_EQ(At(v, "e").GetType(), Type::NONE);
    EXPECT_EQ(At(v, "f").GetType(), Type::NONE);
    EXPECT_EQ(At(v, "g").GetType(), Type::BOOL);
    EXPECT_TRUE(At(v, "g").AsBool());
    EXPECT_EQ(At(v, "h").GetType(), Type::DOUBLE);
    EXPECT_DOUBLE_EQ(At(v, "h").AsDouble(), -2.5);
}

// The notation picks the type, not the value: a point or an exponent makes a DOUBLE even for whole
// numbers such as 10.0 and 1e+5. A real too small to represent, 1e-400, quietly becomes 0, whereas
// the too large 1e400 is an error in ErrorsOfTheText.
TEST(DefinitionParserTest, ScalarLiterals)
{
    struct Case {
        char const* pszText;
        Type eType;
        double dValue;
    };
    Case const cases[] = {
        {"0x1F", Type::INT64, 31},
        {"007", Type::INT64, 7},
        {"-12", Type::INT64, -12},
        {"1e+5", Type::DOUBLE, 100000},
        {"1E-2", Type::DOUBLE, 0.01},
        {"10.0", Type::DOUBLE, 10},
        {"1e-400", Type::DOUBLE, 0},
    };
    for (Case const& c : cases) {
        CKtvVariant v = ParseJsonText(c.pszText);
        EXPECT_EQ(v.GetType(), c.eType) << c.pszText;
        // AsDouble also converts the INT64 cases, so one expected column serves both types; the
        // type check above keeps them apart.
        EXPECT_DOUBLE_EQ(v.AsDouble(), c.dValue) << c.pszText;
    }
    // Integer literals beyond 64 bits are clamped to the nearer end of the range instead of
    // wrapping or failing, in hexadecimal as well. Sums behave differently, see the end of the
    // Operators test.
    EXPECT_EQ(ParseJsonText("99999999999999999999").AsInt64(), INT64_MAX);
    EXPECT_EQ(ParseJsonText("-99999999999999999999").AsInt64(), INT64_MIN);
    EXPECT_EQ(ParseJsonText("0xFFFFFFFFFFFFFFFFFF").AsInt64(), INT64_MAX);
}

// Reading stops once the outer object closes, so the text after it raises no error. The raw string
// literal passes the backslashes on untouched, which leaves the escapes for the parser to decode.
TEST(DefinitionParserTest, JsonDocument)
{
    CKtvVariant v = ParseJsonText(R"({"tags": ["table", "ok"], "payLoad": {"n": 12, "r": 1.5e+3, "e": {},
        "list": [], "s": "a\"b\\c\n\u00e9", "t": true, "f": false, "z": null, "n": 13}} trailing text)");
    ASSERT_EQ(v.GetType(), Type::MAP);
    EXPECT_EQ(At(At(v, "tags"), 1).AsString(), "ok");
    CKtvVariant const& p = At(v, "payLoad");
    EXPECT_EQ(At(p, "n").GetType(), Type::INT64);
    EXPECT_EQ(At(p, "n").AsInt64(), 13); // a repeated member keeps the last value
    EXPECT_EQ(At(p, "r").GetType(), Type::DOUBLE);
    EXPECT_DOUBLE_EQ(At(p, "r").AsDouble(), 1500);
    EXPECT_EQ(At(p, "e").GetType(), Type::MAP);
    EXPECT_EQ(At(p, "list").GetType(), Type::VECTOR);
    EXPECT_EQ(At(p, "s").AsString(), "a\"b\\c\n\xC3\xA9");
    EXPECT_TRUE(At(p, "t").AsBool());
    EXPECT_FALSE(At(p, "f").AsBool());
    EXPECT_EQ(At(p, "f").GetType(), Type::BOOL);
    EXPECT_EQ(At(p, "z").GetType(), Type::NONE);
    // A null member is stored under its key; it is not the same as an absent one.
    EXPECT_TRUE(p.KeyExists("z"));
}

// Covers what strict JSON forbids: both comment styles, unquoted keys and words, a trailing comma,
// repeated separators and ? for null.
TEST(DefinitionParserTest, JsonExtensions)
{
    CKtvVariant v = ParseJsonText("{ /* note */ key: word, x: [1, 2,] ;; // end\n \"k\": ? }");
    EXPECT_EQ(At(v, "key").AsString(), "word");
    EXPECT_EQ(At(v, "k").GetType(), Type::NONE);
    EXPECT_EQ(ParseJsonText("[true]").GetSize(), 1u);
    // At answers a reference into the temporary, which lives until the end of this statement;
    // binding it to a name for later use would leave it dangling.
    EXPECT_EQ(At(ParseJsonText("[null,false]"), 1).GetType(), Type::BOOL);
    // A bare word ends before the bracket that closes its vector.
    CKtvVariant const words = ParseJsonText("{list: [one, two], nested: [[x]], key[0]: y}");
    ASSERT_EQ(At(words, "list").GetSize(), 2u);
    EXPECT_EQ(At(At(words, "list"), 1).AsString(), "two");
    EXPECT_EQ(At(At(At(words, "nested"), 0), 0).AsString(), "x");
    // Brackets inside a bare key are part of the name: key[0] is one plain key and does not index
    // anything.
    EXPECT_EQ(At(words, "key[0]").AsString(), "y");
}

TEST(DefinitionParserTest, TheTextLengthIsAlwaysHonoured)
{
    // Buffers without a terminating zero, sized exactly, so that a read past the length is a fault under ASan.
    auto const Buffer = [](std::string const& strText) { return std::vector<char>(strText.begin(), strText.end()); };
    std::vector<char> const json = Buffer("[1, 2] tail");
    // Six characters cover exactly "[1, 2]", so the closing bracket is the last one the parser may
    // touch.
    CKtvDefinitionParser2 prefix(json.data(), 6, {}, {});
    CKtvVariant value;
    ASSERT_TRUE(prefix.ParseJson(value));
    EXPECT_EQ(value.GetSize(), 2u);

    // A length of 0 is an empty text, whatever follows it in memory.
    std::vector<char> const one = Buffer("1");
    // The buffer does hold a valid value, so a reader that ignored the length would succeed here
    // instead of throwing.
    CKtvDefinitionParser2 empty(one.data(), 0, {}, {});
    EXPECT_THROW(empty.ParseJson(value), CKtvDefParserException);
    std::string const strRoot = "a: 1";
    CKtvDefinitionParser2 emptyRoot(strRoot.c_str(), 0, {}, {});
    CKtvVariant root;
    // Empty root content is valid and gives no entries, unlike JSON, which needs a value.
    ASSERT_TRUE(emptyRoot.ParseString(root));
    EXPECT_EQ(root.GetSize(), 0u);
    EXPECT_TRUE(emptyRoot.IsCompleted());

    // A zero byte inside the length is read like any other character.
    std::string const strWithZero("a: 1\0b: 2", 10);
    // The count of 10 takes in the inner zero and also the terminating zero of the literal: 4
    // characters, a zero, 4 characters, a zero. Without a count the string would stop after "a:
    // 1".
    CKtvDefinitionParser2 zero(strWithZero.c_str(), static_cast<int>(strWithZero.size()), {}, {});
    // If the zero ended the text, "a: 1" would parse without complaint; the exception is the proof
    // that it was read.
    EXPECT_THROW(zero.ParseString(root), CKtvDefParserException);
}

// A template may stand as a whole value or be spread into a map, where a later key wins: item2
// takes h: 20 from the template and then replaces it by 30. Definitions leave no entry in the
// result.
TEST(DefinitionParserTest, TemplatesAreDeepCopies)
{
    CKtvVariant v = ParseText("<base>: {w: 10, h: 20}\nitem: <base>\nitem2: {<base>, h: 30}\nitem3: <base>");
    EXPECT_EQ(At(At(v, "item"), "w").AsInt64(), 10);
    EXPECT_EQ(At(At(v, "item"), "h").AsInt64(), 20);
    EXPECT_EQ(At(At(v, "item2"), "w").AsInt64(), 10);
    EXPECT_EQ(At(At(v, "item2"), "h").AsInt64(), 30);
    // Compares addresses, not values: equal nodes would mean that changing one item also changes
    // the other.
    EXPECT_NE(At(v, "item").GetFromMap("w"), At(v, "item3").GetFromMap("w"));
    EXPECT_FALSE(v.KeyExists("base"));
}

// Inside a vector a map template becomes one element, while a vector template is spliced in
// element by element: <rows: b: 3> puts two elements into w, and each receives b. On a scalar
// template the extra data has no effect, so <s: y: 1> is still 5.
TEST(DefinitionParserTest, VectorTemplates)
{
    CKtvVariant v = ParseText("<row>: {k: 0}\n<rows>: [{a: 1}, {a: 2}]\n<s>: 5\n"
                              "v: [<row: v: 1>, <row>]\nw: [<rows: b: 3>]\nx: [<s>, <s: y: 1>]");
    CKtvVariant const& vv = At(v, "v");
    ASSERT_EQ(vv.GetSize(), 2u);
    EXPECT_EQ(At(At(vv, 0), "k").AsInt64(), 0);
    EXPECT_EQ(At(At(vv, 0), "v").AsInt64(), 1);
    // Only k is there: the v: 1 given to the first use must not reach the template or later uses.
    EXPECT_EQ(At(vv, 1).GetSize(), 1u);
    CKtvVariant const& w = At(v, "w");
    ASSERT_EQ(w.GetSize(), 2u);
    EXPECT_EQ(At(At(w, 1), "a").AsInt64(), 2);
    EXPECT_EQ(At(At(w, 1), "b").AsInt64(), 3);
    CKtvVariant const& x = At(v, "x");
    ASSERT_EQ(x.GetSize(), 2u);
    EXPECT_EQ(At(x, 1).AsInt64(), 5);
}

// A count applies to the one value after it, so "[1, *2* x, 2]" has 1 + 2 + 1 = 4 elements, and a
// count of 0 leaves the vector empty.
TEST(DefinitionParserTest, RepetitionCopiesHaveTheirOwnElements)
{
    CKtvVariant v = ParseText("v: [*3* {n: 1}], e: [*0* 5], c: [1, *2* x, 2]");
    CKtvVariant const& vec = At(v, "v");
    ASSERT_EQ(vec.GetSize(), 3u);
    // Both the elements and the nodes inside them must differ in address; a copy of the outer
    // level alone would pass the first check and fail the second.
    EXPECT_NE(vec.VectorAt(0), vec.VectorAt(2));
    EXPECT_NE(vec.VectorAt(0)->GetFromMap("n"), vec.VectorAt(2)->GetFromMap("n"));
    EXPECT_EQ(At(At(vec, 2), "n").AsInt64(), 1);
    EXPECT_EQ(At(v, "e").GetSize(), 0u);
    EXPECT_EQ(At(v, "c").GetSize(), 4u);
    EXPECT_EQ(At(At(v, "c"), 2).AsString(), "x");
}

// What one operator writes into its result must never show through another copy or the operand it came from.
TEST(DefinitionParserTest, OperatorsWriteOnlyIntoTheirOwnResult)
{
    struct Case {
        char const* pszText;
        char const* pszKey;
        std::vector<int64_t> vecFirsts; // the first element of each element of the vector under the key
    };
    // Addition pairs elements by position, and those without a partner stay as they are. In the
    // first case [[1], [1]] + [[5]] gives [[6], [1]]; if the repeated elements shared storage, the
    // second would read 6 too. Operators run from left to right: the third case first joins to
    // [[1], [1], [7]] and then adds 1, 2 and 3, which gives 2, 3 and 10.
    Case const cases[] = {
        {"a: [*2*[1]] + [[5]]", "a", {6, 1}},
        {"a: [*3*[1]] + [[0], [5]]", "a", {1, 6, 1}},
        {"a: [*2*[1]] . [[7]] + [[1], [2], [3]]", "a", {2, 3, 10}},
        {"<t>: [[1]]\na: [<t>] . [<t>] + [[4]]", "a", {5, 1}},
        {"a: [[1]] . [*2*[2]] + [[0], [0], [9]]", "a", {1, 2, 11}},
    };
    for (Case const& c : cases) {
        // Run first so that a parse error is reported as its message and stops the test, before
        // ParseText would let it escape as an exception.
        ASSERT_EQ(ErrorOf(c.pszText), "no error") << c.pszText;
        CKtvVariant const v = ParseText(c.pszText);
        CKtvVariant const& vec = At(v, c.pszKey);
        ASSERT_EQ(vec.GetSize(), c.vecFirsts.size()) << c.pszText;
        for (size_t i = 0; i < c.vecFirsts.size(); ++i)
            EXPECT_EQ(At(At(vec, static_cast<int>(i)), 0).AsInt64(), c.vecFirsts[i]) << c.pszText << " at " << i;
    }
    // Extra data given to a vector template is concatenated into every copy: each copy gets its own.
    CKtvVariant v = ParseText("<t>: [{k: 1}, {k: 2}]\na: [<t: m: [2]>] + [{m: [3]}]");
    // Both copies start with m: [2]. The right side has a single element, so only the first copy
    // becomes 2 + 3 = 5; a 5 in the second would reveal a shared m.
    CKtvVariant const& a = At(v, "a");
    ASSERT_EQ(a.GetSize(), 2u);
    EXPECT_EQ(At(At(At(a, 0), "m"), 0).AsInt64(), 5);
    EXPECT_EQ(At(At(At(a, 1), "m"), 0).AsInt64(), 2);
}

// The dot joins two vectors or merges two maps, while plus works through maps by key and vectors
// by position. For c, a becomes 1 + 2 = 3, b becomes [1 + 10, 20], and the key c, present only on
// the right, is taken over.
TEST(DefinitionParserTest, Operators)
{
    CKtvVariant v = ParseText("a: [1, 2] . [3]\nb: {a: 1} . {b: 2}\n"
                              "c: {a: 1, b: [1]} + {a: 2, b: [10, 20], c: 3}\n"
                              "d: 1 + 2.5, e: 2.5 + 1, f: \"ab\" + \"cd\", g: true + false\n"
                              "i: 1 + 2 + 3, j: [1] + {k: 2}");
    ASSERT_EQ(At(v, "a").GetSize(), 3u);
    EXPECT_EQ(At(At(v, "a"), 2).AsInt64(), 3);
    EXPECT_EQ(At(At(v, "b"), "b").AsInt64(), 2);
    CKtvVariant const& c = At(v, "c");
    EXPECT_EQ(At(c, "a").AsInt64(), 3);
    ASSERT_EQ(At(c, "b").GetSize(), 2u);
    EXPECT_EQ(At(At(c, "b"), 0).AsInt64(), 11);
    EXPECT_EQ(At(At(c, "b"), 1).AsInt64(), 20);
    EXPECT_EQ(At(c, "c").AsInt64(), 3);
    // The left operand decides the type of a mixed sum: 1 + 2.5 is the integer 3 with the fraction
    // dropped, while 2.5 + 1 stays 3.5. Swapping operands therefore changes the result.
    EXPECT_EQ(At(v, "d").GetType(), Type::INT64);
    EXPECT_EQ(At(v, "d").AsInt64(), 3);
    EXPECT_EQ(At(v, "e").GetType(), Type::DOUBLE);
    EXPECT_DOUBLE_EQ(At(v, "e").AsDouble(), 3.5);
    EXPECT_EQ(At(v, "f").AsString(), "abcd");
    EXPECT_TRUE(At(v, "g").AsBool());
    EXPECT_EQ(At(v, "i").AsInt64(), 6);
    // A vector plus a map raises no error, unlike a number plus a string.
    EXPECT_EQ(At(v, "j").GetSize(), 1u);
    // Here the literal fits exactly and the sum wraps round to the minimum; it is not clamped as
    // an oversized literal is.
    EXPECT_EQ(ParseText("x: 9223372036854775807 + 1").GetFromMap("x")->AsInt64(), INT64_MIN);
}

TEST(DefinitionParserTest, ExtraDataKeysArePatternsOfTheCopy)
{
    // Content applies a pattern to its own map at once; template data keeps the key and the copy applies it.
    CKtvVariant v = ParseText("<t>: {m: {x: 1, y: 2}}\nh: [<t: \"m\\\\x\": 5, z: 0>]");
    // The four backslashes in the source are two in the text and, after the parser's own
    // unescaping, one in the key: m\x. It reaches x inside the copied m and leaves y alone.
    CKtvVariant const& h = At(At(v, "h"), 0);
    EXPECT_EQ(At(At(h, "m"), "x").AsInt64(), 5);
    EXPECT_EQ(At(At(h, "m"), "y").AsInt64(), 2);
    EXPECT_EQ(At(h, "z").AsInt64(), 0);
    // The pattern must be used up by the copy and not remain as a member with a backslash in its
    // name.
    EXPECT_FALSE(h.KeyExists("m\\x"));
}

// A backslash parts a key into steps: a step into a map is a key, a step into a vector a
// zero-based index, so list\2\name changes the third element. The last step may create a new key,
// as m\new does, but the steps before it must exist; ErrorsOfTheText holds the failures.
TEST(DefinitionParserTest, KeyPatterns)
{
    CKtvVariant v = ParseText("m: {x: 1}\n\"m\\\\x\": 5\nlist: [{name: a}, {name: b}, {name: c}]\n"
                              "\"list\\\\2\\\\name\": z\n\"m\\\\new\": 7\n\"plain\\\\\": 1");
    EXPECT_EQ(At(At(v, "m"), "x").AsInt64(), 5);
    EXPECT_EQ(At(At(v, "m"), "new").AsInt64(), 7);
    EXPECT_EQ(At(At(At(v, "list"), 2), "name").AsString(), "z");
    EXPECT_EQ(At(At(At(v, "list"), 1), "name").AsString(), "b");
    EXPECT_TRUE(v.KeyExists("plain\\")); // one part only: a plain key
}

// Messages are compared in full, punctuation included, so rewording one in the parser means
// changing its row here.
TEST(DefinitionParserTest, ErrorsOfTheText)
{
    struct Case {
        std::string strText;
        std::string strMessage;
        bool bJson;
    };
    // The flag picks the reader, as the two differ: empty text fails as JSON but is valid root
    // content. Some rows mark the edge of something accepted elsewhere: a semicolon parts map
    // entries but not vector elements, templates can be defined at the root but not in a nested
    // map, and a pattern may add a last key but not pass through a missing one.
    Case const cases[] = {
        {"", "Illegal object value ''", true},
        {".5", "Illegal integer '.5'", true},
        {"0x", "Illegal integer '0x'", true},
        {"1e400", "Illegal real '1e400'", true},
        {"{", "Unexpected EOF. Expected closing parenthes '}'", true},
        {"[1, 2}", "Wrong closing parentheses! Expecting '}', but got ']'", true},
        {"{a: 1]", "Wrong closing parentheses! Expecting ']', but got '}'", true},
        {"[1 2]", "Expecting ',' symbol, but got '2'", true},
        {"[1; 2]", "Expecting `,' in vector, but got `;'", true},
        {"{\"a\" 1}", "Expecting ':' symbol, but got '1'", true},
        {"{\"a\":", "Illegal object value ''", true},
        {"{[: 1}", "Expecting object key (string), but got '['", true},
        {"[,]", "Illegal object value ','", true},
        {"a: 1 }", "Unexpected closing parenthes '}'", false},
        {"a: [1", "Unexpected EOF. Expected closing parenthes ']'", false},
        {"x: {<t>: 1}", "Template definitions allowed in the Root content only.", false},
        {"<t>: null", "Incorrect object definition at template 't'", false},
        {"x: <t>", "Template '<t>' does not exist", false},
        {"x: {<t>}", "Template '<t>' does not exist", false},
        {"<t>: 5\nx: {<t>}", "NOT IMPLEMENTED! TBD", false},
        {"x: [<t>]", "Vector template '<t>' does not exist", false},
        {"<t>: {a: 1}\nx: [<t: >]", "Incorrect additional data definition at template 't'", false},
        {"<t>: [1]\nx: [<t: a: 1>]", "Call of ConcatObjects is supported for map and vectors only", false},
        {"x: [*a* 5]", "Repetition number is not integer", false},
        {"x: [*-1* 5]", "Repetition number can not be negative", false},
        {"x: 5 . 6", "Call of ConcatObjects is supported for map and vectors only", false},
        {"x: [1] . {a: 1}", "Call of ConcatObjects requires both arguments to be of same type", false},
        {"x: 1 + \"a\"", "Call of AddObjects requires both arguments to be of same type", false},
        {"x: {a: 1} + {a: \"b\"}", "Call of AddObjects requires both arguments to be of same type", false},
        {"\"m\\\\x\": 1", "Illegal key 'm' in pattern 'm\\x'", false},
        {"l: [1]\n\"l\\\\a\\\\b\": 1", "Illegal integer 'a' for vect index in pattern 'l\\a\\b'", false},
        {"l: [1]\n\"l\\\\9\": 1", "Illegal vector index '9' in pattern 'l\\9'", false},
        {"s: 1\n\"s\\\\a\": 2", "Unsupported object type by element'a' in pattern 's\\a'", false},
        {"<t>: {a: 1}\nx: [<t: \"b\\\\c\": 1>]", "Illegal key 'b' in pattern 'b\\c'", false},
        {"<y>: {a: 1}\nx: [<y", "Expecting '>' symbol, but got EOF", false},
    };
    for (Case const& c : cases)
        EXPECT_EQ(ErrorOf(c.strText, c.bJson), c.strMessage) << c.strText;
}

// The stray brace stands on the third line of the text, so lines count from 1 and the position is
// that of the offending character, not of the vector's start.
TEST(DefinitionParserTest, ErrorNamesSourceAndLine)
{
    std::string const strText = "a: 1\nb: [1,\n  2}\n";
    CKtvDefinitionParser2 parser(strText.c_str(), static_cast<int>(strText.size()), {}, {});
    CKtvVariant value;
    try {
        parser.ParseString(value);
        FAIL() << "no error";
    } catch (CKtvDefParserException const& e) {
        // The exception is resolved against the parser's context, so the parser must still exist
        // when the source is to be named.
        EXPECT_EQ(e.GetLine(parser.GetObjectContext()), 3);
        EXPECT_EQ(e.GetFilename(parser.GetObjectContext()), "");
        EXPECT_EQ(e.what(parser.GetObjectContext()),
                  "Wrong closing parentheses! Expecting '}', but got ']' in file '' in line 3");
        // With an empty context the file part is left out and the line remains.
        EXPECT_EQ(e.what(ktvdefparser::SParserObjectContext()),
                  "Wrong closing parentheses! Expecting '}', but got ']' in line 3");
    }
}

TEST(DefinitionParserTest, NestingLimit)
{
    // The limit itself follows the parser's constant, but the message and the depths 400, 510 and
    // 511 below are written for 512; changing the constant means adjusting them as well.
    int const nMax = CKtvDefinitionParser2::ms_nMaxNestingDepth;
    std::string const strNested = "Nesting is deeper than 512 levels";
    EXPECT_EQ(ParseJsonText(Nested(nMax, '[', ']')).GetType(), Type::VECTOR);
    EXPECT_EQ(ErrorOf(Nested(nMax + 1, '[', ']'), true), strNested);
    EXPECT_EQ(ErrorOf(Nested(100000, '[', ']'), true), strNested);
    // This fails at the second brace, where a key is due, before depth matters. The loop below
    // therefore builds objects with keys to reach the limit through maps.
    EXPECT_EQ(ErrorOf(Nested(100000, '{', '}'), true), "Expecting object key (string), but got '{'");
    std::string strObjects;
    for (int i = 0; i < 100000; ++i)
        strObjects += "{\"a\":";
    // The objects are never closed, yet the depth error comes first, because it is raised on the
    // way in.
    EXPECT_EQ(ErrorOf(strObjects, true), strNested);
    // The root map does not count: a full 512 levels may still hang below a root key.
    EXPECT_EQ(ParseText("a: " + Nested(nMax, '[', ']')).GetType(), Type::MAP);

    // Templates, key patterns and operators must not build values deeper than the texts could.
    std::string const strDeep = Nested(400, '[', ']');
    // The template's 400 levels and the 200 around it make 600, though each text alone is within
    // the limit. The last check of this test allows 400 + 100 = 500.
    EXPECT_EQ(ErrorOf("<a>: " + strDeep + "\nx: " + Nested(200, '[', ']', "<a>")), strNested);
    EXPECT_EQ(ErrorOf("<a>: " + strDeep + "\nx: " + Nested(200, '[', ']', "<a>, 1")), strNested);
    EXPECT_EQ(ErrorOf("<a>: {v: " + strDeep + "}\nx: " + Nested(200, '[', ']', "<a>")), strNested);
    // One level past the limit: m is level 1, k level 2, and the 511 brackets below reach 513.
    EXPECT_EQ(ErrorOf("m: {k: {}}\n\"m\\\\k\\\\z\": " + Nested(511, '[', ']')), strNested);
    // Again 513: the vector, the template copy and its a are three levels, plus 510.
    EXPECT_EQ(ErrorOf("<t>: {a: {}}\nx: [<t: \"a\\\\b\": " + Nested(510, '[', ']') + ">]"), strNested);
    EXPECT_EQ(ParseText("<a>: " + strDeep + "\nx: " + Nested(100, '[', ']', "<a>")).GetType(), Type::MAP);
}

TEST(DefinitionParserTest, ExpansionLimit)
{
    std::string const strLimit = "Templates, repetition and operators create more than 1048576 values";
    // Modest expansion is fine.
    CKtvVariant v = ParseText("<a>: [*1000* 1]\nb: [*500* <a>]");
    // 500 copies of 1000 elements are about half a million values, below the limit of 1048576.
    EXPECT_EQ(At(v, "b").GetSize(), 500u);
    struct Case {
        std::string strText;
    };
    std::string const strLong(1000, 'x');
    // Each row passes the limit by a product, not by its own length: 5000 copies of 1000 elements
    // make 5 million values, and five nested counts of 64 make 2^30. The row with the long string
    // creates only 100000 elements, so the size of a string must weigh in as well as the number of
    // values.
    Case const cases[] = {
        {"x: [*2000000000* 1]"},
        {"<a>: [*1000* 1]\nb: [*5000* <a>]"},
        {"<s>: \"" + strLong + "\"\nv: [*100000* <s>]"},
        // Each level doubles what the one above shares; copying or adding walks the whole tree.
        {"<t>: " + Doubling(40) + "\nv: <t>"},
        {"v: " + Doubling(40) + " + " + Doubling(40)},
        {"<a>: [*1000* 1]\nv: [*1000* <a> . <a>]"},
        // Nested repetitions: each level multiplies the whole tree below it.
        {"a: [*1000*[[*100000*1]]]"},
        {"a: [*64*[*64*[*64*[*64*[*64*[1]]]]]]"},
        {"a: [*2000*[1]] . [*2000*[[*1000*1]]]"},
        {"a: [[1]] + [*2000*[[*1000*1]]]"},
        {"<t>: [*1000* {k: 1}]\nu: [<t: m: [*2000* 1]>]"},
    };
    for (Case const& c : cases)
        EXPECT_EQ(ErrorOf(c.strText), strLimit) << c.strText.substr(0, 80);
    // The reader of server answers takes the same extensions: 33 bytes must not ask for billions of nodes.
    EXPECT_EQ(ErrorOf("[*64*[*64*[*64*[*64*[*64*[1]]]]]]", true), strLimit);
    // 1000 times 100000 elements; the inner vector alone would stay within the limit.
    EXPECT_EQ(ErrorOf("{\"a\": [*1000*[[*100000*1]]]}", true), strLimit);
}

TEST(DefinitionParserTest, ParseIntoObjects)
{
    // Declared first so that it outlives the parsers: the app:/ paths below are read from the
    // folder it provides.
    CKtvScopedAppFolders folders;
    CKtvScopedAppFolders::WriteFile(folders.AppFolder() + "data/a.json", "{\"b\": 2, \"a\": {\"c\": [1]}}");
    CKtvScopedAppFolders::WriteFile(folders.AppFolder() + "data/list.json", "[1, 2]");

    CKtvDefinitionParser2 parser("app:/data/a.json", TKtvString<char>(), TKtvString<char>());
    CKtvObject object;
    // Set beforehand to show that parsing replaces the contents: the size of 2 below counts only b
    // and a.
    object.SetParameter("old", 1);
    ASSERT_TRUE(parser.ParseJson(object));
    EXPECT_EQ(object.GetParameters().size(), 2u);
    int nB = 0;
    EXPECT_TRUE(object.GetParameter("b", nB));
    EXPECT_EQ(nB, 2);
    CKtvObject child;
    // A map member becomes a child object and is fetched by GetChild, not as a plain parameter.
    EXPECT_TRUE(object.GetChild("a", child));
    EXPECT_EQ(parser.GetObjectContext().size(), 1u);
    EXPECT_EQ(parser.GetObjectContext()[0], "app:/data/a.json");

    CKtvDefinitionParser2 listParser("app:/data/list.json", TKtvString<char>(), TKtvString<char>());
    // An object can only be filled from a map, so a vector at the root is an error even though the
    // JSON is valid.
    EXPECT_THROW(listParser.ParseJson(object), CKtvDefParserException);

    CKtvDefinitionParser2 missing("app:/data/none.json", TKtvString<char>(), TKtvString<char>());
    CKtvVariant value;
    try {
        missing.ParseJson(value);
        FAIL() << "no error";
    } catch (CKtvDefParserException const& e) {
        EXPECT_EQ(std::string(e.what()), "app:/data/none.json does not exist");
        // The failure happens before any text is read, so there is no line and -1 stands for that.
        EXPECT_EQ(e.GetLine(), -1);
    }

    // A file parser opens no source for the definition language.
    CKtvDefinitionParser2 fileParser("app:/data/a.json", TKtvString<char>(), TKtvString<char>());
    // This is reported by the return value, not by an exception, so callers have to check it.
    EXPECT_FALSE(fileParser.ParseString(value));

    std::string const strText = "x: 1, y: {z: 2}";
    CKtvDefinitionParser2 textParser(strText.c_str(), static_cast<int>(strText.size()), {}, {});
    CKtvObject fromText;
    fromText.SetParameter("old", 1);
    ASSERT_TRUE(textParser.ParseString(fromText));
    EXPECT_EQ(fromText.GetParameters().size(), 2u);
    EXPECT_TRUE(fromText.GetChild("y", child));
}

TEST(DefinitionParserTest, ParseBinaryDefinitions)
{
    CKtvScopedAppFolders folders;
    // One parameter "a" holding the INT 7 in the binary object form.
    std::string const strFile("\x02\x01\x01\x00\x00\x00\x01\x00\x00\x00" "a" "\x01\x01\x04\x00\x00\x00\x07\x00\x00\x00",
                              21);
    // The content contains zero bytes, hence its explicit length of 21. The letter a stands in a
    // literal of its own because the hex escape before it would otherwise swallow it as another
    // digit.
    CKtvScopedAppFolders::WriteFile(folders.AppFolder() + "assets/m.rdf.bin", strFile);
    CKtvScopedAppFolders::WriteFile(folders.AppFolder() + "assets/empty.rdf.bin", std::string("\x02\x01\0\0\0\0", 6));

    CKtvObject object;
    CKtvDefinitionParser2 parser("app:/assets/m.rdf.bin", TKtvString<char>(), TKtvString<char>());
    ASSERT_TRUE(parser.Parse(object));
    int nValue = 0;
    EXPECT_TRUE(object.GetParameter("a", nValue));
    EXPECT_EQ(nValue, 7);

    CKtvObject other;
    // A file without parameters, a missing file and a parser without a name all answer false; none
    // of them throws, unlike ParseJson on a missing file.
    EXPECT_FALSE(CKtvDefinitionParser2("app:/assets/empty.rdf.bin", TKtvString<char>(), TKtvString<char>()).Parse(other));
    EXPECT_FALSE(CKtvDefinitionParser2("app:/assets/none.rdf.bin", TKtvString<char>(), TKtvString<char>()).Parse(other));
    EXPECT_FALSE(CKtvDefinitionParser2(TKtvString<char>(), TKtvString<char>(), TKtvString<char>()).Parse(other));
}
