// Rasterisation rules: clip space and viewport, pixel centres and the top-left rule, culling and winding,
// strips, depth clipping, perspective-correct varyings and derivatives, scissor, lines, and vertex input.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <algorithm>
#include <functional>

#include <glm/gtc/matrix_transform.hpp>

#include "gpu/raster/SpanWalker.h"
#include "support/GpuTestSupport.h"

using namespace gputest;

namespace {

using Cells = std::vector<std::pair<int, int>>;

// Small shapes are drawn into a tiny canvas, and the set of covered pixels, or the colour at
// chosen ones, is compared with values worked out by hand. Expected cells are half-open rectangles
// listed row by row from the top, in the order in which the canvas's covered list is compared with
// them. Most tests draw through a plain colour pipeline, while those on clipping and perspective
// feed clip-space vertices directly. Tests whose coverage must not depend on how pixels are filled
// run twice, under a global switch that is put back to fast at the end.
Cells RectCells(int x0, int y0, int x1, int y1) {
  Cells c;
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) c.emplace_back(x, y);
  }
  return c;
}

// With blending off a fragment replaces the texel. Tests that count hits ask for additive
// blending, and others swap in a fragment function that shows facing or derivatives.
std::shared_ptr<sg::RenderPipelineState> Solid(Blend blend = Blend::Off, const char* fs = kColourFragment) {
  PipelineSetup s;
  s.fs = fs;
  s.color = ColourAttachment(sg::PixelFormat::RGBA8Unorm, blend);
  return NewPipeline(s);
}

// Runs a test body once with the fast paths and once without, as coverage must not depend on the pixel path.
template <class F>
void BothPaths(F&& body) {
  // A failed ASSERT inside the body leaves only that lambda, so the other path still runs and the
  // global switch is still reset below.
  for (bool fast : {true, false}) {
    SCOPED_TRACE(fast ? "fast paths" : "reference path");
    sg::SetFastPathsEnabled(fast);
    body();
  }
  sg::SetFastPathsEnabled(true);
}

}  // namespace

TEST(GpuRaster, ViewportMapsClipYUpToTheTopRows) {
  Canvas c(8, 8);
  auto& e = c.Begin();
  e.SetRenderPipelineState(Solid());
  // The viewport spans columns 2 to 5 and rows 1 to 4. Its upper half is rows 1 and 2, hence the
  // expected cells; with y pointing down, rows 3 and 4 would be covered instead.
  e.SetViewport({2, 1, 4, 4, 0, 1});
  DrawQuads(e, {{0, 0, 2, 1}}, 2, 2);  // NDC x in [-1, 1], y in [0, 1]: the upper half of the viewport
  c.End();
  EXPECT_EQ(c.Covered(), RectCells(2, 1, 6, 3));
}

TEST(GpuRaster, PixelCentresAndTopLeftRuleOnQuadEdges) {
  struct Case {
    float x0, y0, x1, y1;
    Cells expected;
  };
  // A pixel's centre lies at its index plus 0.5. Edges at 0.5 and 2.5 take the centres 0.5 and 1.5
  // but not 2.5, so pixels 0 and 1 are covered; edges at 0.6 and 2.4 take only the centre 1.5.
  const std::vector<Case> cases = {
      {1, 1, 3, 3, RectCells(1, 1, 3, 3)},              // pixel-aligned
      {0.5f, 0.5f, 2.5f, 2.5f, RectCells(0, 0, 2, 2)},  // centres on the left and top edges are in, right and bottom out
      {0.6f, 0.6f, 2.4f, 2.4f, RectCells(1, 1, 2, 2)},  // only one centre inside
      {1.5f, 1.5f, 1.5f, 3, {}},                   // zero width
  };
  BothPaths([&] {
    for (const auto& k : cases) {
      Canvas c(4, 4);
      auto& e = c.Begin();
      e.SetRenderPipelineState(Solid());
      DrawQuads(e, {{k.x0, k.y0, k.x1, k.y1, {1, 0, 0, 1}}}, 4, 4);
      c.End();
      EXPECT_EQ(c.Covered(), k.expected) << k.x0 << "," << k.y0 << " - " << k.x1 << "," << k.y1;
    }
  });
}

