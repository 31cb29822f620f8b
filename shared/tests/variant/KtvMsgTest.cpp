#include "shared/variant/KtvMsg.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Str = TKtvString<char>;

namespace
{

CKtvParameterSet MakeSet(std::vector<std::pair<char const*, char const*>> const& pairs)
{
    CKtvParameterSet set;
    for (auto const& [name, value] : pairs)
        set.AddParameter(name, value);
    return set;
}

} // namespace

TEST(KtvMsgTest, PackForms)
{
    CKtvParameterSet const set = MakeSet({{"b", "q&r"}, {"a", "x y"}});
    CKtvParameterSet const empty;
    struct {
        Str text;
        char const* expected;
    } cases[] = {
        {"", "(7?a=x%20y&b=q\\&r)"},
        {"", "(7)"},
        {"", "cmd?a=x%20y&b=q\\&r"},
        {"", "cmd"},
        {"keep:", "keep:a=x%20y&b=q\\&r"},
        {"keep:", "keep:"},
    };
    ktvmsg::Pack(7, set, cases[0].text);
    ktvmsg::Pack(7, empty, cases[1].text);
    ktvmsg::Pack(Str("cmd"), set, cases[2].text);
    ktvmsg::Pack(Str("cmd"), empty, cases[3].text);
    ktvmsg::Pack(set, cases[4].text);
    ktvmsg::Pack(empty, cases[5].text);
    for (auto const& c : cases)
        EXPECT_EQ(c.text, c.expected);
    EXPECT_EQ(ktvmsg::Pack(7), "(7)");
    EXPECT_EQ(ktvmsg::Pack(-3), "(-3)");
}

TEST(KtvMsgTest, EscapesEveryDelimiterButPercent)
{
    struct {
        char const* raw;
        char const* escaped;
    } const cases[] = {
        {"a b", "a%20b"},     {"a\\b", "a\\\\b"}, {"(x)", "\\(x\\)"}, {"?", "\\?"},
        {"k=v", "k\\=v"},     {"a&b", "a\\&b"},   {"50%", "50%"},     {"%20", "%20"},
        {" \\", "%20\\\\"},
    };
    for (auto const& c : cases) {
        EXPECT_EQ(ktvmsg::Escape(c.raw), c.escaped) << c.raw;
        Str packed;
        ktvmsg::Pack(MakeSet({{"n", c.raw}}), packed);
        EXPECT_EQ(packed, Str("n=") + c.escaped) << c.raw;
    }
    // Unescaping drops every backslash and turns each %20 into a blank, so it is not an exact inverse.
    EXPECT_EQ(ktvmsg::Unescape("a\\\\b%20c\\&"), "ab c&");
}

TEST(KtvMsgTest, PackHasNoLengthLimit)
{
    CKtvParameterSet set;
    std::string expected;
    for (int i = 0; i < 300; ++i) {
        char name[16];
        std::snprintf(name, sizeof(name), "name%03d", i);
        std::string const value(20, static_cast<char>('a' + i % 26));
        set.AddParameter(name, Str(value));
        expected += (i ? "&" : "") + std::string(name) + "=" + value;
    }
    Str packed;
    ktvmsg::Pack(set, packed);
    EXPECT_GT(packed.size(), 6000u);
    EXPECT_EQ(packed, expected);
}

