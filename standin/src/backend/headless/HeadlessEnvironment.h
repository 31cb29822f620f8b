#pragma once
// The headless backend's world, process-wide so tests can script it before an application exists: the screens and
// decorations it reports, and what it recorded (presented frames per window, cursor, attention requests, opened
// URLs, calls that broke the main-thread rule), plus the pass hook. Any thread.
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "standin/headless.h"

namespace standin::headless::detail {

class HeadlessEnvironment {
 public:
  static HeadlessEnvironment& Get();

  void Reset();

  std::vector<ui::ScreenConfig> Screens() const;
  void SetScreens(std::vector<ui::ScreenConfig> screens);
  Size Decorations() const;
  void SetDecorations(Size size);

  // Each recorded frame counts as presented; an unchanged one only moves the recorded frame's serial on. The pixels
  // are copied into the window's kept frame, whose buffer is reused when the size holds.
  // A presented frame, the window's composition number `composition`: when the frame kept is composition - 1 of
  // the same size, only the rows [rowsY0, rowsY1) are copied, the others being the same.
  void RecordFrame(uint64_t windowId, int width, int height, const std::vector<uint8_t>& bgra, uint64_t serial,
                   uint64_t composition, int rowsY0, int rowsY1);
  void NoteUnchangedFrame(uint64_t windowId, uint64_t serial);
  int PresentedFrames(uint64_t windowId) const;
  std::optional<Frame> FrameOf(uint64_t windowId) const;
  bool WaitFrame(uint64_t windowId, uint64_t afterSerial, int timeoutMs);
  void ForgetWindow(uint64_t windowId);

  void RecordURL(std::string url);
  std::vector<std::string> URLs() const;
  void RecordCursor(ui::CursorKind kind);
  ui::CursorKind Cursor() const;
  void RecordAttention();
  int Attention() const;
  void NoteOffMainThread();
  int OffMainThread() const;

  void SetPassHook(std::function<void()> hook);
  std::function<void()> PassHook() const;

 private:
  HeadlessEnvironment();

  mutable std::mutex m_mutex;
  std::condition_variable m_frameCv;
  std::vector<ui::ScreenConfig> m_screens;
  Size m_decorations;
  std::map<uint64_t, Frame> m_frames;
  std::map<uint64_t, int> m_presented;
  std::map<uint64_t, uint64_t> m_compositions;  // of the frames kept
  std::vector<std::string> m_urls;
  ui::CursorKind m_cursor = ui::CursorKind::Arrow;
  int m_attention = 0;
  int m_offMain = 0;
  std::function<void()> m_passHook;
};

}  // namespace standin::headless::detail