TEST(GpuRaster, JitteredMeshCoversEveryPixelExactlyOnce) {
  // A 6x6 grid of cells with jittered inner points, two triangles per cell with alternating diagonals, drawn
  // additively: any pixel hit twice or missed inside the outline shows.
  constexpr int kN = 6;
  // The first centre inside is 1.5 and the last is 30.5, so pixels 1 to 30 are covered in each
  // direction.
  const float lo = 1.3f, hi = 30.7f;
  std::array<std::array<std::array<float, 2>, kN + 1>, kN + 1> p{};
  // A fixed seed and wrapping 32-bit arithmetic give the same mesh on each run.
  uint32_t s = 12345;
  auto jitter = [&] {
    s = s * 1103515245u + 12345u;
    // Offsets lie between -1.5 and just under 1.5. The grid points are 4.9 apart, so neighbours in
    // a row stay at least 1.9 apart in x and can't change places.
    return (static_cast<float>((s >> 8) % 1000) / 1000.0f - 0.5f) * 3.0f;
  };
  for (int j = 0; j <= kN; ++j) {
    for (int i = 0; i <= kN; ++i) {
      // Points on the outline are not jittered, which keeps the outer shape a rectangle with known
      // coverage.
      const bool inner = i > 0 && i < kN && j > 0 && j < kN;
      p[j][i] = {lo + (hi - lo) * i / kN + (inner ? jitter() : 0), lo + (hi - lo) * j / kN + (inner ? jitter() : 0)};
    }
  }
  std::vector<std::array<float, 2>> tris;
  for (int j = 0; j < kN; ++j) {
    for (int i = 0; i < kN; ++i) {
      const auto a = p[j][i], b = p[j][i + 1], c = p[j + 1][i], d = p[j + 1][i + 1];
      // Splits the cell along a-d or b-c. Both triangles use the same two points for the diagonal,
      // so its pixels must fall to exactly one of them.
      if ((i + j) % 2) {
        tris.insert(tris.end(), {a, b, d, a, d, c});
      } else {
        tris.insert(tris.end(), {a, b, c, c, b, d});
      }
    }
  }
  BothPaths([&] {
    Canvas c(32, 32);
    auto& e = c.Begin();
    e.SetRenderPipelineState(Solid(Blend::Additive));
    // Each hit adds 16 to the red channel: a pixel covered once reads 16, one covered twice reads
    // 32, and a gap reads 0.
    DrawTriangles(e, tris, 32, 32, {16 / 255.0f, 0, 0, 1});
    c.End();
    const auto px = c.Pixels();
    for (int y = 0; y < 32; ++y) {
      for (int x = 0; x < 32; ++x) {
        const bool inside = x >= 1 && x <= 30 && y >= 1 && y <= 30;
        ASSERT_EQ(px[(y * 32 + x) * 4], inside ? 16 : 0) << x << "," << y;
      }
    }
  });
}

TEST(GpuRaster, CullingFollowsWindingInClipSpace) {
  struct Case {
    sg::Winding front;
    sg::CullMode cull;
    bool ccwTriangle;
    Rgba expected;  // at a pixel inside the triangle
  };
  // Green stands for a front-facing triangle, red for a back-facing one, and none for a culled
  // one.
  const Rgba green{0, 255, 0, 255}, red{255, 0, 0, 255}, none{0, 0, 0, 0};
  const std::vector<Case> cases = {
      {sg::Winding::CCW, sg::CullMode::None, true, green},  {sg::Winding::CCW, sg::CullMode::None, false, red},
      {sg::Winding::CCW, sg::CullMode::Back, true, green},  {sg::Winding::CCW, sg::CullMode::Back, false, none},
      {sg::Winding::CCW, sg::CullMode::Front, true, none},  {sg::Winding::CCW, sg::CullMode::Front, false, red},
      {sg::Winding::CW, sg::CullMode::Back, true, none},    {sg::Winding::CW, sg::CullMode::Back, false, green},
  };
  for (const auto& k : cases) {
    Canvas c(8, 8);
    auto& e = c.Begin();
    e.SetRenderPipelineState(Solid(Blend::Off, kFacingFragment));
    e.SetFrontFacingWinding(k.front);
    e.SetCullMode(k.cull);
    // In a 2x2 space: (0,2) is NDC (-1,-1), (2,2) is (1,-1), (0,0) is (-1,1): counter-clockwise with y up.
    if (k.ccwTriangle) {
      DrawTriangles(e, {{0, 2}, {2, 2}, {0, 0}}, 2, 2);
    } else {
      DrawTriangles(e, {{0, 2}, {0, 0}, {2, 2}}, 2, 2);
    }
    c.End();
    // The centre of pixel (1, 6) is (0.375, 1.625) in the 2x2 space, below the diagonal from (0,
    // 0) to (2, 2) and so inside the triangle in both windings.
    EXPECT_EQ(c.At(1, 6), k.expected) << "case front=" << static_cast<int>(k.front)
                                      << " cull=" << static_cast<int>(k.cull) << " ccw=" << k.ccwTriangle;
  }
}

