// Small scenes compared with reference images in data/gpu/, reviewed once by eye when they were made
// (STANDIN_UPDATE_GOLDENS=1 rewrites them). They guard the overall look where the rule tests check single pixels.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <stdexcept>
#include <string>
#include <optional>

#include "gpu/TextureAccess.h"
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

// Each scene makes its pipelines, states, textures and vertex data once and returns what encodes it, so that it
// can be drawn again with the very same objects.
using Encode = std::function<void(sg::RenderCommandEncoder&)>;

Encode BlendModesScene() {
  auto solid = NewPipeline(PipelineSetup{});
  std::vector<Quad> checker;
  for (int y = 0; y < 16; y += 4) {
    for (int x = 0; x < 64; x += 4) {
      const float g = (x / 4 + y / 4) % 2 ? 0.8f : 0.25f;
      checker.push_back({static_cast<float>(x), static_cast<float>(y), x + 4.0f, y + 4.0f, {g, g, g, 1}});
    }
  }
  auto ramp = RampTexture();
  std::vector<std::shared_ptr<sg::RenderPipelineState>> blends;
  for (Blend blend : {Blend::Disable, Blend::Premultiplied, Blend::NonPremultiplied, Blend::Additive}) {
    PipelineSetup s;
    s.fs = kSpriteFragment;
    s.color = ColourAttachment(sg::PixelFormat::RGBA8Unorm, blend);
    blends.push_back(NewPipeline(s));
  }
  return [=](sg::RenderCommandEncoder& e) {
    e.SetRenderPipelineState(solid);
    DrawQuads(e, checker, 64, 32);
    e.SetFragmentTexture(ramp, 0);
    int column = 0;
    for (const auto& pipeline : blends) {
      e.SetRenderPipelineState(pipeline);
      const float x = 16.0f * column++;
      DrawQuads(e, {{x, 0, x + 16, 16}, {x, 16, x + 16, 32}}, 64, 32);
    }
  };
}

Encode WindingScene() {
  PipelineSetup s;
  s.fs = kFacingFragment;
  auto pipeline = NewPipeline(s);
  return [=](sg::RenderCommandEncoder& e) {
    e.SetRenderPipelineState(pipeline);
    e.SetFrontFacingWinding(sg::Winding::CCW);
    // Left: back faces culled; right: none. Each side has a counter-clockwise (front) and a clockwise triangle.
    for (sg::CullMode cull : {sg::CullMode::Back, sg::CullMode::None}) {
      const float x = cull == sg::CullMode::Back ? 0.0f : 16.0f;
      e.SetCullMode(cull);
      DrawTriangles(e, {{x + 1, 14}, {x + 15, 14}, {x + 1, 2}, {x + 15, 17}, {x + 15, 30}, {x + 1, 17}}, 32, 32);
    }
  };
}

Encode StencilScene() {
  PipelineSetup mask;
  mask.fs = kDiscardFragment;
  mask.color.writeMask = sg::ColorWriteMask::None;
  mask.depthStencil = sg::PixelFormat::Depth32Float_Stencil8;
  auto maskPipeline = NewPipeline(mask);
  auto write = State(sg::CompareFunction::Always, false,
                     sg::StencilDescriptor{sg::CompareFunction::Always, sg::StencilOp::Replace,
                                           sg::StencilOp::Replace, sg::StencilOp::Replace});
  // A diamond whose alpha runs from 0 on the left to 1 on the right: the discarding shader keeps its right part.
  std::vector<SpriteVertex> diamond;
  auto vtx = [](float x, float y, float a) { return SpriteVertex{x / 16 - 1, 1 - y / 16, 0, 1, 1, 1, a, 0, 0, 0}; };
  for (const auto& t : {std::array{vtx(2, 16, 0), vtx(16, 30, 0.5f), vtx(16, 2, 0.5f)},
                        std::array{vtx(16, 2, 0.5f), vtx(16, 30, 0.5f), vtx(30, 16, 1)}}) {
    diamond.insert(diamond.end(), t.begin(), t.end());
  }
  PipelineSetup content;
  content.fs = kSpriteFragment;
  content.depthStencil = sg::PixelFormat::Depth32Float_Stencil8;
  auto contentPipeline = NewPipeline(content);
  auto test = State(sg::CompareFunction::Always, false, sg::StencilDescriptor{sg::CompareFunction::Equal});
  auto noise = NewTexture(sg::PixelFormat::RGBA8Unorm, 8, 8, NoiseImage(8, 8, 5, false));
  auto sampler = NewSampler(sg::Filter::Linear, sg::Address::ClampToEdge);
  return [=](sg::RenderCommandEncoder& e) {
    e.SetRenderPipelineState(maskPipeline);
    e.SetDepthStencilState(write);
    e.SetStencilReferenceValue(1);
    e.SetVertexBytes(diamond.data(), diamond.size() * sizeof(SpriteVertex), 0);
    e.DrawPrimitives(sg::Primitive::Triangle, 0, 6);
    e.SetRenderPipelineState(contentPipeline);
    e.SetDepthStencilState(test);
    e.SetFragmentTexture(noise, 0);
    e.SetFragmentSamplerState(sampler, 0);
    DrawQuads(e, {{0, 0, 32, 32}}, 32, 32);
  };
}

