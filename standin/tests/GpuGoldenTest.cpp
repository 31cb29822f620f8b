// Small scenes compared with reference images in data/gpu/, reviewed once by eye when they were made
// (STANDIN_UPDATE_GOLDENS=1 rewrites them). They guard the overall look where the rule tests check single pixels.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "support/GpuTestSupport.h"

using namespace gputest;

namespace {

constexpr int kTolerance = 1;

std::shared_ptr<sg::DepthStencilState> State(sg::CompareFunction depth, bool write,
                                             std::optional<sg::StencilDescriptor> stencil = std::nullopt) {
  sg::DepthStencilDescriptor d;
  d.depthCompare = depth;
  d.depthWrite = write;
  d.front = d.back = stencil;
  return Dev().NewDepthStencilState(d);
}

// 16x16: red to yellow from left to right, alpha from 0 at the top to 255 at the bottom.
std::shared_ptr<sg::Texture> RampTexture() {
  std::vector<uint8_t> px;
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) px.insert(px.end(), {255, static_cast<uint8_t>(x * 17), 0, static_cast<uint8_t>(y * 17)});
  }
  return NewTexture(sg::PixelFormat::RGBA8Unorm, 16, 16, px);
}

// 4x4 texture of four coloured 2x2 blocks.
std::shared_ptr<sg::Texture> BlockTexture() {
  const uint8_t c[4][4] = {{230, 40, 40, 255}, {40, 200, 60, 255}, {50, 80, 230, 255}, {240, 220, 50, 255}};
  std::vector<uint8_t> px;
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 4; ++x) px.insert(px.end(), c[(y / 2) * 2 + x / 2], c[(y / 2) * 2 + x / 2] + 4);
  }
  return NewTexture(sg::PixelFormat::RGBA8Unorm, 4, 4, px);
}

}  // namespace

TEST(GpuGolden, BlendModes) {
  Canvas c(64, 32);
  auto& e = c.Begin();
  PipelineSetup solid;
  e.SetRenderPipelineState(NewPipeline(solid));
  std::vector<Quad> checker;
  for (int y = 0; y < 16; y += 4) {
    for (int x = 0; x < 64; x += 4) {
      const float g = (x / 4 + y / 4) % 2 ? 0.8f : 0.25f;
      checker.push_back({static_cast<float>(x), static_cast<float>(y), x + 4.0f, y + 4.0f, {g, g, g, 1}});
    }
  }
  DrawQuads(e, checker, 64, 32);
  e.SetFragmentTexture(RampTexture(), 0);
  int column = 0;
  for (Blend blend : {Blend::Disable, Blend::Premultiplied, Blend::NonPremultiplied, Blend::Additive}) {
    PipelineSetup s;
    s.fs = kSpriteFragment;
    s.color = ColourAttachment(sg::PixelFormat::RGBA8Unorm, blend);
    e.SetRenderPipelineState(NewPipeline(s));
    const float x = 16.0f * column++;
    DrawQuads(e, {{x, 0, x + 16, 16}, {x, 16, x + 16, 32}}, 64, 32);
  }
  c.End();
  EXPECT_TRUE(MatchesGolden("blend_modes", c.w, c.h, c.Pixels(), kTolerance));
}

TEST(GpuGolden, WindingAndCulling) {
  Canvas c(32, 32);
  auto& e = c.Begin({0.1, 0.1, 0.1, 1});
  PipelineSetup s;
  s.fs = kFacingFragment;
  e.SetRenderPipelineState(NewPipeline(s));
  e.SetFrontFacingWinding(sg::Winding::CCW);
  // Left: back faces culled; right: none. Each side has a counter-clockwise (front) and a clockwise triangle.
  for (sg::CullMode cull : {sg::CullMode::Back, sg::CullMode::None}) {
    const float x = cull == sg::CullMode::Back ? 0.0f : 16.0f;
    e.SetCullMode(cull);
    DrawTriangles(e, {{x + 1, 14}, {x + 15, 14}, {x + 1, 2}, {x + 15, 17}, {x + 15, 30}, {x + 1, 17}}, 32, 32);
  }
  c.End();
  EXPECT_TRUE(MatchesGolden("winding_cull", c.w, c.h, c.Pixels(), kTolerance));
}

TEST(GpuGolden, StencilMask) {
  Canvas c(32, 32, sg::PixelFormat::RGBA8Unorm, true);
  auto& e = c.Begin({0.05, 0.05, 0.3, 1});
  PipelineSetup mask;
  mask.fs = kDiscardFragment;
  mask.color.writeMask = sg::ColorWriteMask::None;
  mask.depthStencil = sg::PixelFormat::Depth32Float_Stencil8;
  e.SetRenderPipelineState(NewPipeline(mask));
  e.SetDepthStencilState(State(sg::CompareFunction::Always, false,
                               sg::StencilDescriptor{sg::CompareFunction::Always, sg::StencilOp::Replace,
                                                     sg::StencilOp::Replace, sg::StencilOp::Replace}));
  e.SetStencilReferenceValue(1);
  // A diamond whose alpha runs from 0 on the left to 1 on the right: the discarding shader keeps its right part.
  std::vector<SpriteVertex> diamond;
  auto vtx = [](float x, float y, float a) { return SpriteVertex{x / 16 - 1, 1 - y / 16, 0, 1, 1, 1, a, 0, 0, 0}; };
  for (const auto& t : {std::array{vtx(2, 16, 0), vtx(16, 30, 0.5f), vtx(16, 2, 0.5f)},
                        std::array{vtx(16, 2, 0.5f), vtx(16, 30, 0.5f), vtx(30, 16, 1)}}) {
    diamond.insert(diamond.end(), t.begin(), t.end());
  }
  e.SetVertexBytes(diamond.data(), diamond.size() * sizeof(SpriteVertex), 0);
  e.DrawPrimitives(sg::Primitive::Triangle, 0, 6);
  PipelineSetup content;
  content.fs = kSpriteFragment;
  content.depthStencil = sg::PixelFormat::Depth32Float_Stencil8;
  e.SetRenderPipelineState(NewPipeline(content));
  e.SetDepthStencilState(State(sg::CompareFunction::Always, false,
                               sg::StencilDescriptor{sg::CompareFunction::Equal}));
  e.SetFragmentTexture(NewTexture(sg::PixelFormat::RGBA8Unorm, 8, 8, NoiseImage(8, 8, 5, false)), 0);
  e.SetFragmentSamplerState(NewSampler(sg::Filter::Linear, sg::Address::ClampToEdge), 0);
  DrawQuads(e, {{0, 0, 32, 32}}, 32, 32);
  c.End();
  EXPECT_TRUE(MatchesGolden("stencil_mask", c.w, c.h, c.Pixels(), kTolerance));
}

