// Depth and stencil: compare functions, writes, the viewport depth range, stencil operations and masks, the
// masking pattern the framework's clipping uses, and attachments that are absent.
#include <gtest/gtest.h>

#include <optional>

#include "support/GpuTestSupport.h"

using namespace gputest;

namespace {

constexpr auto kDS = sg::PixelFormat::Depth32Float_Stencil8;

std::shared_ptr<sg::DepthStencilState> DepthState(sg::CompareFunction f, bool write,
                                                  std::optional<sg::StencilDescriptor> front = std::nullopt,
                                                  std::optional<sg::StencilDescriptor> back = std::nullopt) {
  sg::DepthStencilDescriptor d;
  d.depthCompare = f;
  d.depthWrite = write;
  d.front = front;
  // Without separate back rules both faces use the front ones; with neither given, the state has
  // no stencil part.
  d.back = back ? back : front;
  return Dev().NewDepthStencilState(d);
}

sg::StencilDescriptor Stencil(sg::CompareFunction f, sg::StencilOp op, uint32_t writeMask = 0xFF,
                              uint32_t readMask = 0xFF) {
  // The one operation serves for stencil failure, depth failure and pass alike. Mind the order:
  // the descriptor takes the read mask before the write mask, while this helper's parameters come
  // the other way round.
  return {f, op, op, op, readMask, writeMask};
}

// A write mask of 0 makes a pipeline for draws that change the stencil and leave the colour alone.
std::shared_ptr<sg::RenderPipelineState> Pipeline(const char* fs = kColourFragment, uint32_t writeMask = 15) {
  PipelineSetup s;
  s.fs = fs;
  s.color.writeMask = writeMask;
  s.depthStencil = kDS;
  return NewPipeline(s);
}

// Sets every stencil value to v.
void FillStencil(sg::RenderCommandEncoder& e, int w, int h, uint8_t v) {
  // Leaves its pipeline, depth-stencil state and reference value set on the encoder, so a caller
  // has to set its own before the next draw. Depth stays untouched, as its write is off.
  e.SetRenderPipelineState(Pipeline(kColourFragment, 0));
  e.SetDepthStencilState(DepthState(sg::CompareFunction::Always, false,
                                    Stencil(sg::CompareFunction::Always, sg::StencilOp::Replace)));
  e.SetStencilReferenceValue(v);
  DrawQuads(e, {{0, 0, static_cast<float>(w), static_cast<float>(h)}}, w, h);
}

}  // namespace

TEST(GpuDepthStencil, DepthCompareFunctions) {
  using F = sg::CompareFunction;
  struct Case {
    F f;
    float z;
    bool passes;
  };
  // The new depth is the left operand and the stored 0.5 the right one: Less passes for 0.25 and
  // fails for 0.5. The equal cases separate Less from LessEqual.
  const std::vector<Case> cases = {{F::Never, 0.25f, false},       {F::Less, 0.25f, true},
                                   {F::Less, 0.5f, false},         {F::Equal, 0.5f, true},
                                   {F::LessEqual, 0.5f, true},     {F::LessEqual, 0.75f, false},
                                   {F::Greater, 0.75f, true},      {F::NotEqual, 0.5f, false},
                                   {F::GreaterEqual, 0.25f, false}, {F::Always, 0.75f, true}};
  for (const auto& k : cases) {
    // Without depth write a passing draw must still change the colour, and only the depth stays at
    // 0.5.
    for (bool write : {true, false}) {
      Canvas c(4, 4, sg::PixelFormat::RGBA8Unorm, true);
      auto& e = c.Begin();
      e.SetRenderPipelineState(Pipeline());
      // Lays down blue at depth 0.5 whatever was there; the second quad is green, so the colour
      // tells whether the test passed.
      e.SetDepthStencilState(DepthState(F::Always, true));
      DrawQuads(e, {{0, 0, 4, 4, {0, 0, 1, 1}, {0, 0, 1, 1}, 0.5f}}, 4, 4);
      e.SetDepthStencilState(DepthState(k.f, write));
      DrawQuads(e, {{0, 0, 4, 4, {0, 1, 0, 1}, {0, 0, 1, 1}, k.z}}, 4, 4);
      c.End();
      const auto trace = "compare " + std::to_string(static_cast<int>(k.f)) + " z " + std::to_string(k.z) +
                         (write ? " write" : " no write");
      EXPECT_EQ(c.At(1, 1), k.passes ? (Rgba{0, 255, 0, 255}) : (Rgba{0, 0, 255, 255})) << trace;
      // Index 5 is row 1, column 1 of the 4-wide plane, the same pixel as At(1, 1).
      EXPECT_FLOAT_EQ(c.depth->CopyDepth()[5], k.passes && write ? k.z : 0.5f) << trace;
    }
  }
}

