// The skeleton JSON reader: bones, slots, the default skin's attachments and the animations' timelines, with every
// index a downloaded file can carry checked before the data is handed out.

#include "spine/SpineModel.h"

#include <cjson/cJSON.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <string>

namespace standin::spine {

// Turns a skeleton's JSON text into an SSkeletonData, or into an error string.
// spSkeletonJson_readSkeletonData parses the text and lets a CSkeletonReader fill the data in the
// order bones, slots, skin, animations, because later stages look up names from earlier ones. A
// bad value raises a CReadError, caught at that one place, where the half-built data is deleted
// and the reason stored in the reader. FindAttachment searches the resulting flat skin list by
// slot index and entry key and takes the first match. The binary reader's entry points refuse
// whatever they are given.
spAttachment* SSkeletonData::FindAttachment(int slot, const char* name) const
{
    if (!name)
        return nullptr;
    for (const SSkinEntry& entry : skin) {
        if (entry.slot == slot && entry.name == name)
            return entry.attachment;
    }
    return nullptr;
}

namespace {

// The base's error pointer leads into strError, so a message lasts until the next read or the
// dispose. The atlas is borrowed.
struct SJsonReader : spSkeletonJson {
    spAtlas* atlas = nullptr;
    std::string strError;
};

// A read failure with its reason.
struct CReadError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

float Number(const cJSON* object, const char* key, float fallback)
{
    const cJSON* item = cJSON_GetObjectItemCaseSensitive(object, key);
    // A missing key, a missing object and a value of another type all give the fallback; a number
    // that is present but out of range throws.
    if (!cJSON_IsNumber(item))
        return fallback;
    // Checked before the cast, since a double beyond float's range (about 3.4e38) has no defined
    // conversion. The tighter bound leaves room for the scaling that follows.
    if (!std::isfinite(item->valuedouble) || std::fabs(item->valuedouble) > 1.0e30)
        throw CReadError(std::string("number out of range: ") + key);
    return static_cast<float>(item->valuedouble);
}

// A whole count in [0, limit]: anything else in the file is refused rather than cast.
int Count(const cJSON* object, const char* key, int limit)
{
    const float value = Number(object, key, 0);
    // With limit 100, 7 passes while -1, 2.5 and 101 throw. A missing key counts as 0 through the
    // fallback.
    if (value < 0 || value > static_cast<float>(limit) || value != std::floor(value))
        throw CReadError(std::string("count out of range: ") + key);
    return static_cast<int>(value);
}

const char* Text(const cJSON* object, const char* key)
{
    // The text belongs to the parsed tree, which is deleted at the end of the read, so a name put
    // into the C structs goes through Keep first.
    const cJSON* item = cJSON_GetObjectItemCaseSensitive(object, key);
    return cJSON_IsString(item) ? item->valuestring : nullptr;
}

const cJSON* Array(const cJSON* object, const char* key)
{
    const cJSON* item = cJSON_GetObjectItemCaseSensitive(object, key);
    return cJSON_IsArray(item) ? item : nullptr;
}

const cJSON* Object(const cJSON* object, const char* key)
{
    const cJSON* item = cJSON_GetObjectItemCaseSensitive(object, key);
    return cJSON_IsObject(item) ? item : nullptr;
}

int Count(const cJSON* array)
{
    // cJSON_GetArraySize counts the children of an object as well, which ReadAnimations relies on.
    // The bound here is loose; the callers compare the result with a tighter one.
    const int count = array ? cJSON_GetArraySize(array) : 0;
    if (count > SP_SKELETON_MAX_ITEMS * 8)
        throw CReadError("too many items");
    return count;
}

// "rrggbbaa" (or "rrggbb" with alpha 1); anything else keeps the fallback.
spColor Color(const char* text, spColor fallback)
{
    const size_t length = text ? std::strlen(text) : 0;
    if (length != 8 && length != 6)
        return fallback;
    // Alpha starts at 1 and stays so for six digits: ff8000 gives 1, 128/255 (about 0.502), 0 and
    // 1.
    float channels[4] = {1, 1, 1, 1};
    for (size_t i = 0; i < length / 2; ++i) {
        int value = 0;
        for (size_t j = 0; j < 2; ++j) {
            const char c = text[i * 2 + j];
            const int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10
                                                              : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
            // One bad digit drops the whole colour, not just its channel.
            if (digit < 0)
                return fallback;
            value = value * 16 + digit;
        }
        channels[i] = static_cast<float>(value) / 255.0f;
    }
    return spColor{channels[0], channels[1], channels[2], channels[3]};
}

std::vector<float> Floats(const cJSON* array)
{
    std::vector<float> out;
    // Weighted vertices take up to 1 + 4 x bones values each: the list may be longer than other lists.
    const int count = array ? cJSON_GetArraySize(array) : 0;
    if (count > SP_MESH_MAX_VERTICES * 10)
        throw CReadError("vertex list too long");
    out.reserve(static_cast<size_t>(count));
    for (const cJSON* item = array ? array->child : nullptr; item; item = item->next) {
        // Throws instead of skipping: the lists are read by position, and a dropped value would
        // shift those behind it.
        if (!cJSON_IsNumber(item) || !std::isfinite(item->valuedouble) || std::fabs(item->valuedouble) > 1.0e30)
            throw CReadError("a vertex value is no number");
        out.push_back(static_cast<float>(item->valuedouble));
    }
    return out;
}

// Fills a data object that it does not own. If Read throws, the bone, slot and animation arrays
// have not been published yet, and the caller has to delete the object.
class CSkeletonReader {
public:
    CSkeletonReader(SSkeletonData& data, spAtlas* atlas, float scale) : m_data(data), m_pAtlas(atlas), m_fScale(scale) {}

