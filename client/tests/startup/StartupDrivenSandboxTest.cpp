// The client program with a scripted user (ketrapoker-driven) against the sandbox: a failing step's box is
// answered by clicks on its buttons (retry goes round again, the second button goes on or ends the program
// with status 0, a link opens only when it is https), the exit question accepted and declined, pause and
// resume during a request, the language chosen by its rules, broadcasts for others passed by, the window's
// resize reaching the stage, and content validation against a sandbox of its own started with --content-dir.

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "client/tests/support/CClientProcess.h"
#include "client/tests/support/CSandboxOperatorProfile.h"
#include "sandbox/support/CSandboxControl.h"
#include "shared/files/KtvOMemoryStream.h"
#include "shared/variant/CKtvVariant.h"
#include "sandbox/support/CSandboxState.h"

namespace {

namespace fs = std::filesystem;
using ktvclienttest::CClientProcess;
using ktvclienttest::CSandboxOperatorProfile;
using ktvsandbox::CSandboxControl;
using ktvsandbox::CSandboxState;
using Clock = std::chrono::steady_clock;

constexpr auto WAIT = std::chrono::seconds(60);
constexpr const char* LOBBY_READY = "Start-up finished, the lobby is ready";

// The client's read-back helpers, under the names the tests below use.
constexpr auto ReadFile = &CClientProcess::ReadFile;
constexpr auto Count = &CClientProcess::Occurrences;

class StartupDriven : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_state = CSandboxState::Load();
        const std::string strName = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        m_strPrefix = "/t/driven-" + strName + "-" + std::to_string(getpid());
        // Short: the runtime folder holds the single-instance socket, whose path has a small limit.
        m_root = fs::temp_directory_path() /
                 ("ktv-sd-" + std::to_string(getpid()) + "-" + std::to_string(std::hash<std::string>{}(strName) % 100000));
        fs::remove_all(m_root);
        fs::create_directories(m_root / "driver");
        std::ofstream(m_root / "driver" / "commands").flush();
        m_spClient = std::make_unique<CClientProcess>(m_root);
    }
    void TearDown() override
    {
        if (m_spClient)
            m_spClient->Kill();
        CSandboxControl(m_state).RemoveHttpRoutes(m_strPrefix);
        fs::remove_all(m_root);
    }

    std::string Base() const { return m_state.httpsBase + m_strPrefix; }

    // A configuration under the prefix whose addresses point at the given paths (relative to the sandbox root
    // when they begin with "/", else under the prefix).
    std::string ConfigRoute(const std::map<std::string, std::string>& addresses, const std::string& strExtra = "")
    {
        std::string strJson = "{";
        for (const auto& [strKey, strPath] : addresses)
            strJson += CSandboxControl::Quote(strKey) + ":" +
                       CSandboxControl::Quote((strPath[0] == '/' ? m_state.httpsBase : Base() + "/") + strPath) + ",";
        strJson += "\"countryblocks\":{\"osx\":[\"KP\"]}}";
        return "\"path\":\"@/capi/1.0/poker/clientconfig/getconfig\",\"json\":" + strJson + strExtra;
    }
    // The sandbox's own documents for every step after the configuration.
    std::string DefaultConfigRoute(const std::string& strExtra = "")
    {
        return ConfigRoute({{"emapi", "/emapi/status"},
                            {"versionfile2", "/update/versionfile2.json"},
                            {"geoip", "/geoip"}},
                           strExtra);
    }

    // Routes owned by this test; "@/" in a member stands for the test's prefix.
    void AddRoutes(const std::vector<std::string>& vecRoutes)
    {
        std::string strRoutes = "[";
        for (std::string member : vecRoutes) {
            for (size_t at = member.find("@/"); at != std::string::npos; at = member.find("@/"))
                member.replace(at, 1, m_strPrefix);
            strRoutes += "{\"owner\":" + CSandboxControl::Quote(m_strPrefix) + "," + member + "},";
        }
        strRoutes.back() = ']';
        CSandboxControl(m_state).AddHttpRoutes(strRoutes);
    }
    void ReplaceRoutes(const std::vector<std::string>& vecRoutes)
    {
        CSandboxControl(m_state).RemoveHttpRoutes(m_strPrefix);
        AddRoutes(vecRoutes);
    }
    size_t Requests(const std::string& strPath)
    {
        return CSandboxControl(m_state).HttpRequests({{"path", m_strPrefix + strPath}}).size();
    }

    fs::path WriteOperator(const std::string& strHttpsBase, const std::string& strCa)
    {
        return CSandboxOperatorProfile::Write(m_root / "operator.json", strHttpsBase, strCa);
    }

    // Starts the driven client with the operator under the test's prefix (or the given one).
    void Start(const std::map<std::string, std::string>& env = {}, fs::path operatorFile = {})
    {
        if (operatorFile.empty())
            operatorFile = WriteOperator(Base(), m_state.caFile);
        std::map<std::string, std::string> environment = {{"LANGUAGE", ""},
                                                          {"LC_ALL", ""},
                                                          {"LC_MESSAGES", ""},
                                                          {"LANG", "en_US.UTF-8"},
                                                          {"KTV_OPERATOR_FILE", operatorFile.string()},
                                                          {"KTV_DRIVER_DIR", (m_root / "driver").string()}};
        for (const auto& [strName, strValue] : env)
            environment[strName] = strValue;
        ASSERT_TRUE(m_spClient->Start(KTV_CLIENT_BUNDLE_DIR "/ketrapoker-driven", {}, environment));
    }

    // A new run in the same folders: the log, the answers and the commands start afresh.
    void Restart(const std::map<std::string, std::string>& env = {}, fs::path operatorFile = {})
    {
        Stop();
        fs::remove(m_spClient->LogFile());
        fs::remove(m_root / "driver" / "answers");
        std::ofstream(m_root / "driver" / "commands", std::ios::trunc).flush();
        m_nCommands = 0;
        Start(env, std::move(operatorFile));
    }

    std::string Log() const { return m_spClient->Log(); }

    // Waits until the line is in the client log the given number of times.
    bool WaitForLog(const std::string& strLine, size_t uTimes = 1) { return m_spClient->WaitForLog(strLine, uTimes, WAIT); }

    // A command to the scripted user and its answer ("ok ..." or "error ...").
    std::string Do(const std::string& strCommand)
    {
        {
            std::ofstream out(m_root / "driver" / "commands", std::ios::binary | std::ios::app);
            out << strCommand << '\n';
        }
        const std::string strTag = std::to_string(++m_nCommands) + " ";
        const auto deadline = Clock::now() + WAIT;
        while (Clock::now() < deadline && !Exited()) {
            std::istringstream answers(ReadFile(m_root / "driver" / "answers"));
            for (std::string strLine; std::getline(answers, strLine);)
                if (strLine.rfind(strTag, 0) == 0)
                    return strLine.substr(strTag.size());
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return "error no answer to " + strCommand;
    }

    // The box once it is on screen (its log line is written just before it shows).
    std::string ShownBox()
    {
        std::string strBox;
        for (int i = 0; i < 250 && strBox.rfind("ok shown 1", 0) != 0; ++i) {
            if (i)
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            strBox = Do("box");
        }
        return strBox;
    }

    bool Exited() { return m_spClient->Exited(); }
    // The exit status once the program ended by itself, -1 when it did not within the time.
    int WaitForExit() { return m_spClient->WaitForExit(WAIT); }
    // Ends the program as the system does and answers its exit status.
    int Stop() { return m_spClient->Stop(WAIT); }

    CSandboxState m_state;
    std::string m_strPrefix;
    fs::path m_root;
    std::unique_ptr<CClientProcess> m_spClient;
    int m_nCommands = 0;
};