TEST(GpuDepthStencil, ViewportDepthRangeAndFragmentDepth) {
  Canvas c(4, 4, sg::PixelFormat::RGBA8Unorm, true);
  auto& e = c.Begin();
  e.SetRenderPipelineState(Pipeline(kDepthFragment));
  e.SetDepthStencilState(DepthState(sg::CompareFunction::Always, true));
  // Window depth is 0.25 + z × 0.5 here: the left quad's 0.5 stays 0.5, and the right quad's 1.0
  // becomes 0.75. The right one proves the scaling, as 0.5 comes out the same with the full range.
  e.SetViewport({0, 0, 4, 4, 0.25, 0.75});
  DrawQuads(e, {{0, 0, 2, 4, {1, 1, 1, 1}, {0, 0, 1, 1}, 0.5f}, {2, 0, 4, 4, {1, 1, 1, 1}, {0, 0, 1, 1}, 1.0f}}, 4, 4);
  e.SetViewport({0, 0, 4, 4, 0, 1});
  // Covers just the bottom row, so the depths of the first draw can still be read in row 0. Index
  // 12 is row 3, column 0.
  DrawQuads(e, {{0, 3, 4, 4, {1, 1, 1, 1}, {0, 0, 1, 1}, 0.2f}}, 4, 4);
  c.End();
  const auto depth = c.depth->CopyDepth();
  EXPECT_FLOAT_EQ(depth[0], 0.5f);
  EXPECT_FLOAT_EQ(depth[3], 0.75f);
  EXPECT_FLOAT_EQ(depth[12], 0.2f);
  // The fragment's depth of 0.2 shows up in red as 0.2 × 255 = 51.
  EXPECT_EQ(c.At(0, 3)[0], 51);  // fragCoord.z is the window depth
}

TEST(GpuDepthStencil, StencilOperationsAndWriteMask) {
  using Op = sg::StencilOp;
  struct Case {
    uint8_t initial, ref;
    Op op;
    uint32_t writeMask;
    uint8_t expected;
  };
  // The clamp and wrap variants differ only at the ends, hence the starts at 255 and 0. Invert
  // flips the bits of 5 to 250. In the masked case the low four bits come from the reference and
  // the high four stay: 0x05 with reference 0xF7 and mask 0x0F gives 0x07.
  const std::vector<Case> cases = {
      {5, 7, Op::Keep, 0xFF, 5},           {5, 7, Op::Zero, 0xFF, 0},           {5, 7, Op::Replace, 0xFF, 7},
      {5, 7, Op::IncrementClamp, 0xFF, 6}, {255, 7, Op::IncrementClamp, 0xFF, 255},
      {5, 7, Op::DecrementClamp, 0xFF, 4}, {0, 7, Op::DecrementClamp, 0xFF, 0},
      {5, 7, Op::Invert, 0xFF, 250},       {255, 7, Op::IncrementWrap, 0xFF, 0},
      {0, 7, Op::DecrementWrap, 0xFF, 255}, {0x05, 0xF7, Op::Replace, 0x0F, 0x07},
  };
  for (const auto& k : cases) {
    Canvas c(2, 2, sg::PixelFormat::RGBA8Unorm, true);
    auto& e = c.Begin();
    FillStencil(e, 2, 2, k.initial);
    // Restores a pipeline and state of this test's own; those of FillStencil are still set.
    e.SetRenderPipelineState(Pipeline());
    e.SetDepthStencilState(DepthState(sg::CompareFunction::Always, false,
                                      Stencil(sg::CompareFunction::Always, k.op, k.writeMask)));
    e.SetStencilReferenceValue(k.ref);
    DrawQuads(e, {{0, 0, 2, 2}}, 2, 2);
    c.End();
    // int{} prints the start value as a number; a uint8_t would go out as a character.
    EXPECT_EQ(c.depth->CopyStencil()[0], k.expected) << "op " << static_cast<int>(k.op) << " from " << int{k.initial};
  }
}

