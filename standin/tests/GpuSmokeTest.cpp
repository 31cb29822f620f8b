#include <gtest/gtest.h>

#include "support/GpuTestSupport.h"

using namespace gputest;

TEST(GpuSmoke, ClearsAndDrawsAQuad) {
  auto target = NewTarget(sg::PixelFormat::RGBA8Unorm, 8, 8);
  auto pipe = NewPipeline({});
  ASSERT_TRUE(pipe);
  auto pass = BeginPass(target, {0, 0, 1, 1});
  pass.encoder->SetRenderPipelineState(pipe);
  DrawQuads(*pass.encoder, {{2, 2, 6, 6, {1, 0, 0, 1}}}, 8, 8);
  pass.encoder->EndEncoding();
  pass.commands->Commit();
  EXPECT_EQ(PixelAt(*target, 0, 0), (Rgba{0, 0, 255, 255}));
  EXPECT_EQ(PixelAt(*target, 2, 2), (Rgba{255, 0, 0, 255}));
  EXPECT_EQ(PixelAt(*target, 5, 5), (Rgba{255, 0, 0, 255}));
  EXPECT_EQ(PixelAt(*target, 6, 6), (Rgba{0, 0, 255, 255}));
}