    void Read(const cJSON* root)
    {
        if (!cJSON_IsObject(root))
            throw CReadError("the skeleton is no JSON object");
        const cJSON* skeleton = Object(root, "skeleton");
        m_data.version = m_data.Keep(Text(skeleton, "spine") ? Text(skeleton, "spine") : "");
        m_data.x = Number(skeleton, "x", 0);
        m_data.y = Number(skeleton, "y", 0);
        m_data.width = Number(skeleton, "width", 0);
        m_data.height = Number(skeleton, "height", 0);
        // The order matters: slots name bones, skins name slots and weight vertices by bone index,
        // and animations name both bones and slots.
        ReadBones(Array(root, "bones"));
        ReadSlots(Array(root, "slots"));
        ReadSkins(cJSON_GetObjectItemCaseSensitive(root, "skins"));
        ReadAnimations(Object(root, "animations"));
        // Published after the last push_back, since a growing vector can move its buffer.
        m_data.bonesCount = static_cast<int>(m_data.bonePointers.size());
        m_data.bones = m_data.bonePointers.data();
        m_data.slotsCount = static_cast<int>(m_data.slotPointers.size());
        m_data.slots = m_data.slotPointers.data();
        m_data.animationsCount = static_cast<int>(m_data.animationPointers.size());
        m_data.animations = m_data.animationPointers.data();
    }

private:
    // Gives -1 for null as well as for an unknown name, so callers need a single test for a
    // missing key and a wrong one.
    int BoneIndex(const char* name) const
    {
        for (size_t i = 0; name && i < m_data.bonePointers.size(); ++i) {
            if (std::strcmp(m_data.bonePointers[i]->name, name) == 0)
                return static_cast<int>(i);
        }
        return -1;
    }
    int SlotIndex(const char* name) const
    {
        for (size_t i = 0; name && i < m_data.slotPointers.size(); ++i) {
            if (std::strcmp(m_data.slotPointers[i]->name, name) == 0)
                return static_cast<int>(i);
        }
        return -1;
    }

    void ReadBones(const cJSON* bones)
    {
        if (Count(bones) > SP_SKELETON_MAX_ITEMS)
            throw CReadError("too many bones");
        for (const cJSON* item = bones ? bones->child : nullptr; item; item = item->next) {
            const char* name = Text(item, "name");
            if (!name || BoneIndex(name) >= 0)
                throw CReadError("a bone without a name, or twice");
            // boneStore has to keep its elements in place as it grows, because bonePointers,
            // parent and boneData hold their addresses.
            spBoneData& bone = m_data.boneStore.emplace_back();
            bone.index = static_cast<int>(m_data.bonePointers.size());
            bone.name = m_data.Keep(name);
            if (const char* parent = Text(item, "parent")) {
                // The search covers just the bones already read, and this one is not among them
                // yet. That rules out cycles and forces parents to come first, the order
                // spSkeleton_updateWorldTransform needs.
                const int index = BoneIndex(parent);
                if (index < 0)
                    throw CReadError("a bone's parent comes later or not at all");
                bone.parent = m_data.bonePointers[static_cast<size_t>(index)];
            } else if (!m_data.bonePointers.empty()) {
                // A bone without a parent is accepted in first place alone, so the skeleton has a
                // single root.
                throw CReadError("a second root bone");
            }
            // The reader's scale applies to lengths and positions; angles and scale factors stay
            // as read.
            bone.length = Number(item, "length", 0) * m_fScale;
            bone.x = Number(item, "x", 0) * m_fScale;
            bone.y = Number(item, "y", 0) * m_fScale;
            bone.rotation = Number(item, "rotation", 0);
            bone.scaleX = Number(item, "scaleX", 1);
            bone.scaleY = Number(item, "scaleY", 1);
            bone.shearX = Number(item, "shearX", 0);
            bone.shearY = Number(item, "shearY", 0);
            const char* mode = Text(item, "transform");
            // Other transform modes in the file are treated as normal, without an error.
            bone.transformMode = mode && std::strcmp(mode, "onlyTranslation") == 0 ? SP_TRANSFORMMODE_ONLYTRANSLATION
                                                                                  : SP_TRANSFORMMODE_NORMAL;
            m_data.bonePointers.push_back(&bone);
        }
    }

