#pragma once
// The runtime's own storage behind the C structures of standin/spine.h: skeleton data with its skin and animation
// timelines, and the lookups the skeleton, the animation state and the reader share.

#include <standin/spine.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace standin::spine {

enum class ETimeline {
    Rotate,
    Translate,
    TranslateX,
    TranslateY,
    Scale,
    ScaleX,
    ScaleY,
    Shear,
    ShearX,
    ShearY,
    Attachment,
    Rgba,
    Rgb,
    Alpha
};

enum class ECurve { Linear, Stepped, Bezier };

struct SKey {
    float time = 0.0f;
    float values[4] = {0, 0, 0, 0};
    // Attachment keys: the name, or none.
    bool hasName = false;
    std::string name;
    ECurve curve = ECurve::Linear;
    // Per value: the two control points (time, value) of the curve to the next key.
    std::vector<float> bezier;
};

struct STimeline {
    ETimeline kind = ETimeline::Rotate;
    int target = 0; // bone or slot index
    std::vector<SKey> keys;
};

struct SAnimation : spAnimation {
    std::vector<STimeline> timelines;
};

struct SVertexStore {
    std::vector<int> bones;
    std::vector<float> vertices;
};

struct SRegion : spRegionAttachment {};
struct SMesh : spMeshAttachment {
    SVertexStore store;
    std::vector<float> regionUVStore, uvStore;
    std::vector<unsigned short> triangleStore;
};
struct SBox : spBoundingBoxAttachment {
    SVertexStore store;
};
struct SClip : spClippingAttachment {
    SVertexStore store;
};

struct SSkinEntry {
    int slot = 0;
    std::string name;
    spAttachment* attachment = nullptr;
};

struct SSkeletonData : spSkeletonData {
    std::deque<std::string> strings;
    std::deque<spBoneData> boneStore;
    std::vector<spBoneData*> bonePointers;
    std::deque<spSlotData> slotStore;
    std::vector<spSlotData*> slotPointers;
    std::deque<SRegion> regions;
    std::deque<SMesh> meshes;
    std::deque<SBox> boxes;
    std::deque<SClip> clips;
    std::vector<SSkinEntry> skin;
    std::deque<SAnimation> animationStore;
    std::vector<spAnimation*> animationPointers;

    const char* Keep(const std::string& text) { return strings.emplace_back(text).c_str(); }
    // The skin's attachment of the name for the slot, or null.
    spAttachment* FindAttachment(int slot, const char* name) const;
};

inline const SSkeletonData& Model(const spSkeletonData* data)
{
    return *static_cast<const SSkeletonData*>(data);
}

} // namespace standin::spine
