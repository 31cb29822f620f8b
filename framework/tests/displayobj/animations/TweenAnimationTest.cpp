// The tween animation by property name: keys built from "tweens" items (groups, modifiers, random times, bad
// lists), evaluation forward and backward with easings, passes, ping-pong, stop-at and speed, key values that
// refer to variables and the first child, and special keys that post messages or start other animations.

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "framework/animation/CTweenTransitions.h"
#include "framework/displayobj/animations/CFrameAnimation.h"
#include "framework/displayobj/animations/CTweenAnimation.h"
#include "framework/events/CEvent.h"
#include "framework/events/CEventListener.h"
#include "framework/tests/displayobj/animations/support/TweenScene.h"

namespace libzarn {

namespace {

using ktvtest::CProbeDisplayObject;
using ktvtest::STweenScene;

// Copies the names into a std::set, so the tests compare sorted names and the order in which the
// animation stores its record sets plays no part.
std::set<std::string> RecordSetNames(const CTweenAnimation& animation)
{
    std::set<std::string> names;
    for (const auto& [name, set] : animation.GetRecordSets())
        names.insert(name);
    return names;
}

// Pastes both arguments into the JSON text unchecked: tweens must be one complete JSON value,
// extra a run of members without the outer braces. The comma is written just when extra has text,
// so Definition("[]") gives {"tweens": []}, while an extra of "play": true follows the list after
// ", ".
std::string Definition(const std::string& tweens, const std::string& extra = "")
{
    return "{\"tweens\": " + tweens + (extra.empty() ? "" : ", " + extra) + "}";
}

// The table pins which value shapes a group accepts. Wrong shapes add no keys and give no error,
// so a broken rule shows up as a missing or surplus record set name.
TEST(TweenAnimation, BuildsKeysFromItems)
{
    struct SCase {
        const char* item;
        // The exact set of record sets the item must produce; an empty set means that the item was
        // read but added no key. Note the number types: scale takes 2.0 but not 2, skew takes 3
        // but not 3.5, and a pos of four numbers still yields x and y.
        std::set<std::string> names;
    } cases[] = {
        {R"({"time": 0, "pos": [10, 20, 30]})", {"x", "y", "z"}},
        {R"({"time": 0, "pos": [10, 20]})", {"x", "y"}},
        {R"({"time": 0, "pos": [10, 20, 30, 40]})", {"x", "y"}},
        {R"({"time": 0, "pos": [10]})", {}},
        {R"({"time": 0, "size": [1, 2]})", {"width", "height"}},
        {R"({"time": 0, "size": [1, 2, 3]})", {}},
        {R"({"time": 0, "scale": 2})", {}},
        {R"({"time": 0, "scale": 2.0})", {"scalex", "scaley"}},
        {R"({"time": 0, "scale": [1.0, 2.0]})", {"scalex", "scaley"}},
        {R"({"time": 0, "skew": 3})", {"skewx", "skewy"}},
        {R"({"time": 0, "skew": 3.5})", {}},
        {R"({"time": 0, "pivot": [1, 2]})", {"pivotx", "pivoty"}},
        {R"({"time": 0, "pivot": 1.5})", {}},
        {R"({"time": 0, "alpha": 1.0, "alpha_tr": "easeIn", "alpha_continuous": false})", {"alpha"}},
        {R"({"time": 0, "x_tr_more": 1})", {"x_tr_more"}},
        {R"({"time": 0, "maxtime": 10, "mintime": 5})", {"maxtime", "mintime"}},
        {R"({"time": 0, "__sendMsg1": 5, "__sendMsg2": 6})", {"__sendMsg1", "__sendMsg2"}},
    };
    for (const SCase& c : cases) {
        auto animation = std::static_pointer_cast<CTweenAnimation>(
            CTweenAnimation::CreateWithInit(ktvtest::ParseJsonText(Definition(std::string("[") + c.item + "]"))));
        // Comparing whole sets also proves that modifiers make no record set of their own:
        // alpha_tr and alpha_continuous leave just alpha. A name such as x_tr_more merely contains
        // the suffix and counts as a property.
        EXPECT_EQ(RecordSetNames(*animation), c.names) << c.item;
    }
}

// The pos group adds x = 1 at 100 ms, then a plain x adds 7 at 100 and 3 at 0. Sorting by time
// gives 3, 1, 7: the two keys at 100 keep the order of the items, which decides the value that
// holds once the head has reached 100.
TEST(TweenAnimation, TakesModifiersPerGroupAndKeepsEqualTimesInArrivalOrder)
{
    auto animation = std::static_pointer_cast<CTweenAnimation>(CTweenAnimation::CreateWithInit(ktvtest::ParseJsonText(
        Definition(R"([{"time": 100, "pos": [1, 2], "pos_tr": "easeIn", "pos_continuous": false},
                       {"time": 100, "x": 7}, {"time": 0, "x": 3}])"))));
    const auto& x = animation->GetRecordSets().at("x")->GetKeys();
    ASSERT_EQ(x.size(), 3u);
    EXPECT_EQ(x[0].m_nTime, 0);
    EXPECT_EQ(x[1].m_varValue.AsInt(), 1);
    // pos_tr and pos_continuous were written for the group, yet they must arrive on the x key that
    // the group made. The later x = 7 has no modifiers of its own and must not inherit them,
    // though it has the same time.
    EXPECT_FALSE(x[1].m_bContinuous);
    EXPECT_DOUBLE_EQ(x[1].m_fnTransition(0.5), CTweenTransitions::EaseIn(0.5));
    EXPECT_EQ(x[2].m_varValue.AsInt(), 7);
    EXPECT_TRUE(x[2].m_bContinuous);
    EXPECT_DOUBLE_EQ(x[2].m_fnTransition(0.5), 0.5) << "default transition";
    EXPECT_EQ(animation->GetTimeLength(), 100);
}

// The upper bound is exclusive: 100 to 109 may come out, 110 may not. The time is drawn when the
// definition is read, so each pass of the loop builds a new animation to get a new draw.
TEST(TweenAnimation, DrawsRandomTimesWithinTheRange)
{
    for (int i = 0; i < 20; ++i) {
        auto animation = std::static_pointer_cast<CTweenAnimation>(CTweenAnimation::CreateWithInit(
            ktvtest::ParseJsonText(Definition(R"([{"mintime": 100, "maxtime": 110, "alpha": 1.0}])"))));
        const int time = animation->GetRecordSets().at("alpha")->GetKeys().at(0).m_nTime;
        EXPECT_GE(time, 100);
        EXPECT_LT(time, 110);
    }
}

// One bad item discards the whole list, including good items before it: in the third case x = 1 at
// 0 is valid but goes too, because the next time is -1. A random range needs mintime below maxtime
// and neither negative, so 5 to 5 is refused as well.
TEST(TweenAnimation, RejectsBadTweenListsWhole)
{
    const char* bad[] = {
        R"(5)",
        R"({"time": 0})",
        R"([{"time": 0, "x": 1}, {"time": -1, "x": 2}])",
        R"([{"time": 0, "x": 1}, {"x": 2}])",
        R"([{"mintime": 5, "maxtime": 5, "x": 1}])",
        R"([{"mintime": 9, "maxtime": 5, "x": 1}])",
        R"([{"mintime": -9, "maxtime": 5, "x": 1}])",
        R"([{"time": [1], "x": 1}])",
        R"([3])",
    };
    for (const char* tweens : bad) {
        STweenScene scene;
        // The definition asks to play, but without keys there is nothing to run: the animation
        // stays stopped, a later Play(true) is refused and the length stays 0.
        auto animation = scene.Make<CTweenAnimation>(Definition(tweens, R"("play": true)"));
        EXPECT_TRUE(animation->GetRecordSets().empty()) << tweens;
        EXPECT_FALSE(animation->IsPlaying()) << tweens;
        EXPECT_FALSE(animation->Play(true)) << tweens;
        EXPECT_EQ(animation->GetTimeLength(), 0) << tweens;
    }
}

// Seven steps of 100 ms run over a length of 500 ms. The fifth lands on the end and stops the
// animation; the last two must change nothing and announce nothing more.
TEST(TweenAnimation, FadesForwardAndStopsOnce)
{
    STweenScene scene;
    std::shared_ptr<CProbeDisplayObject> child;
    auto animation = scene.Make<CTweenAnimation>(
        Definition(R"([{"time": 0, "alpha": 0.0}, {"time": 500, "alpha": 1.0}])", R"("play": true)"), &child);
    int events = 0;
    // The stop is reported in two ways, as a window message and as an event to listeners. Both are
    // counted, because either could be sent twice or not at all without the other showing it.
    auto listener = CEventListener::Create(CEvent::EVENT_ANIMATION_STOP, [&](IEvent*) { ++events; });
    animation->AddEventListener(listener);
    std::vector<float> seen;
    for (int i = 0; i < 7; ++i) {
        scene.stage->UpdateFrame(100);
        seen.push_back(child->GetAlpha());
    }
    EXPECT_EQ(seen, (std::vector<float>{0.2f, 0.4f, 0.6f, 0.8f, 1.0f, 1.0f, 1.0f}));
    EXPECT_FALSE(animation->IsPlaying());
    EXPECT_EQ(scene.Count(ZRM_ANIMATION_STOPPED), 1);
    EXPECT_EQ(events, 1);
    EXPECT_EQ(animation->GetTimeLength(), 500);
}

// Whole-number keys are interpolated as reals and rounded to nearest, not cut off. With x from 0
// to 10 over 100 ms, heads of 33, 66 and 99 give 3.3, 6.6 and 9.9, so 3, 7 and 10; the fourth step
// is held at the end.
TEST(TweenAnimation, RoundsWholeNumbersAndHoldsDiscontinuousKeys)
{
    STweenScene scene;
    std::shared_ptr<CProbeDisplayObject> child;
    scene.Make<CTweenAnimation>(Definition(R"([{"time": 0, "x": 0}, {"time": 100, "x": 10}])", R"("play": true)"),
                                &child);
    std::vector<int> xs;
    for (int i = 0; i < 4; ++i) {
        scene.stage->UpdateFrame(33);
        xs.push_back(child->GetPosX());
    }
    EXPECT_EQ(xs, (std::vector<int>{3, 7, 10, 10}));

    // The continuous flag of a segment's start key governs the segment. With it off, alpha stays
    // at 0.0 through 400 ms and jumps to 1.0 when the head reaches the next key at 500, with no
    // blending between.
    STweenScene held;
    std::shared_ptr<CProbeDisplayObject> heldChild;
    held.Make<CTweenAnimation>(
        Definition(R"([{"time": 0, "alpha": 0.0, "alpha_continuous": false}, {"time": 500, "alpha": 1.0}])",
                   R"("play": true)"),
        &heldChild);
    for (int i = 0; i < 4; ++i) {
        held.stage->UpdateFrame(100);
        EXPECT_EQ(heldChild->GetAlpha(), 0.0f);
    }
    held.stage->UpdateFrame(100);
    EXPECT_EQ(heldChild->GetAlpha(), 1.0f);
}

// Each easing runs one ping-pong of 1000 ms each way. Both keys carry the easing, since the
// forward half takes it from the first key and the backward half from the last.
TEST(TweenAnimation, EasesForwardAndBackward)
{
    for (const TKtvString<char>& name : {CTweenTransitions::LINEAR, CTweenTransitions::EASE_IN,
                                         CTweenTransitions::EASE_OUT_BACK, CTweenTransitions::EASE_IN_OUT_BOUNCE,
                                         CTweenTransitions::EASE_OUT_ELASTIC}) {
        STweenScene scene;
        std::shared_ptr<CProbeDisplayObject> child;
        auto animation = scene.Make<CTweenAnimation>(
            Definition("[{\"time\": 0, \"rotation\": 0.0, \"rotation_tr\": \"" + name +
                           "\"}, {\"time\": 1000, \"rotation\": 1000.0, \"rotation_tr\": \"" + name + "\"}]",
                       R"("reverse": true, "play": true)"),
            &child);
        // The expected values come from the easing function itself at a quarter of the segment.
        // For linear that is 0.25, so rotation is 250 going out and 750 after the first 250 ms of
        // the way back.
        const double ease = CTweenTransitions::GetTransition(name)(0.25);
        scene.stage->UpdateFrame(250);
        EXPECT_NEAR(child->GetRotation(), 1000.0 * ease, 1e-3) << name;
        scene.stage->UpdateFrame(750);
        // At the end key the animation turns round and keeps playing. The stop message may
        // therefore come just once, after the way back, which the count at the bottom checks.
        EXPECT_TRUE(animation->GetReversePlayMode()) << name;
        EXPECT_NEAR(child->GetRotation(), 1000.0, 1e-3) << name;
        scene.stage->UpdateFrame(250);
        // Backward, the segment's easing runs from its end key: 250 ms before it is the same 0.25 of the way.
        EXPECT_NEAR(child->GetRotation(), 1000.0 - 1000.0 * ease, 1e-3) << name;
        scene.stage->UpdateFrame(750);
        EXPECT_FALSE(animation->IsPlaying()) << name;
        EXPECT_NEAR(child->GetRotation(), 0.0, 1e-3) << name;
        EXPECT_EQ(scene.Count(ZRM_ANIMATION_STOPPED), 1) << name;
    }
}

// An unknown name is refused as a default and leaves the setter returning false. On a key, an
// unknown name is accepted and replaced by the current default, so the default has to be set
// before the key is added.
TEST(TweenAnimation, FallsBackToTheDefaultTransition)
{
    auto animation = CTweenAnimation::Create();
    EXPECT_FALSE(animation->SetDefaultTransition("no such easing"));
    EXPECT_TRUE(animation->SetDefaultTransition(CTweenTransitions::EASE_IN));
    animation->AddTweenPropertyKey("alpha", 0, CKtvVariant(0.0), "unknown", true);
    EXPECT_DOUBLE_EQ(animation->GetRecordSets().at("alpha")->GetKeys()[0].m_fnTransition(0.5),
                     CTweenTransitions::EaseIn(0.5));
}

// Heads are read after each step. A step that passes an end is cut there and the surplus is
// dropped, not carried into the next pass: in the "repeat 2" case 400 + 200 overshoots 500, and
// the head restarts at 0, not at 100.
TEST(TweenAnimation, PlaysPassesPingPongStopAtAndSpeed)
{
    struct SCase {
        const char* name;
        const char* extra;
        // Real time per update; the head moves by this times the speed. In the "speed 2" case, 100
        // ms moves it by 200, so its heads equal those of a single pass at 200 ms.
        int stepMs;
        // The final pass rests on its last frame, 500, while an earlier pass without ping-pong
        // wraps to 0. With ping-pong both ends are shown: 400, 500, 300, then 100 and 0.
        std::vector<int> heads;
    } cases[] = {
        {"one pass", R"("play": true)", 200, {200, 400, 500}},
        {"speed 2", R"("speed": 2.0, "play": true)", 100, {200, 400, 500}},
        {"repeat 2", R"("repeat": 2, "play": true)", 200, {200, 400, 0, 200, 400, 500}},
        {"ping-pong", R"("reverse": true, "play": true)", 200, {200, 400, 500, 300, 100, 0}},
        {"endless ping-pong turns", R"("reverse": true, "repeat": 0, "play": true)", 300, {300, 500, 200, 0, 300}},
    };
    for (const SCase& c : cases) {
        STweenScene scene;
        auto animation = scene.Make<CTweenAnimation>(
            Definition(R"([{"time": 0, "alpha": 0.0}, {"time": 500, "alpha": 1.0}])", c.extra));
        std::vector<int> heads;
        // A pass that ends early leaves heads short and fails the comparison. The size limit ends
        // the endless case, which would otherwise play on, and 12 caps the loop whatever happens.
        for (int i = 0; i < 12 && animation->IsPlaying() && heads.size() < c.heads.size(); ++i) {
            scene.stage->UpdateFrame(c.stepMs);
            heads.push_back(animation->GetCurrentFrame());
        }
        EXPECT_EQ(heads, c.heads) << c.name;
    }
}

// Covers three ways for the head to come to rest: at a requested frame inside the pass, at the end
// of a pass, and at the end when play is asked for again.
TEST(TweenAnimation, StopsAtTheStopAtFrameAndStaysAfterAFinishedPass)
{
    STweenScene scene;
    std::shared_ptr<CProbeDisplayObject> child;
    auto animation = scene.Make<CTweenAnimation>(
        Definition(R"([{"time": 0, "x": 0}, {"time": 500, "x": 500}])"), &child);
    // 600 lies beyond the length of 500, so no stop is stored, although the call returns 0. The
    // stored value remains -1, which means no stop.
    EXPECT_EQ(animation->StopAtFrame(600), 0);
    EXPECT_EQ(animation->GetStopAtFrameValue(), -1);
    animation->StopAtFrame(250);
    ASSERT_TRUE(animation->Play(true));
    scene.stage->UpdateFrame(200);
    // The head would go from 200 to 400 but is cut at the stop frame, and the child gets the value
    // for exactly 250 rather than for the last whole step.
    scene.stage->UpdateFrame(200);
    EXPECT_FALSE(animation->IsPlaying());
    EXPECT_EQ(animation->GetCurrentFrame(), 250);
    EXPECT_EQ(child->GetPosX(), 250);

    // Passing -1 clears the stop; without it the next run would still carry the stop at 250, where
    // the head now stands. Play then goes on from 250 and reaches the end.
    animation->StopAtFrame(-1);
    ASSERT_TRUE(animation->Play(true));
    scene.stage->UpdateFrame(1000);
    EXPECT_FALSE(animation->IsPlaying());
    ASSERT_EQ(animation->GetCurrentFrame(), 500);
    // Head at the length with one pass left: playing, but nothing moves and nothing stops.
    EXPECT_TRUE(animation->Play(true));
    scene.stage->UpdateFrame(100);
    EXPECT_TRUE(animation->IsPlaying());
    EXPECT_EQ(animation->GetCurrentFrame(), 500);
    EXPECT_TRUE(animation->Play(false));
}

// Variables, keys, speed and direction are locked during play. Calls with a result report it as
// false or -1; SetSpeed reports nothing, so the test has to read the speed back.
TEST(TweenAnimation, RefusesChangesWhilePlaying)
{
    STweenScene scene;
    auto animation =
        scene.Make<CTweenAnimation>(Definition(R"([{"time": 0, "x": 0}, {"time": 500, "x": 500}])", R"("play": true)"));
    EXPECT_FALSE(animation->SetVariable("v", CKtvVariant(1)));
    EXPECT_EQ(animation->ShowFrame(100), -1);
    EXPECT_EQ(animation->ReplaceTweensFromDef(ktvtest::ParseJsonText(R"([{"time": 0, "y": 1}])")), -1);
    EXPECT_EQ(RecordSetNames(*animation), (std::set<std::string>{"x"}));
    animation->SetSpeed(3.0f);
    EXPECT_EQ(animation->GetSpeed(), 1.0f);
    EXPECT_FALSE(animation->SetReversePlayMode(true));
    animation->Play(false);
    // Now stopped, so the lock no longer explains a refusal: NaN and infinity are rejected for
    // themselves, and the speed keeps its last finite value.
    animation->SetSpeed(std::nanf(""));
    animation->SetSpeed(INFINITY);
    EXPECT_EQ(animation->GetSpeed(), 1.0f);
    EXPECT_EQ(animation->ReplaceTweensFromDef(ktvtest::ParseJsonText(R"([{"time": 0, "y": 1}, {"x": 1}])")), -1)
        << "a bad list leaves the keys";
    EXPECT_EQ(RecordSetNames(*animation), (std::set<std::string>{"x"}));
    // A valid list replaces the old keys instead of adding to them, and the length is worked out
    // again: the x keys that reached 500 are gone, so the single y key at 70 sets it.
    EXPECT_EQ(animation->ReplaceTweensFromDef(ktvtest::ParseJsonText(R"([{"time": 70, "y": 1}])")), 0);
    EXPECT_EQ(RecordSetNames(*animation), (std::set<std::string>{"y"}));
    EXPECT_EQ(animation->GetTimeLength(), 70);
}

// With keepTweensDef set, the animation holds the "tweens" list itself for later reading, and a
// successful replacement also replaces the held list: size 1 becomes 2.
TEST(TweenAnimation, KeepsTheTweensDefinition)
{
    auto animation = std::static_pointer_cast<CTweenAnimation>(CTweenAnimation::CreateWithInit(
        ktvtest::ParseJsonText(Definition(R"([{"time": 5, "x": 1}])", R"("keepTweensDef": true)"))));
    CKtvVariant stored;
    ASSERT_TRUE(animation->GetOriginalTweensDef(stored));
    EXPECT_EQ(stored.GetSize(), 1u);
    ASSERT_EQ(animation->ReplaceTweensFromDef(ktvtest::ParseJsonText(R"([{"time": 1, "x": 1}, {"time": 2, "y": 1}])")),
              0);
    ASSERT_TRUE(animation->GetOriginalTweensDef(stored));
    EXPECT_EQ(stored.GetSize(), 2u);
    // Writes into the returned list, down to an element inside it. A shallow copy would let the 99
    // reach the animation's own list, and the second read would show it.
    stored.VectorAt(0)->AddToMap("x", CKtvVariant(99));
    CKtvVariant again;
    ASSERT_TRUE(animation->GetOriginalTweensDef(again));
    EXPECT_EQ(again.VectorAt(0)->GetFromMap("x")->AsInt(), 1) << "the caller's copy is its own";
}

// Halfway between the keys, x runs from the child's y of 100 to the variable's 300 and gives 200,
// while width runs from the child's height of 40 to 0 and gives 20. The child and the variable are
// set before the first ShowFrame, because the references are looked up on evaluation.
TEST(TweenAnimation, ResolvesVariableAndChildValues)
{
    STweenScene scene;
    std::shared_ptr<CProbeDisplayObject> child;
    auto animation = scene.Make<CTweenAnimation>(
        Definition(R"([{"time": 0, "x": "getchild/y", "width": "child/height", "alpha": 0.0},
                       {"time": 100, "x": "var/target", "width": 0, "alpha": 1.0}])"),
        &child);
    child->SetPosY(100);
    child->SetHeight(40);
    ASSERT_TRUE(animation->SetVariable("target", CKtvVariant(300)));
    ASSERT_EQ(animation->ShowFrame(50), 0);
    EXPECT_EQ(child->GetPosX(), 200);
    EXPECT_EQ(child->GetWidth(), 20);
    // "getchild/" was read once and kept; "child/" is read every time.
    child->SetPosY(0);
    child->SetHeight(80);
    // The same frame after y became 0 and height 80: x is still 200, since the kept 100 is used,
    // and width is now 40, half of the new height.
    ASSERT_EQ(animation->ShowFrame(50), 0);
    EXPECT_EQ(child->GetPosX(), 200);
    EXPECT_EQ(child->GetWidth(), 40);
    animation->ClearVariables();
    CKtvVariant value;
    EXPECT_FALSE(animation->GetVariableValue("target", value));
}

// The special keys stand in the list before keys with earlier times, so firing must follow key
// times, not list order. The repeat proves that a new pass arms them again.
TEST(TweenAnimation, PostsSpecialMessagesOncePerPass)
{
    STweenScene scene;
    auto animation = scene.Make<CTweenAnimation>(Definition(
        R"([{"time": 200, "__sendMsg1": 123}, {"time": 400, "__sendMsg2": {"__msgId": 124, "extra": 1}},
            {"time": 0, "alpha": 0.0}, {"time": 500, "alpha": 1.0}])",
        R"("repeat": 2, "play": true)"));
    std::vector<int> counts;
    for (int i = 0; i < 10; ++i) {
        scene.stage->UpdateFrame(100);
        // Packs both totals into one number: tens count message 123, units count 124. This works
        // while 124 is posted fewer than ten times. At 200 ms the value is 10, at 400 it is 11;
        // the second pass brings 21 at 700 and 22 at 900.
        counts.push_back(scene.Count(123) * 10 + scene.Count(124));
    }
    EXPECT_EQ(counts, (std::vector<int>{0, 10, 10, 11, 11, 11, 21, 21, 22, 22}));
    for (const auto& posted : scene.window.Posted()) {
        if (posted.id == 124) {
            // A map value supplies the message id under __msgId and travels along as payload. A
            // plain number is just the id, so its message carries no payload.
            ASSERT_EQ(posted.payload.GetType(), CKtvVariant::Type::MAP);
            EXPECT_EQ(posted.payload.GetFromMap("extra")->AsInt(), 1);
        } else if (posted.id == 123) {
            EXPECT_EQ(posted.payload.GetType(), CKtvVariant::Type::NONE);
        }
    }
}

// The scene already gave the animation one child, and the test adds a second. The x key at 400
// does no more than keep the pass running beyond both steps.
TEST(TweenAnimation, FiresSpecialKeysOncePerChildWhenAStepStartsAtZero)
{
    STweenScene scene;
    auto animation = scene.Make<CTweenAnimation>(
        Definition(R"([{"time": 50, "__sendMsg": 300}, {"time": 150, "__sendMsg": 301}, {"time": 400, "x": 1}])",
                   R"("play": true)"));
    animation->AddChild(CProbeDisplayObject::Make(), false);
    // From 0 the walk restarts for each child; from later frames it goes on from the key fired last.
    scene.stage->UpdateFrame(100);
    // The step from 0 to 100 passes the key at 50 once for each of the two children, hence 2. The
    // next step starts at 100, so the key at 150 fires a single time.
    EXPECT_EQ(scene.Count(300), 2);
    scene.stage->UpdateFrame(100);
    EXPECT_EQ(scene.Count(301), 1);
}

// Jumping to 300 while stopped passes the key at 200. By default that posts the message; with
// evalSpecialKeyOnPlayOnly a jump sets values but sends nothing.
TEST(TweenAnimation, ShowFrameFiresSpecialKeysUnlessOnlyWhilePlaying)
{
    for (bool onlyWhilePlaying : {false, true}) {
        STweenScene scene;
        auto animation = scene.Make<CTweenAnimation>(
            Definition(R"([{"time": 200, "__sendMsg1": 123}, {"time": 500, "x": 1}])",
                       std::string("\"evalSpecialKeyOnPlayOnly\": ") + (onlyWhilePlaying ? "true" : "false")));
        ASSERT_EQ(animation->ShowFrame(300), 0);
        EXPECT_EQ(scene.Count(123), onlyWhilePlaying ? 0 : 1) << onlyWhilePlaying;
    }
}

// A special key finds its target by id on the stage, makes it visible and plays it. The flip book
// is hidden and stopped beforehand so that both effects can be seen.
TEST(TweenAnimation, StartsAnotherAnimationOnItsStage)
{
    STweenScene scene;
    CKtvVariant frames = ktvtest::ParseJsonText(R"({"delays": [100, 100], "children": [{}, {}], "id": "flip"})");
    auto flip = std::static_pointer_cast<CFrameAnimation>(CFrameAnimation::CreateWithInit(frames));
    flip->SetID("flip");
    flip->AddChild(CDisplayObject::Create(), false);
    flip->AddChild(CDisplayObject::Create(), false);
    flip->SetVisible(false);
    scene.stage->AddChild(flip, false);
    auto animation = scene.Make<CTweenAnimation>(
        Definition(R"([{"time": 100, "__startAnimation": "flip"}, {"time": 200, "__startAnimation": "gone"},
                       {"time": 300, "x": 1}])",
                   R"("play": true)"));
    scene.stage->UpdateFrame(150);
    EXPECT_TRUE(flip->IsPlaying());
    EXPECT_TRUE(flip->GetVisible());
    EXPECT_EQ(flip->GetCurrentFrame(), 0);
    // Brings the head to 250, past the key that names "gone". The x key at 300 keeps the animation
    // within its pass, so still playing means that the failed lookup did not stop it.
    scene.stage->UpdateFrame(100);
    EXPECT_TRUE(animation->IsPlaying()) << "a missing target is skipped";
}

