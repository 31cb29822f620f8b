/*
 * Compares string operations, tag replacement, case mapping and the UTF-8 conversions with literal
 * results, most of them held in tables that a loop walks through. UTF-8 to wide and the code point
 * prefix are also checked against slow reference code, on random texts from a fixed seed, so a
 * failing text comes up again in the next run. NullText supplies the null arguments that the
 * compiler must not see through. The tests share no state and can run in any order.
 */
#include "shared/text/TKtvString.h"
#include "shared/text/KtvUtf8Prefix.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

using Str = TKtvString<char>;
using WStr = TKtvString<wchar_t>;

namespace {

// Gives the tests a null that is read at run time. A literal null could be diagnosed or folded by
// the compiler before the called code ever sees it.
char const* NullText()
{
    // The volatile belongs to the pointer and not to the characters, so each call has to load it
    // again.
    static char const* volatile s_p = nullptr;
    return s_p;
}

// UTF-8 to wide one character at a time, appended as decoded: the reference the whole-text conversion is held to.
WStr WideByCharacter(std::string const& str)
{
    // An empty result stands for invalid input as well as for an empty text. One bad sequence
    // discards everything decoded before it.
    WStr out;
    for (size_t i = 0; i < str.size();) {
        uint32_t const b0 = static_cast<unsigned char>(str[i]);
        // Number of continuation bytes the lead byte asks for: 0xC3 gives 1, 0xE2 gives 2. The
        // final 3 also catches bytes that cannot lead a sequence, which the next check rejects.
        size_t const extra = b0 < 0x80 ? 0 : b0 >= 0xC2 && b0 <= 0xDF ? 1 : b0 >= 0xE0 && b0 <= 0xEF ? 2 : 3;
        // 0x80 to 0xBF are continuation bytes, 0xC0 and 0xC1 could only begin overlong forms, and
        // leads above 0xF4 would pass U+10FFFF.
        if (b0 >= 0x80 && (b0 < 0xC2 || b0 > 0xF4))
            return {};
        // The lead and its continuation bytes must all be present, or the loop below would read
        // past the end. For "ab\xe2\x82" two bytes remain at i = 2 while extra is 2, so the text
        // is refused.
        if (str.size() - i <= extra)
            return {};
        // The shift leaves just the payload bits of the lead: with extra = 2 the mask is 0x7F >> 3
        // = 0x0F, and 0xE2 becomes 2.
        uint32_t cp = extra == 0 ? b0 : b0 & (0x7F >> (extra + 1));
        for (size_t k = 1; k <= extra; ++k) {
            uint32_t const b = static_cast<unsigned char>(str[i + k]);
            if ((b & 0xC0) != 0x80)
                return {};
            // Each continuation byte adds six bits: E2 82 AC goes 2, then 0x82, then 0x20AC.
            cp = (cp << 6) | (b & 0x3F);
        }
        // Smallest value that needs this many bytes. E0 80 AF decodes to 0x2F, which is below
        // 0x800 and therefore overlong.
        uint32_t const minimum = extra == 0 ? 0 : extra == 1 ? 0x80 : extra == 2 ? 0x800 : 0x10000;
        if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return {};
        // One wchar_t holds one code point, so this relies on a wchar_t wider than 16 bits, as on
        // Linux.
        out.push_back(static_cast<wchar_t>(cp));
        i += extra + 1;
    }
    return out;
}

} // namespace

TEST(TKtvStringTest, IsAStandardStringWithVirtualDestructor)
{
    static_assert(std::has_virtual_destructor_v<Str>);
    // The class may add nothing but the virtual table pointer to std::string. A new data member
    // would break this line.
    static_assert(sizeof(Str) == sizeof(std::string) + sizeof(void*));
    std::unique_ptr<Str> p = std::make_unique<Str>("abc");
    std::string const& base = *p;
    EXPECT_EQ(base, "abc");
    // Copy initialisation needs a conversion from std::string that is not explicit.
    Str fromStd = std::string("xyz");
    EXPECT_EQ(fromStd, "xyz");
    // Null counts as an empty text both here and in the assignment below, whereas a plain
    // std::string has undefined behaviour for it.
    EXPECT_EQ(Str(NullText()), "");
    Str assigned("x");
    assigned = NullText();
    EXPECT_TRUE(assigned.empty());
    EXPECT_EQ(Str(std::string("hello"), 1, 3), "ell");
    // A start equal to the size would still be valid. Position 3 in a text of two characters is
    // past that and throws.
    EXPECT_THROW(Str(std::string("ab"), 3, 1), std::out_of_range);
}

