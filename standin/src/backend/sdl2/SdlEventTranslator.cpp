/*
 * Maps one SDL event to at most one desktop Event: Translate switches on the SDL type and leaves
 * positions to Pointer, keys to Key and window events to WindowKind. Window ids are resolved
 * through the lookup given at construction, and an id that resolves to no window gives null, so
 * the event is dropped; display changes and quit carry no window. Positions are converted with the
 * window's current content size or the coordinates last given to SetCoordinates, so both must be
 * up to date first.
 */
#include "backend/sdl2/SdlEventTranslator.h"

#include <cctype>

#include "backend/sdl2/SdlKeyTable.h"
#include "core/Utf8.h"
#include "standin/ui/Window.h"

namespace standin::ui::detail {

SdlEventTranslator::SdlEventTranslator(Lookup lookup, ModState modState, bool cmdIsCtrl)
    : m_lookup(std::move(lookup)), m_modState(std::move(modState)), m_cmdIsCtrl(cmdIsCtrl) {}

// SDL counts y down from the top of the content, so the conversion needs the content height the
// model has at this moment. Without a modState function, no modifiers count as held.
std::unique_ptr<Event> SdlEventTranslator::Pointer(EventType type, uint32_t windowId, int x, int y) const {
  auto w = m_lookup(windowId);
  if (!w) return nullptr;
  auto e = Event::Make(type, w);
  e->locationInWindow = Coordinates::LocationFromTopDown(x, y, w->ContentRect().size.height);
  e->modifierFlags = SdlKeyTable::ModifierFlags(m_modState ? m_modState() : 0, m_cmdIsCtrl);
  return e;
}

// The modifiers come from the event itself, not from m_modState, so they are those of the moment
// the key changed even if the event is handled late.
std::unique_ptr<Event> SdlEventTranslator::Key(const SDL_KeyboardEvent& k, const TakeText& takeText) const {
  auto w = m_lookup(k.windowID);
  if (!w) return nullptr;
  const bool down = k.type == SDL_KEYDOWN;
  auto e = Event::Make(down ? EventType::KeyDown : EventType::KeyUp, w);
  e->keyCode = SdlKeyTable::NativeKeyCode(k.keysym.scancode);
  e->modifierFlags = SdlKeyTable::ModifierFlags(k.keysym.mod, m_cmdIsCtrl);
  e->isARepeat = k.repeat != 0;
  const SDL_Keycode sym = k.keysym.sym;
  // Printable ASCII only. Return (13) and Escape (27) lie below the range, arrows and function
  // keys far above it, and they leave the field unset.
  if (sym >= 0x20 && sym < 0x7F) {
    e->charactersIgnoringModifiers = std::u16string(1, static_cast<char16_t>(std::tolower(static_cast<int>(sym))));
  }
  // The text the key typed, in the current layout, follows the key press at once.
  if (down && takeText) {
    // Taking the text removes it from the queue; left there, it would come through Translate as a
    // second KeyDown.
    if (auto text = takeText()) e->characters = Utf8ToUtf16(*text);
  }
  return e;
}

std::unique_ptr<Event> SdlEventTranslator::WindowKind(const SDL_WindowEvent& we) const {
  auto w = m_lookup(we.windowID);
  if (!w) return nullptr;
  switch (we.event) {
    case SDL_WINDOWEVENT_CLOSE: return Event::Make(EventType::WindowCloseRequest, w);
    // SDL sends SIZE_CHANGED for the program's own resizes as well as the user's, and RESIZED
    // besides for outside ones; handling just this one gives a single event per change.
    case SDL_WINDOWEVENT_SIZE_CHANGED: {
      auto e = Event::Make(EventType::WindowResized, w);
      e->size = {static_cast<double>(we.data1), static_cast<double>(we.data2)};
      return e;
    }
    case SDL_WINDOWEVENT_MOVED: {
      auto e = Event::Make(EventType::WindowMoved, w);
      // The event has only a corner, so the model's content size completes the rectangle to
      // convert.
      const Size size = w->ContentRect().size;
      e->point = m_coordinates.FromTopLeft({{static_cast<double>(we.data1), static_cast<double>(we.data2)}, size}).origin;
      return e;
    }
    case SDL_WINDOWEVENT_FOCUS_GAINED: return Event::Make(EventType::WindowFocusGained, w);
    case SDL_WINDOWEVENT_FOCUS_LOST: return Event::Make(EventType::WindowFocusLost, w);
    case SDL_WINDOWEVENT_EXPOSED: return Event::Make(EventType::WindowExposed, w);
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_MAXIMIZED:
    case SDL_WINDOWEVENT_RESTORED: {
      auto e = Event::Make(EventType::WindowStateChanged, w);
      e->miniaturized = we.event == SDL_WINDOWEVENT_MINIMIZED;
      // A maximised window that is minimised reports both states; RESTORED reports neither.
      e->zoomed = we.event == SDL_WINDOWEVENT_MAXIMIZED || (e->miniaturized && w->IsZoomed());
      return e;
    }
    default: return nullptr;
  }
}

std::unique_ptr<Event> SdlEventTranslator::Translate(const SDL_Event& e, const TakeText& takeText) const {
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      const bool down = e.type == SDL_MOUSEBUTTONDOWN;
      // SDL counts left 1, middle 2, right 3, X1 4 and X2 5, so X1 becomes 3 and X2 becomes 4.
      const uint8_t b = e.button.button;
      // Left 0, right 1, middle 2, then the extra buttons, as the desktop numbers them.
      const int button = b == SDL_BUTTON_LEFT ? 0 : b == SDL_BUTTON_RIGHT ? 1 : b == SDL_BUTTON_MIDDLE ? 2 : b - 1;
      EventType type;
      if (button == 0) {
        type = down ? EventType::LeftMouseDown : EventType::LeftMouseUp;
      } else if (button == 1) {
        type = down ? EventType::RightMouseDown : EventType::RightMouseUp;
      } else {
        type = down ? EventType::OtherMouseDown : EventType::OtherMouseUp;
      }
      auto out = Pointer(type, e.button.windowID, e.button.x, e.button.y);
      if (out) out->buttonNumber = button;
      return out;
    }
    case SDL_MOUSEMOTION: {
      // The state is a mask of all held buttons: with left and right both down, the drag counts as
      // a left one.
      const uint32_t s = e.motion.state;
      EventType type = EventType::MouseMoved;
      if (s & SDL_BUTTON_LMASK) {
        type = EventType::LeftMouseDragged;
      } else if (s & SDL_BUTTON_RMASK) {
        type = EventType::RightMouseDragged;
      } else if (s != 0) {
        type = EventType::OtherMouseDragged;
      }
      return Pointer(type, e.motion.windowID, e.motion.x, e.motion.y);
    }
    case SDL_MOUSEWHEEL: {
      auto out = Pointer(EventType::ScrollWheel, e.wheel.windowID, e.wheel.mouseX, e.wheel.mouseY);
      if (!out) return nullptr;
      // A flipped wheel reports reversed values, which this undoes. The horizontal sign is then
      // turned round: an unflipped preciseX of 2 gives deltaX -2.
      const double flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0 : 1.0;
      out->deltaY = flip * e.wheel.preciseY;
      out->deltaX = -flip * e.wheel.preciseX;
      return out;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: return Key(e.key, takeText);
    case SDL_TEXTINPUT: {
      // Text with no key press of its own (composed or dead-key input).
      auto w = m_lookup(e.text.windowID);
      if (!w) return nullptr;
      auto out = Event::Make(EventType::KeyDown, w);
      out->keyCode = kKeyCodeNone;
      out->characters = Utf8ToUtf16(e.text.text);
      out->modifierFlags = SdlKeyTable::ModifierFlags(m_modState ? m_modState() : 0, m_cmdIsCtrl);
      return out;
    }
    case SDL_WINDOWEVENT: return WindowKind(e.window);
    case SDL_DISPLAYEVENT: return Event::Make(EventType::AppScreensChanged);
    case SDL_QUIT: return Event::Make(EventType::AppTerminate);
    default: return nullptr;
  }
}

}  // namespace standin::ui::detail
