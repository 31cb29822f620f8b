// One frame of the skeletal animation object (UpdateFrame(33) and Render) on a hand-made skeleton of 40 bones, 30
// region slots and 2 meshes of 64 vertices, drawn on the in-memory test driver, against the same final triangles
// drawn as one Sprite2D buffer, timed turn about in one loop: goal 2.0x without clipping; with a clipping mask over
// the skeleton the ratio is reported. After the runs the program counts the heap allocations of the frame's own
// thread per frame, after a warm-up, beyond the vertex buffers the driver makes for the batches (goal 0), with the
// frames that start the next play of the looping track apart.
// The bare side poses a second skeleton of the same data with the runtime alone, as a frame must (the track's
// sampling, the bones' world transforms, each attachment's world vertices), writes the posed attachments' triangles
// into one vertex stream and draws that as one Sprite2D buffer: the least work a frame of a skeleton does. Drawing
// triangles captured beforehand, which posed nothing, left out about three times the draw.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "bench/PairedRatio.h"
#include "framework/app/CBoss.h"
#include "framework/assets/CAssetsManager.h"
#include "framework/displayobj/CMeasureConstraint.h"
#include "framework/render/CGPUProgramCache.h"
#include "framework/render/CRenderSupport.h"
#include "framework/render/GPUProgramNames.h"
#include "framework/render/IGPUBufferObject.h"
#include "framework/render/IGPUProgram.h"
#include "framework/render/ITexture.h"
#include "framework/render/SRenderVertexData.h"
#include "framework/tests/render/support/CTestVideoDriver.h"
#include "pokerlib/displayobject/platform/CSpineAnimation.h"
#include "pokerlib/tests/platform/support/CHeadlessFramework.h"
#include "shared/defparser/CKtvDefinitionParser2.h"

#include <standin/spine.h>

namespace {

// Allocations made on the thread that counts, while it counts.
thread_local bool t_bCounting = false;
thread_local long long t_llAllocations = 0;

constexpr int kBones = 40;
constexpr int kRegions = 30;
constexpr int kMeshVertices = 64;
constexpr int kSide = 400;
constexpr int kWarmUpFrames = 200;
constexpr int kCountedFrames = 300;

const char kAtlas[] = "page.png\nsize: 256, 256\nchip\n  bounds: 0, 0, 32, 32\n";

// Bone i hangs from bone (i - 1) / 3: a tree of short chains, each with rotate and translate keys. Slot i is on bone
// i; the last two carry meshes (a fan of 64 vertices). With a mask, a clipping slot first covers the left half.
std::string Skeleton(bool bClipping)
{
    std::string bones = R"({"name": "b0"})", slots, skin, timelines;
    for (int i = 1; i < kBones; ++i)
        bones += R"(, {"name": "b)" + std::to_string(i) + R"(", "parent": "b)" + std::to_string((i - 1) / 3) +
                 R"(", "x": 12, "rotation": )" + std::to_string(i * 7 % 90) + "}";
    if (bClipping) {
        slots = R"({"name": "mask", "bone": "b0", "attachment": "mask"}, )";
        skin = R"("mask": {"mask": {"type": "clipping", "vertexCount": 4,
                   "vertices": [-200, -200, 0, -200, 0, 200, -200, 200]}}, )";
    }
    for (int i = 0; i < kRegions + 2; ++i) {
        const std::string slot = "s" + std::to_string(i);
        slots += (i ? ", " : "") + (R"({"name": ")" + slot + R"(", "bone": "b)" + std::to_string(i % kBones) +
                                    R"(", "attachment": "a"})");
        std::string attachment = R"({"path": "chip", "width": 32, "height": 32})";
        if (i >= kRegions) {
            std::string uvs, vertices, triangles;
            for (int v = 0; v < kMeshVertices; ++v) {
                const double angle = v * 2 * 3.14159265358979 / kMeshVertices;
                uvs += (v ? ", " : "") + std::to_string(0.5 + 0.5 * std::cos(angle)) + ", " +
                       std::to_string(0.5 + 0.5 * std::sin(angle));
                vertices += (v ? ", " : "") + std::to_string(16 * std::cos(angle)) + ", " + std::to_string(16 * std::sin(angle));
                if (v >= 2)
                    triangles += (v > 2 ? ", " : "") + std::string("0, ") + std::to_string(v - 1) + ", " + std::to_string(v);
            }
            attachment = R"({"type": "mesh", "path": "chip", "uvs": [)" + uvs + R"(], "vertices": [)" + vertices +
                         R"(], "triangles": [)" + triangles + "]}";
        }
        skin += (i ? ", " : "") + ("\"" + slot + R"(": {"a": )" + attachment + "}");
    }
    for (int i = 0; i < kBones; ++i)
        timelines += (i ? ", " : "") + (R"("b)" + std::to_string(i) +
                                        R"(": {"rotate": [{"time": 0, "value": 0}, {"time": 2, "value": 45}],
                                            "translate": [{"time": 0, "x": 0, "y": 0}, {"time": 2, "x": 3, "y": 2}]})");
    return R"({"skeleton": {"x": -200, "y": -200, "width": 400, "height": 400}, "bones": [)" + bones +
           R"(], "slots": [)" + slots + R"(], "skins": [{"name": "default", "attachments": {)" + skin +
           R"(}}], "animations": {"move": {"bones": {)" + timelines + "}}}}";
}