    void ReadSlots(const cJSON* slots)
    {
        if (Count(slots) > SP_SKELETON_MAX_ITEMS)
            throw CReadError("too many slots");
        for (const cJSON* item = slots ? slots->child : nullptr; item; item = item->next) {
            const char* name = Text(item, "name");
            const int bone = BoneIndex(Text(item, "bone"));
            if (!name || bone < 0 || SlotIndex(name) >= 0)
                throw CReadError("a slot without a name or a known bone");
            // slotStore must keep its elements in place too: slotPointers and the endSlot of
            // clipping attachments hold their addresses.
            spSlotData& slot = m_data.slotStore.emplace_back();
            slot.index = static_cast<int>(m_data.slotPointers.size());
            slot.name = m_data.Keep(name);
            slot.boneData = m_data.bonePointers[static_cast<size_t>(bone)];
            slot.color = Color(Text(item, "color"), spColor{1, 1, 1, 1});
            const char* attachment = Text(item, "attachment");
            // Stays a name because the skin is not read yet; spSkeleton_setSlotsToSetupPose looks
            // the attachment up later. Null means the slot starts empty.
            slot.attachmentName = attachment ? m_data.Keep(attachment) : nullptr;
            const char* blend = Text(item, "blend");
            slot.blendMode = !blend                               ? SP_BLEND_MODE_NORMAL
                             : std::strcmp(blend, "additive") == 0 ? SP_BLEND_MODE_ADDITIVE
                             : std::strcmp(blend, "multiply") == 0 ? SP_BLEND_MODE_MULTIPLY
                             : std::strcmp(blend, "screen") == 0   ? SP_BLEND_MODE_SCREEN
                                                                   : SP_BLEND_MODE_NORMAL;
            m_data.slotPointers.push_back(&slot);
        }
    }

    // 4.x: an array of skins; older files: an object of skins by name. Only the default skin (or the first) is used.
    void ReadSkins(const cJSON* skins)
    {
        const cJSON* chosen = nullptr;
        if (cJSON_IsArray(skins)) {
            for (const cJSON* skin = skins->child; skin; skin = skin->next) {
                const char* name = Text(skin, "name");
                // The first skin stands in until one named default replaces it, wherever that is
                // in the list. While chosen is still null, because a skin had no attachments
                // object, the next skin is taken.
                if (!chosen || (name && std::strcmp(name, "default") == 0))
                    chosen = Object(skin, "attachments");
            }
        } else if (cJSON_IsObject(skins)) {
            // Without a default skin the first child is used, provided it is an object.
            chosen = Object(skins, "default") ? Object(skins, "default") : (cJSON_IsObject(skins->child) ? skins->child : nullptr);
        }
        for (const cJSON* slot = chosen ? chosen->child : nullptr; slot; slot = slot->next) {
            const int slotIndex = SlotIndex(slot->string);
            if (slotIndex < 0)
                throw CReadError("a skin names an unknown slot");
            for (const cJSON* entry = cJSON_IsObject(slot) ? slot->child : nullptr; entry; entry = entry->next) {
                if (m_data.skin.size() >= SP_SKELETON_MAX_ITEMS)
                    throw CReadError("too many attachments");
                // The entry's key, not the attachment's own name, is stored for the lookup, since
                // that is what slots refer to. Null marks a type that is not handled, which is
                // left out without failing the file.
                if (spAttachment* attachment = ReadAttachment(entry, slotIndex))
                    m_data.skin.push_back(SSkinEntry{slotIndex, entry->string, attachment});
            }
        }
    }

