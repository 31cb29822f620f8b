// Frames into a layer's drawables that repeat the work that made the drawable's texels are not rasterised again;
// any difference in the work, its inputs or the drawable makes a full rasterisation, whose pixels equal those of
// the same frame drawn with reuse off.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <utility>

#include "support/GpuTestSupport.h"

using namespace gputest;

namespace {

using Matrix = std::array<float, 16>;
constexpr Matrix kIdentity = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

// What one frame draws: a clear, then a textured quad through a matrix uniform.
struct ReuseFrame {
  std::array<double, 4> clear{0.1, 0.2, 0.3, 1};
  sg::Viewport viewport{0, 0, 24, 16, 0, 1};
  float quadX = 4;
  Matrix matrix = kIdentity;
};

struct ReuseScene {
  std::shared_ptr<sg::RenderPipelineState> pipeline;
  std::shared_ptr<sg::Texture> texture;
  std::shared_ptr<sg::SamplerState> sampler;
  // When set, draws the frame's geometry in place of the quad at quadX.
  std::function<void(sg::RenderCommandEncoder&)> geometry;

  ReuseScene() {
    PipelineSetup s;
    s.vs = kMatrixVertex;
    s.fs = kSpriteFragment;
    s.color = ColourAttachment(sg::PixelFormat::BGRA8Unorm, Blend::NonPremultiplied);
    pipeline = NewPipeline(s);
    texture = NewTexture(sg::PixelFormat::RGBA8Unorm, 4, 4, NoiseImage(4, 4, 7));
    sampler = NewSampler(sg::Filter::Linear, sg::Address::ClampToEdge);
  }

  // Draws the frame into the target; the pass's statistics.
  sg::DrawStatistics Draw(const std::shared_ptr<sg::Texture>& target, const ReuseFrame& f) const {
    Pass p = BeginPass(target, f.clear);
    auto& e = *p.encoder;
    e.SetRenderPipelineState(pipeline);
    e.SetViewport(f.viewport);
    e.SetVertexBytes(f.matrix.data(), sizeof(Matrix), 1);
    e.SetFragmentTexture(texture, 0);
    e.SetFragmentSamplerState(sampler, 0);
    if (geometry) {
      geometry(e);
    } else {
      DrawQuads(e, {{f.quadX, 2, f.quadX + 12, 13, {1, 0.9f, 0.8f, 0.7f}}}, target->Width(), target->Height());
    }
    e.EndEncoding();
    p.commands->Commit();
    return e.Statistics();
  }

  // The same frame rasterised in full into a new drawable of the given size.
  std::vector<uint8_t> Full(const ReuseFrame& f, standin::Size size) const {
    sg::SetFrameReuseEnabled(false);
    auto layer = NewLayer(size);
    auto d = layer->NextDrawable();
    Draw(d->GetTexture(), f);
    sg::SetFrameReuseEnabled(true);
    return d->GetTexture()->CopyPixels();
  }

  static std::shared_ptr<sg::MetalLayer> NewLayer(standin::Size size) {
    auto l = std::make_shared<sg::MetalLayer>();
    l->SetDevice(sg::Device::CreateSystemDefault());
    l->SetPixelFormat(sg::PixelFormat::BGRA8Unorm);
    l->SetDrawableSize(size);
    l->SetAttachedToWindow(true);
    return l;
  }
};

}  // namespace