Encode DepthScene() {
  PipelineSetup s;
  s.color = ColourAttachment(sg::PixelFormat::BGRA8Unorm, Blend::Off);
  s.depthStencil = sg::PixelFormat::Depth32Float_Stencil8;
  auto pipeline = NewPipeline(s);
  auto depth = State(sg::CompareFunction::LessEqual, true);
  // A triangle whose depth crosses 0 from left to right: its left part is clipped by the near plane.
  PipelineSetup clip = s;
  clip.vs = kClipVertex;
  clip.layout = ClipLayout();
  auto clipPipeline = NewPipeline(clip);
  const std::vector<ClipVertex> tri = {{-1, 1, -0.6f, 1, 0.2f, 0.9f, 0.9f, 1, 0, 0},
                                       {1, 0.6f, 0.4f, 1, 0.2f, 0.9f, 0.9f, 1, 0, 0},
                                       {-1, -0.2f, -0.6f, 1, 0.2f, 0.9f, 0.9f, 1, 0, 0}};
  return [=](sg::RenderCommandEncoder& e) {
    e.SetRenderPipelineState(pipeline);
    e.SetDepthStencilState(depth);
    DrawQuads(e,
              {{0, 0, 20, 20, {0.9f, 0.2f, 0.2f, 1}, {0, 0, 1, 1}, 0.7f},
               {8, 8, 28, 28, {0.2f, 0.8f, 0.3f, 1}, {0, 0, 1, 1}, 0.3f},
               {4, 12, 16, 30, {0.2f, 0.4f, 0.9f, 1}, {0, 0, 1, 1}, 0.5f},
               {0, 0, 32, 32, {1, 1, 0, 1}, {0, 0, 1, 1}, 1.2f}},  // beyond the far plane: clipped away
              32, 32);
    e.SetRenderPipelineState(clipPipeline);
    e.SetVertexBytes(tri.data(), tri.size() * sizeof(ClipVertex), 0);
    e.DrawPrimitives(sg::Primitive::Triangle, 0, 3);
  };
}

Encode SamplingScene() {
  PipelineSetup s;
  s.fs = kSpriteFragment;
  auto pipeline = NewPipeline(s);
  auto blocks = BlockTexture();
  struct Cell {
    std::shared_ptr<sg::SamplerState> sampler;
    std::array<float, 4> uv;
  };
  const std::vector<Cell> cells = {{NewSampler(sg::Filter::Nearest, sg::Address::ClampToEdge), {0, 0, 1, 1}},
                                   {NewSampler(sg::Filter::Linear, sg::Address::ClampToEdge), {0, 0, 1, 1}},
                                   {NewSampler(sg::Filter::Linear, sg::Address::Repeat), {-0.5f, -0.5f, 1.5f, 1.5f}}};
  return [=](sg::RenderCommandEncoder& e) {
    e.SetRenderPipelineState(pipeline);
    e.SetFragmentTexture(blocks, 0);
    int i = 0;
    for (const Cell& k : cells) {
      e.SetFragmentSamplerState(k.sampler, 0);
      const float x = 16.0f * i++;
      DrawQuads(e, {{x, 0, x + 16, 16, {1, 1, 1, 1}, k.uv}}, 48, 16);
    }
  };
}

