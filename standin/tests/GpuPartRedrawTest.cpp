// A frame into a drawable that holds a frame differing from it in a few draws redraws only the rows those draws
// reach, and a frame repeated into another drawable copies only the rows in which the two drawables' frames
// differ; either way the texels equal the same frame rasterised in full.
#include <gtest/gtest.h>

#include <functional>

#include "support/GpuTestSupport.h"

using namespace gputest;

namespace {

// The same small scene is drawn repeatedly into layer textures, and each result is compared with a
// rasterisation made with frame reuse switched off. A base frame is altered by one entry of a
// shared change list, then drawn again into a texture that still holds the earlier frame. The pass
// statistics tell which route was taken (redrawn in part, copied, reused or in full), and the
// texel comparison tells whether that route gave the right picture. Both checks are needed, since
// a full redraw would pass on texels alone.
constexpr int kRedrawW = 64;
constexpr int kRedrawH = 64;

// What one frame draws over a full-window background: objects in draw order, each a quad of one pipeline.
enum class Kind { Solid, Sprite, Additive, Premultiplied, Line };

// For a Line the quad's corners (x0, y0) and (x1, y1) are the end points.
struct Object {
  Kind kind;
  Quad quad;
  int texture = 0;  // which of the scene's textures a sprite samples
};

struct RedrawFrame {
  std::array<double, 4> clear{0.1, 0.2, 0.3, 1};
  std::vector<Object> objects;
};

// The change list addresses these objects by index (1 is the button, 4 the glow, 6 the icon), so a
// new object put anywhere but at the end changes what those entries do.
RedrawFrame Lobby() {
  RedrawFrame f;
  f.objects = {
      {Kind::Sprite, {0, 0, kRedrawW, kRedrawH, {1, 1, 1, 1}}, 0},                     // the background, scaled up
      {Kind::Solid, {4, 4, 20, 10, {0.9f, 0.2f, 0.1f, 1}}},                // a button
      {Kind::Solid, {44, 48, 60, 62, {0.1f, 0.9f, 0.4f, 0.6f}}},           // a badge, blended
      {Kind::Premultiplied, {30, 20, 50, 28, {0.2f, 0.3f, 0.1f, 0.5f}}},   // a translucent panel
      {Kind::Additive, {10, 40, 30, 46, {0.3f, 0.1f, 0.2f, 1}}},           // a glow
      {Kind::Line, {2, 54, 60, 57, {0.8f, 0.8f, 0.2f, 1}}},                // a rule
      // Last, so that no other draw is recorded with its texture bound.
      {Kind::Sprite, {24, 6, 40, 14, {1, 1, 1, 0.8f}, {0.1f, 0.2f, 0.9f, 0.7f}}, 1},  // a small icon
  };
  return f;
}

struct RedrawScene {
  std::shared_ptr<sg::RenderPipelineState> solid, sprite, additive, premultiplied;
  std::shared_ptr<sg::Texture> textures[2];
  std::shared_ptr<sg::SamplerState> sampler;

  // The pipelines are built for BGRA8Unorm, the format NewLayer gives its drawables.
  RedrawScene() {
    auto pipeline = [](const char* fs, Blend blend) {
      PipelineSetup s;
      s.fs = fs;
      s.color = ColourAttachment(sg::PixelFormat::BGRA8Unorm, blend);
      return NewPipeline(s);
    };
    solid = pipeline(kColourFragment, Blend::NonPremultiplied);
    sprite = pipeline(kSpriteFragment, Blend::NonPremultiplied);
    additive = pipeline(kColourFragment, Blend::Additive);
    premultiplied = pipeline(kColourFragment, Blend::Premultiplied);
    textures[0] = NewTexture(sg::PixelFormat::RGBA8Unorm, 8, 8, NoiseImage(8, 8, 3, false));
    textures[1] = NewTexture(sg::PixelFormat::RGBA8Unorm, 4, 4, NoiseImage(4, 4, 5));
    sampler = NewSampler(sg::Filter::Linear, sg::Address::ClampToEdge);
  }