// The in-memory driver with a quiet program of the object's name; it counts the vertex buffers it makes and, while
// asked to, keeps a copy of their vertices.
class CBenchDriver : public libzarn::test::CTestVideoDriver {
public:
    CBenchDriver() : CTestVideoDriver(TEST_DRIVER_TYPE, 4096)
    {
        Initialize(nullptr, nullptr);
        GetProgramCache()->AddGPUProgram(
            new libzarn::test::CTestGPUProgram(std::make_shared<libzarn::test::CTestGPUProgram::DeletionLog>()),
            libzarn::LIBZARNELO_SHADER_NAME_SPRITE2D_1TX_MVP);
    }
    std::shared_ptr<libzarn::IGPUBufferObject> CreateGPUBufferObject(void* pData, libzarn::IGPUBufferObject::eBufferType type,
                                                                     libzarn::IGPUBufferObject::eBufferUsage usage,
                                                                     int length, unsigned int valueA,
                                                                     unsigned int valueB) override
    {
        ++m_nBuffers;
        if (m_bCapture) {
            const auto* pVertices = static_cast<const libzarn::SRenderVertexData*>(pData);
            m_vecCaptured.insert(m_vecCaptured.end(), pVertices, pVertices + length / libzarn::SRenderVertexData::STRIDE);
        }
        return CTestVideoDriver::CreateGPUBufferObject(pData, type, usage, length, valueA, valueB);
    }
    int m_nBuffers = 0;
    bool m_bCapture = false;
    std::vector<libzarn::SRenderVertexData> m_vecCaptured;
};

CKtvVariant Parse(const std::string& text)
{
    CKtvVariant out;
    ktvdefparser::CKtvDefinitionParser2 parser(text.c_str(), static_cast<int>(text.size()), {}, {});
    parser.ParseJson(out);
    return out;
}

