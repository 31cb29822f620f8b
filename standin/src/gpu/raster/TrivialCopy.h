#pragma once
// Copies of small trivially copyable objects as straight-line 16-byte moves. The compiler expands a fixed-size copy
// or clear of a few hundred bytes into a string instruction, whose start-up costs more than the copy itself; the
// hot per-triangle paths copy their span contexts with these instead.
#include <cstddef>
#include <cstring>
#include <type_traits>
#include <utility>

namespace standin::gpu::detail {

namespace trivial_copy {
template <size_t N>
inline void Chunk(std::byte* to, const std::byte* from) {
  unsigned char bytes[N];
  std::memcpy(bytes, from, N);
  std::memcpy(to, bytes, N);
}
template <size_t... I>
inline void Chunks(std::byte* to, const std::byte* from, std::index_sequence<I...>) {
  (Chunk<16>(to + 16 * I, from + 16 * I), ...);
}
}  // namespace trivial_copy

// to = from, byte for byte.
template <class T>
inline void CopyTrivially(T& to, const T& from) {
  static_assert(std::is_trivially_copyable_v<T>);
  constexpr size_t kWhole = sizeof(T) / 16;
  constexpr size_t kRest = sizeof(T) % 16;
  auto* dst = reinterpret_cast<std::byte*>(&to);
  const auto* src = reinterpret_cast<const std::byte*>(&from);
  trivial_copy::Chunks(dst, src, std::make_index_sequence<kWhole>{});
  if constexpr (kRest >= 8) trivial_copy::Chunk<8>(dst + 16 * kWhole, src + 16 * kWhole);
  if constexpr (kRest % 8 != 0) {
    constexpr size_t at = 16 * kWhole + (kRest >= 8 ? 8 : 0);
    trivial_copy::Chunk<sizeof(T) - at>(dst + at, src + at);
  }
}

// to = T{}, its default member values.
template <class T>
inline void ResetTrivially(T& to) {
  static constexpr T kDefault{};
  CopyTrivially(to, kDefault);
}

}  // namespace standin::gpu::detail
