#pragma once
// Which window backend the stand-ins run on. Both are linked into every program; the choice is made once, when
// the shared application is created, from the argument or else the environment (STANDIN_BACKEND=headless|sdl2;
// unset: SDL2 when a display is reachable, else headless).
namespace standin {

enum class Backend { Auto, Headless, SDL2 };

// What STANDIN_BACKEND asks for: Headless, SDL2, or Auto when unset or unrecognised.
Backend RequestedBackend();
// The backend of the shared application; Auto while none exists.
Backend ActiveBackend();
// Whether the shared application's windows go where the program puts them: false on a Wayland display, whose
// compositor alone places windows; true on X11, headless, and while no application exists.
bool ActiveBackendPlacesWindows();

}  // namespace standin
