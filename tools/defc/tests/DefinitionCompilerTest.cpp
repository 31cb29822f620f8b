// The definition compiler: a table of texts (each value kind, templates, key patterns, operators, symbols) that
// must compile and read back to what the parser built, the include files named for the dependency list, what the
// binary form cannot hold refused with the key named, the parser's own error form, and a forged read-back caught.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "shared/defparser/CKtvDefinitionParser2.h"
#include "tools/defc/CDefinitionCompiler.h"

namespace {

namespace fs = std::filesystem;

// What the plain parser builds from the text, as the reference of the compiled object.
CKtvObject Parse(const std::string& strText, const std::set<TKtvString<char>>& setDefines = {})
{
    // No include folders are given, so the texts passed here have to do without includes. A failed
    // parse marks the test as failed but still returns the object.
    ktvdefparser::CKtvDefinitionParser2 parser(strText.c_str(), static_cast<int>(strText.size()), setDefines, {});
    CKtvObject object;
    EXPECT_TRUE(parser.ParseString(object)) << strText;
    return object;
}

// Turns the parameter list into one map value, so that whole objects can be compared with
// EXPECT_EQ. The values are dereferenced untested, so an object with a null parameter must not be
// passed in.
CKtvVariant AsMap(const CKtvObject& object)
{
    CKtvVariant map;
    // Made a map up front, so that an object without parameters gives an empty map and not a value
    // of kind none.
    map.Reset(CKtvVariant::Type::MAP, true);
    for (const auto& [name, value] : object.GetParameters())
        map.AddToMap(name.c_str(), *value);
    return map;
}

TEST(DefinitionCompiler, EveryValueKindAndTextFormRoundTrips)
{
    struct SCase {
        const char* pszName;
        const char* pszText;
        const char* pszKey; // a parameter the result must hold
    };
    // The integer row reaches the limits: 0x7FFFFFFFFFFFFFFF is the largest signed 64-bit number,
    // and 0xB0000000 is 2952790016, above the signed 32-bit range. The later rows use parser
    // features such as templates and key patterns, whose results must be stored like values
    // written out in full.
    const SCase cases[] = {
        {"integers", "a: 1\nb: -7\nc: 0x7FFFFFFFFFFFFFFF\nd: 0xB0000000", "d"},
        {"reals", "a: 1.5\nb: -0.25\nc: 1e-3", "c"},
        {"booleans", "a: true\nb: false", "b"},
        {"texts", "a: \"hcenter|vcenter\"\nb: bare_word\nc: \"tab\\there \\u00e9\"\nd: \"\"", "d"},
        {"vectors", "a: [1, [2, [3]], {k: v}, \"s\"]\nb: []", "b"},
        {"maps", "a: {b: {c: {d: 1}}, e: {}}", "a"},
        {"comments", "// line\na: 1 /* block */\nb: 2", "b"},
        {"templates", "<t>: {w: 10, h: 20}\na: <t>\nb: {<t>, h: 30}\nc: [<t: z: 1>, <t>]", "c"},
        {"vector templates", "<l>: [{k: 1}, {k: 2}]\na: [<l: m: 3>]", "a"},
        {"key patterns", "m: {x: 1}\n\"m\\\\x\": 5\nl: [{n: a}, {n: b}]\n\"l\\\\1\\\\n\": z", "l"},
        {"operators", "<t>: [[1]]\na: [<t>] . [<t>] + [[4]]", "a"},
        {"repetition", "a: [*3* {k: 1}]", "a"},
        {"symbols", "#ifdef DESKTOP\nwindow: {size: [1280, 720]}\n#else\nwindow: {size: [1, 1]}\n#endif", "window"},
        {"empty text", "", nullptr},
    };
    // DESKTOP is given to the compiler and, below, to the reference parse as well. Without it on
    // both sides the "symbols" row would compare the two branches of its #ifdef.
    const CDefinitionCompiler compiler({"DESKTOP"}, {});
    for (const SCase& c : cases) {
        // Adds the row's name to each failure message inside the loop.
        SCOPED_TRACE(c.pszName);
        const CDefinitionCompiler::SResult result = compiler.CompileText(c.pszText);
        ASSERT_TRUE(result.bOk) << result.strError;
        EXPECT_EQ(AsMap(result.object), AsMap(Parse(c.pszText, {"DESKTOP"})));
        // The "empty text" row has no key, because its object holds no parameter to look for.
        if (c.pszKey) {
            CKtvVariant value;
            EXPECT_TRUE(result.object.GetParameter(c.pszKey, value));
        }
        // The bytes themselves read back to the same object, and writing that again gives the same bytes.
        CKtvObject back;
        ASSERT_TRUE(back.DeserializeBuffer(reinterpret_cast<const char*>(result.vecBytes.data()),
                                           static_cast<int>(result.vecBytes.size())));
        EXPECT_EQ(AsMap(back), AsMap(result.object));
        EXPECT_EQ(CDefinitionCompiler::Write(back), result.vecBytes);
    }
}

// One parameter named "ab" gives the lead bytes 2, 1, the count 1 as 1, 0, 0, 0, the name length 2
// as 2, 0, 0, 0 and the two letters: 2 + 4 + 4 + 2 = 12 bytes. The bytes of the value follow and
// are not compared here.
TEST(DefinitionCompiler, TheBinaryFormIsLeadBytesCountAndNamedValues)
{
    const CDefinitionCompiler::SResult result = CDefinitionCompiler({}, {}).CompileText("ab: true");
    ASSERT_TRUE(result.bOk) << result.strError;
    // Must end the test on failure, since begin() + 12 on a shorter vector would be undefined.
    ASSERT_GE(result.vecBytes.size(), 12u);
    const std::vector<unsigned char> head(result.vecBytes.begin(), result.vecBytes.begin() + 12);
    EXPECT_EQ(head, (std::vector<unsigned char>{2, 1, 1, 0, 0, 0, 2, 0, 0, 0, 'a', 'b'}));
}

TEST(DefinitionCompiler, WhatTheBinaryFormCannotHoldIsRefusedWithItsKey)
{
    const CDefinitionCompiler compiler({}, {});
    struct SCase {
        const char* pszText;
        const char* pszPlace;
    };
    // The second text is the path the message must contain. In "a: {b: [1, null]}" the null is
    // element 1 of the vector, counted from 0, which gives "a.b[1]".
    const SCase cases[] = {
        {"a: null", "a"},
        {"a: {b: [1, null]}", "a.b[1]"},
        {"a: {\"\": 1}", "a.(empty key)"},
        {"a: ?", "a"},
    };
    for (const SCase& c : cases) {
        const CDefinitionCompiler::SResult result = compiler.CompileText(c.pszText);
        EXPECT_FALSE(result.bOk) << c.pszText;
        EXPECT_NE(result.strError.find(c.pszPlace), std::string::npos) << c.pszText << ": " << result.strError;
        // The refusal comes before anything is written, so no bytes may be there.
        EXPECT_TRUE(result.vecBytes.empty()) << c.pszText;
    }
}

TEST(DefinitionCompiler, AForgedReadBackIsCaught)
{
    const CKtvObject object = Parse("a: {b: 1, c: [1, 2]}\nd: 2");
    const std::vector<unsigned char> bytes = CDefinitionCompiler::Write(object);
    // The true bytes have to pass first, otherwise the refusals below would prove nothing.
    EXPECT_EQ(CDefinitionCompiler::CheckRoundTrip(object, bytes), "");
    // Bytes of another object, of a value of another kind, and cut short.
    EXPECT_NE(CDefinitionCompiler::CheckRoundTrip(object, CDefinitionCompiler::Write(Parse("a: {b: 1, c: [1]}\nd: 2"))),
              "");
    // 1 and 1.0 are the same number but of different kinds, and the kind is compared before the
    // value. The message must carry the path down to the nested key.
    const std::string strKind =
        CDefinitionCompiler::CheckRoundTrip(object, CDefinitionCompiler::Write(Parse("a: {b: 1.0, c: [1, 2]}\nd: 2")));
    EXPECT_NE(strKind.find("a.b"), std::string::npos) << strKind;
    EXPECT_NE(CDefinitionCompiler::CheckRoundTrip(object, std::vector<unsigned char>(bytes.begin(), bytes.end() - 1)),
              "");
}

// Gives each test a fresh folder with "common" for shared includes and "screens" for inputs. Tests
// within one process use the same path, so SetUp clears it before use and TearDown removes it
// again.
class DefinitionCompilerFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_dir = fs::temp_directory_path() / ("ktv-defc-" + std::to_string(getpid()));
        fs::remove_all(m_dir);
        fs::create_directories(m_dir / "common");
        fs::create_directories(m_dir / "screens");
    }
    void TearDown() override { fs::remove_all(m_dir); }
    // The path is relative to m_dir and its folder must exist, because a stream creates no
    // folders. The temporary stream closes at the end of the statement, so the compiler finds the
    // full text on disk.
    void Write(const fs::path& path, const std::string& text) { std::ofstream(m_dir / path) << text; }

    fs::path m_dir;
};

