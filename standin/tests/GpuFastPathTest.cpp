// Every specialised span loop against the plain per-pixel path: the same scene is drawn with fast paths enabled and
// disabled, over a noisy destination, for each standard blend, target and texture byte order, and mapping. Also the
// conditions under which a draw must not take a fast path.
#include <gtest/gtest.h>

#include <algorithm>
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

// A quad whose four corners (bottom left, bottom right, top left, top right) have their own colours.
std::vector<SpriteVertex> Gradient(float x0, float y0, float x1, float y1, std::array<std::array<float, 4>, 4> corners) {
  auto v = QuadVertices({x0, y0, x1, y1}, kW, kH);
  for (size_t i = 0; i < 4; ++i) {
    v[i].r = corners[i][0], v[i].g = corners[i][1], v[i].b = corners[i][2], v[i].a = corners[i][3];
  }
  std::vector<SpriteVertex> out;
  for (int i : {0, 1, 2, 2, 1, 3}) out.push_back(v[static_cast<size_t>(i)]);
  return out;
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
  // Gradients: across the whole target and past its edges (clipped), translucent, top to bottom only, with channels
  // that run beyond [0, 1] so the clamp decides, and rotated so that no edge is axis-aligned.
  std::vector<SpriteVertex> gradients = Gradient(-2, -1, kW + 3, kH + 2, {{{0.1f, 0.2f, 0.9f, 1}, {0.8f, 0.2f, 0.1f, 1},
                                                                           {0.1f, 0.7f, 0.3f, 1}, {1, 1, 0, 1}}});
  for (const auto& more : {Gradient(3.5f, 2.25f, 30, 19, {{{1, 0, 0, 0.2f}, {0, 1, 0, 0.9f}, {0, 0, 1, 0.5f},
                                                           {1, 1, 1, 0.004f}}}),
                           Gradient(20, -3, 41, 8, {{{0.3f, 0.6f, 0.9f, 1}, {0.3f, 0.6f, 0.9f, 1},
                                                     {0.9f, 0.1f, 0.4f, 0}, {0.9f, 0.1f, 0.4f, 0}}}),
                           // The same alpha at every corner: translucent, and above one (opaque after the clamp).
                           Gradient(6, 11, 27, 20, {{{0.2f, 0.4f, 0.6f, 0.6f}, {0.8f, 0.3f, 0.1f, 0.6f},
                                                     {0.5f, 0.9f, 0.2f, 0.6f}, {0.1f, 0.1f, 0.9f, 0.6f}}}),
                           Gradient(9, 1, 33, 9, {{{0.9f, 0.4f, 0.6f, 1.5f}, {0.1f, 0.3f, 0.8f, 1.5f},
                                                   {0.5f, 0.2f, 0.2f, 1.5f}, {0.3f, 0.7f, 0.9f, 1.5f}}}),
                           // Top to bottom only, opaque: one colour per row.
                           Gradient(-1, 4.5f, 36.5f, 21, {{{0.1f, 0.2f, 0.3f, 1}, {0.1f, 0.2f, 0.3f, 1},
                                                          {0.8f, 0.6f, 0.95f, 1}, {0.8f, 0.6f, 0.95f, 1}}})}) {
    gradients.insert(gradients.end(), more.begin(), more.end());
  }
  const auto beyondOne = Gradient(1, 1, 36, 22, {{{-0.5f, 1.5f, 0.5f, 1.4f}, {1.6f, -0.4f, 0.2f, -0.3f},
                                                  {0.5f, 0.5f, 2.0f, 0.6f}, {-1, 2, -1, 1}}});
  auto rotatedGradient = Rotated(18, 11, 13, 9, 0.7f, white);
  for (size_t i = 0; i < rotatedGradient.size(); ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(rotatedGradient.size());
    rotatedGradient[i].r = t, rotatedGradient[i].g = 1 - t, rotatedGradient[i].a = 0.3f + 0.6f * t;
  }
  using A = sg::Address;
  using F = sg::Filter;
  return {
      // Gradients are worked out with the float path's own arithmetic, so they match it to the bit.
      {"gradient", false, F::Nearest, A::ClampToEdge, gradients, 0},
      {"gradient beyond [0, 1]", false, F::Nearest, A::ClampToEdge, beyondOne, 0},
      {"gradient, rotated", false, F::Nearest, A::ClampToEdge, rotatedGradient, 0},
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
      {"sprite with a gradient colour", [](PipelineSetup& s) { s.fs = kSpriteFragment; },
       [&](auto& e, auto& v) {
         e.SetFragmentTexture(texture, 0);
         v[1].r = 0.2f;
       },
       FastPathKind::Sprite2D},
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

namespace {

// A target taller than several row bands, so that queued shapes are split between bands and replayed band by band.
constexpr int kTallW = 45, kTallH = 201;

std::vector<SpriteVertex> TallTriangles(const std::vector<Quad>& quads) {
  std::vector<SpriteVertex> out;
  for (const auto& q : quads) {
    const auto v = QuadVertices(q, kTallW, kTallH);
    for (int i : {0, 1, 2, 2, 1, 3}) out.push_back(v[i]);
  }
  return out;
}

// Overlapping translucent shapes of every kind the span loops take, in an order that matters: texel copies (whole
// texture, so the mapping is one to one), tinted copies, magnified and rotated sprites, shapes taller than a band,
// and shapes reaching past the target and the scissor.
std::vector<SpriteVertex> BandScene() {
  const std::array<float, 4> white{1, 1, 1, 1}, tint{0.9f, 0.4f, 0.7f, 0.6f}, dim{0.3f, 1, 0.5f, 0.8f};
  const std::array<float, 4> full{0, 0, 1, 1};
  std::vector<Quad> quads;
  for (int i = 0; i < 14; ++i) {
    const float x = static_cast<float>((i * 17) % (kTallW - 4)) - 3.0f;
    const float y = static_cast<float>((i * 29) % (kTallH - 2)) - 4.0f;
    quads.push_back({x, y, x + kTW, y + kTH, i % 3 == 0 ? white : (i % 3 == 1 ? tint : dim), full});
  }
  quads.push_back({2.5f, 3.25f, 40.75f, 197.5f, {1, 1, 1, 0.7f}, full});  // magnified across every band
  quads.push_back({-6, 30, 50, 34, dim, full});                           // thin, across a 32-row band edge
  quads.push_back({-6, 62, 50, 66, tint, full});                          // thin, across a 64-row band edge
  auto v = TallTriangles(quads);
  for (const auto& r : {Rotated(22, 50, 14, 40, 0.3f, tint), Rotated(10, 80, 8, 6, -0.8f, white)}) {
    for (auto p : r) {
      // Rotated() works in the small scene's coordinates; stretch it to the tall target.
      p.x = (p.x + 1) * kW / kTallW - 1;
      p.y = 1 - (1 - p.y) * kH / kTallH;
      v.push_back(p);
    }
  }
  const auto after = TallTriangles({{5, 60, 5 + kTW, 60 + kTH, tint, full}, {30, 20, 30 + kTW, 20 + kTH, white, full}});
  v.insert(v.end(), after.begin(), after.end());
  return v;
}

// One draw of all the shapes, or one draw per shape (every six vertices), which nothing can reorder.
std::vector<uint8_t> RenderTall(const std::vector<SpriteVertex>& vertices, Blend blend, bool fast, sg::SpanIsa isa,
                                bool scissor, bool drawPerShape = false) {
  sg::SetFastPathsEnabled(fast);
  sg::SetMaxSpanIsa(isa);
  PipelineSetup s;
  s.fs = kSpriteFragment;
  s.color = ColourAttachment(sg::PixelFormat::BGRA8Unorm, blend);
  auto pipe = NewPipeline(s);
  sg::SetFastPathsEnabled(true);
  sg::SetMaxSpanIsa(sg::SpanIsa::Avx512);
  auto t = NewTarget(sg::PixelFormat::BGRA8Unorm, kTallW, kTallH);
  const auto bg = NoiseImage(kTallW, kTallH, 11);
  t->ReplaceRegion(0, 0, kTallW, kTallH, 0, bg.data(), kTallW * 4);
  auto pass = BeginPass(t, {}, nullptr, true);
  auto& e = *pass.encoder;
  e.SetRenderPipelineState(pipe);
  if (scissor) e.SetScissorRect({3, 17, 37, 70});
  e.SetFragmentTexture(NewTexture(sg::PixelFormat::RGBA8Unorm, kTW, kTH, TextureImage()), 0);
  e.SetFragmentSamplerState(NewSampler(sg::Filter::Linear, sg::Address::ClampToEdge), 0);
  const size_t step = drawPerShape ? 6 : vertices.size();
  for (size_t first = 0; first < vertices.size(); first += step) {
    const size_t count = std::min(step, vertices.size() - first);
    e.SetVertexBytes(vertices.data() + first, count * sizeof(SpriteVertex), 0);
    e.DrawPrimitives(sg::Primitive::Triangle, 0, static_cast<uint32_t>(count));
  }
  e.EndEncoding();
  pass.commands->Commit();
  return LogicalRgba(*t);
}

}  // namespace

// Shapes of one draw are replayed band by band; every pixel must come out exactly as when each shape is drawn by a
// draw of its own, and within the layered rounding of the per-pixel path (each of up to four translucent tinted
// layers rounds its own 8-bit product).
TEST(GpuFastPath, ADrawOverManyRowBandsMatchesItsShapesDrawnOneByOne) {
  const auto scene = BandScene();
  for (Blend blend : {Blend::Off, Blend::Premultiplied, Blend::NonPremultiplied, Blend::Additive}) {
    for (bool scissor : {false, true}) {
      const std::string trace =
          "blend " + std::to_string(static_cast<int>(blend)) + (scissor ? ", scissored" : ", whole target");
      const auto ref = RenderTall(scene, blend, false, sg::SpanIsa::Avx512, scissor);
      std::vector<uint8_t> first;
      for (auto isa : Isas()) {
        const std::string where = trace + ", instruction set " + std::to_string(static_cast<int>(isa));
        const auto fast = RenderTall(scene, blend, true, isa, scissor);
        EXPECT_EQ(fast, RenderTall(scene, blend, true, isa, scissor, true)) << where;
        EXPECT_LE(MaxChannelDiff(fast, ref), 4) << where;
        if (first.empty()) first = fast;
        EXPECT_EQ(fast, first) << where << ": differs from the plain C++ loops";
      }
    }
  }
}

// A draw that samples the texture it renders into must see each shape's pixels before the next shape reads them,
// as the per-pixel path does, so its shapes are not held back for banding. The second quad copies rows the first
// has just written, from below into the rows above.
TEST(GpuFastPath, ADrawThatSamplesItsOwnTargetSeesEachShapeBeforeTheNext) {
  constexpr int w = 16, h = 70;
  const float half = h / 2.0f;
  const std::vector<Quad> quads = {{0, half, w, h, {1, 1, 1, 1}, {0, 0, 1, 0.5f}},
                                   {0, 0, w, half, {1, 1, 1, 1}, {0, 0.5f, 1, 1}}};
  std::vector<uint8_t> results[2];
  for (bool fast : {false, true}) {
    sg::SetFastPathsEnabled(fast);
    PipelineSetup s;
    s.fs = kSpriteFragment;
    s.color = ColourAttachment(sg::PixelFormat::RGBA8Unorm, Blend::NonPremultiplied);
    auto pipe = NewPipeline(s);
    sg::SetFastPathsEnabled(true);
    auto t = NewTarget(sg::PixelFormat::RGBA8Unorm, w, h);
    const auto bg = NoiseImage(w, h, 5);
    t->ReplaceRegion(0, 0, w, h, 0, bg.data(), w * 4);
    auto pass = BeginPass(t, {}, nullptr, true);
    auto& e = *pass.encoder;
    e.SetRenderPipelineState(pipe);
    e.SetFragmentTexture(t, 0);
    e.SetFragmentSamplerState(NewSampler(sg::Filter::Nearest, sg::Address::ClampToEdge), 0);
    DrawQuads(e, quads, w, h);
    if (fast) {
      EXPECT_EQ(e.Statistics().fastPathPixels, static_cast<uint64_t>(w * h));
    }
    e.EndEncoding();
    pass.commands->Commit();
    results[fast ? 1 : 0] = LogicalRgba(*t);
  }
  EXPECT_EQ(results[1], results[0]);
}

// Indexed draws reuse each vertex's transform, outcode and projection between the triangles that share it; the
// pixels must be those of the same triangles drawn one vertex at a time, for vertices that share a cache slot and
// for triangles that have to be clipped too.
TEST(GpuFastPath, IndexedTrianglesMatchTheSameTrianglesUnrolled) {
  constexpr int w = 40, h = 40;
  std::vector<SpriteVertex> vertices;
  for (int i = 0; i < 70; ++i) {
    const float a = static_cast<float>(i) * 0.37f;
    const float x = 20 + std::cos(a) * (4 + static_cast<float>(i % 9) * 2.5f);
    const float y = 20 + std::sin(a) * (3 + static_cast<float>(i % 7) * 3.5f);
    const float z = i % 11 == 0 ? -0.5f : 0.25f;  // behind the near plane: the triangle is clipped
    vertices.push_back({x / w * 2 - 1, 1 - y / h * 2, z, 0.2f + static_cast<float>(i % 5) * 0.15f, 0.6f, 0.9f,
                        0.55f, static_cast<float>(i % 4) / 3, static_cast<float>(i % 3) / 2, 0});
  }
  // Quads laid out as the render support does, triangles whose vertices fall on the same slot of a 32-entry cache
  // (i, i + 32, i + 64), then quads again over vertices that now replace the ones cached in their slots.
  std::vector<uint16_t> indices;
  auto quads = [&](uint16_t from, uint16_t to) {
    for (uint16_t q = from; q + 3 < to; q += 4) {
      for (uint16_t o : {0, 1, 2, 2, 1, 3}) indices.push_back(static_cast<uint16_t>(q + o));
    }
  };
  quads(0, 32);
  for (uint16_t i = 0; i < 6; ++i) {
    for (uint16_t o : {0, 32, 64, 1, 33, 2}) indices.push_back(static_cast<uint16_t>(i + o));
  }
  quads(32, 64);
  quads(0, 32);
  for (bool fast : {true, false}) {
    for (auto primitive : {sg::Primitive::Triangle, sg::Primitive::TriangleStrip}) {
      sg::SetFastPathsEnabled(fast);
      PipelineSetup s;
      s.color = ColourAttachment(sg::PixelFormat::RGBA8Unorm, Blend::NonPremultiplied);
      auto pipe = NewPipeline(s);
      sg::SetFastPathsEnabled(true);
      std::vector<uint8_t> pictures[2];
      for (bool indexed : {true, false}) {
        Canvas c(w, h);
        auto& e = c.Begin({0.1, 0.2, 0.3, 1});
        e.SetRenderPipelineState(pipe);
        if (indexed) {
          auto vb = Dev().NewBuffer(vertices.data(), vertices.size() * sizeof(SpriteVertex), 0);
          auto ib = Dev().NewBuffer(indices.data(), indices.size() * 2, 0);
          e.SetVertexBuffer(vb, 0, 0);
          e.DrawIndexedPrimitives(primitive, static_cast<uint32_t>(indices.size()), sg::IndexType::U16, *ib, 0);
        } else {
          std::vector<SpriteVertex> unrolled;
          for (uint16_t i : indices) unrolled.push_back(vertices[i]);
          e.SetVertexBytes(unrolled.data(), unrolled.size() * sizeof(SpriteVertex), 0);
          e.DrawPrimitives(primitive, 0, static_cast<uint32_t>(unrolled.size()));
        }
        c.End();
        pictures[indexed ? 1 : 0] = c.Pixels();
      }
      EXPECT_EQ(pictures[1], pictures[0]) << (fast ? "fast paths" : "per pixel") << ", primitive "
                                          << static_cast<int>(primitive);
    }
  }
}

// An indexed triangle that completes the rectangle of the triangle before it is decided from its vertices without
// being built as a triangle of its own; drawing the same triangles one vertex at a time takes the plain way, two
// triangles set up and then merged. Both must give the same pixels and counts, for quads that merge and for quads
// that must not: rotated, sheared, degenerate, sub-pixel, clipped, flipped, tinted, with a corner of their own
// colour or texture coordinates, culled, and pairs that are not the halves of one rectangle.
TEST(GpuFastPath, QuadsCompletedFromTheirVerticesMatchTheTrianglesSetUpOneByOne) {
  constexpr int w = 40, h = 30;
  const std::array<float, 4> white{1, 1, 1, 1}, tint{0.5f, 0.8f, 1.0f, 0.7f};
  const std::array<float, 4> texels{0, 0, 1, 1};
  struct Case {
    const char* what;
    std::vector<SpriteVertex> vertices;  // quads of four: bottom left, bottom right, top left, top right
    std::vector<uint16_t> indices;
    sg::CullMode cull = sg::CullMode::None;
  };
  auto quad = [&](float x0, float y0, float x1, float y1, std::array<float, 4> c = {1, 1, 1, 1},
                  std::array<float, 4> uv = {0, 0, 1, 1}) { return QuadVertices({x0, y0, x1, y1, c, uv}, w, h); };
  auto at = [&](float x, float y) { return std::array<float, 2>{x / w * 2 - 1, 1 - y / h * 2}; };
  auto moved = [&](std::vector<SpriteVertex> v, size_t corner, float x, float y) {
    v[corner].x = at(x, y)[0], v[corner].y = at(x, y)[1];
    return v;
  };
  const std::vector<uint16_t> halves{0, 1, 2, 2, 1, 3};
  auto join = [](std::initializer_list<std::vector<SpriteVertex>> parts) {
    std::vector<SpriteVertex> out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
  };
  auto quadsOf = [&](size_t n) {
    std::vector<uint16_t> out;
    for (size_t q = 0; q < n; ++q) {
      for (uint16_t i : halves) out.push_back(static_cast<uint16_t>(q * 4 + i));
    }
    return out;
  };
  const auto copy = quad(3, 2, 3 + kTW, 2 + kTH, white, texels);
  auto recoloured = copy;
  recoloured[3].g = 0.4f;
  auto remapped = copy;
  remapped[3].u = 0.8f;
  std::vector<SpriteVertex> rotated;
  for (const SpriteVertex& v : Rotated(20, 15, 9, 6, 0.4f, white)) rotated.push_back(v);  // bl, br, tl, tl, br, tr
  const std::vector<Case> cases = {
      {"texel copies, axis-aligned", join({copy, quad(21, 12, 21 + kTW, 12 + kTH, white, texels)}), quadsOf(2)},
      {"texel copies, tinted", join({quad(3, 2, 3 + kTW, 2 + kTH, tint, texels), quad(20, 9, 33, 20, tint, texels)}),
       quadsOf(2)},
      {"magnified and minified", join({quad(1.5f, 1.25f, 30.5f, 27, white, texels), quad(30, 3, 36, 8, tint, texels)}),
       quadsOf(2)},
      {"half a texel off", quad(3.5f, 2, 3.5f + kTW, 2 + kTH, white, texels), halves},
      {"flipped texture coordinates", quad(4, 3, 4 + kTW, 3 + kTH, white, {1, 1, 0, 0}), halves},
      {"flipped corners", quad(4 + kTW, 3 + kTH, 4, 3, white, texels), halves},
      {"flipped corners, culled", quad(4 + kTW, 3 + kTH, 4, 3, white, texels), halves, sg::CullMode::Back},
      {"culled the other way", copy, halves, sg::CullMode::Front},
      {"sub-pixel", join({quad(10.2f, 5.1f, 10.6f, 5.4f), quad(12.5f, 7.5f, 13.5f, 8.5f), quad(14, 9, 14.25f, 30)}),
       quadsOf(3)},
      {"degenerate", join({quad(5, 5, 25, 5), quad(6, 6, 6, 20), moved(quad(8, 8, 20, 20), 3, 8, 8)}), quadsOf(3)},
      {"sheared", moved(moved(copy, 2, 5, 2), 3, 5 + kTW, 2), halves},
      {"one corner moved off the rectangle", moved(copy, 3, 3 + kTW + 0.5f, 2), halves},
      {"rotated", {rotated[0], rotated[1], rotated[2], rotated[5]}, halves},
      {"clipped by the target", join({quad(-5, -4, -5 + kTW, -4 + kTH, white, texels), quad(33, 22, 46, 33)}),
       quadsOf(2)},
      {"clipped by the near plane", [&] {
         auto v = copy;
         v[3].z = -0.5f;
         return v;
       }(),
       halves},
      {"a corner of its own colour", recoloured, halves},
      {"a corner of its own texture coordinates", remapped, halves},
      {"other diagonal", copy, {0, 1, 3, 0, 3, 2}},
      {"the same triangle twice", copy, {0, 1, 2, 0, 1, 2}},
      {"halves sharing a side", copy, {0, 1, 2, 0, 1, 3}},
      {"a lone triangle, then a quad", copy, {0, 1, 3, 0, 1, 2, 2, 1, 3}},
      {"vertices sharing cache slots", [&] {
         std::vector<SpriteVertex> v(36, copy[0]);
         v[0] = copy[0], v[1] = copy[1], v[32] = copy[2], v[33] = copy[3];
         return v;
       }(),
       {0, 1, 32, 32, 1, 33}},
  };
  const auto texture = NewTexture(sg::PixelFormat::BGRA8Unorm, kTW, kTH, TextureImage());
  for (bool sprite : {true, false}) {
    PipelineSetup s;
    s.fs = sprite ? kSpriteFragment : kColourFragment;
    s.color = ColourAttachment(sg::PixelFormat::RGBA8Unorm, Blend::NonPremultiplied);
    auto pipe = NewPipeline(s);
    for (const Case& c : cases) {
      std::vector<uint8_t> pictures[2];
      sg::DrawStatistics stats[2];
      for (bool indexed : {true, false}) {
        Canvas canvas(w, h);
        auto& e = canvas.Begin({0.1, 0.2, 0.3, 1});
        e.SetRenderPipelineState(pipe);
        e.SetCullMode(c.cull);
        e.SetFragmentTexture(texture, 0);
        e.SetFragmentSamplerState(NewSampler(sg::Filter::Linear, sg::Address::ClampToEdge), 0);
        if (indexed) {
          auto vb = Dev().NewBuffer(c.vertices.data(), c.vertices.size() * sizeof(SpriteVertex), 0);
          auto ib = Dev().NewBuffer(c.indices.data(), c.indices.size() * 2, 0);
          e.SetVertexBuffer(vb, 0, 0);
          e.DrawIndexedPrimitives(sg::Primitive::Triangle, static_cast<uint32_t>(c.indices.size()),
                                  sg::IndexType::U16, *ib, 0);
        } else {
          std::vector<SpriteVertex> unrolled;
          for (uint16_t i : c.indices) unrolled.push_back(c.vertices[i]);
          e.SetVertexBytes(unrolled.data(), unrolled.size() * sizeof(SpriteVertex), 0);
          e.DrawPrimitives(sg::Primitive::Triangle, 0, static_cast<uint32_t>(unrolled.size()));
        }
        canvas.End();
        stats[indexed ? 1 : 0] = e.Statistics();
        pictures[indexed ? 1 : 0] = canvas.Pixels();
      }
      const std::string where = std::string(c.what) + (sprite ? ", textured" : ", constant colour");
      EXPECT_EQ(pictures[1], pictures[0]) << where;
      EXPECT_EQ(stats[1].triangles, stats[0].triangles) << where;
      EXPECT_EQ(stats[1].fastPathPixels, stats[0].fastPathPixels) << where;
      EXPECT_EQ(stats[1].referenceFragments, stats[0].referenceFragments) << where;
    }
  }
}
