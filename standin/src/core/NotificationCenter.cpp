/*
 * Keeps a list of callbacks and runs those that match a posted window and notification. Posting
 * notes the matching tokens under the mutex, then calls one observer at a time with it released,
 * on the posting thread. Tokens come from a counter, so a removed observer's token is not given
 * out again.
 */
#include "standin/ui/NotificationCenter.h"

#include <algorithm>

namespace standin::ui {

NotificationCenter& NotificationCenter::Default() {
  static NotificationCenter center;
  return center;
}

NotificationCenter::Token NotificationCenter::AddObserver(Window* window, Notification what,
                                                          std::function<void()> callback) {
  std::lock_guard lock(m_mutex);
  const Token token = m_next++;
  m_observers.push_back({token, window, what, std::move(callback)});
  return token;
}

void NotificationCenter::RemoveObserver(Token token) {
  std::lock_guard lock(m_mutex);
  std::erase_if(m_observers, [&](const Observer& o) { return o.token == token; });
}

void NotificationCenter::Post(Window* window, Notification what) {
  std::vector<Token> tokens;
  {
    std::lock_guard lock(m_mutex);
    for (const auto& o : m_observers) {
      // A null window in the observer matches a post for whichever window.
      if (o.what == what && (!o.window || o.window == window)) tokens.push_back(o.token);
    }
  }
  // Callbacks run unlocked, so they may add or remove observers; each is looked up again just before its call.
  for (const Token t : tokens) {
    std::function<void()> callback;
    {
      std::lock_guard lock(m_mutex);
      auto it = std::find_if(m_observers.begin(), m_observers.end(), [&](const Observer& o) { return o.token == t; });
      if (it == m_observers.end()) continue;
      // The copy keeps the callable alive if the callback removes its own observer.
      callback = it->callback;
    }
    if (callback) callback();
  }
}

void NotificationCenter::RemoveAll() {
  std::lock_guard lock(m_mutex);
  m_observers.clear();
}

}  // namespace standin::ui
