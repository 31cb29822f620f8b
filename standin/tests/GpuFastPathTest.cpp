// Every specialised span loop against the plain per-pixel path: the same scene is drawn with fast paths enabled and
// disabled, over a noisy destination, for each standard blend, target and texture byte order, and mapping. Also the
// conditions under which a draw must not take a fast path.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>

#include "support/GpuTestSupport.h"

using namespace gputest;
using standin::shader::FastPathKind;

namespace {

constexpr int kW = 37, kH = 23;    // odd sizes, so spans have SIMD tails
constexpr int kTW = 13, kTH = 11;  // texture size

std::vector<SpriteVertex> Triangles(const std::vector<Quad>& quads) {
  std::vector<SpriteVertex> out;
  for (const auto& q : quads) {
    const auto v = QuadVertices(q, kW, kH);
    for (int i : {0, 1, 2, 2, 1, 3}) out.push_back(v[i]);
  }
  return out;
}

// A quad rotated by `angle` about its centre, with full uv.
std::vector<SpriteVertex> Rotated(float cx, float cy, float hw, float hh, float angle, std::array<float, 4> c) {
  auto corner = [&](float dx, float dy, float u, float v) {
    const float x = cx + dx * std::cos(angle) - dy * std::sin(angle);
    const float y = cy + dx * std::sin(angle) + dy * std::cos(angle);
    return SpriteVertex{x / kW * 2 - 1, 1 - y / kH * 2, 0, c[0], c[1], c[2], c[3], u, v, 0};
  };
  const auto bl = corner(-hw, hh, 0, 1), br = corner(hw, hh, 1, 1), tl = corner(-hw, -hh, 0, 0),
             tr = corner(hw, -hh, 1, 0);
  return {bl, br, tl, tl, br, tr};
}

// A texture with opaque rows, transparent rows and noise, so that every branch of the blend loops runs.
std::vector<uint8_t> TextureImage() {
  auto px = NoiseImage(kTW, kTH, 3);
  for (int y = 0; y < 6; ++y) {
    for (int x = 0; x < kTW; ++x) px[(y * kTW + x) * 4 + 3] = y < 3 ? 255 : 0;
  }
  return px;
}

// Tolerances: untinted texel copies are exact (every product is rounded once, as the float path rounds);
// constant colours and tints round an 8-bit product before blending (1-2); filtering quantises weights (2).
struct Scene {
  const char* what;
  bool sprite;
  sg::Filter filter;
  sg::Address address;
  std::vector<SpriteVertex> vertices;
  int tolerance;
};

struct Result {
  std::vector<uint8_t> pixels;
  sg::DrawStatistics stats;
  FastPathKind kind;
};

Result Render(const Scene& scene, Blend blend, sg::PixelFormat target, sg::PixelFormat texture, bool fast,
              sg::SpanIsa isa = sg::SpanIsa::Avx512) {
  sg::SetFastPathsEnabled(fast);
  sg::SetMaxSpanIsa(isa);
  PipelineSetup s;
  s.fs = scene.sprite ? kSpriteFragment : kColourFragment;
  s.color = ColourAttachment(target, blend);
  auto pipe = NewPipeline(s);
  sg::SetFastPathsEnabled(true);
  sg::SetMaxSpanIsa(sg::SpanIsa::Avx512);
  auto t = NewTarget(target, kW, kH);
  const auto bg = NoiseImage(kW, kH, 7);
  t->ReplaceRegion(0, 0, kW, kH, 0, bg.data(), kW * 4);
  auto pass = BeginPass(t, {}, nullptr, true);
  auto& e = *pass.encoder;
  e.SetRenderPipelineState(pipe);
  e.SetFragmentTexture(NewTexture(texture, kTW, kTH, TextureImage()), 0);
  e.SetFragmentSamplerState(NewSampler(scene.filter, scene.address), 0);
  e.SetVertexBytes(scene.vertices.data(), scene.vertices.size() * sizeof(SpriteVertex), 0);
  e.DrawPrimitives(sg::Primitive::Triangle, 0, static_cast<uint32_t>(scene.vertices.size()));
  Result r{{}, e.Statistics(), pipe->FastPath()};
  e.EndEncoding();
  pass.commands->Commit();
  r.pixels = LogicalRgba(*t);
  return r;
}

std::vector<Scene> Scenes() {
  const std::array<float, 4> white{1, 1, 1, 1}, tint{0.5f, 0.8f, 1.0f, 0.7f};
  const std::array<float, 4> full{0, 0, 1, 1};
  auto texels = [&](std::array<float, 4> c) {
    return Triangles({{3, 2, 3 + kTW, 2 + kTH, c, full},
                      {20, 5, 25, 9, c, {2.0f / kTW, 3.0f / kTH, 7.0f / kTW, 7.0f / kTH}},
                      {-5, 12, -5 + kTW, 12 + kTH, c, full}});
  };
  // One texel per pixel, but reaching 3 texels beyond the texture on every side.
  const auto beyond = Triangles({{2, 2, 2 + kTW + 6, 2 + kTH + 6, white,
                                  {-3.0f / kTW, -3.0f / kTH, (kTW + 3.0f) / kTW, (kTH + 3.0f) / kTH}}});
  const auto magnified = Triangles({{1.3f, 0.7f, 35.1f, 22.2f, white, full}, {4, 4, 20, 12, tint, full}});
  const auto magnifiedWide = Triangles({{1.3f, 0.7f, 35.1f, 22.2f, white, {-0.5f, -0.5f, 1.5f, 1.5f}}});
  const auto minified = Triangles({{2, 3, 8, 7.5f, white, full}, {20.5f, 9.25f, 27, 14, tint, full}});
  auto rotated = Rotated(18, 11, 12, 8, 0.5f, white);
  const auto rotatedTint = Rotated(10, 12, 6, 5, -1.1f, tint);
  rotated.insert(rotated.end(), rotatedTint.begin(), rotatedTint.end());
  std::vector<SpriteVertex> notRectangles;
  {
    const auto q = QuadVertices({3, 2, 30, 20, {0.9f, 0.5f, 0.2f, 0.6f}}, kW, kH);  // BL, BR, TL, TR
    for (int i : {0, 1, 2, 0, 1, 2, 0, 1, 2, 0, 1, 3}) notRectangles.push_back(q[i]);
  }
  using A = sg::Address;
  using F = sg::Filter;
  return {
      {"solid", false, F::Nearest, A::ClampToEdge,
       Triangles({{1.3f, 2.6f, 30.2f, 19.9f, {0.9f, 0.3f, 0.6f, 0.5f}},
                  {-4, 5, 12, 30, {0.2f, 0.8f, 0.1f, 1}},
                  {20, -3, 41, 8, {1, 1, 1, 0}},
                  {5, 5, 9, 9, {0.3f, 0.3f, 0.3f, 0.004f}}}),
       1},
      // Triangle pairs that must not be filled as one rectangle: the same triangle twice, and two halves that share
      // a side instead of the diagonal (so they overlap).
      {"solid, pairs that are not rectangles", false, F::Nearest, A::ClampToEdge, notRectangles, 1},
      {"texel copy", true, F::Linear, A::ClampToEdge, texels(white), 0},
      {"tinted texel copy", true, F::Nearest, A::ClampToEdge, texels(tint), 2},
      {"texel copy beyond the texture, clamped", true, F::Linear, A::ClampToEdge, beyond, 0},
      {"texel copy beyond the texture, repeated", true, F::Nearest, A::Repeat, beyond, 0},
      {"magnified, nearest", true, F::Nearest, A::ClampToEdge, magnified, 1},
      {"magnified, linear", true, F::Linear, A::ClampToEdge, magnified, 2},
      {"magnified, linear, repeated", true, F::Linear, A::Repeat, magnifiedWide, 2},
      {"minified, linear", true, F::Linear, A::ClampToEdge, minified, 2},
      {"rotated, linear", true, F::Linear, A::ClampToEdge, rotated, 2},
      {"rotated, nearest, repeated", true, F::Nearest, A::Repeat, rotated, 1},
  };
}

}  // namespace

