// The real client executable, headless, against the sandbox's HTTPS services: the whole start-up to the lobby
// lobby with the sandbox's default documents, and each failing step ending in its own box (then exit 0 on
// SIGTERM). Every failing row owns the paths under its own prefix.

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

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

// Runs the client once per test against HTTPS documents chosen by a path prefix, and judges the
// run by its log, its exit status and the requests the sandbox recorded. A test writes an operator
// profile whose base address carries the prefix, adds routes under that prefix if it needs any,
// and calls Run, which starts the client, waits for one log line and stops it. The routes live in
// a sandbox shared with other tests, so they carry an owner and are removed after the run. The
// failing steps share one test body and differ only in their table row.
struct SRun {
    int nExit = -1;
    bool bSawLine = false;
    std::string strLog;
};

class StartupSandbox : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_state = CSandboxState::Load();
        // Short: the runtime folder holds the single-instance socket, whose path has a small limit.
        const std::string strName = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // At most five digits of the test name's hash go into the folder name, so a long test name
        // cannot lengthen the path.
        m_root = fs::temp_directory_path() /
                 ("ktv-su-" + std::to_string(getpid()) + "-" + std::to_string(std::hash<std::string>{}(strName) % 100000));
        // A folder left by an earlier process with the same id would bring its old files into this
        // run.
        fs::remove_all(m_root);
        fs::create_directories(m_root);
    }
    void TearDown() override { fs::remove_all(m_root); }

    // An operator profile with the given configuration base (the sandbox's address and a path).
    fs::path WriteOperator(const std::string& strPath)
    {
        // An empty path leads to the sandbox's own documents at its root; a prefix leads to the
        // routes a test added under it.
        return CSandboxOperatorProfile::Write(m_root / "operator.json", m_state.httpsBase + strPath, m_state.caFile);
    }

    // Starts the client, waits for the line in its log, then ends it with SIGTERM.
    SRun Run(const fs::path& operatorFile, const std::string& strLine)
    {
        CClientProcess client(m_root);
        SRun run;
        // When the client does not start, the defaults go back: exit status -1 and no line seen,
        // which the callers' checks reject.
        if (!client.Start(KTV_CLIENT_BUNDLE_DIR "/ketrapoker", {}, {{"KTV_OPERATOR_FILE", operatorFile.string()}}))
            return run;
        // The result is only recorded, so the client is stopped and its log collected even when
        // the line never came.
        run.bSawLine = client.WaitForLog(strLine);
        run.nExit = client.Stop();
        // Read after the stop, so that the log also holds the lines written while the program
        // ends, such as "Application terminating".
        run.strLog = client.Log();
        return run;
    }

    CSandboxState m_state;
    fs::path m_root;
};

TEST_F(StartupSandbox, TheDefaultDocumentsLeadToTheLobbyAndTheStartupModuleGoes)
{
    CSandboxControl control(m_state);
    // The request records outlive a single test, so the ones already there are counted first and
    // skipped in the search below.
    const auto before = control.HttpRequests({{"path", "/capi/1.0/poker/clientconfig/getconfig"}});
    const SRun run = Run(WriteOperator(""), "Start-up finished, the lobby is ready");
    ASSERT_TRUE(run.bSawLine) << run.strLog;
    EXPECT_EQ(0, run.nExit);
    // The steps in their order, each answered 200.
    size_t pos = 0;
    // Each search begins where the previous line was found, so the order counts, while other lines
    // may stand between them. The failed remote assets procedure is expected here and does not
    // keep the lobby from being shown.
    for (const char* pszLine : {"[Startup] HTTP 200, state: 4", "[Startup] HTTP 200, state: 8",
                                "[Startup] HTTP 200, state: 10", "[Startup] HTTP 200, state: 18",
                                "Remote Assets procedure failed", "Lobby shown",
                                "Start-up finished, the lobby is ready", "Application terminating"}) {
        const size_t found = run.strLog.find(pszLine, pos);
        ASSERT_NE(std::string::npos, found) << pszLine << "\n" << run.strLog;
        pos = found;
    }
    EXPECT_EQ(1u, CClientProcess::Occurrences(run.strLog, "Remote Assets procedure failed"));
    // A box would mean that a step had stopped to wait for the user, even if the lobby came later.
    EXPECT_EQ(0u, CClientProcess::Occurrences(run.strLog, "message box for state"));
    const auto records = control.HttpRequests({{"path", "/capi/1.0/poker/clientconfig/getconfig"}});
    ASSERT_GT(records.size(), before.size());
    // Clients of other tests ask the shared sandbox meanwhile: one of the requests since the start is this one's.
    const char* const pairs[] = {"apppartner=pellor", "partnerid=4", "channel=desktop", "clientid=ketrapoker_",
                                 "experimental=0"};
    std::string strQueries;
    bool bFound = false;
    for (size_t i = before.size(); i < records.size() && !bFound; ++i) {
        const std::string& query = records[i].query;
        // All pairs must be in the same query; pairs spread over the requests of several clients
        // do not count.
        bFound = std::all_of(std::begin(pairs), std::end(pairs),
                             [&](const char* pszPair) { return query.find(pszPair) != std::string::npos; });
        strQueries += query + "\n";
    }
    EXPECT_TRUE(bFound) << "no request since the start asks with every pair:\n" << strQueries;
}