TEST(GpuRaster, FrameworkQuadsAndStripsSurviveBackFaceCulling) {
  Canvas c(8, 8);
  auto& e = c.Begin();
  e.SetRenderPipelineState(Solid());
  e.SetFrontFacingWinding(sg::Winding::CCW);
  // Taken in plain order, the strip's second triangle (bottom-right, top-left, top-right) runs
  // clockwise and would be culled, leaving a gap in the right half.
  e.SetCullMode(sg::CullMode::Back);
  DrawQuads(e, {{0, 0, 4, 8, {1, 0, 0, 1}}}, 8, 8);
  // The same corners as a strip (bottom-left, bottom-right, top-left, top-right): the odd triangle is swapped.
  DrawTriangles(e, {{4, 8}, {8, 8}, {4, 0}, {8, 0}}, 8, 8, {1, 0, 0, 1}, sg::Primitive::TriangleStrip);
  c.End();
  EXPECT_EQ(c.Covered(), RectCells(0, 0, 8, 8));
}

TEST(GpuRaster, DepthOutsideZeroToOneIsClipped) {
  struct Case {
    float z;
    bool visible;
  };
  // Both ends of the range count as visible: z = 0 and z = 1 fill the 16 pixels of the canvas.
  for (const Case& k : std::vector<Case>{{-0.5f, false}, {0.0f, true}, {1.0f, true}, {1.5f, false}}) {
    Canvas c(4, 4);
    auto& e = c.Begin();
    e.SetRenderPipelineState(Solid());
    DrawQuads(e, {{0, 0, 4, 4, {1, 0, 0, 1}, {0, 0, 1, 1}, k.z}}, 4, 4);
    c.End();
    EXPECT_EQ(c.Covered().size(), k.visible ? 16u : 0u) << "z = " << k.z;
  }
}

TEST(GpuRaster, PartlyClippedTrianglesKeepTheirVisiblePart) {
  // z runs from -1 at the left edge to +1 at the right (or 0 to 2): only the part with 0 <= z <= w is drawn.
  struct Case {
    float zLeft, zRight;
    Cells expected;
  };
  // With w = 1, z running from -1 to 1 reaches 0 in the middle of the 8 columns, so columns 4 to 7
  // remain. From 0 to 2 it reaches w at the same place, and columns 0 to 3 remain.
  for (const Case& k : std::vector<Case>{{-1, 1, RectCells(4, 0, 8, 2)}, {0, 2, RectCells(0, 0, 4, 2)}}) {
    PipelineSetup s;
    s.vs = kClipVertex;
    s.layout = ClipLayout();
    Canvas c(8, 2);
    auto& e = c.Begin();
    e.SetRenderPipelineState(NewPipeline(s));
    const std::vector<ClipVertex> v = {{-1, -1, k.zLeft, 1, 1, 0, 0, 1, 0, 0}, {1, -1, k.zRight, 1, 1, 0, 0, 1, 0, 0},
                                       {-1, 1, k.zLeft, 1, 1, 0, 0, 1, 0, 0},  {-1, 1, k.zLeft, 1, 1, 0, 0, 1, 0, 0},
                                       {1, -1, k.zRight, 1, 1, 0, 0, 1, 0, 0}, {1, 1, k.zRight, 1, 1, 0, 0, 1, 0, 0}};
    e.SetVertexBytes(v.data(), v.size() * sizeof(ClipVertex), 0);
    e.DrawPrimitives(sg::Primitive::Triangle, 0, 6);
    c.End();
    EXPECT_EQ(c.Covered(), k.expected) << k.zLeft << " .. " << k.zRight;
  }
}

