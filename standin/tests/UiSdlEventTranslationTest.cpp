// SDL events as the SDL2 backend turns them into events: made-up SDL events fed to the translator, with windows
// of a headless application standing in for the SDL windows.
#include <gtest/gtest.h>

#include <cstring>
#include <deque>

#include "backend/sdl2/SdlEventTranslator.h"
#include "support/UiTestSupport.h"

namespace {

using namespace uitest;
using standin::ui::EventType;
using standin::ui::detail::Coordinates;
using standin::ui::detail::SdlEventTranslator;
namespace mf = standin::ui::ModifierFlags;

// Each test builds an SDL event with one of the static makers and passes it through Translate,
// which gives back the translated event, or null when the event is dropped. The translator reaches
// the test only through callbacks: one finds a window by id, one reads modState, and one hands out
// queued texts. Tests therefore set modState and texts before the call, and read texts afterwards
// to see what was taken.
class UiSdlEventTranslation : public HeadlessAppTest {
 protected:
  void SetUp() override {
    HeadlessAppTest::SetUp();
    // The expected numbers below rest on this rectangle. Its origin is bottom-up, so its top edge
    // is 200 + 300 = 500 up, which is row 1080 − 500 = 580 in SDL's top-down desktop coordinates.
    window = NewWindow({{100, 200}, {400, 300}});
    // The lookup knows a single id and answers null for others, as it would for a window that is
    // not the application's. Both callbacks read the fixture when called, so a test may change
    // modState after set-up.
    translator = std::make_unique<SdlEventTranslator>(
        [this](uint32_t id) { return id == kWindowId ? std::shared_ptr<ui::Window>(window) : nullptr; },
        [this] { return modState; }, false);
    translator->SetCoordinates(Coordinates({0, 0, 1920, 1080}));
  }

  std::unique_ptr<ui::Event> Translate(const SDL_Event& e) {
    // Each call hands over the oldest queued text and removes it; nullopt means that no text is
    // waiting.
    return translator->Translate(e, [this]() -> std::optional<std::string> {
      if (texts.empty()) return std::nullopt;
      auto t = texts.front();
      texts.pop_front();
      return t;
    });
  }

  // x and y are as SDL gives them, relative to the window and counted down from its top.
  static SDL_Event Button(uint32_t type, uint8_t button, int x, int y, uint32_t windowId = kWindowId) {
    SDL_Event e{};
    e.type = type;
    e.button.windowID = windowId;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    return e;
  }
  // The modifiers travel in the key event itself, whereas a button event has none and depends on
  // modState.
  static SDL_Event Key(uint32_t type, SDL_Scancode sc, SDL_Keycode sym, uint16_t mod = 0, bool repeat = false) {
    SDL_Event e{};
    e.type = type;
    e.key.windowID = kWindowId;
    e.key.keysym.scancode = sc;
    e.key.keysym.sym = sym;
    e.key.keysym.mod = mod;
    e.key.repeat = repeat ? 1 : 0;
    return e;
  }
  // What d1 and d2 mean depends on the kind of event: a position for MOVED, a size for
  // SIZE_CHANGED, and nothing for the other kinds used here.
  static SDL_Event WindowEvent(uint8_t what, int d1 = 0, int d2 = 0) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = kWindowId;
    e.window.event = what;
    e.window.data1 = d1;
    e.window.data2 = d2;
    return e;
  }

  static constexpr uint32_t kWindowId = 7;
  std::shared_ptr<RecordingWindow> window;
  std::unique_ptr<SdlEventTranslator> translator;
  std::deque<std::string> texts;
  uint16_t modState = 0;
};

TEST_F(UiSdlEventTranslation, ButtonsAndTheirLocations) {
  struct Case {
    uint32_t type;
    uint8_t button;
    EventType expected;
    int number;
  };
  // The numbers are not SDL's less one: SDL counts left 1, middle 2, right 3, X1 4, while the
  // expected numbers put right (1) before middle (2).
  const Case cases[] = {
      {SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, EventType::LeftMouseDown, 0},
      {SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, EventType::LeftMouseUp, 0},
      {SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, EventType::RightMouseDown, 1},
      {SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, EventType::RightMouseUp, 1},
      {SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE, EventType::OtherMouseDown, 2},
      {SDL_MOUSEBUTTONUP, SDL_BUTTON_X1, EventType::OtherMouseUp, 3},
  };
  modState = KMOD_LSHIFT | KMOD_LGUI;
  for (const auto& c : cases) {
    auto e = Translate(Button(c.type, c.button, 12, 34));
    ASSERT_TRUE(e);
    EXPECT_EQ(e->type, c.expected);
    EXPECT_EQ(e->buttonNumber, c.number);
    EXPECT_EQ(e->window, window.get());
    // Bottom-up in the 300-high content; the client's formula gives row 34 back.
    EXPECT_DOUBLE_EQ(e->locationInWindow.x, 12);
    EXPECT_DOUBLE_EQ(e->locationInWindow.y, 300 - 34 - 1);
    EXPECT_EQ(e->modifierFlags, mf::Shift | mf::Command);
  }
  EXPECT_FALSE(Translate(Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 1, 1, 99))) << "foreign window";
}