TEST(TKtvStringTest, Tokenize)
{
    // A separator ends a token, even an empty one, but text after the last separator makes a token
    // only if there is some. So "::" gives two empty tokens and "a:" gives one token, not two.
    struct {
        char const* text;
        std::vector<std::string> tokens;
    } const cases[] = {
        {"a::b", {"a", "", "b"}}, {"a:", {"a"}},  {":a", {"", "a"}},         {"::", {"", ""}},
        {"", {}},                 {"abc", {"abc"}}, {"cache:app:/x", {"cache", "app", "/x"}},
    };
    for (auto const& c : cases) {
        // Tokenize appends to the vector and returns the number of tokens added, so the earlier
        // element stays first and the size is one more than the result.
        std::vector<Str> vec{Str("keep")};
        int n = Str(c.text).Tokenize(vec, ':');
        ASSERT_EQ(n, static_cast<int>(c.tokens.size())) << c.text;
        ASSERT_EQ(vec.size(), c.tokens.size() + 1) << c.text;
        EXPECT_EQ(vec[0], "keep");
        for (size_t i = 0; i < c.tokens.size(); ++i)
            EXPECT_EQ(vec[i + 1], c.tokens[i]) << c.text;
    }
    std::vector<Str> vec;
    // With a string argument each of its characters separates on its own; the two are not matched
    // as a pair.
    EXPECT_EQ(Str("a,b;c").Tokenize(vec, ",;"), 3);
    EXPECT_EQ(vec.back(), "c");
}

TEST(TKtvStringTest, Split)
{
    Str left("old"), right("old");
    Str text("key=value");
    // The character at the given index goes to neither side.
    ASSERT_TRUE(text.Split(left, right, text.find('=')));
    EXPECT_EQ(left, "key");
    EXPECT_EQ(right, "value");
    // The last valid index is 8. The final 'e' is dropped as the separator and the right side
    // becomes empty, replacing its former value.
    ASSERT_TRUE(text.Split(left, right, text.size() - 1));
    EXPECT_EQ(left, "key=valu");
    EXPECT_EQ(right, "");
    // An index equal to the size has no character to split at, so it fails just like npos from a
    // find without a match.
    EXPECT_FALSE(text.Split(left, right, text.size()));
    EXPECT_FALSE(text.Split(left, right, Str::npos));
}

TEST(TKtvStringTest, Replace)
{
    // Inserted text is not searched again. If it were, replacing "a" by "aa" would never end.
    EXPECT_EQ(Str("aa").Replace("a", "aa"), "aaaa");
    EXPECT_EQ(Str("one two one").Replace("one", "1"), "1 two 1");
    // An empty search text matches nothing and leaves the string as it is.
    EXPECT_EQ(Str("abc").Replace("", "x"), "abc");
    EXPECT_EQ(Str("abc").Replace("b", ""), "ac");
}

TEST(TKtvStringTest, CompareNoCase)
{
    EXPECT_EQ(Str("ABC").CompareNoCase("abc"), 0);
    // If the common part is equal, the longer text is the greater one and the result is exactly 1
    // or -1.
    EXPECT_EQ(Str("abcd").CompareNoCase("abc"), 1);
    // The longer text is expected to be greater although 'a' sorts before 'b', so this is not
    // dictionary order for texts of different length.
    EXPECT_EQ(Str("ab").CompareNoCase("B"), 1);
    EXPECT_EQ(Str("ab").CompareNoCase("abc"), -1);
    // For texts of equal length just the sign is checked; the size of the number is no promise.
    EXPECT_LT(Str("abc").CompareNoCase("ABD"), 0);
    EXPECT_GT(Str("abd").CompareNoCase("ABC"), 0);
    EXPECT_EQ(Str("abc").CompareNoCase(""), 1);
    EXPECT_EQ(Str("").CompareNoCase(""), 0);
    EXPECT_EQ(Str("abc").CompareNoCase(NullText()), 1);
    // The string overload answers -1 when only the argument is empty.
    EXPECT_EQ(Str("abc").CompareNoCase(std::string()), -1);
    EXPECT_EQ(Str("").CompareNoCase(std::string()), 0);
    EXPECT_EQ(Str("Hello").CompareNoCase(std::string("hELLO")), 0);
    // Sub-range: the count is cut to what is available.
    EXPECT_EQ(Str("xxHeLLo").CompareNoCase(2, 100, "hello", 5), 0);
    // A start equal to the size selects an empty range, which equals the empty argument. One
    // position further throws.
    EXPECT_EQ(Str("abc").CompareNoCase(3, 1, "", 0), 0);
    EXPECT_THROW(Str("abc").CompareNoCase(4, 1, "a", 1), std::out_of_range);
    // Non-ASCII bytes are compared as they are.
    EXPECT_NE(Str("\xc3\x84").CompareNoCase("\xc3\xa4"), 0);
}

