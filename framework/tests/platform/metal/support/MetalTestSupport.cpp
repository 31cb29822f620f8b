/*
 * Backs the Metal driver tests: it registers shader functions written as C++ callbacks, draws
 * pixel-space quads through the driver and turns textures into RGBA values a test can compare.
 * Registration runs once and comes before the shared driver is initialised, so SetUp does it
 * first. A frame then passes through BeginFrame, DrawQuads or DrawVertices, and EndFrame, which
 * latches the presented texture and has ReadTexture convert it. The index buffer made in SetUp
 * serves every draw, so vertices must come four per quad in the order QuadVertices emits.
 */
#include "framework/tests/platform/metal/support/MetalTestSupport.h"

#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <optional>

#include <standin/gpu/MetalLayer.h>
#include <standin/app.h>
#include <standin/headless.h>
#include <standin/shader.h>

#include "framework/render/BuiltInGPUPrograms.h"
#include "framework/render/IGPUProgram.h"
#include "framework/render/ITexture.h"

namespace libzarn::metaltest {

namespace sg = standin::gpu;
namespace sh = standin::shader;

namespace {

// Registered names run from mt_layout_vs_0 to mt_layout_vs_15. LayoutVertex builds a name for any
// n, but from 16 up neither library has a function for it.
constexpr int LAYOUT_VERTEX_COUNT = 16;

void SpriteVertex(const sh::VertexIn& in, const sh::Bindings&, sh::VertexOut& out)
{
    out.position = {in.attr[0].x, in.attr[0].y, in.attr[0].z, 1.0f};
    for (int i = 0; i < 4; ++i)
        out.v[i] = in.attr[1][i];
    // Varyings 0 to 3 carry the colour and 4 and 5 the uv; the fragment functions rely on this
    // numbering.
    out.v[4] = in.attr[2].x;
    out.v[5] = in.attr[2].y;
}

bool ColourFragment(const sh::FragmentIn& in, const sh::Bindings&, glm::vec4& out)
{
    out = {in.v[0], in.v[1], in.v[2], in.v[3]};
    return true;
}

bool UniformFragment(const sh::FragmentIn&, const sh::Bindings& b, glm::vec4& out)
{
    const glm::vec4* pValue = b.Uniforms<glm::vec4>(0);
    // A null uniform pointer gives opaque magenta instead of a dereference.
    out = pValue ? *pValue : glm::vec4(1, 0, 1, 1);
    return true;
}

bool RedFragment(const sh::FragmentIn&, const sh::Bindings&, glm::vec4& out)
{
    out = {1, 0, 0, 1};
    return true;
}

bool GreenFragment(const sh::FragmentIn&, const sh::Bindings&, glm::vec4& out)
{
    out = {0, 1, 0, 1};
    return true;
}

bool BlueFragment(const sh::FragmentIn&, const sh::Bindings&, glm::vec4& out)
{
    out = {0, 0, 1, 1};
    return true;
}

void Slot1SamplingVertex(const sh::VertexIn& in, const sh::Bindings& b, sh::VertexOut& out)
{
    // SpriteVertex supplies the position and uv first. The loop below then overwrites only
    // varyings 0 to 3, so ColourFragment shows the texel in place of the vertex colour.
    SpriteVertex(in, b, out);
    const glm::vec4 texel = sh::Sample(b.tex[3], b.smp[4], {in.attr[2].x, in.attr[2].y});
    for (int i = 0; i < 4; ++i)
        out.v[i] = texel[i];
}

bool Slot1SamplingFragment(const sh::FragmentIn& in, const sh::Bindings& b, glm::vec4& out)
{
    out = sh::Sample(b.tex[1], b.smp[1], {in.v[4], in.v[5]});
    return true;
}

// These inputs cover 12 + 16 + 8 = 36 of the 40 bytes in SQuadVertex; the trailing unit is not
// declared.
std::vector<sh::AttributeDecl> SpriteInputs()
{
    return {{0, sg::DataType::Float3, true}, {1, sg::DataType::Float4, true}, {2, sg::DataType::Float2, true}};
}

// Every declaration starts with SpriteVertex as its body, whatever inputs and arguments it lists;
// a caller that needs another body replaces vs afterwards.
sh::FunctionDecl Vertex(std::string name, std::vector<sh::AttributeDecl> inputs,
                        std::vector<sh::ArgumentDecl> arguments = {})
{
    sh::FunctionDecl decl;
    decl.name = std::move(name);
    decl.stage = sg::FunctionStage::Vertex;
    decl.vs = SpriteVertex;
    decl.attributes = std::move(inputs);
    decl.arguments = std::move(arguments);
    // Must cover the highest varying index written, which is 5; Fragment declares the same count.
    decl.varyingCount = 6;
    return decl;
}

sh::FunctionDecl Fragment(std::string name, sh::FragmentFn fn, std::vector<sh::ArgumentDecl> arguments = {})
{
    sh::FunctionDecl decl;
    decl.name = std::move(name);
    decl.stage = sg::FunctionStage::Fragment;
    decl.fs = fn;
    decl.arguments = std::move(arguments);
    decl.varyingCount = 6;
    return decl;
}

void RegisterTestLibraries()
{
    std::vector<sh::FunctionDecl> libraryA;
    for (int n = 0; n < LAYOUT_VERTEX_COUNT; ++n)
        libraryA.push_back(Vertex(LayoutVertex(n), SpriteInputs()));
    std::vector<sh::AttributeDecl> withAttribute3 = SpriteInputs();
    withAttribute3.push_back({3, sg::DataType::Float4, true});
    // The body is still SpriteVertex, which does not touch attribute 3. The declaration alone
    // makes the function ask for it.
    libraryA.push_back(Vertex(NEEDS_ATTRIBUTE3_VERTEX, withAttribute3));
    libraryA.push_back(
        Vertex(ATTRIBUTES_0_AND_2_VERTEX, {{0, sg::DataType::Float3, true}, {2, sg::DataType::Float2, true}}));
    // SpriteVertex ignores these arguments too; they matter only as declarations, each at its own
    // index.
    libraryA.push_back(Vertex(UNIFORM_VERTEX, SpriteInputs(),
                              {{"uniforms", sg::ArgumentKind::Buffer, 1, true, 1},
                               {"texture", sg::ArgumentKind::Texture, 2, true, 1},
                               {"sampler", sg::ArgumentKind::Sampler, 3, true, 1}}));
    libraryA.push_back(Vertex(SHARED_VERTEX, SpriteInputs()));
    libraryA.push_back(Vertex(SLOT1_SAMPLING_VERTEX, SpriteInputs(),
                              {{"texture", sg::ArgumentKind::Texture, 2, true, 2},
                               {"sampler", sg::ArgumentKind::Sampler, 3, true, 2}}));
    // Replaces the default body on the entry just added, so this has to stay directly after its
    // push_back.
    libraryA.back().vs = Slot1SamplingVertex;
    libraryA.push_back(Fragment(SLOT1_SAMPLING_FRAGMENT, Slot1SamplingFragment,
                                {{"texture", sg::ArgumentKind::Texture, 0, true, 2},
                                 {"sampler", sg::ArgumentKind::Sampler, 0, true, 2}}));
    libraryA.push_back(Fragment(COLOUR_FRAGMENT, ColourFragment));
    libraryA.push_back(Fragment(UNIFORM_FRAGMENT, UniformFragment, {{"uniforms", sg::ArgumentKind::Buffer, 0, true, 1}}));
    libraryA.push_back(Fragment(NO_UNIFORMS_FRAGMENT, RedFragment));
    libraryA.push_back(Fragment(SHARED_FRAGMENT, GreenFragment));
    sh::RegisterLibrary(LIBRARY_A, std::move(libraryA));

    sh::RegisterLibrary(LIBRARY_B, {Vertex(SHARED_VERTEX, SpriteInputs()), Fragment(SHARED_FRAGMENT, BlueFragment),
                                    Fragment(B_ONLY_FRAGMENT, BlueFragment)});
    // Appends A before B. That order decides which library supplies the shared names, and so
    // whether a test sees green or blue.
    for (const char* pszId : {LIBRARY_A, LIBRARY_B}) {
        const sg::LibraryBlob blob = sh::BlobFor(pszId);
        g_vecVideoDriverMetalExtraLibs.push_back({blob.bytes, static_cast<uint32_t>(blob.size)});
    }
}

} // namespace

std::string LayoutVertex(int n)
{
    return "mt_layout_vs_" + std::to_string(n);
}

void EnsureMetalTestEnvironment()
{
    // Without the flag, each fixture's SetUp would append both libraries to the global list again.
    static std::once_flag once;
    std::call_once(once, [] {
        RegisterTestLibraries();
        RegisterBuiltInGPUProgramDefinitions();
    });
}

// The fixture declares its application before its window, so the shared application exists when
// the window's constructor looks for it and outlives the window on destruction.
CHeadlessApplication::CHeadlessApplication()
{
    standin::headless::Reset();
    standin::ui::Application::CreateShared(standin::Backend::Headless);
}

CHeadlessApplication::~CHeadlessApplication()
{
    standin::ui::Application::DestroyShared();
}

CMetalTestWindow::CMetalTestWindow(TSize<int> size) : m_size(size)
{
    if (!standin::ui::Application::Shared())
        return;
    const standin::Rect content{{100, 100}, {static_cast<double>(size.width), static_cast<double>(size.height)}};
    m_spNative = standin::ui::Window::Create(content, standin::ui::StyleMask::Titled | standin::ui::StyleMask::Resizable,
                                             standin::ui::Backing::Buffered, false);
}

void CMetalTestWindow::Resize(TSize<int> size)
{
    // Stored before the native window changes, so anything that reacts to SetContentSize already
    // reads the new size from GetSize.
    m_size = size;
    if (m_spNative)
        m_spNative->SetContentSize({static_cast<double>(size.width), static_cast<double>(size.height)});
}

std::vector<SQuadVertex> QuadVertices(const SQuad& q, TSize<int> target)
{
    // For a target 64 wide, x = 0, 32 and 64 become -1, 0 and 1. The target must not have a zero
    // side.
    auto cx = [&](float x) { return x / static_cast<float>(target.width) * 2.0f - 1.0f; };
    // Flips the axis, as clip space has y up: for a height of 48, y = 0, 12 and 48 become 1, 0.5
    // and -1.
    auto cy = [&](float y) { return 1.0f - y / static_cast<float>(target.height) * 2.0f; };
    const auto& c = q.colour;
    const auto& uv = q.uv;
    // The bottom vertices take y1 and the second v because pixel y grows downwards. The index
    // pattern in SetUp depends on this order: its two triangles share the edge between vertices 1
    // and 2.
    return {
        {cx(q.x0), cy(q.y1), q.z, c[0], c[1], c[2], c[3], uv[0], uv[3], 0},
        {cx(q.x1), cy(q.y1), q.z, c[0], c[1], c[2], c[3], uv[2], uv[3], 0},
        {cx(q.x0), cy(q.y0), q.z, c[0], c[1], c[2], c[3], uv[0], uv[1], 0},
        {cx(q.x1), cy(q.y0), q.z, c[0], c[1], c[2], c[3], uv[2], uv[1], 0},
    };
}

Rgba SFrame::At(int x, int y) const
{
    // No stored byte can be -1, so a read outside the frame differs from a transparent black
    // pixel. An empty frame gives this for every coordinate.
    if (x < 0 || y < 0 || x >= width || y >= height)
        return {-1, -1, -1, -1};
    // With a width of 64, pixel (3, 2) starts at (2 * 64 + 3) * 4 = 524. Widening before the
    // multiplication keeps it out of int range limits.
    const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
    return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
}

SFrame ReadTexture(const sg::Texture& texture, int level)
{
    SFrame frame;
    frame.width = texture.LevelWidth(level);
    frame.height = texture.LevelHeight(level);
    const std::vector<uint8_t> bytes = texture.CopyPixels(level);
    const size_t count = static_cast<size_t>(frame.width) * static_cast<size_t>(frame.height);
    // If CopyPixels returns nothing, the loop is skipped and the frame keeps its dimensions with
    // every channel zero.
    frame.rgba.assign(count * 4, 0);
    for (size_t i = 0; i < count && !bytes.empty(); ++i) {
        switch (texture.Format()) {
        case sg::PixelFormat::BGRA8Unorm:
            // Swaps the first and third bytes: stored 10, 20, 30, 255 reads back as 30, 20, 10,
            // 255.
            frame.rgba[i * 4] = bytes[i * 4 + 2];
            frame.rgba[i * 4 + 1] = bytes[i * 4 + 1];
            frame.rgba[i * 4 + 2] = bytes[i * 4];
            frame.rgba[i * 4 + 3] = bytes[i * 4 + 3];
            break;
        case sg::PixelFormat::R8Unorm:
        case sg::PixelFormat::A8Unorm:
            // One byte per pixel, hence index i without the factor 4. The value lands in red for
            // both formats, A8 included, and the other channels stay 0.
            frame.rgba[i * 4] = bytes[i];
            break;
        default:
            // Takes any other format as four bytes per pixel already in RGBA order; a format of
            // another size needs its own case.
            std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(i * 4), 4, frame.rgba.begin() + static_cast<std::ptrdiff_t>(i * 4));
            break;
        }
    }
    return frame;
}