constexpr const char* CONFIG_500 = R"("path":"@/capi/1.0/poker/clientconfig/getconfig","status":500,"body":"no")";
constexpr const char* PING_OK = R"("method":"*","path":"@/ping","body":"ok")";

TEST_F(StartupDriven, RetryAfterAnHttpErrorGoesRoundAgainAndSucceedsOnceTheRouteIsFixed)
{
    AddRoutes({CONFIG_500, PING_OK});
    Start();
    ASSERT_TRUE(WaitForLog("message box for state 6, 2 button(s)")) << Log();
    const std::string strBox = ShownBox();
    EXPECT_NE(std::string::npos, strBox.find("buttons 2")) << strBox;
    EXPECT_NE(std::string::npos, strBox.find("500")) << "the codes in the text: " << strBox;
    // Retry while the service still fails: round again, the same box.
    EXPECT_EQ(0u, Do("click 0").rfind("ok", 0));
    ASSERT_TRUE(WaitForLog("message box for state 6, 2 button(s)", 2)) << Log();
    EXPECT_GE(Requests("/capi/1.0/poker/clientconfig/getconfig"), 2u);
    ReplaceRoutes({DefaultConfigRoute(), PING_OK});
    EXPECT_EQ(0u, Do("click 0").rfind("ok", 0));
    ASSERT_TRUE(WaitForLog(LOBBY_READY)) << Log();
    EXPECT_EQ(0, Stop());
}

