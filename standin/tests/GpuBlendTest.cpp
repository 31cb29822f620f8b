// Blending, write masks and colour formats of the reference pixel path, with hand-computed expectations.
#include <gtest/gtest.h>

#include <glm/vec4.hpp>

#include "support/GpuTestSupport.h"

using namespace gputest;

namespace {

using F = sg::BlendFactor;
using Op = sg::BlendOperation;

// Draws one full quad whose fragment colour is `src` (from a uniform, so the reference path runs) over a target
// cleared to `dst`, and returns the stored pixel as logical RGBA.
Rgba Draw(const sg::ColorAttachmentDescriptor& color, glm::vec4 src, std::array<double, 4> dst,
          sg::PixelFormat format = sg::PixelFormat::RGBA8Unorm) {
  PipelineSetup s;
  s.fs = kUniformFragment;
  s.color = color;
  // Overrides the format in `color`, so that pipeline and canvas agree; callers need not set it.
  s.color.pixelFormat = format;
  Canvas c(2, 2, format);
  auto& e = c.Begin(dst);
  e.SetRenderPipelineState(NewPipeline(s));
  e.SetFragmentBytes(&src, sizeof(src), 0);
  DrawQuads(e, {{0, 0, 2, 2}}, 2, 2);
  c.End();
  return c.At(1, 1);
}

sg::ColorAttachmentDescriptor Blending(F s, F d, F sa, F da, Op rgb = Op::Add, Op alpha = Op::Add) {
  sg::ColorAttachmentDescriptor c;
  c.blendingEnabled = true;
  c.srcRGB = s, c.dstRGB = d, c.srcA = sa, c.dstA = da, c.rgbOp = rgb, c.alphaOp = alpha;
  return c;
}

// The components are multiples of 0.2, which is 51 as a byte, so the clear stores kDst exactly and
// rounding enters only with the blend result.
const glm::vec4 kSrc{0.8f, 0.4f, 0.2f, 0.6f};                // (204, 102, 51, 153)
const std::array<double, 4> kDst{0.2, 0.6, 1.0, 0.4};         // (51, 153, 255, 102)

}  // namespace

TEST(GpuBlend, FactorsAndOperations) {
  struct Case {
    const char* what;
    sg::ColorAttachmentDescriptor color;
    Rgba expected;
  };
  // Expected bytes are source × factor combined with destination × factor, then rounded and
  // clamped. Non-premultiplied red: 204 × 0.6 + 51 × 0.4 = 142.8, stored as 143. Additive blue: 51
  // × 0.6 + 255 saturates at 255. Subtract is source minus destination, so green 102 - 153 stops
  // at 0, and reverse subtract gives 51 there. Min and max carry zero factors on purpose: the
  // results equal the plain inputs only if those operations ignore the factors.
  const std::vector<Case> cases = {
      {"one, zero", Blending(F::One, F::Zero, F::One, F::Zero), {204, 102, 51, 153}},
      {"zero, one", Blending(F::Zero, F::One, F::Zero, F::One), {51, 153, 255, 102}},
      {"non-premultiplied", Blending(F::SourceAlpha, F::OneMinusSourceAlpha, F::SourceAlpha, F::OneMinusSourceAlpha),
       {143, 122, 133, 133}},
      {"premultiplied", Blending(F::One, F::OneMinusSourceAlpha, F::One, F::OneMinusSourceAlpha), {224, 163, 153, 194}},
      {"additive", Blending(F::SourceAlpha, F::One, F::SourceAlpha, F::One), {173, 214, 255, 194}},
      {"multiply", Blending(F::DestinationColor, F::Zero, F::DestinationColor, F::Zero), {41, 61, 51, 61}},
      {"screen", Blending(F::OneMinusDestinationColor, F::One, F::OneMinusDestinationColor, F::One),
       {214, 194, 255, 194}},
      {"destination alpha",
       Blending(F::DestinationAlpha, F::OneMinusDestinationAlpha, F::DestinationAlpha, F::OneMinusDestinationAlpha),
       {112, 133, 173, 122}},
      {"source colour", Blending(F::SourceColor, F::OneMinusSourceColor, F::SourceColor, F::OneMinusSourceColor),
       {173, 133, 214, 133}},
      {"separate alpha", Blending(F::One, F::Zero, F::Zero, F::One), {204, 102, 51, 102}},
      {"subtract", Blending(F::One, F::One, F::One, F::One, Op::Subtract, Op::Subtract), {153, 0, 0, 51}},
      {"reverse subtract", Blending(F::One, F::One, F::One, F::One, Op::ReverseSubtract, Op::ReverseSubtract),
       {0, 51, 204, 0}},
      {"min", Blending(F::Zero, F::Zero, F::Zero, F::Zero, Op::Min, Op::Min), {51, 102, 51, 102}},
      {"max", Blending(F::Zero, F::Zero, F::Zero, F::Zero, Op::Max, Op::Max), {204, 153, 255, 153}},
  };
  for (const auto& k : cases) {
    // The expectation is logical RGBA, so it is the same for both byte orders; a red and blue
    // mix-up in loading, blending or storing fails for one of them.
    for (auto format : {sg::PixelFormat::RGBA8Unorm, sg::PixelFormat::BGRA8Unorm}) {
      EXPECT_EQ(Draw(k.color, kSrc, kDst, format), k.expected) << k.what << " format " << static_cast<int>(format);
    }
  }
}

