/*
 * Builds the headless application around each test, pumps its events, and gives views a drawing
 * layer that can be cleared to a colour and presented. SetUp must have created the application
 * before Pump is used.
 */
#include "support/UiTestSupport.h"

namespace uitest {

namespace sg = standin::gpu;

std::shared_ptr<sg::MetalLayer> LayerView::MakeBackingLayer() {
  auto layer = std::make_shared<sg::MetalLayer>();
  layer->SetDevice(sg::Device::CreateSystemDefault());
  layer->SetPixelFormat(sg::PixelFormat::BGRA8Unorm);
  layer->SetDrawableSize(Bounds().size);
  return layer;
}

bool LayerView::PresentColour(std::array<double, 4> rgba) {
  auto layer = Layer();
  if (!layer) return false;
  auto drawable = layer->NextDrawable();
  if (!drawable) return false;
  auto commands = sg::Device::CreateSystemDefault()->NewCommandQueue()->NewCommandBuffer();
  // The pass holds no draws: its Clear load action alone paints the drawable.
  sg::RenderPassDescriptor pass;
  pass.color0 = {drawable->GetTexture(), sg::LoadAction::Clear, sg::StoreAction::Store, rgba};
  commands->RenderCommandEncoder(pass)->EndEncoding();
  commands->PresentDrawable(drawable);
  commands->Commit();
  // Waiting here means the clear has finished when the caller goes on to check it.
  commands->WaitUntilCompleted();
  return true;
}

std::shared_ptr<LayerView> AddLayerView(ui::Window& window, Rect frame) {
  auto view = std::make_shared<LayerView>(frame);
  view->SetWantsLayer(true);
  window.ContentView()->AddSubview(view);
  return view;
}

void HeadlessAppTest::SetUp() {
  standin::headless::Reset();
  app = ui::Application::CreateShared(standin::Backend::Headless);
  ASSERT_NE(app, nullptr);
  ASSERT_TRUE(standin::headless::IsActive());
}

// The off-thread call count is read before Reset, while it still belongs to this test.
void HeadlessAppTest::TearDown() {
  EXPECT_EQ(standin::headless::OffMainThreadCalls(), 0);
  ui::Application::DestroyShared();
  standin::headless::Reset();
}

int HeadlessAppTest::Pump() {
  int sent = 0;
  // The queue is asked again after each send, and windows are updated only once it is empty.
  while (auto e = app->NextEvent()) {
    app->SendEvent(*e);
    ++sent;
  }
  app->UpdateWindows();
  return sent;
}

std::shared_ptr<RecordingWindow> HeadlessAppTest::NewWindow(Rect content, uint64_t style) {
  return ui::Window::Create<RecordingWindow>(content, style, ui::Backing::Buffered, false);
}

}  // namespace uitest
