#pragma once
// The framework's compiled shader libraries: every built-in program's functions and the clears live in the first
// library; the second is registered for the drivers that look for it and holds no functions.

#include <vector>

#include <standin/gpu/Types.h>

namespace libzarn::metalshaders {

inline constexpr const char* LIBRARY_MSL1_1 = "libzarnelo_osx_msl1_1";
inline constexpr const char* LIBRARY_MSL2_0 = "libzarnelo_osx_msl2_0";

// Registers both libraries (once per process; later calls only answer) and answers their bytes in search order.
std::vector<standin::gpu::LibraryBlob> RegisterMetalShaderLibraries();

} // namespace libzarn::metalshaders
