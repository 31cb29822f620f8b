#pragma once
// Diagnostics of the GPU stand-in (misuse a real GPU's validation would report), printed to stderr only when
// the environment variable STANDIN_GPU_DEBUG is set, so that normal runs and tests stay quiet.

namespace standin::gpu::detail {

void DebugLog(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

}  // namespace standin::gpu::detail