TEST_F(UiSdlEventTranslation, MotionBecomesMoveOrDragByTheButtonsHeld) {
  struct Case {
    uint32_t state;
    EventType expected;
  };
  // The state is a mask of held buttons, not a button number. With several held, one drag type has
  // to be chosen: left wins over right.
  const Case cases[] = {{0, EventType::MouseMoved},
                        {SDL_BUTTON_LMASK, EventType::LeftMouseDragged},
                        {SDL_BUTTON_LMASK | SDL_BUTTON_RMASK, EventType::LeftMouseDragged},
                        {SDL_BUTTON_RMASK, EventType::RightMouseDragged},
                        {SDL_BUTTON_MMASK, EventType::OtherMouseDragged}};
  for (const auto& c : cases) {
    SDL_Event m{};
    m.type = SDL_MOUSEMOTION;
    m.motion.windowID = kWindowId;
    m.motion.state = c.state;
    m.motion.x = -5;  // outside the window during a drag
    m.motion.y = 310;
    auto e = Translate(m);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->type, c.expected) << c.state;
    EXPECT_DOUBLE_EQ(e->locationInWindow.x, -5);
    // 300 − 310 − 1 = −11: the location is not clamped to the content, so a drag can be followed
    // past the edge.
    EXPECT_DOUBLE_EQ(e->locationInWindow.y, -11);
  }
}

TEST_F(UiSdlEventTranslation, WheelDeltas) {
  struct Case {
    float x, y;
    uint32_t direction;
    double deltaX, deltaY;
  };
  // The horizontal sign is turned round and the vertical one kept, so x = 2 gives −2. FLIPPED
  // negates both once more: (1, 3) becomes (−1, 3) and then (1, −3).
  const Case cases[] = {{0, 1, SDL_MOUSEWHEEL_NORMAL, 0, 1},
                        {0, -0.4f, SDL_MOUSEWHEEL_NORMAL, 0, -0.4},
                        {2, 0, SDL_MOUSEWHEEL_NORMAL, -2, 0},
                        {1, 3, SDL_MOUSEWHEEL_FLIPPED, 1, -3}};
  for (const auto& c : cases) {
    SDL_Event w{};
    w.type = SDL_MOUSEWHEEL;
    w.wheel.windowID = kWindowId;
    // The fraction is only in the precise fields; whole wheel steps could not express −0.4.
    w.wheel.preciseX = c.x;
    w.wheel.preciseY = c.y;
    w.wheel.direction = c.direction;
    w.wheel.mouseX = 40;
    w.wheel.mouseY = 0;
    auto e = Translate(w);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->type, EventType::ScrollWheel);
    // A tolerance is needed because −0.4f widened to double is not exactly −0.4.
    EXPECT_NEAR(e->deltaX, c.deltaX, 1e-6);
    EXPECT_NEAR(e->deltaY, c.deltaY, 1e-6);
    EXPECT_DOUBLE_EQ(e->locationInWindow.y, 299);
  }
}

TEST_F(UiSdlEventTranslation, KeysTakeTheTextThatFollowsThem) {
  // The text must be queued before the key-down, since the translator asks for it while
  // translating that key.
  texts.push_back("Q");
  auto down = Translate(Key(SDL_KEYDOWN, SDL_SCANCODE_Q, SDLK_q, KMOD_LSHIFT | KMOD_CAPS));
  ASSERT_TRUE(down);
  EXPECT_EQ(down->type, EventType::KeyDown);
  EXPECT_EQ(down->keyCode, 12);
  EXPECT_EQ(down->characters, u"Q");
  // This comes from the key symbol, not the text, so it stays lower case despite Shift and Caps
  // Lock.
  EXPECT_EQ(down->charactersIgnoringModifiers, u"q");
  EXPECT_EQ(down->modifierFlags, mf::Shift | mf::CapsLock);
  EXPECT_FALSE(down->isARepeat);
  // The key press used up its text, so the same text cannot be delivered a second time.
  EXPECT_TRUE(texts.empty());

  // Non-printable keys type nothing; a repeat is flagged; a key-up never takes text.
  auto arrow = Translate(Key(SDL_KEYDOWN, SDL_SCANCODE_LEFT, SDLK_LEFT, 0, true));
  EXPECT_EQ(arrow->keyCode, 123);
  EXPECT_TRUE(arrow->characters.empty());
  EXPECT_TRUE(arrow->isARepeat);
  // This text is a bait: it must still be queued after the key-up.
  texts.push_back("x");
  auto up = Translate(Key(SDL_KEYUP, SDL_SCANCODE_A, SDLK_a));
  EXPECT_EQ(up->type, EventType::KeyUp);
  // Zero is the code expected for A, so a zero keyCode does not by itself mean a missing key.
  EXPECT_EQ(up->keyCode, 0);
  EXPECT_TRUE(up->characters.empty());
  EXPECT_EQ(texts.size(), 1u);

  // Text with no key press of its own (a composed character) arrives as a key press without a key code.
  SDL_Event t{};
  t.type = SDL_TEXTINPUT;
  t.text.windowID = kWindowId;
  // Two UTF-8 bytes must come out as the single UTF-16 unit U+00E9. The text is the event's own,
  // not the "x" still in the queue.
  std::strcpy(t.text.text, "\xc3\xa9");  // é
  auto composed = Translate(t);
  ASSERT_TRUE(composed);
  EXPECT_EQ(composed->type, EventType::KeyDown);
  EXPECT_EQ(composed->keyCode, standin::ui::kKeyCodeNone);
  EXPECT_EQ(composed->characters, u"\u00e9");
  // A key the table does not know.
  EXPECT_EQ(Translate(Key(SDL_KEYDOWN, SDL_SCANCODE_PRINTSCREEN, SDLK_PRINTSCREEN))->keyCode,
            standin::ui::kKeyCodeNone);
}