    spAttachment* ReadAttachment(const cJSON* item, int slotIndex)
    {
        if (!cJSON_IsObject(item))
            throw CReadError("an attachment is no object");
        // An entry with key arm, name arm2 and neither type nor path is a region whose name and
        // path are both arm2.
        const char* name = Text(item, "name") ? Text(item, "name") : item->string;
        const char* type = Text(item, "type") ? Text(item, "type") : "region";
        const char* path = Text(item, "path") ? Text(item, "path") : name;
        if (std::strcmp(type, "region") == 0)
            return ReadRegion(item, name, path);
        if (std::strcmp(type, "mesh") == 0)
            return ReadMesh(item, name, path);
        if (std::strcmp(type, "boundingbox") == 0) {
            SBox& box = m_data.boxes.emplace_back();
            // super.super is the common head of the nested structs; its type value tells which
            // struct the returned pointer belongs to.
            box.super.super = spAttachment{m_data.Keep(name), SP_ATTACHMENT_BOUNDING_BOX};
            ReadVertices(item, Count(item, "vertexCount", SP_MESH_MAX_VERTICES), box.super, box.store);
            return &box.super.super;
        }
        if (std::strcmp(type, "clipping") == 0) {
            SClip& clip = m_data.clips.emplace_back();
            clip.super.super = spAttachment{m_data.Keep(name), SP_ATTACHMENT_CLIPPING};
            ReadVertices(item, Count(item, "vertexCount", SP_MESH_MAX_VERTICES), clip.super, clip.store);
            // Slots are complete by now, so the end can be looked up whatever its place in the
            // list. A missing or unknown end gives null instead of an error, and
            // spSkeletonClipping_clipEnd then finds no match.
            const int end = SlotIndex(Text(item, "end"));
            clip.endSlot = end >= 0 ? m_data.slotPointers[static_cast<size_t>(end)] : nullptr;
            (void)slotIndex;
            return &clip.super.super;
        }
        return nullptr; // linked meshes, paths and points are not drawn
    }

    spAtlasRegion* Region(const char* path) const
    {
        // The region stays with the atlas and attachments store its pointer in rendererObject, so
        // the atlas must outlive the data.
        spAtlasRegion* region = spAtlas_findRegion(m_pAtlas, path);
        if (!region)
            throw CReadError(std::string("region not found in the atlas: ") + path);
        return region;
    }

    spAttachment* ReadRegion(const cJSON* item, const char* name, const char* path)
    {
        SRegion& r = m_data.regions.emplace_back();
        r.super = spAttachment{m_data.Keep(name), SP_ATTACHMENT_REGION};
        r.path = m_data.Keep(path);
        r.x = Number(item, "x", 0) * m_fScale;
        r.y = Number(item, "y", 0) * m_fScale;
        r.scaleX = Number(item, "scaleX", 1);
        r.scaleY = Number(item, "scaleY", 1);
        r.rotation = Number(item, "rotation", 0);
        r.width = Number(item, "width", 32) * m_fScale;
        r.height = Number(item, "height", 32) * m_fScale;
        r.color = Color(Text(item, "color"), spColor{1, 1, 1, 1});
        spAtlasRegion* region = Region(path);
        r.rendererObject = region;
        // Runs last, because the corners depend on the size, scale, rotation and position set
        // above.
        UpdateRegionOffsets(r, *region);
        return &r.super;
    }

    // The corners from the attachment's size, scale, rotation and position and the region's whitespace (offsets
    // count from the original picture's bottom left), and the page uvs by the region's rotation on the page.
    static void UpdateRegionOffsets(SRegion& r, const spAtlasRegion& region)
    {
        // An original size of zero or less becomes 1, so the divisions below cannot be by zero.
        const float originalW = region.originalWidth > 0 ? static_cast<float>(region.originalWidth) : 1.0f;
        const float originalH = region.originalHeight > 0 ? static_cast<float>(region.originalHeight) : 1.0f;
        const float regionScaleX = r.width / originalW * r.scaleX;
        const float regionScaleY = r.height / originalH * r.scaleY;
        // Trimmed whitespace moves the corners inward. With r.width 200, original width 100,
        // scaleX 1, offsetX 10 and region width 60, regionScaleX is 2, localX is -100 + 20 = -80
        // and localX2 is -80 + 120 = 40.
        const float localX = -r.width / 2 * r.scaleX + static_cast<float>(region.offsetX) * regionScaleX;
        const float localY = -r.height / 2 * r.scaleY + static_cast<float>(region.offsetY) * regionScaleY;
        const float localX2 = localX + static_cast<float>(region.width) * regionScaleX;
        const float localY2 = localY + static_cast<float>(region.height) * regionScaleY;
        const float radians = r.rotation * 3.14159265358979f / 180.0f;
        const float cosine = std::cos(radians);
        const float sine = std::sin(radians);
        const float corners[4][2] = {{localX, localY}, {localX, localY2}, {localX2, localY2}, {localX2, localY}};
        for (int i = 0; i < 4; ++i) {
            // Turns the corner about the attachment's own centre first and moves it by x, y
            // afterwards, which gives bone space.
            r.offset[2 * i] = corners[i][0] * cosine - corners[i][1] * sine + r.x;
            r.offset[2 * i + 1] = corners[i][0] * sine + corners[i][1] * cosine + r.y;
        }
        // Picture corners bottom left, upper left, upper right, lower right on the page (v grows downwards); a
        // turned region is turned clockwise on the page.
        const float u = region.u, v = region.v, u2 = region.u2, v2 = region.v2;
        // One row per quarter turn, with its pairs in the order of corners above; if one order
        // changes, the other must follow.
        const float uvs[4][8] = {{u, v2, u, v, u2, v, u2, v2},
                                 {u, v, u2, v, u2, v2, u, v2},
                                 {u2, v, u2, v2, u, v2, u, v},
                                 {u2, v2, u, v2, u, v, u2, v}};
        // 270 degrees picks row 3. The mask keeps other angles within the table: 360 gives row 0
        // and -90 gives row 3.
        std::memcpy(r.uvs, uvs[(region.degrees / 90) & 3], sizeof(r.uvs));
    }