  // Objects are drawn strictly in list order, which matters because most of them blend with what
  // lies below. The switch only sets state, and the shared DrawQuads after it draws each kind but
  // Line.
  sg::DrawStatistics Draw(const std::shared_ptr<sg::Texture>& target, const RedrawFrame& f) const {
    Pass p = BeginPass(target, f.clear);
    auto& e = *p.encoder;
    for (const Object& o : f.objects) {
      switch (o.kind) {
        case Kind::Solid: e.SetRenderPipelineState(solid); break;
        case Kind::Sprite:
          e.SetRenderPipelineState(sprite);
          e.SetFragmentTexture(textures[o.texture], 0);
          e.SetFragmentSamplerState(sampler, 0);
          break;
        case Kind::Additive: e.SetRenderPipelineState(additive); break;
        case Kind::Premultiplied: e.SetRenderPipelineState(premultiplied); break;
        case Kind::Line: {
          e.SetRenderPipelineState(solid);
          const Quad& q = o.quad;
          DrawTriangles(e, {{q.x0, q.y0}, {q.x1, q.y1}}, kRedrawW, kRedrawH, q.colour, sg::Primitive::Line);
          // Continues the object loop, past the DrawQuads below; a break would also fill the
          // line's bounding quad.
          continue;
        }
      }
      DrawQuads(e, {o.quad}, kRedrawW, kRedrawH);
    }
    e.EndEncoding();
    p.commands->Commit();
    return e.Statistics();
  }

  // Gives the reference texels. The reuse switch is global, so it goes off just for this draw and
  // is set back to true before returning; a test relying on reuse can call this between its own
  // draws.
  std::vector<uint8_t> Full(const RedrawFrame& f) const {
    sg::SetFrameReuseEnabled(false);
    // The layer and drawable are temporaries that end with this statement; the shared texture
    // lives on and holds no earlier frame of the scene.
    auto target = NewLayer()->NextDrawable()->GetTexture();
    Draw(target, f);
    sg::SetFrameReuseEnabled(true);
    return target->CopyPixels();
  }

