#pragma once
// Registration of the framework's own GPU program definitions (for the Metal driver), done once at start-up
// by the application object before the first window, and with it the first video driver, exists.

namespace libzarn {

// Registers the built-in definitions with the process-wide registry; false when the registry is unavailable.
bool RegisterBuiltInGPUProgramDefinitions();

} // namespace libzarn