TEST(GpuRaster, VerticesBehindTheEyeAreClippedWithoutArtefacts) {
  // One vertex with negative w (and z > w): the clipped remainder is the band between the two visible vertices
  // and the far plane, which crosses the screen at NDC y = 2/3.
  PipelineSetup s;
  s.vs = kClipVertex;
  s.layout = ClipLayout();
  Canvas c(16, 16);
  auto& e = c.Begin();
  e.SetRenderPipelineState(NewPipeline(s));
  const std::vector<ClipVertex> v = {{-1, -1, 0.5f, 1, 1, 0, 0, 1, 0, 0},
                                     {1, -1, 0.5f, 1, 1, 0, 0, 1, 0, 0},
                                     {0, 3, 0.1f, -1, 1, 0, 0, 1, 0, 0}};
  e.SetVertexBytes(v.data(), v.size() * sizeof(ClipVertex), 0);
  e.DrawPrimitives(sg::Primitive::Triangle, 0, 3);
  c.End();
  EXPECT_EQ(c.At(8, 15), (Rgba{255, 0, 0, 255}));
  // Along the edge from (-1, -1), z = 0.5 - 0.4t meets w = 1 - 2t at t = 0.3125, where y / w =
  // 0.25 / 0.375 = 2/3. That is 2.67 pixels from the top, so the centre of row 3 is covered and
  // that of row 2 is not.
  EXPECT_EQ(c.At(8, 3), (Rgba{255, 0, 0, 255}));
  EXPECT_EQ(c.At(8, 2), (Rgba{0, 0, 0, 0}));
}

TEST(GpuRaster, VaryingsArePerspectiveCorrect) {
  PipelineSetup s;
  s.vs = kClipVertex;
  s.fs = kUvFragment;
  s.layout = ClipLayout();
  constexpr int kW = 32;
  Canvas c(kW, 4);
  auto& e = c.Begin();
  e.SetRenderPipelineState(NewPipeline(s));
  const float w0 = 1, w1 = 4;
  // Multiplying x and y by w cancels the later division, so the quad fills the canvas exactly
  // while w still differs from left to right.
  auto vtx = [](float x, float y, float w, float u) { return ClipVertex{x * w, y * w, 0, w, 0, 0, 0, 1, u, 0}; };
  const std::vector<ClipVertex> v = {vtx(-1, -1, w0, 0), vtx(1, -1, w1, 1), vtx(-1, 1, w0, 0),
                                     vtx(-1, 1, w0, 0),  vtx(1, -1, w1, 1), vtx(1, 1, w1, 1)};
  e.SetVertexBytes(v.data(), v.size() * sizeof(ClipVertex), 0);
  e.DrawPrimitives(sg::Primitive::Triangle, 0, 6);
  c.End();
  for (int x = 0; x < kW; ++x) {
    const double t = (x + 0.5) / kW;
    // Interpolates u / w and 1 / w linearly across the screen, then divides. At t = 0.5 this gives
    // 0.125 / 0.625 = 0.2, where plain interpolation would give 0.5.
    const double u = (t / w1) / ((1 - t) / w0 + t / w1);
    EXPECT_NEAR(c.At(x, 1)[0], u * 255.0, 1.0) << "column " << x;
  }
}

TEST(GpuRaster, DerivativesAreScreenSpaceRates) {
  Canvas c(64, 64);
  auto& e = c.Begin();
  e.SetRenderPipelineState(Solid(Blend::Off, kDerivativeFragment));
  DrawQuads(e, {{0, 0, 64, 64, {1, 1, 1, 1}, {0, 0, 0.5f, 1}}}, 64, 64);
  c.End();
  // du/dx = 0.5 / 64 and dv/dy = 1 / 64, scaled by 16 in the shader.
  EXPECT_EQ(c.At(10, 20), (Rgba{32, 64, 0, 255}));
  // At the last pixel the neighbours to the right and below lie outside the target, and the rates
  // must still be the same. In numbers, 16 * 0.5 / 64 = 0.125 is stored as 32, and 16 / 64 = 0.25
  // as 64.
  EXPECT_EQ(c.At(63, 63), (Rgba{32, 64, 0, 255}));
}

