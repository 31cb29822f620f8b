// A client sees the XMPP server die and logs in again once it is restarted, and the game service is back
// too. This runs on a sandbox of its own, so killing its server disturbs no other test; a sandbox left
// over by a crashed run is stopped by the next start in the same folder.

#include "sandbox/support/CSandboxControl.h"
#include "sandbox/support/CSandboxState.h"
#include "sandbox/support/CSandboxXmppClient.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace ktvsandbox {
namespace {

using std::chrono::milliseconds;
constexpr milliseconds kWait{10000};

int RunScript(const std::string& script, const std::string& stateDir, const std::string& extra = "") {
  const std::string command = "'" + CSandboxState::SandboxDir() + "/" + script + "' --state-dir '" + stateDir + "' " + extra;
  return std::system(command.c_str());
}

// Stops the private sandbox however the test ends.
struct PrivateSandbox {
  explicit PrivateSandbox(std::string dir) : stateDir(std::move(dir)) {}
  ~PrivateSandbox() { RunScript("stop", stateDir); }
  std::string stateDir;
};

TEST(SandboxRestartTest, KilledServerIsSeenAndTheClientLogsInAgainAfterRestart) {
  PrivateSandbox sandbox(std::string(KTV_SANDBOX_SCRATCH_DIR) + "/restart");
  ASSERT_EQ(RunScript("start", sandbox.stateDir, "--users 1"), 0);
  const CSandboxState state = CSandboxState::Load(sandbox.stateDir + "/state.json");
  CSandboxXmppClient client(CSandboxXmppClient::UserOptions(state, 0, "restart"));
  ASSERT_TRUE(client.Connect(kWait));

  ASSERT_EQ(kill(state.pids.at("prosody"), SIGKILL), 0);
  ASSERT_TRUE(client.WaitForDisconnect(kWait));
  EXPECT_NE(client.LastError(), gloox::ConnNoError);

  ASSERT_EQ(RunScript("start", sandbox.stateDir, "--restart-xmpp"), 0);
  ASSERT_TRUE(client.Connect(kWait)) << "error " << client.LastError();
  EXPECT_EQ(client.LastCertStatus(), gloox::CertOk);

  CSandboxControl control(CSandboxState::Load(sandbox.stateDir + "/state.json"));
  control.AddGameRules("[{\"action\":\"again\",\"answers\":[{\"body\":\"back\"}]}]");
  client.Send(state.jids.at("statusjid"), "{\"action\":\"again\",\"params\":{}}");
  const auto answer = client.WaitForMessage(kWait);
  ASSERT_TRUE(answer.has_value());
  EXPECT_EQ(answer->body, "back");
}

}  // namespace
}  // namespace ktvsandbox