TEST(GpuDepthStencil, StencilCompareUsesTheReadMask) {
  // The mask applies to both sides of the comparison. With 0x0F the stored 0x35 becomes 0x05 and
  // equals the reference, so red is drawn; with 0xFF the two differ and the pixel keeps its clear
  // colour.
  for (uint32_t readMask : {0x0Fu, 0xFFu}) {
    Canvas c(2, 2, sg::PixelFormat::RGBA8Unorm, true);
    auto& e = c.Begin();
    FillStencil(e, 2, 2, 0x35);
    e.SetRenderPipelineState(Pipeline());
    e.SetDepthStencilState(DepthState(sg::CompareFunction::Always, false,
                                      Stencil(sg::CompareFunction::Equal, sg::StencilOp::Keep, 0xFF, readMask)));
    e.SetStencilReferenceValue(0x05);
    DrawQuads(e, {{0, 0, 2, 2, {1, 0, 0, 1}}}, 2, 2);
    c.End();
    EXPECT_EQ(c.At(0, 0)[0], readMask == 0x0F ? 255 : 0) << "read mask " << readMask;
  }
}

TEST(GpuDepthStencil, FailOperationsApplyWhenTheirTestFails) {
  struct Case {
    const char* what;
    sg::CompareFunction depth, stencil;
    sg::StencilDescriptor Make() const {
      // Starts with Keep throughout and puts Replace into the one slot under test, so the
      // reference 9 reaches the plane only if that very operation is chosen.
      sg::StencilDescriptor s{stencil, sg::StencilOp::Keep, sg::StencilOp::Keep, sg::StencilOp::Keep, 0xFF, 0xFF};
      if (stencil == sg::CompareFunction::Never) s.stencilFail = sg::StencilOp::Replace;
      if (depth == sg::CompareFunction::Never) s.depthFail = sg::StencilOp::Replace;
      return s;
    }
  };
  for (const Case& k : {Case{"stencil fails", sg::CompareFunction::Always, sg::CompareFunction::Never},
                        Case{"depth fails", sg::CompareFunction::Never, sg::CompareFunction::Always}}) {
    Canvas c(2, 2, sg::PixelFormat::RGBA8Unorm, true);
    auto& e = c.Begin();
    e.SetRenderPipelineState(Pipeline());
    // Depth write is on, so the depth still being 1.0 afterwards shows that a rejected fragment
    // writes none, even where the depth test alone would pass.
    e.SetDepthStencilState(DepthState(k.depth, true, k.Make()));
    e.SetStencilReferenceValue(9);
    DrawQuads(e, {{0, 0, 2, 2, {1, 0, 0, 1}}}, 2, 2);
    c.End();
    EXPECT_EQ(c.depth->CopyStencil()[0], 9) << k.what;
    EXPECT_EQ(c.At(0, 0)[0], 0) << k.what;
    EXPECT_FLOAT_EQ(c.depth->CopyDepth()[0], 1.0f) << k.what;
  }
}

TEST(GpuDepthStencil, StencilMaskClipsLaterDraws) {
  // The clipping pattern: a mask drawn with stencil replace and a discarding shader (nothing written where it
  // discards), then content drawn where the stencil equals the reference.
  Canvas c(8, 4, sg::PixelFormat::RGBA8Unorm, true);
  auto& e = c.Begin();
  // The mask draw writes no colour. Its left quad has alpha 1 and marks the stencil; its right
  // quad, with alpha 0.25, is discarded, and a discarded fragment must not run the stencil
  // operation either.
  e.SetRenderPipelineState(Pipeline(kDiscardFragment, 0));
  e.SetDepthStencilState(DepthState(sg::CompareFunction::Always, false,
                                    Stencil(sg::CompareFunction::Always, sg::StencilOp::Replace)));
  e.SetStencilReferenceValue(1);
  DrawQuads(e, {{0, 0, 4, 4, {1, 1, 1, 1}}, {4, 0, 8, 4, {1, 1, 1, 0.25f}}}, 8, 4);
  // The reference value 1 is still set from the mask draw, and the content draw compares against
  // it. Keep leaves the mask intact for further draws.
  e.SetRenderPipelineState(Pipeline());
  e.SetDepthStencilState(DepthState(sg::CompareFunction::Always, false,
                                    Stencil(sg::CompareFunction::Equal, sg::StencilOp::Keep)));
  DrawQuads(e, {{0, 0, 8, 4, {0, 1, 0, 1}}}, 8, 4);
  c.End();
  const auto stencil = c.depth->CopyStencil();
  for (int x = 0; x < 8; ++x) {
    // Looks at row 1 of the stencil and, below, row 2 of the colour; the mask is the same in all
    // rows.
    EXPECT_EQ(stencil[8 + x], x < 4 ? 1 : 0) << x;
    EXPECT_EQ(c.At(x, 2), x < 4 ? (Rgba{0, 255, 0, 255}) : (Rgba{0, 0, 0, 0})) << x;
  }
}

