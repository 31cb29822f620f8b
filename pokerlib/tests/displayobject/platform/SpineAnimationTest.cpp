// The skeletal animation object over the stand-in runtime: plays by repeat count with one stop notice after the
// last, seeking and the stop frame, the clamps of speed and repeat, the reader chosen by extension, atlas changes,
// page textures by bare name or through "texturesMap", the layout modes, the blend table and clipping read back
// from the driver's draws.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <chrono>
#include <filesystem>
#include <future>
#include <thread>
#include <fstream>
#include <string>
#include <vector>

#include <standin/spine.h>

#include "framework/app/CBoss.h"
#include "framework/assets/CAssetsManager.h"
#include "framework/events/CEvent.h"
#include "framework/events/CEventListener.h"
#include "pokerlib/displayobject/platform/CSpineAnimation.h"
#include "pokerlib/tests/displayobject/support/CDrawnObjectsFixture.h"

namespace {

using ktvpokerlib::CSpineAnimation;

// One page of 64 x 32 with two 32 x 32 regions, matching the size of the textures made in SetUp.
// The page is called images/box.png, while the texture is registered as "box", so a draw depends
// on the path and extension being dropped.
const char* const kBoxAtlas = "images/box.png\nsize: 64, 32\nred\n  bounds: 0, 0, 32, 32\ngreen\n  bounds: 32, 0, 32, 32\n";
// The same page and regions with the premultiplied flag set. Reporting premultiplied alpha and
// using the other blend functions therefore come from that one line.
const char* const kAtlasPma = "images/box.png\nsize: 64, 32\npma: true\nred\n  bounds: 0, 0, 32, 32\ngreen\n  bounds: 32, 0, 32, 32\n";
// Animation times are in seconds while the object counts frames in milliseconds: "spin" ends at
// frame 1000 and "long" at 2000. The mask stands between body and hand in slot order and ends at
// the hand, so it cuts the hand and leaves the body whole. The "bb" box has nothing to draw and
// serves the bounding box layout.
const char* const kBoxSkeleton = R"({"skeleton": {"spine": "4.1.00", "x": -50, "y": 0, "width": 100, "height": 100},
 "bones": [{"name": "root"}, {"name": "arm", "parent": "root", "x": 10, "rotation": 90}],
 "slots": [{"name": "body", "bone": "root", "attachment": "red"},
           {"name": "mask", "bone": "root", "attachment": "mask"},
           {"name": "hand", "bone": "arm", "attachment": "green", "blend": "additive"},
           {"name": "bb", "bone": "root", "attachment": "bb"}],
 "skins": [{"name": "default", "attachments": {
   "body": {"red": {"y": 16, "width": 32, "height": 32}},
   "mask": {"mask": {"type": "clipping", "end": "hand", "vertexCount": 4, "vertices": [-40, 0, 40, 0, 40, 60, -40, 60]}},
   "hand": {"green": {"width": 20, "height": 10}},
   "bb": {"bb": {"type": "boundingbox", "vertexCount": 4, "vertices": [-50, -50, 50, -50, 50, 50, -50, 50]}}}}],
 "animations": {
   "spin": {"bones": {"arm": {"rotate": [{"time": 0, "value": 0}, {"time": 1, "value": 90}]}}},
   "long": {"bones": {"arm": {"rotate": [{"time": 0, "value": 0}, {"time": 2, "value": 90}]}}}}})";

