/*
 * Answers which displays exist and holds each one's configuration. The lists come from the shared
 * context and are empty or null without one; the getters copy single fields under the mutex that
 * Update takes, so two calls may see different configurations.
 */
#include "standin/ui/Screen.h"

#include "core/Context.h"
#include "standin/ui/Window.h"

namespace standin::ui {

std::vector<std::shared_ptr<Screen>> Screen::Screens() {
  auto ctx = detail::Context::Acquire();
  return ctx ? ctx->Screens() : std::vector<std::shared_ptr<Screen>>{};
}

// The key window's screen comes first, then the first in the list.
std::shared_ptr<Screen> Screen::Main() {
  auto ctx = detail::Context::Acquire();
  if (!ctx) return nullptr;
  if (auto key = ctx->Key()) {
    if (auto s = key->GetScreen()) return s;
  }
  auto all = ctx->Screens();
  return all.empty() ? nullptr : all.front();
}

Rect Screen::Frame() const {
  std::lock_guard lock(m_mutex);
  return m_config.frame;
}

Rect Screen::VisibleFrame() const {
  std::lock_guard lock(m_mutex);
  return m_config.visibleFrame;
}

uint32_t Screen::DisplayId() const {
  std::lock_guard lock(m_mutex);
  return m_config.displayId;
}

Size Screen::PhysicalSizeMM() const {
  std::lock_guard lock(m_mutex);
  return m_config.physicalSizeMM;
}

void Screen::Update(const ScreenConfig& config) {
  std::lock_guard lock(m_mutex);
  m_config = config;
}

}  // namespace standin::ui
