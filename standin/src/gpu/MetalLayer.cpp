/*
 * Cycles a fixed set of texture slots between a renderer and a display, all under m_mutex.
 * NextDrawable takes a Free slot to Rendering, PresentSlot makes it Pending, LatchPendingFrame
 * makes it Displayed, and the following latch frees it. A drawable dropped without being presented
 * goes straight back to Free through ReleaseSlot. A newer present replaces a frame still waiting,
 * so the display side gets the latest one and may skip others.
 */
#include "standin/gpu/MetalLayer.h"

#include <algorithm>
#include <cmath>

#include "gpu/PassKey.h"
#include "gpu/TextureAccess.h"
#include "standin/gpu/Device.h"
#include "standin/gpu/Drawable.h"
#include "standin/gpu/Texture.h"

namespace standin::gpu {

namespace {

int ToPixels(double v) {
  // Written as a negation because every comparison with NaN is false; a size of 0 makes
  // NextDrawable return null.
  if (!(v >= 0.5)) return 0;  // also NaN
  // The inner limit keeps lround's argument in range for huge or infinite sizes, the outer one
  // caps the result; 100.5 gives 101.
  return static_cast<int>(std::min<double>(std::lround(std::min(v, 1e9)), kMaxTextureSize));
}

}  // namespace

void MetalLayer::SetDevice(std::shared_ptr<Device> device) {
  std::lock_guard lock(m_mutex);
  m_device = std::move(device);
}
std::shared_ptr<Device> MetalLayer::GetDevice() const {
  std::lock_guard lock(m_mutex);
  return m_device;
}
void MetalLayer::SetPixelFormat(PixelFormat format) {
  // Any other format is ignored and the previous one stays; an accepted one reaches a slot's
  // texture when NextDrawable next hands that slot out.
  if (format != PixelFormat::BGRA8Unorm && format != PixelFormat::RGBA8Unorm) return;
  std::lock_guard lock(m_mutex);
  m_format = format;
}
PixelFormat MetalLayer::GetPixelFormat() const {
  std::lock_guard lock(m_mutex);
  return m_format;
}

#define STANDIN_LAYER_PROPERTY(Setter, Getter, Type, member) \
  void MetalLayer::Setter(Type v) {                          \
    std::lock_guard lock(m_mutex);                           \
    member = v;                                              \
  }                                                          \
  Type MetalLayer::Getter() const {                          \
    std::lock_guard lock(m_mutex);                           \
    return member;                                           \
  }
STANDIN_LAYER_PROPERTY(SetFramebufferOnly, FramebufferOnly, bool, m_framebufferOnly)
STANDIN_LAYER_PROPERTY(SetContentsScale, ContentsScale, double, m_contentsScale)
STANDIN_LAYER_PROPERTY(SetOpaque, IsOpaque, bool, m_opaque)
STANDIN_LAYER_PROPERTY(SetZPosition, ZPosition, double, m_zPosition)
STANDIN_LAYER_PROPERTY(SetDrawsAsynchronously, DrawsAsynchronously, bool, m_drawsAsynchronously)
STANDIN_LAYER_PROPERTY(SetDisplaySyncEnabled, DisplaySyncEnabled, bool, m_displaySync)
STANDIN_LAYER_PROPERTY(SetAllowsNextDrawableTimeout, AllowsNextDrawableTimeout, bool, m_allowsTimeout)
STANDIN_LAYER_PROPERTY(SetAttachedToWindow, IsAttachedToWindow, bool, m_attached)
#undef STANDIN_LAYER_PROPERTY

void MetalLayer::SetDrawableSize(Size size) {
  std::lock_guard lock(m_mutex);
  m_width = ToPixels(size.width);
  m_height = ToPixels(size.height);
}

Size MetalLayer::DrawableSize() const {
  std::lock_guard lock(m_mutex);
  return {static_cast<double>(m_width), static_cast<double>(m_height)};
}

std::shared_ptr<Drawable> MetalLayer::NextDrawable() {
  std::lock_guard lock(m_mutex);
  if (!m_device || !m_attached || m_width < 1 || m_height < 1) return nullptr;
  auto free = std::find_if(m_slots.begin(), m_slots.end(), [](const Slot& s) { return s.state == SlotState::Free; });
  // Doesn't wait for a slot: with all of them rendering, pending or displayed, the caller gets
  // null at once.
  if (free == m_slots.end()) return nullptr;
  auto& tex = free->texture;
  // Textures are made lazily and replaced only here, on a Free slot, so a resize leaves frames in
  // flight at their old size.
  if (!tex || tex->Width() != m_width || tex->Height() != m_height || tex->Format() != m_format) {
    auto desc = TextureDescriptor::Texture2D(m_format, m_width, m_height, false);
    desc.usage = TextureUsage::ShaderRead | TextureUsage::RenderTarget;
    desc.storage = StorageMode::Private;
    tex = m_device->NewTexture(desc);
    if (!tex) return nullptr;
    detail::TextureAccess::MarkDrawable(*tex, weak_from_this());
  }
  // Claimed only after the texture exists, so a failed allocation leaves the slot Free for a later
  // try.
  free->state = SlotState::Rendering;
  const int slot = static_cast<int>(free - m_slots.begin());
  return std::make_shared<Drawable>(detail::PassKey{}, weak_from_this(), slot, tex);
}

void MetalLayer::PresentSlot(int slot) {
  std::function<void(uint64_t)> handler;
  uint64_t serial = 0;
  {
    std::lock_guard lock(m_mutex);
    auto& s = m_slots[static_cast<size_t>(slot)];
    if (s.state != SlotState::Rendering) return;
    // Keeps at most one slot Pending: if slot 0 waits with serial 4, presenting slot 1 frees slot
    // 0 and gives slot 1 serial 5.
    for (auto& other : m_slots) {
      if (other.state == SlotState::Pending) other.state = SlotState::Free;
    }
    s.state = SlotState::Pending;
    s.serial = serial = ++m_serial;
    handler = m_presentHandler;
  }
  // Called on a copy after the lock is released, so the handler can call back into the layer, for
  // example to latch the frame.
  if (handler) handler(serial);
}

void MetalLayer::ReleaseSlot(int slot) {
  std::lock_guard lock(m_mutex);
  auto& s = m_slots[static_cast<size_t>(slot)];
  if (s.state == SlotState::Rendering) s.state = SlotState::Free;
}

std::optional<MetalLayer::Frame> MetalLayer::LatchPendingFrame() {
  std::lock_guard lock(m_mutex);
  auto pending =
      std::find_if(m_slots.begin(), m_slots.end(), [](const Slot& s) { return s.state == SlotState::Pending; });
  // Checked before anything is freed, so the displayed frame keeps its slot when nothing new was
  // presented.
  if (pending == m_slots.end()) return std::nullopt;
  for (auto& s : m_slots) {
    if (s.state == SlotState::Displayed) s.state = SlotState::Free;
  }
  pending->state = SlotState::Displayed;
  return Frame{pending->texture, pending->serial};
}

std::optional<MetalLayer::Frame> MetalLayer::DisplayedFrame() const {
  std::lock_guard lock(m_mutex);
  for (const auto& s : m_slots) {
    if (s.state == SlotState::Displayed) return Frame{s.texture, s.serial};
  }
  return std::nullopt;
}

// Slots match in any state, even Free ones, since old texels may still be there. The key can
// change once the lock is released, so a caller must compare it again under the texture's read
// lock, as CopyFromSibling does.
std::shared_ptr<Texture> MetalLayer::TextureHolding(uint64_t key, const Texture* except) const {
  std::lock_guard lock(m_mutex);
  for (const auto& s : m_slots) {
    if (s.texture && s.texture.get() != except && s.texture->ContentKey() == key) return s.texture;
  }
  return nullptr;
}

uint64_t MetalLayer::PresentedSerial() const {
  std::lock_guard lock(m_mutex);
  return m_serial;
}

void MetalLayer::SetPresentHandler(std::function<void(uint64_t)> handler) {
  std::lock_guard lock(m_mutex);
  m_presentHandler = std::move(handler);
}

}  // namespace standin::gpu
