#pragma once
// The skeletal-animation runtime's C interface as the client calls it: the texture atlas (pages and the regions
// packed on them), skeleton data read from JSON text (bones, slots, skins of attachments, animations), a posed
// skeleton with its world transforms and attachment vertices, one-track animation state with queued events, and
// clipping of triangles by a polygon attachment. Formats: standin/README.md.
//
// The program that links this library supplies the three hooks below: the runtime asks it for each page's texture
// (and to release it), and for whole files.

#ifdef __cplusplus
extern "C" {
#endif

typedef struct spAtlas spAtlas;

typedef struct spAtlasPage {
    const spAtlas* atlas;
    const char* name;
    // The page's size in pixels: the texture hook sets them (to the texture's size); when it leaves them at 0
    // they are those of the page's "size" line.
    int width, height;
    // Colours premultiplied by alpha ("pma: true").
    int pma;
    // Set by the texture hook; the runtime never reads it.
    void* rendererObject;
    struct spAtlasPage* next;
} spAtlasPage;

typedef struct spAtlasRegion {
    const char* name;
    // The rectangle on the page in pixels, before rotation: width and height are the region's own (unrotated) size;
    // a region turned by 90 or 270 degrees covers height x width pixels of the page.
    int x, y, width, height;
    // Texture coordinates of the packed rectangle on the page (0 .. 1), computed from the page's final size.
    float u, v, u2, v2;
    // Whitespace stripped when packing: where the packed rectangle lies in the original picture, and its size.
    int offsetX, offsetY;
    int originalWidth, originalHeight;
    // Rotation on the page: 0, 90, 180 or 270.
    int degrees;
    int index;
    spAtlasPage* page;
    struct spAtlasRegion* next;
} spAtlasRegion;

struct spAtlas {
    spAtlasPage* pages;
    spAtlasRegion* regions;
    void* rendererObject;
};

// Limits of what an atlas text may hold; a text beyond the size or the page count is refused, regions beyond the
// count are left out.
enum {
    SP_ATLAS_MAX_TEXT_BYTES = 1 << 20,
    SP_ATLAS_MAX_PAGES = 64,
    SP_ATLAS_MAX_REGIONS = 10000
};

// Reads an atlas text. Each page's texture hook runs once its header lines are read, with dir + "/" + name as the
// path (the bare name for an empty dir). Null for a text that is empty, too long, holds more than the page limit,
// no page, or a key line before the first page. A region with an unreadable or negative value, an unknown
// rotation, or a rectangle outside its page's size is left out.
spAtlas* spAtlas_create(const char* data, int length, const char* dir, void* rendererObject);
// Runs the texture release hook for every page and frees the atlas. Null does nothing.
void spAtlas_dispose(spAtlas* atlas);
// The first region of the name, or null.
spAtlasRegion* spAtlas_findRegion(const spAtlas* atlas, const char* name);

// ---- Skeleton data ----------------------------------------------------------------------------------------------

typedef struct spColor {
    float r, g, b, a;
} spColor;

typedef enum {
    SP_ATTACHMENT_REGION,
    SP_ATTACHMENT_BOUNDING_BOX,
    SP_ATTACHMENT_MESH,
    SP_ATTACHMENT_LINKED_MESH,
    SP_ATTACHMENT_PATH,
    SP_ATTACHMENT_POINT,
    SP_ATTACHMENT_CLIPPING
} spAttachmentType;

typedef enum { SP_BLEND_MODE_NORMAL, SP_BLEND_MODE_ADDITIVE, SP_BLEND_MODE_MULTIPLY, SP_BLEND_MODE_SCREEN } spBlendMode;

typedef enum {
    SP_TRANSFORMMODE_NORMAL,
    SP_TRANSFORMMODE_ONLYTRANSLATION,
    SP_TRANSFORMMODE_NOROTATIONORREFLECTION,
    SP_TRANSFORMMODE_NOSCALE,
    SP_TRANSFORMMODE_NOSCALEORREFLECTION
} spTransformMode;

// Limits of skeleton data; data beyond them is refused.
enum {
    SP_SKELETON_MAX_JSON_BYTES = 16 << 20,
    SP_SKELETON_MAX_ITEMS = 10000,
    SP_MESH_MAX_VERTICES = 65535
};

typedef struct spBoneData {
    int index;
    const char* name;
    struct spBoneData* parent;
    float length, x, y, rotation, scaleX, scaleY, shearX, shearY;
    spTransformMode transformMode;
} spBoneData;

typedef struct spSlotData {
    int index;
    const char* name;
    const spBoneData* boneData;
    const char* attachmentName;
    spColor color;
    spBlendMode blendMode;
} spSlotData;

typedef struct spAttachment {
    const char* name;
    spAttachmentType type;
} spAttachment;

typedef struct spRegionAttachment {
    spAttachment super;
    const char* path;
    float x, y, scaleX, scaleY, rotation, width, height;
    spColor color;
    // The atlas region (spAtlasRegion*) the attachment shows.
    void* rendererObject;
    // The four corners (bottom left, upper left, upper right, lower right) in the bone's space, and their uvs.
    float offset[8];
    float uvs[8];
} spRegionAttachment;

// Vertices of meshes, bounding boxes and clipping polygons: x, y pairs in the slot bone's space, or, when bones is
// set, per vertex a bone count then [bone index, x, y, weight] for each of its bones.
typedef struct spVertexAttachment {
    spAttachment super;
    int bonesCount;
    int* bones;
    int verticesCount;
    float* vertices;
    // Twice the number of vertices.
    int worldVerticesLength;
} spVertexAttachment;

typedef struct spMeshAttachment {
    spVertexAttachment super;
    const char* path;
    void* rendererObject;
    // The uvs within the region as given, and on the page.
    float* regionUVs;
    float* uvs;
    int trianglesCount;
    unsigned short* triangles;
    int hullLength;
    spColor color;
} spMeshAttachment;

typedef struct spBoundingBoxAttachment {
    spVertexAttachment super;
} spBoundingBoxAttachment;

typedef struct spClippingAttachment {
    spVertexAttachment super;
    // Clipping ends after this slot in draw order (null: at the end).
    const spSlotData* endSlot;
} spClippingAttachment;

typedef struct spAnimation {
    const char* name;
    float duration;
} spAnimation;

typedef struct spSkeletonData {
    const char* version;
    float x, y, width, height;
    int bonesCount;
    spBoneData** bones;
    int slotsCount;
    spSlotData** slots;
    int animationsCount;
    spAnimation** animations;
} spSkeletonData;

typedef struct spSkeletonJson {
    // The reason of the last failed read, or null.
    const char* error;
    float scale;
} spSkeletonJson;

typedef struct spSkeletonBinary {
    const char* error;
    float scale;
} spSkeletonBinary;

spSkeletonJson* spSkeletonJson_create(spAtlas* atlas);
void spSkeletonJson_dispose(spSkeletonJson* json);
// Null, with the error set, for text that is not a skeleton or breaks a limit or an index rule.
spSkeletonData* spSkeletonJson_readSkeletonData(spSkeletonJson* json, const char* text);
// Binary skeleton data is not read: always null with the error "binary skeleton data not supported".
spSkeletonBinary* spSkeletonBinary_create(spAtlas* atlas);
void spSkeletonBinary_dispose(spSkeletonBinary* binary);
spSkeletonData* spSkeletonBinary_readSkeletonData(spSkeletonBinary* binary, const unsigned char* data, int length);
void spSkeletonData_dispose(spSkeletonData* data);
spAnimation* spSkeletonData_findAnimation(const spSkeletonData* data, const char* name);

// ---- Skeleton -----------------------------------------------------------------------------------------------------

typedef struct spSkeleton spSkeleton;

typedef struct spBone {
    const spBoneData* data;
    spSkeleton* skeleton;
    struct spBone* parent;
    float x, y, rotation, scaleX, scaleY, shearX, shearY;
    // The world transform: x' = a x + b y + worldX, y' = c x + d y + worldY.
    float a, b, c, d, worldX, worldY;
    int active;
} spBone;

typedef struct spSlot {
    const spSlotData* data;
    spBone* bone;
    spColor color;
    spAttachment* attachment;
} spSlot;

struct spSkeleton {
    const spSkeletonData* data;
    int bonesCount;
    spBone** bones;
    int slotsCount;
    spSlot** slots;
    spSlot** drawOrder;
    spColor color;
    float scaleX, scaleY, x, y;
};

spSkeleton* spSkeleton_create(spSkeletonData* data);
void spSkeleton_dispose(spSkeleton* skeleton);
void spSkeleton_setToSetupPose(spSkeleton* skeleton);
void spSkeleton_setBonesToSetupPose(spSkeleton* skeleton);
void spSkeleton_setSlotsToSetupPose(spSkeleton* skeleton);
// Parents before children; the root takes the skeleton's position and scale.
void spSkeleton_updateWorldTransform(spSkeleton* skeleton);
spSlot* spSkeleton_findSlot(const spSkeleton* skeleton, const char* name);
spBone* spSkeleton_findBone(const spSkeleton* skeleton, const char* name);

// The four corners in world space, written from out[offset] every stride floats.
void spRegionAttachment_computeWorldVertices(spRegionAttachment* region, spSlot* slot, float* out, int offset,
                                             int stride);
// count floats (count / 2 vertices) from vertex value start, in world space, written from out[offset] every stride
// floats.
void spVertexAttachment_computeWorldVertices(spVertexAttachment* attachment, spSlot* slot, int start, int count,
                                             float* out, int offset, int stride);

// ---- Animation state ----------------------------------------------------------------------------------------------

typedef enum {
    SP_ANIMATION_START,
    SP_ANIMATION_INTERRUPT,
    SP_ANIMATION_END,
    SP_ANIMATION_COMPLETE,
    SP_ANIMATION_DISPOSE,
    SP_ANIMATION_EVENT
} spEventType;

typedef enum { SP_MIX_BLEND_SETUP, SP_MIX_BLEND_FIRST, SP_MIX_BLEND_REPLACE, SP_MIX_BLEND_ADD } spMixBlend;
typedef enum { SP_MIX_DIRECTION_IN, SP_MIX_DIRECTION_OUT } spMixDirection;

typedef struct spEvent spEvent;
typedef struct spAnimationState spAnimationState;

typedef struct spTrackEntry {
    spAnimation* animation;
    int trackIndex;
    int loop;
    float trackTime;
    float animationStart, animationEnd;
    // The animation time last applied; -1 until the entry was applied.
    float animationLast;
    void* userData;
} spTrackEntry;

typedef void (*spAnimationStateListener)(spAnimationState* state, spEventType type, spTrackEntry* entry,
                                         spEvent* event);

typedef struct spAnimationStateData {
    spSkeletonData* skeletonData;
    float defaultMix;
} spAnimationStateData;

struct spAnimationState {
    spAnimationStateData* data;
    float timeScale;
    spAnimationStateListener listener;
    void* rendererObject;
};

spAnimationStateData* spAnimationStateData_create(spSkeletonData* data);
void spAnimationStateData_dispose(spAnimationStateData* data);
spAnimationState* spAnimationState_create(spAnimationStateData* data);
// Frees the entry on the track without events.
void spAnimationState_dispose(spAnimationState* state);
// One track (0): an entry already there gets interrupt, end and dispose, then the new one start. Events are queued
// and dispatched once the call's own work is done, so a listener may set an animation again. Null for another
// track or an unknown name.
spTrackEntry* spAnimationState_setAnimationByName(spAnimationState* state, int trackIndex, const char* name,
                                                  int loop);
spTrackEntry* spAnimationState_setAnimation(spAnimationState* state, int trackIndex, spAnimation* animation,
                                            int loop);
spTrackEntry* spAnimationState_getCurrent(spAnimationState* state, int trackIndex);
// Advances the track by delta x time scale seconds (a negative or not finite delta counts as 0).
void spAnimationState_update(spAnimationState* state, float delta);
// Poses the skeleton at the track's time (held at the animation's end unless looping) and queues complete when the
// end is reached; true when a track was applied.
int spAnimationState_apply(spAnimationState* state, spSkeleton* skeleton);
// Poses the skeleton at time (setup blend and alpha 1 only; events and mixing are not used).
void spAnimation_apply(const spAnimation* animation, spSkeleton* skeleton, float lastTime, float time, int loop,
                       spEvent** events, int* eventsCount, float alpha, spMixBlend blend, spMixDirection direction);

// ---- Clipping -----------------------------------------------------------------------------------------------------

typedef struct spFloatArray {
    int size;
    int capacity;
    float* items;
} spFloatArray;

typedef struct spUnsignedShortArray {
    int size;
    int capacity;
    unsigned short* items;
} spUnsignedShortArray;

// Limits: a clip polygon of more vertices does not clip; output beyond the vertex limit is left out.
enum { SP_CLIPPING_MAX_POLYGON_VERTICES = 1024, SP_CLIPPING_MAX_OUTPUT_VERTICES = 65535 };

typedef struct spSkeletonClipping {
    spFloatArray* clippedVertices;
    spFloatArray* clippedUVs;
    spUnsignedShortArray* clippedTriangles;
} spSkeletonClipping;

spSkeletonClipping* spSkeletonClipping_create(void);
void spSkeletonClipping_dispose(spSkeletonClipping* clipping);
// Starts clipping by the attachment's polygon in world space; nothing while already clipping. The polygon's vertex
// count.
int spSkeletonClipping_clipStart(spSkeletonClipping* clipping, spSlot* slot, spClippingAttachment* clip);
// Ends clipping when the slot is the clip's end slot.
void spSkeletonClipping_clipEnd(spSkeletonClipping* clipping, spSlot* slot);
void spSkeletonClipping_clipEnd2(spSkeletonClipping* clipping);
int spSkeletonClipping_isClipping(spSkeletonClipping* clipping);
// Clips the triangles (indices into the vertices, whose x, y are read every stride floats; uvs in pairs) by the
// polygon into the clipped arrays; triangles whose index lies outside the vertices are left out.
void spSkeletonClipping_clipTriangles(spSkeletonClipping* clipping, float* vertices, int verticesLength,
                                      unsigned short* triangles, int trianglesLength, float* uvs, int stride);

// Hooks supplied by the program.
void _spAtlasPage_createTexture(spAtlasPage* page, const char* path);
void _spAtlasPage_disposeTexture(spAtlasPage* page);
char* _spUtil_readFile(const char* path, int* length);

#ifdef __cplusplus
}
#endif
