// The skeletal-animation runtime's frame work on a hand-made skeleton of 40 bones (a tree of chains), 30 region
// slots and 2 meshes of 64 vertices: one animation step (update, apply of rotate and translate keys on every bone,
// world transforms) and the world vertices of every attachment, against a bare loop that composes the same 40
// 2 x 3 matrices parent before child and transforms the same vertices, timed turn about in one loop. After the runs
// the program prints the ratio against the goal of 3x.

#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include <standin/spine.h>

#include "bench/PairedRatio.h"

// Skeleton writes a JSON skeleton and Frame has the spine runtime parse it, then passes two
// lambdas to RunPaired: subject steps the runtime's animation, baseline does comparable arithmetic
// on plain structs. Both write their vertices into one shared buffer. The three C functions are
// hooks the runtime expects its host program to define; here they stand in for texture and file
// loading, since atlas and skeleton both come from memory. The bone tree, key values and slot
// layout appear in Skeleton and again in the baseline, so a change to one must be made in the
// other.
extern "C" void _spAtlasPage_createTexture(spAtlasPage* page, const char*)
{
    // The same size as kAtlas declares for its page; no image is opened.
    page->width = 256;
    page->height = 256;
}

// Nothing to release, because the create hook attaches no texture to the page.
extern "C" void _spAtlasPage_disposeTexture(spAtlasPage*)
{
}

extern "C" char* _spUtil_readFile(const char*, int* length)
{
    *length = 0;
    // A null result with length 0 reports that no file was read.
    return nullptr;
}

namespace {

constexpr int kBones = 40;
// Slots below this index hold regions and the two after it hold meshes. The 32 slots are fewer
// than the bones, so each sits on a bone of its own.
constexpr int kRegions = 30;
// Also sizes the shared output buffer: 128 floats, which leaves ample room for the 8 a region
// needs.
constexpr int kMeshVertices = 64;

// The region name chip is what the attachments' path refers to; if the two differ, the attachments
// cannot be resolved and the skeleton does not load.
const char kAtlas[] = "page.png\nsize: 256, 256\nchip\n  bounds: 0, 0, 32, 32\n";

// Bone i hangs from bone (i - 1) / 3: a tree of short chains. Every bone has rotate and translate keys.
std::string Skeleton()
{
    // The root has no parent, so it is written before the loop. Since (i - 1) / 3 is below i, each
    // parent is listed before its children, as the reader requires: bones 1 to 3 hang from b0,
    // bone 39 from b12.
    std::string bones = R"({"name": "b0"})", slots, skin, timelines;
    for (int i = 1; i < kBones; ++i)
        bones += R"(, {"name": "b)" + std::to_string(i) + R"(", "parent": "b)" + std::to_string((i - 1) / 3) +
                 R"(", "x": 12, "rotation": )" + std::to_string(i * 7 % 90) + "}";
    for (int i = 0; i < kRegions + 2; ++i) {
        const std::string slot = "s" + std::to_string(i);
        // Naming an attachment here makes it active in the setup pose; Frame reads
        // slot->attachment->type without a null check and depends on that.
        slots += (i ? ", " : "") + (R"({"name": ")" + slot + R"(", "bone": "b)" + std::to_string(i % kBones) +
                                    R"(", "attachment": "a"})");
        std::string attachment = R"({"path": "chip", "width": 32, "height": 32})";
        if (i >= kRegions) {
            std::string uvs, vertices, triangles;
            for (int v = 0; v < kMeshVertices; ++v) {
                // Points on a circle of radius 16, with texture coordinates on a matching circle
                // around 0.5: v = 16 gives position (0, 16) and coordinates (0.5, 1). As many
                // vertex numbers as coordinate numbers mark the mesh as unweighted, bound to its
                // slot's bone alone.
                const double angle = v * 2 * 3.14159265358979 / kMeshVertices;
                uvs += (v ? ", " : "") + std::to_string(0.5 + 0.5 * std::cos(angle)) + ", " +
                       std::to_string(0.5 + 0.5 * std::sin(angle));
                vertices += (v ? ", " : "") + std::to_string(16 * std::cos(angle)) + ", " + std::to_string(16 * std::sin(angle));
                // A fan around vertex 0, from (0, 1, 2) to (0, 62, 63): 62 triangles.
                if (v >= 2)
                    triangles += (v > 2 ? ", " : "") + std::string("0, ") + std::to_string(v - 1) + ", " + std::to_string(v);
            }
            attachment = R"({"type": "mesh", "path": "chip", "uvs": [)" + uvs + R"(], "vertices": [)" + vertices +
                         R"(], "triangles": [)" + triangles + "]}";
        }
        skin += (i ? ", " : "") + ("\"" + slot + R"(": {"a": )" + attachment + "}");
    }
    // Keys at 0 and 2 seconds make the animation 2 seconds long, the period the baseline wraps its
    // own clock at.
    for (int i = 0; i < kBones; ++i)
        timelines += (i ? ", " : "") + (R"("b)" + std::to_string(i) +
                                        R"(": {"rotate": [{"time": 0, "value": 0}, {"time": 2, "value": 45}],
                                            "translate": [{"time": 0, "x": 0, "y": 0}, {"time": 2, "x": 3, "y": 2}]})");
    return R"({"bones": [)" + bones + R"(], "slots": [)" + slots + R"(], "skins": [{"name": "default", "attachments": {)" +
           skin + R"(}}], "animations": {"move": {"bones": {)" + timelines + "}}}}";
}

