// Threads sharing the device: textures created and uploaded on loader threads while render threads sample them,
// render targets sampling each other from two threads, a layer presenting while another thread latches, and
// shader registration racing library and pipeline creation. Meant to run under ThreadSanitizer too.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <future>
#include <thread>

#include "support/GpuTestSupport.h"

using namespace gputest;
namespace sh = standin::shader;

namespace {

// Fails loudly instead of hanging when threads deadlock.
void JoinOrAbort(std::vector<std::future<void>>& tasks) {
  for (auto& t : tasks) {
    // The 60 seconds apply to each future in turn, not to the whole list.
    if (t.wait_for(std::chrono::seconds(60)) != std::future_status::ready) {
      ADD_FAILURE() << "threads did not finish: deadlock";
      // Returning would not help: the destructor of a future from std::async blocks until its
      // thread ends, so a deadlock would still hang the test.
      std::abort();
    }
    // Rethrows an exception that escaped the task.
    t.get();
  }
}

std::vector<uint8_t> Uniform(int w, int h, std::array<uint8_t, 4> c) {
  std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4);
  for (size_t i = 0; i < px.size(); ++i) px[i] = c[i % 4];
  return px;
}

// True when every pixel of the logical image is the same and one of the allowed colours.
bool UniformOneOf(const std::vector<uint8_t>& px, const std::vector<Rgba>& allowed) {
  // Starts at the second pixel and compares each byte with the same channel of the first. The
  // image must hold at least one pixel, since the first four bytes are read below.
  for (size_t i = 4; i < px.size(); ++i) {
    if (px[i] != px[i % 4]) return false;
  }
  const Rgba first{px[0], px[1], px[2], px[3]};
  return std::find(allowed.begin(), allowed.end(), first) != allowed.end();
}

}  // namespace

// Two loaders keep overwriting both shared textures with solid red-brown or solid blue while three
// renderers draw from them. Since a whole upload is one colour, a rendered frame with two colours,
// or with a blend of them, means a draw saw a half-finished upload.
TEST(GpuConcurrency, LoaderThreadsUploadWhileRenderThreadsSample) {
  constexpr int kTex = 64, kTarget = 24, kFrames = 120, kUploads = 120;
  const std::array<uint8_t, 4> a{200, 40, 10, 255}, b{10, 90, 230, 255};
  const std::vector<Rgba> allowed = {{200, 40, 10, 255}, {10, 90, 230, 255}};
  auto shared = NewTexture(sg::PixelFormat::RGBA8Unorm, kTex, kTex, Uniform(kTex, kTex, a));
  // Seven levels make the full chain for 64 texels: 64, 32, 16, 8, 4, 2, 1.
  auto mipmapped = NewTexture(sg::PixelFormat::RGBA8Unorm, kTex, kTex, Uniform(kTex, kTex, a), 7);
  {
    auto cb = Dev().NewCommandQueue()->NewCommandBuffer();
    // Fills the lower levels before any thread starts; otherwise the minifying renderer could
    // sample levels that were never written.
    cb->BlitCommandEncoder()->GenerateMipmaps(*mipmapped);
  }
  std::atomic<int> created{0};
  std::vector<std::future<void>> tasks;
  for (int loader = 0; loader < 2; ++loader) {
    tasks.push_back(std::async(std::launch::async, [&, loader] {
      auto queue = Dev().NewCommandQueue();
      const auto pa = Uniform(kTex, kTex, a), pb = Uniform(kTex, kTex, b);
      for (int i = 0; i < kUploads; ++i) {
        // The loaders are one step out of phase: at i = 0 loader 0 uploads `a` and loader 1
        // uploads `b`, so they compete with different colours.
        const auto& px = (i + loader) % 2 ? pb : pa;
        // A failed ASSERT leaves just this lambda, not the test; the count of created resources
        // checked at the end then falls short.
        ASSERT_TRUE(shared->ReplaceRegion(0, 0, kTex, kTex, 0, px.data(), kTex * 4));
        ASSERT_TRUE(mipmapped->ReplaceRegion(0, 0, kTex, kTex, 0, px.data(), kTex * 4));
        // Between the upload to level 0 and this call, the levels can differ in colour. The
        // minifying renderer reads levels 1 and 2, so it does not mix in the newer level 0.
        queue->NewCommandBuffer()->BlitCommandEncoder()->GenerateMipmaps(*mipmapped);
        // New resources on the shared device at the same time.
        auto t = NewTexture(sg::PixelFormat::RGBA8Unorm, 16, 16, Uniform(16, 16, a), 5);
        auto buffer = Dev().NewBuffer(px.data(), 256, sg::ResourceOptions::WriteCombined);
        if (t && buffer) created.fetch_add(1);
      }
    }));
  }
  struct Renderer {
    const char* fs;
    sg::Filter filter;
    sg::MipFilter mip;
    bool minify;
  };
  const std::vector<Renderer> renderers = {{kSpriteFragment, sg::Filter::Nearest, sg::MipFilter::None, false},
                                           {kPlainSpriteFragment, sg::Filter::Linear, sg::MipFilter::None, false},
                                           {kPlainSpriteFragment, sg::Filter::Linear, sg::MipFilter::Linear, true}};
  for (const auto& r : renderers) {
    tasks.push_back(std::async(std::launch::async, [&, r] {
      PipelineSetup s;
      s.fs = r.fs;
      auto pipe = NewPipeline(s);
      auto sampler = NewSampler(r.filter, sg::Address::ClampToEdge, r.mip);
      auto target = NewTarget(sg::PixelFormat::RGBA8Unorm, kTarget, kTarget);
      for (int f = 0; f < kFrames; ++f) {
        auto pass = BeginPass(target);
        pass.encoder->SetRenderPipelineState(pipe);
        pass.encoder->SetFragmentTexture(r.minify ? mipmapped : shared, 0);
        pass.encoder->SetFragmentSamplerState(sampler, 0);
        // Minified: 64 texels over 24 pixels samples levels 1 and 2.
        DrawQuads(*pass.encoder, {{0, 0, kTarget, kTarget}}, kTarget, kTarget);
        pass.encoder->EndEncoding();
        pass.commands->Commit();
        // A draw holds the texture's read lock throughout, so a frame shows one upload or the other, never a mix.
        ASSERT_TRUE(UniformOneOf(LogicalRgba(*target), allowed)) << r.fs << " frame " << f;
      }
    }));
  }
  JoinOrAbort(tasks);
  // Both loaders must have finished their 120 rounds with a texture and a buffer each time: 240 in
  // total.
  EXPECT_EQ(created.load(), 2 * kUploads);
}