SFrame LatchPresentedFrame(const CVideoDriverMetal& driver)
{
    // No view, no pending frame and a frame without a texture all end in a zero-sized SFrame, not
    // in a failure raised here.
    if (!driver.GetView())
        return {};
    std::optional<sg::MetalLayer::Frame> frame = driver.GetView()->GetMetalLayer()->LatchPendingFrame();
    if (!frame || !frame->texture)
        return {};
    return ReadTexture(*frame->texture);
}

::testing::AssertionResult Near(const Rgba& actual, const Rgba& expected, int tolerance)
{
    for (int i = 0; i < 4; ++i) {
        // The tolerance is inclusive and applies to each channel alone: 127 against 128 passes
        // with a tolerance of 1.
        if (std::abs(actual[i] - expected[i]) > tolerance) {
            return ::testing::AssertionFailure()
                   << "(" << actual[0] << ", " << actual[1] << ", " << actual[2] << ", " << actual[3] << ") vs ("
                   << expected[0] << ", " << expected[1] << ", " << expected[2] << ", " << expected[3]
                   << ") beyond " << tolerance;
        }
    }
    return ::testing::AssertionSuccess();
}

void MetalDriverTest::SetUp()
{
    EnsureMetalTestEnvironment();
    // The shared driver comes first because the window driver is initialised with it. A fatal
    // failure in SetUp makes GoogleTest skip the test body.
    ASSERT_TRUE(m_shared.Initialize(&m_window, nullptr));
    ASSERT_TRUE(m_driver.Initialize(&m_window, &m_shared));
    // The render support's quad indices: 0, 1, 2 and 2, 1, 3 per quad.
    std::vector<uint16_t> indices;
    // Quad 1 yields 4, 5, 6, 6, 5, 7, and the last quad ends at index 4 * 63 + 3 = 255. The buffer
    // holds 384 indices, so one draw may cover at most 64 quads.
    for (uint16_t q = 0; q < 64; ++q) {
        for (uint16_t k : {0, 1, 2, 2, 1, 3})
            indices.push_back(static_cast<uint16_t>(4 * q + k));
    }
    m_spIndexBuffer = m_driver.CreateGPUBufferObject(indices.data(), IGPUBufferObject::BUFFER_TYPE_INDEX,
                                                     IGPUBufferObject::BUFFER_USAGE_STATIC,
                                                     static_cast<int>(indices.size() * sizeof(uint16_t)), 2, 0);
    ASSERT_TRUE(m_spIndexBuffer);
}