// parent is an index into the same array, -1 for the root. x, y and rotation (in degrees) are the
// setup pose and stay fixed; the remaining fields are the world matrix, rewritten on every
// baseline pass.
struct SBareBone {
    int parent;
    float x, y, rotation;
    float a, b, c, d, wx, wy;
};

void Frame(benchmark::State& state)
{
    // The length leaves out the literal's terminating zero.
    spAtlas* atlas = spAtlas_create(kAtlas, static_cast<int>(sizeof(kAtlas) - 1), "", nullptr);
    spSkeletonJson* json = spSkeletonJson_create(atlas);
    const std::string text = Skeleton();
    spSkeletonData* data = spSkeletonJson_readSkeletonData(json, text.c_str());
    if (!data) {
        state.SkipWithError(json->error ? json->error : "no skeleton");
        return;
    }
    spSkeleton* skeleton = spSkeleton_create(data);
    spAnimationStateData* stateData = spAnimationStateData_create(data);
    spAnimationState* animationState = spAnimationState_create(stateData);
    // The last argument loops the track, so the keys keep being interpolated however many
    // iterations run; at 0.033 s a step it wraps after about 61 steps.
    spAnimationState_setAnimationByName(animationState, 0, "move", 1);
    std::vector<float> world(kMeshVertices * 2);

    std::vector<SBareBone> bare(kBones);
    // Repeats the setup pose Skeleton writes: bone 13 gets parent 4, offset 12 and rotation 91 %
    // 90 = 1 degree.
    for (int i = 0; i < kBones; ++i)
        bare[static_cast<size_t>(i)] = SBareBone{i ? (i - 1) / 3 : -1, i ? 12.0f : 0.0f, 0, static_cast<float>(i * 7 % 90), 1, 0, 0, 1, 0, 0};
    std::vector<float> vertices(kMeshVertices * 2);
    // These points differ from the mesh's own; only their number matters to the cost.
    for (int v = 0; v < kMeshVertices; ++v) {
        vertices[static_cast<size_t>(2 * v)] = 16 * std::cos(v * 0.1f);
        vertices[static_cast<size_t>(2 * v + 1)] = 16 * std::sin(v * 0.1f);
    }
    float bareTime = 0;
    float sink = 0;

    // The order matters: update advances the clock, apply writes the bones' local pose, the world
    // transform composes it, and only then do the vertices see this step's matrices.
    auto subject = [&] {
        spAnimationState_update(animationState, 0.033f);
        spAnimationState_apply(animationState, skeleton);
        spSkeleton_updateWorldTransform(skeleton);
        for (int i = 0; i < skeleton->slotsCount; ++i) {
            spSlot* slot = skeleton->drawOrder[i];
            // A region writes 4 corners. Whatever is not a region is taken as a mesh, which holds
            // because Skeleton creates only these two kinds.
            if (slot->attachment->type == SP_ATTACHMENT_REGION)
                spRegionAttachment_computeWorldVertices(reinterpret_cast<spRegionAttachment*>(slot->attachment), slot,
                                                        world.data(), 0, 2);
            else
                spVertexAttachment_computeWorldVertices(reinterpret_cast<spVertexAttachment*>(slot->attachment), slot,
                                                        0, kMeshVertices * 2, world.data(), 0, 2);
        }
        benchmark::DoNotOptimize(world.data());
    };
    auto baseline = [&] {
        // The same arithmetic without the runtime: keys interpolated, matrices composed, vertices transformed.
        bareTime = std::fmod(bareTime + 0.033f, 2.0f);
        // Position between the two keys, from 0 up to 1: at 1.0 s it is 0.5, which adds 22.5
        // degrees, 1.5 to x and 1 to y.
        const float alpha = bareTime / 2.0f;
        // One forward pass is enough because a parent's index is below its child's, so its matrix
        // already belongs to this step.
        for (SBareBone& bone : bare) {
            const float rotation = (bone.rotation + 45 * alpha) * 3.14159265f / 180;
            const float la = std::cos(rotation), lb = -std::sin(rotation), lc = std::sin(rotation), ld = std::cos(rotation);
            const float x = bone.x + 3 * alpha, y = bone.y + 2 * alpha;
            if (bone.parent < 0) {
                bone.a = la, bone.b = lb, bone.c = lc, bone.d = ld, bone.wx = x, bone.wy = y;
                continue;
            }
            const SBareBone& p = bare[static_cast<size_t>(bone.parent)];
            bone.wx = p.a * x + p.b * y + p.wx, bone.wy = p.c * x + p.d * y + p.wy;
            bone.a = p.a * la + p.b * lc, bone.b = p.a * lb + p.b * ld;
            bone.c = p.c * la + p.d * lc, bone.d = p.c * lb + p.d * ld;
        }
        for (int s = 0; s < kRegions + 2; ++s) {
            // Same slot to bone mapping as in Skeleton.
            const SBareBone& bone = bare[static_cast<size_t>(s % kBones)];
            const int count = s < kRegions ? 4 : kMeshVertices;
            for (int v = 0; v < count; ++v) {
                const float x = vertices[static_cast<size_t>(2 * v)], y = vertices[static_cast<size_t>(2 * v + 1)];
                world[static_cast<size_t>(2 * v)] = bone.a * x + bone.b * y + bone.wx;
                world[static_cast<size_t>(2 * v + 1)] = bone.c * x + bone.d * y + bone.wy;
            }
        }
        // Reading a result into sink gives the compiler a value it must keep.
        sink += world[0];
        benchmark::DoNotOptimize(sink);
    };
    ktvbench::RunPaired(state, subject, baseline);
    // Users go before what they point to: the state before its data, the skeleton before the
    // skeleton data, and the atlas last, as attachments refer to its regions.
    spAnimationState_dispose(animationState);
    spAnimationStateData_dispose(stateData);
    spSkeleton_dispose(skeleton);
    spSkeletonData_dispose(data);
    spSkeletonJson_dispose(json);
    spAtlas_dispose(atlas);
}

} // namespace

int main(int argc, char** argv)
{
    benchmark::RegisterBenchmark("spine_runtime/40_bones_frame", Frame)->UseManualTime()->Unit(benchmark::kMicrosecond);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    ktvbench::CRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // The name must match the registered one exactly for the goal to find its measurement.
    reporter.PrintRatios({{"spine_runtime/40_bones_frame", 3.0}});
    benchmark::Shutdown();
    return 0;
}
