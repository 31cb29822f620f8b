#pragma once
// Enumerations and constants of the GPU stand-in. Where the client computes with or stores a value
// (pixel, vertex and data formats, write-mask bits), the numbers are the ones it expects.
#include <cstddef>
#include <cstdint>

namespace standin::gpu {

// Largest width or height of a texture on this device.
inline constexpr int kMaxTextureSize = 16384;
// Largest buffer this device allocates.
inline constexpr size_t kMaxBufferLength = size_t{1} << 30;
// Binding slots per stage.
inline constexpr int kMaxBufferBindings = 31;
inline constexpr int kMaxTextureBindings = 31;
inline constexpr int kMaxSamplerBindings = 16;
inline constexpr int kMaxVertexAttributes = 16;
inline constexpr int kMaxVertexBufferLayouts = 16;
inline constexpr int kMaxVaryings = 24;

enum class PixelFormat : uint32_t {
  Invalid = 0,
  A8Unorm = 1,
  R8Unorm = 10,
  RGBA8Unorm = 70,
  BGRA8Unorm = 80,
  Depth32Float = 252,
  Depth32Float_Stencil8 = 260,
};

enum class VertexFormat : uint32_t {
  Invalid = 0,
  Float = 28,
  Float2 = 29,
  Float3 = 30,
  Float4 = 31,
  Int = 32,
  Int2 = 33,
  Int3 = 34,
  Int4 = 35,
};

enum class DataType : uint32_t {
  None = 0,
  Float = 3,
  Float2 = 4,
  Float3 = 5,
  Float4 = 6,
  Int = 29,
  Int2 = 30,
  Int3 = 31,
  Int4 = 32,
};

enum class BlendFactor : uint32_t {
  Zero,
  One,
  SourceColor,
  OneMinusSourceColor,
  SourceAlpha,
  OneMinusSourceAlpha,
  DestinationColor,
  OneMinusDestinationColor,
  DestinationAlpha,
  OneMinusDestinationAlpha,
};

enum class BlendOperation : uint32_t { Add, Subtract, ReverseSubtract, Min, Max };

// Bit set of colour channels a pipeline writes.
namespace ColorWriteMask {
inline constexpr uint32_t None = 0;
inline constexpr uint32_t Red = 8;
inline constexpr uint32_t Green = 4;
inline constexpr uint32_t Blue = 2;
inline constexpr uint32_t Alpha = 1;
inline constexpr uint32_t All = 15;
}  // namespace ColorWriteMask

enum class CompareFunction : uint32_t { Never, Less, Equal, LessEqual, Greater, NotEqual, GreaterEqual, Always };

enum class StencilOp : uint32_t { Keep, Zero, Replace, IncrementClamp, DecrementClamp, Invert, IncrementWrap, DecrementWrap };

enum class CullMode : uint32_t { None, Front, Back };

enum class Winding : uint32_t { CW, CCW };

enum class LoadAction : uint32_t { DontCare, Load, Clear };

enum class StoreAction : uint32_t { DontCare, Store };

enum class Primitive : uint32_t { Line, Triangle, TriangleStrip };

enum class IndexType : uint32_t { U16, U32 };

enum class Filter : uint32_t { Nearest, Linear };

enum class MipFilter : uint32_t { None, Nearest, Linear };

enum class Address : uint32_t { ClampToEdge, Repeat };

// Bit set of what a texture may be used for.
namespace TextureUsage {
inline constexpr uint32_t Unknown = 0;
inline constexpr uint32_t ShaderRead = 1;
inline constexpr uint32_t ShaderWrite = 2;
inline constexpr uint32_t RenderTarget = 4;
}  // namespace TextureUsage

enum class StorageMode : uint32_t { Shared, Managed, Private };

// Buffer creation options (CPU cache mode); stored only, since all memory is ordinary host memory.
namespace ResourceOptions {
inline constexpr uint32_t Default = 0;
inline constexpr uint32_t WriteCombined = 1;
}  // namespace ResourceOptions

// Options of the reflecting pipeline creation.
namespace PipelineOption {
inline constexpr uint32_t None = 0;
inline constexpr uint32_t ArgumentInfo = 1;
inline constexpr uint32_t BufferTypeInfo = 2;
}  // namespace PipelineOption

enum class ArgumentKind : uint32_t { Buffer, Texture, Sampler };

enum class FunctionStage : uint32_t { Vertex, Fragment };

// The bytes that stand for a compiled shader library: a library is resolved from them by the device.
struct LibraryBlob {
  const void* bytes = nullptr;
  size_t size = 0;
};

}  // namespace standin::gpu
