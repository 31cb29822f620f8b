/*
 * Keeps the scripted screens and decorations that the headless backend reads and the results it
 * records, in one object shared by the whole process. One mutex guards all of this state, and
 * getters return copies, so a caller never holds a reference into it. Frames are kept per window
 * id in three maps, for pixels, present count and composition number, which are filled and erased
 * together. A new frame or serial wakes the threads blocked in WaitFrame.
 */
#include "backend/headless/HeadlessEnvironment.h"

#include <algorithm>
#include <chrono>

namespace standin::headless::detail {

namespace {

std::vector<ui::ScreenConfig> DefaultScreens() {
  ui::ScreenConfig s;
  s.frame = {{0, 0}, {1920, 1080}};
  s.visibleFrame = s.frame;
  s.displayId = 1;
  // 508 mm is 20 inches, so 1920 points across come to 96 per inch.
  s.physicalSizeMM = {508, 286};
  return {s};
}

}  // namespace

HeadlessEnvironment& HeadlessEnvironment::Get() {
  static HeadlessEnvironment env;
  return env;
}

HeadlessEnvironment::HeadlessEnvironment() : m_screens(DefaultScreens()) {}

void HeadlessEnvironment::Reset() {
  std::lock_guard lock(m_mutex);
  m_screens = DefaultScreens();
  m_decorations = {};
  m_frames.clear();
  m_presented.clear();
  m_compositions.clear();
  m_urls.clear();
  m_cursor = ui::CursorKind::Arrow;
  m_attention = 0;
  m_offMain = 0;
  m_passHook = nullptr;
}

std::vector<ui::ScreenConfig> HeadlessEnvironment::Screens() const {
  std::lock_guard lock(m_mutex);
  return m_screens;
}

void HeadlessEnvironment::SetScreens(std::vector<ui::ScreenConfig> screens) {
  std::lock_guard lock(m_mutex);
  m_screens = std::move(screens);
}

Size HeadlessEnvironment::Decorations() const {
  std::lock_guard lock(m_mutex);
  return m_decorations;
}

void HeadlessEnvironment::SetDecorations(Size size) {
  std::lock_guard lock(m_mutex);
  m_decorations = size;
}

void HeadlessEnvironment::RecordFrame(uint64_t windowId, int width, int height, const std::vector<uint8_t>& bgra,
                                      uint64_t serial, uint64_t composition, int rowsY0, int rowsY1) {
  {
    std::lock_guard lock(m_mutex);
    // Indexing creates an empty entry for a window seen for the first time. Its zero size cannot
    // match a real frame, so that frame is copied whole even if its composition number is 1.
    Frame& kept = m_frames[windowId];
    uint64_t& keptComposition = m_compositions[windowId];
    const size_t stride = static_cast<size_t>(width) * 4;
    // Copying only the changed rows is right only on top of the composition just before this one.
    // If 5 is kept and 7 arrives, the rows changed by 6 would be stale, so the whole image is
    // taken instead.
    if (keptComposition + 1 == composition && kept.width == width && kept.height == height &&
        kept.bgra.size() == bgra.size() && rowsY0 >= 0 && rowsY1 <= height) {
      if (rowsY0 < rowsY1) {
        // Copies rows rowsY0 up to but not including rowsY1. At width 100 the stride is 400 bytes,
        // so rows 10 to 20 are bytes 4000 to 8000.
        std::copy(bgra.begin() + static_cast<std::ptrdiff_t>(stride * static_cast<size_t>(rowsY0)),
                  bgra.begin() + static_cast<std::ptrdiff_t>(stride * static_cast<size_t>(rowsY1)),
                  kept.bgra.begin() + static_cast<std::ptrdiff_t>(stride * static_cast<size_t>(rowsY0)));
      }
    } else {
      kept.bgra.assign(bgra.begin(), bgra.end());
    }
    keptComposition = composition;
    kept.width = width;
    kept.height = height;
    kept.stride = width * 4;
    kept.serial = serial;
    ++m_presented[windowId];
  }
  // Notifying after the lock is released lets a woken waiter take the mutex at once.
  m_frameCv.notify_all();
}

void HeadlessEnvironment::NoteUnchangedFrame(uint64_t windowId, uint64_t serial) {
  {
    std::lock_guard lock(m_mutex);
    auto it = m_frames.find(windowId);
    if (it == m_frames.end()) return;
    // The pixels and the present count stay as they are; only the serial moves, and never
    // backwards, so a late call with a lower number changes nothing.
    it->second.serial = std::max(it->second.serial, serial);
  }
  m_frameCv.notify_all();
}

int HeadlessEnvironment::PresentedFrames(uint64_t windowId) const {
  std::lock_guard lock(m_mutex);
  auto it = m_presented.find(windowId);
  return it == m_presented.end() ? 0 : it->second;
}

std::optional<Frame> HeadlessEnvironment::FrameOf(uint64_t windowId) const {
  std::lock_guard lock(m_mutex);
  auto it = m_frames.find(windowId);
  if (it == m_frames.end()) return std::nullopt;
  return it->second;
}

bool HeadlessEnvironment::WaitFrame(uint64_t windowId, uint64_t afterSerial, int timeoutMs) {
  std::unique_lock lock(m_mutex);
  // The condition is tested before waiting and after each wake-up, since a frame of another window
  // also wakes this thread. A serial equal to afterSerial does not count, and false means the time
  // ran out.
  return m_frameCv.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] {
    auto it = m_frames.find(windowId);
    return it != m_frames.end() && it->second.serial > afterSerial;
  });
}

void HeadlessEnvironment::ForgetWindow(uint64_t windowId) {
  std::lock_guard lock(m_mutex);
  m_frames.erase(windowId);
  m_presented.erase(windowId);
  m_compositions.erase(windowId);
}

void HeadlessEnvironment::RecordURL(std::string url) {
  std::lock_guard lock(m_mutex);
  m_urls.push_back(std::move(url));
}

std::vector<std::string> HeadlessEnvironment::URLs() const {
  std::lock_guard lock(m_mutex);
  return m_urls;
}

void HeadlessEnvironment::RecordCursor(ui::CursorKind kind) {
  std::lock_guard lock(m_mutex);
  m_cursor = kind;
}

ui::CursorKind HeadlessEnvironment::Cursor() const {
  std::lock_guard lock(m_mutex);
  return m_cursor;
}

void HeadlessEnvironment::RecordAttention() {
  std::lock_guard lock(m_mutex);
  ++m_attention;
}

int HeadlessEnvironment::Attention() const {
  std::lock_guard lock(m_mutex);
  return m_attention;
}

void HeadlessEnvironment::NoteOffMainThread() {
  std::lock_guard lock(m_mutex);
  ++m_offMain;
}

int HeadlessEnvironment::OffMainThread() const {
  std::lock_guard lock(m_mutex);
  return m_offMain;
}

void HeadlessEnvironment::SetPassHook(std::function<void()> hook) {
  std::lock_guard lock(m_mutex);
  m_passHook = std::move(hook);
}

std::function<void()> HeadlessEnvironment::PassHook() const {
  std::lock_guard lock(m_mutex);
  return m_passHook;
}

}  // namespace standin::headless::detail