// With a base URL of remote files in the configuration the file cache runs, and the main language file is asked
// of it under its scheme name: the bundle's copy is the answer, without a download.
TEST_F(StartupSandbox, TheMainLanguageFileIsAskedOfTheFileCache)
{
    const std::string strPrefix = "/t/startup-cdn-" + std::to_string(getpid());
    const std::string strBase = m_state.httpsBase;
    CSandboxControl control(m_state);
    // The step addresses point at the sandbox's own documents, so only the configuration is
    // replaced. What it adds is "cdnassets", a base under this test's prefix for which no route is
    // added here.
    control.AddHttpRoutes("[{\"owner\":" + CSandboxControl::Quote(strPrefix) + ",\"path\":\"" + strPrefix +
                          "/capi/1.0/poker/clientconfig/getconfig\",\"json\":{\"emapi\":\"" + strBase +
                          "/emapi/status\",\"versionfile2\":\"" + strBase + "/update/versionfile2.json\",\"geoip\":\"" +
                          strBase + "/geoip\",\"countryblocks\":{\"osx\":[\"KP\"]},\"cdnassets\":\"" + strBase +
                          strPrefix + "/cdn/\"}}]");
    const SRun run = Run(WriteOperator(strPrefix), "Start-up finished, the lobby is ready");
    // Removed before the first ASSERT, which would leave the function on failure and keep the
    // routes in the shared sandbox.
    control.RemoveHttpRoutes(strPrefix);
    ASSERT_TRUE(run.bSawLine) << run.strLog;
    EXPECT_EQ(0, run.nExit);
    EXPECT_NE(std::string::npos, run.strLog.find("[Startup] main language file cache:app:/assets/language/"))
        << run.strLog;
}

struct SFailingStep {
    // Used in the route prefix and as the test's name suffix, so it must be unique in the table
    // and hold only characters that GoogleTest accepts in a name.
    const char* pszName;
    // Extra routes (besides a configuration document under the prefix), members after "path"/"prefix".
    std::vector<std::string> vecRoutes;
    // False for rows whose own routes answer the configuration request.
    bool bWithConfig;
    const char* pszExpected; // a log line of the step's box
};

class StartupSandboxFailingSteps : public StartupSandbox, public ::testing::WithParamInterface<SFailingStep> {};

