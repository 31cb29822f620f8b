// The runtime's skeleton: the hand-made box skeleton read with its atlas, its setup world vertices, poses by
// rotate, colour, attachment, stepped and curved keys, the animation state's event order (also when a listener
// sets an animation from inside complete), a quad clipped by a rectangle mask, and data that must be refused.

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <standin/spine.h>

namespace {

// Binary mode keeps the bytes as they are on disk. A file that can't be opened gives an empty
// string, not an error at this point.
std::string Load(const std::string& name)
{
    std::ifstream in(std::string(KTV_TEST_DATA_DIR) + "/../spine/data/" + name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Each test gets its own atlas, data and skeleton. The data is read with the atlas and the
// skeleton is made from the data, so each one must outlive what is built on it.
class SpineSkeletonTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const std::string atlasText = Load("box.atlas");
        m_pAtlas = spAtlas_create(atlasText.data(), static_cast<int>(atlasText.size()), "", nullptr);
        // A fatal failure in SetUp skips the test body, but TearDown still runs, with the members
        // not yet reached still null.
        ASSERT_NE(m_pAtlas, nullptr);
        m_pData = Read(Load("box.json"));
        ASSERT_NE(m_pData, nullptr) << m_strError;
        m_pSkeleton = spSkeleton_create(m_pData);
        // World vertices come from the bones' world transforms, so tests that read corners without
        // calling Pose depend on this update.
        spSkeleton_updateWorldTransform(m_pSkeleton);
    }
    void TearDown() override
    {
        // The order is the reverse of SetUp: the skeleton refers to the data, and the data's
        // attachments refer to the atlas.
        spSkeleton_dispose(m_pSkeleton);
        spSkeletonData_dispose(m_pData);
        spAtlas_dispose(m_pAtlas);
    }
    // Parses text with a short-lived reader on the fixture's atlas. The caller owns the returned
    // data. Each call overwrites m_strError, which ends up empty when the reader reports no error.
    spSkeletonData* Read(const std::string& text)
    {
        spSkeletonJson* json = spSkeletonJson_create(m_pAtlas);
        spSkeletonData* data = spSkeletonJson_readSkeletonData(json, text.c_str());
        // Copied before the reader is disposed, because the message belongs to the reader.
        m_strError = json->error ? json->error : "";
        spSkeletonJson_dispose(json);
        return data;
    }
    // The world corners of the slot's region attachment, x then y for each.
    std::vector<float> RegionCorners(const char* slotName)
    {
        spSlot* slot = spSkeleton_findSlot(m_pSkeleton, slotName);
        // The corners start as NaN, so a missing slot, an empty one or another attachment type
        // fails in ExpectCorners: NaN is never near a number.
        std::vector<float> out(8, NAN);
        if (slot && slot->attachment && slot->attachment->type == SP_ATTACHMENT_REGION)
            spRegionAttachment_computeWorldVertices(reinterpret_cast<spRegionAttachment*>(slot->attachment), slot,
                                                    out.data(), 0, 2);
        return out;
    }
    // Each call starts again from the setup pose, so poses don't add up and can be asked for in
    // any order of time. Applying an animation changes local values only, hence the world update
    // at the end.
    void Pose(const char* animation, float time)
    {
        spSkeleton_setToSetupPose(m_pSkeleton);
        // The last time of -1 lies before a key at 0, and the 0 after time turns looping off, so a
        // time past the end holds the last key instead of wrapping.
        spAnimation_apply(spSkeletonData_findAnimation(m_pData, animation), m_pSkeleton, -1, time, 0, nullptr, nullptr,
                          1, SP_MIX_BLEND_SETUP, SP_MIX_DIRECTION_IN);
        spSkeleton_updateWorldTransform(m_pSkeleton);
    }

    spAtlas* m_pAtlas = nullptr;
    spSkeletonData* m_pData = nullptr;
    spSkeleton* m_pSkeleton = nullptr;
    std::string m_strError;
};

// The size check returns from this helper only, not from the calling test. It keeps the loop from
// indexing past the shorter list.
void ExpectCorners(const std::vector<float>& actual, const std::vector<float>& expected, const char* what)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < actual.size(); ++i)
        EXPECT_NEAR(actual[i], expected[i], 1e-4f) << what << " value " << i;
}

