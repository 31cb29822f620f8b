/*
 * Supplies the process arguments, the system version text and percent decoding. Arguments come
 * from an override when one is set, otherwise afresh from /proc/self/cmdline on each call; the
 * mutex guards only the override.
 */
#include "standin/ui/ProcessInfo.h"

#include <fstream>
#include <mutex>
#include <sstream>

#include "core/Utf8.h"
#include "standin/sys.h"

namespace standin::ui {

namespace {

std::mutex g_mutex;
std::optional<std::vector<std::string>> g_override;

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::vector<std::string> ProcessInfo::Arguments() {
  {
    std::lock_guard lock(g_mutex);
    if (g_override) return *g_override;
  }
  std::ifstream in("/proc/self/cmdline", std::ios::binary);
  std::stringstream all;
  all << in.rdbuf();
  const std::string text = all.str();
  std::vector<std::string> args;
  size_t start = 0;
  // Each argument ends in a NUL byte, so two in a row yield an empty argument, which is kept. A
  // file that can't be opened gives an empty list.
  while (start < text.size()) {
    const size_t end = text.find('\0', start);
    args.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return args;
}

// One text for the whole layer: the system stand-in owns how it is found.
std::string ProcessInfo::OperatingSystemVersionString() { return sys::OperatingSystemVersionString(); }

void ProcessInfo::OverrideArguments(std::optional<std::vector<std::string>> arguments) {
  std::lock_guard lock(g_mutex);
  g_override = std::move(arguments);
}

std::optional<std::string> RemovePercentEncoding(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      out.push_back(text[i]);
      continue;
    }
    // A cut-off escape such as %4 at the end fails the whole text; %2F gives 2 * 16 + 15 = 47, a
    // slash.
    const int hi = i + 1 < text.size() ? HexValue(text[i + 1]) : -1;
    const int lo = i + 2 < text.size() ? HexValue(text[i + 2]) : -1;
    if (hi < 0 || lo < 0) return std::nullopt;
    out.push_back(static_cast<char>(hi * 16 + lo));
    i += 2;
  }
  // Checked on the finished bytes, since one character may span several escapes, as in %C3%A9.
  if (!detail::IsValidUtf8(out)) return std::nullopt;
  return out;
}

}  // namespace standin::ui