    // Unweighted x, y pairs (2 x count values) or weighted lists; every bone index checked.
    void ReadVertices(const cJSON* item, int count, spVertexAttachment& va, SVertexStore& store)
    {
        if (count < 0 || count > SP_MESH_MAX_VERTICES)
            throw CReadError("a vertex count out of range");
        std::vector<float> values = Floats(Array(item, "vertices"));
        // The length alone tells the two forms apart. A weighted vertex takes at least five values
        // (bone count, then index, x, y, weight), so for 4 vertices 8 values are unweighted and a
        // weighted list has 20 or more.
        if (values.size() == static_cast<size_t>(count) * 2) {
            for (float& value : values)
                value *= m_fScale;
            store.vertices = std::move(values);
        } else {
            size_t i = 0;
            for (int vertex = 0; vertex < count; ++vertex) {
                if (i >= values.size())
                    throw CReadError("weighted vertices end early");
                const float bonesHere = values[i++];
                if (bonesHere < 1 || bonesHere > 64 || bonesHere != std::floor(bonesHere))
                    throw CReadError("a weighted vertex's bone count out of range");
                // At scale 1, one vertex given as 2, 0, 10, 0, 0.5, 1, 4, 0, 0.5 becomes bones 2,
                // 0, 1 and vertices 10, 0, 0.5, 4, 0, 0.5, the layout
                // spVertexAttachment_computeWorldVertices walks.
                store.bones.push_back(static_cast<int>(bonesHere));
                for (int b = 0; b < static_cast<int>(bonesHere); ++b) {
                    if (i + 4 > values.size())
                        throw CReadError("weighted vertices end early");
                    const float bone = values[i];
                    // That function uses the index on the skeleton's bones without a check of its
                    // own; they have the same order and number as the bones here.
                    if (bone < 0 || bone >= static_cast<float>(m_data.bonePointers.size()) || bone != std::floor(bone))
                        throw CReadError("a weighted vertex names an unknown bone");
                    store.bones.push_back(static_cast<int>(bone));
                    store.vertices.push_back(values[i + 1] * m_fScale);
                    store.vertices.push_back(values[i + 2] * m_fScale);
                    // The weight is a ratio, so it is not scaled.
                    store.vertices.push_back(values[i + 3]);
                    i += 4;
                }
            }
            if (i != values.size())
                throw CReadError("weighted vertices do not match the vertex count");
        }
        va.bonesCount = static_cast<int>(store.bones.size());
        // Taken after the last push_back, when the buffers no longer move. Null bones is what
        // marks the attachment as unweighted.
        va.bones = store.bones.empty() ? nullptr : store.bones.data();
        va.verticesCount = static_cast<int>(store.vertices.size());
        va.vertices = store.vertices.data();
        // In floats of output, two per vertex, also for weighted lists whose stored vertices are
        // longer.
        va.worldVerticesLength = count * 2;
    }