struct SExitCase {
    const char* pszName;
    std::vector<std::string> vecRoutes;
    const char* pszBox;
};

class StartupDrivenExit : public StartupDriven, public ::testing::WithParamInterface<SExitCase> {};

// The second button of each failing step's box ends the program by itself, with status 0.
TEST_P(StartupDrivenExit, TheSecondButtonEndsTheProgramWithStatusZero)
{
    std::vector<std::string> vecRoutes;
    for (const std::string& strRoute : GetParam().vecRoutes)
        vecRoutes.push_back(strRoute == "config" ? ConfigRoute({{"emapi", "emapi"}, {"versionfile2", "version"},
                                                                 {"geoip", "geoip"}})
                                                 : strRoute);
    AddRoutes(vecRoutes);
    Start();
    ASSERT_TRUE(WaitForLog(GetParam().pszBox)) << Log();
    EXPECT_EQ(0u, Do("click 1").rfind("ok", 0));
    EXPECT_EQ(0, WaitForExit()) << Log();
    const std::string strLog = Log();
    EXPECT_NE(std::string::npos, strLog.find("Start-up ended by the player")) << strLog;
    EXPECT_NE(std::string::npos, strLog.find("Application terminating")) << strLog;
    EXPECT_EQ(std::string::npos, strLog.find("Lobby shown")) << strLog;
}

INSTANTIATE_TEST_SUITE_P(
    Steps, StartupDrivenExit,
    ::testing::Values(
        // A reset of the configuration and of the reachability test: no internet.
        SExitCase{"reset",
                  {R"("path":"@/capi/1.0/poker/clientconfig/getconfig","reset":true)",
                   R"("method":"*","path":"@/ping","reset":true)"},
                  "message box for state 7, 2 button(s)"},
        // A geo answer that is not a document.
        SExitCase{"baddocument",
                  {"config", R"("path":"@/emapi","json":{"active":false})",
                   R"("path":"@/version","json":{"versions":[]})", R"("path":"@/geoip","body":"not json")"},
                  "message box for state 18, 2 button(s)"},
        // A version file that is no version file.
        SExitCase{"versionfile",
                  {"config", R"("path":"@/emapi","json":{"active":false})", R"("path":"@/version","json":[])"},
                  "message box for state 10, 2 button(s)"}),
    [](const ::testing::TestParamInfo<SExitCase>& info) { return std::string(info.param.pszName); });

TEST_F(StartupDriven, AnActiveNotificationHoldsTheStartupAndItsHttpsLinkOpens)
{
    const std::string strLink = "https://status.example.test/maintenance";
    AddRoutes({ConfigRoute({{"emapi", "emapi"}, {"versionfile2", "/update/versionfile2.json"}, {"geoip", "/geoip"}}),
               R"("path":"@/emapi","json":{"active":true,"begin":1767225600,"infolink":")" + strLink + "\"}"});
    Start();
    ASSERT_TRUE(WaitForLog("message box for state 9, 2 button(s)")) << Log();
    // The first button opens the link and asks again: still active, so the start-up is held.
    EXPECT_EQ(0u, Do("click 0").rfind("ok", 0));
    ASSERT_TRUE(WaitForLog("message box for state 9, 2 button(s)", 2)) << Log();
    EXPECT_EQ("ok " + strLink, Do("urls"));
    EXPECT_EQ(std::string::npos, Log().find("Lobby shown"));
    // Once it is over, the second button (ask again) goes on to the lobby.
    ReplaceRoutes({ConfigRoute({{"emapi", "emapi"}, {"versionfile2", "/update/versionfile2.json"}, {"geoip", "/geoip"}}),
                   R"("path":"@/emapi","json":{"active":false})"});
    EXPECT_EQ(0u, Do("click 1").rfind("ok", 0));
    ASSERT_TRUE(WaitForLog(LOBBY_READY)) << Log();
    EXPECT_EQ("ok " + strLink, Do("urls")) << "nothing else was opened";
    EXPECT_EQ(0, Stop());
}

