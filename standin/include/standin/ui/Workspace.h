#pragma once
// The desktop's document and URL opener. Any thread.
#include <string_view>

namespace standin::ui {

class Workspace {
 public:
  // Opens a URL (UTF-8) with the desktop's default handler. False for an invalid URL (no scheme, characters
  // outside those a URL may hold), without an application, or when the handler cannot be started.
  static bool OpenURL(std::string_view utf8);
  // Whether the text is a URL OpenURL accepts.
  static bool IsValidURL(std::string_view utf8);
};

}  // namespace standin::ui