// A recording driver that also records plain triangle-list draws: the vertices of the buffer last made (the one
// bound) and the blend function in force.
class CArrayRecordingDriver : public libzarn::test::CRecordingVideoDriver {
public:
    // One draw call with its own copy of the vertices, so it stays readable after later draws make
    // new buffers.
    struct SArrayDraw {
        std::vector<libzarn::SRenderVertexData> vertices;
        libzarn::SBlendFunc blend;
    };
    // Remembers the function before passing it on, because a draw call does not carry its
    // blending; DrawTrianglesArray pairs the two.
    void SetBlending(const libzarn::SBlendFunc& blend) override
    {
        m_blend = blend;
        CRecordingVideoDriver::SetBlending(blend);
    }
    // Needs at least one created buffer, and takes the newest as the one being drawn. Both first
    // and count are in vertices, not bytes: first 0 and count 6 copy one quad of two triangles.
    void DrawTrianglesArray(int first, unsigned long count) override
    {
        SArrayDraw draw;
        draw.blend = m_blend;
        const std::vector<unsigned char>& bytes = GetCreatedBuffers().back()->GetBytes();
        const auto* vertices = reinterpret_cast<const libzarn::SRenderVertexData*>(bytes.data());
        draw.vertices.assign(vertices + first, vertices + first + count);
        m_vecArrayDraws.push_back(draw);
    }
    std::vector<SArrayDraw> m_vecArrayDraws;
    // Holds the function set last even after drawing has finished, which lets a test check what an
    // object leaves behind.
    libzarn::SBlendFunc m_blend;
};

// Each test gets its own folder of atlas and data files, two registered textures and a recording
// driver. Make puts objects on the stage and counts their stop notices, RunUntilStopped moves time
// by hand, and DrawObject returns what a render sent to the driver.
class SpineAnimationTest : public ktvpokertest::CDrawnObjectsFixture {
protected:
    void SetUp() override
    {
        CDrawnObjectsFixture::SetUp();
        // The stage size matters to the designed-size layout case, where 1280 x 720 over 640 x 360
        // gives a ratio of 2.
        Stage({1280, 720});
        // Files go below the build folder (where the zone database of the tests is generated).
        m_strDir = (std::filesystem::path(KTV_POKERLIB_TZ_DB).parent_path() / ("spine-" + std::to_string(getpid()) + "-" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name()))
                       .string();
        std::filesystem::create_directories(m_strDir);
        Write("box.atlas", kBoxAtlas);
        Write("pma.atlas", kAtlasPma);
        Write("box.json", kBoxSkeleton);
        // The same JSON text under another extension, so that a different outcome can come from
        // the file name alone and not from the content.
        Write("box.skel", kBoxSkeleton);
        m_pAssets = libzarn::CBoss::GetInstance()->GetSharedAssetsManager();
        ASSERT_NE(m_pAssets, nullptr);
        m_spTexture = m_arrayDriver.MakeTexture(64, 32);
        m_pAssets->AddTexture("box", m_spTexture, "spine_test");
        // A second texture under a name no atlas page has; it is reached through a texture
        // mapping.
        m_pAssets->AddTexture("mapped_box", m_arrayDriver.MakeTexture(64, 32), "spine_test");
        m_pProgram = m_arrayDriver.AddProgram(libzarn::LIBZARNELO_SHADER_NAME_SPRITE2D_1TX_MVP);
    }
    void TearDown() override
    {
        // The objects go while the test's driver still lives.
        m_spStage->RemoveChildren(0, -1, false);
        // The name map is static and outlives the objects. Without this, a mapping such as "box"
        // to "missing" would carry over into the next test in the same process.
        CSpineAnimation::ClearSpineTexturesMap();
        m_pAssets->RemoveGroupResources("spine_test", false);
        std::filesystem::remove_all(m_strDir);
    }
    void Write(const std::string& name, const char* text) { std::ofstream(m_strDir + "/" + name) << text; }
    std::string Path(const std::string& name) const { return m_strDir + "/" + name; }
    // The keys are pasted in after the data file, so a non-empty string must begin with a comma.
    // Each object made adds its own listener to the shared m_nStops, so tests that make several
    // objects reset the counter in between. Returns null, with nothing added to the stage, when
    // creation yields no spine object.
    std::shared_ptr<CSpineAnimation> Make(const std::string& keys = "", const char* dataFile = "box.json",
                                          const char* atlas = "box.atlas")
    {
        const std::string definition = R"({"atlas": ")" + Path(atlas) + R"(", "dataFile": ")" + Path(dataFile) +
                                       "\"" + keys + "}";
        auto spObject = std::dynamic_pointer_cast<CSpineAnimation>(CSpineAnimation::CreateWithInit(Parse(definition.c_str())));
        if (spObject) {
            m_spStage->AddChild(spObject, false);
            // Dispatchers hold their listeners weakly: the fixture keeps them.
            m_vecListeners.push_back(libzarn::CEventListener::Create(libzarn::CEvent::EVENT_ANIMATION_STOP,
                                                                     [this](libzarn::IEvent*) { ++m_nStops; }));
            spObject->AddEventListener(m_vecListeners.back());
        }
        return spObject;
    }
    // Frames of the step until the object stops or the budget runs out; the frames used.
    int RunUntilStopped(CSpineAnimation& object, int stepMs, int budget)
    {
        int frames = 0;
        while (object.IsPlaying() && frames < budget) {
            object.UpdateFrame(stepMs);
            ++frames;
        }
        return frames;
    }
    // Counts over everything the window has recorded so far. Compare it with a count taken before
    // the play, since earlier plays remain included.
    int StopMessages() const
    {
        int count = 0;
        for (const auto& message : m_upWindow->Messages())
            count += message.id == libzarn::ZRM_ANIMATION_STOPPED ? 1 : 0;
        return count;
    }
    // Renders with the recording driver at full alpha. The result is a reference to the driver's
    // own list, which the next call clears and refills, so finish with one result before drawing
    // again.
    const std::vector<CArrayRecordingDriver::SArrayDraw>& DrawObject(CSpineAnimation& object)
    {
        m_arrayDriver.m_vecArrayDraws.clear();
        libzarn::CRenderSupport support(&m_arrayDriver);
        object.Render(&support, 1.0f);
        return m_arrayDriver.m_vecArrayDraws;
    }

    std::string m_strDir;
    libzarn::CAssetsManager* m_pAssets = nullptr;
    // Members of this class are destroyed before those of the base, which holds the stage. That is
    // why TearDown has to empty the stage while this driver still exists.
    CArrayRecordingDriver m_arrayDriver;
    libzarn::test::CRecordingGPUProgram* m_pProgram = nullptr;
    std::shared_ptr<libzarn::ITexture> m_spTexture;
    int m_nStops = 0;
    // Grows by one for every object made and keeps the listeners alive until the fixture is
    // destroyed.
    std::vector<std::shared_ptr<libzarn::CEventListener>> m_vecListeners;
};

