// The operator profile: which texts make a usable profile (https only, a CA that is a regular file, kinds checked),
// a sandbox's state file taken over, the search order of the three places, and the one log line of a bad profile.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "client/log/CClientLog.h"
#include "client/platform/COperatorProfile.h"
#include "client/tests/support/CScopedEnvironment.h"
#include "shared/files/CKtvPathResolver.h"

namespace {

namespace fs = std::filesystem;

// A scratch folder with a CA file, and the search's environment put back afterwards.
class OperatorProfileTest : public ::testing::Test {
protected:
    // Runs before each test and leaves no profile for the search to find: the variable is unset,
    // and the user and bundle folders lie under m_root and do not exist yet.
    void SetUp() override
    {
        // The process id keeps runs side by side apart, and the test's name keeps the tests of one
        // process apart.
        m_root = fs::temp_directory_path() /
                 ("ktv-operator-" + std::to_string(getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // An earlier process with the same id may have left this folder behind, and its files
        // would be found by the search.
        fs::remove_all(m_root);
        fs::create_directories(m_root / "certs");
        Write(m_root / "certs" / "ca.crt", "-----BEGIN CERTIFICATE-----\n");
        // Tests below set this variable with plain setenv, so m_env has to hear of it first for
        // Restore to put it back.
        m_env.Unset("KTV_OPERATOR_FILE");
        m_env.Set("XDG_CONFIG_HOME", (m_root / "config").string());
        m_env.Set("STANDIN_BUNDLE_DIR", (m_root / "bundle").string());
        // The log goes to a "doc:" folder of the test's own.
        m_env.Set("XDG_DATA_HOME", (m_root / "data").string());
        CKtvPathResolver::Instance().SetAppName("");
        CKtvPathResolver::Instance().SetAppName("ketrapoker");
        // The process's profile is read once and kept, so without this a test could get the answer
        // of the test before it.
        COperatorProfile::Forget();
    }
    void TearDown() override
    {
        m_env.Restore();
        // Comes after Restore, so the next read of the process's profile starts from the real
        // environment and not from the folder deleted below.
        COperatorProfile::Forget();
        fs::remove_all(m_root);
    }
    // Replaces the text of an existing file but keeps its mode and owner, which is why the
    // permission test removes the file first. The stream is a temporary that closes at the end of
    // its statement, so the text can be read by the next line.
    static void Write(const fs::path& path, const std::string& text)
    {
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }

    // Also the folder passed to Parse, against which relative paths such as "certs/ca.crt" are
    // resolved.
    fs::path m_root;
    ktvclienttest::CScopedEnvironment m_env;
};

TEST_F(OperatorProfileTest, OnlyHttpsAddressesKindsAsWrittenAndARealCAFileMakeAProfile)
{
    struct SCase {
        const char* text;
        bool bGood;
        const char* base;       // when good
        const char* reach;      // when good
    };
    // The first row is parsed again after the loop for its CA, password and name, so it has to
    // stay first.
    const SCase cases[] = {
        {R"({"configServiceBase":"https://127.0.0.1:9/t/x","reachabilityUrl":"https://127.0.0.1:9/ping",
             "caFile":"certs/ca.crt","monitorPassword":"pw","name":"Local"})",
         true, "https://127.0.0.1:9/t/x", "https://127.0.0.1:9/ping"},
        // Trailing slashes go; without a reachability address the base is tested; unknown keys are ignored.
        {R"({"configServiceBase":"HTTPS://ops.example//","extra":[1,2]})", true, "HTTPS://ops.example",
         "HTTPS://ops.example"},
        {R"({"configServiceBase":"http://127.0.0.1:9"})", false, "", ""},
        {R"({"configServiceBase":"https://"})", false, "", ""},
        {R"({"configServiceBase":"https:///path"})", false, "", ""},
        {R"({"configServiceBase":"https://a b"})", false, "", ""},
        {R"({"configServiceBase":"https://a/?q=1"})", false, "", ""},
        {R"({"configServiceBase":"https://a","reachabilityUrl":"http://a/ping"})", false, "", ""},
        {R"({"configServiceBase":"https://a","reachabilityUrl":"ftp://a"})", false, "", ""},
        {R"({"configServiceBase":"https://a","caFile":"certs/missing.crt"})", false, "", ""},
        {R"({"configServiceBase":"https://a","caFile":"certs"})", false, "", ""},
        {R"({"configServiceBase":"https://a","monitorPassword":42})", false, "", ""},
        {R"({"configServiceBase":["https://a"]})", false, "", ""},
        {R"({"reachabilityUrl":"https://a"})", false, "", ""},
        {R"(["configServiceBase"])", false, "", ""},
        {R"({"configServiceBase":"https://a")", false, "", ""},
        {"", false, "", ""},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.text);
        COperatorProfile profile;
        std::string strError;
        ASSERT_EQ(c.bGood, COperatorProfile::Parse(c.text, m_root, profile, strError)) << strError;
        if (!c.bGood) {
            EXPECT_FALSE(strError.empty());
            continue;
        }
        EXPECT_EQ(c.base, profile.GetConfigServiceBase());
        EXPECT_EQ(c.reach, profile.GetReachabilityUrl());
        EXPECT_EQ(std::string(c.base) + "/capi/1.0/poker/clientconfig/getconfig", profile.GetConfigurationUrl());
    }
    COperatorProfile profile;
    std::string strError;
    ASSERT_TRUE(COperatorProfile::Parse(cases[0].text, m_root, profile, strError));
    EXPECT_EQ((m_root / "certs" / "ca.crt").string(), profile.GetCAFile());
    EXPECT_EQ("pw", profile.GetMonitorPassword());
    EXPECT_EQ("Local", profile.GetName());
}

TEST_F(OperatorProfileTest, ASandboxStateFileGivesTheBaseTheCAAndTheMonitorPassword)
{
    // The CA's absolute path is spliced in between two raw strings, so this also covers a caFile
    // that is not relative to the profile's folder.
    Write(m_root / "sandbox" / "state.json",
          R"({"httpsBase":"https://127.0.0.1:4567","caFile":")" + (m_root / "certs" / "ca.crt").string() +
              R"(","monitorPassword":"mon"})");
    COperatorProfile profile;
    std::string strError;
    ASSERT_TRUE(COperatorProfile::Parse(R"({"sandboxStateFile":"sandbox/state.json"})", m_root, profile, strError))
        << strError;
    EXPECT_EQ("https://127.0.0.1:4567", profile.GetConfigServiceBase());
    // With a state file the reachability address is the state's base plus "/ping", whereas a
    // profile that names just a base is tested at the base itself.
    EXPECT_EQ("https://127.0.0.1:4567/ping", profile.GetReachabilityUrl());
    EXPECT_EQ((m_root / "certs" / "ca.crt").string(), profile.GetCAFile());
    EXPECT_EQ("mon", profile.GetMonitorPassword());
    // The profile's own members win over the state's.
    ASSERT_TRUE(COperatorProfile::Parse(
        R"({"sandboxStateFile":"sandbox/state.json","configServiceBase":"https://127.0.0.1:4567/t/mine"})", m_root,
        profile, strError));
    EXPECT_EQ("https://127.0.0.1:4567/t/mine", profile.GetConfigServiceBase());
    // No sandbox running (no state file) or a state without an https base: a bad profile.
    EXPECT_FALSE(COperatorProfile::Parse(R"({"sandboxStateFile":"nowhere/state.json"})", m_root, profile, strError));
    // Still valid JSON in a file that exists, so the refusal has to come from the missing
    // "httpsBase".
    Write(m_root / "sandbox" / "state.json", R"({"status":"starting"})");
    EXPECT_FALSE(COperatorProfile::Parse(R"({"sandboxStateFile":"sandbox/state.json"})", m_root, profile, strError));
}

// The places are filled from the last searched to the first, so each new one has to win over those
// already there.
TEST_F(OperatorProfileTest, TheVariableThenTheUserFolderThenTheBundleAreSearched)
{
    const fs::path user = m_root / "config" / "ketrapoker" / "operator.json";
    const fs::path bundle = m_root / "bundle" / "operator.json";
    const fs::path named = m_root / "named.json";
    EXPECT_EQ(fs::path(), COperatorProfile::FindFile());
    Write(bundle, R"({"configServiceBase":"https://bundle"})");
    EXPECT_EQ(bundle, COperatorProfile::FindFile());
    Write(user, R"({"configServiceBase":"https://user"})");
    EXPECT_EQ(user, COperatorProfile::FindFile());
    setenv("KTV_OPERATOR_FILE", named.c_str(), 1);
    // A named file that is missing is not passed over: that profile is bad.
    EXPECT_EQ(named, COperatorProfile::FindFile());
    COperatorProfile profile;
    std::string strError;
    // Both the user's and the bundle's profile exist and are well formed here, yet Load does not
    // fall back to them.
    EXPECT_FALSE(COperatorProfile::Load(profile, strError));
    Write(named, R"({"configServiceBase":"https://named"})");
    ASSERT_TRUE(COperatorProfile::Load(profile, strError)) << strError;
    EXPECT_EQ("https://named", profile.GetConfigServiceBase());
    EXPECT_EQ(named.string(), profile.GetSource());
}

TEST_F(OperatorProfileTest, ABadOrHugeProfileIsRefusedWithOneLogLineAndNoSecretInIt)
{
    fs::create_directories(CKtvPathResolver::Instance().GetDocFolder().c_str());
    const fs::path named = m_root / "named.json";
    setenv("KTV_OPERATOR_FILE", named.c_str(), 1);
    Write(named, std::string(COperatorProfile::MAX_FILE_BYTES + 1, ' '));
    COperatorProfile profile;
    std::string strError;
    // The reason comes back in strError; this call must add no line to the log, or the count below
    // would be 2.
    EXPECT_FALSE(COperatorProfile::Load(profile, strError));

    Write(named, R"({"configServiceBase":"http://plain","monitorPassword":"s3cr3t-word"})");
    EXPECT_EQ(nullptr, COperatorProfile::Current());
    EXPECT_EQ(nullptr, COperatorProfile::Current()); // read once per process
    // Lines still waiting to be written would be missing from the file read below, so the flush
    // has to succeed first.
    ASSERT_TRUE(CClientLog::GetInstance().Flush());
    CClientLog::GetInstance().Destroy();
    std::ifstream in(CClientLog::GetLogFilePath(), std::ios::binary);
    std::stringstream content;
    content << in.rdbuf();
    const std::string text = content.str();
    size_t nLines = 0;
    // Counts occurrences of the words, moving on by one character after each hit.
    for (size_t at = text.find("Operator profile"); at != std::string::npos; at = text.find("Operator profile", at + 1))
        ++nLines;
    EXPECT_EQ(1u, nLines) << text;
    EXPECT_NE(std::string::npos, text.find("\"configServiceBase\" is not an https address")) << text;
    // The password stood in the same refused text, so neither the reason nor a copy of the profile
    // may carry it into the log.
    EXPECT_EQ(std::string::npos, text.find("s3cr3t-word"));
}

// A profile or CA file another local user may have written could point the client at that user's server and make
// it trusted: only files of the user (or root) that nobody else may write are read.
TEST_F(OperatorProfileTest, OnlyFilesNobodyElseMayWriteAreTrusted)
{
    const fs::path named = m_root / "named.json";
    const fs::path ca = m_root / "certs" / "ca.crt";
    const bool bRoot = geteuid() == 0;
    struct SCase {
        const char* pszName;
        unsigned nProfileMode;
        unsigned nCAMode;
        bool bProfileOwnedByAnother;
        bool bLoads;
        const char* pszWhy;
    };
    // The write bits of group and others decide: 0660 has the group's (020), 0646 has the others'
    // (002), 0644 has neither. Each refused row has a single cause, so the reason expected is
    // unambiguous.
    const SCase cases[] = {
        {"a private profile", 0600, 0600, false, true, ""},
        {"the user's own readable profile and CA", 0644, 0644, false, true, ""},
        {"a profile the group may write", 0660, 0644, false, false, "may be changed by other users"},
        {"a profile anyone may write", 0646, 0644, false, false, "may be changed by other users"},
        {"a CA file anyone may write", 0600, 0666, false, false, "\"caFile\" is not trusted"},
        {"a profile of another user", 0644, 0644, true, false, "belongs to another user"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.pszName);
        if (c.bProfileOwnedByAnother && !bRoot)
            continue; // only root can hand a file to another user
        // A fresh file belongs to the running user again, whatever owner and mode an earlier row
        // left.
        fs::remove(named);
        Write(named, R"({"configServiceBase":"https://op.example","caFile":"certs/ca.crt"})");
        // Set explicitly because the umask trims the mode of a new file: with 022, a wanted 0666
        // would come out as 0644.
        ASSERT_EQ(0, ::chmod(named.c_str(), c.nProfileMode));
        // The CA file is shared by the rows, so its mode is set anew each time; otherwise the 0666
        // of one row would spoil the next.
        ASSERT_EQ(0, ::chmod(ca.c_str(), c.nCAMode));
        if (c.bProfileOwnedByAnother) {
            // Runs as root, so the id just has to differ from root's. The file stays readable,
            // which leaves its owner as the reason for refusal.
            ASSERT_EQ(0, ::chown(named.c_str(), 65534, 65534));
        }
        COperatorProfile profile;
        std::string strError;
        EXPECT_EQ(c.bLoads, COperatorProfile::LoadFile(named, profile, strError)) << strError;
        EXPECT_NE(std::string::npos, strError.find(c.pszWhy)) << strError;
    }
    // Without root the last row is skipped, and the CA still has 0666 from the row before it.
    ASSERT_EQ(0, ::chmod(ca.c_str(), 0644));

    // A link is followed, and counts only when whoever may change it is the user or root.
    fs::remove(named);
    Write(m_root / "real.json", R"({"configServiceBase":"https://op.example"})");
    fs::create_symlink(m_root / "real.json", named);
    COperatorProfile profile;
    std::string strError;
    // On Linux a link's own mode reads as 0777, so this passes only if the link is judged by its
    // owner and not by its mode bits.
    EXPECT_TRUE(COperatorProfile::LoadFile(named, profile, strError)) << strError;
    ASSERT_EQ(0, ::chmod((m_root / "real.json").c_str(), 0666));
    EXPECT_FALSE(COperatorProfile::LoadFile(named, profile, strError));
    if (bRoot) {
        // The target is made acceptable again, so that the link's owner is the one thing left to
        // refuse.
        ASSERT_EQ(0, ::chmod((m_root / "real.json").c_str(), 0644));
        // lchown changes the link itself; chown would follow it and give away real.json, which
        // leads to a different reason.
        ASSERT_EQ(0, ::lchown(named.c_str(), 65534, 65534));
        EXPECT_FALSE(COperatorProfile::LoadFile(named, profile, strError));
        EXPECT_NE(std::string::npos, strError.find("a link that belongs to another user")) << strError;
    }

    // The process's profile: refused with the reason kept for the start-up's box.
    fs::remove(named);
    // With the link still in place this would write through it into real.json, and the chmod below
    // would change that file too.
    Write(named, R"({"configServiceBase":"https://op.example"})");
    ASSERT_EQ(0, ::chmod(named.c_str(), 0666));
    setenv("KTV_OPERATOR_FILE", named.c_str(), 1);
    // The first call of Current since Forget in SetUp, so it reads the variable set just above;
    // the LoadFile calls before it do not count as the process's profile.
    EXPECT_EQ(nullptr, COperatorProfile::Current());
    EXPECT_NE(std::string::npos, COperatorProfile::CurrentProblem().find("may be changed by other users"));
    // The log is finished here, before TearDown deletes the folder it was pointed at.
    ASSERT_TRUE(CClientLog::GetInstance().Flush());
    CClientLog::GetInstance().Destroy();
}

} // namespace
