// The drawing layer: when it gives drawables, its three-texture mailbox, presentation through command buffers, and
// latching on the presenting side.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>

#include "support/GpuTestSupport.h"

using namespace gputest;

namespace {

// Each test starts from a layer that has what it needs to lend a drawable (a device, a BGRA8
// format, a size, a window), so a single change can be tested alone. A frame goes from
// NextDrawable through a command buffer's PresentDrawable and Commit, which gives it a serial, and
// then to LatchPendingFrame, which makes it the displayed one. Textures go round between the lent,
// pending and displayed states, so holding or dropping a drawable decides what the next call can
// return.
std::shared_ptr<sg::MetalLayer> NewLayer(standin::Size size = {4, 3}) {
  auto l = std::make_shared<sg::MetalLayer>();
  l->SetDevice(sg::Device::CreateSystemDefault());
  l->SetPixelFormat(sg::PixelFormat::BGRA8Unorm);
  l->SetDrawableSize(size);
  l->SetAttachedToWindow(true);
  return l;
}

// Clears the drawable to a colour and presents it through a committed command buffer.
void PresentColour(const std::shared_ptr<sg::Drawable>& d, std::array<double, 4> colour) {
  // The present must be recorded before Commit to take effect, and the wait lets a caller read the
  // texels straight afterwards.
  auto cb = Dev().NewCommandQueue()->NewCommandBuffer();
  sg::RenderPassDescriptor pass;
  pass.color0 = {d->GetTexture(), sg::LoadAction::Clear, sg::StoreAction::Store, colour};
  cb->RenderCommandEncoder(pass)->EndEncoding();
  cb->PresentDrawable(d);
  cb->Commit();
  cb->WaitUntilCompleted();
}

}  // namespace

TEST(GpuLayer, GivesNoDrawableUntilItCanBeShown) {
  struct Case {
    const char* what;
    std::function<void(sg::MetalLayer&)> change;
  };
  const std::vector<Case> cases = {{"no device", [](auto& l) { l.SetDevice(nullptr); }},
                                   {"not in a window", [](auto& l) { l.SetAttachedToWindow(false); }},
                                   {"zero width", [](auto& l) { l.SetDrawableSize({0, 10}); }},
                                   {"below half a pixel", [](auto& l) { l.SetDrawableSize({0.4, 10}); }},
                                   {"not a number", [](auto& l) { l.SetDrawableSize({std::nan(""), 10}); }}};
  for (const auto& k : cases) {
    auto l = NewLayer();
    // The drawable got here is a temporary and goes back at once, so a refusal after the change
    // can't come from an empty mailbox.
    ASSERT_TRUE(l->NextDrawable()) << k.what;
    k.change(*l);
    EXPECT_FALSE(l->NextDrawable()) << k.what;
  }
}

TEST(GpuLayer, DrawableTexturesFollowTheDrawableSize) {
  // Sizes round to whole pixels: 3.6 becomes 4 and 2.2 becomes 2.
  auto l = NewLayer({3.6, 2.2});
  EXPECT_EQ(l->DrawableSize(), (standin::Size{4, 2}));
  auto d = l->NextDrawable();
  ASSERT_TRUE(d);
  EXPECT_EQ(d->GetTexture()->Width(), 4);
  EXPECT_EQ(d->GetTexture()->Height(), 2);
  EXPECT_EQ(d->GetTexture()->Format(), sg::PixelFormat::BGRA8Unorm);
  EXPECT_TRUE(d->GetTexture()->Usage() & sg::TextureUsage::RenderTarget);
  d.reset();
  l->SetDrawableSize({8, 6});
  EXPECT_EQ(l->NextDrawable()->GetTexture()->Width(), 8);
  // A size past the limit is clamped, not refused.
  l->SetDrawableSize({1e12, 5});
  EXPECT_EQ(l->DrawableSize().width, sg::kMaxTextureSize);
}

TEST(GpuLayer, MailboxNeverBlocks) {
  auto l = NewLayer();
  auto a = l->NextDrawable(), b = l->NextDrawable(), c = l->NextDrawable();
  ASSERT_TRUE(a && b && c);
  EXPECT_FALSE(l->NextDrawable());  // all three lent out
  // Keeping the texture allows the identity check below; the slot is freed by dropping the
  // drawable, even though its texture is still referenced here.
  auto bTexture = b->GetTexture();
  b.reset();  // dropped without presenting: its texture comes back
  auto d = l->NextDrawable();
  ASSERT_TRUE(d);
  EXPECT_EQ(d->GetTexture(), bTexture);
}