TEST_F(SpineAnimationTest, RepeatCountsPlaysAndStopsOnceAfterTheLast)
{
    for (int repeat : {1, 3}) {
        m_nStops = 0;
        auto spObject = Make(R"(, "repeat": )" + std::to_string(repeat));
        ASSERT_TRUE(spObject && spObject->HasSkeleton());
        spObject->StartSpineAnimation("spin", false);
        EXPECT_EQ(spObject->GetRepeat(), 1) << "a start without loop plays once";
        // Asks for 2 or 4, both different from the 1 in force, so a change accepted during play
        // would show.
        spObject->SetRepeat(repeat + 1);
        EXPECT_EQ(spObject->GetRepeat(), 1) << "ignored while playing";
        EXPECT_TRUE(spObject->IsPlaying());
        const int before = StopMessages();
        RunUntilStopped(*spObject, 100, 500);
        EXPECT_FALSE(spObject->IsPlaying());
        EXPECT_EQ(m_nStops, 1) << "repeat " << repeat;
        EXPECT_EQ(StopMessages() - before, 1);
        EXPECT_EQ(spObject->GetCurrentFrame(), 1000);

        // Three plays: started again with the count in force.
        if (repeat == 3) {
            m_nStops = 0;
            // The previous play ended at frame 1000, and Play at the end starts nothing. Setting
            // the id again makes the animation playable from its beginning.
            ASSERT_TRUE(spObject->SetSpineAnimationId("spin"));
            spObject->SetRepeat(3);
            spObject->Play(true);
            int frames = 0;
            int completes = 0;
            int last = 0;
            while (spObject->IsPlaying() && frames < 500) {
                spObject->UpdateFrame(100);
                const int frame = spObject->GetCurrentFrame();
                // A frame lower than the last one means the animation wrapped. Three plays wrap
                // twice, and the final one rests at 1000 without falling back, hence 2 and not 3.
                completes += frame < last ? 1 : 0;
                last = frame;
                ++frames;
            }
            EXPECT_EQ(completes, 2) << "two restarts between three plays";
            EXPECT_EQ(m_nStops, 1);
        }
    }
    m_nStops = 0;
    auto spForever = Make(R"(, "repeat": 0, "defaultAnimation": "spin", "play": true)");
    ASSERT_TRUE(spForever->IsPlaying());
    // 100 updates of 100 ms are 10 seconds, about ten lengths of the one-second animation, and the
    // whole budget is used.
    EXPECT_EQ(RunUntilStopped(*spForever, 100, 100), 100);
    EXPECT_EQ(m_nStops, 0) << "repeat 0 plays on";
}

