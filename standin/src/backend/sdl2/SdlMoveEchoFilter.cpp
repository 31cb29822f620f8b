/*
 * Remembers the latest placement of each window by id and compares reported moves with it.
 */
#include "backend/sdl2/SdlMoveEchoFilter.h"

#include <cstdlib>

namespace standin::ui::detail {

void SdlMoveEchoFilter::Placed(uint32_t windowId, int x, int y, uint32_t nowMs) { m_placed[windowId] = {x, y, nowMs}; }

bool SdlMoveEchoFilter::IsEcho(uint32_t windowId, int x, int y, uint32_t nowMs) {
  const auto it = m_placed.find(windowId);
  if (it == m_placed.end()) return false;
  const Placement p = it->second;
  // Unsigned difference: right across the clock's wrap.
  const bool soon = nowMs - p.atMs <= kWindowMs;
  if (soon && x == p.x && y == p.y) return true;
  // Used up even when too late or too far: after a placement at (100, 100), a move to (105, 120)
  // is dropped and the next one counts.
  m_placed.erase(it);
  return soon && std::abs(x - p.x) <= kReach && std::abs(y - p.y) <= kReach;
}

}  // namespace standin::ui::detail
