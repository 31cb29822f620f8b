#pragma once
// Compiled shader libraries that libraries above the framework carry: registered by name with the shader registry
// and appended to the video driver's extra libraries, before the first shared driver initialises.

namespace libzarn::metalshaders {

// Registers the named library (with no functions until its owner adds them) once per process and appends it to
// the driver's extra libraries. True when it was added by this call; false for a null or empty name, or a name
// already registered through here.
bool RegisterApplicationShaderLibrary(const char* pszName);

} // namespace libzarn::metalshaders
