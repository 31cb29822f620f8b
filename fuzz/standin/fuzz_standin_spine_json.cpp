// Fuzzes the skeletal-animation runtime's skeleton JSON with a fixed atlas (pages box.png with regions "red" and
// "green"): a text that reads becomes a skeleton and an animation state; each of its first 8 animations is set,
// stepped ten times (NaN, negative, huge and ordinary steps) and applied, then every attachment's world vertices are
// computed into a buffer of exactly its size, the draw order's triangles go through clipping, and the bounds are
// taken. Bad input must be refused with a reason: no crash, no read out of bounds, no undefined behaviour.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include <standin/spine.h>

namespace {

const char kAtlas[] = "box.png\nsize: 64, 32\nred\n  bounds: 0, 0, 32, 32\ngreen\n  bounds: 32, 0, 32, 32\n  rotate: 90\n";

void Listener(spAnimationState* state, spEventType type, spTrackEntry*, spEvent*)
{
    // Restart from inside complete once per run, as the animation object does.
    int* restarts = static_cast<int*>(state->rendererObject);
    if (type == SP_ANIMATION_COMPLETE && (*restarts)++ == 0)
        spAnimationState_setAnimationByName(state, 0, state->data->skeletonData->animations[0]->name, 0);
}

void DrawPass(spSkeleton* skeleton, spSkeletonClipping* clipping, std::vector<float>& world)
{
    static const unsigned short kQuad[] = {0, 1, 2, 2, 3, 0};
    for (int i = 0; i < skeleton->slotsCount; ++i) {
        spSlot* slot = skeleton->drawOrder[i];
        spAttachment* attachment = slot->attachment;
        if (!attachment) {
            spSkeletonClipping_clipEnd(clipping, slot);
            continue;
        }
        if (attachment->type == SP_ATTACHMENT_CLIPPING) {
            spSkeletonClipping_clipStart(clipping, slot, reinterpret_cast<spClippingAttachment*>(attachment));
            continue;
        }
        if (attachment->type == SP_ATTACHMENT_REGION) {
            auto* region = reinterpret_cast<spRegionAttachment*>(attachment);
            world.assign(8, 0.0f);
            spRegionAttachment_computeWorldVertices(region, slot, world.data(), 0, 2);
            if (spSkeletonClipping_isClipping(clipping))
                spSkeletonClipping_clipTriangles(clipping, world.data(), 8, const_cast<unsigned short*>(kQuad), 6,
                                                 region->uvs, 2);
        } else {
            auto* va = reinterpret_cast<spVertexAttachment*>(attachment);
            world.assign(static_cast<size_t>(va->worldVerticesLength), 0.0f);
            spVertexAttachment_computeWorldVertices(va, slot, 0, va->worldVerticesLength, world.data(), 0, 2);
            if (attachment->type == SP_ATTACHMENT_MESH && spSkeletonClipping_isClipping(clipping)) {
                auto* mesh = reinterpret_cast<spMeshAttachment*>(attachment);
                spSkeletonClipping_clipTriangles(clipping, world.data(), va->worldVerticesLength, mesh->triangles,
                                                 mesh->trianglesCount, mesh->uvs, 2);
            }
        }
        const spUnsignedShortArray& triangles = *clipping->clippedTriangles;
        for (int t = 0; t < triangles.size; ++t) {
            if (triangles.items[t] * 2 >= clipping->clippedVertices->size)
                std::abort();
        }
        spSkeletonClipping_clipEnd(clipping, slot);
    }
    spSkeletonClipping_clipEnd2(clipping);
}

} // namespace

extern "C" void _spAtlasPage_createTexture(spAtlasPage* page, const char*)
{
    page->width = 64;
    page->height = 32;
}

extern "C" void _spAtlasPage_disposeTexture(spAtlasPage*)
{
}

extern "C" char* _spUtil_readFile(const char*, int* length)
{
    *length = 0;
    return nullptr;
}

// Undefined behaviour ends the run like a crash, so that it cannot pass unnoticed.
extern "C" const char* __ubsan_default_options()
{
    return "halt_on_error=1:print_stacktrace=1";
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static spAtlas* atlas = spAtlas_create(kAtlas, static_cast<int>(sizeof(kAtlas) - 1), "", nullptr);
    const std::string text(reinterpret_cast<const char*>(data), size);
    spSkeletonJson* json = spSkeletonJson_create(atlas);
    spSkeletonData* skeletonData = spSkeletonJson_readSkeletonData(json, text.c_str());
    if (!skeletonData) {
        if (!json->error)
            std::abort();
        spSkeletonJson_dispose(json);
        return 0;
    }
    spSkeletonJson_dispose(json);
    spSkeleton* skeleton = spSkeleton_create(skeletonData);
    skeleton->scaleY = -1;
    spAnimationStateData* stateData = spAnimationStateData_create(skeletonData);
    spAnimationState* state = spAnimationState_create(stateData);
    int restarts = 0;
    state->rendererObject = &restarts;
    state->listener = Listener;
    spSkeletonClipping* clipping = spSkeletonClipping_create();
    std::vector<float> world;
    const float steps[] = {0.016f, std::numeric_limits<float>::quiet_NaN(), -1.0f, 0.5f, 2.0f, 0.0f, 1e30f,
                           0.033f, -0.0f, 0.25f};
    for (int a = 0; a < skeletonData->animationsCount && a < 8; ++a) {
        spAnimationState_setAnimation(state, 0, skeletonData->animations[a], a % 2);
        for (float step : steps) {
            spAnimationState_update(state, step);
            spAnimationState_apply(state, skeleton);
            spSkeleton_updateWorldTransform(skeleton);
        }
        DrawPass(skeleton, clipping, world);
    }
    spSkeleton_setToSetupPose(skeleton);
    spSkeleton_updateWorldTransform(skeleton);
    DrawPass(skeleton, clipping, world);
    spSkeletonClipping_dispose(clipping);
    spAnimationState_dispose(state);
    spAnimationStateData_dispose(stateData);
    spSkeleton_dispose(skeleton);
    spSkeletonData_dispose(skeletonData);
    return 0;
}