TEST(GpuRaster, ScissorIsClampedToTheTarget) {
  struct Case {
    sg::ScissorRect scissor;
    Cells expected;
  };
  // A negative origin cuts the rectangle down and does not shift it: starting at -3, a width of 5
  // ends at column 2 and a height of 4 at row 1. A zero width lets nothing through.
  const std::vector<Case> cases = {{{2, 3, 4, 2}, RectCells(2, 3, 6, 5)},
                                   {{6, 6, 10, 10}, RectCells(6, 6, 8, 8)},
                                   {{-3, -3, 5, 4}, RectCells(0, 0, 2, 1)},
                                   {{2, 2, 0, 4}, {}}};
  BothPaths([&] {
    for (const auto& k : cases) {
      Canvas c(8, 8);
      auto& e = c.Begin();
      e.SetRenderPipelineState(Solid());
      e.SetScissorRect(k.scissor);
      DrawQuads(e, {{0, 0, 8, 8, {1, 0, 0, 1}}}, 8, 8);
      c.End();
      EXPECT_EQ(c.Covered(), k.expected) << k.scissor.x << "," << k.scissor.y << " " << k.scissor.w << "x"
                                         << k.scissor.h;
    }
  });
}

TEST(GpuRaster, LinesAreOnePixelWideAndHalfOpen) {
  struct Case {
    std::vector<std::array<float, 2>> points;
    Cells expected;
  };
  // The pixel whose centre is the end point is left out: the diagonal from 0.5 to 4.5 covers
  // pixels 0 to 3. Drawn from right to left, the last line covers columns 1 to 5, as the first
  // does from left to right.
  const std::vector<Case> cases = {
      {{{1, 2.5f}, {6, 2.5f}}, RectCells(1, 2, 6, 3)},
      {{{3.5f, 1}, {3.5f, 5}}, RectCells(3, 1, 4, 5)},
      {{{0.5f, 0.5f}, {4.5f, 4.5f}}, {{0, 0}, {1, 1}, {2, 2}, {3, 3}}},
      {{{6, 6.5f}, {1, 6.5f}}, RectCells(1, 6, 6, 7)},
  };
  for (const auto& k : cases) {
    Canvas c(8, 8);
    auto& e = c.Begin();
    e.SetRenderPipelineState(Solid());
    DrawTriangles(e, k.points, 8, 8, {1, 0, 0, 1}, sg::Primitive::Line);
    c.End();
    // Both lists are sorted, so the diagonal and the rectangles can be compared without regard to
    // order.
    auto covered = c.Covered();
    std::sort(covered.begin(), covered.end());
    auto expected = k.expected;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(covered, expected);
  }
  // Segments meeting end to end do not both draw the shared pixel.
  Canvas c(8, 8);
  auto& e = c.Begin();
  e.SetRenderPipelineState(Solid(Blend::Additive));
  // Four points make two separate segments, 1 to 4 and 4 to 7. A pixel drawn by both would read 32
  // instead of 16.
  DrawTriangles(e, {{1, 1.5f}, {4, 1.5f}, {4, 1.5f}, {7, 1.5f}}, 8, 8, {16 / 255.0f, 0, 0, 1}, sg::Primitive::Line);
  c.End();
  for (int x = 1; x < 7; ++x) EXPECT_EQ(c.At(x, 1)[0], 16) << x;
}

