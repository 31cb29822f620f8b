/*
 * Carries settings from the caller to the device and to render passes as plain values, with
 * defaults for each setting that isn't an object. Pipeline, depth-stencil, sampler and texture
 * descriptors are each filled in for one object, while a render pass descriptor groups the
 * attachments that one encoder draws into. Functions and textures are held by shared pointer, so
 * copying a descriptor copies its settings but still refers to the same function or texture. The
 * reflection structs describe a function's arguments and vertex inputs instead of configuring
 * anything.
 */
#pragma once
// Plain descriptor structs: what a caller fills in to create pipelines, fixed-function states, textures and
// render passes. They are copied by the objects made from them, so they may be reused or changed afterwards.
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "standin/gpu/Types.h"

namespace standin::gpu {

class Function;
class Texture;

struct VertexAttributeDescriptor {
  VertexFormat format = VertexFormat::Invalid;
  uint32_t offset = 0;
  uint32_t bufferIndex = 0;
};

struct VertexBufferLayoutDescriptor {
  uint32_t stride = 0;
  uint32_t stepRate = 1;
};

struct VertexDescriptor {
  std::array<VertexAttributeDescriptor, kMaxVertexAttributes> attributes{};
  std::array<VertexBufferLayoutDescriptor, kMaxVertexBufferLayouts> layouts{};
};

struct ColorAttachmentDescriptor {
  PixelFormat pixelFormat = PixelFormat::Invalid;
  bool blendingEnabled = false;
  // With these defaults blending yields source * 1 + destination * 0, so turning on
  // blendingEnabled alone still overwrites: 0.25 drawn over 0.8 gives 0.25.
  BlendOperation rgbOp = BlendOperation::Add;
  BlendOperation alphaOp = BlendOperation::Add;
  BlendFactor srcRGB = BlendFactor::One;
  BlendFactor dstRGB = BlendFactor::Zero;
  BlendFactor srcA = BlendFactor::One;
  BlendFactor dstA = BlendFactor::Zero;
  uint32_t writeMask = ColorWriteMask::All;
};

struct RenderPipelineDescriptor {
  std::shared_ptr<Function> vertexFunction;
  std::shared_ptr<Function> fragmentFunction;
  VertexDescriptor vertexDescriptor;
  ColorAttachmentDescriptor color0;
  PixelFormat depthFormat = PixelFormat::Invalid;
  PixelFormat stencilFormat = PixelFormat::Invalid;
  int sampleCount = 1;
  std::string label;
};

struct Argument {
  std::string name;
  ArgumentKind kind = ArgumentKind::Buffer;
  int index = 0;
  bool active = true;
  int arrayLength = 1;
};

struct PipelineReflection {
  std::vector<Argument> vertexArguments;
  std::vector<Argument> fragmentArguments;
};

struct StencilDescriptor {
  // Always with Keep for each outcome leaves the stored stencil value unchanged, so a face needs
  // at least one other operation to write stencil.
  CompareFunction compare = CompareFunction::Always;
  StencilOp stencilFail = StencilOp::Keep;
  StencilOp depthFail = StencilOp::Keep;
  StencilOp pass = StencilOp::Keep;
  uint32_t readMask = 0xFF;
  uint32_t writeMask = 0xFF;
};

struct DepthStencilDescriptor {
  CompareFunction depthCompare = CompareFunction::Always;
  bool depthWrite = false;
  // Each face is set separately; an empty optional means no rules were given, which differs from a
  // descriptor left at its defaults.
  std::optional<StencilDescriptor> front;
  std::optional<StencilDescriptor> back;
};

struct SamplerDescriptor {
  Filter min = Filter::Nearest;
  Filter mag = Filter::Nearest;
  MipFilter mip = MipFilter::None;
  Address sAddress = Address::ClampToEdge;
  Address tAddress = Address::ClampToEdge;
  bool normalized = true;
};

struct TextureDescriptor {
  PixelFormat format = PixelFormat::Invalid;
  int width = 0;
  int height = 0;
  // Counts the base level, so 1 means no smaller levels. A full chain for 8x4 has 4: 8x4, 4x2, 2x1
  // and 1x1.
  int mipmapLevelCount = 1;
  uint32_t usage = TextureUsage::ShaderRead;
  StorageMode storage = StorageMode::Managed;

  // A 2D texture; mipmapped asks for the full chain down to 1x1.
  static TextureDescriptor Texture2D(PixelFormat format, int width, int height, bool mipmapped);
};

struct ColorAttachment {
  // Null means the pass lacks this attachment; if color, depth and stencil are all null,
  // CommandBuffer returns no encoder.
  std::shared_ptr<Texture> texture;
  LoadAction load = LoadAction::DontCare;
  StoreAction store = StoreAction::Store;
  std::array<double, 4> clearColor{0, 0, 0, 1};
};

struct DepthAttachment {
  std::shared_ptr<Texture> texture;
  LoadAction load = LoadAction::DontCare;
  // Unlike color, depth isn't stored by default; ask for Store when a later pass needs the values.
  StoreAction store = StoreAction::DontCare;
  double clearDepth = 1.0;
};

struct StencilAttachment {
  std::shared_ptr<Texture> texture;
  LoadAction load = LoadAction::DontCare;
  StoreAction store = StoreAction::DontCare;
  uint32_t clearStencil = 0;
};

struct RenderPassDescriptor {
  ColorAttachment color0;
  DepthAttachment depth;
  StencilAttachment stencil;
};

struct Viewport {
  double ox = 0;
  double oy = 0;
  double w = 0;
  double h = 0;
  double znear = 0;
  double zfar = 1;
};

// The default is an empty rectangle, so width and height must be filled in before use.
struct ScissorRect {
  int x = 0;
  int y = 0;
  int w = 0;
  int h = 0;
};

// One vertex input of a function, as reflection lists it.
struct VertexAttribute {
  int index = 0;
  DataType type = DataType::None;
  bool active = true;
};

}  // namespace standin::gpu
