/*
 * Publishes the one shared context and carries its traffic between threads. Other threads post
 * events, wake the main loop or leave requests under m_mutex; the main thread takes them out and
 * acts on them. Backend and delegate calls are made with that mutex released, because they may
 * come back into the context and the mutex is not recursive. Windows are held weakly, so the list
 * never keeps one alive, and readers get strong references. A separate mutex guards the global
 * slot.
 */
#include "core/Context.h"

#include <algorithm>
#include <chrono>

#include "core/WindowState.h"
#include "standin/ui/Window.h"
#include "standin/ui/WindowDelegate.h"

namespace standin::ui::detail {

namespace {
std::mutex g_slotMutex;
std::shared_ptr<Context> g_slot;
Context* g_current = nullptr;
}  // namespace

Context::Context(std::unique_ptr<Application> app, std::unique_ptr<Backend> backend)
    : m_app(std::move(app)), m_backend(std::move(backend)) {}

// Members go in reverse order of declaration: native windows still waiting for disposal first,
// then the backend, and the application last.
Context::~Context() = default;

std::shared_ptr<Context> Context::Acquire() {
  std::lock_guard lock(g_slotMutex);
  return g_slot;
}

Context* Context::Current() {
  std::lock_guard lock(g_slotMutex);
  return g_current;
}

void Context::Install(std::shared_ptr<Context> context) {
  std::lock_guard lock(g_slotMutex);
  // Taken before the move below, which empties `context`.
  g_current = context.get();
  g_slot = std::move(context);
}

void Context::Uninstall() {
  std::shared_ptr<Context> old;
  {
    std::lock_guard lock(g_slotMutex);
    // Moved out so that a last reference is dropped after the lock is released; the context's
    // destructor then never runs under g_slotMutex.
    old = std::move(g_slot);
    g_current = nullptr;
  }
  // `old` may outlive this call in another thread's hands; the backend is already shut down by then.
}

void Context::Post(std::unique_ptr<Event> event) {
  if (!event) return;
  {
    std::lock_guard lock(m_mutex);
    m_posted.push_back(std::move(event));
  }
  // Called after the lock is released, since Wake takes m_mutex itself.
  Wake();
}

void Context::Wake() {
  {
    std::lock_guard lock(m_mutex);
    // One wake is enough until the main thread has seen it.
    if (m_woken) return;
    m_woken = true;
  }
  m_wakeSignal.notify_all();
  m_backend->WakeWait();
}

void Context::WaitForEvents(int timeoutMs) {
  if (timeoutMs <= 0) return;
  {
    std::lock_guard lock(m_mutex);
    // The flag can outlive its event: Post sets it, TakePosted empties the queue, and the next
    // wait still returns at once; the one after that blocks.
    if (m_woken || !m_posted.empty()) {
      m_woken = false;
      return;
    }
  }
  // A wake from here on reaches the backend's wait too, so none is lost between the check and the wait.
  if (!m_backend->WaitForEvent(timeoutMs)) {
    std::unique_lock lock(m_mutex);
    // The predicate catches a wake that came before this wait began, as well as spurious wakeups.
    m_wakeSignal.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this] { return m_woken; });
  }
  std::lock_guard lock(m_mutex);
  // Lets the next Wake signal again. An event posted meanwhile is still in m_posted, so the next
  // wait sees it even with the flag cleared.
  m_woken = false;
}

std::unique_ptr<Event> Context::TakePosted() {
  std::lock_guard lock(m_mutex);
  if (m_posted.empty()) return nullptr;
  auto e = std::move(m_posted.front());
  m_posted.pop_front();
  return e;
}

void Context::AddWindow(const std::shared_ptr<Window>& window) {
  std::lock_guard lock(m_mutex);
  // New windows go behind the others until ordered front.
  m_windows.push_back(window);
}

// Also sweeps out entries whose window is already gone. The key is cleared without telling a
// delegate; PickNewKey is what chooses a successor.
void Context::RemoveWindow(const Window* window) {
  std::lock_guard lock(m_mutex);
  std::erase_if(m_windows, [&](const std::weak_ptr<Window>& w) {
    auto p = w.lock();
    return !p || p.get() == window;
  });
  if (auto k = m_key.lock(); !k || k.get() == window) m_key.reset();
  std::erase_if(m_windowsItems, [&](const auto& item) { return item.first == window; });
}

void Context::MoveToFront(const Window* window) {
  std::lock_guard lock(m_mutex);
  auto it = std::find_if(m_windows.begin(), m_windows.end(),
                         [&](const std::weak_ptr<Window>& w) { return w.lock().get() == window; });
  if (it == m_windows.end()) return;
  // Keeps the order of the others: with A, B, C in the list, moving C gives C, A, B.
  std::rotate(m_windows.begin(), it, it + 1);
}

std::vector<std::shared_ptr<Window>> Context::Windows() const {
  std::lock_guard lock(m_mutex);
  std::vector<std::shared_ptr<Window>> out;
  out.reserve(m_windows.size());
  for (const auto& w : m_windows) {
    if (auto p = w.lock()) out.push_back(std::move(p));
  }
  return out;
}

