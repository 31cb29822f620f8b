#pragma once
// Helpers for drawing tests: targets and textures, pipelines from the test library, quads in pixel coordinates,
// reading pixels back as logical RGBA, and comparing with small reviewed PNG images.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "standin/gpu.h"
#include "support/TestShaders.h"

namespace gputest {

namespace sg = standin::gpu;

using Rgba = std::array<int, 4>;

enum class Blend { Off, Disable, Premultiplied, NonPremultiplied, Additive };

sg::Device& Dev();
// A colour render target (usage render target and shader read, CPU-writable).
std::shared_ptr<sg::Texture> NewTarget(sg::PixelFormat format, int w, int h);
std::shared_ptr<sg::Texture> NewDepthStencil(int w, int h);
// A texture from bytes in the format's own order (levels > 1: the bytes fill level 0 only).
std::shared_ptr<sg::Texture> NewTexture(sg::PixelFormat format, int w, int h, const std::vector<uint8_t>& bytes,
                                        int levels = 1);
std::shared_ptr<sg::SamplerState> NewSampler(sg::Filter filter, sg::Address address,
                                             sg::MipFilter mip = sg::MipFilter::None);

sg::VertexDescriptor SpriteLayout();
sg::VertexDescriptor ClipLayout();
sg::ColorAttachmentDescriptor ColourAttachment(sg::PixelFormat format, Blend blend);

struct PipelineSetup {
  std::string vs = kSpriteVertex;
  std::string fs = kColourFragment;
  sg::VertexDescriptor layout = SpriteLayout();
  sg::ColorAttachmentDescriptor color = ColourAttachment(sg::PixelFormat::RGBA8Unorm, Blend::Off);
  sg::PixelFormat depthStencil = sg::PixelFormat::Invalid;
};
std::shared_ptr<sg::RenderPipelineState> NewPipeline(const PipelineSetup& setup, std::string* err = nullptr);

// A pass over the target: colour cleared to clear (or loaded when load is true), depth cleared to 1 and
// stencil to 0 when a depth-stencil texture is given.
struct Pass {
  std::shared_ptr<sg::CommandBuffer> commands;
  std::shared_ptr<sg::RenderCommandEncoder> encoder;
};
Pass BeginPass(const std::shared_ptr<sg::Texture>& target, std::array<double, 4> clear = {0, 0, 0, 0},
               const std::shared_ptr<sg::Texture>& depthStencil = nullptr, bool load = false);

// A quad in pixel coordinates of a w x h target (y down), in the framework's vertex order (0 bottom-left,
// 1 bottom-right, 2 top-left, 3 top-right; uv (0,1) (1,1) (0,0) (1,0) over uvRect), as two indexed triangles.
struct Quad {
  float x0, y0, x1, y1;
  std::array<float, 4> colour{1, 1, 1, 1};
  std::array<float, 4> uvRect{0, 0, 1, 1};  // u0, v0, u1, v1
  float z = 0;
};
std::vector<SpriteVertex> QuadVertices(const Quad& q, int w, int h);
void DrawQuads(sg::RenderCommandEncoder& enc, const std::vector<Quad>& quads, int w, int h);
// Draws triangles given in pixel coordinates (y down) with one colour, non-indexed.
void DrawTriangles(sg::RenderCommandEncoder& enc, const std::vector<std::array<float, 2>>& points, int w, int h,
                   std::array<float, 4> colour = {1, 1, 1, 1}, sg::Primitive primitive = sg::Primitive::Triangle);

// Logical (r, g, b, a) of one pixel of level 0, and the whole level as logical RGBA rows.
Rgba PixelAt(const sg::Texture& t, int x, int y);
std::vector<uint8_t> LogicalRgba(const sg::Texture& t);
int MaxChannelDiff(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b);

// Deterministic test images.
std::vector<uint8_t> NoiseImage(int w, int h, uint32_t seed, bool varyAlpha = true);

bool WritePng(const std::string& path, int w, int h, const std::vector<uint8_t>& rgba);
bool ReadPng(const std::string& path, int& w, int& h, std::vector<uint8_t>& rgba);
// Compares logical RGBA with data/gpu/<name>.png within tol per channel. With STANDIN_UPDATE_GOLDENS set, writes it
// instead. On a mismatch the actual image is written next to the test binary's working folder for review.
::testing::AssertionResult MatchesGolden(const std::string& name, int w, int h, const std::vector<uint8_t>& rgba,
                                         int tol);

}  // namespace gputest

namespace gputest {

// A render target (optionally with a depth-stencil texture) and one pass over it, for short drawing tests.
class Canvas {
 public:
  Canvas(int w, int h, sg::PixelFormat format = sg::PixelFormat::RGBA8Unorm, bool depthStencil = false);

  sg::RenderCommandEncoder& Begin(std::array<double, 4> clear = {0, 0, 0, 0}, bool load = false);
  void End();
  Rgba At(int x, int y) const { return PixelAt(*target, x, y); }
  std::vector<uint8_t> Pixels() const { return LogicalRgba(*target); }
  // Pixels whose logical red channel is not 0, as "x,y" lines, for coverage checks.
  std::vector<std::pair<int, int>> Covered() const;

  int w, h;
  std::shared_ptr<sg::Texture> target;
  std::shared_ptr<sg::Texture> depth;
  Pass pass;
};

}  // namespace gputest
