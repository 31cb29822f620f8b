// The sources, tokens and preprocessor of CKtvDefinitionParser2: token kinds, string escapes, comments, directives,
// conditional sections, includes through the path schemes, the file look-up and the base folder.

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "shared/variant/CKtvVariant.h"
#include "shared/defparser/CKtvDefinitionParser2.h"
#include "shared/defparser/KtvDefParserFunctions.h"
#include "shared/tests/support/CKtvScopedAppFolders.h"

using ktvdefparser::CKtvDefinitionParser2;
using ktvdefparser::CKtvDefParserException;
using ktvdefparser::SParserToken;
using Type = CKtvVariant::Type;

namespace {

// Reads until the end token, which is not part of the result, so text without tokens gives an
// empty vector. Kind and text are copied out, so the pairs outlive the parser.
std::vector<std::pair<int, std::string>> Tokens(std::string const& strText)
{
    CKtvDefinitionParser2 parser(strText.c_str(), static_cast<int>(strText.size()), {}, {});
    std::vector<std::pair<int, std::string>> vec;
    for (;;) {
        SParserToken const& token = parser.Read();
        if (token.IsEnd())
            return vec;
        vec.emplace_back(token.m_nKind, token.m_strText);
    }
}

// Expects the text to hold exactly one token and returns its decoded text. The token's kind is not
// checked here.
std::string StringToken(std::string const& strText)
{
    auto const vec = Tokens(strText);
    EXPECT_EQ(vec.size(), 1u) << strText;
    // EXPECT_EQ records a failure and carries on, so vec[0] must be guarded against an empty
    // vector.
    return vec.empty() ? std::string() : vec[0].second;
}

// The parsed root content written as "key=value;" pairs, or the error message.
std::string Outcome(std::string const& strText, std::set<TKtvString<char>> const& setDefines = {},
                    std::vector<TKtvString<char>> const& vecFolders = {})
{
    // A parser made from a buffer has no file name, which is why errors in the main text read "in
    // file ''". It stands outside the try block because the handler still asks it for its context.
    CKtvDefinitionParser2 parser(strText.c_str(), static_cast<int>(strText.size()), setDefines, vecFolders);
    CKtvVariant value;
    try {
        parser.ParseString(value);
    } catch (CKtvDefParserException const& e) {
        // The exception needs the context to turn its position into the file name and line of the
        // message.
        return e.what(parser.GetObjectContext());
    }
    std::string str;
    // Strings are written as they are and other values through ToString, so {a: 1} becomes "a=1;".
    // An empty root gives an empty string.
    for (auto const& [strKey, pValue] : value.AsMap())
        str += strKey + "=" + (pValue->GetType() == Type::STRING ? pValue->AsString() : pValue->ToString()) + ";";
    return str;
}

// Short names keep the token tables narrow. They are ints because Tokens returns m_nKind as one.
constexpr int I = SParserToken::KIND_INTEGER;
constexpr int R = SParserToken::KIND_REAL;
constexpr int S = SParserToken::KIND_SYMBOL;
constexpr int W = SParserToken::KIND_IDENTIFIER;
constexpr int B = SParserToken::KIND_BOOLEAN;
constexpr int N = SParserToken::KIND_NULL;
constexpr int Q = SParserToken::KIND_STRING;

} // namespace