TEST_F(SpineAnimationTest, TheStopNoticeOfAFrameUpdateComesAfterTheInstanceLockIsReleased)
{
    auto spObject = Make(R"(, "defaultAnimation": "spin")");
    bool bAnswered = false;
    std::promise<int> answer;
    std::thread asker;
    // Held in a local for the whole test because the dispatcher keeps a weak reference. The wait
    // is bounded at 20 seconds: if the lock is held, it times out, the update returns and releases
    // the lock, and the other thread can then finish.
    auto spListener = libzarn::CEventListener::Create(libzarn::CEvent::EVENT_ANIMATION_STOP, [&](libzarn::IEvent*) {
        // Another thread takes the instance lock, as a message thread asking for the frame count would; it is
        // joined only after the frame update returned, so a lock still held fails the test instead of hanging it.
        asker = std::thread([&] { answer.set_value(spObject->GetFrameCount()); });
        bAnswered = answer.get_future().wait_for(std::chrono::seconds(20)) == std::future_status::ready;
    });
    spObject->AddEventListener(spListener);
    ASSERT_TRUE(spObject->Play(true));
    RunUntilStopped(*spObject, 250, 100);
    // The thread exists only if the notice arrived, and joining an empty one would throw. It must
    // end before the object and the promise it refers to go out of scope.
    if (asker.joinable())
        asker.join();
    EXPECT_TRUE(bAnswered) << "the notice came while the frame update held the lock";
}

TEST_F(SpineAnimationTest, PlayAtTheEndStartsNothingAndStartingTheIdPlaysFromZero)
{
    auto spObject = Make(R"(, "defaultAnimation": "spin")");
    ASSERT_TRUE(spObject->Play(true));
    RunUntilStopped(*spObject, 250, 100);
    ASSERT_EQ(spObject->GetCurrentFrame(), 1000);
    EXPECT_TRUE(spObject->Play(true));
    EXPECT_FALSE(spObject->IsPlaying()) << "at the end there is nothing to play";
    spObject->StartSpineAnimation("spin", false);
    EXPECT_TRUE(spObject->IsPlaying());
    // The first update after a start is spent on the seek, so its 16 ms do not move the animation.
    // The following 100 ms therefore land on exactly 100.
    spObject->UpdateFrame(16);
    EXPECT_EQ(spObject->GetCurrentFrame(), 0) << "the seek to frame 0 comes first";
    spObject->UpdateFrame(100);
    EXPECT_EQ(spObject->GetCurrentFrame(), 100);
}