Encode LinesScene() {
  auto pipeline = NewPipeline({});
  std::vector<SpriteVertex> lines;
  for (int i = 0; i < 12; ++i) {
    const float a = static_cast<float>(i) * 3.14159265f / 6.0f;
    const float x = 16 + 14 * std::cos(a), y = 16 + 14 * std::sin(a);
    const float r = 0.5f + 0.5f * std::cos(a), g = 0.5f + 0.5f * std::sin(a);
    lines.push_back({0.0f, 0.0f, 0, r, g, 1, 1, 0, 0, 0});
    lines.push_back({x / 16 - 1, 1 - y / 16, 0, r, g, 0.2f, 1, 0, 0, 0});
  }
  return [=](sg::RenderCommandEncoder& e) {
    e.SetRenderPipelineState(pipeline);
    e.SetVertexBytes(lines.data(), lines.size() * sizeof(SpriteVertex), 0);
    e.DrawPrimitives(sg::Primitive::Line, 0, static_cast<uint32_t>(lines.size()));
  };
}

struct GoldenScene {
  const char* golden;
  int w, h;
  sg::PixelFormat format;
  bool depthStencil;
  std::array<double, 4> clear;
  Encode (*make)();
};

const GoldenScene kScenes[] = {
    {"blend_modes", 64, 32, sg::PixelFormat::RGBA8Unorm, false, {0, 0, 0, 0}, BlendModesScene},
    {"winding_cull", 32, 32, sg::PixelFormat::RGBA8Unorm, false, {0.1, 0.1, 0.1, 1}, WindingScene},
    {"stencil_mask", 32, 32, sg::PixelFormat::RGBA8Unorm, true, {0.05, 0.05, 0.3, 1}, StencilScene},
    {"depth_clip", 32, 32, sg::PixelFormat::BGRA8Unorm, true, {0, 0, 0, 1}, DepthScene},
    {"sampling", 48, 16, sg::PixelFormat::RGBA8Unorm, false, {0, 0, 0, 0}, SamplingScene},
    {"lines", 32, 32, sg::PixelFormat::RGBA8Unorm, false, {0, 0, 0, 1}, LinesScene},
};

const GoldenScene& SceneNamed(const std::string& golden) {
  for (const GoldenScene& s : kScenes) {
    if (golden == s.golden) return s;
  }
  throw std::invalid_argument(golden);
}

// Draws the scene once into a new canvas and compares it with its reference image.
void ExpectGolden(const std::string& golden) {
  const GoldenScene& s = SceneNamed(golden);
  Canvas c(s.w, s.h, s.format, s.depthStencil);
  s.make()(c.Begin(s.clear));
  c.End();
  EXPECT_TRUE(MatchesGolden(s.golden, c.w, c.h, c.Pixels(), kTolerance));
}

}  // namespace

TEST(GpuGolden, BlendModes) { ExpectGolden("blend_modes"); }

TEST(GpuGolden, WindingAndCulling) { ExpectGolden("winding_cull"); }

TEST(GpuGolden, StencilMask) { ExpectGolden("stencil_mask"); }

TEST(GpuGolden, DepthAndClipping) { ExpectGolden("depth_clip"); }

TEST(GpuGolden, SamplingFiltersAndAddressing) { ExpectGolden("sampling"); }

TEST(GpuGolden, Lines) { ExpectGolden("lines"); }