TEST_F(StartupDriven, ANotificationLinkThatIsNotHttpsIsNeverOpened)
{
    AddRoutes({ConfigRoute({{"emapi", "emapi"}, {"versionfile2", "/update/versionfile2.json"}, {"geoip", "/geoip"}}),
               R"("path":"@/emapi","json":{"active":true,"begin":1767225600,"endeta":1767232800,"infolink":"file:///etc/passwd"})"});
    Start();
    ASSERT_TRUE(WaitForLog("message box for state 9, 2 button(s)")) << Log();
    // Without a usable link the box offers to ask again and to quit.
    EXPECT_EQ(0u, Do("click 0").rfind("ok", 0));
    ASSERT_TRUE(WaitForLog("message box for state 9, 2 button(s)", 2)) << Log();
    EXPECT_EQ("ok", Do("urls"));
    EXPECT_EQ(0u, Do("click 1").rfind("ok", 0));
    EXPECT_EQ(0, WaitForExit()) << Log();
    EXPECT_EQ(std::string::npos, Log().find("Lobby shown"));
}

TEST_F(StartupDriven, TheExitQuestionDeclinedGivesTheBoxBackAndAcceptedEndsTheProgram)
{
    AddRoutes({CONFIG_500, PING_OK});
    Start();
    ASSERT_TRUE(WaitForLog("message box for state 6, 2 button(s)")) << Log();
    const std::string strStepBox = ShownBox();
    EXPECT_EQ("ok", Do("close"));
    ASSERT_TRUE(WaitForLog("message box for state 1, 2 button(s)")) << Log();
    const std::string strQuestion = ShownBox();
    EXPECT_NE(strStepBox, strQuestion);
    // Declined: the step's box comes back as it was.
    EXPECT_EQ(0u, Do("click 1").rfind("ok", 0));
    ASSERT_TRUE(WaitForLog("message box for state 6, 2 button(s)", 2)) << Log();
    EXPECT_EQ(strStepBox, ShownBox());
    // Accepted: the program ends by itself.
    EXPECT_EQ("ok", Do("close"));
    ASSERT_TRUE(WaitForLog("message box for state 1, 2 button(s)", 2)) << Log();
    EXPECT_EQ(0u, Do("click 0").rfind("ok", 0));
    EXPECT_EQ(0, WaitForExit()) << Log();
}

// A step still waiting for its answer has no row in the result table: declining the question starts it again
// rather than leaving the start-up waiting for an answer it dropped.
TEST_F(StartupDriven, TheExitQuestionDeclinedWhileAStepWaitsStartsTheStepAgain)
{
    AddRoutes({ConfigRoute({{"emapi", "emapi"}, {"versionfile2", "/update/versionfile2.json"}, {"geoip", "/geoip"}}),
               R"("path":"@/emapi","delayMs":3000,"json":{"active":false})"});
    Start();
    ASSERT_TRUE(WaitForLog("[Startup] HTTP 200, state: 4")) << Log();
    EXPECT_EQ("ok", Do("close"));
    ASSERT_TRUE(WaitForLog("message box for state 8, 2 button(s)")) << Log();
    EXPECT_EQ(0u, Do("click 1").rfind("ok", 0));
    ASSERT_TRUE(WaitForLog(LOBBY_READY)) << Log();
    EXPECT_GE(Requests("/emapi"), 2u) << "the notification was asked again";
    EXPECT_EQ(0, Stop());
}

TEST_F(StartupDriven, PauseAndResumeDuringARequestStillReachTheLobby)
{
    AddRoutes({DefaultConfigRoute(",\"delayMs\":2500")});
    Start();
    const auto deadline = Clock::now() + WAIT;
    while (Requests("/capi/1.0/poker/clientconfig/getconfig") == 0 && Clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ("ok", Do("pause"));
    EXPECT_EQ("ok", Do("resume"));
    ASSERT_TRUE(WaitForLog(LOBBY_READY)) << Log();
    EXPECT_GE(Requests("/capi/1.0/poker/clientconfig/getconfig"), 2u) << "the procedure started again";
    EXPECT_EQ(0u, Count(Log(), "message box for state")) << Log();
    EXPECT_EQ(0, Stop());
}

TEST_F(StartupDriven, BroadcastsForOthersPassByAndTheResizedWindowResizesTheStage)
{
    AddRoutes({CONFIG_500, PING_OK});
    Start();
    ASSERT_TRUE(WaitForLog("message box for state 6, 2 button(s)")) << Log();
    // Another transaction's assets and another module's readiness leave the start-up where it is.
    EXPECT_EQ("ok", Do("broadcast 4099 987654"));
    EXPECT_EQ("ok", Do("broadcast 4101 987654"));
    EXPECT_EQ(0u, ShownBox().rfind("ok shown 1 buttons 2", 0));
    EXPECT_EQ(std::string::npos, Log().find(LOBBY_READY));
    // The user makes the window larger: the stage follows it.
    EXPECT_EQ("ok", Do("resize 1600 900"));
    std::string strStage;
    for (int i = 0; i < 100 && strStage != "ok stage 1600 900 window 1600 900"; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        strStage = Do("stage");
    }
    EXPECT_EQ("ok stage 1600 900 window 1600 900", strStage);
    ReplaceRoutes({DefaultConfigRoute(), PING_OK});
    EXPECT_EQ(0u, Do("click 0").rfind("ok", 0));
    ASSERT_TRUE(WaitForLog(LOBBY_READY)) << Log();
    EXPECT_EQ(0, Stop());
}

struct SLanguageCase {
    const char* pszName;
    const char* pszLang;
    const char* pszStored; // the language in the stored settings; null for a first start (no settings file)
    const char* pszLine;
};

// The "language" of a settings file, or "".
std::string StoredLanguage(const fs::path& file)
{
    if (!fs::exists(file))
        return {};
    CKtvVariant stored;
    stored.Deserialize(file.string().c_str());
    const CKtvVariant* pLanguage = stored.GetType() == CKtvVariant::Type::MAP ? stored.GetFromMap("language") : nullptr;
    return pLanguage && pLanguage->GetType() == CKtvVariant::Type::STRING ? std::string(pLanguage->AsString().c_str())
                                                                           : std::string();
}

class StartupDrivenLanguage : public StartupDriven, public ::testing::WithParamInterface<SLanguageCase> {};

// The language comes from the first rule that gives a supported one: the stored user setting, the device locale
// exactly or by its language (also on a first start, whose settings hold no language yet), else the default; the
// choice is stored. Without a cached-files service the main language file is resolved locally.
TEST_P(StartupDrivenLanguage, TheFirstRuleThatGivesASupportedOneWinsIsStoredAndTheFileIsFoundLocally)
{
    const SLanguageCase& c = GetParam();
    AddRoutes({DefaultConfigRoute()});
    // The client's cache folder ("cache:").
    const fs::path cache = m_root / "cache" / "ketrapoker";
    fs::create_directories(cache);
    if (c.pszStored) {
        CKtvVariant stored{CKtvVariant::VariantMap()};
        stored.AddToMap("language", CKtvVariant(c.pszStored));
        KtvMemoryBuffer::KtvOMemoryStream stream;
        stored.Serialize(stream);
        std::ofstream(cache / "settings.dat", std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(stream.GetData()), static_cast<std::streamsize>(stream.GetBuffer().size()));
    }
    Start({{"LANG", c.pszLang}});
    ASSERT_TRUE(WaitForLog("Lobby shown")) << Log();
    // No cached-files service and no file stored under cache:/assets/language/: the bundle's own file.
    EXPECT_TRUE(WaitForLog("[Startup] main language file app:/assets/language/en_US.txt")) << Log();
    // The chosen language is stored (a delayed save); the run ends after it, not in the middle of it.
    const auto deadline = Clock::now() + WAIT;
    while (StoredLanguage(cache / "settings.dat") != "en_US" && Clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ("en_US", StoredLanguage(cache / "settings.dat"));
    ASSERT_EQ(0, Stop());
    EXPECT_NE(std::string::npos, Log().find(c.pszLine)) << Log();
}

INSTANTIATE_TEST_SUITE_P(
    Rules, StartupDrivenLanguage,
    ::testing::Values(
        SLanguageCase{"setting", "fi_FI.UTF-8", "en_US", "[Startup] language en_US, from the user setting"},
        SLanguageCase{"firststart", "en_GB.UTF-8", nullptr, "[Startup] language en_US, from the device locale"},
        SLanguageCase{"firststartunsupported", "fi_FI.UTF-8", nullptr, "[Startup] language en_US, from the default"},
        SLanguageCase{"exactlocale", "en_US.UTF-8", "xx_XX", "[Startup] language en_US, from the device locale"},
        SLanguageCase{"samelanguage", "en_GB.UTF-8", "xx_XX", "[Startup] language en_US, from the device locale"},
        SLanguageCase{"unsupported", "fi_FI.UTF-8", "xx_XX", "[Startup] language en_US, from the default"}),
    [](const ::testing::TestParamInfo<SLanguageCase>& info) { return std::string(info.param.pszName); });

// Content validation against a sandbox of its own whose --content-dir holds the bundle's manifest: the bundle
// as built passes and opens the lobby; a manifest whose checksum no longer matches shows the one-button box,
// and the program ends after it with status 0.
TEST_F(StartupDriven, ContentValidationFromTheContentFolderPassesAndFails)
{
    const fs::path contentDir = m_root / "content";
    fs::create_directories(contentDir);
    fs::path manifest;
    for (const auto& entry : fs::directory_iterator(KTV_BUNDLE_CONTENT_DIR))
        if (entry.path().filename().string().rfind("cval-", 0) == 0)
            manifest = entry.path();
    ASSERT_FALSE(manifest.empty()) << "the build writes the bundle's manifest";
    fs::copy_file(manifest, contentDir / manifest.filename());

    const std::string strStateDir = (m_root / "sandbox").string();
    struct SPrivateSandbox {
        std::string strDir;
        ~SPrivateSandbox()
        {
            std::system(("'" + CSandboxState::SandboxDir() + "/stop' --state-dir '" + strDir + "' >/dev/null 2>&1").c_str());
        }
    } privateSandbox{strStateDir};
    ASSERT_EQ(0, std::system(("'" + CSandboxState::SandboxDir() + "/start' --users 1 --state-dir '" + strStateDir +
                              "' --content-dir '" + contentDir.string() + "' >/dev/null")
                                 .c_str()));
    const std::string strState = ReadFile(fs::path(strStateDir) / "state.json");
    ASSERT_NE(std::string::npos, strState.find("\"contentDir\": " + CSandboxControl::Quote(contentDir.string())))
        << strState;
    const CSandboxState own = CSandboxState::Load((fs::path(strStateDir) / "state.json").string());
    const fs::path operatorFile = WriteOperator(own.httpsBase, own.caFile);

    Start({}, operatorFile);
    ASSERT_TRUE(WaitForLog(LOBBY_READY)) << Log();
    EXPECT_NE(std::string::npos, Log().find("[Startup] HTTP 200, state: 24")) << Log();
    EXPECT_EQ(0, Stop());

    // One checksum changed: the package no longer matches.
    std::string strText = ReadFile(contentDir / manifest.filename());
    const size_t at = strText.find("\"csum\"");
    ASSERT_NE(std::string::npos, at);
    const size_t quote = strText.find('"', strText.find(':', at) + 1);
    strText[quote + 1] = strText[quote + 1] == '0' ? '1' : '0';
    std::ofstream(contentDir / manifest.filename(), std::ios::trunc) << strText;
    Restart({}, operatorFile);
    ASSERT_TRUE(WaitForLog("message box for state 25, 1 button(s)")) << Log();
    EXPECT_EQ(0u, ShownBox().rfind("ok shown 1 buttons 1", 0));
    EXPECT_EQ(0u, Do("click 0").rfind("ok", 0));
    EXPECT_EQ(0, WaitForExit()) << Log();
    EXPECT_EQ(std::string::npos, Log().find("Lobby shown"));
}

} // namespace
