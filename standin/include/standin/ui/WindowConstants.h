#pragma once
// Numeric window constants the client computes with: style-mask bits, backing, collection behaviour and view
// autoresizing bits.
#include <cstdint>

namespace standin::ui {

namespace StyleMask {
inline constexpr uint64_t Borderless = 0;
inline constexpr uint64_t Titled = 1;
inline constexpr uint64_t Closable = 2;
inline constexpr uint64_t Miniaturizable = 4;
inline constexpr uint64_t Resizable = 8;
inline constexpr uint64_t FullScreen = 0x4000;
}  // namespace StyleMask

enum class Backing : uint32_t { Buffered = 2 };

namespace CollectionBehavior {
inline constexpr uint32_t FullScreenPrimary = 128;
}

namespace Autoresize {
inline constexpr uint32_t None = 0;
inline constexpr uint32_t WidthSizable = 2;
inline constexpr uint32_t HeightSizable = 16;
}  // namespace Autoresize

}  // namespace standin::ui
