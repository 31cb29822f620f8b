#pragma once
// The handler for "open this URL" requests that reach a running application from outside. On this platform a
// deep link starts a new process with the URL as an argument, so only the headless backend delivers such events
// (headless::PostURLEvent); the handler runs on the main thread from SendEvent.
#include <functional>
#include <string>

namespace standin::ui {

class AppleEvents {
 public:
  using URLHandler = std::function<void(const std::string& directObject)>;
  static void SetGetURLHandler(URLHandler handler);
  // Calls the handler, if one is set; false when none is.
  static bool DeliverGetURL(const std::string& directObject);
};

}  // namespace standin::ui