TEST(GpuLayer, PresentedFramesAreLatchedNewestFirst) {
  auto l = NewLayer();
  std::vector<uint64_t> presented;
  // The handler runs per present and not per latch, so serial 2 is reported although no latch ever
  // returns it.
  l->SetPresentHandler([&](uint64_t serial) { presented.push_back(serial); });
  EXPECT_FALSE(l->LatchPendingFrame());
  PresentColour(l->NextDrawable(), {1, 0, 0, 1});
  EXPECT_EQ(l->PresentedSerial(), 1u);
  auto first = l->LatchPendingFrame();
  ASSERT_TRUE(first);
  EXPECT_EQ(first->serial, 1u);
  EXPECT_EQ(PixelAt(*first->texture, 3, 2), (Rgba{255, 0, 0, 255}));
  // A latch uses up the pending frame, so a second one finds nothing, while the displayed frame
  // stays.
  EXPECT_FALSE(l->LatchPendingFrame());
  EXPECT_EQ(l->DisplayedFrame()->texture, first->texture);
  // Two frames before the next latch: the newer one wins and the older texture is free again.
  PresentColour(l->NextDrawable(), {0, 1, 0, 1});
  PresentColour(l->NextDrawable(), {0, 0, 1, 1});
  auto third = l->LatchPendingFrame();
  ASSERT_TRUE(third);
  EXPECT_EQ(third->serial, 3u);
  EXPECT_EQ(PixelAt(*third->texture, 0, 0), (Rgba{0, 0, 255, 255}));
  EXPECT_EQ(presented, (std::vector<uint64_t>{1, 2, 3}));
}

TEST(GpuLayer, TheDisplayedTextureIsNotLentOut) {
  auto l = NewLayer();
  PresentColour(l->NextDrawable(), {1, 0, 0, 1});
  const auto shown = l->LatchPendingFrame()->texture;
  std::set<sg::Texture*> lent;
  // No round latches, so the red texture stays displayed. Each present replaces the pending frame
  // and frees its texture, which leaves two textures to alternate over the ten rounds.
  for (int i = 0; i < 10; ++i) {
    auto d = l->NextDrawable();
    ASSERT_TRUE(d);
    lent.insert(d->GetTexture().get());
    PresentColour(d, {0, 1, 0, 1});
  }
  EXPECT_EQ(lent.count(shown.get()), 0u);
  EXPECT_EQ(lent.size(), 2u);
  EXPECT_EQ(PixelAt(*shown, 0, 0), (Rgba{255, 0, 0, 255}));
}

TEST(GpuLayer, PresentationHappensOnceAndOnlyThroughCommit) {
  auto l = NewLayer();
  auto d = l->NextDrawable();
  auto cb = Dev().NewCommandQueue()->NewCommandBuffer();
  cb->PresentDrawable(d);
  EXPECT_EQ(l->PresentedSerial(), 0u);  // not before the commit
  cb->Commit();
  EXPECT_EQ(l->PresentedSerial(), 1u);
  d->Present();  // a second present of the same drawable counts for nothing
  cb->PresentDrawable(l->NextDrawable());  // after the commit: ignored
  cb->Commit();
  EXPECT_EQ(l->PresentedSerial(), 1u);
  // A drawable that outlives its layer is harmless.
  auto orphan = l->NextDrawable();
  l.reset();
  orphan->Present();
}

TEST(GpuLayer, StoresItsSettings) {
  auto l = NewLayer();
  l->SetFramebufferOnly(true);
  l->SetOpaque(false);
  // The largest finite float, which has to come back exactly.
  l->SetZPosition(3.4028234663852886e38);
  l->SetDrawsAsynchronously(true);
  l->SetDisplaySyncEnabled(false);
  l->SetAllowsNextDrawableTimeout(false);
  l->SetContentsScale(1.0);
  l->SetPixelFormat(sg::PixelFormat::R8Unorm);  // not a drawable format: ignored
  EXPECT_TRUE(l->FramebufferOnly());
  EXPECT_FALSE(l->IsOpaque());
  EXPECT_EQ(l->ZPosition(), 3.4028234663852886e38);
  EXPECT_TRUE(l->DrawsAsynchronously());
  EXPECT_FALSE(l->DisplaySyncEnabled());
  EXPECT_FALSE(l->AllowsNextDrawableTimeout());
  EXPECT_EQ(l->ContentsScale(), 1.0);
  EXPECT_EQ(l->GetPixelFormat(), sg::PixelFormat::BGRA8Unorm);
  // Holds only if CreateSystemDefault hands out the same device on each call.
  EXPECT_EQ(l->GetDevice(), sg::Device::CreateSystemDefault());
}