TEST(TKtvStringTest, Trim)
{
    EXPECT_EQ(Str("a//").TrimRight("/"), "a");
    EXPECT_EQ(Str("   ").TrimLeft(" "), "");
    EXPECT_EQ(Str("xxaxx").TrimLeft('x'), "axx");
    EXPECT_EQ(Str("xxaxx").TrimRight('x'), "xxa");
    EXPECT_EQ(Str("xxxx").TrimRight('x'), "");
    // Both calls work on a whole set of characters and can be chained; blanks inside the text
    // stay.
    EXPECT_EQ(Str(" \ta b\t ").TrimLeft(" \t").TrimRight(" \t"), "a b");
    // A null or empty set removes nothing.
    EXPECT_EQ(Str(" a ").TrimLeft(NullText()).TrimRight(""), " a ");
    EXPECT_EQ(Str("").TrimRight('x'), "");
}

TEST(TKtvStringTest, CaseOfNarrowIsAsciiOnly)
{
    // Bytes from 0x80 up pass through, so UTF-8 letters keep their case and their encoding stays
    // intact.
    EXPECT_EQ(Str("abcXYZ09_\xc3\xa4").ToUpper(), "ABCXYZ09_\xc3\xa4");
    EXPECT_EQ(Str("ABCxyz\xc3\x84").ToLower(), "abcxyz\xc3\x84");
}

TEST(TKtvStringTest, FormatKeepsAtMost4095Bytes)
{
    Str s("old");
    EXPECT_EQ(s.Format("%d-%s", 42, "x"), "42-x");
    // 2.25 is exact in binary and lies halfway between 2.2 and 2.3; rounding to even gives 2.2,
    // which zeros fill up to five characters.
    EXPECT_EQ(KtvFormatString("%05.1f", 2.25), "002.2");
    std::string const big(5000, 'q');
    EXPECT_EQ(s.Format("%s", big.c_str()), big.substr(0, 4095));
    // The limit from both sides: 4095 bytes fit whole, while 4096 lose the last one without an
    // error.
    EXPECT_EQ(s.Format("%s", big.substr(0, 4095).c_str()).size(), 4095u);
    EXPECT_EQ(s.Format("%s", big.substr(0, 4096).c_str()).size(), 4095u);
    EXPECT_EQ(s.Format("%s", ""), "");
    // Called through pointers so that the compiler's format checking lets the null format through.
    Str& (Str::*pfnFormat)(char const*, ...) = &Str::Format<char>;
    Str (*pfnFormatString)(char const*, ...) = &KtvFormatString;
    // EXPECT_THROW would check just the type. The try block is needed to compare the message as
    // well.
    try {
        (s.*pfnFormat)(NullText());
        FAIL() << "no exception";
    } catch (std::invalid_argument const& e) {
        EXPECT_STREQ(e.what(), "invalid string argument");
    }
    EXPECT_THROW(pfnFormatString(NullText()), std::invalid_argument);
}

