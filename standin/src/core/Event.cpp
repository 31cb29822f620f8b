/*
 * Makes an event that carries its window both as a raw pointer and through windowRef.
 */
#include "standin/ui/Event.h"

#include "standin/ui/Window.h"

namespace standin::ui {

std::unique_ptr<Event> Event::Make(EventType type, const std::shared_ptr<Window>& window) {
  auto e = std::make_unique<Event>();
  e->type = type;
  e->window = window.get();
  e->windowRef = window;
  return e;
}

}  // namespace standin::ui