TEST(GpuDepthStencil, FrontAndBackFacesUseTheirOwnStencilRules) {
  Canvas c(8, 8, sg::PixelFormat::RGBA8Unorm, true);
  auto& e = c.Begin();
  e.SetRenderPipelineState(Pipeline());
  e.SetFrontFacingWinding(sg::Winding::CCW);
  // Front faces store the reference 9 and back faces add 1 to the cleared 0, so swapped rules
  // would swap the two results.
  e.SetDepthStencilState(DepthState(sg::CompareFunction::Always, false,
                                    Stencil(sg::CompareFunction::Always, sg::StencilOp::Replace),
                                    Stencil(sg::CompareFunction::Always, sg::StencilOp::IncrementClamp)));
  e.SetStencilReferenceValue(9);
  DrawTriangles(e, {{0, 8}, {8, 8}, {0, 0}}, 8, 8);  // counter-clockwise with y up: front
  DrawTriangles(e, {{8, 0}, {8, 8}, {0, 0}}, 8, 8);  // clockwise: back
  c.End();
  const auto stencil = c.depth->CopyStencil();
  // The triangles share the diagonal from (0, 0) to (8, 8). Column 1 of row 7 lies well inside the
  // first and column 7 of row 1 well inside the second, away from that edge.
  EXPECT_EQ(stencil[7 * 8 + 1], 9);
  EXPECT_EQ(stencil[1 * 8 + 7], 1);
}

TEST(GpuDepthStencil, DepthOnlyDrawsStayInsideViewportAndScissor) {
  // A pipeline without fragment function writes depth only, bounded like any draw.
  Canvas c(4, 4, sg::PixelFormat::RGBA8Unorm, true);
  auto& e = c.Begin({0, 0, 1, 1});
  PipelineSetup s;
  s.fs = "";
  s.depthStencil = kDS;
  e.SetRenderPipelineState(NewPipeline(s));
  e.SetDepthStencilState(DepthState(sg::CompareFunction::Always, true));
  // The scissor keeps columns 0 and 1, and the viewport squeezes the full-size quad into rows 0
  // and 1. Depth 0.25 may appear only where the two overlap, and the other pixels keep the cleared
  // 1.0.
  e.SetScissorRect({0, 0, 2, 4});
  e.SetViewport({0, 0, 4, 2, 0, 1});
  DrawQuads(e, {{0, 0, 4, 4, {1, 0, 0, 1}, {0, 0, 1, 1}, 0.25f}}, 4, 4);
  c.End();
  const auto depth = c.depth->CopyDepth();
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 4; ++x) EXPECT_FLOAT_EQ(depth[y * 4 + x], x < 2 && y < 2 ? 0.25f : 1.0f) << x << "," << y;
  }
  // The quad is red, so the blue clear colour shows that the draw wrote no colour.
  EXPECT_EQ(c.At(0, 0), (Rgba{0, 0, 255, 255}));
}

TEST(GpuDepthStencil, StateWithoutAttachmentsHasNoEffect) {
  // The canvas is made without a depth-stencil attachment. Both tests are set to Never, so if
  // either were applied the red quad would be missing.
  Canvas c(2, 2);
  auto& e = c.Begin();
  PipelineSetup s;
  e.SetRenderPipelineState(NewPipeline(s));
  e.SetDepthStencilState(DepthState(sg::CompareFunction::Never, true,
                                    Stencil(sg::CompareFunction::Never, sg::StencilOp::Keep)));
  DrawQuads(e, {{0, 0, 2, 2, {1, 0, 0, 1}}}, 2, 2);
  c.End();
  EXPECT_EQ(c.At(0, 0), (Rgba{255, 0, 0, 255}));
}

