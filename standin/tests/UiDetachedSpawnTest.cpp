// The programs the stand-ins start for the desktop (the URL opener): a child gets no blocked signal and no ignored
// one, although the caller blocks the termination signals and ignores SIGPIPE, as the client does.
#include <gtest/gtest.h>

#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "core/DetachedSpawn.h"

namespace {

namespace fs = std::filesystem;

TEST(UiDetachedSpawnTest, TheChildStartsWithNoSignalBlockedOrIgnored) {
  const fs::path out = fs::current_path() / ("ktv-spawn-signals-" + std::to_string(getpid()));
  const fs::path done = out.string() + ".done";
  fs::remove(out);
  fs::remove(done);
  sigset_t blocked;
  sigset_t previous;
  sigemptyset(&blocked);
  sigaddset(&blocked, SIGTERM);
  sigaddset(&blocked, SIGINT);
  ASSERT_EQ(pthread_sigmask(SIG_BLOCK, &blocked, &previous), 0);
  const sighandler_t previousPipe = signal(SIGPIPE, SIG_IGN);
  const bool started = standin::ui::detail::SpawnDetached(
      "sh", {"-c", "grep -E '^Sig(Blk|Ign):' /proc/self/status > \"$1\" && touch \"$2\"", "sh", out.string(),
             done.string()});
  signal(SIGPIPE, previousPipe);
  pthread_sigmask(SIG_SETMASK, &previous, nullptr);
  ASSERT_TRUE(started);
  // A generous budget for a loaded machine; the child normally ends within milliseconds.
  for (int i = 0; i < 600 && !fs::exists(done); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  ASSERT_TRUE(fs::exists(done));
  std::ifstream in(out);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The standard signals (1 to 31); the C library keeps its own real-time ones.
  auto mask = [&](const char* name) {
    const size_t n = text.find(name);
    return n == std::string::npos ? ~0ULL : std::stoull(text.substr(n + strlen(name)), nullptr, 16) & 0x7fffffffULL;
  };
  EXPECT_EQ(mask("SigBlk:"), 0u) << text;
  EXPECT_EQ(mask("SigIgn:"), 0u) << text;
  EXPECT_FALSE(standin::ui::detail::SpawnDetached("ktv-no-such-program", {})) << "a missing program";
  fs::remove(out);
  fs::remove(done);
}

}  // namespace
