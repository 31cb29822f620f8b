#pragma once
// Facts about the running process: its arguments and the operating system's version text. Any thread.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace standin::ui {

class ProcessInfo {
 public:
  // The process's arguments, the executable first (from /proc/self/cmdline, or the headless override).
  static std::vector<std::string> Arguments();
  // The operating system's version text (the same as sys::OperatingSystemVersionString).
  static std::string OperatingSystemVersionString();

  // Test hook (headless::SetArguments): replaces what Arguments answers; nothing restores /proc.
  static void OverrideArguments(std::optional<std::vector<std::string>> arguments);
};

// Replaces every %XX escape; nothing when an escape is malformed or the result is not UTF-8.
std::optional<std::string> RemovePercentEncoding(std::string_view text);

}  // namespace standin::ui