// The expected numbers can be worked out by hand. For the first hand corner, local (-10, -5)
// turned by 90 degrees is (5, -10), and adding the arm's (10, 0) gives (15, -10).
TEST_F(SpineSkeletonTest, TheSetupPoseGivesTheHandComputedWorldVertices)
{
    EXPECT_STREQ(m_pData->version, "4.1.00");
    EXPECT_EQ(m_pData->x, -50);
    EXPECT_EQ(m_pData->width, 100);
    // The tests use all five by name: body, hand, web, bb and mask.
    EXPECT_EQ(m_pSkeleton->slotsCount, 5);
    EXPECT_EQ(spSkeleton_findSlot(m_pSkeleton, "hand")->data->blendMode, SP_BLEND_MODE_ADDITIVE);
    EXPECT_EQ(spSkeleton_findSlot(m_pSkeleton, "nothing"), nullptr);
    EXPECT_NEAR(spSkeletonData_findAnimation(m_pData, "spin")->duration, 1.0f, 1e-6f);
    EXPECT_EQ(spSkeletonData_findAnimation(m_pData, "jump"), nullptr);
    // Corners bottom left, upper left, upper right, lower right.
    ExpectCorners(RegionCorners("body"), {-16, 0, -16, 32, 16, 32, 16, 0}, "body");
    // The arm (x 10, turned 90 degrees) holds a 20 x 10 region: x 5 .. 15, y -10 .. 10.
    ExpectCorners(RegionCorners("hand"), {15, -10, 5, -10, 5, 10, 15, 10}, "hand");
    // The uvs follow the same corner order as the vertices, with v growing downwards. The region
    // fills the right half of the page: u 0.5 to 1, v 0 to 1.
    auto* region = reinterpret_cast<spRegionAttachment*>(spSkeleton_findSlot(m_pSkeleton, "hand")->attachment);
    ExpectCorners(std::vector<float>(region->uvs, region->uvs + 8), {0.5f, 1, 0.5f, 0, 1, 0, 1, 1}, "hand uvs");

    spSlot* web = spSkeleton_findSlot(m_pSkeleton, "web");
    ASSERT_TRUE(web->attachment && web->attachment->type == SP_ATTACHMENT_MESH);
    auto* mesh = reinterpret_cast<spMeshAttachment*>(web->attachment);
    // Counts floats, not points: three vertices make 6, the size of the buffer filled below. A
    // weighted mesh also stores bones and weights, so the length of its raw vertex array would not
    // do.
    ASSERT_EQ(mesh->super.worldVerticesLength, 6);
    std::vector<float> world(6);
    spVertexAttachment_computeWorldVertices(&mesh->super, web, 0, 6, world.data(), 0, 2);
    ExpectCorners(world, {0, 0, 10, 10, 0, 10}, "weighted mesh");
    ExpectCorners(std::vector<float>(mesh->uvs, mesh->uvs + 6), {0.5f, 0, 1, 0, 0.75f, 1}, "mesh uvs on the page");
    // Counts indices, so 3 means one triangle.
    ASSERT_EQ(mesh->trianglesCount, 3);

    spSlot* bb = spSkeleton_findSlot(m_pSkeleton, "bb");
    ASSERT_EQ(bb->attachment->type, SP_ATTACHMENT_BOUNDING_BOX);
    // Again a count of floats: 8 stands for four corners.
    EXPECT_EQ(reinterpret_cast<spBoundingBoxAttachment*>(bb->attachment)->super.verticesCount, 8);
}

