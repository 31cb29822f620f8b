#pragma once
// Test hooks of the headless backend: the scripted environment (screens, decorations, display-link pacing),
// injected input and user actions, application events, and the output (every presented frame as BGRA pixels,
// the cursor, tool tips, opened URLs, attention requests). Every function is safe from any thread; injected
// events reach the application through NextEvent on the main thread. Functions that need the shared application
// do nothing (or answer nothing) without one, or when another backend is running.
#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "standin/geometry.h"
#include "standin/ui/Cursor.h"
#include "standin/ui/Event.h"
#include "standin/ui/Screen.h"

namespace standin::ui {
class Window;
}

namespace standin::headless {

enum class DisplayLinkMode { Timer, Manual };

struct Frame {
  int width = 0;
  int height = 0;
  int stride = 0;  // bytes per row
  std::vector<uint8_t> bgra;
  uint64_t serial = 0;  // the window's count of presented layer frames when this one was shown

  // {b, g, r, a} of the pixel at (x, y), rows from the top; zeros outside.
  std::array<uint8_t, 4> Pixel(int x, int y) const;
};

// Whether the shared application runs on the headless backend.
bool IsActive();
// Back to the defaults: one 1920 × 1080 screen (visible frame = frame, 508 × 286 mm), no decorations, display
// links on a 60 Hz timer, nothing recorded, no pass hook, no argument override, the executable's bundle folder.
void Reset();

// Environment.
void SetScreens(std::vector<ui::ScreenConfig> screens);
// The decorations of titled windows: width split evenly left and right, height all above the content.
void SetDecorations(Size size);
void SetDisplayLinkMode(DisplayLinkMode mode, double hz = 60);
// Fires every running display link `refreshes` times on the calling thread; answers the callbacks run.
int StepDisplayLinks(int refreshes);

// Input, with the location in top-down content pixels.
void InjectMouse(ui::Window* window, ui::EventType type, int x, int yTopDown, uint64_t modifierFlags = 0);
void InjectKey(ui::Window* window, bool down, uint16_t nativeKeyCode, std::u16string characters,
               uint64_t modifierFlags = 0, bool repeat = false);
void InjectScroll(ui::Window* window, double deltaX, double deltaY, double deltaZ, int x, int yTopDown,
                  uint64_t modifierFlags = 0);

// What a user does to windows.
void UserClose(ui::Window* window);
// A drag of the frame's lower-right corner to this content size; `held`: the window system holds that size
// (maximised, tiled, or refusing another), as the SDL2 backend reports it.
void UserResize(ui::Window* window, Size contentSize, bool held = false);
void UserMove(ui::Window* window, Point frameOrigin);
void SetKeyWindow(ui::Window* window);
void SetWindowState(ui::Window* window, bool miniaturized, bool zoomed);

// Application events.
void PostURLEvent(std::string url);
void PostTerminate();
void PostScreenChange();
void PostAppActive(bool active);
void PostAppHidden(bool hidden);

// Output.
std::optional<Frame> LastPresentedFrame(ui::Window* window);
// Waits until the window shows a frame with a serial above afterSerial. On the main thread it waits for a layer
// of the window to present and then shows that frame itself; elsewhere it waits for UpdateWindows to show it.
bool WaitForPresent(ui::Window* window, uint64_t afterSerial, int timeoutMs);
bool SavePNG(const Frame& frame, const std::filesystem::path& path);
// How many frames with new contents the window has shown. Layers presenting what is already shown move
// LastPresentedFrame's serial on without counting.
int PresentedFrames(ui::Window* window);

// Inspection.
std::vector<std::string> OpenedURLs();
ui::CursorKind LastCursor();  // the cursor as last applied by UpdateWindows
int AttentionRequests();      // applied by UpdateWindows
std::string ToolTip(ui::Window* window);
// Calls into the backend that should only come from the main thread but did not (0 when the rules hold).
int OffMainThreadCalls();
// Called on the main thread at the end of every UpdateWindows.
void SetPassHook(std::function<void()> hook);

// Overrides.
void SetArguments(std::vector<std::string> arguments);
void SetMainBundleFolder(std::filesystem::path folder);

}  // namespace standin::headless
