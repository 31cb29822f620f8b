#pragma once
// Helpers for the windowing tests: a fixture with a headless application, a pump that runs one main-loop pass,
// windows and delegates that record what reaches them, and layer-backed views that present solid colours.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "standin/app.h"
#include "standin/gpu.h"
#include "standin/headless.h"
#include "standin/vsync.h"
#include "standin/window.h"

namespace uitest {

namespace ui = standin::ui;
using standin::Point;
using standin::Rect;
using standin::Size;

inline constexpr uint64_t kStandardStyle = ui::StyleMask::Titled | ui::StyleMask::Closable |
                                           ui::StyleMask::Miniaturizable | ui::StyleMask::Resizable;

// A window that keeps a copy of every input event its methods receive.
class RecordingWindow : public ui::Window {
 public:
  std::vector<ui::Event> events;
  std::function<void(const ui::Event&)> onKeyDown;

  void MouseDown(const ui::Event& e) override { events.push_back(e); }
  void RightMouseDown(const ui::Event& e) override { events.push_back(e); }
  void MouseUp(const ui::Event& e) override { events.push_back(e); }
  void RightMouseUp(const ui::Event& e) override { events.push_back(e); }
  void MouseMoved(const ui::Event& e) override { events.push_back(e); }
  void MouseDragged(const ui::Event& e) override { events.push_back(e); }
  void RightMouseDragged(const ui::Event& e) override { events.push_back(e); }
  void OtherMouseDown(const ui::Event& e) override { events.push_back(e); }
  void ScrollWheel(const ui::Event& e) override { events.push_back(e); }
  void KeyDown(const ui::Event& e) override {
    events.push_back(e);
    if (onKeyDown) onKeyDown(e);
  }
  void KeyUp(const ui::Event& e) override { events.push_back(e); }
  bool CanBecomeKeyWindow() const override { return true; }
};

// Counts every notification; ShouldClose and WillResize answer through replaceable functions.
class RecordingDelegate : public ui::WindowDelegate {
 public:
  int shouldClose = 0, didResize = 0, didMove = 0, becameKey = 0, resignedKey = 0, enteredFull = 0, exitedFull = 0;
  int miniaturized = 0, deminiaturized = 0;
  std::function<bool()> answerShouldClose = [] { return true; };
  std::function<Size(Size)> answerWillResize = [](Size s) { return s; };

  bool ShouldClose() override {
    ++shouldClose;
    return answerShouldClose();
  }
  Size WillResize(Size s) override { return answerWillResize(s); }
  void DidResize() override { ++didResize; }
  void DidMove() override { ++didMove; }
  void DidBecomeKey() override { ++becameKey; }
  void DidResignKey() override { ++resignedKey; }
  void DidEnterFullScreen() override { ++enteredFull; }
  void DidExitFullScreen() override { ++exitedFull; }
  void DidMiniaturize() override { ++miniaturized; }
  void DidDeminiaturize() override { ++deminiaturized; }
};

class RecordingAppDelegate : public ui::ApplicationDelegate {
 public:
  int shouldTerminate = 0, afterLastWindow = 0, screens = 0, hidden = 0, unhidden = 0, active = 0, inactive = 0;
  bool quitAfterLastWindow = true;

  ui::TerminateReply ShouldTerminate() override {
    ++shouldTerminate;
    return ui::TerminateReply::Cancel;
  }
  bool ShouldTerminateAfterLastWindowClosed() override {
    ++afterLastWindow;
    return quitAfterLastWindow;
  }
  void DidChangeScreenParameters() override { ++screens; }
  void DidHide() override { ++hidden; }
  void DidUnhide() override { ++unhidden; }
  void DidBecomeActive() override { ++active; }
  void DidResignActive() override { ++inactive; }
};

// A view whose backing layer is a drawing layer on the system device, sized to the view.
class LayerView : public ui::View {
 public:
  using ui::View::View;
  std::shared_ptr<standin::gpu::MetalLayer> MakeBackingLayer() override;
  // Clears a drawable to the colour (r, g, b, a in 0..1) and presents it; false when no drawable was given.
  bool PresentColour(std::array<double, 4> rgba);
};
std::shared_ptr<LayerView> AddLayerView(ui::Window& window, Rect frame);

// The fixture: a headless application created for each test and destroyed after it.
class HeadlessAppTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // One main-loop pass: every pending event sent, then the windows updated. Answers the events sent.
  int Pump();
  std::shared_ptr<RecordingWindow> NewWindow(Rect content = {{100, 100}, {400, 300}},
                                             uint64_t style = kStandardStyle);

  ui::Application* app = nullptr;
};

}  // namespace uitest