TEST(GpuFrameReuse, OnlyAnUnchangedFrameOnTheSameDrawableIsReused) {
  struct Case {
    const char* what;
    // Changes the next frame or its inputs; answers whether the frame still equals the last.
    std::function<bool(ReuseScene&, ReuseFrame&, sg::MetalLayer&)> change;
  };
  const std::vector<Case> cases = {
      {"nothing", [](auto&, auto&, auto&) { return true; }},
      {"a texture upload",
       [](ReuseScene& s, auto&, auto&) {
         const auto px = NoiseImage(2, 2, 9);
         EXPECT_TRUE(s.texture->ReplaceRegion(1, 1, 2, 2, 0, px.data(), 8));
         return false;
       }},
      {"the same texels uploaded again",
       [](ReuseScene& s, auto&, auto&) {
         const auto px = s.texture->CopyPixels();
         EXPECT_TRUE(s.texture->ReplaceRegion(0, 0, 4, 4, 0, px.data(), 16));
         return false;
       }},
      {"a uniform change", [](auto&, ReuseFrame& f, auto&) { f.matrix[0] = 0.5f; return false; }},
      {"a resize", [](auto&, auto&, sg::MetalLayer& l) { l.SetDrawableSize({20, 16}); return false; }},
      {"a moved object", [](auto&, ReuseFrame& f, auto&) { f.quadX += 3; return false; }},
      {"a changed viewport", [](auto&, ReuseFrame& f, auto&) { f.viewport = {2, 1, 20, 14, 0, 1}; return false; }},
      {"a cleared colour", [](auto&, ReuseFrame& f, auto&) { f.clear = {0.4, 0.2, 0.3, 1}; return false; }},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    ReuseScene scene;
    auto layer = ReuseScene::NewLayer({24, 16});
    ReuseFrame f;
    // A drawable not presented goes back to the mailbox, and the next one is the same texture.
    auto d = layer->NextDrawable();
    const auto first = scene.Draw(d->GetTexture(), f);
    EXPECT_EQ(first.passesReused, 0u) << "a new drawable is rasterised";
    const auto texture = d->GetTexture();
    d.reset();
    const bool same = k.change(scene, f, *layer);
    d = layer->NextDrawable();
    ASSERT_TRUE(d);
    const auto stats = scene.Draw(d->GetTexture(), f);
    EXPECT_EQ(stats.passesReused, same ? 1u : 0u);
    EXPECT_EQ(stats.draws, same ? 0u : 1u);
    if (same) {
      EXPECT_EQ(d->GetTexture(), texture);
    }
    const auto size = layer->DrawableSize();
    EXPECT_EQ(d->GetTexture()->CopyPixels(), scene.Full(f, size));
  }
}

TEST(GpuFrameReuse, AFrameFromAKeptVertexBufferIsReusedOnlyWhileItsBytesAreUnchanged) {
  struct Case {
    const char* what;
    size_t offset;      // where the vertices start in the buffer
    bool earlyPointer;  // a writable pointer was taken before the first frame, and is written through later
    // Changes the buffer after the first frame; answers whether the next frame still equals the first.
    std::function<bool(std::shared_ptr<sg::Buffer>&, std::byte*, size_t)> change;
  };
  const auto bytesOf = [](std::shared_ptr<sg::Buffer>& b, std::byte* early) {
    return early ? early : static_cast<std::byte*>(b->Contents());
  };
  const auto flipLowByte = [&](std::shared_ptr<sg::Buffer>& b, std::byte* early, size_t at) {
    bytesOf(b, early)[at] ^= std::byte{1};
    return false;
  };
  const std::vector<Case> cases = {
      {"nothing", 0, false, [](auto&, auto*, size_t) { return true; }},
      {"nothing, a pointer taken", 0, true, [](auto&, auto*, size_t) { return true; }},
      {"one byte of a position", 0, false, [&](auto& b, auto* e, size_t off) { return flipLowByte(b, e, off); }},
      {"one byte, through the early pointer", 0, true,
       [&](auto& b, auto* e, size_t off) { return flipLowByte(b, e, off); }},
      {"a colour", 0, false,
       [&](std::shared_ptr<sg::Buffer>& b, std::byte* e, size_t off) {
         const float red = 0.25f;
         std::memcpy(bytesOf(b, e) + off + 3 * sizeof(float), &red, sizeof red);
         return false;
       }},
      {"the same bytes in a new buffer", 0, false,
       [](std::shared_ptr<sg::Buffer>& b, auto*, size_t) {
         b = Dev().NewBuffer(std::as_const(*b).Contents(), b->Length(), 0);
         return true;
       }},
      {"one byte past an offset", 40, false, [&](auto& b, auto* e, size_t off) { return flipLowByte(b, e, off); }},
      {"one byte before the offset, never read", 40, false,
       [&](auto& b, auto* e, size_t) { return !flipLowByte(b, e, 0); }},
  };
  const auto vertices = QuadVertices({4, 2, 16, 13, {1, 0.9f, 0.8f, 0.7f}}, 24, 16);
  const uint16_t indices[6] = {0, 1, 2, 2, 1, 3};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    std::vector<std::byte> bytes(k.offset + vertices.size() * sizeof(SpriteVertex), std::byte{0x5a});
    std::memcpy(bytes.data() + k.offset, vertices.data(), vertices.size() * sizeof(SpriteVertex));
    auto vb = Dev().NewBuffer(bytes.data(), bytes.size(), 0);
    auto ib = Dev().NewBuffer(indices, sizeof indices, 0);
    std::byte* early = k.earlyPointer ? static_cast<std::byte*>(vb->Contents()) : nullptr;
    ReuseScene scene;
    scene.geometry = [&](sg::RenderCommandEncoder& e) {
      e.SetVertexBuffer(vb, k.offset, 0);
      e.DrawIndexedPrimitives(sg::Primitive::Triangle, 6, sg::IndexType::U16, *ib, 0);
    };
    auto layer = ReuseScene::NewLayer({24, 16});
    ReuseFrame f;
    auto d = layer->NextDrawable();
    EXPECT_EQ(scene.Draw(d->GetTexture(), f).passesReused, 0u);
    d.reset();
    d = layer->NextDrawable();
    EXPECT_EQ(scene.Draw(d->GetTexture(), f).passesReused, 1u) << "the unchanged buffer repeats the frame";
    d.reset();
    const bool same = k.change(vb, early, k.offset);
    d = layer->NextDrawable();
    const auto stats = scene.Draw(d->GetTexture(), f);
    EXPECT_EQ(stats.passesReused, same ? 1u : 0u);
    EXPECT_EQ(stats.draws, same ? 0u : 1u);
    EXPECT_EQ(d->GetTexture()->CopyPixels(), scene.Full(f, {24, 16}));
  }
}

