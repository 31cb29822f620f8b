/*
 * Turns the STANDIN_BACKEND environment variable into a backend choice, and asks the shared
 * context which backend runs; an unset or unknown value means Auto.
 */
#include <cstdlib>
#include <cstring>

#include "core/Context.h"
#include "standin/backend.h"

namespace standin {

Backend RequestedBackend() {
  const char* v = std::getenv("STANDIN_BACKEND");
  if (!v) return Backend::Auto;
  if (std::strcmp(v, "headless") == 0) return Backend::Headless;
  if (std::strcmp(v, "sdl2") == 0) return Backend::SDL2;
  return Backend::Auto;
}

Backend ActiveBackend() {
  auto ctx = ui::detail::Context::Acquire();
  return ctx ? ctx->GetBackend().Kind() : Backend::Auto;
}

bool ActiveBackendPlacesWindows() {
  auto ctx = ui::detail::Context::Acquire();
  // True without a context too, matching the default of PlacesWindows.
  return !ctx || ctx->GetBackend().PlacesWindows();
}

}  // namespace standin
