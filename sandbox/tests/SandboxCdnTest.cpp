// A sandbox of its own started with a CDN folder: its client configuration names GET /cdn/ as the file cache's
// "cdnassets", and that route serves the folder's files; the fixture's sandbox, started without one, names none.

#include "sandbox/support/CSandboxControl.h"
#include "sandbox/support/CSandboxState.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace ktvsandbox {
namespace {

constexpr const char* kConfigPath =
    "/capi/1.0/poker/clientconfig/getconfig?apppartner=p&partnerid=p&channel=c&clientid=c&experimental=0";

// Both paths are put in single quotes, but extra goes to the shell as it is, so it can carry
// options as well as redirections. Returns what std::system gives, which is 0 when the script
// succeeded.
int RunSandboxScript(const std::string& script, const std::string& stateDir, const std::string& extra) {
  const std::string command =
      "'" + CSandboxState::SandboxDir() + "/" + script + "' --state-dir '" + stateDir + "' " + extra;
  return std::system(command.c_str());
}

// A file that cannot be opened reads as an empty string.
std::string ReadText(const std::string& path) {
  std::ifstream in(path);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(SandboxCdnTest, AConfigurationNamesTheCdnOnlyWhenTheSandboxHasOne) {
  // The process id keeps test runs at the same time out of each other's folders.
  const std::string dir = std::string(KTV_SANDBOX_SCRATCH_DIR) + "/cdn-" + std::to_string(getpid());
  const std::string cdn = dir + "/cdn";
  std::filesystem::create_directories(cdn + "/assets/cards");
  // The temporary stream closes at the end of the statement, so the file is complete before the
  // sandbox starts.
  std::ofstream(cdn + "/assets/cards/deck.png") << "deck picture";
  ASSERT_EQ(RunSandboxScript("start", dir + "/state", "--users 1 --cdn-dir '" + cdn + "' >'" + dir +
                                                          "/start.out' 2>&1"),
            0)
      << ReadText(dir + "/start.out");
  {
    // The inner scope destroys the control client before its sandbox is stopped.
    const CSandboxState state = CSandboxState::Load(dir + "/state/state.json");
    CSandboxControl control(state);
    const std::string config = control.Call("GET", kConfigPath);
    EXPECT_NE(config.find("\"cdnassets\""), std::string::npos) << config;
    // The address is searched for as a JSON literal, quotes included, so a longer address that
    // merely begins with it would not match.
    EXPECT_NE(config.find(CSandboxControl::Quote(state.httpsBase + "/cdn/")), std::string::npos) << config;
    EXPECT_EQ(control.Call("GET", "/cdn/assets/cards/deck.png"), "deck picture");
  }
  RunSandboxScript("stop", dir + "/state", ">/dev/null 2>&1");
  std::filesystem::remove_all(dir);

  // Load without a path takes the default state file, hence the other sandbox.
  CSandboxControl fixture(CSandboxState::Load());
  EXPECT_EQ(fixture.Call("GET", kConfigPath).find("cdnassets"), std::string::npos);
}

}  // namespace
}  // namespace ktvsandbox