    spAttachment* ReadMesh(const cJSON* item, const char* name, const char* path)
    {
        SMesh& m = m_data.meshes.emplace_back();
        m.super.super = spAttachment{m_data.Keep(name), SP_ATTACHMENT_MESH};
        m.path = m_data.Keep(path);
        m.color = Color(Text(item, "color"), spColor{1, 1, 1, 1});
        // The file counts vertices and hullLength counts floats: 4 becomes 8.
        m.hullLength = Count(item, "hull", SP_MESH_MAX_VERTICES) * 2;
        m.regionUVStore = Floats(Array(item, "uvs"));
        if (m.regionUVStore.size() % 2 != 0 || m.regionUVStore.size() / 2 > SP_MESH_MAX_VERTICES)
            throw CReadError("mesh uvs of an odd length or too many vertices");
        // The uv pairs define how many vertices the mesh has; the vertex list and the triangle
        // indices are checked against this number.
        const int count = static_cast<int>(m.regionUVStore.size() / 2);
        ReadVertices(item, count, m.super, m.store);
        for (float index : Floats(Array(item, "triangles"))) {
            // Keeps later reads by index within the uvs and vertices. The cast below also needs
            // SP_MESH_MAX_VERTICES to be at most 65536.
            if (index < 0 || index >= static_cast<float>(count) || index != std::floor(index))
                throw CReadError("a mesh triangle names a vertex it does not have");
            m.triangleStore.push_back(static_cast<unsigned short>(index));
        }
        if (m.triangleStore.size() % 3 != 0)
            throw CReadError("a mesh triangle list is not whole triangles");
        spAtlasRegion* region = Region(path);
        m.rendererObject = region;
        m.uvStore.resize(m.regionUVStore.size());
        const float du = region->u2 - region->u, dv = region->v2 - region->v;
        for (size_t i = 0; i + 1 < m.regionUVStore.size(); i += 2) {
            const float px = m.regionUVStore[i], py = m.regionUVStore[i + 1];
            // The region's own coordinates turned onto the packed rectangle (turned clockwise on the page).
            const float turned[4][2] = {{px, py}, {1 - py, px}, {1 - px, 1 - py}, {py, 1 - px}};
            // At 90 degrees the upper left corner (0, 0) becomes (1, 0), the upper right of the
            // packed rectangle, in agreement with row 1 of the table in UpdateRegionOffsets.
            const float* q = turned[(region->degrees / 90) & 3];
            m.uvStore[i] = region->u + q[0] * du;
            m.uvStore[i + 1] = region->v + q[1] * dv;
        }
        // The stores have reached their final size here; changing them later would leave these
        // pointers stale.
        m.regionUVs = m.regionUVStore.data();
        m.uvs = m.uvStore.data();
        m.trianglesCount = static_cast<int>(m.triangleStore.size());
        m.triangles = m.triangleStore.data();
        return &m.super.super;
    }

    void ReadAnimations(const cJSON* animations)
    {
        if (Count(animations) > SP_SKELETON_MAX_ITEMS)
            throw CReadError("too many animations");
        for (const cJSON* item = animations ? animations->child : nullptr; item; item = item->next) {
            if (!cJSON_IsObject(item))
                throw CReadError("an animation is no object");
            // animationPointers holds this address, so animationStore must not move its elements
            // either.
            SAnimation& animation = m_data.animationStore.emplace_back();
            animation.name = m_data.Keep(item->string);
            animation.duration = 0;
            ReadBoneTimelines(Object(item, "bones"), animation);
            ReadSlotTimelines(Object(item, "slots"), animation);
            // ReadKeys leaves the keys sorted, so back() is the latest. Last keys at 0.5 and 1.25
            // give a duration of 1.25; an animation without keys lasts 0.
            for (const STimeline& timeline : animation.timelines)
                animation.duration = std::max(animation.duration, timeline.keys.empty() ? 0.0f : timeline.keys.back().time);
            m_data.animationPointers.push_back(&animation);
        }
    }