TEST(KtvMsgTest, UnpackCommandMessages)
{
    struct {
        char const* text;
        bool ok;
        int command;
        std::vector<std::pair<char const*, char const*>> params;
    } const cases[] = {
        {"(12?a=1&b=x%20y)", true, 12, {{"a", "1"}, {"b", "x y"}}},
        {"(12)", false, 0, {}},
        {"(12?)", false, 0, {}},
        {"(12?a)", true, 12, {}},
        {"zz(3?k=v)tail", true, 3, {{"k", "v"}}},
        {"( -5?k=v)", true, -5, {{"k", "v"}}},
        {"(abc?k=v)", true, 0, {{"k", "v"}}},
        {"(99999999999?k=v)", true, 2147483647, {{"k", "v"}}},
        {"(1?a=1?b=2)", false, 0, {}},
        {"(1?a=1&a=2&bad&x=y=z)", true, 1, {{"a", "2"}}},
        {"(1?k=a\\&b)", true, 1, {{"k", "a"}}},
        {"(1?k=a\\\\b)", true, 1, {{"k", "ab"}}},
        {"1?k=v)", false, 0, {}},
        {"(1?k=v", false, 0, {}},
        {")(1?k=v", false, 0, {}},
        {"", false, 0, {}},
    };
    for (auto const& c : cases) {
        std::vector<ktvmsg::Pair> out(1);  // results are appended after what is there
        EXPECT_EQ(ktvmsg::Unpack(Str(c.text), out), c.ok) << c.text;
        if (!c.ok) {
            EXPECT_EQ(out.size(), 1u) << c.text;
            continue;
        }
        ASSERT_EQ(out.size(), 2u) << c.text;
        EXPECT_EQ(out[1].first, c.command) << c.text;
        EXPECT_EQ(out[1].second.GetParameters().size(), c.params.size()) << c.text;
        for (auto const& [name, value] : c.params) {
            Str got;
            EXPECT_TRUE(out[1].second.GetParameter(name, got)) << c.text << " " << name;
            EXPECT_EQ(got, value) << c.text << " " << name;
        }
    }
}

TEST(KtvMsgTest, UnpackPairListIntoSet)
{
    CKtvParameterSet set = MakeSet({{"keep", "1"}, {"b", "old"}});
    EXPECT_TRUE(ktvmsg::Unpack(Str("a=&b=2&k=v\\=w&x%20y=z%20z"), set));
    Str value;
    EXPECT_FALSE(set.GetParameter("a", value));  // an empty value leaves a single token
    ASSERT_TRUE(set.GetParameter("b", value));
    EXPECT_EQ(value, "2");
    ASSERT_TRUE(set.GetParameter("k", value));
    EXPECT_EQ(value, "v=w");
    ASSERT_TRUE(set.GetParameter("x%20y", value));  // names are not unescaped
    EXPECT_EQ(value, "z z");
    EXPECT_TRUE(set.GetParameter("keep", value));

    CKtvParameterSet untouched = MakeSet({{"only", "1"}});
    EXPECT_FALSE(ktvmsg::Unpack(Str(""), untouched));
    EXPECT_TRUE(ktvmsg::Unpack(Str("novalue"), untouched));
    EXPECT_EQ(untouched.GetParameters().size(), 1u);
}

TEST(KtvMsgTest, PackedSetReadsBack)
{
    CKtvParameterSet const original = MakeSet({{"user", "jo doe"}, {"lang", "en"}, {"empty_is_lost", ""}});
    Str packed;
    ktvmsg::Pack(original, packed);
    CKtvParameterSet back;
    ASSERT_TRUE(ktvmsg::Unpack(packed, back));
    EXPECT_EQ(back.GetParameters(), MakeSet({{"user", "jo doe"}, {"lang", "en"}}).GetParameters());

    std::vector<ktvmsg::Pair> pairs;
    Str message;
    ktvmsg::Pack(42, original, message);
    ASSERT_TRUE(ktvmsg::Unpack(message, pairs));
    ASSERT_EQ(pairs.size(), 1u);
    EXPECT_EQ(pairs[0].first, 42);
    EXPECT_EQ(pairs[0].second.GetParameters(), back.GetParameters());
}

TEST(KtvMsgTest, TokenizeEscapedStringStopsAtEscapedDelimiter)
{
    struct {
        char const* text;
        char const* delimiter;
        std::vector<Str> tokens;
    } const cases[] = {
        {"k=v\\=w", "=", {"k", "v\\=w"}},
        {"k\\=x=v", "=", {"k\\=x=v"}},
        {"=v", "=", {"=v"}},
        {"a=", "=", {"a"}},
        {"a==b", "=", {"a", "", "b"}},
        {"a::b::c", "::", {"a", "b", "c"}},
        {"", "=", {}},
        {"abc", "", {"abc"}},
        {"abc", nullptr, {"abc"}},
    };
    for (auto const& c : cases) {
        std::vector<Str> out{"pre"};
        EXPECT_EQ(ktvmsg::TokenizeEscapedString(Str(c.text), out, c.delimiter), static_cast<int>(c.tokens.size()))
            << c.text;
        out.erase(out.begin());
        EXPECT_EQ(out, c.tokens) << c.text;
    }
}