TEST_F(SpineAnimationTest, TheStopFrameEndsThePlayThere)
{
    auto spObject = Make(R"(, "defaultAnimation": "long", "stopFrame": 500)");
    ASSERT_EQ(spObject->GetFrameCount(), 2000);
    EXPECT_EQ(spObject->GetStopAtFrameValue(), 500);
    // A stop frame has to lie before the end. With a length of 2000, both 2000 and 2500 are
    // refused and the 500 from the definition stays in force, as the play below shows.
    EXPECT_EQ(spObject->StopAtFrame(2000), -1);
    EXPECT_EQ(spObject->StopAtFrame(2500), -1);
    ASSERT_TRUE(spObject->Play(true));
    // The budget covers 10 seconds, well past the full 2, so a missed stop frame would show up as
    // frame 2000 instead of 500.
    RunUntilStopped(*spObject, 100, 100);
    EXPECT_EQ(spObject->GetCurrentFrame(), 500);
    EXPECT_EQ(m_nStops, 1);
    // -1 removes the stop frame and counts as success, unlike the same value passed to ShowFrame
    // below, which is refused.
    EXPECT_EQ(spObject->StopAtFrame(-1), 0);
    EXPECT_EQ(spObject->GetStopAtFrameValue(), -1);
    // Seeking while stopped poses without playing; the "frame" property does the same.
    EXPECT_EQ(spObject->ShowFrame(1500), 0);
    EXPECT_EQ(spObject->GetCurrentFrame(), 1500);
    spObject->SetPropertyValue("frame", CKtvVariant(9999));
    CKtvVariant frame;
    ASSERT_TRUE(spObject->GetPropertyValue("frame", frame));
    EXPECT_EQ(frame.AsInt(), 2000) << "clamped to the duration";
    EXPECT_EQ(spObject->ShowFrame(-1), -1);
}

TEST_F(SpineAnimationTest, SpeedAndRepeatAreClampedAndIgnoredWhilePlaying)
{
    auto spObject = Make(R"(, "defaultAnimation": "long")");
    // Speeds below the floor become 0.01. NaN has its own row because every ordered comparison
    // with it is false, so a simple "less than the minimum" test would let it through.
    const struct {
        float speed;
        float expected;
    } speeds[] = {{0.0f, 0.01f}, {-3.0f, 0.01f}, {2.0f, 2.0f}, {NAN, 0.01f}};
    for (const auto& s : speeds) {
        spObject->SetSpeed(s.speed);
        EXPECT_FLOAT_EQ(spObject->GetSpeed(), s.expected) << s.speed;
    }
    // A negative count becomes 0, which means playing on without end, not playing zero times.
    spObject->SetRepeat(-2);
    EXPECT_EQ(spObject->GetRepeat(), 0);
    spObject->SetRepeat(2);
    spObject->SetSpeed(2.0f);
    // The play time is the length divided by the speed: 2000 / 2 = 1000 ms. Frame positions stay
    // in animation time, so 2000 is still the last frame.
    EXPECT_EQ(spObject->GetTimeLength(), 1000);
    ASSERT_TRUE(spObject->Play(true));
    spObject->SetSpeed(4.0f);
    spObject->SetRepeat(5);
    EXPECT_FLOAT_EQ(spObject->GetSpeed(), 2.0f);
    EXPECT_EQ(spObject->GetRepeat(), 2);
    // Uses up the first update, which does the seek, so that the next 100 ms count in full.
    spObject->UpdateFrame(0);
    spObject->UpdateFrame(100);
    EXPECT_EQ(spObject->GetCurrentFrame(), 200) << "speed 2: 100 ms move the animation 200";
}

