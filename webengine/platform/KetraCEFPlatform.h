#pragma once
// The browser framework as the engine sees it: its object model, handlers and values, named as the engine code
// names them inside namespace KetraGaming. On this platform they come from the browser stand-in.

#include <standin/cef.h>

namespace KetraGaming {
using namespace ::standin::cef;
} // namespace KetraGaming
