/*
 * Formats a line into a 1024-byte buffer, cutting off longer text, and writes it to stderr under a
 * lock so lines don't mix.
 */
#include "standin/ui/SysLog.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>

namespace standin::ui {

void SysLog(const char* format, ...) {
  static std::mutex mutex;
  char line[1024];
  va_list args;
  va_start(args, format);
  std::vsnprintf(line, sizeof line, format, args);
  va_end(args);
  std::lock_guard lock(mutex);
  std::fprintf(stderr, "[standin] %s\n", line);
}

}  // namespace standin::ui