TEST_F(SpineSkeletonTest, KeysPoseBonesColoursAndAttachments)
{
    Pose("spin", 0.5f);
    const float c = std::cos(3.14159265f / 4), s = std::sin(3.14159265f / 4);
    // Rotate keys count from the setup pose: the arm, set up at 90 degrees, is turned to 135 about (10, 0), and the
    // local corner (-10, -5) lands at (10 + 15c, -5s).
    std::vector<float> hand = RegionCorners("hand");
    // With cos 135 = -c and sin 135 = s, the corner's x is 10c + 5s and its y is -10s + 5c. At 45
    // degrees c equals s, which leaves 15c and -5s, so the corner is near (20.607, -3.536).
    EXPECT_NEAR(hand[0], 10 + 15 * c, 1e-4f);
    EXPECT_NEAR(hand[1], -5 * s, 1e-4f);
    EXPECT_NEAR(spSkeleton_findBone(m_pSkeleton, "arm")->rotation, 135.0f, 1e-4f);

    Pose("fade", 0.25f);
    EXPECT_NEAR(spSkeleton_findSlot(m_pSkeleton, "body")->color.a, 0.5f, 1e-4f);
    Pose("fade", 3.0f);
    EXPECT_NEAR(spSkeleton_findSlot(m_pSkeleton, "body")->color.a, 0.0f, 1e-6f) << "held after the last key";

    spSlot* hand2 = spSkeleton_findSlot(m_pSkeleton, "hand");
    // The times lie on both sides of each change: the attachment goes between 0.1 and 0.3 and is
    // back between 0.74 and 0.8. A hidden attachment is a null pointer in the slot.
    const struct {
        float time;
        bool shown;
    } swaps[] = {{0.1f, true}, {0.3f, false}, {0.74f, false}, {0.8f, true}};
    for (const auto& swap : swaps) {
        Pose("swap", swap.time);
        EXPECT_EQ(hand2->attachment != nullptr, swap.shown) << swap.time;
    }

    // Just before the key the old value must still be exact, where blending would already have
    // moved x close to 8. At exactly 1.0 the new key counts.
    Pose("step", 0.99f);
    EXPECT_EQ(spSkeleton_findBone(m_pSkeleton, "root")->x, 0.0f) << "stepped keys hold";
    Pose("step", 1.0f);
    EXPECT_EQ(spSkeleton_findBone(m_pSkeleton, "root")->x, 8.0f);
    EXPECT_EQ(spSkeleton_findBone(m_pSkeleton, "root")->y, 4.0f);

    Pose("ease", 0.5f);
    EXPECT_NEAR(spSkeleton_findBone(m_pSkeleton, "root")->x, 5.0f, 1e-3f) << "a symmetric curve passes the middle";
    // A straight line from 0 through 5 at time 0.5 would be at 2.5 here, so the limit of 2 tells
    // the curve from a linear key.
    Pose("ease", 0.25f);
    EXPECT_LT(spSkeleton_findBone(m_pSkeleton, "root")->x, 2.0f) << "and starts slower than linear";
}

// What Record writes to, reached through the state's rendererObject. The state holds a bare
// pointer to it, so it has to live until the state is disposed.
struct SEvents {
    std::vector<std::string> log;
    // Name of the animation to start at the next complete event, used once; null means just log.
    const char* restartWith = nullptr;
};

void Record(spAnimationState* state, spEventType type, spTrackEntry* entry, spEvent*)
{
    auto* events = static_cast<SEvents*>(state->rendererObject);
    // Indexed by the event type, so the names must stay in the order of the spEventType values.
    static const char* const s_names[] = {"start", "interrupt", "end", "complete", "dispose", "event"};
    // Logged before anything is restarted: setting an animation may dispose this entry, and the
    // log has to show complete ahead of the events that follow from it.
    events->log.push_back(std::string(s_names[type]) + " " + entry->animation->name);
    if (type == SP_ANIMATION_COMPLETE && events->restartWith) {
        const char* name = events->restartWith;
        // Cleared before the call, so that a complete event raised during it or later doesn't
        // start the animation again.
        events->restartWith = nullptr;
        spTrackEntry* next = spAnimationState_setAnimationByName(state, 0, name, 0);
        EXPECT_NE(next, nullptr);
    }
}