TEST(DefinitionPreprocessorTest, TokenKinds)
{
    using Tok = std::vector<std::pair<int, std::string>>;
    struct Case {
        char const* pszText;
        Tok tokens;
    };
    Case const cases[] = {
        {"1e+5 1E-2 0x1F -.5 .5 10 10.0", {{R, "1e+5"}, {R, "1E-2"}, {I, "0x1F"}, {I, "-.5"}, {I, ".5"}, {I, "10"}, {R, "10.0"}}},
        {"tru t nullx null true false", {{W, "tru"}, {W, "t"}, {W, "nullx"}, {N, "null"}, {B, "true"}, {B, "false"}}},
        {"[true] [null] [abc]", {{S, "["}, {B, "true"}, {S, "]"}, {S, "["}, {N, "null"}, {S, "]"}, {S, "["}, {W, "abc"},
                                 {S, "]"}}},
        {"[a[1]] b]] c[[d]", {{S, "["}, {W, "a[1]"}, {S, "]"}, {W, "b"}, {S, "]"}, {S, "]"}, {W, "c[[d]"}}},
        {"[t] [fa]", {{S, "["}, {W, "t"}, {S, "]"}, {S, "["}, {W, "fa"}, {S, "]"}}},
        {"a . b - c -d", {{W, "a"}, {S, "."}, {W, "b"}, {S, "-"}, {W, "c"}, {S, "-"}, {W, "d"}}},
        {"<= >= != == && || < > ! & |", {{S, "<="}, {S, ">="}, {S, "!="}, {S, "=="}, {S, "&&"}, {S, "||"}, {S, "<"},
                                          {S, ">"}, {S, "!"}, {S, "&"}, {S, "|"}}},
        {"@a/b_c-1[2] /x _y", {{W, "@a/b_c-1[2]"}, {W, "/x"}, {W, "_y"}}},
        {"1.5.3 -0x1 0x1.8", {{R, "1.5"}, {I, ".3"}, {I, "-0"}, {W, "x1"}, {R, "0x1.8"}}},
        {"a /* c */ b // rest\nc a/b/* x", {{W, "a"}, {W, "b"}, {W, "c"}, {W, "a/b/"}, {S, "*"}, {W, "x"}}},
        {"\"s\" \"\"", {{Q, "s"}, {Q, ""}}},
    };
    for (Case const& c : cases)
        EXPECT_EQ(Tokens(c.pszText), c.tokens) << c.pszText;
}

TEST(DefinitionPreprocessorTest, StringEscapes)
{
    struct Case {
        std::string strText;
        std::string strValue;
    };
    // Expected values are UTF-8 bytes. A surrogate pair becomes one code point: d83d and de00 give
    // 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, four bytes. A high surrogate without its partner
    // is encoded alone in three bytes. "\0x41" is a byte given by two hexadecimal digits, whereas
    // "\0" without an x is a zero byte, so that row passes the length 3 to keep std::string from
    // stopping there. An unknown escape such as "\q" keeps the letter and drops the backslash. The
    // last row is no raw literal because it needs a real line break.
    Case const cases[] = {
        {R"("\u00e9")", "\xC3\xA9"},
        {R"("\u0041\u07FF\uFFFF")", "A\xDF\xBF\xEF\xBF\xBF"},
        {R"("\0x41\q")", "Aq"},
        {R"("a\0b")", std::string("a\0b", 3)},
        {R"("\b\f\n\r\t\"\\\/")", "\b\f\n\r\t\"\\/"},
        {R"("\ud83d\ude00")", "\xF0\x9F\x98\x80"},
        {R"("\ud83d")", "\xED\xA0\xBD"},
        {R"("\ud83dx")", "\xED\xA0\xBDx"},
        {R"("C:\\")", "C:\\"},
        {"\"two\nlines\"", "two\nlines"},
    };
    for (Case const& c : cases)
        EXPECT_EQ(StringToken(c.strText), c.strValue) << c.strText;
    // Many escapes in one long string are read in one pass.
    std::string strEscapes = "\"";
    // Each round adds two characters, a backslash and a quote, so 60000 characters between the
    // outer quotes decode to 30000 quotes.
    for (int i = 0; i < 30000; ++i)
        strEscapes += "\\\"";
    EXPECT_EQ(StringToken(strEscapes + "\""), std::string(30000, '"'));

    EXPECT_EQ(Outcome("a: \"x"), "Unterminated string in file '' in line 1");
    // The text ends right after a backslash: the reader must notice that no character follows it
    // and report the string as open.
    EXPECT_EQ(Outcome("a: \"x\\"), "Unterminated string in file '' in line 1");
    EXPECT_EQ(Outcome("a: \"\\u12\""), "Illegal hexadecimal value in string in file '' in line 1");
    EXPECT_EQ(Outcome("a: \"\\0xg1\""), "Illegal hexadecimal value in string in file '' in line 1");
    EXPECT_EQ(Outcome("a: 1 /* open\n\n"), "C-style comment is not terminated in file '' in line 3");
}

TEST(DefinitionPreprocessorTest, LinesAreCounted)
{
    EXPECT_EQ(Outcome("a: \"x\ny\"\n/* \n */ b: 1\n// c\n\n}"),
              "Unexpected closing parenthes '}' in file '' in line 7");
    EXPECT_EQ(Outcome("#if 0\nx\n\n#endif\n\n?"), "Expecting object key (string), but got '?' in file '' in line 6");
}