// A drawable given the same scene again keeps the texels it has: they equal a full rasterisation of the scene, and
// the reused pass runs no draw.
TEST(GpuGolden, ReusedScenesEqualFullRasterisation) {
  for (const GoldenScene& s : kScenes) {
    SCOPED_TRACE(s.golden);
    Canvas c(s.w, s.h, s.format, s.depthStencil);
    sg::detail::TextureAccess::MarkDrawable(*c.target);
    const Encode draw = s.make();
    auto frame = [&] {
      auto& e = c.Begin(s.clear);
      draw(e);
      c.End();
      return std::pair{e.Statistics(), c.Pixels()};
    };
    const auto [firstStats, first] = frame();
    EXPECT_EQ(firstStats.passesReused, 0u);
    EXPECT_GT(firstStats.draws, 0u);
    const auto [againStats, again] = frame();
    EXPECT_EQ(againStats.passesReused, 1u);
    EXPECT_EQ(againStats.draws, 0u);
    EXPECT_EQ(again, first);
    sg::SetFrameReuseEnabled(false);
    const auto [fullStats, full] = frame();
    sg::SetFrameReuseEnabled(true);
    EXPECT_EQ(fullStats.passesReused, 0u);
    EXPECT_EQ(full, first);
  }
}

// A drawable holding a scene given the scene with a small quad added, moved or taken away again (only the quad's
// rows drawn again where the scene allows it): the texels equal a full rasterisation of each frame.
TEST(GpuGolden, ScenesWithAQuadAddedMovedOrRemovedEqualFullRasterisation) {
  for (const GoldenScene& s : kScenes) {
    SCOPED_TRACE(s.golden);
    Canvas kept(s.w, s.h, s.format, s.depthStencil);
    sg::detail::TextureAccess::MarkDrawable(*kept.target);
    const Encode draw = s.make();
    PipelineSetup setup;
    setup.color = ColourAttachment(s.format, Blend::NonPremultiplied);
    setup.depthStencil = s.depthStencil ? sg::PixelFormat::Depth32Float_Stencil8 : sg::PixelFormat::Invalid;
    const auto quadPipeline = NewPipeline(setup);
    auto frame = [&](Canvas& c, std::optional<float> quadY) {
      auto& e = c.Begin(s.clear);
      draw(e);
      if (quadY) {
        e.SetRenderPipelineState(quadPipeline);
        e.SetDepthStencilState(nullptr);
        DrawQuads(e, {{3.5f, *quadY, 11.25f, *quadY + 3.5f, {0.9f, 0.6f, 0.1f, 0.7f}}}, s.w, s.h);
      }
      c.End();
      return std::pair{e.Statistics(), c.Pixels()};
    };
    uint64_t inPart = 0;
    for (const std::optional<float> quadY : {std::optional<float>(), std::optional<float>(2.25f),
                                             std::optional<float>(3.0f), std::optional<float>(),
                                             std::optional<float>(9.5f)}) {
      const auto [stats, pixels] = frame(kept, quadY);
      inPart += stats.passesRedrawnInPart;
      Canvas reference(s.w, s.h, s.format, s.depthStencil);
      sg::SetFrameReuseEnabled(false);
      const auto [fullStats, full] = frame(reference, quadY);
      sg::SetFrameReuseEnabled(true);
      EXPECT_EQ(fullStats.passesRedrawnInPart, 0u);
      EXPECT_EQ(pixels, full);
    }
    // Scenes with depth or stencil are rasterised in full; the others, after their first frame, in part.
    EXPECT_EQ(inPart, s.depthStencil ? 0u : 4u);
  }
}

// Passes run when they end, after all their draws were recorded: the same pixels as draws run as they are made.
TEST(GpuGolden, RecordedPassesEqualDrawsRunAtOnce) {
  for (const GoldenScene& s : kScenes) {
    SCOPED_TRACE(s.golden);
    const Encode draw = s.make();
    auto frame = [&] {
      Canvas c(s.w, s.h, s.format, s.depthStencil);
      draw(c.Begin(s.clear));
      c.End();
      return c.Pixels();
    };
    const auto recorded = frame();
    sg::SetDrawsRunAtOnce(true);
    const auto atOnce = frame();
    sg::SetDrawsRunAtOnce(false);
    EXPECT_EQ(recorded, atOnce);
  }
}
