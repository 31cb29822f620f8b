// The Metal driver's device, instances, view, frames, render-target switching and draws.

#include <gtest/gtest.h>

#include <standin/headless.h>
#include <standin/ui/View.h>

#include "framework/events/CEvent.h"
#include "framework/events/CEventListener.h"
#include "framework/render/GPUProgramNames.h"
#include "framework/render/IGPUProgram.h"
#include "framework/render/ITexture.h"
#include "framework/tests/platform/metal/support/MetalTestSupport.h"
#include "framework/tests/render/support/CTestWindow.h"

namespace libzarn::metaltest {

namespace {

namespace sg = standin::gpu;

TEST(MetalDriverInstances, InitializeNeedsAWindow)
{
    // These plain tests have no fixture to prepare the environment, so each does it first.
    EnsureMetalTestEnvironment();
    CVideoDriverMetal driver;
    EXPECT_FALSE(driver.Initialize(nullptr, nullptr));
    EXPECT_EQ(driver.GetGPUProgram(LIBZARNELO_SHADER_NAME_SPRITE2D), nullptr);
}

TEST(MetalDriverInstances, WindowDriverBeforeAnySharedDriverFails)
{
    EnsureMetalTestEnvironment();
    // The device belongs to the process and not to a driver. Once another test has created it, the
    // "no device" situation below can't be produced any more, hence the skip.
    if (CVideoDriverMetal::GetMetalDevice())
        GTEST_SKIP() << "the process device already exists (run this test on its own)";
    CHeadlessApplication application;
    CMetalTestWindow window(TSize<int>(32, 32));
    // Deliberately never initialised: the window driver is handed a shared driver that has brought
    // up no device.
    CVideoDriverMetal uninitialisedShared;
    CVideoDriverMetal driver;
    EXPECT_FALSE(driver.Initialize(&window, &uninitialisedShared));
    EXPECT_FALSE(driver.GetView()) << "no view is made without a device";
}

TEST(MetalDriverInstances, OnlyTheFirstSharedDriverListsDevicesAndLoadsLibraries)
{
    EnsureMetalTestEnvironment();
    // Declared before the window, so it is destroyed after it.
    CHeadlessApplication application;
    CMetalTestWindow window(TSize<int>(32, 32));
    // Has to be read before the first Initialize, which leaves a device behind. If an earlier test
    // already made one, the device list was logged then and the log check below is left out.
    const bool bFresh = !CVideoDriverMetal::GetMetalDevice();
    CVideoDriverMetal first;
    ::testing::internal::CaptureStderr();
    ASSERT_TRUE(first.Initialize(&window, nullptr));
    const std::string firstLog = ::testing::internal::GetCapturedStderr();
    if (bFresh) {
        EXPECT_NE(firstLog.find("CPU rasterizer"), std::string::npos) << "every device name is logged";
    }
    const size_t libraries = CVideoDriverMetal::GetMetalLibraries().size();
    // The framework's two libraries and the two test libraries.
    EXPECT_EQ(libraries, 4u);

    // Also initialised without a shared driver, just like the first, so only the state kept for
    // the process can explain the silent log and the unchanged library count.
    CVideoDriverMetal second;
    ::testing::internal::CaptureStderr();
    ASSERT_TRUE(second.Initialize(&window, nullptr));
    EXPECT_EQ(::testing::internal::GetCapturedStderr().find("CPU rasterizer"), std::string::npos);
    EXPECT_EQ(CVideoDriverMetal::GetMetalLibraries().size(), libraries);
    EXPECT_EQ(second.GetNativeHandle(), first.GetNativeHandle()) << "one device for the process";
}

// Adds nothing to the fixture; it gives the tests below a suite name of their own.
class MetalDriverFrames : public MetalDriverTest {};

TEST_F(MetalDriverFrames, DescribesItself)
{
    EXPECT_EQ(m_driver.GetDriverType(), 3);
    EXPECT_EQ(m_driver.GetNativeHandle(), CVideoDriverMetal::GetMetalDevice().get());
    EXPECT_EQ(m_driver.GetGPUModel(), "CPU rasterizer");
    EXPECT_EQ(m_driver.GetNativeDriverVersion(), "1.0");
    EXPECT_TRUE(m_driver.GetGPUVendor().empty());
    EXPECT_EQ(m_driver.GetMaxTextureSize(), 2048);
    EXPECT_EQ(m_driver.GetMaxTextureImageUnits(), 16);
    EXPECT_FALSE(m_driver.IsRTTReverted());
    EXPECT_TRUE(m_driver.IsDepthZeroOne());
    EXPECT_TRUE(m_driver.MakeVideoDriverCurrent());
    EXPECT_TRUE(m_driver.ResetDriver());
    EXPECT_TRUE(m_driver.ReCreate(&m_window));
    // Walks the feature values 0 to 6 by number: 0, 1 and 3 must be supported, while 2, 4, 5 and 6
    // must not.
    for (int feature = 0; feature <= 6; ++feature) {
        const bool bExpected = feature == 0 || feature == 1 || feature == 3;
        EXPECT_EQ(m_driver.IsFeatureSupported(static_cast<eVideoDriverFeature>(feature)), bExpected) << feature;
    }
}

TEST_F(MetalDriverFrames, TheWindowDriversViewDrawsInTheWindow)
{
    const std::shared_ptr<LibZarneloMetalView>& spView = m_driver.GetView();
    // Fatal, because the lines below dereference the view.
    ASSERT_TRUE(spView);
    EXPECT_FALSE(m_shared.GetView()) << "the shared driver has no view";
    EXPECT_EQ(spView->GetVideoDriver(), &m_driver);
    EXPECT_EQ(spView->Superview(), m_window.Native()->ContentView());
    EXPECT_EQ(spView->AutoresizingMask(), 18u);
    EXPECT_TRUE(spView->AutoresizesSubviews());
    EXPECT_TRUE(spView->WantsLayer());
    EXPECT_TRUE(spView->AcceptsFirstResponder());
    EXPECT_TRUE(spView->AcceptsFirstMouse(nullptr));
    const std::shared_ptr<sg::MetalLayer>& spLayer = spView->GetMetalLayer();
    ASSERT_EQ(spView->Layer(), spLayer);
    EXPECT_FALSE(spLayer->IsOpaque());
    EXPECT_FLOAT_EQ(static_cast<float>(spLayer->ZPosition()), 3.4028234663852886e38f);
    EXPECT_TRUE(spLayer->FramebufferOnly());
    EXPECT_EQ(spLayer->GetPixelFormat(), sg::PixelFormat::BGRA8Unorm);
    EXPECT_TRUE(spLayer->DrawsAsynchronously());
    EXPECT_FALSE(spLayer->DisplaySyncEnabled());
    EXPECT_FALSE(spLayer->AllowsNextDrawableTimeout());
    EXPECT_DOUBLE_EQ(spLayer->ContentsScale(), 1.0);
    EXPECT_EQ(spLayer->GetDevice(), CVideoDriverMetal::GetMetalDevice());
    // The drawable has the window's 64 x 48 size at scale 1, so the pixel positions used in these
    // tests are window positions as well.
    EXPECT_EQ(spLayer->DrawableSize(), (standin::Size{64, 48}));
    EXPECT_TRUE(spLayer->IsAttachedToWindow());
    ASSERT_TRUE(m_driver.GetDepthStencilTexture());
    EXPECT_EQ(m_driver.GetDepthStencilTexture()->Format(), sg::PixelFormat::Depth32Float_Stencil8);
}

TEST_F(MetalDriverFrames, TheSharedDriverAndAWindowlessDriverProduceNoFrames)
{
    EXPECT_FALSE(m_shared.BeginScene(false, false, false));
    // Initialisation and frame production are separate here: this driver initialises and gets a
    // view, yet BeginScene has to report failure.
    test::CTestWindow plainWindow(TSize<int>(16, 16));
    CVideoDriverMetal driver;
    ASSERT_TRUE(driver.Initialize(&plainWindow, &m_shared)) << "a window without a native window still initialises";
    EXPECT_FALSE(driver.BeginScene(false, false, false)) << "its view is in no window, so its layer gives no drawable";
}

TEST_F(MetalDriverFrames, TheDepthStencilTextureIsRemadeOnlyWhenTheDrawableSizeChanges)
{
    BeginFrame();
    EndFrame();
    // Holding the pointer keeps the first texture alive, so a remade one can't reuse its address
    // and the comparisons below are reliable.
    const std::shared_ptr<sg::Texture> spFirst = m_driver.GetDepthStencilTexture();
    BeginFrame();
    EndFrame();
    EXPECT_EQ(m_driver.GetDepthStencilTexture(), spFirst);
    m_window.Resize(TSize<int>(50, 20));
    // The layer follows the resize at once, whereas the depth-stencil texture is looked at only
    // after the next frame has begun. It has to match the drawable's size by then, since both are
    // attached to the same pass.
    EXPECT_EQ(m_driver.GetView()->GetMetalLayer()->DrawableSize(), (standin::Size{50, 20}));
    BeginFrame();
    EXPECT_NE(m_driver.GetDepthStencilTexture(), spFirst);
    EXPECT_EQ(m_driver.GetDepthStencilTexture()->Width(), 50);
    EXPECT_EQ(m_driver.GetDepthStencilTexture()->Height(), 20);
    EndFrame();
}

TEST_F(MetalDriverFrames, PresentedFramesReachTheNativeWindow)
{
    m_window.Native()->MakeKeyAndOrderFront();
    BeginFrame();
    DrawQuads(LIBZARNELO_SHADER_NAME_QUAD2D, nullptr, {{0, 0, 32, 48, {0, 0, 1, 1}}}, SBlendFunc::DISABLE);
    // The scene is ended directly, as the pixels are taken from the native window and not from the
    // fixture's readback.
    EXPECT_TRUE(m_driver.EndScene());
    // Presenting completes asynchronously, so the test waits before it asks for the last frame.
    ASSERT_TRUE(standin::headless::WaitForPresent(m_window.Native().get(), 0, 2000));
    std::optional<standin::headless::Frame> frame = standin::headless::LastPresentedFrame(m_window.Native().get());
    ASSERT_TRUE(frame);
    ASSERT_EQ(frame->width, 64);
    // The quad covers x from 0 up to 32: pixel 10 lies inside it and pixel 40 outside.
    EXPECT_EQ(frame->Pixel(10, 10), (std::array<uint8_t, 4>{255, 0, 0, 255})) << "blue, as BGRA";
    EXPECT_EQ(frame->Pixel(40, 10), (std::array<uint8_t, 4>{0, 0, 0, 255})) << "the black window background";
}

TEST_F(MetalDriverFrames, RenderTargetSwitching)
{
    // The window (64 x 48) and the two targets (20 x 10 and 5 x 5) all differ in size, so the
    // reported size tells which one is bound.
    auto spTarget = m_driver.AddRenderTargetTexture(TSize<int>(20, 10), ECF_A8R8G8B8, false, false, false);
    auto spOther = m_driver.AddRenderTargetTexture(TSize<int>(5, 5), ECF_A8R8G8B8, false, false, false);
    // Four RGBA texels of 2 x 2 make the 16 bytes. This one is made as an ordinary texture, for
    // the rejection at the end.
    auto spPlain = m_shared.AddTexture(std::vector<uint8_t>(16, 255).data(), 2, 2, ECF_A8R8G8B8, false, false, false,
                                       false);
    ASSERT_TRUE(spTarget && spOther && spPlain);
    BeginFrame();
    // Inset from the full 64 x 48 on purpose: a switch back that merely reset the viewport to the
    // whole window would not give (4, 4, 60, 40).
    m_driver.SetViewPort(TRect<int>(4, 4, 60, 40), true);

    EXPECT_TRUE(m_driver.SetRenderTarget(nullptr, false, false, SColor())) << "already drawing to the window";
    ASSERT_TRUE(m_driver.SetRenderTarget(spTarget, false, false, SColor()));
    EXPECT_EQ(m_driver.GetRenderTarget(), spTarget);
    EXPECT_EQ(m_driver.GetCurrentRenderTargetSize(), TSize<int>(20, 10));
    EXPECT_EQ(m_driver.GetViewPort(), TRect<int>(0, 0, 20, 10));
    // The formats matter as much as the size, because a Metal pipeline state must match the
    // attachments of the pass it draws in. The target is RGBA without depth-stencil, the window
    // BGRA with it.
    EXPECT_EQ(m_driver.GetCurrentColorPixelFormat(), sg::PixelFormat::RGBA8Unorm);
    EXPECT_EQ(m_driver.GetCurrentDepthStencilPixelFormat(), sg::PixelFormat::Invalid);
    // Kept for two checks: binding the same target again must not open a new pass, and moving to
    // another target must end this one.
    const auto spTargetEncoder = m_driver.GetCurrentMetalRenderCommandEncoder();
    EXPECT_TRUE(m_driver.SetRenderTarget(spTarget, false, false, SColor())) << "the bound target again";
    EXPECT_EQ(m_driver.GetCurrentMetalRenderCommandEncoder(), spTargetEncoder);

    // From one target straight to another.
    ASSERT_TRUE(m_driver.SetRenderTarget(spOther, false, false, SColor()));
    EXPECT_EQ(m_driver.GetCurrentRenderTargetSize(), TSize<int>(5, 5));
    EXPECT_TRUE(spTargetEncoder->IsEnded());

    // A null target stands for the window, so this leaves the off-screen pass and brings back the
    // window's viewport and formats.
    ASSERT_TRUE(m_driver.SetRenderTarget(nullptr, false, false, SColor()));
    EXPECT_FALSE(m_driver.GetRenderTarget());
    EXPECT_EQ(m_driver.GetViewPort(), TRect<int>(4, 4, 60, 40)) << "the window's viewport is restored";
    EXPECT_EQ(m_driver.GetCurrentColorPixelFormat(), sg::PixelFormat::BGRA8Unorm);
    EXPECT_EQ(m_driver.GetCurrentDepthStencilPixelFormat(), sg::PixelFormat::Depth32Float_Stencil8);

    // The refused call must leave the window bound, as the next line checks.
    EXPECT_FALSE(m_driver.SetRenderTarget(spPlain, false, false, SColor())) << "a sampled texture is no target";
    EXPECT_FALSE(m_driver.GetRenderTarget());
    EndFrame();
}

TEST_F(MetalDriverFrames, TriangleElementsWithoutAnIndexBufferDrawVerticesFromTheFirst)
{
    BeginFrame();
    IGPUProgram* pProgram = m_driver.GetGPUProgram(LIBZARNELO_SHADER_NAME_QUAD2D);
    ASSERT_NE(pProgram, nullptr);
    // Two triangles of the left half as a plain list: bottom-left, bottom-right, top-left, then the upper one.
    std::vector<SQuadVertex> quad = QuadVertices({0, 0, 32, 48, {1, 0, 0, 1}}, TSize<int>(64, 48));
    // The buffer holds all six vertices although three are drawn. A draw that ignored the count
    // would also fill the upper triangle and be caught by the second pixel check.
    std::vector<SQuadVertex> list = {quad[0], quad[1], quad[2], quad[2], quad[1], quad[3]};
    auto spVertices = m_driver.CreateGPUBufferObject(list.data(), IGPUBufferObject::BUFFER_TYPE_VERTEX,
                                                     IGPUBufferObject::BUFFER_USAGE_STATIC,
                                                     static_cast<int>(list.size() * sizeof(SQuadVertex)), 40, 0);
    pProgram->Use();
    spVertices->Bind();
    m_driver.SetBlending(SBlendFunc::DISABLE);
    pProgram->Commit();
    // The count is in vertices, not triangles. The cast gives the null pointer an index type,
    // which a bare nullptr lacks.
    m_driver.DrawTriangleElements(3, static_cast<unsigned short*>(nullptr));
    const SFrame frame = EndFrame();
    // The shared edge runs from (0, 0) to (32, 48), that is y = 1.5x. At x = 2 it is at 3, so (2,
    // 45) lies below it in the first triangle; at x = 30 it is at 45, so (30, 2) lies above it in
    // the second.
    EXPECT_TRUE(Near(frame.At(2, 45), {255, 0, 0, 255}, 0)) << "the first triangle (lower left)";
    EXPECT_TRUE(Near(frame.At(30, 2), {0, 0, 0, 0}, 0)) << "only three vertices were drawn";
}

TEST_F(MetalDriverFrames, AFrameContinuesInANewMainPassThatKeepsItsDrawing)
{
    BeginFrame();
    DrawQuads(LIBZARNELO_SHADER_NAME_QUAD2D, nullptr, {{0, 0, 8, 8, {1, 0, 0, 1}}}, SBlendFunc::DISABLE);
    // Closes the pass in the middle of the frame. Until the main pass is continued there is no
    // encoder, and the blue quad drawn in between must be dropped without harm to the frame.
    m_driver.FinishCurrentEncoding();
    EXPECT_FALSE(m_driver.GetCurrentMetalRenderCommandEncoder());
    DrawQuads(LIBZARNELO_SHADER_NAME_QUAD2D, nullptr, {{8, 0, 16, 8, {0, 0, 1, 1}}}, SBlendFunc::DISABLE);
    // The new pass has to load what the window's texture already holds; clearing it would lose the
    // red quad.
    m_driver.ContinueMainCommandEncoding();
    DrawQuads(LIBZARNELO_SHADER_NAME_QUAD2D, nullptr, {{16, 0, 24, 8, {0, 1, 0, 1}}}, SBlendFunc::DISABLE);
    const SFrame frame = EndFrame();
    EXPECT_TRUE(Near(frame.At(2, 2), {255, 0, 0, 255}, 0)) << "kept by the new pass";
    EXPECT_TRUE(Near(frame.At(10, 2), {0, 0, 0, 0}, 0)) << "nothing is drawn between the passes";
    EXPECT_TRUE(Near(frame.At(18, 2), {0, 255, 0, 255}, 0));
}

TEST_F(MetalDriverFrames, DrawsAndStateWithoutAFrameAreIgnored)
{
    // BeginFrame is not called in this test, so there is no encoder, and each of these calls has
    // to return without using one.
    m_driver.DrawTrianglesArray(0, 3);
    m_driver.DrawLinesArray(0, 2);
    m_driver.DrawTriangleElements(6, static_cast<unsigned int*>(nullptr));
    m_driver.SetViewPort(TRect<int>(1, 2, 3, 4), false);
    EXPECT_EQ(m_driver.GetViewPort(), TRect<int>()) << "a viewport without an encoder is not recorded";
    EXPECT_FALSE(m_driver.EndScene()) << "no frame";
}

TEST_F(MetalDriverFrames, HandedOverResourcesAreReleasedOnceTheFrameIsComplete)
{
    auto spTexture = m_shared.AddTexture(std::vector<uint8_t>(16, 255).data(), 2, 2, ECF_A8R8G8B8, false, false,
                                         false, false);
    ASSERT_TRUE(spTexture && spTexture->IsValid());
    BeginFrame();
    // Release is deferred because commands already recorded in the frame may still read the
    // texture.
    m_driver.GarbageTexture(spTexture);
    EXPECT_TRUE(spTexture->IsValid()) << "still usable during the frame";
    EndFrame();
    // The test still holds its reference, so the texture object itself survives; what has gone is
    // its validity.
    EXPECT_FALSE(spTexture->IsValid());

    auto spOther = m_shared.AddTexture(std::vector<uint8_t>(16, 255).data(), 2, 2, ECF_A8R8G8B8, false, false,
                                       false, false);
    m_shared.GarbageTexture(spOther);
    // No frame is ever begun on the shared driver, so this call is the point at which its
    // handed-over textures are released.
    m_shared.ResetVideoDriverCurrent();
    EXPECT_FALSE(spOther->IsValid()) << "the shared driver's list runs when its stretch of work closes";
}

TEST_F(MetalDriverFrames, DestructionIsAnnouncedAndLeavesTheViewWithoutADriver)
{
    int destroyed = 0;
    // The view and the listener are declared outside the inner scope so that both outlive the
    // driver; the listener must still exist when the destructor announces the event.
    std::shared_ptr<LibZarneloMetalView> spView;
    auto spListener = CEventListener::Create(CEvent::EVENT_DESTROY, [&](IEvent*) { ++destroyed; });
    {
        // A second driver on the fixture's window, so that its destruction can be watched while
        // m_driver stays intact for TearDown.
        CVideoDriverMetal driver;
        ASSERT_TRUE(driver.Initialize(&m_window, &m_shared));
        driver.AddEventListener(spListener);
        spView = driver.GetView();
    }
    EXPECT_EQ(destroyed, 1);
    // The view outlives its driver, so its pointer back must be cleared or it would dangle.
    EXPECT_EQ(spView->GetVideoDriver(), nullptr);
    EXPECT_EQ(spView->Superview(), m_window.Native()->ContentView()) << "the view stays in the window";
}

} // namespace

} // namespace libzarn::metaltest