    void ReadBoneTimelines(const cJSON* bones, SAnimation& animation)
    {
        // values is how many numbers a key holds, which also sets the length of its curve.
        // fallback is what a missing number means: 0 for angles and offsets, 1 for scale factors.
        // A timeline kind that is not in the table is not looked at and causes no error.
        static const struct {
            const char* key;
            ETimeline kind;
            int values;
            float fallback;
        } s_kinds[] = {{"rotate", ETimeline::Rotate, 1, 0},        {"translate", ETimeline::Translate, 2, 0},
                       {"translatex", ETimeline::TranslateX, 1, 0}, {"translatey", ETimeline::TranslateY, 1, 0},
                       {"scale", ETimeline::Scale, 2, 1},           {"scalex", ETimeline::ScaleX, 1, 1},
                       {"scaley", ETimeline::ScaleY, 1, 1},         {"shear", ETimeline::Shear, 2, 0},
                       {"shearx", ETimeline::ShearX, 1, 0},         {"sheary", ETimeline::ShearY, 1, 0}};
        for (const cJSON* bone = bones ? bones->child : nullptr; bone; bone = bone->next) {
            const int index = BoneIndex(bone->string);
            if (index < 0)
                throw CReadError("an animation names an unknown bone");
            for (const auto& kind : s_kinds) {
                const cJSON* keys = Array(bone, kind.key);
                if (!keys)
                    continue;
                STimeline& timeline = animation.timelines.emplace_back();
                timeline.kind = kind.kind;
                timeline.target = index;
                const bool translation = kind.kind == ETimeline::Translate || kind.kind == ETimeline::TranslateX ||
                                         kind.kind == ETimeline::TranslateY;
                ReadKeys(keys, timeline, [&](const cJSON* key, SKey& out) {
                    if (kind.values == 1) {
                        // A rotate key may hold its angle under value or angle, and value wins.
                        // The inner call is evaluated first in both cases, so an out-of-range
                        // angle throws even when value is present.
                        out.values[0] = Number(key, "value", kind.kind == ETimeline::Rotate ? Number(key, "angle", kind.fallback)
                                                                                         : kind.fallback);
                    } else {
                        out.values[0] = Number(key, "x", kind.fallback);
                        out.values[1] = Number(key, "y", kind.fallback);
                    }
                    if (translation) {
                        // Key distances get the same scale as the bones' x and y, or the movement
                        // would not fit the scaled skeleton.
                        out.values[0] *= m_fScale;
                        out.values[1] *= m_fScale;
                    }
                    return kind.values;
                });
            }
        }
    }

    void ReadSlotTimelines(const cJSON* slots, SAnimation& animation)
    {
        for (const cJSON* slot = slots ? slots->child : nullptr; slot; slot = slot->next) {
            const int index = SlotIndex(slot->string);
            if (index < 0)
                throw CReadError("an animation names an unknown slot");
            if (const cJSON* keys = Array(slot, "attachment")) {
                STimeline& timeline = animation.timelines.emplace_back();
                timeline.kind = ETimeline::Attachment;
                timeline.target = index;
                ReadKeys(keys, timeline, [](const cJSON* key, SKey& out) {
                    const char* name = Text(key, "name");
                    // A key without a name is valid; hasName tells it from one that carries a
                    // name.
                    out.hasName = name != nullptr;
                    out.name = name ? name : "";
                    out.curve = ECurve::Stepped;
                    // Zero values makes ReadKeys ignore a curve list, so the key stays stepped: a
                    // name cannot be blended.
                    return 0;
                });
            }
            // rgba and color are two spellings of the same kind. A slot that has several of these
            // lists gets a timeline for each.
            for (const char* kindName : {"rgba", "color", "rgb"}) {
                const cJSON* keys = Array(slot, kindName);
                if (!keys)
                    continue;
                STimeline& timeline = animation.timelines.emplace_back();
                timeline.kind = std::strcmp(kindName, "rgb") == 0 ? ETimeline::Rgb : ETimeline::Rgba;
                timeline.target = index;
                ReadKeys(keys, timeline, [](const cJSON* key, SKey& out) {
                    // A missing or malformed colour becomes opaque white instead of an error.
                    const spColor color = Color(Text(key, "color"), spColor{1, 1, 1, 1});
                    out.values[0] = color.r, out.values[1] = color.g, out.values[2] = color.b, out.values[3] = color.a;
                    return 4;
                });
            }
            if (const cJSON* keys = Array(slot, "alpha")) {
                STimeline& timeline = animation.timelines.emplace_back();
                timeline.kind = ETimeline::Alpha;
                timeline.target = index;
                ReadKeys(keys, timeline, [](const cJSON* key, SKey& out) {
                    out.values[0] = Number(key, "value", 1);
                    return 1;
                });
            }
        }
    }

    // Keys with their times and curves, sorted by time; fill reads the values and answers how many it read.
    template <typename Fill>
    void ReadKeys(const cJSON* keys, STimeline& timeline, Fill fill)
    {
        if (Count(keys) > SP_SKELETON_MAX_ITEMS)
            throw CReadError("too many keys in a timeline");
        for (const cJSON* key = keys->child; key; key = key->next) {
            if (!cJSON_IsObject(key))
                throw CReadError("a key is no object");
            SKey& out = timeline.keys.emplace_back();
            out.time = Number(key, "time", 0);
            if (out.time < 0)
                throw CReadError("a key before time 0");
            // Runs before the curve is looked at, because the curve's length is checked against
            // the number of values. It may also set out.curve itself, which a curve that is
            // neither stepped nor a list leaves alone.
            const int values = fill(key, out);
            const cJSON* curve = cJSON_GetObjectItemCaseSensitive(key, "curve");
            if (cJSON_IsString(curve) && std::strcmp(curve->valuestring, "stepped") == 0) {
                out.curve = ECurve::Stepped;
            } else if (cJSON_IsArray(curve) && values > 0) {
                out.bezier = Floats(curve);
                // Four numbers per value: a rotate key needs 4, a translate key with x and y needs
                // 8.
                if (out.bezier.size() != static_cast<size_t>(values) * 4)
                    throw CReadError("a curve of the wrong length");
                out.curve = ECurve::Bezier;
            }
        }
        // The file need not be in order. Keys with equal times keep their order in the file.
        std::stable_sort(timeline.keys.begin(), timeline.keys.end(),
                         [](const SKey& a, const SKey& b) { return a.time < b.time; });
    }

