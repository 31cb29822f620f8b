#pragma once
// The default notification centre, for the notifications windows post. Observers are called synchronously on
// the thread that posts (windows post on the main thread). Any thread may add and remove observers.
#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

namespace standin::ui {

class Window;

enum class Notification { WindowWillClose };

class NotificationCenter {
 public:
  using Token = uint64_t;

  static NotificationCenter& Default();

  // Observes one window's notification (a null window observes every window's). Never returns 0.
  Token AddObserver(Window* window, Notification what, std::function<void()> callback);
  void RemoveObserver(Token token);
  // Calls the matching observers in the order they were added; one removed by an earlier observer is skipped.
  void Post(Window* window, Notification what);
  void RemoveAll();

 private:
  struct Observer {
    Token token;
    Window* window;
    Notification what;
    std::function<void()> callback;
  };
  std::mutex m_mutex;
  std::vector<Observer> m_observers;
  Token m_next = 1;
};

}  // namespace standin::ui
