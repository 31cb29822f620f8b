// Frames on the headless backend: what the layers of a window's views present is what the window shows, read
// back as pixels, with each view's layer at its place (views bottom-up, pixel rows top-down).
#include <gtest/gtest.h>

#include <png.h>
#include <unistd.h>

#include <filesystem>
#include <thread>

#include "support/GpuTestSupport.h"
#include "support/UiTestSupport.h"

namespace {

using namespace uitest;
using Bgra = std::array<uint8_t, 4>;

constexpr Bgra kBlack{0, 0, 0, 255};
constexpr Bgra kRed{0, 0, 255, 255};
constexpr Bgra kGreen{0, 255, 0, 255};
constexpr Bgra kBlue{255, 0, 0, 255};

class UiPresent : public HeadlessAppTest {};

TEST_F(UiPresent, LayersShowAtTheirViewsPlaces) {
  auto w = NewWindow({{100, 100}, {64, 48}});
  w->MakeKeyAndOrderFront();
  auto full = AddLayerView(*w, {{0, 0}, {64, 48}});
  auto corner = AddLayerView(*w, {{0, 0}, {16, 16}});  // bottom-left, bottom-up
  auto strip = AddLayerView(*w, {{48, 40}, {16, 8}});  // top-right
  Pump();
  auto first = standin::headless::LastPresentedFrame(w.get());
  ASSERT_TRUE(first) << "a shown window shows its background first";
  EXPECT_EQ(first->Pixel(10, 10), kBlack);

  ASSERT_TRUE(full->PresentColour({1, 0, 0, 1}));
  ASSERT_TRUE(corner->PresentColour({0, 1, 0, 1}));
  ASSERT_TRUE(strip->PresentColour({0, 0, 1, 0.5}));  // alpha is not kept: the window is opaque
  ASSERT_TRUE(standin::headless::WaitForPresent(w.get(), first->serial, 5000));
  const auto f = standin::headless::LastPresentedFrame(w.get());
  ASSERT_TRUE(f);
  EXPECT_EQ(f->width, 64);
  EXPECT_EQ(f->height, 48);
  EXPECT_EQ(f->stride, 256);
  EXPECT_GE(f->serial, 3u);
  EXPECT_EQ(f->Pixel(20, 10), kRed);
  EXPECT_EQ(f->Pixel(0, 47), kGreen);   // bottom-left pixel
  EXPECT_EQ(f->Pixel(15, 32), kGreen);  // top-right of the corner view
  EXPECT_EQ(f->Pixel(16, 32), kRed);
  EXPECT_EQ(f->Pixel(15, 31), kRed);
  EXPECT_EQ(f->Pixel(63, 0), kBlue);
  EXPECT_EQ(f->Pixel(48, 7), kBlue);
  EXPECT_EQ(f->Pixel(47, 7), kRed);
  EXPECT_EQ(f->Pixel(48, 8), kRed);
}

TEST_F(UiPresent, FramesFromARenderThreadAppearAtTheNextUpdate) {
  auto w = NewWindow({{0, 0}, {32, 32}});
  w->MakeKeyAndOrderFront();
  auto view = AddLayerView(*w, {{0, 0}, {32, 32}});
  Pump();
  const uint64_t before = standin::headless::LastPresentedFrame(w.get())->serial;
  std::thread render([&] { EXPECT_TRUE(view->PresentColour({0, 1, 0, 1})); });
  render.join();
  EXPECT_EQ(standin::headless::LastPresentedFrame(w.get())->serial, before) << "not shown before the update";
  Pump();
  const auto f = standin::headless::LastPresentedFrame(w.get());
  EXPECT_GT(f->serial, before);
  EXPECT_EQ(f->Pixel(31, 31), kGreen);
  // Waiting from another thread sees what the main thread shows.
  std::thread waiter([&] { EXPECT_FALSE(standin::headless::WaitForPresent(w.get(), f->serial, 50)); });
  waiter.join();
}

TEST_F(UiPresent, IdenticalFramesPresentOnce) {
  using standin::headless::LastPresentedFrame;
  using standin::headless::PresentedFrames;
  auto w = NewWindow({{0, 0}, {32, 32}});
  w->MakeKeyAndOrderFront();
  auto view = AddLayerView(*w, {{0, 0}, {32, 32}});
  Pump();
  const int background = PresentedFrames(w.get());
  ASSERT_TRUE(view->PresentColour({1, 0, 0, 1}));
  Pump();
  EXPECT_EQ(PresentedFrames(w.get()), background + 1);
  const auto first = LastPresentedFrame(w.get());
  ASSERT_TRUE(first);
  EXPECT_EQ(first->Pixel(5, 5), kRed);

  // The same picture again, from another drawable of the mailbox: nothing new is presented, but the frame counts
  // as shown, so waiting for it ends, and the window still shows the last image rasterised.
  ASSERT_TRUE(view->PresentColour({1, 0, 0, 1}));
  ASSERT_TRUE(standin::headless::WaitForPresent(w.get(), first->serial, 5000));
  Pump();
  EXPECT_EQ(PresentedFrames(w.get()), background + 1);
  const auto again = LastPresentedFrame(w.get());
  EXPECT_GT(again->serial, first->serial);
  EXPECT_EQ(again->bgra, first->bgra);

  // A changed picture, or the same one in another place, is composed and presented.
  ASSERT_TRUE(view->PresentColour({0, 1, 0, 1}));
  Pump();
  EXPECT_EQ(PresentedFrames(w.get()), background + 2);
  EXPECT_EQ(LastPresentedFrame(w.get())->Pixel(5, 5), kGreen);
  view->SetFrame({{16, 0}, {16, 32}});
  Pump();
  EXPECT_EQ(PresentedFrames(w.get()), background + 3);
  EXPECT_EQ(LastPresentedFrame(w.get())->Pixel(5, 5), kBlack);
  EXPECT_EQ(LastPresentedFrame(w.get())->Pixel(20, 5), kGreen);
}

TEST_F(UiPresent, LayersGiveDrawablesOnlyInsideAWindow) {
  auto w = NewWindow({{0, 0}, {32, 32}});
  auto view = std::make_shared<LayerView>(Rect{{0, 0}, {32, 32}});
  view->SetWantsLayer(true);
  ASSERT_TRUE(view->Layer());
  EXPECT_FALSE(view->PresentColour({1, 1, 1, 1})) << "not in a window";
  w->ContentView()->AddSubview(view);
  EXPECT_EQ(view->GetWindow(), w.get());
  EXPECT_TRUE(view->PresentColour({1, 1, 1, 1}));
  view->RemoveFromSuperview();
  EXPECT_FALSE(view->PresentColour({1, 1, 1, 1}));
  w->ContentView()->AddSubview(view);
  w->Close();
  EXPECT_FALSE(view->PresentColour({1, 1, 1, 1})) << "closed";
  EXPECT_EQ(view->GetWindow(), nullptr);
}

TEST_F(UiPresent, HiddenAndMinimisedWindowsShowNothingNew) {
  auto w = NewWindow({{0, 0}, {8, 8}});
  auto view = AddLayerView(*w, {{0, 0}, {8, 8}});
  ASSERT_TRUE(view->PresentColour({1, 0, 0, 1}));
  Pump();
  EXPECT_FALSE(standin::headless::LastPresentedFrame(w.get())) << "never shown";
  w->MakeKeyAndOrderFront();
  Pump();
  EXPECT_EQ(standin::headless::LastPresentedFrame(w.get())->Pixel(0, 0), kRed);
  standin::headless::SetWindowState(w.get(), true, false);
  Pump();
  ASSERT_TRUE(view->PresentColour({0, 1, 0, 1}));
  Pump();
  EXPECT_EQ(standin::headless::LastPresentedFrame(w.get())->Pixel(0, 0), kRed);
  standin::headless::SetWindowState(w.get(), false, false);
  Pump();
  EXPECT_EQ(standin::headless::LastPresentedFrame(w.get())->Pixel(0, 0), kGreen);
}

TEST_F(UiPresent, AResizedWindowShowsTheOverlapOverBlack) {
  auto w = NewWindow({{0, 0}, {16, 16}});
  w->MakeKeyAndOrderFront();
  auto view = AddLayerView(*w, {{0, 0}, {16, 16}});
  view->SetAutoresizingMask(ui::Autoresize::WidthSizable | ui::Autoresize::HeightSizable);
  ASSERT_TRUE(view->PresentColour({0, 0, 1, 1}));
  Pump();
  w->SetContentSize({24, 20});  // the drawable is still 16 × 16
  Pump();
  const auto f = standin::headless::LastPresentedFrame(w.get());
  ASSERT_EQ(f->width, 24);
  ASSERT_EQ(f->height, 20);
  EXPECT_EQ(f->Pixel(15, 15), kBlue);
  EXPECT_EQ(f->Pixel(16, 0), kBlack);
  EXPECT_EQ(f->Pixel(0, 16), kBlack);
}

// Either colour order a layer may hold shows as the same opaque BGRA, and a layer hanging over the window's edges
// shows only its part inside, at its place.
TEST_F(UiPresent, LayersOfEitherColourOrderShowOpaqueAndClippedToTheWindow) {
  struct Case {
    const char* name;
    standin::gpu::PixelFormat format;
    std::array<double, 4> rgba;
    Bgra expected;
  };
  const Case cases[] = {
      {"red, BGRA", standin::gpu::PixelFormat::BGRA8Unorm, {1, 0, 0, 1}, kRed},
      {"red, RGBA", standin::gpu::PixelFormat::RGBA8Unorm, {1, 0, 0, 1}, kRed},
      {"cyan half clear, BGRA", standin::gpu::PixelFormat::BGRA8Unorm, {0, 1, 1, 0.5}, {255, 255, 0, 255}},
      {"cyan half clear, RGBA", standin::gpu::PixelFormat::RGBA8Unorm, {0, 1, 1, 0.5}, {255, 255, 0, 255}},
      {"blue transparent, RGBA", standin::gpu::PixelFormat::RGBA8Unorm, {0, 0, 1, 0}, kBlue},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto w = NewWindow({{0, 0}, {20, 12}});
    w->MakeKeyAndOrderFront();
    auto view = AddLayerView(*w, {{-6, -4}, {16, 10}});  // over the left and bottom edges
    view->Layer()->SetPixelFormat(c.format);
    Pump();
    const auto first = standin::headless::LastPresentedFrame(w.get());
    ASSERT_TRUE(first);
    ASSERT_TRUE(view->PresentColour(c.rgba));
    ASSERT_TRUE(standin::headless::WaitForPresent(w.get(), first->serial, 5000));
    const auto f = standin::headless::LastPresentedFrame(w.get());
    ASSERT_TRUE(f);
    // The layer covers columns 0 to 9 and rows 6 to 11 (rows top-down).
    EXPECT_EQ(f->Pixel(0, 11), c.expected);
    EXPECT_EQ(f->Pixel(9, 6), c.expected);
    EXPECT_EQ(f->Pixel(10, 6), kBlack);
    EXPECT_EQ(f->Pixel(9, 5), kBlack);
    EXPECT_EQ(f->Pixel(19, 0), kBlack);
    w->Close();
    Pump();
  }
}

// The window's background shows wherever the first layer's frame does not reach, also where the window showed
// something else before: the first layer is moved from covering the whole window (red) to each place, a second,
// smaller layer (green) drawn over it, and every pixel of the window is checked.
TEST_F(UiPresent, EveryPixelOutsideTheLayersShowsTheBackgroundAfterAFrameThatCoveredIt) {
  struct Case {
    const char* name;
    Rect first;  // bottom-up, in the 20 x 12 window; its drawable stays 20 x 12
  };
  const Case cases[] = {
      {"the whole window", {{0, 0}, {20, 12}}},
      {"inside, touching no edge", {{3, 2}, {10, 6}}},
      {"over the left and bottom edges", {{-6, -4}, {16, 10}}},
      {"over the right and top edges", {{8, 5}, {20, 12}}},
      {"wholly outside", {{30, 0}, {20, 12}}},
  };
  const Rect second{{15, 9}, {3, 2}};
  // Columns [x0, x1) and rows [y0, y1) of the window, rows top-down, that a place covers.
  const auto covers = [](const Rect& r, int x, int y) {
    const double top = 12 - r.origin.y - r.size.height;
    return x >= r.origin.x && x < r.origin.x + r.size.width && y >= top && y < top + r.size.height;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto w = NewWindow({{0, 0}, {20, 12}});
    w->MakeKeyAndOrderFront();
    auto first = AddLayerView(*w, {{0, 0}, {20, 12}});
    Pump();
    const auto before = standin::headless::LastPresentedFrame(w.get());
    ASSERT_TRUE(before);
    ASSERT_TRUE(first->PresentColour({1, 0, 0, 1}));
    ASSERT_TRUE(standin::headless::WaitForPresent(w.get(), before->serial, 5000));
    const auto red = standin::headless::LastPresentedFrame(w.get());
    ASSERT_TRUE(red);
    ASSERT_EQ(red->Pixel(0, 0), kRed);
    first->SetFrame(c.first);
    auto over = AddLayerView(*w, second);
    ASSERT_TRUE(first->PresentColour({0, 0, 1, 1}));
    ASSERT_TRUE(over->PresentColour({0, 1, 0, 1}));
    Pump();
    const auto f = standin::headless::LastPresentedFrame(w.get());
    ASSERT_TRUE(f);
    int wrong = 0;
    for (int y = 0; y < 12; ++y) {
      for (int x = 0; x < 20; ++x) {
        const Bgra expected = covers(second, x, y) ? kGreen : covers(c.first, x, y) ? kBlue : kBlack;
        if (f->Pixel(x, y) != expected && wrong++ < 3) ADD_FAILURE() << "pixel " << x << ", " << y;
      }
    }
    EXPECT_EQ(wrong, 0);
    w->Close();
    Pump();
  }
}

// Draws the quads (pixel coordinates, y down) over a clear into the view's next drawable and presents it.
bool PresentQuads(LayerView& view, const std::vector<gputest::Quad>& quads) {
  namespace sg = standin::gpu;
  auto layer = view.Layer();
  auto drawable = layer ? layer->NextDrawable() : nullptr;
  if (!drawable) return false;
  static const auto pipeline = [] {
    gputest::PipelineSetup s;
    s.color = gputest::ColourAttachment(sg::PixelFormat::BGRA8Unorm, gputest::Blend::NonPremultiplied);
    return gputest::NewPipeline(s);
  }();
  auto commands = sg::Device::CreateSystemDefault()->NewCommandQueue()->NewCommandBuffer();
  sg::RenderPassDescriptor pass;
  pass.color0 = {drawable->GetTexture(), sg::LoadAction::Clear, sg::StoreAction::Store, {0.1, 0.2, 0.3, 1}};
  auto encoder = commands->RenderCommandEncoder(pass);
  encoder->SetRenderPipelineState(pipeline);
  const auto size = layer->DrawableSize();
  // One draw each, so that a frame can differ from another in some draws only.
  for (const auto& q : quads) gputest::DrawQuads(*encoder, {q}, static_cast<int>(size.width), static_cast<int>(size.height));
  encoder->EndEncoding();
  commands->PresentDrawable(drawable);
  commands->Commit();
  commands->WaitUntilCompleted();
  return true;
}

// Frames of a layer that differ in a few draws are composed, and kept by the backend, only in the rows that differ:
// what the window shows equals what a new window shows when given only the last frame.
TEST_F(UiPresent, AFrameDifferingInAFewRowsShowsAsAWholeComposition) {
  using Quads = std::vector<gputest::Quad>;
  const Quads base = {{0, 0, 64, 48, {0.3f, 0.3f, 0.3f, 1}},
                      {4, 4, 20, 10, {0.9f, 0.2f, 0.1f, 1}},
                      {30, 30, 60, 40, {0.1f, 0.8f, 0.3f, 0.5f}}};
  struct Case {
    const char* what;
    Quads next;
    bool minimisedBetween;  // the window is minimised while `next` is shown, then restored for one more frame
  };
  Quads moved = base, recoloured = base, added = base;
  moved[1].y0 += 5, moved[1].y1 += 5;
  recoloured[2].colour = {0.9f, 0.9f, 0.1f, 0.7f};
  added.push_back({40, 2, 44, 6, {1, 1, 1, 1}});
  // After the restore: differs from `moved` only in rows where `moved` and `base` are alike.
  Quads movedRecoloured = moved;
  movedRecoloured[2].colour = recoloured[2].colour;
  const Case cases[] = {
      {"a moved quad", moved, false},
      {"a changed colour", recoloured, false},
      {"a quad added", added, false},
      {"a moved quad while minimised", moved, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto w = NewWindow({{0, 0}, {64, 48}});
    w->MakeKeyAndOrderFront();
    auto view = AddLayerView(*w, {{0, 0}, {64, 48}});
    auto strip = AddLayerView(*w, {{0, 0}, {16, 8}});  // a second layer over the first, unchanged
    ASSERT_TRUE(strip->PresentColour({0, 0, 1, 1}));
    ASSERT_TRUE(PresentQuads(*view, base));
    Pump();
    if (c.minimisedBetween) {
      standin::headless::SetWindowState(w.get(), true, false);
      Pump();
    }
    ASSERT_TRUE(PresentQuads(*view, c.next));
    Pump();
    if (c.minimisedBetween) {
      standin::headless::SetWindowState(w.get(), false, false);
      Pump();
      ASSERT_TRUE(PresentQuads(*view, movedRecoloured));
      Pump();
    }
    const Quads& last = c.minimisedBetween ? movedRecoloured : c.next;
    auto reference = NewWindow({{0, 0}, {64, 48}});
    reference->MakeKeyAndOrderFront();
    auto referenceView = AddLayerView(*reference, {{0, 0}, {64, 48}});
    auto referenceStrip = AddLayerView(*reference, {{0, 0}, {16, 8}});
    ASSERT_TRUE(referenceStrip->PresentColour({0, 0, 1, 1}));
    ASSERT_TRUE(PresentQuads(*referenceView, last));
    Pump();
    const auto shown = standin::headless::LastPresentedFrame(w.get());
    const auto expected = standin::headless::LastPresentedFrame(reference.get());
    ASSERT_TRUE(shown && expected);
    EXPECT_EQ(shown->bgra, expected->bgra);
    w->Close();
    reference->Close();
    Pump();
  }
}

TEST_F(UiPresent, FramesSaveAsPng) {
  auto w = NewWindow({{0, 0}, {5, 3}});
  w->MakeKeyAndOrderFront();
  auto view = AddLayerView(*w, {{0, 0}, {5, 3}});
  ASSERT_TRUE(view->PresentColour({1, 0.5, 0, 1}));
  Pump();
  const auto f = standin::headless::LastPresentedFrame(w.get());
  const auto path = std::filesystem::temp_directory_path() / ("standin-frame-" + std::to_string(::getpid()) + ".png");
  ASSERT_TRUE(standin::headless::SavePNG(*f, path));
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  ASSERT_TRUE(png_image_begin_read_from_file(&image, path.c_str()));
  image.format = PNG_FORMAT_RGBA;
  std::vector<uint8_t> rgba(PNG_IMAGE_SIZE(image));
  ASSERT_TRUE(png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr));
  std::filesystem::remove(path);
  EXPECT_EQ(image.width, 5u);
  EXPECT_EQ(image.height, 3u);
  EXPECT_EQ(rgba[0], 255);
  EXPECT_NEAR(rgba[1], 128, 1);
  EXPECT_EQ(rgba[2], 0);
  EXPECT_EQ(rgba[3], 255);
  EXPECT_FALSE(standin::headless::SavePNG(standin::headless::Frame{}, path));
}

}  // namespace
