#pragma once
// Turns SDL events into Events in desktop conventions: buttons, drags, wheel and keys (native key codes,
// modifier bits, characters from the text input that follows a key press), window events as the layer's window
// kinds (sizes and positions in desktop coordinates), displays changed and quit. Touches no SDL state beyond what
// it is handed, so it can be fed made-up events.
#include <SDL_events.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/Coordinates.h"
#include "standin/ui/Event.h"

namespace standin::ui {
class Window;
}

namespace standin::ui::detail {

class SdlEventTranslator {
 public:
  using Lookup = std::function<std::shared_ptr<Window>(uint32_t sdlWindowId)>;
  // The text of an SDL_TEXTINPUT event at the head of the queue, removed from it; nothing when the head is not one.
  using TakeText = std::function<std::optional<std::string>()>;
  using ModState = std::function<uint16_t()>;

  SdlEventTranslator(Lookup lookup, ModState modState, bool cmdIsCtrl);
  void SetCoordinates(const Coordinates& coordinates) { m_coordinates = coordinates; }

  // Null for events that mean nothing here, or whose window is not one of the application's.
  std::unique_ptr<Event> Translate(const SDL_Event& e, const TakeText& takeText) const;

 private:
  std::unique_ptr<Event> Pointer(EventType type, uint32_t windowId, int x, int y) const;
  std::unique_ptr<Event> Key(const SDL_KeyboardEvent& k, const TakeText& takeText) const;
  std::unique_ptr<Event> WindowKind(const SDL_WindowEvent& w) const;

  Lookup m_lookup;
  ModState m_modState;
  bool m_cmdIsCtrl;
  Coordinates m_coordinates;
};

}  // namespace standin::ui::detail
