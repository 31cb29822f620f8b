#pragma once
// The GPU program definitions of the two circle progress bars: one for the Metal driver (the entry points of the
// library's compiled shader library and the fragment constants' layout) and two GLSL texts computing the same.

#include <memory>
#include <vector>

namespace libzarn {
class CGPUProgramDefinition;
class CGPUProgramDefinitionsRegistrator;
} // namespace libzarn

namespace ktvpokerlib::circlebar {

// Registers the three definitions (OpenGL 3.2, Metal, legacy OpenGL) of one bar under its program name; false
// when one was refused. bGradient chooses the free-shape gradient bar's programs.
bool RegisterPrograms(libzarn::CGPUProgramDefinitionsRegistrator& registrator, const char* pszProgramName,
                      bool bGradient);
// The three definitions of one bar under its program name, in that order.
std::vector<std::shared_ptr<libzarn::CGPUProgramDefinition>> Definitions(const char* pszProgramName, bool bGradient);

// The Metal entry points, as the compiled shader library names them.
inline constexpr const char* PLAIN_VERTEX_FUNCTION = "CircleProgressBar_vertex_main";
inline constexpr const char* PLAIN_FRAGMENT_FUNCTION = "CircleProgressBar_fragment_main";
inline constexpr const char* GRADIENT_VERTEX_FUNCTION = "CircleFreeShapeGradientProgressBar_vertex_main";
inline constexpr const char* GRADIENT_FRAGMENT_FUNCTION = "CircleFreeShapeGradientProgressBar_fragment_main";

// The fragment constant buffers: [name, element size, element count], laid out one after the other.
inline constexpr const char* PLAIN_EXTRA_DATA = R"({"fs_cbuffer": [["u_ratio", 4, 1]]})";
inline constexpr const char* GRADIENT_EXTRA_DATA =
    R"({"fs_cbuffer": [["u_ColorGradient", 4, 4], ["u_ratio", 4, 1], ["u_angleStart", 4, 1], )"
    R"(["u_angleEnd", 4, 1], ["u_useTextureColor", 4, 1]]})";

// Driver-type masks and minimum versions of the three definitions.
inline constexpr int GL32_DRIVER_MASK = 2;
inline constexpr int METAL_DRIVER_MASK = 24;
inline constexpr int LEGACY_GL_DRIVER_MASK = 6;
inline constexpr const char* GL32_MINIMUM_VERSION = "3.2";
inline constexpr const char* METAL_MINIMUM_VERSION = "1";

} // namespace ktvpokerlib::circlebar