TEST(DefinitionPreprocessorTest, Directives)
{
    // pszOutcome is either the resulting pairs or the complete error message, as Outcome returns
    // both as plain text.
    struct Case {
        char const* pszText;
        char const* pszOutcome;
    };
    Case const cases[] = {
        {"# define X", "Directive not found after # in file '' in line 1"},
        {"a: 1\n#", "Directive not found after # in file '' in line 2"},
        {"#ifdef X\na: 1\n#else\na: 2\n#endif", "a=2;"},
        {"#ifndef X\na: 1\n#else\na: 2\n#endif", "a=1;"},
        {"#if 0\na: 1\n#elif 1\na: 2\n#else\na: 3\n#endif", "a=2;"},
        {"#if 1\na: 1\n#elif 1\na: 2\n#else\na: 3\n#endif", "a=1;"},
        {"#if 0\na: 1\n#elif 0\na: 2\n#else\na: 3\n#endif", "a=3;"},
        {"#if FOO\n#endif", "Illegal preprocessor expression in file '' in line 1"},
        {"#if defined(FOO) || 1\na: 1\n#endif", "a=1;"},
        {"#if defined FOO", "Expecting '(' symbol, but got 'FOO' in file '' in line 1"},
        {"#if defined(1)", "Expecting preprocessor variable name in file '' in line 1"},
        {"#if !0 && (1 || 0) && !(0)\na: 1\n#endif", "a=1;"},
        {"#if 0x10\na: 1\n#endif\nb: 2", "b=2;"},
        {"#if 2 3\n#endif", "Illegal preprocessor expression in file '' in line 1"},
        {"#if\n#endif", "Illegal preprocessor expression in file '' in line 1"},
        {"#define A B", "Illegal preprocessor expression in file '' in line 1"},
        {"#define 5", "Expecting preprocessor identificator in file '' in line 1"},
        {"#define X\n#ifdef X\na: 1\n#endif\n#undef X\n#ifdef X\nb: 1\n#endif", "a=1;"},
        {"#if 1\na: 1\n#endif // done", "a=1;"},
        {"#if 1\n#endif X", "#endif should not include any parameters in file '' in line 2"},
        {"#if 1\n#else X\n#endif", "#else should not include any parameters in file '' in line 2"},
        {"#if 1\n#else // note\n#endif\na: 1", "a=1;"},
        {"#if 1\r\na: 1\r\n#endif\r\n", "a=1;"},
        {"#endif", "#if/#ifdef not preceeding endif in file '' in line 1"},
        {"#elif 1", "#if/#ifdef not preceeding elif in file '' in line 1"},
        {"#else", "#if/#ifdef not preceeding else in file '' in line 1"},
        {"#if 1\na: 1", "Unterminated #if/#ifdef in file '' in line 2"},
        {"#foo", "Unknown directive '#foo' in file '' in line 1"},
        {"#if 0\n#foo\n#error x\n#include nothing\n#endif\na: 1", "a=1;"},
        {"#error \"boom now\"", "User defined error: boom now in file '' in line 1"},
        {"#if 0\n#if 1\na: 1\n#else\nb: 1\n#endif\n#else\nc: 1\n#endif", "c=1;"},
        {"#if 0\ns: \"#endif\"\n#endif", "#if/#ifdef not preceeding endif in file '' in line 3"},
        {"#if 0\n/* #else */ a: 1\n#endif", "#else should not include any parameters in file '' in line 2"},
        {"a: 1 #define Y\n#ifdef Y\nb: 2\n#endif", "a=1;b=2;"},
        {"#include x", "#include' : expected a filename, found 'identifier': x in file '' in line 1"},
        {"#include \"http://x\"", "#include' : expected a filename, found 'identifier': \"http: in file '' in line 1"},
        {"#include \"\"", "Filename is empty in file '' in line 1"},
        {"#include \"zz-none.def\"", "zz-none.def does not exist in file '' in line 1"},
        {"#iffy 1\na: 1\n#endif", "a=1;"},
    };
    // Each row gets a new parser, so a symbol defined in one row is unknown in the next.
    for (Case const& c : cases)
        EXPECT_EQ(Outcome(c.pszText), c.pszOutcome) << c.pszText;
}