// Green is the telling channel: clamped to 0, it leaves the destination's 0.5, stored as 128. Red,
// blue and alpha reach 255 with or without the early clamp.
TEST(GpuBlend, FragmentOutputIsClampedBeforeBlending) {
  // With (one, one), an unclamped -1 in green would cancel the destination's 0.5.
  EXPECT_EQ(Draw(Blending(F::One, F::One, F::One, F::One), {2.0f, -1.0f, 0.5f, 1.0f}, {0.5, 0.5, 0.5, 0.5}),
            (Rgba{255, 128, 255, 255}));
}

TEST(GpuBlend, WriteMaskKeepsUnmaskedChannels) {
  namespace M = sg::ColorWriteMask;
  struct Case {
    uint32_t mask;
    Rgba expected;
  };
  // Source (10, 20, 30, 40) and destination (200, 210, 220, 230) share no value, so a channel that
  // is wrongly written, kept or swapped shows up in the result. Red | Alpha checks that bits
  // combine.
  const std::vector<Case> cases = {{M::None, {200, 210, 220, 230}}, {M::Red, {10, 210, 220, 230}},
                                   {M::Green, {200, 20, 220, 230}}, {M::Blue, {200, 210, 30, 230}},
                                   {M::Alpha, {200, 210, 220, 40}}, {M::Red | M::Alpha, {10, 210, 220, 40}},
                                   {M::All, {10, 20, 30, 40}}};
  for (const auto& k : cases) {
    // Mask bits name logical channels, not byte positions: in BGRA the red bit has to reach the
    // third byte.
    for (auto format : {sg::PixelFormat::RGBA8Unorm, sg::PixelFormat::BGRA8Unorm}) {
      sg::ColorAttachmentDescriptor c;
      c.writeMask = k.mask;
      // Dividing bytes by 255 makes them come back unchanged after the store, so the comparison
      // can be exact.
      EXPECT_EQ(Draw(c, glm::vec4{10, 20, 30, 40} / 255.0f, {200 / 255.0, 210 / 255.0, 220 / 255.0, 230 / 255.0},
                     format),
                k.expected)
          << "mask " << k.mask << " format " << static_cast<int>(format);
    }
  }
}

TEST(GpuBlend, FormatsStoreAndLoadTheirChannels) {
  struct Case {
    sg::PixelFormat format;
    std::vector<uint8_t> stored;  // raw bytes of one texel
  };
  // The colour drawn below is (0.2, 0.4, 0.6, 0.8), or bytes 51, 102, 153, 204. BGRA swaps the
  // first and third, R8 keeps just red and A8 just alpha.
  const std::vector<Case> cases = {{sg::PixelFormat::RGBA8Unorm, {51, 102, 153, 204}},
                                   {sg::PixelFormat::BGRA8Unorm, {153, 102, 51, 204}},
                                   {sg::PixelFormat::R8Unorm, {51}},
                                   {sg::PixelFormat::A8Unorm, {204}}};
  for (const auto& k : cases) {
    PipelineSetup s;
    s.fs = kUniformFragment;
    s.color = ColourAttachment(k.format, Blend::Off);
    // One pixel, so the copied data is exactly one texel.
    Canvas c(1, 1, k.format);
    auto& e = c.Begin();
    e.SetRenderPipelineState(NewPipeline(s));
    const glm::vec4 colour{0.2f, 0.4f, 0.6f, 0.8f};
    e.SetFragmentBytes(&colour, sizeof(colour), 0);
    DrawQuads(e, {{0, 0, 1, 1}}, 1, 1);
    c.End();
    // Compares raw bytes, because At answers logical RGBA and would hide a wrong channel order.
    EXPECT_EQ(c.target->CopyPixels(0), k.stored) << "format " << static_cast<int>(k.format);
  }
  // An R8 destination reads alpha 1, so a destination-alpha factor keeps the whole source.
  EXPECT_EQ(Draw(Blending(F::DestinationAlpha, F::Zero, F::DestinationAlpha, F::Zero), kSrc, {0.6, 0, 0, 0},
                 sg::PixelFormat::R8Unorm)[0],
            204);
  // An A8 destination stores alpha only: (one, one) adds the two alphas.
  EXPECT_EQ(Draw(Blending(F::One, F::One, F::One, F::One), kSrc, {0, 0, 0, 0.2}, sg::PixelFormat::A8Unorm)[3], 204);
}

TEST(GpuBlend, ClearColourIsStoredInTheAttachmentFormat) {
  for (auto format : {sg::PixelFormat::RGBA8Unorm, sg::PixelFormat::BGRA8Unorm, sg::PixelFormat::R8Unorm,
                      sg::PixelFormat::A8Unorm}) {
    Canvas c(3, 2, format);
    c.Begin({0.2, 0.4, 0.6, 0.8});
    c.End();
    // Channels a format does not store read back as 0 for colour and 255 for alpha: R8 gives (51,
    // 0, 0, 255), and A8 gives black with its own alpha of 204.
    const Rgba expected = format == sg::PixelFormat::R8Unorm   ? Rgba{51, 0, 0, 255}
                          : format == sg::PixelFormat::A8Unorm ? Rgba{0, 0, 0, 204}
                                                               : Rgba{51, 102, 153, 204};
    // The last pixel of a target that is not square: a clear that covers too little, or swaps
    // width and height, misses it.
    EXPECT_EQ(c.At(2, 1), expected) << "format " << static_cast<int>(format);
  }
}