TEST_F(SpineSkeletonTest, StateEventsComeInOrderAndAListenerMaySetAnAnimation)
{
    spAnimationStateData* stateData = spAnimationStateData_create(m_pData);
    spAnimationState* state = spAnimationState_create(stateData);
    SEvents events;
    state->rendererObject = &events;
    // Set before the first animation, or "start spin" would be missing from the log.
    state->listener = Record;

    spTrackEntry* spin = spAnimationState_setAnimationByName(state, 0, "spin", 0);
    ASSERT_NE(spin, nullptr);
    // An animationLast of -1 marks an entry that has not been applied yet, so keys at time 0 still
    // lie ahead of it.
    EXPECT_EQ(spin->animationLast, -1.0f);
    EXPECT_EQ(spin->animationEnd, 1.0f);
    // An unknown name and track 1 are both refused. The log checked below shows that neither call
    // disturbs spin or raises an event.
    EXPECT_EQ(spAnimationState_setAnimationByName(state, 0, "jump", 0), nullptr);
    EXPECT_EQ(spAnimationState_setAnimationByName(state, 1, "spin", 0), nullptr);
    spTrackEntry* fade = spAnimationState_setAnimationByName(state, 0, "fade", 0);
    // No mix time was set, so spin leaves at once, with all its events before the start of fade.
    // The spin pointer must not be used after its dispose event.
    EXPECT_EQ(events.log, (std::vector<std::string>{"start spin", "interrupt spin", "end spin", "dispose spin",
                                                    "start fade"}));
    events.log.clear();
    state->timeScale = 2.0f;
    // The time scale applies to the step: 0.125 * 2 = 0.25, halfway through fade, where alpha is
    // 0.5.
    spAnimationState_update(state, 0.125f);
    spAnimationState_apply(state, m_pSkeleton);
    EXPECT_NEAR(fade->animationLast, 0.25f, 1e-6f);
    EXPECT_NEAR(spSkeleton_findSlot(m_pSkeleton, "body")->color.a, 0.5f, 1e-4f);
    spAnimationState_update(state, NAN);
    spAnimationState_update(state, -5.0f);
    EXPECT_NEAR(fade->trackTime, 0.25f, 1e-6f) << "no step back, no NaN";
    // Adds 2 to the track time, well past the end of fade at 0.5. The second apply shows that
    // staying at the end doesn't raise complete again.
    spAnimationState_update(state, 1.0f);
    spAnimationState_apply(state, m_pSkeleton);
    spAnimationState_apply(state, m_pSkeleton);
    EXPECT_NEAR(fade->animationLast, 0.5f, 1e-6f) << "held at the end";
    EXPECT_EQ(events.log, std::vector<std::string>{"complete fade"}) << "complete comes once";

    // A listener restarting inside complete: the old entry goes, the new one starts at 0.
    events.log.clear();
    fade->animationEnd = 0.75f; // moved beyond the last applied time: the end is reached again later
    events.restartWith = "spin";
    spAnimationState_update(state, 1.0f);
    // The listener replaces fade while this apply is still running, so the entry being applied is
    // disposed under it.
    spAnimationState_apply(state, m_pSkeleton);
    EXPECT_EQ(events.log, (std::vector<std::string>{"complete fade", "interrupt fade", "end fade", "dispose fade",
                                                    "start spin"}));
    // Asked from the state, since fade no longer exists. The track time of 0 below shows that the
    // new entry doesn't inherit the time left over from the old one.
    spTrackEntry* current = spAnimationState_getCurrent(state, 0);
    ASSERT_NE(current, nullptr);
    EXPECT_STREQ(current->animation->name, "spin");
    EXPECT_EQ(current->trackTime, 0.0f);
    // The state goes before its state data, and both before TearDown disposes the skeleton data
    // they were made from.
    spAnimationState_dispose(state);
    spAnimationStateData_dispose(stateData);
}

