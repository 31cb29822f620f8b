/*
 * Collects distinct textures in a fixed array, locks them in one sorted pass and unlocks them in
 * reverse on destruction. Once m_locked is set, Add and LockAll do nothing.
 */
#include "gpu/TextureLockSet.h"

#include <algorithm>
#include <functional>

#include "gpu/TextureAccess.h"

namespace standin::gpu::detail {

TextureLockSet::~TextureLockSet() {
  if (!m_locked) return;
  for (size_t i = m_count; i-- > 0;) {
    auto& m = TextureAccess::Lock(*m_entries[i].texture);
    if (m_entries[i].exclusive) {
      m.unlock();
    } else {
      m.unlock_shared();
    }
  }
}

void TextureLockSet::Add(const Texture* texture, bool exclusive) {
  if (!texture || m_locked) return;
  for (size_t i = 0; i < m_count; ++i) {
    if (m_entries[i].texture == texture) {
      // Merges the uses into the stronger lock, since one thread must not lock the same
      // shared_mutex twice.
      m_entries[i].exclusive = m_entries[i].exclusive || exclusive;
      return;
    }
  }
  if (m_count < kCapacity) m_entries[m_count++] = {texture, exclusive};
}

void TextureLockSet::LockAll() {
  if (m_locked) return;
  // std::less gives a total order even for unrelated pointers, which plain < does not promise.
  std::sort(m_entries.begin(), m_entries.begin() + static_cast<std::ptrdiff_t>(m_count),
            [](const Entry& a, const Entry& b) { return std::less<const Texture*>()(a.texture, b.texture); });
  for (size_t i = 0; i < m_count; ++i) {
    auto& m = TextureAccess::Lock(*m_entries[i].texture);
    if (m_entries[i].exclusive) {
      m.lock();
    } else {
      m.lock_shared();
    }
  }
  m_locked = true;
}

}  // namespace standin::gpu::detail