TEST(DefinitionPreprocessorTest, DefinedSymbolsFromTheCaller)
{
    std::set<TKtvString<char>> const setDefines = {"DESKTOP"};
    EXPECT_EQ(Outcome("#ifdef DESKTOP\na: 1\n#endif\n#if defined(MOBILE)\nb: 1\n#endif", setDefines), "a=1;");
    // The constructor that takes a file name gets its symbols as one string split at semicolons.
    // "A;B" yields two entries, and they are there before anything is parsed.
    CKtvDefinitionParser2 parser("x.def", TKtvString<char>("A;B"), TKtvString<char>("f1/;f2/"));
    EXPECT_EQ(parser.GetDefines().size(), 2u);
    EXPECT_EQ(parser.GetDefines().count("B"), 1u);
}

TEST(DefinitionPreprocessorTest, DeepExpressionsFailCleanly)
{
    // The depth is far beyond the limit of 512, so the parser has to stop by its own count before
    // recursion could use up the stack. Parentheses, negations and directives are each tried,
    // since each can nest without the others.
    std::string const strParens = "#if " + std::string(100000, '(') + "1" + std::string(100000, ')');
    EXPECT_EQ(Outcome(strParens), "Nesting is deeper than 512 levels in file '' in line 1");
    std::string const strNots = "#if " + std::string(100000, '!') + "1";
    EXPECT_EQ(Outcome(strNots), "Nesting is deeper than 512 levels in file '' in line 1");
    // All of them share one line, so every further #if stands where the one before it expects its
    // expression.
    std::string strIfs;
    for (int i = 0; i < 20000; ++i)
        strIfs += "#if ";
    EXPECT_EQ(Outcome(strIfs + "1"), "Nesting is deeper than 512 levels in file '' in line 1");
}

TEST(DefinitionPreprocessorTest, ScannerAccess)
{
    std::string const strText = "ab\ncd";
    CKtvDefinitionParser2 parser(strText.c_str(), static_cast<int>(strText.size()), {}, {});
    EXPECT_EQ(parser.GetCurrentTag(), 1);
    // With false the character is only looked at and stays next in line; with true it is consumed.
    // That is why 'a' comes back twice and 'b' follows.
    EXPECT_EQ(parser.ReadChar(false), 'a');
    EXPECT_EQ(parser.ReadChar(true), 'a');
    char const* p = nullptr;
    EXPECT_EQ(parser.ReadChar(true, &p), 'b');
    // The optional pointer receives the address of the character just read, here offset 1, not the
    // position after it.
    EXPECT_EQ(p, strText.c_str() + 1);
    // Consumes the line break at offset 2, which moves the tag from 1 to 2 and the input pointer
    // to offset 3.
    parser.ReadChar(true);
    EXPECT_EQ(parser.GetCurrentTag(), 2);
    EXPECT_EQ(parser.GetCurrentInputPointer(), strText.c_str() + 3);
    EXPECT_FALSE(parser.IsCompleted());
    // Peek leaves the token in place, so ExpectKey still gets "cd" and only then is the input
    // completed.
    EXPECT_EQ(parser.Peek().m_strText, "cd");
    EXPECT_EQ(parser.ExpectKey(), "cd");
    EXPECT_TRUE(parser.IsCompleted());
    // Reading beyond the given length throws instead of touching memory behind the buffer.
    EXPECT_THROW(parser.ReadChar(true), CKtvDefParserException);

    EXPECT_TRUE(CKtvDefinitionParser2::IsCppCommentLine("// x"));
    EXPECT_FALSE(CKtvDefinitionParser2::IsCppCommentLine("/x"));
    TKtvString<char> str(" \t\r\nab c\v\f ");
    EXPECT_EQ(ktvdefparser::TrimParserString(str), "ab c");
    // The second argument is the position within the word. A digit is refused at position 0 but
    // accepted later, and a slash may start a word, which is why "/x" is one token in TokenKinds.
    EXPECT_TRUE(ktvdefparser::IsIdentifier('/', 0));
    EXPECT_FALSE(ktvdefparser::IsIdentifier('1', 0));
    EXPECT_TRUE(ktvdefparser::IsIdentifier('1', 1));
    EXPECT_FALSE(ktvdefparser::IsIdentifier('.', 1));
}

// GoogleTest builds a new fixture for each test, so every test sets up its own folders and writes
// the files it needs.
class DefinitionIncludeTest : public ::testing::Test
{
protected:
    // The relative name is appended directly to AppFolder(), so it must not start with a slash.
    // Missing subfolders need no separate step in the tests.
    std::string Write(std::string const& strRelative, std::string const& strContent)
    {
        return CKtvScopedAppFolders::WriteFile(m_folders.AppFolder() + strRelative, strContent);
    }

    CKtvScopedAppFolders m_folders;
};

