/*
 * Runs the application's life on top of one installed Context, which owns the Application and its
 * backend. Install sets the pair up and DestroyShared takes it down; in between, the host loop
 * draws events with NextEvent and shows the result with UpdateWindows. Methods that change the
 * interface check for the main thread and use m_context, while those that go through
 * Context::Acquire do nothing or return an empty result when no application is installed.
 * Attention requests and cursor changes are only noted when made and reach the backend in the next
 * UpdateWindows.
 */
#include "standin/ui/Application.h"

#include <cstdlib>

#include "core/Compositor.h"
#include "core/Context.h"
#include "core/MainThread.h"
#include "core/WindowState.h"
#include "standin/ui/AppleEvents.h"
#include "standin/ui/Cursor.h"
#include "standin/ui/NotificationCenter.h"
#include "standin/ui/SysLog.h"
#include "standin/ui/Window.h"

namespace standin::ui {

using detail::Context;
using detail::MainThread;
using detail::WindowAccess;

Application::Application() = default;
Application::~Application() = default;

Application* Application::Shared() {
  auto* ctx = Context::Current();
  return ctx ? &ctx->App() : nullptr;
}

Application* Application::Install(std::unique_ptr<Application> app, detail::Backend* backendRaw) {
  // Takes ownership at once, so the backend is freed even when the install is refused below.
  std::unique_ptr<detail::Backend> backend(backendRaw);
  if (Shared() || !app || !backend) return nullptr;
  Application* raw = app.get();
  auto ctx = std::make_shared<Context>(std::move(app), std::move(backend));
  // A plain back pointer: the context owns the application, so an owning pointer here would make a
  // cycle.
  raw->m_context = ctx.get();
  // The main thread is named and the context installed before the backend starts, so calls it
  // makes back into the application during Start already find both.
  MainThread::Set(std::this_thread::get_id());
  Cursor::Reset();
  Context::Install(ctx);
  ctx->GetBackend().Start(*ctx);
  ctx->RefreshScreens();
  return raw;
}

// Windows are torn down and their disposals drained while the backend still runs, and only then is
// it shut down. The observers, URL handler and cursor are process-wide, so they are reset as well,
// or they would carry over into the next Install.
void Application::DestroyShared() {
  auto ctx = Context::Acquire();
  if (!ctx || !MainThread::Require("Application::DestroyShared")) return;
  for (const auto& w : ctx->Windows()) WindowAccess::Teardown(*w, false);
  ctx->DrainDisposals();
  ctx->GetBackend().Shutdown();
  Context::Uninstall();
  MainThread::Clear();
  NotificationCenter::Default().RemoveAll();
  AppleEvents::SetGetURLHandler(nullptr);
  Cursor::Reset();
}

void Application::SetActivationPolicyRegular() {}

void Application::FinishLaunching() {
  if (!MainThread::Require("Application::FinishLaunching")) return;
  // The pointer is read once, so both calls go to the same delegate even if the first one sets
  // another.
  if (auto* d = m_context->delegate) {
    d->WillFinishLaunching();
    d->DidFinishLaunching();
  }
}

// The delegate is not owned: it must outlive its use here or be replaced with null first.
void Application::SetDelegate(ApplicationDelegate* delegate) {
  if (!MainThread::Require("Application::SetDelegate")) return;
  m_context->delegate = delegate;
}

ApplicationDelegate* Application::Delegate() const { return m_context->delegate; }

// Posted events go ahead of the backend's own, and null means that neither has one. Disposals are
// drained first, between two events, when no handler called from SendEvent is normally still
// running.
std::unique_ptr<Event> Application::NextEvent() {
  if (!MainThread::Require("Application::NextEvent")) return nullptr;
  m_context->DrainDisposals();
  if (auto e = m_context->TakePosted()) return e;
  return m_context->GetBackend().PollEvent();
}

void Application::WaitForEvents(int timeoutMs) {
  if (!MainThread::Require("Application::WaitForEvents")) return;
  m_context->WaitForEvents(timeoutMs);
}

// Has no main-thread check, unlike WaitForEvents, so another thread can end the wait.
void Application::WakeEventWait() {
  if (auto ctx = Context::Acquire()) ctx->Wake();
}

void Application::UpdateWindows() {
  if (!MainThread::Require("Application::UpdateWindows")) return;
  auto& ctx = *m_context;
  auto& backend = ctx.GetBackend();
  ctx.DrainDisposals();
  CursorKind cursor;
  // Taking the cursor clears it as pending, so an unchanged cursor is not applied on every pass.
  if (Cursor::TakePending(&cursor)) backend.ApplyCursor(cursor);
  // Each noted request is applied separately, to the key window, else the first window in the
  // list, else null. Two requests with no key window give two calls for that first window.
  if (const int n = ctx.TakeAttentionRequests(); n > 0) {
    auto target = ctx.Key();
    if (!target) {
      const auto all = ctx.Windows();
      if (!all.empty()) target = all.front();
    }
    for (int i = 0; i < n; ++i) backend.ApplyAttention(target.get());
  }
  for (const auto& w : ctx.Windows()) {
    auto& st = WindowAccess::State(*w);
    // A minimised window has nothing to show: its frames are not even composed until it comes back.
    if (!w->IsVisible() || w->IsClosed() || w->IsMiniaturized()) continue;
    const auto result = detail::Compositor::Compose(*w, st.composed, st.needsRepaint);
    if (result == detail::Compositor::Result::Unchanged) continue;
    // Cleared only once the window has been composed or found in need of presenting; a hidden or
    // minimised window is skipped above and keeps its flag until it shows again.
    st.needsRepaint = false;
    if (result == detail::Compositor::Result::Composed) {
      backend.Present(*w, st.composed);
    } else {
      backend.PresentUnchanged(*w, st.composed.serial);
    }
  }
  // Called once per pass, even when no window was presented.
  backend.EndUpdate();
}

// The raw pointer does not keep the window alive; hold it through Windows() if it may close.
Window* Application::KeyWindow() const { return m_context->Key().get(); }

std::vector<std::shared_ptr<Window>> Application::Windows() const {
  auto ctx = Context::Acquire();
  return ctx ? ctx->Windows() : std::vector<std::shared_ptr<Window>>{};
}

bool Application::IsActive() const {
  auto ctx = Context::Acquire();
  return ctx && ctx->IsActive();
}

void Application::Terminate() {
  if (!MainThread::Require("Application::Terminate")) return;
  auto* d = m_context->delegate;
  // Without a delegate the answer is Now, and any reply except Cancel ends the process.
  const TerminateReply reply = d ? d->ShouldTerminate() : TerminateReply::Now;
  if (reply == TerminateReply::Cancel) return;
  SysLog("terminating");
  // Does not return and does not unwind the stack, so destructors of the callers' locals do not
  // run.
  std::exit(0);
}

void Application::ActivateIgnoringOtherApps() {
  if (!MainThread::Require("Application::ActivateIgnoringOtherApps")) return;
  m_context->GetBackend().Activate(KeyWindow());
}

void Application::RequestUserAttentionCritical() {
  if (auto ctx = Context::Acquire()) ctx->RequestAttention();
}

Menu* Application::MainMenu() const { return m_context->mainMenu.get(); }

void Application::SetMainMenu(std::shared_ptr<Menu> menu) {
  if (!MainThread::Require("Application::SetMainMenu")) return;
  m_context->mainMenu = std::move(menu);
}

Menu* Application::WindowsMenu() const { return m_context->windowsMenu.get(); }

void Application::SetWindowsMenu(std::shared_ptr<Menu> menu) {
  if (!MainThread::Require("Application::SetWindowsMenu")) return;
  m_context->windowsMenu = std::move(menu);
}

void Application::AddWindowsItem(Window* window, std::string title) {
  if (auto ctx = Context::Acquire()) ctx->AddWindowsItem(window, std::move(title));
}

void Application::RemoveWindowsItem(Window* window) {
  if (auto ctx = Context::Acquire()) ctx->RemoveWindowsItem(window);
}

std::vector<std::pair<Window*, std::string>> Application::WindowsItems() const {
  auto ctx = Context::Acquire();
  return ctx ? ctx->WindowsItems() : std::vector<std::pair<Window*, std::string>>{};
}

}  // namespace standin::ui
