#pragma once
// Support for the Metal driver tests: the test shader libraries, a window that hosts the driver's view, a fixture
// with a shared and a window driver, quads drawn the way the render support draws them, and presented frames read
// back as RGBA.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/events/CEventDispatcher.h"
#include "framework/render/IGPUProgram.h"
#include "framework/render/ITexture.h"
#include "framework/window/IWindow.h"
#include "framework/render/SBlendFunc.h"
#include "framework/platform/metal/CVideoDriverMetal.h"
#include "framework/platform/metal/INativeWindowHandle.h"
#include "framework/platform/metal/LibZarneloMetalView.h"

#include <standin/ui/Window.h>

namespace libzarn::metaltest {

// Test libraries appended after the framework's: "metal-tests-a" then "metal-tests-b".
inline constexpr const char* LIBRARY_A = "metal-tests-a";
inline constexpr const char* LIBRARY_B = "metal-tests-b";
// Vertex functions of library A: the sprite layout (position float3, colour float4, uv float2) under numbered names,
// so that each test can use a name pair no other test has created.
std::string LayoutVertex(int n);
// Fragment functions of library A.
inline constexpr const char* COLOUR_FRAGMENT = "mt_colour_fs";           // the colour varying
inline constexpr const char* UNIFORM_FRAGMENT = "mt_uniform_fs";         // the vec4 at fragment "uniforms" 0
inline constexpr const char* NO_UNIFORMS_FRAGMENT = "mt_no_uniforms_fs"; // red; declares no buffers
// A vertex function that also reads a float4 attribute 3 (not part of the sprite layout).
inline constexpr const char* NEEDS_ATTRIBUTE3_VERTEX = "mt_attr3_vs";
// A vertex function that reads only attributes 0 (float3) and 2 (float2).
inline constexpr const char* ATTRIBUTES_0_AND_2_VERTEX = "mt_attr02_vs";
// A vertex function with "uniforms" at buffer 1 and a texture and sampler argument.
inline constexpr const char* UNIFORM_VERTEX = "mt_uniform_vs";
// In both libraries: library A's draws green, library B's blue (the earlier library wins).
inline constexpr const char* SHARED_VERTEX = "mt_shared_vs";
inline constexpr const char* SHARED_FRAGMENT = "mt_shared_fs";
// Only in library B, so that a pair split over both libraries cannot be built.
inline constexpr const char* B_ONLY_FRAGMENT = "mt_b_only_fs";
// Texture slot 1 sampled at the uv varying: texture and sampler arguments at 0, two of each.
inline constexpr const char* SLOT1_SAMPLING_FRAGMENT = "mt_slot1_fs";
// The sprite layout with the colour varying replaced by texture slot 1 sampled at the vertex's uv: texture
// argument at 2 and sampler argument at 3, two of each (so slot 1 is texture 3 and sampler 4).
inline constexpr const char* SLOT1_SAMPLING_VERTEX = "mt_slot1_vs";

// Registers the test libraries and the built-in program definitions once; call before the first shared driver.
void EnsureMetalTestEnvironment();

// The headless application the native windows need, for as long as this object lives (one at a time).
class CHeadlessApplication {
public:
    CHeadlessApplication();
    ~CHeadlessApplication();
    CHeadlessApplication(const CHeadlessApplication&) = delete;
    CHeadlessApplication& operator=(const CHeadlessApplication&) = delete;
};

// A framework window with a native window of its client size; without a shared application it has none.
class CMetalTestWindow : public IWindow, public CEventDispatcher, public INativeWindowHandle {
public:
    explicit CMetalTestWindow(TSize<int> size);

    void AddEventListener(const std::shared_ptr<CEventListener>& l) override { CEventDispatcher::AddEventListener(l); }
    void RemoveEventListener(const std::shared_ptr<CEventListener>& l) override
    {
        CEventDispatcher::RemoveEventListener(l);
    }
    void RemoveEventListeners(const TKtvString<char>& t) override { CEventDispatcher::RemoveEventListeners(t); }
    void DispatchEvent(IEvent* e) override { CEventDispatcher::DispatchEvent(e); }
    void DispatchEventWith(const TKtvString<char>& t, bool b, void* d) override
    {
        CEventDispatcher::DispatchEventWith(t, b, d);
    }
    bool HasEventListener(const TKtvString<char>& t) override { return CEventDispatcher::HasEventListener(t); }

    TSize<int> GetSize() const override { return m_size; }
    void* GetNativeWindowHandle() const override { return m_spNative.get(); }

    // Resizes the content area as the desktop does; the content view's subviews follow it.
    void Resize(TSize<int> size);
    const std::shared_ptr<standin::ui::Window>& Native() const { return m_spNative; }

private:
    TSize<int> m_size;
    std::shared_ptr<standin::ui::Window> m_spNative;
};

// One vertex of the render support's batches: position, colour, uv and texture unit (40 bytes).
struct SQuadVertex {
    float x, y, z;
    float r, g, b, a;
    float u, v;
    float unit;
};
static_assert(sizeof(SQuadVertex) == 40);

// A quad in pixels of the target (y down) with one colour and a uv rectangle (u0, v0, u1, v1).
struct SQuad {
    float x0, y0, x1, y1;
    std::array<float, 4> colour{1, 1, 1, 1};
    std::array<float, 4> uv{0, 0, 1, 1};
    float z = 0;
};

// The quad's four vertices in clip space, in the framework's order (bottom-left, bottom-right, top-left, top-right).
std::vector<SQuadVertex> QuadVertices(const SQuad& quad, TSize<int> target);

using Rgba = std::array<int, 4>;

// A frame read back as logical RGBA rows.
struct SFrame {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
    Rgba At(int x, int y) const;
};

// Reads a texture's level as logical RGBA (BGRA textures swizzled).
SFrame ReadTexture(const standin::gpu::Texture& texture, int level = 0);
// The driver's newest presented frame; empty when none was presented since the last read.
SFrame LatchPresentedFrame(const CVideoDriverMetal& driver);

::testing::AssertionResult Near(const Rgba& actual, const Rgba& expected, int tolerance);

// A shared driver and a window driver on a test window, initialised like the first window's.
class MetalDriverTest : public ::testing::Test {
protected:
    explicit MetalDriverTest(TSize<int> size = TSize<int>(64, 48)) : m_window(size) {}
    void SetUp() override;

    // Draws the quads with the program through a dynamic vertex buffer and a static index buffer, as the render
    // support does: Use, bind the texture, upload and bind, blending, Commit, draw, unbind, Cancel.
    void DrawQuads(const char* pszProgram, const std::shared_ptr<ITexture>& spTexture, const std::vector<SQuad>& quads,
                   const SBlendFunc& blend = SBlendFunc::ALPHA_NON_PREMULTIPLIED);
    // The same with vertices of any layout (four per quad), a program already made current and its constants set.
    void DrawVertices(IGPUProgram* pProgram, const std::shared_ptr<ITexture>& spTexture, const void* pVertices,
                      int length, int quads, const SBlendFunc& blend = SBlendFunc::DISABLE);
    // Begins a frame with the whole target as viewport.
    void BeginFrame();
    // Ends the frame and reads what was presented.
    SFrame EndFrame();

    CHeadlessApplication m_application;
    CMetalTestWindow m_window;
    CVideoDriverMetal m_shared;
    CVideoDriverMetal m_driver;
    std::shared_ptr<IGPUBufferObject> m_spIndexBuffer;
};

} // namespace libzarn::metaltest