// Instruction sets this CPU can run, each of which must give the same pixels.
std::vector<sg::SpanIsa> Isas() {
  std::vector<sg::SpanIsa> out;
  for (auto isa : {sg::SpanIsa::Scalar, sg::SpanIsa::Sse2, sg::SpanIsa::Avx2, sg::SpanIsa::Avx512}) {
    if (isa <= sg::BestSpanIsa()) out.push_back(isa);
  }
  return out;
}

TEST(GpuFastPath, MatchesTheReferencePath) {
  const auto formats = {sg::PixelFormat::RGBA8Unorm, sg::PixelFormat::BGRA8Unorm};
  for (const Scene& scene : Scenes()) {
    int worst = 0;
    for (Blend blend : {Blend::Off, Blend::Disable, Blend::Premultiplied, Blend::NonPremultiplied, Blend::Additive}) {
      for (auto target : formats) {
        for (auto texture : formats) {
          const std::string trace = std::string(scene.what) + ", blend " + std::to_string(static_cast<int>(blend)) +
                                    ", target " + std::to_string(static_cast<int>(target)) + ", texture " +
                                    std::to_string(static_cast<int>(texture));
          const Result ref = Render(scene, blend, target, texture, false);
          EXPECT_EQ(ref.kind, FastPathKind::None) << trace;
          EXPECT_EQ(ref.stats.fastPathPixels, 0u) << trace;
          std::vector<uint8_t> first;
          for (auto isa : Isas()) {
            const std::string where = trace + ", instruction set " + std::to_string(static_cast<int>(isa));
            const Result fast = Render(scene, blend, target, texture, true, isa);
            EXPECT_EQ(fast.kind, scene.sprite ? FastPathKind::Sprite2D : FastPathKind::Quad2D) << where;
            EXPECT_GT(fast.stats.fastPathPixels, 0u) << where;
            EXPECT_EQ(fast.stats.referenceFragments, 0u) << where;
            const int diff = MaxChannelDiff(fast.pixels, ref.pixels);
            EXPECT_LE(diff, scene.tolerance) << where;
            worst = std::max(worst, diff);
            if (first.empty()) first = fast.pixels;
            EXPECT_EQ(fast.pixels, first) << where << ": differs from the plain C++ loops";
          }
        }
      }
    }
    RecordProperty(scene.what, worst);
  }
}

