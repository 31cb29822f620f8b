/*
 * Launches a program and returns at once, leaving a background thread to collect its exit status.
 * The argument array and the signal attributes are built first, and the spawn runs only if each
 * attribute call succeeded.
 */
#include "core/DetachedSpawn.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <thread>

extern char** environ;

namespace standin::ui::detail {

bool SpawnDetached(const std::string& program, const std::vector<std::string>& arguments) {
  std::vector<std::string> args{program};
  args.insert(args.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  // These pointers refer into args, which must not grow or change from here until the spawn.
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  posix_spawnattr_t attributes;
  if (posix_spawnattr_init(&attributes) != 0) return false;
  sigset_t none;
  sigset_t all;
  sigemptyset(&none);
  sigfillset(&all);
  sigdelset(&all, SIGKILL);
  sigdelset(&all, SIGSTOP);
  pid_t pid = 0;
  const bool started = posix_spawnattr_setsigmask(&attributes, &none) == 0 &&
                       posix_spawnattr_setsigdefault(&attributes, &all) == 0 &&
                       posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF) == 0 &&
                       posix_spawnp(&pid, program.c_str(), nullptr, &attributes, argv.data(), environ) == 0;
  posix_spawnattr_destroy(&attributes);
  if (!started) return false;
  // Without a waitpid the ended child would stay a zombie.
  std::thread([pid] {
    int status = 0;
    waitpid(pid, &status, 0);
  }).detach();
  return true;
}

}  // namespace standin::ui::detail