TEST(TKtvStringTest, ReplaceTags)
{
    KtvStringTagMap const empty;
    EXPECT_EQ(StringReplaceTags("x{name}y", empty), "x{name}y");
    EXPECT_EQ(StringReplaceTags("", empty), "");
    // A name is all the text between the opening brace and the next closing one, so it may contain
    // a brace or be empty: "{{a}" looks up "{a" and "{}" looks up "".
    KtvStringTagMap map{{"name", "Bob"}, {"{a", "B"}, {"", "E"}};
    EXPECT_EQ(StringReplaceTags("hi {name}, {name}!", map), "hi Bob, Bob!");
    EXPECT_EQ(StringReplaceTags("{{a}", map), "B");
    EXPECT_EQ(StringReplaceTags("{}", map), "E");
    EXPECT_EQ(StringReplaceTags("a}b", map), "a}b");
    // An unterminated tag keeps its text.
    EXPECT_EQ(StringReplaceTags("x{name", map), "x{name");
    EXPECT_EQ(StringReplaceTag("{n} and {m}", "n", "1"), "1 and {m}");

    // The lookup receives the context pointer handed to StringReplaceTags and returns null for an
    // unknown name, in which case the tag stays in the text.
    auto lookup = [](Str const& name, void* ctx) -> Str const* {
        return name == "who" ? static_cast<Str const*>(ctx) : nullptr;
    };
    Str who("me");
    EXPECT_EQ(StringReplaceTags("{who}/{what}", &who, lookup), "me/{what}");
}

TEST(TKtvStringTest, CheckTags)
{
    // The result is the highest index plus one, in other words how many arguments the text needs:
    // "{0} {2}" needs 3 although it has two tags. "{}" counts as index 0, names that are not
    // numbers are ignored, and an index too large for int is held at 2147483647.
    struct {
        char const* text;
        int n;
    } const cases[] = {
        {"no tags", 0}, {"{0} {2}", 3}, {"{}", 1},   {"{a}", 0},       {"{1} of {0}", 2},
        {"{01}", 2},    {"}{3}", 4},    {"0}", 0},   {"{2}{x}{1}", 3}, {"{99999999999999999999}", 2147483647},
    };
    for (auto const& c : cases)
        EXPECT_EQ(KtvStringCheckTags(c.text), c.n) << c.text;
    EXPECT_EQ(KtvStringCheckTags(nullptr), 0);
}

TEST(TKtvStringTest, FormatStringWithTags)
{
    EXPECT_EQ(FormatStringWithTags("{1} of {0}", "5", "7"), "7 of 5");
    // An index with a leading zero is not replaced here, although KtvStringCheckTags counts "{01}"
    // as index 1.
    EXPECT_EQ(FormatStringWithTags("{01} {1}", "a", "b"), "{01} b");
    EXPECT_EQ(FormatStringWithTags("plain"), "plain");
    Str arg("x");
    char const* pArg = arg.c_str();
    EXPECT_EQ(FormatStringWithTags("[{0}]", pArg), "[x]");
    // A text naming more tags than arguments were passed keeps the extra ones.
    EXPECT_EQ(FormatStringWithTags("{0} {5}", "a"), "a {5}");
    // A null argument is inserted as empty text and does not shift the arguments after it.
    EXPECT_EQ(FormatStringWithTags("{0}|{1}", NullText(), "b"), "|b");
}

TEST(TKtvStringTest, WideCaseMapping)
{
    // Upper and lower mapping are not inverses: 0x039C goes down to 0x03BC, but 0x03BC goes up to
    // 0x00B5. Surrogates, the listed values above 0xFFFF and -1 must come back unchanged.
    struct {
        wchar_t c, upper, lower;
    } const cases[] = {
        {L'a', L'A', L'a'},           {L'A', L'A', L'a'},           {0x00DF, 0x00DF, 0x00DF},
        {0x1E9E, 0x1E9E, 0x1E9E},     {0x00C4, 0x00C4, 0x00E4},     {0x00E4, 0x00C4, 0x00E4},
        {0x03BC, 0x00B5, 0x03BC},     {0x00B5, 0x00B5, 0x03BC},     {0x039C, 0x039C, 0x03BC},
        {0x212A, 0x212A, L'k'},       {L'1', L'1', L'1'},           {0xD800, 0xD800, 0xD800},
        {0x10400, 0x10400, 0x10400},  {0x10428, 0x10428, 0x10428},  {0x0436, 0x0416, 0x0436},
        {static_cast<wchar_t>(-1), static_cast<wchar_t>(-1), static_cast<wchar_t>(-1)},
    };
    for (auto const& c : cases) {
        // Both functions change their argument in place, so each gets its own copy.
        wchar_t u = c.c, l = c.c;
        KtvUpcase(u);
        KtvDowncase(l);
        EXPECT_EQ(u, c.upper) << std::hex << static_cast<unsigned>(c.c);
        EXPECT_EQ(l, c.lower) << std::hex << static_cast<unsigned>(c.c);
    }
    // The sharp s is left alone and not expanded to two letters, so the length stays the same.
    EXPECT_EQ(WStr(L"Straße Äpfel").ToUpper(), WStr(L"STRAßE ÄPFEL"));
    EXPECT_EQ(WStr(L"ÄPFEL").ToLower(), WStr(L"äpfel"));
}