TEST(GpuConcurrency, RenderTargetsSamplingEachOtherDoNotDeadlock) {
  constexpr int kSize = 16, kFrames = 200;
  auto rt1 = NewTarget(sg::PixelFormat::BGRA8Unorm, kSize, kSize);
  auto rt2 = NewTarget(sg::PixelFormat::BGRA8Unorm, kSize, kSize);
  std::vector<std::future<void>> tasks;
  for (int i = 0; i < 2; ++i) {
    tasks.push_back(std::async(std::launch::async, [&, i] {
      PipelineSetup s;
      s.fs = kSpriteFragment;
      s.color = ColourAttachment(sg::PixelFormat::BGRA8Unorm, Blend::NonPremultiplied);
      auto pipe = NewPipeline(s);
      // Thread 0 draws into rt1 while reading rt2, and thread 1 the reverse. If a draw locked its
      // target first and its source second, each thread could hold what the other waits for.
      auto& into = i == 0 ? rt1 : rt2;
      auto& from = i == 0 ? rt2 : rt1;
      for (int f = 0; f < kFrames; ++f) {
        auto pass = BeginPass(into, {0.5, 0.25, 0.125, 1.0}, nullptr, f % 2 == 1);
        pass.encoder->SetRenderPipelineState(pipe);
        pass.encoder->SetFragmentTexture(from, 0);
        DrawQuads(*pass.encoder, {{0, 0, kSize, kSize, {1, 1, 1, 0.5f}}}, kSize, kSize);
        pass.encoder->EndEncoding();
        pass.commands->Commit();
      }
    }));
  }
  // No pixels are checked, as they depend on how the threads interleave; finishing in time is the
  // result.
  JoinOrAbort(tasks);
}

