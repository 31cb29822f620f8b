#pragma once
// The framework's shader functions by group, as the shader libraries register them.

#include <vector>

#include <standin/shader.h>

namespace libzarn::metalshaders {

// Sprite, discard-transparent, untextured quad, stencil mask and black-and-white image programs.
std::vector<standin::shader::FunctionDecl> Functions2D();
// Programs that transform positions by model, view and projection matrices.
std::vector<standin::shader::FunctionDecl> FunctionsMatrix();
// The glow2, quad-glow and blur filter programs.
std::vector<standin::shader::FunctionDecl> FunctionsFilter();
// The lit, textured 3D mesh program.
std::vector<standin::shader::FunctionDecl> FunctionsMesh3D();
// The depth and stencil clears.
std::vector<standin::shader::FunctionDecl> FunctionsClear();

} // namespace libzarn::metalshaders
