#pragma once
// The poker library's compiled shader library: its functions added to the library of the given name and the
// library handed to the video driver. Runs before the first video driver initialises; repeated calls add nothing.

namespace ktvpokerlib::metalshaders {

// Adds the library's shader functions under the name, then registers the library with the driver once. True when
// the library was registered by this call.
bool RegisterPokerLibShaderLibrary(const char* pszLibraryName);

} // namespace ktvpokerlib::metalshaders
