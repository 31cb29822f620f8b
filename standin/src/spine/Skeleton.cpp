// The posed skeleton: bones and slots from the data, the setup pose, world transforms parent before child, and the
// world vertices of region and vertex attachments.

#include "spine/SpineModel.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace {

using standin::spine::Model;

// Builds a skeleton instance over shared data and turns its local bone values into world
// positions. spSkeleton_create makes one bone and one slot per data entry, in the same order, and
// puts them in the setup pose. After that, and after bone values change,
// spSkeleton_updateWorldTransform must run before the vertex functions, which read the matrices it
// leaves in the bones. The spSkeletonData is borrowed and must outlive the skeleton.
constexpr float kDegrees = 3.14159265358979f / 180.0f;

// The base's pointer arrays lead into these vectors. boneStore and slotStore get their size once,
// in create, and must not grow later, or parent links, slot bones and the pointer lists would
// dangle.
struct SSkeleton : spSkeleton {
    std::vector<spBone> boneStore;
    std::vector<spBone*> bonePointers;
    std::vector<spSlot> slotStore;
    std::vector<spSlot*> slotPointers;
    std::vector<spSlot*> drawOrderStore;
};

} // namespace

extern "C" spSkeleton* spSkeleton_create(spSkeletonData* data)
{
    if (!data)
        return nullptr;
    auto* skeleton = new SSkeleton();
    skeleton->data = data;
    skeleton->boneStore.resize(static_cast<size_t>(data->bonesCount));
    for (int i = 0; i < data->bonesCount; ++i) {
        spBone& bone = skeleton->boneStore[static_cast<size_t>(i)];
        bone.data = data->bones[i];
        bone.skeleton = skeleton;
        // The store already has its full size, so this address stays good whatever order the bones
        // come in.
        bone.parent = bone.data->parent ? &skeleton->boneStore[static_cast<size_t>(bone.data->parent->index)] : nullptr;
        bone.active = 1;
        skeleton->bonePointers.push_back(&bone);
    }
    skeleton->slotStore.resize(static_cast<size_t>(data->slotsCount));
    for (int i = 0; i < data->slotsCount; ++i) {
        spSlot& slot = skeleton->slotStore[static_cast<size_t>(i)];
        slot.data = data->slots[i];
        slot.bone = &skeleton->boneStore[static_cast<size_t>(slot.data->boneData->index)];
        skeleton->slotPointers.push_back(&slot);
    }
    // A separate copy, so that reordering the drawing leaves the slot order intact.
    skeleton->drawOrderStore = skeleton->slotPointers;
    skeleton->bonesCount = data->bonesCount;
    skeleton->bones = skeleton->bonePointers.data();
    skeleton->slotsCount = data->slotsCount;
    skeleton->slots = skeleton->slotPointers.data();
    skeleton->drawOrder = skeleton->drawOrderStore.data();
    skeleton->color = spColor{1, 1, 1, 1};
    skeleton->scaleX = 1;
    skeleton->scaleY = 1;
    spSkeleton_setToSetupPose(skeleton);
    return skeleton;
}

extern "C" void spSkeleton_dispose(spSkeleton* skeleton)
{
    delete static_cast<SSkeleton*>(skeleton);
}

extern "C" void spSkeleton_setToSetupPose(spSkeleton* skeleton)
{
    spSkeleton_setBonesToSetupPose(skeleton);
    spSkeleton_setSlotsToSetupPose(skeleton);
}

extern "C" void spSkeleton_setBonesToSetupPose(spSkeleton* skeleton)
{
    for (int i = 0; skeleton && i < skeleton->bonesCount; ++i) {
        spBone& bone = *skeleton->bones[i];
        const spBoneData& d = *bone.data;
        bone.x = d.x, bone.y = d.y, bone.rotation = d.rotation;
        bone.scaleX = d.scaleX, bone.scaleY = d.scaleY, bone.shearX = d.shearX, bone.shearY = d.shearY;
    }
}

extern "C" void spSkeleton_setSlotsToSetupPose(spSkeleton* skeleton)
{
    if (!skeleton)
        return;
    auto* owned = static_cast<SSkeleton*>(skeleton);
    // Puts the slot order back over a changed draw order; the pointer is then set again so that it
    // names this vector's buffer.
    owned->drawOrderStore = owned->slotPointers;
    skeleton->drawOrder = owned->drawOrderStore.data();
    for (int i = 0; i < skeleton->slotsCount; ++i) {
        spSlot& slot = *skeleton->slots[i];
        slot.color = slot.data->color;
        // A null attachmentName finds nothing and leaves the slot empty.
        slot.attachment = Model(skeleton->data).FindAttachment(i, slot.data->attachmentName);
    }
}