TEST_F(SpineSkeletonTest, AQuadIsClippedByTheRectangleMask)
{
    spSkeletonClipping* clipping = spSkeletonClipping_create();
    spSlot* mask = spSkeleton_findSlot(m_pSkeleton, "mask");
    ASSERT_EQ(mask->attachment->type, SP_ATTACHMENT_CLIPPING);
    auto* clip = reinterpret_cast<spClippingAttachment*>(mask->attachment);
    // The end is stored as slot data, shared by all skeletons of that data, so it is compared with
    // the slot's data pointer.
    EXPECT_EQ(clip->endSlot, spSkeleton_findSlot(m_pSkeleton, "hand")->data);
    EXPECT_EQ(spSkeletonClipping_clipStart(clipping, mask, clip), 4);
    EXPECT_TRUE(spSkeletonClipping_isClipping(clipping));
    EXPECT_EQ(spSkeletonClipping_clipStart(clipping, mask, clip), 0) << "already clipping";

    // A 100 x 100 quad centred at (0, 50) with uvs running with x and y.
    float vertices[] = {-50, 0, 50, 0, 50, 100, -50, 100};
    // One uv unit spans 100 units of space, so u = (x + 50) / 100 and v = y / 100 at any point of
    // the quad.
    float uvs[] = {0, 0, 1, 0, 1, 1, 0, 1};
    // The first two triangles make up the quad. The third names vertex 9 where only 0 to 3 exist,
    // and the area check shows that it adds nothing.
    unsigned short triangles[] = {0, 1, 2, 2, 3, 0, 0, 1, 9};
    // The 8 counts floats and the 9 counts indices, while the 2 is the step from one vertex to the
    // next.
    spSkeletonClipping_clipTriangles(clipping, vertices, 8, triangles, 9, uvs, 2);
    // These references point into arrays owned by the clipping object, so they are read before it
    // is disposed.
    const spFloatArray& out = *clipping->clippedVertices;
    const spFloatArray& outUVs = *clipping->clippedUVs;
    const spUnsignedShortArray& outTriangles = *clipping->clippedTriangles;
    ASSERT_EQ(out.size, outUVs.size);
    // Whole triangles only, which keeps t + 2 in range in the loop.
    ASSERT_EQ(outTriangles.size % 3, 0);
    double area = 0;
    for (int t = 0; t < outTriangles.size; t += 3) {
        const float* a = &out.items[outTriangles.items[t] * 2];
        const float* b = &out.items[outTriangles.items[t + 1] * 2];
        const float* c = &out.items[outTriangles.items[t + 2] * 2];
        // Half the cross product of two edges, positive when counter-clockwise. The first source
        // triangle gives 100 * 100 / 2 = 5000. The small negative limit allows for slivers with
        // rounding errors.
        const double signedArea = ((b[0] - a[0]) * (c[1] - a[1]) - (b[1] - a[1]) * (c[0] - a[0])) / 2.0;
        EXPECT_GE(signedArea, -1e-3) << "the source winding is kept";
        area += signedArea;
    }
    // The mask leaves x from -40 to 40 and y from 0 to 60 of the quad: 80 * 60 = 4800. Overlapping
    // or lost pieces would change the sum.
    EXPECT_NEAR(area, 4800.0, 1.0);
    for (int i = 0; i < out.size; i += 2) {
        // New corners made by the cut need interpolated uvs. The corner (40, 60), for example,
        // must have u 0.9 and v 0.6.
        EXPECT_NEAR(outUVs.items[i], (out.items[i] + 50) / 100, 1e-4f);
        EXPECT_NEAR(outUVs.items[i + 1], out.items[i + 1] / 100, 1e-4f);
        EXPECT_LE(std::fabs(out.items[i]), 40.0001f);
        EXPECT_LE(out.items[i + 1], 60.0001f);
    }
    spSkeletonClipping_clipEnd(clipping, spSkeleton_findSlot(m_pSkeleton, "body"));
    EXPECT_TRUE(spSkeletonClipping_isClipping(clipping)) << "clipping ends at the end slot only";
    spSkeletonClipping_clipEnd(clipping, spSkeleton_findSlot(m_pSkeleton, "hand"));
    EXPECT_FALSE(spSkeletonClipping_isClipping(clipping));
    spSkeletonClipping_dispose(clipping);
}