TEST(GpuRaster, IndexedDrawsReadTheirIndicesSafely) {
  const auto quad = QuadVertices({0, 0, 4, 4, {1, 0, 0, 1}}, 4, 4);
  auto vb = Dev().NewBuffer(quad.data(), quad.size() * sizeof(SpriteVertex), 0);
  const std::vector<uint32_t> idx32 = {0, 1, 2, 2, 1, 3};
  const std::vector<uint16_t> idx16 = {0, 1, 2, 2, 1, 3};
  auto ib32 = Dev().NewBuffer(idx32.data(), idx32.size() * 4, 0);
  auto ib16 = Dev().NewBuffer(idx16.data(), idx16.size() * 2, 0);
  const std::vector<uint16_t> farIdx = {0, 1, 2, 2, 1, 900};  // vertex 900 lies past the buffer: read as zeros
  auto ibFar = Dev().NewBuffer(farIdx.data(), farIdx.size() * 2, 0);
  struct Case {
    const char* what;
    std::function<void(sg::RenderCommandEncoder&)> draw;
    size_t covered;
  };
  // The quad's two triangles cover 6 and 10 of the 16 pixels, the diagonal going to the second. A
  // byte offset of 6 skips three 16-bit indices and leaves the second one, so 10. With vertex 900
  // read as zeros, that corner falls on the screen centre, on the diagonal, so the second triangle
  // has no area and 6 remain. The non-indexed draw starts at vertex 2: vertices 2 and 3 with a
  // zero vertex cover a quarter of the canvas, 4 pixels.
  const std::vector<Case> cases = {
      {"u32", [&](auto& e) { e.DrawIndexedPrimitives(sg::Primitive::Triangle, 6, sg::IndexType::U32, *ib32, 0); }, 16},
      {"u16", [&](auto& e) { e.DrawIndexedPrimitives(sg::Primitive::Triangle, 6, sg::IndexType::U16, *ib16, 0); }, 16},
      {"count past the end",
       [&](auto& e) { e.DrawIndexedPrimitives(sg::Primitive::Triangle, 600, sg::IndexType::U16, *ib16, 0); }, 16},
      {"offset of one triangle",
       [&](auto& e) { e.DrawIndexedPrimitives(sg::Primitive::Triangle, 3, sg::IndexType::U16, *ib16, 6); }, 10},
      {"misaligned offset",
       [&](auto& e) { e.DrawIndexedPrimitives(sg::Primitive::Triangle, 3, sg::IndexType::U32, *ib32, 2); }, 0},
      {"offset past the end",
       [&](auto& e) { e.DrawIndexedPrimitives(sg::Primitive::Triangle, 3, sg::IndexType::U32, *ib32, 400); }, 0},
      {"vertex past the buffer",
       [&](auto& e) { e.DrawIndexedPrimitives(sg::Primitive::Triangle, 6, sg::IndexType::U16, *ibFar, 0); }, 6},
      {"non-indexed past the buffer", [&](auto& e) { e.DrawPrimitives(sg::Primitive::Triangle, 2, 300); }, 4},
  };
  for (const auto& k : cases) {
    Canvas c(4, 4);
    auto& e = c.Begin();
    e.SetRenderPipelineState(Solid());
    // Bound once per canvas, so the cases differ only in the draw call.
    e.SetVertexBuffer(vb, 0, 0);
    k.draw(e);
    c.End();
    EXPECT_EQ(c.Covered().size(), k.covered) << k.what;
  }
}

TEST(GpuRaster, InlineBytesAreCopiedWhenSet) {
  Canvas c(4, 4);
  auto& e = c.Begin();
  e.SetRenderPipelineState(Solid());
  auto v = QuadVertices({0, 0, 2, 4, {1, 0, 0, 1}}, 4, 4);
  const std::vector<uint16_t> idx = {0, 1, 2, 2, 1, 3};
  auto ib = Dev().NewBuffer(idx.data(), 12, 0);
  // If the encoder kept the pointer instead of the bytes, the zeroing below would collapse the
  // quad to a point and nothing would be covered.
  e.SetVertexBytes(v.data(), v.size() * sizeof(SpriteVertex), 0);
  std::memset(v.data(), 0, v.size() * sizeof(SpriteVertex));  // too late to change the draw
  e.DrawIndexedPrimitives(sg::Primitive::Triangle, 6, sg::IndexType::U16, *ib, 0);
  c.End();
  EXPECT_EQ(c.Covered(), RectCells(0, 0, 2, 4));
}

