#pragma once
// The GPU program definitions of the poker avatar: one for the Metal driver (the entry points of the library's
// compiled shader library and the fragment constants' layout) and two GLSL texts computing the same.

#include <memory>
#include <vector>

namespace libzarn {
class CGPUProgramDefinition;
class CGPUProgramDefinitionsRegistrator;
} // namespace libzarn

namespace ktvpokerlib::avatarprogram {

// Registers the three definitions (Metal, OpenGL 3.2, legacy OpenGL) under the program name; false when one was
// refused.
bool RegisterPrograms(libzarn::CGPUProgramDefinitionsRegistrator& registrator, const char* pszProgramName);
// The three definitions under the program name, in that order.
std::vector<std::shared_ptr<libzarn::CGPUProgramDefinition>> Definitions(const char* pszProgramName);

// The Metal entry points, as the compiled shader library names them.
inline constexpr const char* VERTEX_FUNCTION = "TableAvatar_vertex_main";
inline constexpr const char* FRAGMENT_FUNCTION = "TableAvatar_fragment_main";

// The fragment constant buffer: one float, the faded bottom part, at offset 0.
inline constexpr const char* EXTRA_DATA = R"({"fs_cbuffer": [["u_fadedBottomPart", 4, 1]]})";

// The band's rule, shared by the three forms: from y = f (full) to the bottom edge (zero) the texel's alpha is
// multiplied by 1 - (y - f) / (1 - f), for texels above this alpha; fragments left below the cut are discarded.
inline constexpr float BAND_MIN_TEXEL_ALPHA = 0.01f;
inline constexpr float DISCARD_ALPHA = 0.05f;

} // namespace ktvpokerlib::avatarprogram