TEST(GpuConcurrency, LayerPresentsWhileAnotherThreadLatches) {
  constexpr int kFrames = 200;
  auto layer = std::make_shared<sg::MetalLayer>();
  layer->SetDevice(sg::Device::CreateSystemDefault());
  layer->SetDrawableSize({16, 16});
  layer->SetAttachedToWindow(true);
  std::atomic<bool> done{false};
  std::atomic<int> latched{0};
  std::atomic<uint64_t> handled{0};
  layer->SetPresentHandler([&](uint64_t serial) { handled.store(serial); });
  auto render = std::async(std::launch::async, [&] {
    auto queue = Dev().NewCommandQueue();
    PipelineSetup s;
    s.color = ColourAttachment(sg::PixelFormat::BGRA8Unorm, Blend::Off);
    auto pipe = NewPipeline(s);
    // `f` advances only after a present, so a round without a drawable is retried and exactly
    // kFrames frames are presented.
    for (int f = 0; f < kFrames;) {
      auto drawable = layer->NextDrawable();
      if (!drawable) {
        std::this_thread::yield();
        continue;
      }
      auto tex = drawable->GetTexture();
      // Even frames are green and odd ones red, each a single colour, so a latched frame that
      // mixes the two is a torn one.
      const std::array<float, 4> colour = f % 2 ? std::array<float, 4>{1, 0, 0, 1} : std::array<float, 4>{0, 1, 0, 1};
      auto cb = queue->NewCommandBuffer();
      sg::RenderPassDescriptor pass;
      pass.color0 = {tex, sg::LoadAction::Clear, sg::StoreAction::Store, {colour[0], colour[1], colour[2], colour[3]}};
      auto e = cb->RenderCommandEncoder(pass);
      e->SetRenderPipelineState(pipe);
      // The size comes from the drawable's texture, because the main thread resizes the layer
      // meanwhile and a fixed 16 × 16 quad would not fill a 24 × 12 target.
      DrawQuads(*e, {{0, 0, static_cast<float>(tex->Width()), static_cast<float>(tex->Height()), colour}},
                tex->Width(), tex->Height());
      e->EndEncoding();
      cb->PresentDrawable(drawable);
      cb->Commit();
      cb->WaitUntilCompleted();
      ++f;
      // Keep the two threads interleaved: at most a couple of frames ahead of the latching side.
      while (latched.load() < f / 2 - 2) std::this_thread::yield();
    }
    done = true;
  });
  uint64_t last = 0;
  for (int i = 0;; ++i) {
    // Read before latching, not after. Once this is true the last frame has been presented, so the
    // latch below still picks it up; reading it after the latch could end the loop with that frame
    // pending.
    const bool finished = done.load();
    // Switches size every 50 rounds: 24 × 12 at i = 25, 16 × 16 at i = 75, 24 × 12 again at i =
    // 125.
    if (i % 50 == 25) layer->SetDrawableSize(i % 100 == 25 ? standin::Size{24, 12} : standin::Size{16, 16});
    if (auto frame = layer->LatchPendingFrame()) {
      // Strictly greater: a latch may skip frames, but must not return an older one or the same
      // one twice.
      EXPECT_GT(frame->serial, last);
      last = frame->serial;
      ++latched;
      EXPECT_TRUE(UniformOneOf(LogicalRgba(*frame->texture), {{255, 0, 0, 255}, {0, 255, 0, 255}}));
    }
    if (finished) break;
    std::this_thread::yield();
  }
  render.get();
  // The renderer's last wait, at f = 200, holds until 200 / 2 - 2 = 98 frames are latched, so this
  // bound does not depend on timing.
  EXPECT_GE(latched.load(), kFrames / 2 - 2);
  // Serials start at 1 and grow by one per present, so the last frame carries 200. The layer and
  // the present handler must agree with what was latched.
  EXPECT_EQ(last, static_cast<uint64_t>(kFrames));
  EXPECT_EQ(layer->PresentedSerial(), static_cast<uint64_t>(kFrames));
  EXPECT_EQ(handled.load(), static_cast<uint64_t>(kFrames));
}

TEST(GpuConcurrency, RegistrationRacesLibraryAndPipelineCreation) {
  constexpr int kThreads = 4, kRounds = 40;
  std::vector<std::future<void>> tasks;
  for (int t = 0; t < kThreads; ++t) {
    tasks.push_back(std::async(std::launch::async, [t] {
      // One id per thread: no other thread registers under it, which is what lets the lookup of
      // its own function below be strict.
      const std::string id = "concurrent-" + std::to_string(t);
      for (int i = 0; i < kRounds; ++i) {
        sh::FunctionDecl f;
        f.name = "f" + std::to_string(i);
        f.stage = sg::FunctionStage::Fragment;
        f.fs = [](const sh::FragmentIn&, const sh::Bindings&, glm::vec4&) { return true; };
        sh::RegisterLibrary(id, {f});
        // Walks through the ids of the threads: thread 0 asks for 0, 1, 2, 3, 0 and so on, so most
        // lookups race another thread's registration. The outcome is ignored.
        const auto blob = sh::BlobFor(("concurrent-" + std::to_string((t + i) % kThreads)).c_str());
        Dev().NewLibraryWithData(blob.bytes, blob.size, nullptr);  // may not exist yet
        auto own = sh::BlobFor(id.c_str());
        auto lib = Dev().NewLibraryWithData(own.bytes, own.size, nullptr);
        // The function name changes with each round, so a library built from an earlier
        // registration would lack it and fail here.
        ASSERT_TRUE(lib && lib->NewFunction(f.name));
        auto pipe = NewPipeline({});
        ASSERT_TRUE(pipe);
      }
    }));
  }
  JoinOrAbort(tasks);
}