void MetalDriverTest::BeginFrame()
{
    // A fatal assertion returns only from this helper, so the calling test goes on unless it
    // checks for the failure.
    ASSERT_TRUE(m_driver.BeginScene(false, false, false));
    const TSize<int>& size = m_driver.GetCurrentRenderTargetSize();
    m_driver.SetViewPort(TRect<int>(0, 0, size.width, size.height), true);
}

SFrame MetalDriverTest::EndFrame()
{
    // Not a fatal assertion, since those need a function returning void.
    EXPECT_TRUE(m_driver.EndScene());
    return LatchPresentedFrame(m_driver);
}

void MetalDriverTest::DrawQuads(const char* pszProgram, const std::shared_ptr<ITexture>& spTexture,
                                const std::vector<SQuad>& quads, const SBlendFunc& blend)
{
    IGPUProgram* pProgram = m_driver.GetGPUProgram(pszProgram);
    ASSERT_NE(pProgram, nullptr) << pszProgram;
    // Vertices are scaled to the target current at this moment, so a render target must be chosen
    // before the call.
    const TSize<int> target = m_driver.GetCurrentRenderTargetSize();
    std::vector<SQuadVertex> vertices;
    for (const SQuad& quad : quads) {
        const std::vector<SQuadVertex> v = QuadVertices(quad, target);
        vertices.insert(vertices.end(), v.begin(), v.end());
    }
    // DrawVertices expects a program in use and cancels it at the end, so each call has to select
    // it again.
    pProgram->Use();
    DrawVertices(pProgram, spTexture, vertices.data(), static_cast<int>(vertices.size() * sizeof(SQuadVertex)),
                 static_cast<int>(quads.size()), blend);
}