TEST_F(SpineSkeletonTest, DataThatBreaksARuleIsRefusedWithAReason)
{
    // Ends in a comma, so another member has to follow it, and the opening brace comes from each
    // case.
    const std::string bones = R"("bones": [{"name": "root"}], )";
    // Stops inside the mesh object. A case adds its fields and then closes mesh, slot,
    // attachments, skin, skins and root with "}}}}]}".
    const std::string meshSlot = R"("slots": [{"name": "s", "bone": "root"}], "skins": [{"name": "default",
        "attachments": {"s": {"m": {"type": "mesh", "path": "red", )";
    // Some cases turn on numbers: index 3 is past vertices 0 to 2, 1e39 is above the largest float
    // of about 3.4e38, and the weighted vertex [1, 7, 0, 0, 1] names one bone, index 7, where only
    // bone 0 exists.
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"not JSON", "{"},
        {"no object", "[1, 2]"},
        {"a slot on an unknown bone", "{" + bones + R"("slots": [{"name": "s", "bone": "leg"}]})"},
        {"a parent that comes later", R"({"bones": [{"name": "root"}, {"name": "a", "parent": "b"}, {"name": "b", "parent": "root"}]})"},
        {"a second root", R"({"bones": [{"name": "root"}, {"name": "other"}]})"},
        {"a triangle past the vertices", "{" + bones + meshSlot + R"("uvs": [0,0,1,0,1,1], "vertices": [0,0,1,0,1,1], "triangles": [0,1,3]}}}}]})"},
        {"uvs of an odd length", "{" + bones + meshSlot + R"("uvs": [0,0,1], "vertices": [0,0,1,0], "triangles": []}}}}]})"},
        {"a weighted vertex on an unknown bone", "{" + bones + meshSlot + R"("uvs": [0,0], "vertices": [1, 7, 0, 0, 1], "triangles": []}}}}]})"},
        {"a region missing from the atlas", "{" + bones + R"("slots": [{"name": "s", "bone": "root"}], "skins": [{"name": "default", "attachments": {"s": {"blue": {}}}}]})"},
        {"a skin of an unknown slot", "{" + bones + R"("skins": [{"name": "default", "attachments": {"x": {}}}]})"},
        {"an animation of an unknown bone", "{" + bones + R"("animations": {"a": {"bones": {"leg": {"rotate": [{"time": 0}]}}}}})"},
        {"a key before time 0", "{" + bones + R"("animations": {"a": {"bones": {"root": {"rotate": [{"time": -1}]}}}}})"},
        {"a number out of range", "{" + bones + R"("animations": {"a": {"bones": {"root": {"rotate": [{"time": 1e39}]}}}}})"},
        {"a clipping vertex count past an int", "{" + bones + R"("slots": [{"name": "s", "bone": "root"}], "skins": [{"name": "default", "attachments": {"s": {"c": {"type": "clipping", "vertexCount": 1.02e19, "vertices": []}}}}]})"},
        {"a fractional box vertex count", "{" + bones + R"("slots": [{"name": "s", "bone": "root"}], "skins": [{"name": "default", "attachments": {"s": {"b": {"type": "boundingbox", "vertexCount": 1.5, "vertices": [0, 0, 1, 1]}}}}]})"},
        {"a negative hull", "{" + bones + meshSlot + R"("hull": -3e12, "uvs": [0,0,1,0,1,1], "vertices": [0,0,1,0,1,1], "triangles": [0,1,2]}}}}]})"},
        {"a curve of the wrong length", "{" + bones + R"("animations": {"a": {"bones": {"root": {"rotate": [{"curve": [1, 2]}]}}}}})"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Read(c.text), nullptr) << c.name;
        EXPECT_FALSE(m_strError.empty()) << c.name;
    }
    // A mesh of 65,536 vertices is refused, one of 65,535 is read.
    for (int count : {65536, 65535}) {
        std::string uvs, triangles = "0, 1, 2";
        // Two numbers per vertex. The same list serves as uvs and vertices, and equal lengths mean
        // a mesh without weights.
        for (int i = 0; i < count; ++i)
            uvs += i ? ", 0, 0" : "0, 0";
        spSkeletonData* mesh = Read("{" + bones + meshSlot + R"("uvs": [)" + uvs + R"(], "vertices": [)" + uvs +
                                    R"(], "triangles": [)" + triangles + "]}}}}]}");
        EXPECT_EQ(mesh != nullptr, count == 65535) << count << " " << m_strError;
        spSkeletonData_dispose(mesh);
    }
    // Unlike "{" in the cases, this is complete JSON with nothing in it.
    spSkeletonData* empty = Read("{}");
    ASSERT_NE(empty, nullptr) << "an empty skeleton is no error";
    EXPECT_EQ(empty->bonesCount, 0);
    spSkeletonData_dispose(empty);

    spSkeletonBinary* binary = spSkeletonBinary_create(m_pAtlas);
    const unsigned char bytes[] = {1, 2, 3};
    // Binary data is turned down with a fixed message, which is read before the reader that holds
    // it is disposed.
    EXPECT_EQ(spSkeletonBinary_readSkeletonData(binary, bytes, 3), nullptr);
    EXPECT_STREQ(binary->error, "binary skeleton data not supported");
    spSkeletonBinary_dispose(binary);
}

} // namespace