// The key must look its target up by id at the moment it fires. A pointer resolved earlier would
// now refer to an object that no longer exists.
TEST(TweenAnimation, NeverTouchesADestroyedTarget)
{
    STweenScene scene;
    auto animation = scene.Make<CTweenAnimation>(
        Definition(R"([{"time": 100, "__startAnimation": "other"}, {"time": 300, "x": 1}])", R"("play": true)"));
    std::weak_ptr<CTweenAnimation> watch;
    {
        auto other = scene.Make<CTweenAnimation>(Definition(R"([{"time": 0, "x": 0}, {"time": 10, "x": 1}])"));
        other->SetID("other");
        watch = other;
        scene.stage->RemoveChild(other, false);
    }
    ASSERT_TRUE(watch.expired());
    scene.stage->UpdateFrame(150);
    EXPECT_TRUE(animation->IsPlaying());
}

// Both animations have a key at time 0 that starts the other, so without a guard each start would
// trigger the next without end.
TEST(TweenAnimation, AnimationsThatStartEachOtherDoNotRecurse)
{
    STweenScene scene;
    auto a = scene.Make<CTweenAnimation>(Definition(R"([{"time": 0, "__startAnimation": "b"}, {"time": 10, "x": 1}])"));
    auto b = scene.Make<CTweenAnimation>(Definition(R"([{"time": 0, "__startAnimation": "a"}, {"time": 10, "x": 1}])"));
    a->SetID("a");
    b->SetID("b");
    // The ids are set before this call, since the keys look each other up by id. Evaluating a
    // starts b, b evaluates its own first key and names a, and that request is dropped because a
    // is still busy.
    ASSERT_EQ(a->ShowFrame(0), 0);
    EXPECT_TRUE(b->IsPlaying());
    EXPECT_FALSE(a->IsPlaying()) << "a was evaluating when b's key named it";
}

// With several base classes the interface pointers of one object can have different addresses. The
// returned pointer must be that of the requested base, because callers cast it straight to the
// interface type.
TEST(TweenAnimation, AnswersItsInterfaces)
{
    auto animation = CTweenAnimation::Create();
    EXPECT_EQ(animation->QueryInterface(DISPLAY_OBJECT_INTERFACE_ANIMATION), static_cast<IAnimation*>(animation.get()));
    EXPECT_EQ(animation->QueryInterface(DISPLAY_OBJECT_INTERFACE_TWEEN_ANIMATION),
              static_cast<ITweenAnimation*>(animation.get()));
    EXPECT_NE(animation->QueryInterface(DISPLAY_OBJECT_INTERFACE_FRAME_LAYOUT), nullptr);
}

} // namespace

} // namespace libzarn
