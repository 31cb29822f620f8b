#pragma once
// The drawing layer of a view: settings, the drawable size, and a mailbox of three frame textures (one
// displayed, one pending, one being rendered) so that NextDrawable never blocks. The render thread takes and
// presents drawables; the presenting side (the window backend, on the main thread) latches the pending frame.
// Every member is safe to call from any thread. Create it with std::make_shared.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

#include "standin/geometry.h"
#include "standin/gpu/Types.h"

namespace standin::gpu {

class Device;
class Drawable;
class Texture;

class MetalLayer : public std::enable_shared_from_this<MetalLayer> {
 public:
  struct Frame {
    std::shared_ptr<Texture> texture;
    uint64_t serial = 0;  // 1 for the first frame presented, then counting up
  };

  MetalLayer() = default;
  MetalLayer(const MetalLayer&) = delete;
  MetalLayer& operator=(const MetalLayer&) = delete;

  void SetDevice(std::shared_ptr<Device> device);
  std::shared_ptr<Device> GetDevice() const;
  // BGRA8Unorm or RGBA8Unorm; other formats are ignored.
  void SetPixelFormat(PixelFormat format);
  PixelFormat GetPixelFormat() const;
  // Stored only: all memory is host memory, the layer draws nothing asynchronously and never waits.
  void SetFramebufferOnly(bool v);
  bool FramebufferOnly() const;
  void SetContentsScale(double v);
  double ContentsScale() const;
  void SetOpaque(bool v);
  bool IsOpaque() const;
  void SetZPosition(double v);
  double ZPosition() const;
  void SetDrawsAsynchronously(bool v);
  bool DrawsAsynchronously() const;
  void SetDisplaySyncEnabled(bool v);
  bool DisplaySyncEnabled() const;
  void SetAllowsNextDrawableTimeout(bool v);
  bool AllowsNextDrawableTimeout() const;

  // In pixels (which are points here, the contents scale being 1); rounded, and each side capped at kMaxTextureSize.
  void SetDrawableSize(Size size);
  Size DrawableSize() const;

  // Set by the hosting view when it enters or leaves a window; a detached layer gives no drawables.
  void SetAttachedToWindow(bool attached);
  bool IsAttachedToWindow() const;

  // Never blocks. Null without a device, while detached, with an empty drawable size, or when all three textures
  // are in use (the displayed and pending frames plus a drawable still held).
  std::shared_ptr<Drawable> NextDrawable();

  // Presenting side: makes the pending frame the displayed one and returns it; nothing when no frame is pending.
  // The displayed texture is not drawn into again before the next latch.
  std::optional<Frame> LatchPendingFrame();
  std::optional<Frame> DisplayedFrame() const;
  // Serial of the newest presented frame; 0 before the first.
  uint64_t PresentedSerial() const;
  // Called on the presenting thread after each present, outside the layer's lock; it must not block.
  void SetPresentHandler(std::function<void(uint64_t serial)> handler);
  // Another of the layer's textures (not `except`) whose content key is `key`; null when none holds it.
  std::shared_ptr<Texture> TextureHolding(uint64_t key, const Texture* except) const;

 private:
  friend class Drawable;
  enum class SlotState { Free, Rendering, Pending, Displayed };
  struct Slot {
    std::shared_ptr<Texture> texture;
    SlotState state = SlotState::Free;
    uint64_t serial = 0;
  };

  void PresentSlot(int slot);
  void ReleaseSlot(int slot);

  mutable std::mutex m_mutex;
  std::shared_ptr<Device> m_device;
  PixelFormat m_format = PixelFormat::BGRA8Unorm;
  bool m_framebufferOnly = true;
  double m_contentsScale = 1.0;
  bool m_opaque = true;
  double m_zPosition = 0.0;
  bool m_drawsAsynchronously = false;
  bool m_displaySync = true;
  bool m_allowsTimeout = true;
  int m_width = 0;
  int m_height = 0;
  bool m_attached = false;
  std::array<Slot, 3> m_slots;
  uint64_t m_serial = 0;
  std::function<void(uint64_t)> m_presentHandler;
};

}  // namespace standin::gpu