extern "C" void spSkeleton_updateWorldTransform(spSkeleton* skeleton)
{
    // One forward pass is enough as long as a parent stands before its children, which the JSON
    // reader enforces. A child met first would use its parent's previous matrix.
    for (int i = 0; skeleton && i < skeleton->bonesCount; ++i) {
        spBone& bone = *skeleton->bones[i];
        const float rx = (bone.rotation + bone.shearX) * kDegrees;
        // The axes have separate angles: (a, c) is where x points and (b, d) where y points.
        // Rotation 90 with unit scale and no shear gives la = 0, lc = 1, lb = -1, ld = 0 up to
        // rounding, a quarter turn counter-clockwise.
        const float ry = (bone.rotation + 90 + bone.shearY) * kDegrees;
        const float la = std::cos(rx) * bone.scaleX, lb = std::cos(ry) * bone.scaleY;
        const float lc = std::sin(rx) * bone.scaleX, ld = std::sin(ry) * bone.scaleY;
        const spBone* parent = bone.parent;
        if (!parent) {
            const float sx = skeleton->scaleX, sy = skeleton->scaleY;
            // The root takes in the skeleton's scale; children in normal mode receive it through
            // the parent's matrix, so they must not apply it again.
            bone.a = la * sx, bone.b = lb * sx, bone.c = lc * sy, bone.d = ld * sy;
            bone.worldX = bone.x * sx + skeleton->x;
            bone.worldY = bone.y * sy + skeleton->y;
            continue;
        }
        // The position goes through the parent's whole matrix in both modes. Under a parent turned
        // 90 degrees at (5, 0), a child at x = 10, y = 0 lands at (5, 10).
        bone.worldX = parent->a * bone.x + parent->b * bone.y + parent->worldX;
        bone.worldY = parent->c * bone.x + parent->d * bone.y + parent->worldY;
        if (bone.data->transformMode == SP_TRANSFORMMODE_ONLYTRANSLATION) {
            // The parent's rotation and scale are not inherited, the skeleton's scale is.
            const float sx = skeleton->scaleX, sy = skeleton->scaleY;
            bone.a = la * sx, bone.b = lb * sx, bone.c = lc * sy, bone.d = ld * sy;
            continue;
        }
        bone.a = parent->a * la + parent->b * lc;
        bone.b = parent->a * lb + parent->b * ld;
        bone.c = parent->c * la + parent->d * lc;
        bone.d = parent->c * lb + parent->d * ld;
    }
}

extern "C" spSlot* spSkeleton_findSlot(const spSkeleton* skeleton, const char* name)
{
    for (int i = 0; skeleton && name && i < skeleton->slotsCount; ++i) {
        if (std::strcmp(skeleton->slots[i]->data->name, name) == 0)
            return skeleton->slots[i];
    }
    return nullptr;
}

extern "C" spBone* spSkeleton_findBone(const spSkeleton* skeleton, const char* name)
{
    for (int i = 0; skeleton && name && i < skeleton->bonesCount; ++i) {
        if (std::strcmp(skeleton->bones[i]->data->name, name) == 0)
            return skeleton->bones[i];
    }
    return nullptr;
}

extern "C" void spRegionAttachment_computeWorldVertices(spRegionAttachment* region, spSlot* slot, float* out,
                                                        int offset, int stride)
{
    if (!region || !slot || !out)
        return;
    const spBone& bone = *slot->bone;
    // The corners are in bone space, with the attachment's own rotation and scale already applied
    // by the reader. out needs room for offset + 3 * stride + 2 floats.
    for (int i = 0; i < 4; ++i) {
        const float x = region->offset[2 * i], y = region->offset[2 * i + 1];
        out[offset] = bone.a * x + bone.b * y + bone.worldX;
        out[offset + 1] = bone.c * x + bone.d * y + bone.worldY;
        offset += stride;
    }
}

extern "C" void spVertexAttachment_computeWorldVertices(spVertexAttachment* va, spSlot* slot, int start, int count,
                                                        float* out, int offset, int stride)
{
    // start and count are in floats, two per vertex, so an odd start would split a pair.
    if (!va || !slot || !out || start < 0 || count <= 0 || start % 2 != 0)
        return;
    // Never past the attachment's own vertices.
    if (count > va->worldVerticesLength - start)
        count = va->worldVerticesLength - start;
    if (!va->bones) {
        const spBone& bone = *slot->bone;
        for (int v = start; v + 1 < start + count && v + 1 < va->verticesCount; v += 2) {
            const float x = va->vertices[v], y = va->vertices[v + 1];
            out[offset] = bone.a * x + bone.b * y + bone.worldX;
            out[offset + 1] = bone.c * x + bone.d * y + bone.worldY;
            offset += stride;
        }
        return;
    }
    spSkeleton* skeleton = slot->bone->skeleton;
    int b = 0, f = 0;
    // Weighted vertices vary in length, so reaching start means walking past the earlier ones.
    // bones holds a count n and then n indices, vertices holds n triples of x, y, weight: a vertex
    // with two bones moves b by 3 and f by 6.
    for (int skipped = 0; skipped < start / 2 && b < va->bonesCount; ++skipped) {
        const int n = va->bones[b];
        b += n + 1;
        f += n * 3;
    }
    for (int w = 0; w < count / 2 && b < va->bonesCount; ++w) {
        const int n = va->bones[b++];
        float wx = 0, wy = 0;
        for (int k = 0; k < n && b < va->bonesCount && f + 2 < va->verticesCount; ++k, ++b, f += 3) {
            const spBone& bone = *skeleton->bones[va->bones[b]];
            const float x = va->vertices[f], y = va->vertices[f + 1], weight = va->vertices[f + 2];
            // The point is stored once per bone, in that bone's space. The sum is not normalised,
            // so weights that do not add up to 1 scale the result.
            wx += (bone.a * x + bone.b * y + bone.worldX) * weight;
            wy += (bone.c * x + bone.d * y + bone.worldY) * weight;
        }
        out[offset] = wx;
        out[offset + 1] = wy;
        offset += stride;
    }
}