TEST_F(SpineAnimationTest, TheReaderFollowsTheExtensionAndAtlasChangesDisposeTheSkeleton)
{
    auto spBinary = Make("", "box.skel");
    EXPECT_FALSE(spBinary->HasSkeleton()) << "any other extension is binary data, which is not read";
    EXPECT_EQ(spBinary->GetFrameCount(), 0);
    EXPECT_EQ(spBinary->GetCurrentFrame(), -1);

    auto spObject = Make();
    ASSERT_TRUE(spObject->HasSkeleton());
    EXPECT_TRUE(spObject->IsAnimationExist("spin"));
    EXPECT_FALSE(spObject->IsAnimationExist("jump"));
    EXPECT_FALSE(spObject->SetSpineAnimationId("jump"));
    // A refused id leaves the current one as it was, here still empty.
    EXPECT_EQ(spObject->GetCurrentAnimationId(), "");
    spObject->SetSpineAtlasFile(Path("pma.atlas").c_str());
    EXPECT_FALSE(spObject->HasSkeleton());
    EXPECT_TRUE(spObject->IsPremultipliedAlpha());
    spObject->SetSpineDataFile(Path("box.json").c_str());
    EXPECT_FALSE(spObject->HasSkeleton()) << "the same data file is not read again";
    // Clearing the name first makes the next call a real change, so the file is read again, this
    // time against the new atlas. Code that swaps the atlas has to do the same to get a skeleton
    // back.
    spObject->SetSpineDataFile("");
    spObject->SetSpineDataFile(Path("box.json").c_str());
    EXPECT_TRUE(spObject->HasSkeleton());
}

TEST_F(SpineAnimationTest, PagesFindTheirTextureByBareNameOrThroughTheMap)
{
    auto spObject = Make();
    ASSERT_TRUE(spObject->HasSkeleton());
    ASSERT_FALSE(DrawObject(*spObject).empty()) << "images/box.png draws with the texture \"box\"";

    // The map expects pairs of names. The one-element entry and the number are skipped without
    // spoiling the valid pair, and a name with no mapping resolves to itself.
    auto spMapped = Make(R"(, "texturesMap": [["box", "mapped_box"], ["bad"], 7])", "box.json", "pma.atlas");
    EXPECT_EQ(CSpineAnimation::ResolveSpineTextureName("box"), "mapped_box");
    EXPECT_EQ(CSpineAnimation::ResolveSpineTextureName("bad"), "bad");
    ASSERT_FALSE(DrawObject(*spMapped).empty());

    // Replaces the earlier mapping of "box" with a name that has no registered texture. It has to
    // come before the next object is made, so that its page is looked up under the new name.
    CSpineAnimation::MapSpineTexture("box", "missing");
    auto spNone = Make("", "box.json", "pma.atlas");
    EXPECT_TRUE(DrawObject(*spNone).empty()) << "no texture, no fallback: nothing is drawn";
}

TEST_F(SpineAnimationTest, BlendModesAndClippingReachTheDraws)
{
    auto spObject = Make();
    // 100 x 100 equals the size in the data, so the scale is 1 in magnitude and the vertex
    // distances below can be read as skeleton units.
    spObject->Measure(Exactly(100), Exactly(100));
    const auto& draws = DrawObject(*spObject);
    ASSERT_EQ(draws.size(), 2u) << "body, then the additive hand: two batches";
    EXPECT_EQ(draws[0].blend, libzarn::SBlendFunc(770, 771));
    EXPECT_EQ(draws[1].blend, libzarn::SBlendFunc(770, 1));
    // The hand (x 5 .. 15, y -10 .. 10 in the skeleton) is clipped by the mask (y 0 .. 60): half of it remains.
    float minY = 1e9f, maxY = -1e9f;
    for (const auto& vertex : draws[1].vertices) {
        minY = std::min(minY, vertex.y);
        maxY = std::max(maxY, vertex.y);
    }
    EXPECT_NEAR(maxY - minY, 10.0f, 1e-3f);
    // Six vertices are one quad of two triangles: the body comes before the mask in slot order and
    // is not cut.
    EXPECT_EQ(draws[0].vertices.size(), 6u);

    auto spUnclipped = Make(R"(, "useSpineClipping": false, "useAnimationBlending": false)");
    spUnclipped->Measure(Exactly(100), Exactly(100));
    const auto& plain = DrawObject(*spUnclipped);
    ASSERT_EQ(plain.size(), 1u) << "one blend function: one batch";
    // Two whole quads of six vertices each. With blending by slot turned off, body and hand share
    // a function and merge into one batch; with clipping off, the hand keeps its full shape.
    EXPECT_EQ(plain[0].vertices.size(), 12u);

    auto spPma = Make("", "box.json", "pma.atlas");
    EXPECT_EQ(spPma->GetBlendingFunction(), libzarn::SBlendFunc(1, 771, 1, 771));
    const auto& premultiplied = DrawObject(*spPma);
    ASSERT_EQ(premultiplied.size(), 2u);
    EXPECT_EQ(premultiplied[0].blend, libzarn::SBlendFunc(1, 771));
    EXPECT_EQ(premultiplied[1].blend, libzarn::SBlendFunc(1, 1));
    // The recorder still holds the last function set, which is the object's own with four factors
    // and not the two-factor one of the additive hand. Without the restore, later draws would
    // inherit the hand's blending.
    EXPECT_EQ(m_arrayDriver.m_blend, libzarn::SBlendFunc(1, 771, 1, 771)) << "the object's own is restored";
}