TEST(GpuGolden, DepthAndClipping) {
  Canvas c(32, 32, sg::PixelFormat::BGRA8Unorm, true);
  auto& e = c.Begin({0, 0, 0, 1});
  PipelineSetup s;
  s.color = ColourAttachment(sg::PixelFormat::BGRA8Unorm, Blend::Off);
  s.depthStencil = sg::PixelFormat::Depth32Float_Stencil8;
  e.SetRenderPipelineState(NewPipeline(s));
  e.SetDepthStencilState(State(sg::CompareFunction::LessEqual, true));
  DrawQuads(e,
            {{0, 0, 20, 20, {0.9f, 0.2f, 0.2f, 1}, {0, 0, 1, 1}, 0.7f},
             {8, 8, 28, 28, {0.2f, 0.8f, 0.3f, 1}, {0, 0, 1, 1}, 0.3f},
             {4, 12, 16, 30, {0.2f, 0.4f, 0.9f, 1}, {0, 0, 1, 1}, 0.5f},
             {0, 0, 32, 32, {1, 1, 0, 1}, {0, 0, 1, 1}, 1.2f}},  // beyond the far plane: clipped away
            32, 32);
  // A triangle whose depth crosses 0 from left to right: its left part is clipped by the near plane.
  PipelineSetup clip = s;
  clip.vs = kClipVertex;
  clip.layout = ClipLayout();
  e.SetRenderPipelineState(NewPipeline(clip));
  const std::vector<ClipVertex> tri = {{-1, 1, -0.6f, 1, 0.2f, 0.9f, 0.9f, 1, 0, 0},
                                       {1, 0.6f, 0.4f, 1, 0.2f, 0.9f, 0.9f, 1, 0, 0},
                                       {-1, -0.2f, -0.6f, 1, 0.2f, 0.9f, 0.9f, 1, 0, 0}};
  e.SetVertexBytes(tri.data(), tri.size() * sizeof(ClipVertex), 0);
  e.DrawPrimitives(sg::Primitive::Triangle, 0, 3);
  c.End();
  EXPECT_TRUE(MatchesGolden("depth_clip", c.w, c.h, c.Pixels(), kTolerance));
}

TEST(GpuGolden, SamplingFiltersAndAddressing) {
  Canvas c(48, 16);
  auto& e = c.Begin();
  PipelineSetup s;
  s.fs = kSpriteFragment;
  e.SetRenderPipelineState(NewPipeline(s));
  e.SetFragmentTexture(BlockTexture(), 0);
  struct Cell {
    sg::Filter filter;
    sg::Address address;
    std::array<float, 4> uv;
  };
  int i = 0;
  for (const Cell& k : {Cell{sg::Filter::Nearest, sg::Address::ClampToEdge, {0, 0, 1, 1}},
                        Cell{sg::Filter::Linear, sg::Address::ClampToEdge, {0, 0, 1, 1}},
                        Cell{sg::Filter::Linear, sg::Address::Repeat, {-0.5f, -0.5f, 1.5f, 1.5f}}}) {
    e.SetFragmentSamplerState(NewSampler(k.filter, k.address), 0);
    const float x = 16.0f * i++;
    DrawQuads(e, {{x, 0, x + 16, 16, {1, 1, 1, 1}, k.uv}}, 48, 16);
  }
  c.End();
  EXPECT_TRUE(MatchesGolden("sampling", c.w, c.h, c.Pixels(), kTolerance));
}

TEST(GpuGolden, Lines) {
  Canvas c(32, 32);
  auto& e = c.Begin({0, 0, 0, 1});
  e.SetRenderPipelineState(NewPipeline({}));
  std::vector<SpriteVertex> lines;
  for (int i = 0; i < 12; ++i) {
    const float a = static_cast<float>(i) * 3.14159265f / 6.0f;
    const float x = 16 + 14 * std::cos(a), y = 16 + 14 * std::sin(a);
    const float r = 0.5f + 0.5f * std::cos(a), g = 0.5f + 0.5f * std::sin(a);
    lines.push_back({0.0f, 0.0f, 0, r, g, 1, 1, 0, 0, 0});
    lines.push_back({x / 16 - 1, 1 - y / 16, 0, r, g, 0.2f, 1, 0, 0, 0});
  }
  e.SetVertexBytes(lines.data(), lines.size() * sizeof(SpriteVertex), 0);
  e.DrawPrimitives(sg::Primitive::Line, 0, static_cast<uint32_t>(lines.size()));
  c.End();
  EXPECT_TRUE(MatchesGolden("lines", c.w, c.h, c.Pixels(), kTolerance));
}
