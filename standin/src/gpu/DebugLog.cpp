/*
 * Writes one prefixed line to stderr per call; the environment is read once, at the first call, so
 * later changes have no effect.
 */
#include "gpu/DebugLog.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

namespace standin::gpu::detail {

void DebugLog(const char* fmt, ...) {
  static const bool enabled = std::getenv("STANDIN_GPU_DEBUG") != nullptr;
  if (!enabled) return;
  std::va_list args;
  va_start(args, fmt);
  std::fputs("[standin] gpu: ", stderr);
  std::vfprintf(stderr, fmt, args);
  std::fputc('\n', stderr);
  va_end(args);
}

}  // namespace standin::gpu::detail
