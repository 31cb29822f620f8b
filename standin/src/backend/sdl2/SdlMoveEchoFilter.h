#pragma once
// Recognises a window manager's answer to a position the program set: the first move a window reports after a
// placement, within kReach pixels and kWindowMs of it, is that echo (to be dropped); any other move is news.
#include <cstdint>
#include <map>

namespace standin::ui::detail {

class SdlMoveEchoFilter {
 public:
  static constexpr int kReach = 64;
  static constexpr uint32_t kWindowMs = 500;

  // The program put the window's top-left at (x, y) at this time (milliseconds of any steady clock).
  void Placed(uint32_t windowId, int x, int y, uint32_t nowMs);
  // Whether the reported move is the echo of the last placement. Either way that placement has had its answer,
  // unless the move is exactly at it (such an answer changes nothing, and a reparenting window manager's own may
  // follow).
  bool IsEcho(uint32_t windowId, int x, int y, uint32_t nowMs);
  void Forget(uint32_t windowId) { m_placed.erase(windowId); }

 private:
  struct Placement {
    int x = 0;
    int y = 0;
    uint32_t atMs = 0;
  };
  std::map<uint32_t, Placement> m_placed;
};

}  // namespace standin::ui::detail