// The argument is only compared, never dereferenced, so it may point to a window that no longer
// exists.
std::shared_ptr<Window> Context::FindWindow(const Window* window) const {
  if (!window) return nullptr;
  std::lock_guard lock(m_mutex);
  for (const auto& w : m_windows) {
    if (auto p = w.lock(); p.get() == window) return p;
  }
  return nullptr;
}

std::shared_ptr<Window> Context::FindWindowById(uint64_t id) const {
  std::lock_guard lock(m_mutex);
  for (const auto& w : m_windows) {
    if (auto p = w.lock(); p && p->Id() == id) return p;
  }
  return nullptr;
}

std::shared_ptr<Window> Context::Key() const {
  std::lock_guard lock(m_mutex);
  return m_key.lock();
}

void Context::SetKey(const std::shared_ptr<Window>& window) {
  std::shared_ptr<Window> old;
  {
    std::lock_guard lock(m_mutex);
    old = m_key.lock();
    // Setting the same key again, or none when there is none, notifies nobody.
    if (old == window) return;
    m_key = window;
  }
  if (old) {
    WindowAccess::SetKeyFlag(*old, false);
    if (auto* d = old->Delegate()) d->DidResignKey();
  }
  // The old window's delegate may have changed the key or removed this window in DidResignKey;
  // going on regardless would mark a window that is no longer key.
  if (window && window == Key()) {
    WindowAccess::SetKeyFlag(*window, true);
    m_backend->ApplyKey(*window);
    if (auto* d = window->Delegate()) d->DidBecomeKey();
  }
}

void Context::PickNewKey(const Window* leaving) {
  // Does nothing while a window other than the leaving one is key.
  auto key = Key();
  if (key && key.get() != leaving) return;
  // Walks a snapshot, front first, so the first match is the frontmost candidate.
  for (const auto& w : Windows()) {
    if (w.get() != leaving && w->IsVisible() && !w->IsClosed() && w->CanBecomeKeyWindow()) {
      SetKey(w);
      return;
    }
  }
  SetKey(nullptr);
}

void Context::RefreshScreens() {
  // Asked before locking, so the backend is not called with m_mutex held.
  const auto configs = m_backend->QueryScreens();
  std::lock_guard lock(m_mutex);
  std::vector<std::shared_ptr<Screen>> next;
  next.reserve(configs.size());
  for (const auto& c : configs) {
    auto it = std::find_if(m_screens.begin(), m_screens.end(),
                           [&](const std::shared_ptr<Screen>& s) { return s->DisplayId() == c.displayId; });
    // A known display keeps its Screen object and only takes the new values, so pointers held
    // elsewhere stay current. Displays missing from the answer drop out of the list.
    if (it != m_screens.end()) {
      (*it)->Update(c);
      next.push_back(*it);
    } else {
      next.push_back(std::make_shared<Screen>(c));
    }
  }
  m_screens = std::move(next);
}

std::vector<std::shared_ptr<Screen>> Context::Screens() const {
  std::lock_guard lock(m_mutex);
  return m_screens;
}

void Context::RequestAttention() {
  std::lock_guard lock(m_mutex);
  ++m_attention;
}

int Context::TakeAttentionRequests() {
  std::lock_guard lock(m_mutex);
  // Reads and resets in one step: after three requests this returns 3, then 0.
  return std::exchange(m_attention, 0);
}

void Context::AddWindowsItem(Window* window, std::string title) {
  if (!window) return;
  std::lock_guard lock(m_mutex);
  for (auto& item : m_windowsItems) {
    // A window has at most one item; adding it again changes the title and keeps its place.
    if (item.first == window) {
      item.second = std::move(title);
      return;
    }
  }
  m_windowsItems.emplace_back(window, std::move(title));
}

void Context::RemoveWindowsItem(Window* window) {
  std::lock_guard lock(m_mutex);
  std::erase_if(m_windowsItems, [&](const auto& item) { return item.first == window; });
}

std::vector<std::pair<Window*, std::string>> Context::WindowsItems() const {
  std::lock_guard lock(m_mutex);
  return m_windowsItems;
}

bool Context::IsActive() const {
  std::lock_guard lock(m_mutex);
  return m_active;
}

void Context::SetActive(bool active) {
  std::lock_guard lock(m_mutex);
  m_active = active;
}

void Context::DisposeLater(std::unique_ptr<NativeWindow> native, uint64_t windowId) {
  std::lock_guard lock(m_mutex);
  m_disposals.emplace_back(std::move(native), windowId);
}

void Context::DrainDisposals() {
  std::vector<std::pair<std::unique_ptr<NativeWindow>, uint64_t>> items;
  {
    std::lock_guard lock(m_mutex);
    // Takes the whole batch, so the backend works without the lock; what other threads add
    // meanwhile waits for the next drain.
    items.swap(m_disposals);
  }
  for (auto& [native, id] : items) {
    if (native) m_backend->DisposeNative(std::move(native));
    // Runs even when there was no native part, since the backend may keep other things under the
    // window's id.
    m_backend->Forget(id);
  }
}

}  // namespace standin::ui::detail
