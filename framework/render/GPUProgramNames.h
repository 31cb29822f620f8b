#pragma once
// The names under which the framework's built-in GPU programs are registered and looked up by display objects,
// filters and the render support.

namespace libzarn {

inline constexpr const char* LIBZARNELO_SHADER_NAME_SPRITE2D = "ShaderSprite2D";
inline constexpr const char* LIBZARNELO_SHADER_NAME_SPRITE2D_DISCARD_TRANSPARENT = "ShaderSprite2DDiscardTransparent";
inline constexpr const char* LIBZARNELO_SHADER_NAME_QUAD2D = "ShaderQuad2D";
inline constexpr const char* LIBZARNELO_SHADER_NAME_COLOR_MVP = "ShaderColorMVP";
inline constexpr const char* LIBZARNELO_SHADER_NAME_SPRITE2D_1TX_VP = "ShaderSprite2D_1Tx_VP";
inline constexpr const char* LIBZARNELO_SHADER_NAME_SPRITE2D_1TX_MVP = "ShaderSprite2D_1Tx_MVP";
inline constexpr const char* LIBZARNELO_SHADER_NAME_STENCIL_RED = "ShaderStencilRed2D";
inline constexpr const char* LIBZARNELO_SHADER_NAME_3D_TX__NORMAL_MVP = "Shader3DTxNormal_MVP";
inline constexpr const char* LIBZARNELO_SHADER_NAME_BWIMAGE = "BWImageShader";
// Text fields draw one-channel glyph textures with it; no built-in definition is registered under this name.
inline constexpr const char* LIBZARNELO_SHADER_NAME_TEXTFIELD_ALPHA = "ShaderTextField_Alpha";

} // namespace libzarn