// A cleared depth or stencil plane is only written when a draw first tests or writes it. Until then every reader
// sees the cleared value, over whatever earlier passes left there, and a later pass that loads the plane tests
// against it.
TEST(GpuDepthStencil, ClearsHeldBackUntilADrawUsesThePlaneStillHold) {
  using F = sg::CompareFunction;
  constexpr int w = 5, h = 3;
  auto target = NewTarget(sg::PixelFormat::RGBA8Unorm, w, h);
  auto ds = NewDepthStencil(w, h);
  // Colour is loaded, not cleared, in each pass, so a rejected draw leaves the colour of an
  // earlier pass to be seen. Depth and stencil share one texture and one load action; when
  // loading, the two values have no effect.
  auto pass = [&](sg::LoadAction load, double depth, uint32_t stencil) {
    Pass p;
    p.commands = Dev().NewCommandQueue()->NewCommandBuffer();
    sg::RenderPassDescriptor d;
    d.color0 = {target, sg::LoadAction::Load, sg::StoreAction::Store, {}};
    d.depth = {ds, load, sg::StoreAction::Store, depth};
    d.stencil = {ds, load, sg::StoreAction::Store, stencil};
    p.encoder = p.commands->RenderCommandEncoder(d);
    return p;
  };
  const std::vector<Quad> whole = {{0, 0, w, h, {1, 0, 0, 1}, {0, 0, 1, 1}, 0.5f}};
  // Something other than the later clear values in both planes.
  Pass first = pass(sg::LoadAction::Clear, 1.0, 0);
  first.encoder->SetRenderPipelineState(Pipeline());
  first.encoder->SetDepthStencilState(DepthState(F::Always, true, Stencil(F::Always, sg::StencilOp::Replace)));
  first.encoder->SetStencilReferenceValue(7);
  DrawQuads(*first.encoder, whole, w, h);
  first.encoder->EndEncoding();
  // Confirms the starting point: 0.5 and 7 differ from the clear values 0.75 and 3 used next, so a
  // lost clear cannot pass unnoticed.
  ASSERT_EQ(ds->CopyDepth(), std::vector<float>(w * h, 0.5f));
  ASSERT_EQ(ds->CopyStencil(), std::vector<uint8_t>(w * h, 7));

  // Cleared, with a draw that neither tests nor writes either plane.
  Pass second = pass(sg::LoadAction::Clear, 0.75, 3);
  second.encoder->SetRenderPipelineState(Pipeline());
  DrawQuads(*second.encoder, whole, w, h);
  second.encoder->EndEncoding();
  EXPECT_EQ(ds->CopyDepth(), std::vector<float>(w * h, 0.75f));
  EXPECT_EQ(ds->CopyStencil(), std::vector<uint8_t>(w * h, 3));

  // Loaded: the tests see the cleared values.
  struct Case {
    float z;
    uint32_t reference;
    bool passes;
  };
  // Against the cleared 0.75 and 3, the first case fails on depth (0.8 > 0.75) and the second on
  // stencil, with the stale value 7 as its reference. The third passes both; against the stale
  // depth of 0.5 it would fail. It has to come last, because it paints the target green and the
  // failing cases expect the red from before.
  for (const Case& k : {Case{0.8f, 3, false}, Case{0.7f, 7, false}, Case{0.7f, 3, true}}) {
    Pass third = pass(sg::LoadAction::Load, 0, 0);
    third.encoder->SetRenderPipelineState(Pipeline());
    third.encoder->SetDepthStencilState(DepthState(F::LessEqual, false, Stencil(F::Equal, sg::StencilOp::Keep)));
    third.encoder->SetStencilReferenceValue(k.reference);
    DrawQuads(*third.encoder, {{0, 0, w, h, {0, 1, 0, 1}, {0, 0, 1, 1}, k.z}}, w, h);
    third.encoder->EndEncoding();
    EXPECT_EQ(PixelAt(*target, 4, 2), k.passes ? (Rgba{0, 255, 0, 255}) : (Rgba{255, 0, 0, 255}))
        << "z " << k.z << ", reference " << k.reference;
  }
  // The three loading passes wrote no depth, and the 0 handed to them was not used as a clear
  // value.
  EXPECT_EQ(ds->CopyDepth(), std::vector<float>(w * h, 0.75f));
}
