/*
 * Remembers one thread id and checks callers against it; a default id stands for no main thread.
 */
#include "core/MainThread.h"

#include <atomic>
#include <cassert>

#include "standin/ui/SysLog.h"

namespace standin::ui::detail {

namespace {
std::atomic<std::thread::id> g_main{};
}

void MainThread::Set(std::thread::id id) { g_main.store(id); }
void MainThread::Clear() { g_main.store(std::thread::id{}); }

bool MainThread::IsCurrent() {
  const auto id = g_main.load();
  return id != std::thread::id{} && id == std::this_thread::get_id();
}

bool MainThread::Require(const char* what) {
  if (IsCurrent()) return true;
  // Where assert is compiled out, control goes on to the log and false.
  assert(!"window-system call off the main thread");
  SysLog("%s called off the main thread; ignored", what);
  return false;
}

}  // namespace standin::ui::detail