TEST_F(UiSdlEventTranslation, WindowEventsInDesktopCoordinates) {
  // SDL reports only the new position, so the height needed to reach the bottom edge has to come
  // from the window.
  auto moved = Translate(WindowEvent(SDL_WINDOWEVENT_MOVED, 100, 580));
  ASSERT_TRUE(moved);
  EXPECT_EQ(moved->type, EventType::WindowMoved);
  // Content top-left at SDL (100, 580), 300 high, on a 1080-high main screen: origin y = 1080 − 880.
  EXPECT_DOUBLE_EQ(moved->point.x, 100);
  EXPECT_DOUBLE_EQ(moved->point.y, 200);
  auto resized = Translate(WindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, 640, 480));
  EXPECT_EQ(resized->type, EventType::WindowResized);
  EXPECT_DOUBLE_EQ(resized->size.width, 640);
  EXPECT_DOUBLE_EQ(resized->size.height, 480);

  struct Case {
    uint8_t what;
    EventType expected;
  };
  const Case cases[] = {{SDL_WINDOWEVENT_CLOSE, EventType::WindowCloseRequest},
                        {SDL_WINDOWEVENT_FOCUS_GAINED, EventType::WindowFocusGained},
                        {SDL_WINDOWEVENT_FOCUS_LOST, EventType::WindowFocusLost},
                        {SDL_WINDOWEVENT_EXPOSED, EventType::WindowExposed},
                        {SDL_WINDOWEVENT_MINIMIZED, EventType::WindowStateChanged}};
  for (const auto& c : cases) {
    auto e = Translate(WindowEvent(c.what));
    ASSERT_TRUE(e) << int(c.what);
    EXPECT_EQ(e->type, c.expected) << int(c.what);
  }
  // These changes differ in their flags rather than their type, so the flags are checked
  // separately.
  EXPECT_TRUE(Translate(WindowEvent(SDL_WINDOWEVENT_MINIMIZED))->miniaturized);
  EXPECT_TRUE(Translate(WindowEvent(SDL_WINDOWEVENT_MAXIMIZED))->zoomed);
  EXPECT_FALSE(Translate(WindowEvent(SDL_WINDOWEVENT_RESTORED))->zoomed);
  // An event with no counterpart gives null, so a caller must test the result before using it.
  EXPECT_FALSE(Translate(WindowEvent(SDL_WINDOWEVENT_SHOWN)));

  // Quit and display changes concern the whole application, so no window id is set and none may be
  // required.
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  EXPECT_EQ(Translate(quit)->type, EventType::AppTerminate);
  SDL_Event display{};
  display.type = SDL_DISPLAYEVENT;
  EXPECT_EQ(Translate(display)->type, EventType::AppScreensChanged);
}

// The events the translator makes go through the same dispatch as any other: a user's move and resize reach the
// model and the delegate, and an echo of the model changes nothing.
TEST_F(UiSdlEventTranslation, UserMovesAndEchoes) {
  RecordingDelegate d;
  window->SetDelegate(&d);
  app->SendEvent(*Translate(WindowEvent(SDL_WINDOWEVENT_MOVED, 100, 580)));  // where it already is
  app->SendEvent(*Translate(WindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, 400, 300)));
  EXPECT_EQ(d.didMove + d.didResize, 0);
  // The new origin is 1080 − 80 − 300 = 700 up instead of 200, a real change, so the delegate
  // hears of it exactly once.
  app->SendEvent(*Translate(WindowEvent(SDL_WINDOWEVENT_MOVED, 150, 80)));
  EXPECT_EQ(d.didMove, 1);
  // The event gives the content's position; the frame's origin equals it here because the window
  // has no side borders.
  EXPECT_DOUBLE_EQ(window->Frame().origin.x, 150);
  EXPECT_DOUBLE_EQ(window->Frame().origin.y, 1080 - 80 - 300);
}

}  // namespace
