// Texture sampling: texel centres, nearest and linear filtering, addressing, level of detail and mipmap filters,
// generated mipmaps, format read conventions, and reads that must not go outside the texture.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include <glm/common.hpp>

#include "support/GpuTestSupport.h"

using namespace gputest;
namespace sh = standin::shader;

namespace {

// One row of grey texels with the given values (alpha 255).
std::shared_ptr<sg::Texture> GreyRow(const std::vector<uint8_t>& values) {
  std::vector<uint8_t> px;
  for (uint8_t v : values) px.insert(px.end(), {v, v, v, 255});
  return NewTexture(sg::PixelFormat::RGBA8Unorm, static_cast<int>(values.size()), 1, px);
}

float Red(const std::shared_ptr<sg::Texture>& t, const std::shared_ptr<sg::SamplerState>& s, float u,
          glm::vec2 ddx = {}, glm::vec2 ddy = {}) {
  return sh::Sample(t.get(), s.get(), {u, 0.5f}, ddx, ddy).r * 255.0f;
}

}  // namespace

TEST(GpuSampling, TexelCentresAndFilters) {
  auto t = GreyRow({0, 255});
  auto nearest = NewSampler(sg::Filter::Nearest, sg::Address::ClampToEdge);
  auto linear = NewSampler(sg::Filter::Linear, sg::Address::ClampToEdge);
  struct Case {
    std::shared_ptr<sg::SamplerState> s;
    float u, expected;
  };
  const std::vector<Case> cases = {{nearest, 0.25f, 0},    {nearest, 0.49f, 0},      {nearest, 0.5f, 255},
                                   {linear, 0.25f, 0},     {linear, 0.75f, 255},     {linear, 0.5f, 127.5f},
                                   {linear, 0.375f, 63.75f}, {linear, 0.0f, 0},      {linear, 1.0f, 255}};
  for (const auto& k : cases) EXPECT_NEAR(Red(t, k.s, k.u), k.expected, 0.01f) << "u " << k.u;
}

TEST(GpuSampling, ClampAndRepeatAddressing) {
  auto t = GreyRow({0, 100, 200});
  auto clampN = NewSampler(sg::Filter::Nearest, sg::Address::ClampToEdge);
  auto repeatN = NewSampler(sg::Filter::Nearest, sg::Address::Repeat);
  auto clampL = NewSampler(sg::Filter::Linear, sg::Address::ClampToEdge);
  auto repeatL = NewSampler(sg::Filter::Linear, sg::Address::Repeat);
  EXPECT_NEAR(Red(t, clampN, 1.2f), 200, 0.01f);
  EXPECT_NEAR(Red(t, repeatN, 1.2f), 0, 0.01f);
  EXPECT_NEAR(Red(t, repeatN, -0.2f), 200, 0.01f);
  EXPECT_NEAR(Red(t, clampL, 0.0f), 0, 0.01f);
  EXPECT_NEAR(Red(t, repeatL, 0.0f), 100, 0.01f);  // halfway between the last and the first texel
  EXPECT_NEAR(Red(t, repeatL, 7.0f), 100, 0.01f);
}

TEST(GpuSampling, FormatsReadByConvention) {
  auto r8 = NewTexture(sg::PixelFormat::R8Unorm, 1, 1, {51});
  auto a8 = NewTexture(sg::PixelFormat::A8Unorm, 1, 1, {51});
  auto bgra = NewTexture(sg::PixelFormat::BGRA8Unorm, 1, 1, {10, 20, 30, 40});
  auto v = [](const std::shared_ptr<sg::Texture>& t) { return sh::Sample(t.get(), nullptr, {0.5f, 0.5f}) * 255.0f; };
  EXPECT_EQ(glm::round(v(r8)), glm::vec4(51, 0, 0, 255));
  EXPECT_EQ(glm::round(v(a8)), glm::vec4(0, 0, 0, 51));
  EXPECT_EQ(glm::round(v(bgra)), glm::vec4(30, 20, 10, 40));
  EXPECT_EQ(sh::Sample(nullptr, nullptr, {0.5f, 0.5f}), glm::vec4(0, 0, 0, 0));
}

