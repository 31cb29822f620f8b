#include "standin/ui/Cursor.h"

#include <atomic>

namespace standin::ui {

namespace {
// Kind in the low byte, "changed since the last take" in bit 8: one atomic word, so Set never waits.
std::atomic<uint32_t> g_cursor{0};
constexpr uint32_t kPending = 0x100;
}  // namespace

void Cursor::Set(CursorKind kind) { g_cursor.store(static_cast<uint32_t>(kind) | kPending); }

CursorKind Cursor::Current() { return static_cast<CursorKind>(g_cursor.load() & 0xFF); }

bool Cursor::TakePending(CursorKind* kind) {
  uint32_t v = g_cursor.load();
  while ((v & kPending) && !g_cursor.compare_exchange_weak(v, v & 0xFF)) {
  }
  if (!(v & kPending)) return false;
  *kind = static_cast<CursorKind>(v & 0xFF);
  return true;
}

void Cursor::Reset() { g_cursor.store(0); }

}  // namespace standin::ui
