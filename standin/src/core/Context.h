#pragma once
// The process-wide state of the windowing stand-in while a shared application exists: the application and its
// backend, the posted-event queue, the window list in front-to-back order with the key window, the screens, the
// menus and the requests other threads make. Any-thread members lock; the rest are the main thread's.
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "core/Backend.h"
#include "standin/ui/Application.h"
#include "standin/ui/Menu.h"
#include "standin/ui/Screen.h"

namespace standin::ui::detail {

class Context {
 public:
  Context(std::unique_ptr<Application> app, std::unique_ptr<Backend> backend);
  ~Context();

  // Any thread: the current context, kept alive by the answer; null without an application.
  static std::shared_ptr<Context> Acquire();
  // Main thread (or while the caller keeps the application alive).
  static Context* Current();
  static void Install(std::shared_ptr<Context> context);
  static void Uninstall();

  Application& App() { return *m_app; }
  Backend& GetBackend() { return *m_backend; }

  // Any thread: events for the next NextEvent, ahead of the window system's.
  void Post(std::unique_ptr<Event> event);
  std::unique_ptr<Event> TakePosted();
  // Main thread: returns once an event is posted or pending in the window system, Wake is called or the time is
  // up. A wake that came before the call ends it at once.
  void WaitForEvents(int timeoutMs);
  // Any thread: ends the running or the next WaitForEvents.
  void Wake();

  // The window list. Any thread reads; the main thread changes.
  void AddWindow(const std::shared_ptr<Window>& window);
  void RemoveWindow(const Window* window);
  void MoveToFront(const Window* window);
  std::vector<std::shared_ptr<Window>> Windows() const;
  std::shared_ptr<Window> FindWindow(const Window* window) const;
  std::shared_ptr<Window> FindWindowById(uint64_t id) const;
  std::shared_ptr<Window> Key() const;
  // Main thread: makes the window key (null: none), telling the old and the new key window's delegates.
  void SetKey(const std::shared_ptr<Window>& window);
  // Main thread: after the key window left the screen, the frontmost visible window that may become key.
  void PickNewKey(const Window* leaving);

  // Screens, in platform order; stable objects per display id.
  void RefreshScreens();
  std::vector<std::shared_ptr<Screen>> Screens() const;

  // Requests of other threads, applied by UpdateWindows.
  void RequestAttention();
  int TakeAttentionRequests();
  void AddWindowsItem(Window* window, std::string title);
  void RemoveWindowsItem(Window* window);
  std::vector<std::pair<Window*, std::string>> WindowsItems() const;

  bool IsActive() const;
  void SetActive(bool active);

  // Any thread: native parts of windows dropped off the main thread, disposed of by the next pump.
  void DisposeLater(std::unique_ptr<NativeWindow> native, uint64_t windowId);
  // Main thread.
  void DrainDisposals();

  // Main thread.
  ApplicationDelegate* delegate = nullptr;
  std::shared_ptr<Menu> mainMenu;
  std::shared_ptr<Menu> windowsMenu;
  bool lastWindowCheckPosted = false;

 private:
  std::unique_ptr<Application> m_app;
  std::unique_ptr<Backend> m_backend;

  mutable std::mutex m_mutex;
  std::deque<std::unique_ptr<Event>> m_posted;
  std::condition_variable m_wakeSignal;
  bool m_woken = false;
  std::vector<std::weak_ptr<Window>> m_windows;  // front first
  std::weak_ptr<Window> m_key;
  std::vector<std::shared_ptr<Screen>> m_screens;
  int m_attention = 0;
  std::vector<std::pair<Window*, std::string>> m_windowsItems;
  bool m_active = false;
  std::vector<std::pair<std::unique_ptr<NativeWindow>, uint64_t>> m_disposals;
};

}  // namespace standin::ui::detail