TEST(GpuSampling, LevelOfDetailChoosesMipLevels) {
  // Three levels of a 4x4 texture filled with 0, 100 and 200.
  auto t = NewTexture(sg::PixelFormat::RGBA8Unorm, 4, 4, std::vector<uint8_t>(64, 0), 3);
  for (int level = 1; level < 3; ++level) {
    const int s = 4 >> level;
    std::vector<uint8_t> px(static_cast<size_t>(s) * s * 4, static_cast<uint8_t>(100 * level));
    ASSERT_TRUE(t->ReplaceRegion(0, 0, s, s, level, px.data(), static_cast<size_t>(s) * 4));
  }
  auto none = NewSampler(sg::Filter::Nearest, sg::Address::ClampToEdge, sg::MipFilter::None);
  auto nearest = NewSampler(sg::Filter::Nearest, sg::Address::ClampToEdge, sg::MipFilter::Nearest);
  auto linear = NewSampler(sg::Filter::Nearest, sg::Address::ClampToEdge, sg::MipFilter::Linear);
  // A gradient of g texels per pixel (in u, on a 4-texel texture) is a level of detail of log2(g).
  auto grad = [](float lod) { return glm::vec2{std::exp2(lod) / 4.0f, 0.0f}; };
  struct Case {
    std::shared_ptr<sg::SamplerState> s;
    float lod, expected;
  };
  const std::vector<Case> cases = {{none, 1.0f, 0},      {nearest, 0.4f, 0},   {nearest, 0.6f, 100},
                                   {nearest, 1.6f, 200}, {nearest, 5.0f, 200}, {linear, 0.5f, 50},
                                   {linear, 1.25f, 125}, {linear, -2.0f, 0},   {linear, 9.0f, 200}};
  for (const auto& k : cases) EXPECT_NEAR(Red(t, k.s, 0.3f, grad(k.lod)), k.expected, 0.05f) << "lod " << k.lod;
  EXPECT_NEAR(Red(t, linear, 0.3f), 0, 0.01f);  // no gradient: level 0
}

TEST(GpuSampling, MinificationAndMagnificationFiltersFollowTheLevelOfDetail) {
  auto t = GreyRow({0, 255});
  sg::SamplerDescriptor d;
  d.min = sg::Filter::Linear;
  d.mag = sg::Filter::Nearest;
  auto s = Dev().NewSamplerState(d);
  EXPECT_NEAR(Red(t, s, 0.5f, {0.25f, 0}), 255, 0.01f);   // half a texel per pixel: magnified, nearest
  EXPECT_NEAR(Red(t, s, 0.5f, {1.0f, 0}), 127.5f, 0.01f); // two texels per pixel: minified, linear
}

TEST(GpuSampling, UnnormalisedCoordinatesAreTexels) {
  auto t = GreyRow({0, 100, 200});
  sg::SamplerDescriptor d;
  d.normalized = false;
  auto s = Dev().NewSamplerState(d);
  EXPECT_NEAR(sh::Sample(t.get(), s.get(), {2.5f, 0.5f}).r * 255.0f, 200, 0.01f);
}

TEST(GpuSampling, GeneratedMipmapsAreBoxFiltered) {
  auto generate = [](sg::Texture& t) {
    auto cb = Dev().NewCommandQueue()->NewCommandBuffer();
    auto blit = cb->BlitCommandEncoder();
    blit->GenerateMipmaps(t);
    blit->EndEncoding();
    cb->Commit();
  };
  // 4x2 texture: level 1 (2x1) averages 2x2 blocks, level 2 (1x1) averages level 1.
  std::vector<uint8_t> px;
  for (uint8_t v : {0, 40, 100, 200, 20, 60, 120, 220}) px.insert(px.end(), {v, 0, 0, 255});
  auto t = NewTexture(sg::PixelFormat::RGBA8Unorm, 4, 2, px, 3);
  generate(*t);
  EXPECT_EQ(t->CopyPixels(0), px);
  EXPECT_EQ(t->CopyPixels(1), (std::vector<uint8_t>{30, 0, 0, 255, 160, 0, 0, 255}));
  EXPECT_EQ(t->CopyPixels(2), (std::vector<uint8_t>{95, 0, 0, 255}));
  // A single row is its own second row.
  auto row = NewTexture(sg::PixelFormat::R8Unorm, 3, 1, {10, 20, 90}, 2);
  generate(*row);
  EXPECT_EQ(row->CopyPixels(1), (std::vector<uint8_t>{15}));
}

TEST(GpuSampling, ReadsStayInsideTheTexture) {
  auto t = GreyRow({10, 20});
  EXPECT_EQ(sh::Read(t.get(), {1, 0}).r * 255.0f, 20.0f);
  EXPECT_EQ(sh::Read(t.get(), {2, 0}), glm::vec4(0));
  EXPECT_EQ(sh::Read(t.get(), {-1, 0}), glm::vec4(0));
  EXPECT_EQ(sh::Read(t.get(), {0, 0}, 1), glm::vec4(0));
  EXPECT_EQ(sh::Read(nullptr, {0, 0}), glm::vec4(0));
  EXPECT_EQ(sh::SizeOf(t.get()), glm::ivec2(2, 1));
  EXPECT_EQ(sh::SizeOf(nullptr), glm::ivec2(0, 0));
  // Coordinates far outside, infinite or not a number still read a texel of the texture.
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  for (auto address : {sg::Address::ClampToEdge, sg::Address::Repeat}) {
    for (auto filter : {sg::Filter::Nearest, sg::Filter::Linear}) {
      auto s = NewSampler(filter, address, sg::MipFilter::Linear);
      for (glm::vec2 uv : {glm::vec2{1e30f, -1e30f}, glm::vec2{inf, -inf}, glm::vec2{nan, nan}}) {
        const glm::vec4 v = sh::Sample(t.get(), s.get(), uv, {nan, inf}, {1e30f, 0});
        EXPECT_TRUE(v.r >= 0.0f && v.r <= 1.0f) << uv.x;
      }
    }
  }
}
