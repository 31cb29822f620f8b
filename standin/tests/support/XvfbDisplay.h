#pragma once
// A private X server for one test: Xvfb started on a display number it picks itself (-displayfd), and a
// screenshot of its root window through xwd, decoded to pixels. Stopped when the object goes.
#include <sys/types.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace uitest {

class XvfbDisplay {
 public:
  XvfbDisplay() = default;
  ~XvfbDisplay();
  XvfbDisplay(const XvfbDisplay&) = delete;
  XvfbDisplay& operator=(const XvfbDisplay&) = delete;

  // False with the reason when the server cannot start (not installed, no display number within 10 s).
  bool Start(int width, int height, std::string* error);
  // ":N" once started.
  const std::string& Name() const { return m_name; }

  struct Screenshot {
    int width = 0;
    int height = 0;
    std::vector<std::array<uint8_t, 3>> rgb;  // rows from the top
    std::array<uint8_t, 3> At(int x, int y) const { return rgb[static_cast<size_t>(y) * width + x]; }
  };
  // The whole screen through xwd; false with the reason on failure.
  bool Capture(Screenshot* out, std::string* error) const;

 private:
  pid_t m_pid = -1;
  std::string m_name;
};

}  // namespace uitest