  static std::shared_ptr<sg::MetalLayer> NewLayer() {
    auto l = std::make_shared<sg::MetalLayer>();
    l->SetDevice(sg::Device::CreateSystemDefault());
    l->SetPixelFormat(sg::PixelFormat::BGRA8Unorm);
    l->SetDrawableSize({kRedrawW, kRedrawH});
    l->SetAttachedToWindow(true);
    return l;
  }
};

// The change receives the scene as well as the frame, because an upload alters a texture while the
// list of draws stays the same.
struct Change {
  const char* what;
  std::function<void(RedrawScene&, RedrawFrame&)> apply;
  bool inPart;  // expected: only some rows drawn again
};

// Whether a change is expected in part depends on the rows it reaches out of 64. Moving the button
// down by 3 touches its old rows 4 to 9 and new rows 7 to 12, nine in all. Stretching it to y = 60
// touches rows 4 to 59, so a full redraw is expected. So it is for the two distant changes,
// although the button and badge cover only 6 and 14 rows, and for anything that alters the
// background or the clear colour.
const std::vector<Change>& Changes() {
  static const std::vector<Change> changes = {
      {"a moved object", [](auto&, RedrawFrame& f) { f.objects[1].quad.y0 += 3, f.objects[1].quad.y1 += 3; }, true},
      {"an object moved by a fraction of a pixel",
       [](auto&, RedrawFrame& f) { f.objects[6].quad.x0 += 0.3f, f.objects[6].quad.y1 += 0.6f; }, true},
      {"a changed colour", [](auto&, RedrawFrame& f) { f.objects[1].quad.colour = {0.2f, 0.2f, 0.9f, 1}; }, true},
      {"a draw added",
       [](auto&, RedrawFrame& f) {
         // Inserting at index 3 moves the four later draws along by one, and the frame must still
         // count as differing in one draw only.
         f.objects.insert(f.objects.begin() + 3, Object{Kind::Solid, {12, 30, 26, 36, {1, 1, 1, 0.5f}}});
       },
       true},
      {"a draw added last",
       [](auto&, RedrawFrame& f) { f.objects.push_back({Kind::Sprite, {50, 2, 62, 12, {1, 1, 1, 1}}, 1}); }, true},
      {"a draw removed", [](auto&, RedrawFrame& f) { f.objects.erase(f.objects.begin() + 4); }, true},
      {"the first draw removed", [](auto&, RedrawFrame& f) { f.objects.erase(f.objects.begin()); }, false},
      {"a texture upload that only one small draw samples",
       [](RedrawScene& s, auto&) {
         // Replaces texels 1 to 2 in both directions, at 8 bytes a row for two RGBA texels. Only
         // the icon samples this texture, so just its rows are affected.
         const auto px = NoiseImage(2, 2, 11);
         EXPECT_TRUE(s.textures[1]->ReplaceRegion(1, 1, 2, 2, 0, px.data(), 8));
       },
       true},
      {"a texture upload under the whole frame",
       [](RedrawScene& s, auto&) {
         // Just as small an upload, but the background stretches this texture over the whole
         // target, so every row may change.
         const auto px = NoiseImage(2, 2, 13, false);
         EXPECT_TRUE(s.textures[0]->ReplaceRegion(0, 0, 2, 2, 0, px.data(), 8));
       },
       false},
      {"a change under an unchanged translucent draw",
       [](auto&, RedrawFrame& f) { f.objects.insert(f.objects.begin() + 1, Object{Kind::Solid, {34, 22, 44, 26}}); },
       true},
      {"a change over an unchanged draw reaching further rows",
       [](auto&, RedrawFrame& f) { f.objects[4].quad.colour = {0.6f, 0.5f, 0.1f, 1}; }, true},
      {"an additive draw moved", [](auto&, RedrawFrame& f) { f.objects[4].quad.x0 -= 5; }, true},
      {"a premultiplied draw changed",
       [](auto&, RedrawFrame& f) { f.objects[3].quad.colour = {0.4f, 0.1f, 0.1f, 0.6f}; }, true},
      {"a moved line", [](auto&, RedrawFrame& f) { f.objects[5].quad.y1 -= 2; }, true},
      {"a change across most rows", [](auto&, RedrawFrame& f) { f.objects[1].quad.y1 = 60; }, false},
      {"a changed clear colour", [](auto&, RedrawFrame& f) { f.clear = {0.3, 0.2, 0.1, 1}; }, false},
      {"two changes far apart",
       [](auto&, RedrawFrame& f) { f.objects[1].quad.x0 += 1, f.objects[2].quad.x1 -= 1; }, false},
  };
  return changes;
}

}  // namespace

TEST(GpuPartRedraw, AFrameDifferingInAFewDrawsEqualsItsFullRasterisation) {
  for (const Change& c : Changes()) {
    SCOPED_TRACE(c.what);
    RedrawScene scene;
    auto layer = RedrawScene::NewLayer();
    RedrawFrame f = Lobby();
    // A drawable not presented goes back to the mailbox, and the next one is the same texture.
    auto d = layer->NextDrawable();
    const auto texture = d->GetTexture();
    scene.Draw(texture, f);
    d.reset();
    // For the upload entries f itself stays equal to the first frame, so the difference must be
    // noticed through the texture.
    c.apply(scene, f);
    d = layer->NextDrawable();
    // The rest of the test depends on this: another texture would not hold the first frame, and
    // there would be nothing to redraw in part.
    ASSERT_EQ(d->GetTexture(), texture);
    const auto stats = scene.Draw(texture, f);
    EXPECT_EQ(stats.passesRedrawnInPart, c.inPart ? 1u : 0u);
    EXPECT_EQ(stats.passesReused, 0u);
    EXPECT_EQ(texture->CopyPixels(), scene.Full(f));
    // And back to the first frame's draws.
    const RedrawFrame back = Lobby();
    // Only the draws go back; an uploaded texture keeps its new texels, and Full(back) samples the
    // same ones.
    const auto backStats = scene.Draw(texture, back);
    // (After an upload the first frame's draws are those just drawn, and the pass is reused.)
    if (backStats.passesReused == 0) {
      // The reverse change reaches the same rows, with a removed draw now being an added one, so
      // the same expectation holds.
      EXPECT_EQ(backStats.passesRedrawnInPart, c.inPart ? 1u : 0u);
    }
    EXPECT_EQ(texture->CopyPixels(), scene.Full(back));
  }
}

