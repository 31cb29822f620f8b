// The package manifest: prefixes of groups, device and system filters, later records winning; the check of real
// files in a scratch folder, stopping at the first broken or missing file with its log line.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "framework/base/ILibZarneloExternalLog.h"
#include "pokerlib/db/tables/settings/CKtvPokerContentValidationHelperTable.h"
#include "shared/files/CKtvFile.h"

using namespace ktvpokerlib;

namespace {

// Collects the log lines in order, so a test can check both their text and that there is no extra
// one.
class CLogLines : public libzarn::ILibZarneloExternalLog {
public:
    void WriteToLog(const char* pszText) override { m_vecLines.emplace_back(pszText); }
    std::vector<std::string> m_vecLines;
};

// Gives each test a scratch folder with two intact files. The log is declared before the table and
// so is destroyed after it, which keeps the pointer handed to SetExternalLogger valid for the
// table's whole life.
class ContentValidationTableTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_dir = std::filesystem::temp_directory_path() /
                ("ktv-cval-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that was stopped before TearDown may have left files behind; a leftover would
        // spoil the tests that rely on a file being absent.
        std::filesystem::remove_all(m_dir);
        std::filesystem::create_directories(m_dir);
        Write("a.txt", "alpha");
        Write("b.txt", "bravo");
        m_table.SetExternalLogger(&m_log);
    }
    void TearDown() override { std::filesystem::remove_all(m_dir); }
    void Write(const char* pszName, const char* pszText)
    {
        // Opening truncates, so a second call replaces the content. Binary mode keeps the bytes
        // equal to the text on every platform, and with them the digest.
        std::ofstream(m_dir / pszName, std::ios::binary) << pszText;
    }
    std::string Digest(const char* pszName)
    {
        TKtvString<char> strDigest;
        // EXPECT and not ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value.
        EXPECT_TRUE(CKtvFile::GetFileMD5((m_dir / pszName).string(), strDigest));
        return strDigest;
    }
    // A group under the scratch folder with the given records.
    std::string Manifest(const std::string& strRecords)
    {
        // Wraps the records in one group whose "src" is the scratch folder, which makes the table
        // look for the real files there. Several records are joined with commas by the caller.
        return R"({"pkg":{"src":")" + m_dir.string() + R"(","files":[)" + strRecords + "]}}";
    }
    std::string Record(const char* pszName, const std::string& strDigest, bool bMandatory = true)
    {
        // The digest is passed in, not computed here, so a test can also describe a file that is
        // missing or whose digest is wrong.
        return std::string(R"({"file":")") + pszName + R"(","csum":")" + strDigest + R"(","mandatory":)" +
               (bMandatory ? "true" : "false") + "}";
    }
    // Joined with a plain slash, as the table joins a group's prefix and a file name, so that the
    // result equals the manifest's key and the path in the log line.
    std::string Path(const char* pszName) { return m_dir.string() + "/" + pszName; }

    std::filesystem::path m_dir;
    CLogLines m_log;
    CKtvPokerContentValidationHelperTable m_table;
};

TEST_F(ContentValidationTableTest, IntactPackagePassesAndAChangedByteFailsWithItsLine)
{
    ASSERT_TRUE(m_table.Initialize(Manifest(Record("a.txt", Digest("a.txt")) + "," + Record("b.txt", Digest("b.txt")))));
    EXPECT_TRUE(m_table.MakeContentValidation("", false));
    EXPECT_TRUE(m_log.m_vecLines.empty());
    // "alphb" is as long as "alpha", so a check of the size would not notice it; only the digest
    // differs.
    Write("a.txt", "alphb");
    EXPECT_FALSE(m_table.MakeContentValidation("", false));
    ASSERT_EQ(m_log.m_vecLines.size(), 1u);
    EXPECT_EQ(m_log.m_vecLines[0], "Broken file in the package " + Path("a.txt"));
    // From an entry on: a.txt comes before b.txt and is not looked at.
    EXPECT_TRUE(m_table.MakeContentValidation(Path("b.txt"), false));
}

TEST_F(ContentValidationTableTest, DigestsAreComparedExactlyAndMissingFilesByTheirFlag)
{
    // The file is intact and only the case of the digest's letters is changed. The check still
    // fails, so digests in a manifest must be written the way GetFileMD5 writes them.
    std::string strUpper = Digest("a.txt");
    for (char& c : strUpper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    ASSERT_TRUE(m_table.Initialize(Manifest(Record("a.txt", strUpper))));
    EXPECT_FALSE(m_table.MakeContentValidation("", false));

    // The digest "0" plays no part, since there is no file to compare it with. The flag alone
    // decides: an optional file may be missing, a mandatory one may not.
    ASSERT_TRUE(m_table.Initialize(Manifest(Record("gone.txt", "0", false))));
    EXPECT_TRUE(m_table.MakeContentValidation("", false));
    ASSERT_TRUE(m_table.Initialize(Manifest(Record("gone.txt", "0", true))));
    // Drops what the failed digest check above has logged, so that the count of one belongs to the
    // missing file.
    m_log.m_vecLines.clear();
    EXPECT_FALSE(m_table.MakeContentValidation("", false));
    ASSERT_EQ(m_log.m_vecLines.size(), 1u);
    EXPECT_EQ(m_log.m_vecLines[0], "Package broken, file does not exist: " + Path("gone.txt"));
    // Without a sink the answer is the same.
    m_table.SetExternalLogger(nullptr);
    EXPECT_FALSE(m_table.MakeContentValidation("", false));
}

TEST_F(ContentValidationTableTest, StrictCheckOfAPathTheManifestLacks)
{
    // With no manifest loaded, even the strict check passes.
    EXPECT_TRUE(m_table.MakeContentValidation("x", true));
    ASSERT_TRUE(m_table.Initialize(Manifest(Record("a.txt", Digest("a.txt")))));
    // Once there is a manifest, an unknown starting path is accepted in the lenient mode and
    // refused in the strict one. Of the three calls only the last writes a line.
    EXPECT_TRUE(m_table.MakeContentValidation("x", false));
    EXPECT_FALSE(m_table.MakeContentValidation("x", true));
    ASSERT_EQ(m_log.m_vecLines.size(), 1u);
    EXPECT_EQ(m_log.m_vecLines[0], "Package broken, file does not exist: x");
}

TEST_F(ContentValidationTableTest, GroupPrefixesFiltersAndOrder)
{
    // "a" shows a folder prefix reaching a nested group, and "b" shows "src" winning over
    // "folder". In "c" a number and a record without a digest are skipped. "d" is itself a file
    // record, so its "files" are not visited. "e" to "k" are the filters: alternatives split at
    // "|", trimmed and compared without case. An empty "deviceType" shuts its record out, while an
    // empty "os" lets it in. "l" repeats the path of "d", and "m" is no group at all.
    ASSERT_TRUE(m_table.Initialize(R"({
      "a": {"folder": "F", "files": [{"file": "n1", "csum": "1"}, {"files": [{"file": "n2", "csum": "2"}]}]},
      "b": {"src": "S", "folder": "ignored", "files": [{"file": "n3", "csum": "3", "mandatory": false}]},
      "c": {"files": [{"file": "n4", "csum": "4"}, 5, {"file": "nocsum"}]},
      "d": {"file": "top", "csum": "5", "files": [{"file": "never", "csum": "6"}]},
      "e": {"deviceType": "phone|tablet", "file": "phone", "csum": "7"},
      "f": {"deviceType": "  DeskTop ", "file": "desk", "csum": "8"},
      "g": {"deviceType": "", "file": "emptydevice", "csum": "9"},
      "h": {"os": "", "file": "emptyos", "csum": "10"},
      "i": {"os": "win", "file": "win", "csum": "11"},
      "j": {"os": "win| OSX", "file": "mac", "csum": "12"},
      "k": {"deviceType": "|desktop", "file": "second", "csum": "13"},
      "l": {"file": "top", "csum": "later"},
      "m": 7
    })"));
    // Copied into an ordered map of plain pairs, so the comparison covers path, digest and flag at
    // once and does not depend on the manifest's own types.
    std::map<std::string, std::pair<std::string, bool>> mapGot;
    for (const auto& [strPath, data] : m_table.GetManifest())
        mapGot[strPath] = {data.m_strDigest, data.m_bMandatory};
    // Nine entries remain. "nocsum", "never", "phone", "emptydevice" and "win" must be absent,
    // "top" has the later digest, and a record that does not state "mandatory" counts as
    // mandatory. The expected set holds for a desktop running OSX.
    const std::map<std::string, std::pair<std::string, bool>> mapWanted = {
        {"app:/assets/F/n1", {"1", true}}, {"app:/assets/F/n2", {"2", true}}, {"S/n3", {"3", false}},
        {"app:/assets/n4", {"4", true}},   {"top", {"later", true}},          {"desk", {"8", true}},
        {"emptyos", {"10", true}},         {"mac", {"12", true}},             {"second", {"13", true}}};
    EXPECT_EQ(mapGot, mapWanted);
}

TEST_F(ContentValidationTableTest, UnusableManifestKeepsThePreviousOne)
{
    ASSERT_TRUE(m_table.Initialize(Manifest(Record("a.txt", Digest("a.txt")))));
    // Every text is tried on the same table, so the one entry loaded above has to survive all five
    // refusals in a row.
    for (const char* pszText : {"", "{}", "not json", "[1,2]", "{\"a\":"}) {
        EXPECT_FALSE(m_table.Initialize(pszText)) << pszText;
        EXPECT_EQ(m_table.GetManifest().size(), 1u) << pszText;
    }
}

} // namespace
