#pragma once
// A view: a rectangle in its superview (points, y up) with subviews, an autoresizing mask, a tool tip and
// optionally a drawing layer. The layer of a view inside a window hands out drawables; its presented frames are
// what the window shows. Views are created with std::make_shared and changed on the main thread; Frame, Bounds and
// ToolTip may be read from any thread.
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "standin/geometry.h"

namespace standin::gpu {
class MetalLayer;
}

namespace standin::ui {

struct Event;
class Window;
namespace detail {
struct WindowAccess;
}

class View : public std::enable_shared_from_this<View> {
 public:
  explicit View(Rect frame = {});
  virtual ~View();
  View(const View&) = delete;
  View& operator=(const View&) = delete;

  Rect Frame() const;
  Rect Bounds() const;
  // Resizes the view; with autoresizing subviews on, each subview gets ResizeWithOldSuperviewSize.
  void SetFrame(Rect frame);
  void SetFrameSize(Size size);
  void SetFrameOrigin(Point origin);

  void AddSubview(std::shared_ptr<View> view);
  void RemoveFromSuperview();
  std::vector<std::shared_ptr<View>> Subviews() const;
  std::shared_ptr<View> Superview() const;
  Window* GetWindow() const;

  void SetAutoresizingMask(uint32_t mask);
  uint32_t AutoresizingMask() const;
  void SetAutoresizesSubviews(bool on);
  bool AutoresizesSubviews() const;
  // Stored only: drawing never involves the main thread here.
  void SetCanDrawConcurrently(bool on);
  bool CanDrawConcurrently() const;

  // Layers. SetWantsLayer(true) makes the backing layer (MakeBackingLayer) when the view has none.
  void SetWantsLayer(bool on);
  bool WantsLayer() const;
  void SetLayer(std::shared_ptr<gpu::MetalLayer> layer);
  std::shared_ptr<gpu::MetalLayer> Layer() const;

  // Stored; shown by no backend (the headless backend lets tests read it).
  void SetToolTip(std::optional<std::string> text);
  std::optional<std::string> ToolTip() const;

  // Hooks the layer calls; overrides call the base where its work is wanted.
  // Applies the autoresizing mask for a superview that was oldSize.
  virtual void ResizeWithOldSuperviewSize(Size oldSize);
  virtual void SetBoundsSize(Size size);
  virtual void ViewDidMoveToWindow() {}
  virtual void ViewDidEndLiveResize() {}
  virtual bool AcceptsFirstResponder() const { return false; }
  // Whether the click that makes an inactive window key reaches the window too.
  virtual bool AcceptsFirstMouse(const Event* /*event*/) const { return false; }
  virtual std::shared_ptr<gpu::MetalLayer> MakeBackingLayer() { return nullptr; }
  virtual bool WantsUpdateLayer() const { return false; }

 private:
  friend class Window;
  friend struct detail::WindowAccess;
  void SetWindowRecursive(const std::shared_ptr<Window>& window);
  void UpdateLayerAttachment();

  mutable std::mutex m_mutex;
  Rect m_frame;
  Size m_boundsSize;
  uint32_t m_autoresizingMask = 0;
  bool m_autoresizesSubviews = true;
  bool m_canDrawConcurrently = false;
  bool m_wantsLayer = false;
  std::shared_ptr<gpu::MetalLayer> m_layer;
  std::optional<std::string> m_toolTip;
  std::weak_ptr<View> m_superview;
  std::vector<std::shared_ptr<View>> m_subviews;
  std::weak_ptr<Window> m_window;
};

}  // namespace standin::ui