TEST(GpuPartRedraw, AFrameRepeatedIntoADrawableHoldingTheFrameBeforeCopiesOnlyTheRowsThatDiffer) {
  for (const Change& c : Changes()) {
    SCOPED_TRACE(c.what);
    RedrawScene scene;
    auto layer = RedrawScene::NewLayer();
    RedrawFrame f = Lobby();
    auto first = layer->NextDrawable();
    scene.Draw(first->GetTexture(), f);
    auto second = layer->NextDrawable();  // `first` is still held: another texture, given the frame by a copy
    ASSERT_NE(first->GetTexture(), second->GetTexture());
    ASSERT_EQ(scene.Draw(second->GetTexture(), f).passesCopied, 1u);
    c.apply(scene, f);
    // The first texture now has the changed frame while the second still holds the one before, so
    // the next draw can take the differing rows from the first.
    scene.Draw(first->GetTexture(), f);
    const auto stats = scene.Draw(second->GetTexture(), f);
    EXPECT_EQ(stats.passesCopied, 1u);
    // Nothing is rasterised for the second texture; its texels come from the copy alone.
    EXPECT_EQ(stats.draws, 0u);
    if (c.inPart) {
      // Under 32 of the 64 rows. A copy of the whole texture would give the right texels too, so
      // only this count shows that it was limited.
      EXPECT_LT(stats.rowsCopied, static_cast<uint64_t>(kRedrawH / 2));
    }
    // One reference serves both: a mismatch in the first texture points to the redraw, one in the
    // second alone to the copy.
    const auto full = scene.Full(f);
    EXPECT_EQ(second->GetTexture()->CopyPixels(), full);
    EXPECT_EQ(first->GetTexture()->CopyPixels(), full);
  }
}

TEST(GpuPartRedraw, AWriteIntoTheDrawableSinceItsLastFrameMakesAFullRasterisation) {
  struct Case {
    const char* what;
    std::function<void(const std::shared_ptr<sg::Texture>&)> write;
  };
  const Case cases[] = {
      {"a pass that clears the drawable to another colour and draws nothing",
       [](const std::shared_ptr<sg::Texture>& t) {
         // Records no draw, yet replaces every texel.
         Pass p = BeginPass(t, {1, 1, 1, 1});
         p.encoder->EndEncoding();
         p.commands->Commit();
       }},
      {"a pass that loads the drawable and draws over it",
       [](const std::shared_ptr<sg::Texture>& t) {
         Pass p = BeginPass(t, {0, 0, 0, 0}, nullptr, true);
         PipelineSetup s;
         s.color = ColourAttachment(sg::PixelFormat::BGRA8Unorm, Blend::Off);
         p.encoder->SetRenderPipelineState(NewPipeline(s));
         // The square covers rows 30 to 39, well away from the button in rows 4 to 9. Redrawing
         // only the button's rows would leave it on screen.
         DrawQuads(*p.encoder, {{50, 30, 60, 40, {1, 0, 1, 1}}}, kRedrawW, kRedrawH);
         p.encoder->EndEncoding();
         p.commands->Commit();
       }},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    RedrawScene scene;
    auto layer = RedrawScene::NewLayer();
    RedrawFrame f = Lobby();
    auto d = layer->NextDrawable();
    scene.Draw(d->GetTexture(), f);
    k.write(d->GetTexture());
    // The same change as "a changed colour" in the list, which is redrawn in part when nothing was
    // written in between.
    f.objects[1].quad.colour = {0.2f, 0.2f, 0.9f, 1};
    const auto stats = scene.Draw(d->GetTexture(), f);
    EXPECT_EQ(stats.passesRedrawnInPart, 0u);
    EXPECT_EQ(d->GetTexture()->CopyPixels(), scene.Full(f));
  }
}
