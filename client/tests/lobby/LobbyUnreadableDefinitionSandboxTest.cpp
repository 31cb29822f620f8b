// The real client executable, headless, started with a ticket from a copy of its bundle whose lobby definition
// cannot be read: the lobby hands the ticket to the login before it reads the definition, so the token request is
// under way when the lobby's start fails. That login is ended: the token's answer (served late by the sandbox, were
// the request to reach it) is dropped and nothing connects to the XMPP server, the start-up shows its box, and the
// client still ends cleanly.

#include <gtest/gtest.h>

#include <cjson/cJSON.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "client/tests/support/CClientProcess.h"
#include "client/tests/support/CSandboxOperatorProfile.h"
#include "sandbox/support/CSandboxControl.h"
#include "sandbox/support/CSandboxState.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using ktvclienttest::CClientProcess;
using ktvclienttest::CSandboxOperatorProfile;
using ktvsandbox::CSandboxControl;
using ktvsandbox::CSandboxState;
using Json = std::unique_ptr<cJSON, decltype(&cJSON_Delete)>;

constexpr int PLAYER = 114;
constexpr int TOKEN_DELAY_MS = 2500;

// The bundle folder again, every entry a link to the build's, but the lobby's definitions: bytes that do not parse.
void MakeBundleWithoutLobbyDefinition(const fs::path& source, const fs::path& target)
{
    const fs::path lobby = fs::path("assets") / "lobby";
    std::function<void(const fs::path&)> fnMirror = [&](const fs::path& relative) {
        fs::create_directories(target / relative);
        for (const fs::directory_entry& entry : fs::directory_iterator(source / relative)) {
            const fs::path name = relative / entry.path().filename();
            if (name == "assets" || name == lobby)
                fnMirror(name);
            else if (relative == lobby && entry.path().extension() == ".bin")
                std::ofstream(target / name, std::ios::binary) << "not a definition";
            else
                fs::create_symlink(entry.path(), target / name);
        }
    };
    fnMirror({});
}

class LobbyUnreadableDefinitionSandbox : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_state = CSandboxState::Load();
        ASSERT_GE(m_state.users.size(), static_cast<size_t>(PLAYER));
        // Short: the runtime folder holds the single-instance socket, whose path has a small limit.
        m_root = fs::temp_directory_path() / ("ktv-lud-" + std::to_string(getpid()));
        fs::remove_all(m_root);
        fs::create_directories(m_root);
        m_strPrefix = "/t/lobby-unreadable-" + std::to_string(getpid());
        m_strJid = m_state.users.at(PLAYER - 1).jid;
    }
    void TearDown() override
    {
        CSandboxControl(m_state).RemoveHttpRoutes(m_strPrefix);
        fs::remove_all(m_root);
    }

    // The sandbox's own configuration, with the token service at a route of this test's that answers the player's
    // token late, and without the content validation (the copied bundle is not the validated one).
    void AddRoutes(CSandboxControl& control)
    {
        const Json config(cJSON_Parse(control
                                          .Call("GET", "/capi/1.0/poker/clientconfig/getconfig?apppartner=pellor&"
                                                       "partnerid=4&channel=desktop&clientid=ketrapoker_0&experimental=0")
                                          .c_str()),
                          &cJSON_Delete);
        ASSERT_NE(config, nullptr);
        cJSON_DeleteItemFromObject(config.get(), "contentval");
        const std::string strTokenPath = m_strPrefix + "/gettoken";
        cJSON_ReplaceItemInObject(config.get(), "gettoken", cJSON_CreateString((m_state.httpsBase + strTokenPath).c_str()));
        const std::string strToken = control.Call("POST", "/platform/gettoken",
                                                  "{\"ticket\":\"T" + std::to_string(PLAYER) + "\"}");
        ASSERT_NE(strToken.find("\"ok\""), std::string::npos) << strToken;
        const std::unique_ptr<char, decltype(&cJSON_free)> pszConfig(cJSON_PrintUnformatted(config.get()), &cJSON_free);
        const std::string strOwner = CSandboxControl::Quote(m_strPrefix);
        control.AddHttpRoutes("[{\"owner\":" + strOwner + ",\"path\":\"" + m_strPrefix +
                              "/capi/1.0/poker/clientconfig/getconfig\",\"json\":" + pszConfig.get() + "},{\"owner\":" +
                              strOwner + ",\"method\":\"POST\",\"path\":\"" + strTokenPath + "\",\"delayMs\":" +
                              std::to_string(TOKEN_DELAY_MS) + ",\"json\":" + strToken + "}]");
    }

    CSandboxState m_state;
    fs::path m_root;
    std::string m_strPrefix;
    std::string m_strJid;
};

TEST_F(LobbyUnreadableDefinitionSandbox, TheLoginStartedBeforeTheFailedStartIsEndedAndNothingConnects)
{
    CSandboxControl control(m_state);
    ASSERT_NO_FATAL_FAILURE(AddRoutes(control));
    // What an earlier run of this player left is forgotten.
    control.Call("DELETE", "/_sandbox/game/requests?from=" + m_strJid);
    const fs::path bundle = m_root / "bundle";
    MakeBundleWithoutLobbyDefinition(KTV_CLIENT_BUNDLE_DIR, bundle);
    const fs::path operatorFile =
        CSandboxOperatorProfile::Write(m_root / "operator.json", m_state.httpsBase + m_strPrefix, m_state.caFile);

    CClientProcess client(m_root);
    ASSERT_TRUE(client.Start(KTV_CLIENT_BUNDLE_DIR "/ketrapoker", {"ticket=T" + std::to_string(PLAYER)},
                             {{"KTV_OPERATOR_FILE", operatorFile.string()}, {"STANDIN_BUNDLE_DIR", bundle.string()}}));
    EXPECT_TRUE(client.WaitForLog("[Startup] message box for state")) << client.Log();
    // The token was asked for before the definition was found unreadable (the request may have been stopped before
    // it reached the sandbox). Past the answer's delay, with time to spare for a login it would start: no stanza of
    // the player's.
    std::this_thread::sleep_for(std::chrono::milliseconds(TOKEN_DELAY_MS));
    EXPECT_TRUE(control.GameRequests({{"from", m_strJid}}, 1, 5s).empty()) << "a session of the ended login";
    EXPECT_EQ(0, client.Stop()) << client.Log();
    const std::string strLog = client.Log();
    EXPECT_NE(strLog.find("The lobby definition cannot be read"), std::string::npos) << strLog;
    EXPECT_NE(strLog.find("The login was ended: its token request is dropped"), std::string::npos) << strLog;
    EXPECT_EQ(strLog.find("User logged in"), std::string::npos) << strLog;
    EXPECT_EQ(strLog.find("Lobby shown"), std::string::npos) << strLog;
}

} // namespace
