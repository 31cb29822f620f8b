#pragma once
// The system log: one line on standard error per call, prefixed "[standin] ". Any thread; lines never interleave.
namespace standin::ui {

void SysLog(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace standin::ui