    SSkeletonData& m_data;
    spAtlas* m_pAtlas;
    float m_fScale;
};

} // namespace

} // namespace standin::spine

using namespace standin::spine;

extern "C" spSkeletonJson* spSkeletonJson_create(spAtlas* atlas)
{
    auto* json = new SJsonReader();
    json->error = nullptr;
    json->scale = 1.0f;
    json->atlas = atlas;
    return json;
}

extern "C" void spSkeletonJson_dispose(spSkeletonJson* json)
{
    // The error text goes with the reader, so it has to be copied first if it is still needed.
    delete static_cast<SJsonReader*>(json);
}

extern "C" spSkeletonData* spSkeletonJson_readSkeletonData(spSkeletonJson* json, const char* text)
{
    if (!json)
        return nullptr;
    auto* reader = static_cast<SJsonReader*>(json);
    reader->error = nullptr;
    // The string is assigned before the pointer is taken, since the assignment can move the text.
    auto fail = [reader](const std::string& reason) -> spSkeletonData* {
        reader->strError = reason;
        reader->error = reader->strError.c_str();
        return nullptr;
    };
    // strnlen stops one byte past the limit, so an oversized text is noticed without being read to
    // its end.
    const size_t length = text ? strnlen(text, SP_SKELETON_MAX_JSON_BYTES + 1) : 0;
    if (length == 0 || length > SP_SKELETON_MAX_JSON_BYTES)
        return fail("no skeleton text, or more than 16 MiB");
    // Region and mesh attachments are looked up in the atlas, so a reader without one stops before
    // parsing.
    if (!reader->atlas)
        return fail("no atlas");
    cJSON* root = cJSON_ParseWithLength(text, length);
    if (!root)
        return fail("the skeleton is no JSON text");
    auto* data = new SSkeletonData();
    // A zero, negative, infinite or NaN scale counts as 1.
    const float scale = std::isfinite(json->scale) && json->scale > 0 ? json->scale : 1.0f;
    try {
        CSkeletonReader(*data, reader->atlas, scale).Read(root);
    } catch (const CReadError& error) {
        // The tree and the half-built data are both freed on this path. error holds its own text,
        // so what() is still good after the deletes.
        cJSON_Delete(root);
        delete data;
        return fail(error.what());
    }
    cJSON_Delete(root);
    // Ownership passes to the caller, who releases the data with spSkeletonData_dispose once the
    // skeletons built on it are gone.
    return data;
}

extern "C" spSkeletonBinary* spSkeletonBinary_create(spAtlas*)
{
    // The atlas argument is not stored, as the read below refuses binary data whatever its
    // content.
    auto* binary = new spSkeletonBinary();
    binary->error = nullptr;
    binary->scale = 1.0f;
    return binary;
}

extern "C" void spSkeletonBinary_dispose(spSkeletonBinary* binary)
{
    delete binary;
}

extern "C" spSkeletonData* spSkeletonBinary_readSkeletonData(spSkeletonBinary* binary, const unsigned char*, int)
{
    // A string literal, so there is nothing to free and the text outlives the object.
    if (binary)
        binary->error = "binary skeleton data not supported";
    return nullptr;
}

extern "C" void spSkeletonData_dispose(spSkeletonData* data)
{
    // The bones, slots and attachments are stored in SSkeletonData, so the delete needs that type.
    // Null does nothing.
    delete static_cast<SSkeletonData*>(data);
}

extern "C" spAnimation* spSkeletonData_findAnimation(const spSkeletonData* data, const char* name)
{
    if (!data || !name)
        return nullptr;
    for (int i = 0; i < data->animationsCount; ++i) {
        // Repeated animation names are not refused when read; the first one is found.
        if (std::strcmp(data->animations[i]->name, name) == 0)
            return data->animations[i];
    }
    return nullptr;
}