TEST_F(DefinitionIncludeTest, IncludesResolveAgainstTheBaseFolder)
{
    // The file starts with a UTF-8 byte order mark, which must not end up in the first key. The
    // literal is split because the 'a' after \xBF would otherwise be read as another hexadecimal
    // digit.
    Write("defs/a.def", "\xEF\xBB\xBF" "a: 1\n#include \"b.def\"\nc: 3");
    Write("defs/b.def", "b: 2\n#define FROM_B");
    // "b.def" has no scheme or folder and is found beside a.def. The order of the content follows
    // the place of each include, and a symbol defined two files down is still known in the main
    // text afterwards.
    EXPECT_EQ(Outcome("#include \"app:/defs/a.def\"\n#ifdef FROM_B\nd: 4\n#endif"), "a=1;b=2;c=3;d=4;");

    std::string const strText = "#include \"app:/defs/a.def\"";
    CKtvDefinitionParser2 named(strText.c_str(), static_cast<int>(strText.size()), {}, {});
    CKtvVariant value;
    named.ParseString(value);
    // The main text has no file of its own, so the base folder comes from the file it includes.
    EXPECT_EQ(named.GetBaseFolder(), "app:/defs/");
    // Must be an ASSERT, as the lines below index the context. Names stay in it after their files
    // have been read to the end, and they are kept as written in the directive, without the folder
    // that was added to find them.
    ASSERT_EQ(named.GetObjectContext().size(), 3u);
    EXPECT_EQ(named.GetObjectContext()[1], "app:/defs/a.def");
    EXPECT_EQ(named.GetObjectContext()[2], "b.def");
}

TEST_F(DefinitionIncludeTest, IncludeFoldersAndTheApplicationFolderAsBase)
{
    Write("inc/x.def", "x: 1");
    // The main text has neither a file nor an earlier include, so the bare name can be found only
    // through the folder list.
    EXPECT_EQ(Outcome("#include \"x.def\"", {}, {"app:/inc/"}), "x=1;");

    // A file inside the application folder makes that folder the base: includes are written from there.
    Write("data/main.json", "{\n#include \"data/part.def\"\n}");
    // The included part uses an unquoted key although the parse is started with ParseJson.
    Write("data/part.def", "p: 1");
    CKtvDefinitionParser2 parser(TKtvString<char>(m_folders.AppFolder() + "data/main.json"), TKtvString<char>(),
                                 TKtvString<char>());
    CKtvVariant value;
    // Stops the test on failure, because the value is read right after.
    ASSERT_TRUE(parser.ParseJson(value));
    EXPECT_EQ(value.GetFromMap("p")->AsInt64(), 1);
    EXPECT_EQ(parser.GetBaseFolder(), m_folders.AppFolder());
}

TEST_F(DefinitionIncludeTest, ErrorsInIncludedFilesNameThem)
{
    Write("defs/open.def", "a: 1\n#if 1\nb: 2\n");
    EXPECT_EQ(Outcome("#include \"app:/defs/open.def\"\n#endif"),
              "Unterminated #if/#ifdef in file 'app:/defs/open.def' in line 4");
    Write("defs/bad.def", "a: 1\n\n]");
    EXPECT_EQ(Outcome("x: 0\n#include \"app:/defs/bad.def\""),
              "Unexpected closing parenthes ']' in file 'app:/defs/bad.def' in line 3");
    // The folder exists because files were written into it above, so this is a failure to open,
    // not a missing file. It is reported at the directive, in the including text.
    EXPECT_EQ(Outcome("#include \"app:/defs\""), "failed to open file: app:/defs in file '' in line 1");
}

TEST_F(DefinitionIncludeTest, CyclesAreErrors)
{
    Write("defs/self.def", "a: 1\n#include \"self.def\"");
    Write("defs/p.def", "#include \"q.def\"");
    Write("defs/q.def", "#include \"./p.def\"");
    // The same file is named once with the scheme and once bare, so the check has to compare the
    // resolved files, not the names. The message quotes the name as written.
    EXPECT_EQ(Outcome("#include \"app:/defs/self.def\""),
              "Recursive include of 'self.def' in file 'app:/defs/self.def' in line 2");
    // The cycle runs over two files, and "./p.def" must count as p.def. The error belongs to
    // q.def, whose directive closes the circle.
    EXPECT_EQ(Outcome("#include \"app:/defs/p.def\""), "Recursive include of './p.def' in file 'q.def' in line 1");
    // Including the same file twice one after the other is no cycle.
    Write("defs/leaf.def", "#define LEAF");
    // Only files still being read count for the check; leaf.def has ended before it is included
    // again.
    EXPECT_EQ(Outcome("#include \"app:/defs/leaf.def\"\n#include \"app:/defs/leaf.def\"\na: 1"), "a=1;");
}