// The same skeleton posed by the runtime alone, frame by frame, and its attachments' triangles written into one
// vertex stream, reused from frame to frame.
class CBarePose {
public:
    bool Load(const std::filesystem::path& dir, const std::string& strName)
    {
        const std::string strAtlas = kAtlas;
        m_pAtlas = spAtlas_create(strAtlas.c_str(), static_cast<int>(strAtlas.size()), dir.c_str(), nullptr);
        std::ifstream in(dir / (strName + ".json"));
        const std::string strJson((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        spSkeletonJson* pJson = m_pAtlas ? spSkeletonJson_create(m_pAtlas) : nullptr;
        m_pData = pJson ? spSkeletonJson_readSkeletonData(pJson, strJson.c_str()) : nullptr;
        if (pJson)
            spSkeletonJson_dispose(pJson);
        if (!m_pData)
            return false;
        m_pSkeleton = spSkeleton_create(m_pData);
        m_pStateData = spAnimationStateData_create(m_pData);
        m_pState = spAnimationState_create(m_pStateData);
        return m_pSkeleton && m_pState && spAnimationState_setAnimationByName(m_pState, 0, "move", 1);
    }
    ~CBarePose()
    {
        if (m_pState)
            spAnimationState_dispose(m_pState);
        if (m_pStateData)
            spAnimationStateData_dispose(m_pStateData);
        if (m_pSkeleton)
            spSkeleton_dispose(m_pSkeleton);
        if (m_pData)
            spSkeletonData_dispose(m_pData);
        if (m_pAtlas)
            spAtlas_dispose(m_pAtlas);
    }
    // One frame's pose, and its triangles.
    const std::vector<libzarn::SRenderVertexData>& Pose(float fSeconds)
    {
        spAnimationState_update(m_pState, fSeconds);
        spAnimationState_apply(m_pState, m_pSkeleton);
        spSkeleton_updateWorldTransform(m_pSkeleton);
        m_vecVertices.clear();
        for (int i = 0; i < m_pSkeleton->slotsCount; ++i) {
            spSlot* pSlot = m_pSkeleton->drawOrder[i];
            if (!pSlot->attachment)
                continue;
            if (pSlot->attachment->type == SP_ATTACHMENT_REGION) {
                auto* pRegion = reinterpret_cast<spRegionAttachment*>(pSlot->attachment);
                m_vecWorld.resize(8);
                spRegionAttachment_computeWorldVertices(pRegion, pSlot, m_vecWorld.data(), 0, 2);
                static constexpr unsigned short kQuad[6] = {0, 1, 2, 2, 3, 0};
                Emit(pSlot, pRegion->color, pRegion->uvs, kQuad, 6);
            } else if (pSlot->attachment->type == SP_ATTACHMENT_MESH) {
                auto* pMesh = reinterpret_cast<spMeshAttachment*>(pSlot->attachment);
                const int nLength = pMesh->super.worldVerticesLength;
                m_vecWorld.resize(static_cast<size_t>(nLength));
                spVertexAttachment_computeWorldVertices(&pMesh->super, pSlot, 0, nLength, m_vecWorld.data(), 0, 2);
                Emit(pSlot, pMesh->color, pMesh->uvs, pMesh->triangles, pMesh->trianglesCount);
            }
        }
        return m_vecVertices;
    }

private:
    void Emit(const spSlot* pSlot, const spColor& tint, const float* pUvs, const unsigned short* pIndices, int nCount)
    {
        const spColor& skeleton = m_pSkeleton->color;
        const float r = skeleton.r * pSlot->color.r * tint.r, g = skeleton.g * pSlot->color.g * tint.g;
        const float b = skeleton.b * pSlot->color.b * tint.b, a = skeleton.a * pSlot->color.a * tint.a;
        for (int n = 0; n < nCount; ++n) {
            const size_t k = static_cast<size_t>(pIndices[n]) * 2;
            libzarn::SRenderVertexData v;
            v.x = m_vecWorld[k];
            v.y = m_vecWorld[k + 1];
            v.r = r * a;
            v.g = g * a;
            v.b = b * a;
            v.a = a;
            v.u = pUvs[k];
            v.v = pUvs[k + 1];
            m_vecVertices.push_back(v);
        }
    }

    spAtlas* m_pAtlas = nullptr;
    spSkeletonData* m_pData = nullptr;
    spSkeleton* m_pSkeleton = nullptr;
    spAnimationStateData* m_pStateData = nullptr;
    spAnimationState* m_pState = nullptr;
    std::vector<float> m_vecWorld;
    std::vector<libzarn::SRenderVertexData> m_vecVertices;
};

// The scene of one benchmark: the object playing on a driver of its own, its texture in the shared assets.
struct SScene {
    CBenchDriver driver;
    libzarn::CRenderSupport support{&driver};
    std::shared_ptr<ktvpokerlib::CSpineAnimation> spSpine;
    std::shared_ptr<libzarn::ITexture> spTexture;
    libzarn::IGPUProgram* pProgram = nullptr;

    bool Make(const std::filesystem::path& dir, bool bClipping)
    {
        std::vector<unsigned char> pixels(256 * 256 * 4, 0xC0);
        spTexture = driver.AddTexture(pixels.data(), 256, 256, libzarn::ECF_A8R8G8B8, false, false, false, false);
        libzarn::CAssetsManager* pAssets = libzarn::CBoss::GetInstance()->GetSharedAssetsManager();
        if (!spTexture || !pAssets)
            return false;
        pAssets->AddTexture("page", spTexture, "bench_spine");
        const std::string strName = bClipping ? "clipped" : "plain";
        std::ofstream(dir / "page.atlas") << kAtlas;
        std::ofstream(dir / (strName + ".json")) << Skeleton(bClipping);
        const std::string definition = R"({"atlas": ")" + (dir / "page.atlas").string() + R"(", "dataFile": ")" +
                                       (dir / (strName + ".json")).string() +
                                       R"(", "defaultAnimation": "move", "repeat": 0, "play": true})";
        spSpine = std::dynamic_pointer_cast<ktvpokerlib::CSpineAnimation>(
            ktvpokerlib::CSpineAnimation::CreateWithInit(Parse(definition)));
        if (!spSpine || !spSpine->HasSkeleton())
            return false;
        const int exact = libzarn::CMeasureConstraint::Make(kSide, libzarn::CMeasureConstraint::EXACTLY);
        spSpine->Measure(exact, exact);
        spSpine->Layout(0, 0, kSide, kSide);
        pProgram = driver.GetGPUProgram(libzarn::LIBZARNELO_SHADER_NAME_SPRITE2D_1TX_MVP);
        return pProgram != nullptr;
    }
    void Frame()
    {
        driver.BeginScene(true, true, true);
        spSpine->UpdateFrame(33);
        support.StartRender();
        spSpine->Render(&support, 1.0f);
        support.FinishQuadBatch();
        driver.EndScene();
    }
    // The captured triangles as one buffer, with the state a batch of the object sets.
    void Bare(const std::vector<libzarn::SRenderVertexData>& vecVertices)
    {
        driver.BeginScene(true, true, true);
        support.StartRender();
        const int stride = libzarn::SRenderVertexData::STRIDE;
        std::shared_ptr<libzarn::IGPUBufferObject> spBuffer = driver.CreateGPUBufferObject(
            const_cast<libzarn::SRenderVertexData*>(vecVertices.data()), libzarn::IGPUBufferObject::BUFFER_TYPE_VERTEX,
            static_cast<libzarn::IGPUBufferObject::eBufferUsage>(0), static_cast<int>(vecVertices.size()) * stride,
            stride, 0);
        pProgram->Use();
        spBuffer->Bind();
        driver.SetBlending(libzarn::SBlendFunc(770, 771));
        pProgram->SetUniformMatrix4fPointer("ZRC_MMatrix", 1, false, &support.GetModelViewMatrix()[0][0]);
        pProgram->SetUniformMatrix4fPointer("ZRC_VMatrix", 1, false, &support.GetCameraMatrix()[0][0]);
        pProgram->SetUniformMatrix4fPointer("ZRC_PMatrix", 1, false, &support.GetProjectionMatrix()[0][0]);
        driver.SetActiveTexture(spTexture->GetDeviceTextureID(), 0);
        const int units[1] = {0};
        pProgram->SetUniformiArrayPointer("ZRC_Textures", 1, units);
        pProgram->SetVertexAttribArray("a_position", 3, 0x1406, false, stride, nullptr);
        pProgram->SetVertexAttribArray("a_texCoord", 2, 0x1406, false, stride, reinterpret_cast<const void*>(28));
        pProgram->SetVertexAttribArray("a_color", 4, 0x1406, false, stride, reinterpret_cast<const void*>(12));
        pProgram->Commit();
        driver.DrawTrianglesArray(0, static_cast<unsigned long>(vecVertices.size()));
        spBuffer->Unbind();
        pProgram->Cancel();
        driver.GarbageGPUBufferObject(std::move(spBuffer));
        support.FinishQuadBatch();
        driver.EndScene();
    }
    ~SScene()
    {
        spSpine.reset();
        if (libzarn::CAssetsManager* pAssets = libzarn::CBoss::GetInstance()->GetSharedAssetsManager())
            pAssets->RemoveGroupResources("bench_spine", false);
    }
};

