#pragma once
// A 2D texture: mipmap levels of texels in host memory, or a depth (and stencil) plane. Safe to share between
// threads: uploads and mipmap generation take the texture's write lock, draws that sample it take its read lock
// and draws that render into it take its write lock, each for the whole operation. Clears are written late: a
// depth or stencil plane when a draw first tests or writes it, so passes that never use it do not pay for it, and
// the rows of a colour level as the draws reach them, while they are in the cache anyway; anything else that
// reads or writes the level first completes the clear.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <shared_mutex>
#include <vector>

#include "standin/gpu/Descriptors.h"
#include "standin/gpu/ObjectSerial.h"

namespace standin::gpu {

class MetalLayer;

namespace detail {
struct PassKey;
struct PassRecord;
struct TextureAccess;
}  // namespace detail

class Texture {
 public:
  // Made by Device::NewTexture and by layers; the descriptor must already be valid.
  Texture(const detail::PassKey&, const TextureDescriptor& desc);

  int Width() const { return m_desc.width; }
  int Height() const { return m_desc.height; }
  PixelFormat Format() const { return m_desc.format; }
  int MipmapLevelCount() const { return m_desc.mipmapLevelCount; }
  uint32_t Usage() const { return m_desc.usage; }
  StorageMode Storage() const { return m_desc.storage; }
  uint64_t Serial() const { return m_serial; }
  // Names the texels: passes that made them from equal work and inputs give equal keys, and every other write a
  // key never given before, so equal keys mean equal contents.
  uint64_t ContentKey() const { return m_contentKey.load(std::memory_order_acquire); }
  int LevelWidth(int level) const;
  int LevelHeight(int level) const;

  // Copies rows of texels into a region of one level. Fails, writing nothing, for a region that is empty or not
  // inside the level, a missing level, null bytes, rows shorter than the region, a depth format or private
  // storage (which the CPU cannot reach).
  bool ReplaceRegion(int x, int y, int w, int h, int level, const void* bytes, size_t bytesPerRow);

  // For tests and presentation: a level's texels, rows tightly packed; empty for depth formats or a bad level.
  std::vector<uint8_t> CopyPixels(int level = 0) const;
  // For presentation: hands level 0's texels (rows tightly packed) to `read` under the texture's read lock, without
  // copying them; false, without calling it, for a texture with no colour level.
  bool ReadPixels(const std::function<void(const uint8_t* texels, int width, int height)>& read) const;
  // For tests: the depth plane (depth formats) and the stencil plane (Depth32Float_Stencil8); else empty.
  std::vector<float> CopyDepth() const;
  std::vector<uint8_t> CopyStencil() const;

 private:
  friend struct detail::TextureAccess;

  struct Level {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> bytes;
  };

  TextureDescriptor m_desc;
  uint64_t m_serial = detail::NextObjectSerial();
  std::atomic<uint64_t> m_contentKey{0};
  bool m_drawable = false;  // a layer's drawable: passes into it may be reused
  std::weak_ptr<MetalLayer> m_layer;  // the layer whose drawable it is
  std::vector<Level> m_levels;
  std::vector<float> m_depth;
  std::vector<uint8_t> m_stencil;
  // A clear value not yet written into its plane; every reader sees the plane as holding it.
  std::optional<float> m_depthClear;
  std::optional<uint8_t> m_stencilClear;
  // A colour clear of level 0 not yet written everywhere: the texel and which rows still wait for it. Readers that
  // hold only the read lock complete it under m_clearLock.
  struct PendingClear {
    uint8_t texel[4] = {};
    std::vector<uint8_t> rows;  // 1 for a row still to be written
    int left = 0;               // how many
  };
  PendingClear m_colorClear;
  std::atomic<bool> m_colorClearPending{false};
  mutable std::mutex m_clearLock;
  // The draws of the pass that made level 0's texels, valid while the content key is the one it names.
  std::shared_ptr<const detail::PassRecord> m_passRecord;
  mutable std::mutex m_recordLock;
  mutable std::shared_mutex m_lock;
};

}  // namespace standin::gpu