TEST(GpuFrameReuse, ANewDrawableIsRasterised) {
  ReuseScene scene;
  auto layer = ReuseScene::NewLayer({24, 16});
  ReuseFrame f;
  auto a = layer->NextDrawable();
  scene.Draw(a->GetTexture(), f);
  auto b = layer->NextDrawable();  // `a` is still held: another texture
  ASSERT_NE(a->GetTexture(), b->GetTexture());
  const auto stats = scene.Draw(b->GetTexture(), f);
  EXPECT_EQ(stats.passesReused, 0u);
  EXPECT_EQ(b->GetTexture()->CopyPixels(), scene.Full(f, {24, 16}));
  // Both now hold the frame's texels, under the same key.
  EXPECT_EQ(a->GetTexture()->ContentKey(), b->GetTexture()->ContentKey());
  EXPECT_EQ(scene.Draw(a->GetTexture(), f).passesReused, 1u);
}

TEST(GpuFrameReuse, AFrameRepeatedIntoAnotherDrawableOfTheLayerIsCopiedFromTheOneHoldingIt) {
  struct Case {
    const char* what;
    bool sameFrame;       // the second frame repeats the first
    bool sameLayer;       // the first frame went into a drawable of the second's layer
    bool reuse;           // frame reuse on for the second frame
    bool copied;          // expected: the second frame's texels copied, nothing drawn
  };
  const Case cases[] = {
      {"the same frame, the same layer", true, true, true, true},
      {"a moved object", false, true, true, false},
      {"the same frame in another layer", true, false, true, false},
      {"reuse off", true, true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ReuseScene scene;
    auto layer = ReuseScene::NewLayer({24, 16});
    auto other = ReuseScene::NewLayer({24, 16});
    ReuseFrame f;
    auto first = (c.sameLayer ? layer : other)->NextDrawable();  // held, so the next is another texture
    scene.Draw(first->GetTexture(), f);
    if (!c.sameFrame) f.quadX += 2;
    auto second = layer->NextDrawable();
    ASSERT_TRUE(second);
    ASSERT_NE(first->GetTexture(), second->GetTexture());
    sg::SetFrameReuseEnabled(c.reuse);
    const auto stats = scene.Draw(second->GetTexture(), f);
    sg::SetFrameReuseEnabled(true);
    EXPECT_EQ(stats.passesCopied, c.copied ? 1u : 0u);
    EXPECT_EQ(stats.passesReused, 0u);
    EXPECT_EQ(stats.draws, c.copied ? 0u : 1u);
    EXPECT_EQ(second->GetTexture()->CopyPixels(), scene.Full(f, {24, 16}));
    if (c.reuse) {
      EXPECT_EQ(scene.Draw(second->GetTexture(), f).passesReused, 1u) << "the drawable holds the frame's key";
    }
  }
}

TEST(GpuFrameReuse, ACopiedFrameDrawnOverAClearedDrawableShowsNoTraceOfTheClear) {
  // The drawable was last cleared to another colour with no draw reaching its rows (the clear still pending):
  // the copy replaces every row, and nothing later writes the old clear over it.
  ReuseScene scene;
  auto layer = ReuseScene::NewLayer({24, 16});
  ReuseFrame f;
  auto held = layer->NextDrawable();
  scene.Draw(held->GetTexture(), f);
  auto target = layer->NextDrawable();
  {
    Pass p = BeginPass(target->GetTexture(), {1, 1, 1, 1});
    p.encoder->EndEncoding();
    p.commands->Commit();
  }
  const auto stats = scene.Draw(target->GetTexture(), f);
  EXPECT_EQ(stats.passesCopied, 1u);
  EXPECT_EQ(target->GetTexture()->CopyPixels(), scene.Full(f, {24, 16}));
}

TEST(GpuFrameReuse, PlainTargetsAndForcedFullFramesAlwaysRasterise) {
  ReuseScene scene;
  ReuseFrame f;
  auto target = NewTarget(sg::PixelFormat::BGRA8Unorm, 24, 16);
  scene.Draw(target, f);
  EXPECT_EQ(scene.Draw(target, f).passesReused, 0u) << "only drawables keep frames";
  auto layer = ReuseScene::NewLayer({24, 16});
  auto d = layer->NextDrawable();
  scene.Draw(d->GetTexture(), f);
  sg::SetFrameReuseEnabled(false);
  const auto forced = scene.Draw(d->GetTexture(), f);
  sg::SetFrameReuseEnabled(true);
  EXPECT_EQ(forced.passesReused, 0u);
  EXPECT_EQ(forced.draws, 1u);
}

TEST(GpuFrameReuse, WorkIsRunBeforeAnythingOnTheThreadTouchesItsTextures) {
  // Texels read back, or overwritten, while the pass is still open see each draw as if it had run at once.
  ReuseScene scene;
  auto target = NewTarget(sg::PixelFormat::BGRA8Unorm, 8, 8);
  Pass p = BeginPass(target, {1, 0, 0, 1});
  EXPECT_EQ(PixelAt(*target, 3, 3), (Rgba{255, 0, 0, 255})) << "the clear is seen";
  p.encoder->SetRenderPipelineState(NewPipeline({}));
  DrawQuads(*p.encoder, {{0, 0, 8, 8, {0, 1, 0, 1}}}, 8, 8);
  EXPECT_EQ(PixelAt(*target, 3, 3), (Rgba{0, 255, 0, 255})) << "the draw is seen";
  // A texture sampled by a recorded draw and then overwritten: the draw samples the texels it was recorded with.
  PipelineSetup sprite;
  sprite.fs = kSpriteFragment;
  p.encoder->SetRenderPipelineState(NewPipeline(sprite));
  auto white = NewTexture(sg::PixelFormat::RGBA8Unorm, 1, 1, {255, 255, 255, 255});
  p.encoder->SetFragmentTexture(white, 0);
  p.encoder->SetFragmentSamplerState(scene.sampler, 0);
  DrawQuads(*p.encoder, {{0, 0, 4, 8, {0, 0, 1, 1}}}, 8, 8);
  const uint8_t black[4] = {0, 0, 0, 255};
  ASSERT_TRUE(white->ReplaceRegion(0, 0, 1, 1, 0, black, 4));
  DrawQuads(*p.encoder, {{4, 0, 8, 8, {0, 0, 1, 1}}}, 8, 8);
  p.encoder->EndEncoding();
  EXPECT_EQ(PixelAt(*target, 1, 3), (Rgba{0, 0, 255, 255}));
  EXPECT_EQ(PixelAt(*target, 6, 3), (Rgba{0, 0, 0, 255}));
}