std::filesystem::path g_dir;

void SpineFrame(benchmark::State& state, bool bClipping)
{
    SScene scene;
    if (!scene.Make(g_dir, bClipping)) {
        state.SkipWithError("the skeleton did not load");
        return;
    }
    for (int i = 0; i < kWarmUpFrames; ++i)
        scene.Frame();
    scene.driver.m_vecCaptured.clear();
    scene.driver.m_bCapture = true;
    scene.Frame();
    scene.driver.m_bCapture = false;
    const std::vector<libzarn::SRenderVertexData> vecTriangles = scene.driver.m_vecCaptured;
    const int nBefore = scene.driver.m_nBuffers;
    scene.Frame();
    state.counters["batches"] = scene.driver.m_nBuffers - nBefore;
    state.counters["vertices"] = static_cast<double>(vecTriangles.size());
    CBarePose pose;
    if (!pose.Load(g_dir, bClipping ? "clipped" : "plain")) {
        state.SkipWithError("the bare skeleton did not load");
        return;
    }
    state.counters["bare_vertices"] = static_cast<double>(pose.Pose(0.033f).size());
    ktvbench::RunPaired(state, [&] { scene.Frame(); }, [&] { scene.Bare(pose.Pose(0.033f)); });
}

// Heap allocations per frame on the frame's thread after the warm-up, less those of the vertex buffers the driver
// made (each as many as one buffer made and released on its own takes). Frames in which the track starts its next
// play (a new track entry of the runtime) are reported apart.
void PrintAllocationsPerFrame(bool bClipping)
{
    SScene scene;
    if (!scene.Make(g_dir, bClipping))
        return;
    for (int i = 0; i < kWarmUpFrames; ++i)
        scene.Frame();
    std::vector<libzarn::SRenderVertexData> vecOne(3);
    t_llAllocations = 0;
    t_bCounting = true;
    scene.Bare(vecOne);
    t_bCounting = false;
    const long long llPerBuffer = t_llAllocations;
    long long llSteady = 0;
    long long llRestarts = 0;
    int nSteadyFrames = 0;
    int nRestartFrames = 0;
    for (int i = 0; i < kCountedFrames; ++i) {
        const int nFrameBefore = scene.spSpine->GetCurrentFrame();
        const int nBuffersBefore = scene.driver.m_nBuffers;
        t_llAllocations = 0;
        t_bCounting = true;
        scene.Frame();
        t_bCounting = false;
        const long long llBeyond = t_llAllocations - (scene.driver.m_nBuffers - nBuffersBefore) * llPerBuffer;
        const bool bRestarted = scene.spSpine->GetCurrentFrame() < nFrameBefore;
        (bRestarted ? llRestarts : llSteady) += llBeyond;
        ++(bRestarted ? nRestartFrames : nSteadyFrames);
    }
    const double dSteady = nSteadyFrames ? static_cast<double>(llSteady) / nSteadyFrames : 0;
    std::printf("heap allocations per frame %s beyond its vertex buffers (%lld allocations each): %.2f over %d frames "
                "(goal 0) %s; %.2f in each of the %d frames starting the next play\n",
                bClipping ? "with clipping" : "without clipping", llPerBuffer, dSteady, nSteadyFrames,
                dSteady <= 0 ? "met" : "MISSED", nRestartFrames ? static_cast<double>(llRestarts) / nRestartFrames : 0,
                nRestartFrames);
}

} // namespace

// Counts the allocations of the counting thread; the replaced pair forwards to malloc and free.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size)
{
    if (t_bCounting)
        ++t_llAllocations;
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}

void operator delete(void* p) noexcept
{
    std::free(p);
}

void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}
#pragma GCC diagnostic pop

int main(int argc, char** argv)
{
    ktvpokertest::CHeadlessFramework framework;
    if (!framework.IsUp()) {
        std::fprintf(stderr, "the framework did not come up\n");
        return 1;
    }
    g_dir = std::filesystem::temp_directory_path() / ("ktv-bench-spine-" + std::to_string(getpid()));
    std::filesystem::create_directories(g_dir);
    benchmark::RegisterBenchmark("spine_object/frame", SpineFrame, false)->UseManualTime()->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("spine_object/frame_clipped", SpineFrame, true)
        ->UseManualTime()->Unit(benchmark::kMicrosecond);
    const int nResult = ktvbench::RunAndReport(argc, argv, {{"spine_object/frame", 2.0}, {"spine_object/frame_clipped", 0}});
    PrintAllocationsPerFrame(false);
    PrintAllocationsPerFrame(true);
    std::error_code ec;
    std::filesystem::remove_all(g_dir, ec);
    return nResult;
}