TEST(GpuFastPath, DrawsThatNeedThePixelPathDoNotTakeIt) {
  auto texture = NewTexture(sg::PixelFormat::RGBA8Unorm, kTW, kTH, TextureImage());
  struct Case {
    const char* what;
    std::function<void(PipelineSetup&)> pipeline;
    std::function<void(sg::RenderCommandEncoder&, std::vector<SpriteVertex>&)> setup;
    FastPathKind kind;  // the pipeline's choice
  };
  const auto nop = [](sg::RenderCommandEncoder&, std::vector<SpriteVertex>&) {};
  auto depth = [](sg::RenderCommandEncoder& e, std::vector<SpriteVertex>&) {
    sg::DepthStencilDescriptor d;
    d.depthCompare = sg::CompareFunction::LessEqual;
    d.depthWrite = true;
    e.SetDepthStencilState(Dev().NewDepthStencilState(d));
  };
  auto stencil = [](sg::RenderCommandEncoder& e, std::vector<SpriteVertex>&) {
    sg::DepthStencilDescriptor d;
    d.front = d.back = sg::StencilDescriptor{sg::CompareFunction::Equal};
    e.SetDepthStencilState(Dev().NewDepthStencilState(d));
  };
  const std::vector<Case> cases = {
      {"depth test", [](auto&) {}, depth, FastPathKind::Quad2D},
      {"stencil test", [](auto&) {}, stencil, FastPathKind::Quad2D},
      {"gradient colour", [](auto&) {}, [](auto&, auto& v) { v[1].r = 0.2f; }, FastPathKind::Quad2D},
      {"perspective",
       [](PipelineSetup& s) {
         s.vs = kClipVertex;
         s.layout = ClipLayout();
       },
       [](auto&, auto& v) {
         // The same screen positions, with w 2 at the vertex both triangles share and 1 elsewhere.
         for (size_t i = 0; i < v.size(); ++i) {
           const float w = i == 1 ? 2.0f : 1.0f;
           const ClipVertex c{v[i].x * w, v[i].y * w, 0, w, 1, 1, 1, 1, v[i].u, v[i].v};
           std::memcpy(&v[i], &c, sizeof(c));
         }
       },
       FastPathKind::Quad2D},
      {"partial write mask", [](PipelineSetup& s) { s.color.writeMask = sg::ColorWriteMask::Red; }, nop,
       FastPathKind::None},
      {"other blend",
       [](PipelineSetup& s) {
         s.color.blendingEnabled = true;
         s.color.srcRGB = s.color.dstRGB = s.color.srcA = s.color.dstA = sg::BlendFactor::One;
       },
       nop, FastPathKind::None},
      {"subtracting blend",
       [](PipelineSetup& s) {
         s.color = ColourAttachment(sg::PixelFormat::RGBA8Unorm, Blend::NonPremultiplied);
         s.color.rgbOp = sg::BlendOperation::Subtract;
       },
       nop, FastPathKind::None},
      {"pipeline format differs from the target",
       [](PipelineSetup& s) { s.color.pixelFormat = sg::PixelFormat::BGRA8Unorm; }, nop, FastPathKind::Quad2D},
      {"sprite over one-channel texture", [](PipelineSetup& s) { s.fs = kSpriteFragment; },
       [](auto& e, auto&) { e.SetFragmentTexture(NewTexture(sg::PixelFormat::R8Unorm, 4, 4, {}), 0); },
       FastPathKind::Sprite2D},
      {"sprite without texture", [](PipelineSetup& s) { s.fs = kSpriteFragment; }, nop, FastPathKind::Sprite2D},
      {"sprite colour above one", [](PipelineSetup& s) { s.fs = kSpriteFragment; },
       [&](auto& e, auto& v) {
         e.SetFragmentTexture(texture, 0);
         for (auto& x : v) x.g = 1.5f;
       },
       FastPathKind::Sprite2D},
      {"minified mipmapped sprite", [](PipelineSetup& s) { s.fs = kSpriteFragment; },
       [](auto& e, auto& v) {
         e.SetFragmentTexture(NewTexture(sg::PixelFormat::RGBA8Unorm, 64, 64, {}, 7), 0);
         e.SetFragmentSamplerState(NewSampler(sg::Filter::Linear, sg::Address::ClampToEdge, sg::MipFilter::Linear), 0);
         for (auto& x : v) x.u *= 8, x.v *= 8;
       },
       FastPathKind::Sprite2D},
      {"sprite with mixed addressing", [](PipelineSetup& s) { s.fs = kSpriteFragment; },
       [&](auto& e, auto&) {
         sg::SamplerDescriptor d;
         d.tAddress = sg::Address::Repeat;
         e.SetFragmentTexture(texture, 0);
         e.SetFragmentSamplerState(Dev().NewSamplerState(d), 0);
       },
       FastPathKind::Sprite2D},
      {"plain sprite function", [](PipelineSetup& s) { s.fs = kPlainSpriteFragment; },
       [&](auto& e, auto&) { e.SetFragmentTexture(texture, 0); }, FastPathKind::None},
  };
  for (const auto& k : cases) {
    PipelineSetup s;
    s.depthStencil = sg::PixelFormat::Depth32Float_Stencil8;
    k.pipeline(s);
    auto pipe = NewPipeline(s);
    ASSERT_TRUE(pipe) << k.what;
    EXPECT_EQ(pipe->FastPath(), k.kind) << k.what;
    Canvas c(16, 16, sg::PixelFormat::RGBA8Unorm, true);
    auto& e = c.Begin();
    e.SetRenderPipelineState(pipe);
    auto v = QuadVertices({1, 1, 15, 15}, 16, 16);
    k.setup(e, v);
    const std::vector<uint16_t> idx = {0, 1, 2, 2, 1, 3};
    e.SetVertexBytes(v.data(), v.size() * sizeof(SpriteVertex), 0);
    e.DrawIndexedPrimitives(sg::Primitive::Triangle, 6, sg::IndexType::U16, *Dev().NewBuffer(idx.data(), 12, 0), 0);
    EXPECT_EQ(e.Statistics().fastPathPixels, 0u) << k.what;
    EXPECT_EQ(e.Statistics().referenceFragments, 14u * 14u) << k.what;
    c.End();
  }
  // A magnified mipmapped sprite samples level 0 only, which the span loops do.
  PipelineSetup s;
  s.fs = kSpriteFragment;
  Canvas c(16, 16);
  auto& e = c.Begin();
  e.SetRenderPipelineState(NewPipeline(s));
  e.SetFragmentTexture(NewTexture(sg::PixelFormat::RGBA8Unorm, 4, 4, {}, 3), 0);
  e.SetFragmentSamplerState(NewSampler(sg::Filter::Linear, sg::Address::ClampToEdge, sg::MipFilter::Linear), 0);
  DrawQuads(e, {{0, 0, 16, 16}}, 16, 16);
  EXPECT_EQ(e.Statistics().fastPathPixels, 256u);
  c.End();
}