void MetalDriverTest::DrawVertices(IGPUProgram* pProgram, const std::shared_ptr<ITexture>& spTexture,
                                   const void* pVertices, int length, int quads, const SBlendFunc& blend)
{
    // A null texture leaves slot 0 as it was; it does not clear it.
    if (spTexture)
        m_driver.SetActiveTexture(spTexture->GetDeviceTextureID(), 0);
    auto spVertices = m_driver.CreateGPUBufferObject(nullptr, IGPUBufferObject::BUFFER_TYPE_VERTEX,
                                                     IGPUBufferObject::BUFFER_USAGE_DYNAMIC, 0, 40, 0);
    ASSERT_TRUE(spVertices);
    spVertices->Bind();
    // The buffer was created with no data and length 0, so its contents come from here. The length
    // is in bytes: two sprite quads take 2 * 4 * 40 = 320.
    spVertices->SetData(pVertices, length);
    m_spIndexBuffer->Bind();
    m_driver.SetBlending(blend);
    pProgram->Commit();
    // Six indices per quad, so two quads draw 12. The pointer is null because the indices come
    // from the bound index buffer.
    m_driver.DrawTriangleElements(static_cast<unsigned long>(quads) * 6, static_cast<unsigned short*>(nullptr));
    m_spIndexBuffer->Unbind();
    spVertices->Unbind();
    // Clears slot 0 so this texture does not carry over into a later draw without one; the cast
    // selects the ITexture overload.
    m_driver.SetActiveTexture(static_cast<ITexture*>(nullptr), 0);
    pProgram->Cancel();
    // Ownership passes to the driver, so spVertices must not be used after this.
    m_driver.GarbageGPUBufferObject(std::move(spVertices));
}

} // namespace libzarn::metaltest