namespace {

// The bundle's hand-made chips skeleton reads with its atlas, with the bounds centred on the origin.
TEST(SpineBundleSkeleton, TheChipsSkeletonReads)
{
    // Reads from the assets folder, outside the test data that Load uses.
    auto load = [](const char* name) {
        std::ifstream in(std::string(KTV_TEST_DATA_DIR) + "/../../../assets/spine/chips/" + name, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    };
    const std::string atlasText = load("chips.atlas");
    spAtlas* atlas = spAtlas_create(atlasText.data(), static_cast<int>(atlasText.size()), "", nullptr);
    ASSERT_NE(atlas, nullptr);
    spSkeletonJson* json = spSkeletonJson_create(atlas);
    // The temporary string from load lives until the end of this statement, long enough for the
    // parse. The reader stays alive past the next check, which may print its error.
    spSkeletonData* data = spSkeletonJson_readSkeletonData(json, load("chips.json").c_str());
    ASSERT_NE(data, nullptr) << (json->error ? json->error : "");
    for (const char* name : {"toss", "fade", "idle"})
        EXPECT_NE(spSkeletonData_findAnimation(data, name), nullptr) << name;
    // The centre is the low edge plus half the size; x -50 with width 100, for example, gives 0.
    EXPECT_EQ(data->x + data->width / 2, 0.0f);
    EXPECT_EQ(data->y + data->height / 2, 0.0f);
    spSkeleton* skeleton = spSkeleton_create(data);
    spSlot* bounds = spSkeleton_findSlot(skeleton, "bounds");
    ASSERT_TRUE(bounds && bounds->attachment && bounds->attachment->type == SP_ATTACHMENT_BOUNDING_BOX);
    float sumX = 0;
    const auto* box = reinterpret_cast<spVertexAttachment*>(bounds->attachment);
    // Coordinates alternate x and y, so steps of two pick the x values. Corners placed evenly
    // about the origin cancel out to 0.
    for (int i = 0; i < box->verticesCount; i += 2)
        sumX += box->vertices[i];
    EXPECT_EQ(sumX, 0.0f);
    spSkeleton_dispose(skeleton);
    spSkeletonData_dispose(data);
    spSkeletonJson_dispose(json);
    spAtlas_dispose(atlas);
}

} // namespace