TEST(TKtvStringTest, Utf8ToWide)
{
    EXPECT_EQ(KtvString2WideString("h\xc3\xa9\xe2\x82\xac\xf0\x9f\x82\xa1"), WStr(L"h\u00e9\u20ac\U0001F0A1"));
    EXPECT_EQ(KtvString2WideString(""), WStr());
    char const* const invalid[] = {
        "\xc3",             // truncated
        "a\xc3(",           // bad continuation
        "\xc0\xaf",         // overlong
        "\xe0\x80\xaf",     // overlong
        "\xed\xa0\x80",     // surrogate
        "\xf4\x90\x80\x80", // above U+10FFFF
        "\x80",             // lone continuation
        "\xff",
    };
    for (char const* p : invalid)
        EXPECT_TRUE(KtvString2WideString(p).empty()) << p;
    // The explicit length carries the zero into both strings; a plain literal would end at it.
    EXPECT_EQ(KtvString2WideString(std::string("a\0b", 3)), WStr(std::wstring(L"a\0b", 3)));
}

// The whole-text conversion against the one-character-at-a-time reference: a table of texts (ASCII, every
// sequence length, the edges of each range, invalid bytes at the start, middle and end) and seeded random texts
// of UTF-8 pieces and stray bytes.
TEST(TKtvStringTest, Utf8ToWideMatchesTheConversionByCharacter)
{
    // Some literals are split because a hex escape takes in every hex digit that follows: without
    // the gap the 'e' after \x9f would belong to the escape.
    std::vector<std::string> texts = {
        "", "a", "(UTC+05:30) Zone number 123", std::string("a\0b", 3), "\x7f", "\xc2\x80", "\xdf\xbf",
        "\xe0\xa0\x80", "\xed\x9f\xbf", "\xee\x80\x80", "\xef\xbf\xbf", "\xf0\x90\x80\x80",
        "\xf4\x8f\xbf\xbf", "Stra\xc3\x9f" "e \xe2\x82\xac \xf0\x9f\x82\xa1 end", "\xc1\xbf", "\xe0\x9f\xbf",
        "\xed\xa0\x80", "\xed\xbf\xbf", "\xf0\x8f\xbf\xbf", "\xf4\x90\x80\x80", "\xf5\x80\x80\x80", "\xff",
        "\x80" "abc", "abc\x80", "ab\xc3", "ab\xe2\x82", "ab\xf0\x9f\x82", "a\xc3(b", "a\xe2\x28\xa1", "\xc3\xa9\xc3",
    };
    // The order matters to the draw below: the first seven pieces are valid and the last six are
    // not. Broken pieces can still join up, as \xc3 followed by \x80 does, so the reference
    // decides what is valid.
    const char* const pieces[] = {"a", "Z", " ", "\xc3\xa9", "\xe2\x82\xac", "\xf0\x9f\x82\xa1", "\xed\x9f\xbf",
                                  "\x80", "\xc3", "\xe2\x82", "\xff", "\xc0\xaf", "\xed\xa0\x80"};
    std::mt19937 random(1234567);
    for (int n = 0; n < 2000; ++n) {
        std::string text;
        // Zero to eleven pieces, so empty texts occur too.
        const size_t nPieces = random() % 12;
        for (size_t i = 0; i < nPieces; ++i) {
            // Mostly valid pieces, so that many random texts convert.
            const size_t nPiece = random() % 8 != 0 ? random() % 7 : 7 + random() % 6;
            text += pieces[nPiece];
        }
        texts.push_back(text);
    }
    for (std::string const& text : texts)
        EXPECT_EQ(KtvString2WideString(text), WideByCharacter(text)) << testing::PrintToString(text);
}

