// The real client executable, headless, against the sandbox: what each kind of version file makes of the start-up
// (an older version goes on to the lobby; a newer one holds it in the offer's box, with two buttons when
// optional and one when mandatory; a web page only, no data, an http version file), and the cache leftovers
// cleared at the version step. Every row owns the paths under its own prefix; SIGTERM ends the client with 0.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "client/tests/support/CClientProcess.h"
#include "client/tests/support/CSandboxOperatorProfile.h"
#include "sandbox/support/CSandboxControl.h"
#include "sandbox/support/CSandboxState.h"

namespace {

namespace fs = std::filesystem;
using ktvclienttest::CClientProcess;
using ktvclienttest::CSandboxOperatorProfile;
using ktvsandbox::CSandboxControl;
using ktvsandbox::CSandboxState;

struct SVersionRow {
    const char* pszName;
    const char* pszEntry;     // the "osx" entry's members, "@" standing for the row's https base
    bool bHttpVersionFile;    // the configuration names the version file by http
    const char* pszExpected;  // a log line the run waits for
};

class StartupVersionSandbox : public ::testing::TestWithParam<SVersionRow> {
protected:
    void SetUp() override
    {
        m_state = CSandboxState::Load();
        m_root = fs::temp_directory_path() /
                 ("ktv-sv-" + std::to_string(getpid()) + "-" +
                  std::to_string(std::hash<std::string>{}(GetParam().pszName) % 100000));
        fs::remove_all(m_root);
        fs::create_directories(m_root);
    }
    void TearDown() override { fs::remove_all(m_root); }

    CSandboxState m_state;
    fs::path m_root;
};

std::string Replace(std::string text, const std::string& what, const std::string& with)
{
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
    return text;
}

TEST_P(StartupVersionSandbox, TheVersionFileDecidesWhereTheStartupGoes)
{
    const SVersionRow& row = GetParam();
    const std::string strPrefix = std::string("/t/version-") + row.pszName + "-" + std::to_string(getpid());
    const std::string strBase = m_state.httpsBase + strPrefix;
    std::string strVersionBase = strBase;
    if (row.bHttpVersionFile)
        strVersionBase = Replace(strBase, "https://", "http://");
    const std::string strOwner = CSandboxControl::Quote(strPrefix);
    CSandboxControl control(m_state);
    control.AddHttpRoutes(
        "[{\"owner\":" + strOwner + ",\"path\":\"" + strPrefix +
        "/capi/1.0/poker/clientconfig/getconfig\",\"json\":{\"versionfile2\":\"" + strVersionBase +
        "/version\",\"geoip\":\"" + strBase + "/geoip\"}},"
        "{\"owner\":" + strOwner + ",\"path\":\"" + strPrefix + "/geoip\",\"json\":{\"status\":\"ok\",\"geoiploc\":\"se\"}},"
        "{\"owner\":" + strOwner + ",\"path\":\"" + strPrefix + "/version\",\"json\":{\"versions\":[{\"os\":\"osx\"," +
        Replace(row.pszEntry, "@", strBase) + "}]}}]");
    // Leftovers of a remote-assets updater, cleared at the version step; the cached-files folder and the stored
    // language files, which the main-language step reads after the version step, stay.
    const fs::path cache = m_root / "cache" / "ketrapoker";
    fs::create_directories(cache / "assets" / "language");
    fs::create_directories(cache / "assets" / "lobby");
    fs::create_directories(cache / "cached");
    fs::copy_file(fs::path(KTV_CLIENT_BUNDLE_DIR) / "assets" / "language" / "en_US.txt",
                  cache / "assets" / "language" / "en_US.txt");
    std::ofstream(cache / "assets" / "lobby" / "old.png") << "x";
    std::ofstream(cache / "assets" / "remote.dat") << "x";
    std::ofstream(cache / "localas.dat") << "x";
    std::ofstream(cache / "cached" / "kept.bin") << "x";
    const fs::path operatorFile = CSandboxOperatorProfile::Write(m_root / "operator.json", strBase, m_state.caFile);
    // The client, until the line is in its log; then SIGTERM.
    CClientProcess client(m_root);
    EXPECT_TRUE(client.Start(KTV_CLIENT_BUNDLE_DIR "/ketrapoker", {}, {{"KTV_OPERATOR_FILE", operatorFile.string()}}));
    const bool bSawLine = client.WaitForLog(row.pszExpected);
    const int nExit = client.Stop();
    control.RemoveHttpRoutes(strPrefix);
    const std::string strLog = client.Log();
    EXPECT_TRUE(bSawLine) << strLog;
    EXPECT_EQ(0, nExit) << strLog;
    EXPECT_FALSE(fs::exists(cache / "assets" / "lobby"));
    EXPECT_FALSE(fs::exists(cache / "assets" / "remote.dat"));
    EXPECT_FALSE(fs::exists(cache / "localas.dat"));
    EXPECT_TRUE(fs::exists(cache / "cached" / "kept.bin"));
    EXPECT_TRUE(fs::exists(cache / "assets" / "language" / "en_US.txt"));
    const bool bLobby = std::string(row.pszExpected) == "Lobby shown";
    EXPECT_EQ(bLobby, strLog.find("Lobby shown") != std::string::npos) << strLog;
    // The language step found the stored file the version step left in place.
    EXPECT_EQ(bLobby, strLog.find("[Startup] main language file cache:/assets/language/en_US.txt") != std::string::npos)
        << strLog;
}

INSTANTIATE_TEST_SUITE_P(
    Versions, StartupVersionSandbox,
    ::testing::Values(
        SVersionRow{"older", R"("version":"0.0.1","md5":"0123","download":"@/p.tar.gz")", false,
                    "Lobby shown"},
        SVersionRow{"optional", R"("version":"99.0","md5":"0123","download":"@/p.tar.gz")", false,
                    "message box for state 12, 2 button(s)"},
        SVersionRow{"mandatory", R"("version":"99.0","mandatory":true,"md5":"0123","download":"@/p.tar.gz")", false,
                    "message box for state 12, 1 button(s)"},
        SVersionRow{"webpage", R"("version":"99.0","url":"@/notes.html")", false,
                    "message box for state 11, 2 button(s)"},
        SVersionRow{"nodata", R"("version":"99.0")", false, "message box for state 15, 2 button(s)"},
        SVersionRow{"httpfile", R"("version":"0.0.1")", true, "message box for state 10, 2 button(s)"}),
    [](const ::testing::TestParamInfo<SVersionRow>& info) { return std::string(info.param.pszName); });

} // namespace