// Builds the routes as one JSON array: first the configuration, if the row wants it, with the step
// addresses under the prefix, then the row's routes. The client is then run until the expected box
// is logged. Run stops it while the box is still open, and the exit status must be 0 even so.
TEST_P(StartupSandboxFailingSteps, EndInTheStepsBoxAndTheClientStillEndsCleanly)
{
    const SFailingStep& step = GetParam();
    const std::string strPrefix = std::string("/t/startup-") + step.pszName + "-" + std::to_string(getpid());
    const std::string strBase = m_state.httpsBase + strPrefix;
    CSandboxControl control(m_state);
    const std::string strOwner = CSandboxControl::Quote(strPrefix);
    std::string strRoutes = "[";
    if (step.bWithConfig)
        strRoutes += "{\"owner\":" + strOwner + ",\"path\":\"" + strPrefix +
                     "/capi/1.0/poker/clientconfig/getconfig\",\"json\":{\"emapi\":\"" + strBase +
                     "/emapi\",\"versionfile2\":\"" + strBase + "/version\",\"geoip\":\"" + strBase +
                     "/geoip\",\"countryblocks\":{\"osx\":[\"KP\"]}}},";
    for (const std::string& strRoute : step.vecRoutes) {
        std::string member = strRoute;
        // Only the "@" is replaced and the slash stays: in the row config500, "@/ping" becomes
        // "/t/startup-config500-" with the process id and "/ping". Just the first "@/" of a member
        // is handled, so a row can use it once per route.
        const size_t at = member.find("@/");
        if (at != std::string::npos)
            member.replace(at, 1, strPrefix);
        strRoutes += "{\"owner\":" + strOwner + "," + member + "},";
    }
    // Every route was appended with a comma, and the last comma becomes the closing bracket:
    // "[{a},{b}," turns into "[{a},{b}]". This needs at least one route, otherwise the opening
    // bracket would be overwritten.
    strRoutes.back() = ']';
    control.AddHttpRoutes(strRoutes);
    const SRun run = Run(WriteOperator(strPrefix), step.pszExpected);
    control.RemoveHttpRoutes(strPrefix);
    // These are EXPECTs, so one run reports the missing box, the exit status and a lobby shown by
    // mistake together.
    EXPECT_TRUE(run.bSawLine) << run.strLog;
    EXPECT_EQ(0, run.nExit) << run.strLog;
    EXPECT_EQ(std::string::npos, run.strLog.find("Lobby shown")) << run.strLog;
}

// A row has to answer the steps before the one it breaks, or the start-up would stop earlier in
// another box. The two config500 rows differ only in the ping answer, which decides between state
// 6 and state 7. In "versionfile" the notification's "active" is the string "true", and the
// start-up is expected to pass it and stop at the version file. In "geoblocked" the lower-case
// "kp" has to match the "KP" of the configuration's block list.
INSTANTIATE_TEST_SUITE_P(
    Steps, StartupSandboxFailingSteps,
    ::testing::Values(
        SFailingStep{"config500",
                     {R"("path":"@/capi/1.0/poker/clientconfig/getconfig","status":500,"body":"no")",
                      R"("method":"*","path":"@/ping","body":"ok")"},
                     false,
                     "message box for state 6, 2 button(s)"},
        SFailingStep{"config500offline",
                     {R"("path":"@/capi/1.0/poker/clientconfig/getconfig","status":500,"body":"no")",
                      R"("method":"*","path":"@/ping","reset":true)"},
                     false,
                     "message box for state 7, 2 button(s)"},
        SFailingStep{"notification",
                     {R"("path":"@/emapi","json":{"active":true,"begin":1767225600,"endeta":1767232800})"},
                     true,
                     "message box for state 9, 2 button(s)"},
        SFailingStep{"versionfile",
                     {R"("path":"@/emapi","json":{"active":"true","begin":1})", R"("path":"@/version","json":[])"},
                     true,
                     "message box for state 10, 2 button(s)"},
        SFailingStep{"geodenied",
                     {R"("path":"@/emapi","json":{"active":false})",
                      R"("path":"@/version","json":{"versions":[]})",
                      R"("path":"@/geoip","json":{"status":"error","errorCode":"GEO_DENIED"})"},
                     true,
                     "message box for state 19, 2 button(s)"},
        SFailingStep{"geoblocked",
                     {R"("path":"@/emapi","json":{"active":false})",
                      R"("path":"@/version","json":{"versions":[]})",
                      R"("path":"@/geoip","json":{"status":"ok","geoiploc":"kp"})"},
                     true,
                     "message box for state 19, 2 button(s)"},
        SFailingStep{"geounknown",
                     {R"("path":"@/emapi","json":{"active":false})",
                      R"("path":"@/version","json":{"versions":[]})",
                      R"("path":"@/geoip","body":"not json")"},
                     true,
                     "message box for state 18, 2 button(s)"}),
    [](const ::testing::TestParamInfo<SFailingStep>& info) { return std::string(info.param.pszName); });

} // namespace