TEST_F(SpineAnimationTest, TheLayoutModesScaleAndPlaceTheSkeleton)
{
    // One layout: the extra keys, the designed stage size (0 x 0 for none), the exact size
    // offered, then the expected skeleton scale, root position and measured size. The vertical
    // scale is negative because skeleton y points up and stage y points down.
    struct SCase {
        const char* name;
        std::string keys;
        libzarn::TSize<int> designed;
        int width, height;
        float scaleX, scaleY, x, y;
        int measuredWidth, measuredHeight;
    };
    const SCase cases[] = {
        // Centre: the root at the middle, scaled to the data's 100 x 100.
        {"centre", "", {0, 0}, 200, 100, 2.0f, -1.0f, 100, 50, 200, 100},
        // Legacy: f = 100, g = 100; root x = (50 - 50) x 2, root y = -(100 + 0) x -1.
        {"legacy", R"(, "legacyLayoutMode": true)", {0, 0}, 200, 100, 2.0f, -1.0f, 0, 100, 200, 100},
        // The box [-50, 50]^2: o = t = 100, no designed size (ratio 1): 100 x 100, root (50, 50).
        {"bounding box", R"(, "boundingBoxId": "bb")", {0, 0}, 300, 300, 1.0f, -1.0f, 50, 50, 100, 100},
        // With a designed size of 640 x 360 on the 1280 x 720 stage: twice.
        {"bounding box designed", R"(, "boundingBoxId": "bb")", {640, 360}, 300, 300, 2.0f, -2.0f, 100, 100, 200, 200},
    };
    for (const SCase& c : cases) {
        auto spObject = Make(c.keys);
        // Set for every case, zeros included, since all cases share one stage and a size left from
        // an earlier one would change the ratio. It must precede Measure, which works out the
        // scale.
        m_spStage->SetLayoutDesignedSize(c.designed.width, c.designed.height);
        spObject->Measure(Exactly(c.width), Exactly(c.height));
        spSkeleton* skeleton = spObject->GetSkeleton();
        ASSERT_NE(skeleton, nullptr) << c.name;
        EXPECT_FLOAT_EQ(skeleton->scaleX, c.scaleX) << c.name;
        EXPECT_FLOAT_EQ(skeleton->scaleY, c.scaleY) << c.name;
        EXPECT_FLOAT_EQ(skeleton->x, c.x) << c.name;
        EXPECT_FLOAT_EQ(skeleton->y, c.y) << c.name;
        // In the bounding box modes the object reports the box times the ratio and not the 300 x
        // 300 it was offered: 100 x 1 = 100, or 100 x 2 = 200.
        EXPECT_EQ(spObject->GetMeasuredWidth(), c.measuredWidth) << c.name;
        EXPECT_EQ(spObject->GetMeasuredHeight(), c.measuredHeight) << c.name;
    }
    libzarn::TRect<float> bounds;
    auto spObject = Make();
    ASSERT_TRUE(spObject->CalculateSkeletonBounds(bounds));
    EXPECT_GT(bounds.right, bounds.left);
}

} // namespace