// main.def and theme.def lie in different folders, so the first include is found only through the
// folder given to the compiler. theme.def then includes colours.def, which makes three sources:
// the input and two includes, one inside the other.
TEST_F(DefinitionCompilerFiles, IncludesResolveThroughTheFoldersAndAreListedForTheBuild)
{
    Write("common/theme.def", "<label>: {type: text, font: sans}\n#include \"colours.def\"\n");
    Write("common/colours.def", "<felt>: 0x0F4432\n");
    Write("screens/main.def", "#include \"theme.def\"\nlayout: [{<label>, color: <felt>}]\n");
    const CDefinitionCompiler compiler({}, {(m_dir / "common").string()});
    const CDefinitionCompiler::SResult result = compiler.CompileFile((m_dir / "screens/main.def").string());
    ASSERT_TRUE(result.bOk) << result.strError;
    ASSERT_EQ(result.vecSources.size(), 3u);
    // The input is compared as it was given, because CompileFile only makes its path absolute and
    // normal. The includes are recorded by their real paths, so they are compared with canonical
    // ones, which matters where the temporary folder is reached through a link.
    EXPECT_EQ(fs::path(result.vecSources[0]), m_dir / "screens/main.def");
    EXPECT_EQ(fs::path(result.vecSources[1]), fs::canonical(m_dir / "common/theme.def"));
    EXPECT_EQ(fs::path(result.vecSources[2]), fs::canonical(m_dir / "common/colours.def"));
    CKtvVariant layout;
    ASSERT_TRUE(result.object.GetParameter("layout", layout));
    // The number is defined in colours.def and used in main.def, so it shows that a template from
    // a nested include reaches the outer text.
    EXPECT_EQ(layout.VectorAt(0)->GetFromMap("color")->AsInt64(), 0x0F4432);
}