TEST(TKtvStringTest, WideToUtf8)
{
    EXPECT_EQ(KtvWideString2String(L"h\u00e9\u20ac\U0001F0A1"), "h\xc3\xa9\xe2\x82\xac\xf0\x9f\x82\xa1");
    EXPECT_EQ(KtvWideString2String(L""), "");
    // This direction stops at the first zero, unlike the conversion to wide, which keeps it.
    EXPECT_EQ(KtvWideString2String(std::wstring(L"ab\0cd", 5)), "ab");
    EXPECT_EQ(KtvWideString2String(std::wstring(1, static_cast<wchar_t>(0xD800))), "");
    // One value beyond U+10FFFF empties the whole result, including the valid "ok".
    EXPECT_EQ(KtvWideString2String(std::wstring(L"ok") + static_cast<wchar_t>(0x110000)), "");
    // Every scalar value survives the round trip.
    std::wstring all;
    // Starts at 1 because a zero would end the text. Values up to 0x800 are taken one by one and
    // later ones in steps of 97; surrogates are left out, since a single one would empty the
    // result.
    for (uint32_t c = 1; c <= 0x10FFFF; c += (c < 0x800 ? 1 : 97))
        if (c < 0xD800 || c > 0xDFFF)
            all.push_back(static_cast<wchar_t>(c));
    EXPECT_EQ(KtvString2WideString(KtvWideString2String(all)), WStr(all));
}

TEST(TKtvStringTest, LogDebugOutputsNothing)
{
    // Capturing has to begin before the call, and on both streams. Each getter ends its capture
    // and returns what was written.
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    KtvLogDebug("%s %d", "x", 1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST(KtvUtf8PrefixTest, APrefixOfCodePointsNeverSplitsACharacter)
{
    // nBytes is the length of the longest prefix with at most nCodePoints characters: two code
    // points of "\xC3\xA9t\xC3\xA9" take 2 + 1 = 3 bytes. A count beyond the text gives its full
    // size.
    struct SCase {
        const char* text;
        size_t nCodePoints;
        size_t nBytes;
    };
    const SCase cases[] = {
        {"", 3, 0},          {"abc", 0, 0},           {"abc", 2, 2},
        {"abc", 9, 3},       {"\xC3\xA9t\xC3\xA9", 1, 2}, {"\xC3\xA9t\xC3\xA9", 2, 3},
        {"\xE2\x82\xAC\xE2\x82\xAC", 1, 3}, {"\xF0\x9F\x82\xA1x", 1, 4},
    };
    for (const SCase& c : cases)
        EXPECT_EQ(KtvUtf8PrefixBytes(c.text, c.nCodePoints), c.nBytes) << c.text << " " << c.nCodePoints;
}

// Against a scan of every byte, for texts of mixed sequence lengths and stray continuation bytes, with counts
// below, at and above the text's code points and bytes.
TEST(KtvUtf8PrefixTest, APrefixMatchesAScanOfEveryByte)
{
    const char* const pieces[] = {"a", "\xC3\xA9", "\xE2\x82\xAC", "\xF0\x9F\x82\xA1", "\x80", "\xBF"};
    std::mt19937 random(7654321);
    for (int n = 0; n < 1000; ++n) {
        std::string text;
        for (size_t i = random() % 10; i > 0; --i)
            text += pieces[random() % 6];
        for (size_t nCodePoints = 0; nCodePoints <= text.size() + 1; ++nCodePoints) {
            size_t nExpected = text.size();
            size_t nSeen = 0;
            // Bytes of the form 10xxxxxx start no character and, through the short circuit, do not
            // raise nSeen. The scan stops at the start of character number nCodePoints, counted
            // from zero. Stray bytes in front therefore belong to the prefix even for a count of
            // 0: "\x80" followed by "a" gives 1.
            for (size_t i = 0; i < text.size(); ++i)
                if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80 && nSeen++ == nCodePoints) {
                    nExpected = i;
                    break;
                }
            EXPECT_EQ(KtvUtf8PrefixBytes(text, nCodePoints), nExpected) << testing::PrintToString(text);
        }
    }
}
