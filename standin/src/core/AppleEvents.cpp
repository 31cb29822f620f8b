/*
 * Keeps one process-wide handler for opened URLs; delivery copies it under the mutex and calls it
 * unlocked, so the handler may itself set another without deadlock.
 */
#include "standin/ui/AppleEvents.h"

#include <mutex>

namespace standin::ui {

namespace {
std::mutex g_mutex;
AppleEvents::URLHandler g_handler;
}  // namespace

void AppleEvents::SetGetURLHandler(URLHandler handler) {
  std::lock_guard lock(g_mutex);
  g_handler = std::move(handler);
}

bool AppleEvents::DeliverGetURL(const std::string& directObject) {
  URLHandler handler;
  {
    std::lock_guard lock(g_mutex);
    handler = g_handler;
  }
  if (!handler) return false;
  handler(directObject);
  return true;
}

}  // namespace standin::ui