TEST_F(DefinitionCompilerFiles, ErrorsNameTheFileAndLine)
{
    // The closing bracket where a value should stand is the error, and it lies in the included
    // file, so the message must name bad.def and not the input.
    Write("common/bad.def", "a: 1\nb: {c: 2, d: ]}\n");
    Write("screens/main.def", "x: 1\n#include \"bad.def\"\n");
    Write("screens/missing.def", "#include \"none.def\"\n");
    const CDefinitionCompiler compiler({}, {(m_dir / "common").string()});
    const CDefinitionCompiler::SResult bad = compiler.CompileFile((m_dir / "screens/main.def").string());
    EXPECT_FALSE(bad.bOk);
    EXPECT_NE(bad.strError.find("in file '"), std::string::npos) << bad.strError;
    EXPECT_NE(bad.strError.find("bad.def"), std::string::npos) << bad.strError;
    EXPECT_NE(bad.strError.find(" in line "), std::string::npos) << bad.strError;
    Write("screens/own.def", "a: 1\nb: {c: ]}\n");
    const CDefinitionCompiler::SResult own = compiler.CompileFile((m_dir / "screens/own.def").string());
    EXPECT_FALSE(own.bOk);
    // This text reaches the parser from memory without a name, so the path in the message is the
    // one CompileFile puts between the empty quotes. The expected piece also holds the closing
    // quote, which ties the path to the line number after it.
    EXPECT_NE(own.strError.find("own.def' in line 2"), std::string::npos) << own.strError;
    const CDefinitionCompiler::SResult missing = compiler.CompileFile((m_dir / "screens/missing.def").string());
    EXPECT_FALSE(missing.bOk);
    EXPECT_NE(missing.strError.find("none.def"), std::string::npos) << missing.strError;
    // Neither a missing file nor a folder gets as far as the parser: CompileFile refuses what is
    // not a regular file.
    EXPECT_FALSE(compiler.CompileFile((m_dir / "screens/absent.def").string()).bOk);
    EXPECT_FALSE(compiler.CompileFile(m_dir.string()).bOk) << "a folder is not a definition";
}

// a.def is handed over as text and includes b.def, which includes a.def again, this time as a
// file. The test asks only that the compile comes back with some message and leaves its wording
// open.
TEST_F(DefinitionCompilerFiles, AnIncludeCycleEndsInAnError)
{
    Write("common/a.def", "#include \"b.def\"\n");
    Write("common/b.def", "#include \"a.def\"\n");
    const CDefinitionCompiler::SResult result =
        CDefinitionCompiler({}, {(m_dir / "common").string()}).CompileFile((m_dir / "common/a.def").string());
    EXPECT_FALSE(result.bOk);
    EXPECT_FALSE(result.strError.empty());
}

} // namespace
