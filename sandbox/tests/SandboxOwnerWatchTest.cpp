// A sandbox started for an owner process stops by itself once that process has gone, and its watch leaves a
// sandbox stopped or replaced by hand alone. Runs on sandboxes of its own below the build folder.

#include "sandbox/support/CSandboxState.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

namespace ktvsandbox {
// This file's helpers in a namespace of their own: other sandbox tests have helpers of the same names.
namespace ownerwatch {
namespace {

namespace fs = std::filesystem;

int RunScript(const std::string& script, const std::string& stateDir, const std::string& extra = "") {
  const std::string command = "'" + CSandboxState::SandboxDir() + "/" + script + "' --state-dir '" + stateDir +
                              "' " + extra + " >/dev/null 2>&1";
  return std::system(command.c_str());
}

bool ProcessAlive(pid_t pid) { return kill(pid, 0) == 0; }

template <typename Predicate>
bool Eventually(Predicate predicate) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!predicate()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return true;
}

// Whether a watch of the sandbox folder still runs (its command line names the folder).
bool WatchRuns(const std::string& stateDir) {
  for (const fs::directory_entry& entry : fs::directory_iterator("/proc")) {
    std::ifstream in(entry.path() / "cmdline", std::ios::binary);
    const std::string line((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (line.find("owner_watch.py") != std::string::npos && line.find(stateDir) != std::string::npos) return true;
  }
  return false;
}

// A child that only sleeps: the owner the test ends when it likes.
pid_t SleepingChild() {
  const pid_t pid = fork();
  if (pid == 0) {
    pause();
    _exit(0);
  }
  return pid;
}

struct PrivateSandbox {
  explicit PrivateSandbox(std::string dir) : stateDir(std::move(dir)) {}
  ~PrivateSandbox() { RunScript("stop", stateDir); }
  std::string stateDir;
};

TEST(SandboxOwnerWatchTest, TheSandboxStopsOnceItsOwnerHasGone) {
  PrivateSandbox sandbox(std::string(KTV_SANDBOX_SCRATCH_DIR) + "/owner-gone");
  const pid_t owner = SleepingChild();
  ASSERT_GT(owner, 0);
  ASSERT_EQ(RunScript("start", sandbox.stateDir, "--users 1 --owner-pid " + std::to_string(owner)), 0);
  const CSandboxState state = CSandboxState::Load(sandbox.stateDir + "/state.json");
  const pid_t services = static_cast<pid_t>(state.pids.at("services"));
  const pid_t server = static_cast<pid_t>(state.pids.at("prosody"));
  ASSERT_TRUE(ProcessAlive(services));

  kill(owner, SIGKILL);
  waitpid(owner, nullptr, 0);
  EXPECT_TRUE(Eventually([&] { return !fs::exists(sandbox.stateDir + "/state.json"); }));
  EXPECT_TRUE(Eventually([&] { return !ProcessAlive(services) && !ProcessAlive(server); }));
}

TEST(SandboxOwnerWatchTest, ASandboxStartedAgainInTheFolderOutlivesTheFirstOwner) {
  PrivateSandbox sandbox(std::string(KTV_SANDBOX_SCRATCH_DIR) + "/owner-replaced");
  const pid_t owner = SleepingChild();
  ASSERT_GT(owner, 0);
  ASSERT_EQ(RunScript("start", sandbox.stateDir, "--users 1 --owner-pid " + std::to_string(owner)), 0);
  // Started again without an owner: the first watch must leave the new sandbox running.
  ASSERT_EQ(RunScript("start", sandbox.stateDir, "--users 1"), 0);
  const CSandboxState state = CSandboxState::Load(sandbox.stateDir + "/state.json");
  // The first watch ends by itself on seeing another sandbox in the folder, whether or not its owner lives.
  ASSERT_TRUE(Eventually([&] { return !WatchRuns(sandbox.stateDir); }));
  kill(owner, SIGKILL);
  waitpid(owner, nullptr, 0);
  EXPECT_TRUE(fs::exists(sandbox.stateDir + "/state.json"));
  EXPECT_TRUE(ProcessAlive(static_cast<pid_t>(state.pids.at("services"))));
}

}  // namespace
}  // namespace ownerwatch
}  // namespace ktvsandbox
