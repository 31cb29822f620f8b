#pragma once
// Starts a program the caller does not wait for (the desktop's URL opener): found on PATH, no shell, no signal
// blocked and every signal at its default action in the child, whatever this process blocks or ignores; a thread of
// its own reaps it.
#include <string>
#include <vector>

namespace standin::ui::detail {

// arguments: after the program's name. False when it could not be started.
bool SpawnDetached(const std::string& program, const std::vector<std::string>& arguments);

}  // namespace standin::ui::detail
