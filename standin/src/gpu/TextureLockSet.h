#pragma once
// Locks the textures one operation touches: write locks for those it renders into, read locks for those it
// samples. Locks are taken in address order (a texture named twice is locked once, for writing if either use
// writes), so concurrent draws and uploads on overlapping textures cannot deadlock. Released on destruction.
#include <array>
#include <cstddef>

namespace standin::gpu {
class Texture;
}

namespace standin::gpu::detail {

class TextureLockSet {
 public:
  TextureLockSet() = default;
  TextureLockSet(const TextureLockSet&) = delete;
  TextureLockSet& operator=(const TextureLockSet&) = delete;
  ~TextureLockSet();

  // Null textures are ignored. Must be called before LockAll.
  void Add(const Texture* texture, bool exclusive);
  void LockAll();

 private:
  struct Entry {
    const Texture* texture;
    bool exclusive;
  };
  static constexpr size_t kCapacity = 80;
  std::array<Entry, kCapacity> m_entries{};
  size_t m_count = 0;
  bool m_locked = false;
};

}  // namespace standin::gpu::detail
