/*
 * Keeps a tree of rectangles that resize with their parents and carry an optional Metal layer. A
 * parent owns its subviews, while the links to the superview and window are weak. Moving a view in
 * the tree ends in SetWindowRecursive, which passes the window down and rewires each layer;
 * changing a size ends in SetFrame, which passes the change down. Methods copy what they need
 * under the view's own mutex and release it before calling other views, layers or hooks.
 */
#include "standin/ui/View.h"

#include <algorithm>

#include "core/GeometryOps.h"
#include "core/WindowState.h"
#include "standin/gpu/MetalLayer.h"
#include "standin/ui/Window.h"

namespace standin::ui {

View::View(Rect frame) : m_frame(frame), m_boundsSize(frame.size) {}

View::~View() {
  // The layer is shared and may outlive the view, so it must not stay marked as attached.
  if (m_layer) {
    m_layer->SetPresentHandler(nullptr);
    m_layer->SetAttachedToWindow(false);
  }
}

Rect View::Frame() const {
  std::lock_guard lock(m_mutex);
  return m_frame;
}

Rect View::Bounds() const {
  std::lock_guard lock(m_mutex);
  return {{0, 0}, m_boundsSize};
}

void View::SetFrame(Rect frame) {
  Size old;
  bool autoresize;
  std::vector<std::shared_ptr<View>> subs;
  {
    std::lock_guard lock(m_mutex);
    old = m_frame.size;
    m_frame = frame;
    // A frame change also resets bounds set through SetBoundsSize.
    m_boundsSize = frame.size;
    autoresize = m_autoresizesSubviews;
    subs = m_subviews;
  }
  // A mere move leaves the subviews alone. They are resized after unlocking because each reads
  // this view's Bounds, which takes the same mutex.
  if (!autoresize || detail::Same(old, frame.size)) return;
  for (const auto& sub : subs) sub->ResizeWithOldSuperviewSize(old);
}

void View::SetFrameSize(Size size) { SetFrame({Frame().origin, size}); }
void View::SetFrameOrigin(Point origin) { SetFrame({origin, Frame().size}); }

void View::SetBoundsSize(Size size) {
  std::lock_guard lock(m_mutex);
  m_boundsSize = size;
}

// The superview's change on an axis is shared evenly among the parts marked flexible there (the margin before,
// the size, the margin after); with none flexible the view stays as it is.
void View::ResizeWithOldSuperviewSize(Size oldSize) {
  auto sup = Superview();
  if (!sup) return;
  const Size now = sup->Bounds().size;
  const uint32_t mask = AutoresizingMask();
  Rect f = Frame();
  auto share = [](double delta, bool before, bool size, bool after, double& origin, double& extent) {
    const int parts = int{before} + int{size} + int{after};
    if (parts == 0) return;
    // With the parent 30 wider and the size and far margin flexible, each part gets 15: the width
    // grows by 15, the origin stays.
    const double each = delta / parts;
    if (before) origin += each;
    if (size) extent = std::max(0.0, extent + each);
  };
  constexpr uint32_t kMinXMargin = 1, kMaxXMargin = 4, kMinYMargin = 8, kMaxYMargin = 32;
  share(now.width - oldSize.width, mask & kMinXMargin, mask & Autoresize::WidthSizable, mask & kMaxXMargin,
        f.origin.x, f.size.width);
  share(now.height - oldSize.height, mask & kMinYMargin, mask & Autoresize::HeightSizable, mask & kMaxYMargin,
        f.origin.y, f.size.height);
  SetFrame(f);
}

void View::AddSubview(std::shared_ptr<View> view) {
  if (!view || view.get() == this) return;
  // Leaving the old parent comes first, since it clears the superview and window set below. Adding
  // a view again to the same parent moves it to the end.
  view->RemoveFromSuperview();
  std::shared_ptr<Window> window;
  {
    std::lock_guard lock(m_mutex);
    m_subviews.push_back(view);
    window = m_window.lock();
  }
  {
    std::lock_guard lock(view->m_mutex);
    view->m_superview = weak_from_this();
  }
  view->SetWindowRecursive(window);
}

void View::RemoveFromSuperview() {
  std::shared_ptr<View> sup;
  {
    std::lock_guard lock(m_mutex);
    sup = m_superview.lock();
    m_superview.reset();
  }
  // Without a live superview the window is left as it is.
  if (!sup) return;
  {
    std::lock_guard lock(sup->m_mutex);
    std::erase_if(sup->m_subviews, [&](const std::shared_ptr<View>& v) { return v.get() == this; });
  }
  SetWindowRecursive(nullptr);
}

std::vector<std::shared_ptr<View>> View::Subviews() const {
  std::lock_guard lock(m_mutex);
  return m_subviews;
}

std::shared_ptr<View> View::Superview() const {
  std::lock_guard lock(m_mutex);
  return m_superview.lock();
}

Window* View::GetWindow() const {
  std::lock_guard lock(m_mutex);
  return m_window.lock().get();
}

void View::SetAutoresizingMask(uint32_t mask) {
  std::lock_guard lock(m_mutex);
  m_autoresizingMask = mask;
}

uint32_t View::AutoresizingMask() const {
  std::lock_guard lock(m_mutex);
  return m_autoresizingMask;
}

void View::SetAutoresizesSubviews(bool on) {
  std::lock_guard lock(m_mutex);
  m_autoresizesSubviews = on;
}

bool View::AutoresizesSubviews() const {
  std::lock_guard lock(m_mutex);
  return m_autoresizesSubviews;
}

void View::SetCanDrawConcurrently(bool on) {
  std::lock_guard lock(m_mutex);
  m_canDrawConcurrently = on;
}

bool View::CanDrawConcurrently() const {
  std::lock_guard lock(m_mutex);
  return m_canDrawConcurrently;
}

void View::SetWantsLayer(bool on) {
  {
    std::lock_guard lock(m_mutex);
    m_wantsLayer = on;
    // Turning the flag off keeps the layer, and an existing layer is not replaced.
    if (!on || m_layer) return;
  }
  SetLayer(MakeBackingLayer());
}

bool View::WantsLayer() const {
  std::lock_guard lock(m_mutex);
  return m_wantsLayer;
}

void View::SetLayer(std::shared_ptr<gpu::MetalLayer> layer) {
  std::shared_ptr<gpu::MetalLayer> old;
  {
    std::lock_guard lock(m_mutex);
    if (m_layer == layer) return;
    old = std::exchange(m_layer, std::move(layer));
  }
  // The replaced layer is unhooked before the new one is wired, so its presents no longer count
  // for the window.
  if (old) {
    old->SetPresentHandler(nullptr);
    old->SetAttachedToWindow(false);
  }
  UpdateLayerAttachment();
}

std::shared_ptr<gpu::MetalLayer> View::Layer() const {
  std::lock_guard lock(m_mutex);
  return m_layer;
}

void View::SetToolTip(std::optional<std::string> text) {
  std::lock_guard lock(m_mutex);
  m_toolTip = std::move(text);
}

std::optional<std::string> View::ToolTip() const {
  std::lock_guard lock(m_mutex);
  return m_toolTip;
}

void View::SetWindowRecursive(const std::shared_ptr<Window>& window) {
  bool changed;
  std::vector<std::shared_ptr<View>> subs;
  {
    std::lock_guard lock(m_mutex);
    auto current = m_window.lock();
    // A window being destroyed has already expired here, so passing null counts as no change: the
    // hook below is skipped, while the layer is still detached.
    changed = current != window;
    m_window = window;
    subs = m_subviews;
  }
  UpdateLayerAttachment();
  if (changed) ViewDidMoveToWindow();
  for (const auto& sub : subs) sub->SetWindowRecursive(window);
}

// A layer inside a window hands out drawables, and each frame it presents counts for the window's presents.
void View::UpdateLayerAttachment() {
  std::shared_ptr<gpu::MetalLayer> layer;
  std::weak_ptr<Window> window;
  {
    std::lock_guard lock(m_mutex);
    layer = m_layer;
    window = m_window;
  }
  if (!layer) return;
  const bool attached = !window.expired();
  if (attached) {
    // The handler holds the window weakly, so a layer does not keep it alive and a late present is
    // ignored.
    layer->SetPresentHandler([window](uint64_t) {
      if (auto w = window.lock()) detail::WindowAccess::NotePresent(*w);
    });
  } else {
    layer->SetPresentHandler(nullptr);
  }
  layer->SetAttachedToWindow(attached);
}

}  // namespace standin::ui