TEST_F(DefinitionIncludeTest, IncludesStayInsideTheApplicationFolders)
{
    // The file really exists, so a refusal cannot be confused with the message for a missing one.
    std::string const strOutside = CKtvScopedAppFolders::WriteFile(m_folders.Root() + "/home/secret.def", "s: 1");
    EXPECT_EQ(Outcome("#include \"" + strOutside + "\""),
              "Include of '" + strOutside + "' is outside the application folders in file '' in line 1");
    // A relative name that climbs out with ".." gets the same refusal as the absolute path.
    EXPECT_EQ(Outcome("#include \"../home/secret.def\""),
              "Include of '../home/secret.def' is outside the application folders in file '' in line 1");
    CKtvScopedAppFolders::WriteFile(m_folders.CacheFolder() + "c.def", "c: 1");
    CKtvScopedAppFolders::WriteFile(m_folders.DocFolder() + "d.def", "d: 1");
    EXPECT_EQ(Outcome("#include \"cache:/c.def\"\n#include \"doc:/d.def\""), "c=1;d=1;");
    // Folders the program names itself are allowed too.
    EXPECT_EQ(Outcome("#include \"secret.def\"", {}, {TKtvString<char>(m_folders.Root() + "/home/")}), "s=1;");
}

TEST_F(DefinitionIncludeTest, AnIncludeNameResolvesOnceToTheFileThatIsRead)
{
    // Two files a confused resolution could reach: one inside the application folder, one beside the data folder.
    Write("ok.def", "ok: 1");
    // The two files carry different keys, so reading the wrong one would show as "leak=1;" in the
    // outcome.
    CKtvScopedAppFolders::WriteFile(m_folders.Root() + "/data/app/ok.def", "leak: 1");
    // Without this folder, a path that steps out of it with ".." could fail merely because the
    // folder is missing, and the test would prove nothing.
    std::filesystem::create_directories(m_folders.DocFolder());
    struct Case {
        char const* pszName;
        char const* pszOutcome;
    };
    // The slash after a scheme is optional, as "app:ok.def" shows. A second scheme is not simply
    // ignored: "cache:app:/ok.def" reaches the application's copy, while the names that leave
    // their folder through ".." are refused and an unknown scheme is an error of its own.
    Case const cases[] = {
        {"x:doc:../app/ok.def", "Unknown path scheme 'x' in 'x:doc:../app/ok.def' in file '' in line 1"},
        {"temp:doc:../app/ok.def", "Include of 'temp:doc:../app/ok.def' is outside the application folders in file '' "
                                   "in line 1"},
        {"doc:../app/ok.def", "Include of 'doc:../app/ok.def' is outside the application folders in file '' in line 1"},
        {"app:ok.def", "ok=1;"},
        {"cache:app:/ok.def", "ok=1;"},
    };
    for (Case const& c : cases)
        EXPECT_EQ(Outcome(std::string("#include \"") + c.pszName + "\""), c.pszOutcome) << c.pszName;
    // Looking through the cache on the way to the application's copy creates nothing there.
    EXPECT_FALSE(std::filesystem::exists(m_folders.CacheFolder()));
}

TEST_F(DefinitionIncludeTest, IncludedTextCountsTowardsTheExpansionLimit)
{
    // 1 << 20 is 1048576 spaces: they produce no values, so only the amount of included text can
    // reach the limit.
    Write("big.def", std::string(1 << 20, ' '));
    std::string strText;
    for (int i = 0; i < 100; ++i)
        strText += "#include \"app:/big.def\"\n";
    std::string const strLimit = "Templates, repetition and operators create more than 1048576 values";
    // Only the start is compared, as the message goes on after it. If the outcome is shorter,
    // substr returns all of it and the comparison fails normally.
    EXPECT_EQ(Outcome(strText).substr(0, strLimit.size()), strLimit);
    // Two includes bring in 2097152 characters, more than the number in the limit, and still pass,
    // so a character of included text does not count as a whole value.
    EXPECT_EQ(Outcome("#include \"app:/big.def\"\n#include \"app:/big.def\"\na: 1"), "a=1;");
}
