// The tween animation on numbered channels: every channel read and written through the child's own getters and
// setters, kinds kept (whole numbers rounded, visibility from its rounded number), keys of unknown names counted
// but never written, own-channel string values, speed changes while playing and the reverse mode kept by a stop.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "framework/displayobj/animations/CFrameAnimation.h"
#include "framework/displayobj/animations/CTweenAnimationLimited.h"
#include "framework/tests/displayobj/animations/support/TweenScene.h"

namespace libzarn {

namespace {

using ktvtest::CProbeDisplayObject;
using ktvtest::STweenScene;
using Limited = CTweenAnimationLimited;

// The values go into the JSON as they are, so a string would have to bring its own quotes, and
// "10" stays a whole number where "1.0" is a fraction. With the default end, frame 50 is exactly
// half way.
std::string Between(const std::string& name, const std::string& from, const std::string& to, int end = 100)
{
    return "{\"tweens\": [{\"time\": 0, \"" + name + "\": " + from + "}, {\"time\": " + std::to_string(end) +
           ", \"" + name + "\": " + to + "}]}";
}

TEST(TweenAnimationLimited, WritesEveryChannelThroughTheChildsSetters)
{
    struct SCase {
        const char* name;
        int channel;
        const char* from;
        const char* to;
        // The value expected at frame 50. Whole-number channels round: x from 0 to 11 is 5.5 and
        // becomes 6, height from 10 to 21 is 15.5 and becomes 16. Visibility is 0.5 half way,
        // which rounds to 1 and so to visible.
        double atHalf;
        std::function<double(IDisplayObject&)> read;
    } cases[] = {
        {"x", 0, "0", "11", 6, [](IDisplayObject& o) { return o.GetPosX(); }},
        {"y", 1, "0", "-10", -5, [](IDisplayObject& o) { return o.GetPosY(); }},
        {"z", 2, "0", "4", 2, [](IDisplayObject& o) { return o.GetPosZ(); }},
        {"width", 3, "10", "20", 15, [](IDisplayObject& o) { return o.GetWidth(); }},
        {"height", 4, "10", "21", 16, [](IDisplayObject& o) { return o.GetHeight(); }},
        {"pivotx", 5, "0", "8", 4, [](IDisplayObject& o) { return o.GetPivotX(); }},
        {"pivoty", 6, "0", "8", 4, [](IDisplayObject& o) { return o.GetPivotY(); }},
        {"scalex", 7, "1.0", "2.0", 1.5, [](IDisplayObject& o) { return o.GetScaleX(); }},
        {"scaley", 8, "1.0", "3.0", 2.0, [](IDisplayObject& o) { return o.GetScaleY(); }},
        {"skewx", 9, "0", "10", 5, [](IDisplayObject& o) { return o.GetSkewX(); }},
        {"skew", 9, "0", "20", 10, [](IDisplayObject& o) { return o.GetSkewX(); }},
        {"skewy", 10, "0", "10", 5, [](IDisplayObject& o) { return o.GetSkewY(); }},
        {"rot", 11, "0.0", "90.0", 45, [](IDisplayObject& o) { return o.GetRotation(); }},
        {"rotation", 11, "0.0", "90.0", 45, [](IDisplayObject& o) { return o.GetRotation(); }},
        {"rotx", 12, "0.0", "30.0", 15, [](IDisplayObject& o) { return o.GetRotationX(); }},
        {"rotationx", 12, "0.0", "30.0", 15, [](IDisplayObject& o) { return o.GetRotationX(); }},
        {"roty", 13, "0.0", "30.0", 15, [](IDisplayObject& o) { return o.GetRotationY(); }},
        {"rotationy", 13, "0.0", "30.0", 15, [](IDisplayObject& o) { return o.GetRotationY(); }},
        {"alpha", 14, "0.0", "1.0", 0.5, [](IDisplayObject& o) { return o.GetAlpha(); }},
        {"visible", 15, "false", "true", 1, [](IDisplayObject& o) { return o.GetVisible() ? 1 : 0; }},
        {"zorder", 16, "0", "6", 3, [](IDisplayObject& o) { return o.GetLocalZOrder(); }},
    };
    for (const SCase& c : cases) {
        // A new scene and child for every row keep a value written by one channel from showing up
        // in the next. Several rows share a channel number because they are aliases: "skew" and
        // "skewx" both write channel 9.
        STweenScene scene;
        std::shared_ptr<CProbeDisplayObject> child;
        auto animation = scene.Make<Limited>(Between(c.name, c.from, c.to), &child);
        EXPECT_EQ(animation->GetChannelTypeByName(c.name), c.channel) << c.name;
        ASSERT_EQ(animation->ShowFrame(50), 0) << c.name;
        EXPECT_NEAR(c.read(*child), c.atHalf, 1e-5) << c.name;
    }
    auto animation = Limited::Create();
    EXPECT_EQ(animation->GetChannelTypeByName("X"), -1) << "names are case-sensitive";
    EXPECT_EQ(animation->GetChannelTypeByName("color"), -1);
    CKtvVariant value;
    // Numbers outside the channel range and a null child are answered with false, so callers have
    // to check the result before they use the value.
    EXPECT_FALSE(animation->GetChildObjPropertyValue(18, animation.get(), value));
    EXPECT_FALSE(animation->GetChildObjPropertyValue(0, nullptr, value));
    EXPECT_FALSE(animation->SetChildObjPropertyValue(-1, animation.get(), CKtvVariant(1)));
}

TEST(TweenAnimationLimited, ShowsTheFramesOfAChildAnimation)
{
    STweenScene scene;
    // Nine frames over 900 ms make one frame per 100 ms update. Nothing here calls Play on the
    // flip, so the frames recorded below come from the tween.
    auto animation = std::static_pointer_cast<Limited>(Limited::CreateWithInit(
        ktvtest::ParseJsonText(Between("frame", "0", "9", 900))));
    auto flip = std::static_pointer_cast<CFrameAnimation>(CFrameAnimation::CreateWithInit(
        ktvtest::ParseJsonText(R"({"delays": [1,1,1,1,1,1,1,1,1,1], "children": [{},{},{},{},{},{},{},{},{},{}]})")));
    for (int i = 0; i < 10; ++i)
        flip->AddChild(CDisplayObject::Create(), false);
    flip->ShowFrame(0);
    auto plain = CProbeDisplayObject::Make();
    animation->AddChild(flip, false);
    // This child has no frames to show. The tween runs over it all the same without disturbing the
    // other child, and reading the frame channel from it returns false.
    animation->AddChild(plain, false);
    scene.stage->AddChild(animation, false);
    ASSERT_TRUE(animation->Play(true));
    std::vector<int> frames;
    for (int i = 0; i < 9; ++i) {
        scene.stage->UpdateFrame(100);
        frames.push_back(flip->GetCurrentFrame());
    }
    EXPECT_EQ(frames, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
    CKtvVariant value;
    EXPECT_FALSE(animation->GetChildObjPropertyValue(Limited::CHANNEL_FRAME, plain.get(), value));
}

TEST(TweenAnimationLimited, TurnsVisibleHalfWay)
{
    STweenScene scene;
    std::shared_ptr<CProbeDisplayObject> child;
    auto animation = scene.Make<Limited>(Between("visible", "false", "true"), &child);
    // At 49 of 100 the value is 0.49 and rounds to 0, still hidden; one frame later 0.5 rounds up
    // to 1.
    ASSERT_EQ(animation->ShowFrame(49), 0);
    EXPECT_FALSE(child->GetVisible());
    ASSERT_EQ(animation->ShowFrame(50), 0);
    EXPECT_TRUE(child->GetVisible());
}

TEST(TweenAnimationLimited, CountsUnknownNamesButNeverWritesThem)
{
    STweenScene scene;
    std::shared_ptr<CProbeDisplayObject> child;
    auto animation = scene.Make<Limited>(
        R"({"tweens": [{"time": 0, "x": 5}, {"time": 700, "color": 255}, {"time": 0, "__sendMsg": 3}]})", &child);
    // The length comes from the latest key, here the "color" one at 700, although its name has no
    // channel. Such keys are kept together under channel -1, which is how they count without being
    // written.
    EXPECT_EQ(animation->GetTimeLength(), 700);
    EXPECT_EQ(animation->GetRecordSets().count(-1), 1u);
    ASSERT_EQ(animation->ShowFrame(700), 0);
    // The value 255 would have given another colour, so this one shows that the key did not reach
    // the child. The single "x" key at time 0 still holds its 5 at frame 700.
    EXPECT_EQ(child->GetColor().m_uARGB, 0xFF000000u);
    EXPECT_EQ(scene.Count(3), 0) << "no special keys here";
    EXPECT_EQ(child->GetPosX(), 5);
}

TEST(TweenAnimationLimited, TakesStringValuesFromItsOwnChannelsAndVariables)
{
    STweenScene scene;
    std::shared_ptr<CProbeDisplayObject> child;
    auto animation = scene.Make<Limited>(
        R"({"tweens": [{"time": 0, "x": "x", "y": "var/top"}, {"time": 100, "x": 0, "y": "var/missing"}]})", &child);
    // These values are set after the definition was loaded and still take effect, so the strings
    // are looked up later than the load. "x" names the animation's own x, not the child's: half
    // way from 40 to 0 gives 20.
    animation->SetPosX(40);
    ASSERT_TRUE(animation->SetVariable("top", CKtvVariant(60)));
    // The child's own y must not be used in place of the missing value: from 60 to 10 would give
    // 35 at half way, from 60 to 0 it gives the expected 30.
    child->SetPosY(10);
    ASSERT_EQ(animation->ShowFrame(50), 0);
    EXPECT_EQ(child->GetPosX(), 20);
    // "var/missing" names neither a variable nor a channel: it gives no value, and a segment counts it as 0.
    EXPECT_EQ(child->GetPosY(), 30);
}

TEST(TweenAnimationLimited, ChangesSpeedWhilePlaying)
{
    STweenScene scene;
    auto animation = scene.Make<Limited>(Between("x", "0", "1000", 1000));
    ASSERT_TRUE(animation->Play(true));
    scene.stage->UpdateFrame(100);
    // The new speed applies only to time that follows: 100 ms at speed 1 plus 100 ms at speed 2 is
    // 300, not 400. The time already played is not scaled again.
    animation->SetSpeed(2.0f);
    EXPECT_EQ(animation->GetSpeed(), 2.0f);
    scene.stage->UpdateFrame(100);
    EXPECT_EQ(animation->GetCurrentFrame(), 300);
    // Not-a-number is ignored and the previous speed stays in force.
    animation->SetSpeed(std::nanf(""));
    EXPECT_EQ(animation->GetSpeed(), 2.0f);
}

TEST(TweenAnimationLimited, KeepsTheReverseModeAfterAPingPongEnds)
{
    STweenScene scene;
    std::shared_ptr<CProbeDisplayObject> child;
    auto animation = scene.Make<Limited>(
        R"({"tweens": [{"time": 0, "x": 0}, {"time": 100, "x": 100}], "reverse": true, "play": true})", &child);
    // The first 100 ms end the forward pass and turn the direction; the next 100 ms run back to 0,
    // where playing stops with a single message.
    scene.stage->UpdateFrame(100);
    EXPECT_TRUE(animation->GetReversePlayMode());
    scene.stage->UpdateFrame(100);
    EXPECT_FALSE(animation->IsPlaying());
    EXPECT_TRUE(animation->GetReversePlayMode()) << "the stop keeps the reverse mode";
    EXPECT_EQ(scene.Count(ZRM_ANIMATION_STOPPED), 1);
    ASSERT_TRUE(animation->Play(true));
    scene.stage->UpdateFrame(50);
    EXPECT_EQ(animation->GetCurrentFrame(), 0) << "backward at 0 with one pass left: nothing moves";
    // The kept mode has to be cleared by hand before the animation can run forward again. Here it
    // is stopped first, then switched, then started, and 50 ms bring it to frame 50.
    animation->Play(false);
    EXPECT_TRUE(animation->SetReversePlayMode(false));
    ASSERT_TRUE(animation->Play(true));
    scene.stage->UpdateFrame(50);
    EXPECT_EQ(animation->GetCurrentFrame(), 50);
    EXPECT_EQ(child->GetPosX(), 50);
}

TEST(TweenAnimationLimited, StoresTheTweensOnlyWhenAskedAndStartsNewPassesFromTheFirstKey)
{
    auto plain = std::static_pointer_cast<Limited>(Limited::CreateWithInit(ktvtest::ParseJsonText(Between("x", "0", "1"))));
    // The definition is kept only when "keepTweensDef" asks for it; otherwise the getter returns
    // false.
    CKtvVariant stored;
    EXPECT_FALSE(plain->GetOriginalTweensDef(stored));

    STweenScene scene;
    std::shared_ptr<CProbeDisplayObject> child;
    auto animation = scene.Make<Limited>(
        R"({"keepTweensDef": true, "repeat": 2, "play": true,
            "tweens": [{"time": 0, "x": 7}, {"time": 50, "x": 20}, {"time": 100, "x": 100}]})",
        &child);
    EXPECT_TRUE(animation->GetOriginalTweensDef(stored));
    // 100 ms end the first of two passes exactly. The animation is then already at frame 0 of the
    // second pass, so the child shows 7 from the first key instead of the final 100. After the
    // last pass there is no jump back, and 100 stays.
    scene.stage->UpdateFrame(100);
    EXPECT_EQ(animation->GetCurrentFrame(), 0);
    EXPECT_EQ(child->GetPosX(), 7) << "the new pass starts at the time-0 key";
    scene.stage->UpdateFrame(100);
    EXPECT_FALSE(animation->IsPlaying());
    EXPECT_EQ(child->GetPosX(), 100);
}

} // namespace

} // namespace libzarn