TEST(GpuRaster, IntegerAttributesAndVertexUniforms) {
  struct IntVertex {
    float x, y, z;
    int32_t c[4];
  };
  sg::VertexDescriptor layout;
  layout.attributes[0] = {sg::VertexFormat::Float3, 0, 0};
  // The integers follow the three floats of the position, hence byte 12. Offsets and stride must
  // match IntVertex, and the attribute numbers must match the inputs of the vertex function.
  layout.attributes[3] = {sg::VertexFormat::Int4, 12, 0};
  layout.layouts[0].stride = sizeof(IntVertex);
  PipelineSetup s;
  s.vs = kIntVertex;
  s.layout = layout;
  Canvas c(4, 4);
  auto& e = c.Begin();
  e.SetRenderPipelineState(NewPipeline(s));
  // One triangle reaching out to 3 covers the whole clip square, so the canvas is filled without a
  // diagonal. The integers are the expected channel values themselves.
  const std::vector<IntVertex> v = {{-1, -1, 0, {255, 128, 0, 255}}, {3, -1, 0, {255, 128, 0, 255}},
                                    {-1, 3, 0, {255, 128, 0, 255}}};
  e.SetVertexBytes(v.data(), v.size() * sizeof(IntVertex), 0);
  e.DrawPrimitives(sg::Primitive::Triangle, 0, 3);
  // A matrix at vertex buffer 1 moves a quad of the left half to the right half.
  PipelineSetup m;
  m.vs = kMatrixVertex;
  e.SetRenderPipelineState(NewPipeline(m));
  const glm::mat4 shift = glm::translate(glm::mat4(1.0f), glm::vec3(1.0f, 0.0f, 0.0f));
  e.SetVertexBytes(&shift, sizeof(shift), 1);
  // Columns 0 and 1 of the top row. Adding 1 in clip space is half the canvas width, 2 pixels, so
  // the quad lands on columns 2 and 3; pixel (0, 0) must keep the first draw's colour.
  DrawQuads(e, {{0, 0, 2, 1, {0, 0, 1, 1}}}, 4, 4);
  c.End();
  EXPECT_EQ(c.At(0, 3), (Rgba{255, 128, 0, 255}));
  EXPECT_EQ(c.At(2, 0), (Rgba{0, 0, 255, 255}));
  EXPECT_EQ(c.At(0, 0), (Rgba{255, 128, 0, 255}));
}

TEST(GpuRaster, DrawsNeedAPipelineAndAnOpenEncoder) {
  Canvas c(4, 4);
  auto& e = c.Begin({0, 0, 0, 0});
  DrawQuads(e, {{0, 0, 4, 4, {1, 0, 0, 1}}}, 4, 4);  // no pipeline yet
  e.SetRenderPipelineState(Solid());
  // Ended by hand instead of through the canvas, so that a draw can be tried between the end of
  // encoding and the commit.
  e.EndEncoding();
  DrawQuads(e, {{0, 0, 4, 4, {1, 0, 0, 1}}}, 4, 4);  // after the end
  c.pass.commands->Commit();
  EXPECT_TRUE(c.Covered().empty());
  // Coverage alone would not tell a dropped draw from one that produced no pixels, so the count is
  // checked too.
  EXPECT_EQ(e.Statistics().draws, 0u);
}

// Screen positions snap to the subpixel grid with the inline rounding; it must agree with the library's rounding,
// halves away from zero included, over the whole range positions are clamped to.
TEST(GpuRaster, SnapRoundingMatchesTheLibraryRounding) {
  // The largest double below 0.5. Adding 0.5 to it gives exactly 1.0 in double arithmetic, so
  // rounding by floor(v + 0.5) would return 1 where 0 is right.
  const double halfUlp = std::nextafter(0.5, 0.0);
  const double values[] = {0.0,          -0.0,         0.5,          -0.5,         1.5,         -1.5,
                           2.5,          -2.5,         halfUlp,      -halfUlp,     1.0 - 1e-16, 268435455.5,
                           -268435455.5, 268435456.0,  -268435456.0, 1e-300,      -1e-300,     12345.499999999998,
                           -12345.500000000002};
  for (double v : values) EXPECT_EQ(standin::gpu::detail::RoundHalfAway(v), std::llround(v)) << v;
  // A fixed start value repeats the same sequence on each run. It must not be zero, as the shifts
  // and xors would then yield only zeros.
  uint64_t r = 88172645463325252ull;
  for (int i = 0; i < 100000; ++i) {
    r ^= r << 13, r ^= r >> 7, r ^= r << 17;
    // Random positions in 1/256 pixels of a clamped screen coordinate, and exact halves among them.
    const double v = (static_cast<double>(r % (uint64_t{1} << 40)) / 2048.0 - 268435456.0) *
                     (i % 2 ? 1.0 : 1.0 / 256.0);
    // An exact tie on each round, for both signs: -2.5 must give -3, where floor(v + 0.5) would
    // give -2. Doubles hold such halves exactly at this size.
    const double half = std::floor(v) + 0.5;
    // ASSERT stops at the first mismatch, so a wrong rounding does not print up to 200000
    // failures.
    ASSERT_EQ(standin::gpu::detail::RoundHalfAway(v), std::llround(v)) << v;
    ASSERT_EQ(standin::gpu::detail::RoundHalfAway(half), std::llround(half)) << half;
  }
}
