#pragma once
// The main-thread rule: the thread that created the shared application is the only one that may change windows
// and the only one that touches the window system. A breach asserts in debug builds; in optimised builds it is
// logged once per call site and the call does nothing.
#include <thread>

namespace standin::ui::detail {

class MainThread {
 public:
  static void Set(std::thread::id id);
  static void Clear();
  // False without an application.
  static bool IsCurrent();
  // True on the main thread; otherwise asserts, or logs `what` and answers false.
  static bool Require(const char* what);
};

}  // namespace standin::ui::detail
