#pragma once
// The shared application: the event pump, dispatch of events to windows, menus and delegates, window
// presentation, and the requests other threads may make (attention, Windows-menu items). Exactly one exists at a
// time; the thread that creates it is the main thread, and every member not marked "any thread" must be called
// there. Subclass it to add state (CreateShared<T>).
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "standin/backend.h"
#include "standin/ui/ApplicationDelegate.h"
#include "standin/ui/Event.h"
#include "standin/ui/Menu.h"

namespace standin::ui {

class Window;
namespace detail {
class Backend;
class Context;
// Makes the backend the choice asks for (Auto: the environment, then whether a display is reachable).
Backend* CreateBackend(standin::Backend choice);
}  // namespace detail

class Application {
 public:
  virtual ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  // Any thread: the shared application, or null before it is created.
  static Application* Shared();
  // Creates the shared application as a T and starts the backend; null when one already exists.
  template <class T = Application>
  static T* CreateShared(standin::Backend backend = standin::Backend::Auto) {
    static_assert(std::is_base_of_v<Application, T>);
    if (Shared()) return nullptr;
    std::unique_ptr<Application> app(new T());
    return static_cast<T*>(Install(std::move(app), detail::CreateBackend(backend)));
  }
  // Ends the layer: closes every window without notifications, stops the backend and deletes the application.
  // For the end of a process and between tests; afterwards CreateShared may be called again.
  static void DestroyShared();

  // Stored only: this platform has no activation policy, and launching shows nothing by itself.
  void SetActivationPolicyRegular();
  void FinishLaunching();

  void SetDelegate(ApplicationDelegate* delegate);
  ApplicationDelegate* Delegate() const;

  // Never blocks; null when nothing is pending.
  std::unique_ptr<Event> NextEvent();
  // Blocks until an event is pending (posted or from the window system), WakeEventWait is called or the time is
  // up, whichever comes first; a wake that came since the last wait ends it at once.
  void WaitForEvents(int timeoutMs);
  // Any thread: ends the running or the next WaitForEvents; does nothing without an application.
  static void WakeEventWait();
  // Menu key equivalents first, then the window's input methods; window and application kinds go to the
  // delegates.
  virtual void SendEvent(const Event& event);
  // Presents the newest frame of every visible window and applies the requests queued by other threads.
  void UpdateWindows();

  // The key window, or null.
  Window* KeyWindow() const;
  // Any thread: the open windows, front to back.
  std::vector<std::shared_ptr<Window>> Windows() const;
  // Any thread: whether one of the application's windows has the input focus (kept up to date by the pump).
  bool IsActive() const;

  // Asks the delegate; Cancel does nothing, Now ends the process.
  void Terminate();
  void ActivateIgnoringOtherApps();
  // Any thread: applied at the next UpdateWindows.
  void RequestUserAttentionCritical();

  Menu* MainMenu() const;
  void SetMainMenu(std::shared_ptr<Menu> menu);
  Menu* WindowsMenu() const;
  void SetWindowsMenu(std::shared_ptr<Menu> menu);
  // Any thread: the Windows-menu entries, stored only. Adding a window again replaces its title.
  void AddWindowsItem(Window* window, std::string title);
  void RemoveWindowsItem(Window* window);
  std::vector<std::pair<Window*, std::string>> WindowsItems() const;

 protected:
  Application();

 private:
  friend class detail::Context;
  static Application* Install(std::unique_ptr<Application> app, detail::Backend* backend);

  detail::Context* m_context = nullptr;  // owned by the process-wide slot; valid while this object lives
};

}  // namespace standin::ui
