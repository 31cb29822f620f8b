#pragma once
// A display, in points with the origin at the lower-left of the main screen and y going up. Screen objects stay
// the same while their display exists, so they may be compared by identity. Any thread.
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "standin/geometry.h"

namespace standin::ui {

// How a backend describes a display.
struct ScreenConfig {
  Rect frame;
  Rect visibleFrame;           // without the desktop's panels
  uint32_t displayId = 1;      // stable while the display exists
  Size physicalSizeMM;         // (0, 0) when unknown
};

class Screen {
 public:
  explicit Screen(const ScreenConfig& config) : m_config(config) {}

  // The displays in the platform's order; empty without an application.
  static std::vector<std::shared_ptr<Screen>> Screens();
  // The key window's screen, else the first; null without screens.
  static std::shared_ptr<Screen> Main();

  Rect Frame() const;
  Rect VisibleFrame() const;
  uint32_t DisplayId() const;
  Size DeviceSize() const { return Frame().size; }
  Size PhysicalSizeMM() const;

  void Update(const ScreenConfig& config);

 private:
  mutable std::mutex m_mutex;
  ScreenConfig m_config;
};

}  // namespace standin::ui
