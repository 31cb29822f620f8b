// The compact keys against the record sets: random definitions (every channel and alias, whole, real, huge, bool,
// string, empty and list values, easings, steps) built twice, one animation on its reference path, and both driven
// by the same random operations; after every operation the children must hold exactly the same values.

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "framework/displayobj/animations/CFrameAnimation.h"
#include "framework/displayobj/animations/CTweenAnimation.h"
#include "framework/displayobj/animations/CTweenAnimationLimited.h"
#include "framework/tests/displayobj/animations/support/TweenScene.h"

namespace libzarn {

namespace {

using ktvtest::CProbeDisplayObject;

// Includes several spellings of one channel, such as rot and rotation, so that keys from both can
// meet in one definition, and "bogus" as a name that is no property.
const char* const kLimitedNames[] = {"x",       "y",        "z",      "width",     "height", "pivotx",
                                     "pivoty",  "scalex",   "scaley", "skewx",     "skew",   "skewy",
                                     "rot",     "rotation", "rotx",   "rotationx", "roty",   "rotationy",
                                     "alpha",   "visible",  "zorder", "frame",     "bogus"};
// Adds what goes by property name alone: mixed-case names, the scale group, colour parts and a
// special key that posts messages.
const char* const kByNameNames[] = {"x",     "y",      "z",       "x3d",      "width",      "height",
                                    "alpha", "scalex", "scale",   "scaley",   "rotation",   "skew",
                                    "skewy", "zorder", "visible", "colorRed", "color",      "layoutWidth",
                                    "pivotx", "frame", "bogus",   "clipAreaX", "__sendMsg1"};
const char* const kEasings[] = {"linear",       "easeIn",         "easeOutBounce", "easeInOutElastic",
                                "easeOutInBack", "easeInOutQuint", "noSuchEasing"};

// All random choices of a run come from one engine, so the seed printed on failure repeats the
// run. The standard does not fix the algorithms of the distributions, so another standard library
// may draw other values from the same seed.
struct SRandom {
    explicit SRandom(unsigned seed) : engine(seed) {}
    int Int(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(engine); }
    double Real(double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(engine); }
    // Int includes both ends, so there are 100 equally likely draws: 30 accepts 0 to 29, 0 never
    // succeeds and 100 always does.
    bool Chance(int percent) { return Int(0, 99) < percent; }
    // Returns a reference into the given array. For a braced list that array is a temporary which
    // lives until the end of the full expression, so the result must be used there, as the stream
    // outputs below do.
    template <typename T, size_t N>
    const T& Pick(const T (&items)[N])
    {
        return items[static_cast<size_t>(Int(0, static_cast<int>(N) - 1))];
    }
    std::mt19937 engine;
};

std::string RandomValue(SRandom& random)
{
    std::ostringstream out;
    // 17 significant digits are enough to read a double back unchanged, so the printed definition
    // carries the value exactly as it was drawn.
    out.precision(17);
    // The number of case labels sets the weights: of twelve draws, three give whole numbers, five
    // give reals and the other four kinds get one each.
    switch (random.Int(0, 11)) {
    case 0: case 1: case 2: out << random.Int(-300, 300); break;
    case 3: case 4: out << random.Real(-2.0, 2.0); break;
    // Numbers outside the range of int, some of them also outside that of float, check that both
    // paths convert and interpolate extremes alike.
    case 5: out << random.Pick({"1e30", "-1e30", "1e40", "-1e300", "3e9", "2147483647.7"}); break;
    case 6: out << (random.Chance(50) ? "true" : "false"); break;
    // "var/v" is the variable that Operate sets, sometimes to a string; "var/missing" is set by
    // nothing here. The plain strings are no references at all.
    case 7: out << random.Pick({"\"var/v\"", "\"var/missing\"", "\"x\"", "\"alpha\"", "\"child/y\""}); break;
    case 8: out << random.Pick({"null", "[1, 2]", "{\"__msgId\": 3}"}); break;
    default: out << random.Real(-500.0, 500.0); break;
    }
    return out.str();
}

// "tweens" items of fixed times (random draws would differ between the two animations), with modifiers.
template <size_t N>
std::string RandomDefinition(SRandom& random, const char* const (&names)[N])
{
    std::ostringstream out;
    // A repeat of 0 means endless, so some of the definitions never finish by themselves.
    out << "{\"repeat\": " << random.Int(0, 3) << ", \"reverse\": " << (random.Chance(40) ? "true" : "false");
    if (random.Chance(30))
        out << ", \"transition\": \"" << random.Pick(kEasings) << "\"";
    if (random.Chance(30))
        out << ", \"evalSpecialKeyOnPlayOnly\": true";
    out << ", \"play\": " << (random.Chance(80) ? "true" : "false") << ", \"tweens\": [";
    const int items = random.Int(1, 6);
    for (int i = 0; i < items; ++i) {
        // Most times fall on a 50 ms grid from 0 to 600, which makes equal times and shared
        // segment ends frequent. The rest spread over 0 to 1500 and come in any order, so the keys
        // also have to be sorted.
        const int time = random.Chance(70) ? random.Int(0, 12) * 50 : random.Int(0, 1500);
        out << (i ? ", " : "") << "{\"time\": " << time;
        const int properties = random.Int(1, 4);
        for (int p = 0; p < properties; ++p) {
            // A name may be drawn twice for one item, which repeats a member in the JSON. Both
            // sides parse the same text, so they still start from the same keys.
            const std::string name = random.Pick(names);
            out << ", \"" << name << "\": " << RandomValue(random);
            if (random.Chance(30))
                out << ", \"" << name << "_tr\": \"" << random.Pick(kEasings) << "\"";
            if (random.Chance(15))
                out << ", \"" << name << "_continuous\": false";
        }
        out << "}";
    }
    out << "]}";
    return out.str();
}

// Gives the "frame" values a child that is itself an animation, with ten frames to land on. It
// starts from frame 0, so both sides begin alike.
std::shared_ptr<CFrameAnimation> MakeFlipBook()
{
    auto flip = std::static_pointer_cast<CFrameAnimation>(CFrameAnimation::CreateWithInit(ktvtest::ParseJsonText(
        R"({"delays": [1,1,1,1,1,1,1,1,1,1], "children": [{},{},{},{},{},{},{},{},{},{}]})")));
    for (int i = 0; i < 10; ++i)
        flip->AddChild(CDisplayObject::Create(), false);
    flip->ShowFrame(0);
    return flip;
}

// Everything a channel or property write can change on a child, floats by their bits.
std::vector<int64_t> Snapshot(IDisplayObject& object)
{
    // Comparing bits is stricter than comparing floats: 0.0 and -0.0 differ, while a NaN equals a
    // NaN with the same bits, which a float comparison would report as a mismatch on every step.
    const auto bits = [](float f) { return static_cast<int64_t>(std::bit_cast<uint32_t>(f)); };
    std::vector<int64_t> state = {object.GetPosX(),        object.GetPosY(),         object.GetPosZ(),
                                  object.GetWidth(),       object.GetHeight(),       object.GetPivotX(),
                                  object.GetPivotY(),      bits(object.GetScaleX()), bits(object.GetScaleY()),
                                  object.GetSkewX(),       object.GetSkewY(),        bits(object.GetRotation()),
                                  bits(object.GetRotationX()), bits(object.GetRotationY()), bits(object.GetAlpha()),
                                  object.GetVisible(),     object.GetLocalZOrder()};
    for (const char* name : {"x3d", "color", "layoutwidth", "clipareax"}) {
        CKtvVariant value;
        object.GetPropertyValue(name, value);
        state.push_back(std::bit_cast<int64_t>(value.AsDouble()));
    }
    // Objects without the animation interface are expected to answer null and add no entry. The
    // vector's length thus depends on the kind of object, which is the same on both sides.
    if (auto* animation = static_cast<IAnimation*>(object.QueryInterface(DISPLAY_OBJECT_INTERFACE_ANIMATION)))
        state.push_back(animation->GetCurrentFrame());
    // Counting invalidations catches a path that ends on the right value but writes or redraws
    // more or less often than the other.
    if (auto* probe = dynamic_cast<CProbeDisplayObject*>(&object))
        state.push_back(probe->m_nInvalidations);
    return state;
}

// Each side owns its scene, children and animation, so nothing one animation writes or posts can
// reach the other and hide a difference.
struct SSide {
    ktvtest::STweenScene scene;
    std::shared_ptr<CTweenAnimationBase> animation;
    std::shared_ptr<CProbeDisplayObject> probe = CProbeDisplayObject::Make();
    std::shared_ptr<CFrameAnimation> flip = MakeFlipBook();

    // Joins both children, the play state and the ids of all messages posted so far. The ids come
    // last because their number grows; their order counts too, but payloads are not compared.
    std::vector<int64_t> State()
    {
        std::vector<int64_t> state = Snapshot(*probe);
        const std::vector<int64_t> flipState = Snapshot(*flip);
        state.insert(state.end(), flipState.begin(), flipState.end());
        state.push_back(animation->GetCurrentFrame());
        state.push_back(animation->IsPlaying());
        state.push_back(animation->GetReversePlayMode());
        for (const auto& posted : scene.window.Posted())
            state.push_back(posted.id);
        return state;
    }
};

// One random operation, the same on both sides.
std::string Operate(SRandom& random, CTweenAnimationBase& a, CTweenAnimationBase& b)
{
    // Reading the length from one side is enough, because the states were found equal before this
    // step.
    const int length = a.GetFrameCount();
    // Random values must be drawn before this is called. A draw inside the operation would run
    // twice and hand the two animations different values.
    const auto both = [&](auto&& operation) {
        operation(a);
        operation(b);
    };
    // Cases 0 to 6 get one draw each and the default gets 7 to 11, so five steps in twelve advance
    // time and the others disturb the state in between.
    switch (random.Int(0, 11)) {
    case 0: {
        const float speed = static_cast<float>(random.Real(-2.0, 3.0));
        both([&](CTweenAnimationBase& t) { t.SetSpeed(speed); });
        return "speed " + std::to_string(speed);
    }
    case 1: {
        // Goes ten frames beyond either end, so refused or limited jumps are compared as well as
        // valid ones.
        const int frame = random.Int(-10, length + 10);
        both([&](CTweenAnimationBase& t) { t.ShowFrame(frame); });
        return "show " + std::to_string(frame);
    }
    case 2: {
        const int frame = random.Int(-1, length);
        both([&](CTweenAnimationBase& t) { t.StopAtFrame(frame); });
        return "stop at " + std::to_string(frame);
    }
    case 3: {
        const bool on = random.Chance(50);
        both([&](CTweenAnimationBase& t) { t.SetReverse(on); });
        return std::string("reverse ") + (on ? "on" : "off");
    }
    case 4: {
        const bool on = random.Chance(70);
        both([&](CTweenAnimationBase& t) { t.Play(on); });
        return std::string("play ") + (on ? "on" : "off");
    }
    case 5: {
        const bool on = random.Chance(50);
        both([&](CTweenAnimationBase& t) { t.SetReversePlayMode(on); });
        return std::string("reverse play mode ") + (on ? "on" : "off");
    }
    case 6: {
        // A string now and then replaces the number behind "var/v", so keys that refer to it meet
        // a value that cannot be interpolated.
        const CKtvVariant value = random.Chance(70) ? CKtvVariant(random.Real(-100.0, 100.0)) : CKtvVariant("x");
        both([&](CTweenAnimationBase& t) { t.SetVariable("v", value); });
        return "variable";
    }
    default: {
        const int elapsed = random.Int(0, 400);
        both([&](CTweenAnimationBase& t) { t.UpdateFrame(elapsed); });
        return "update " + std::to_string(elapsed);
    }
    }
}

// Runs 300 seeds in a row, so firstSeed 1000 covers 1000 to 1299. T is the animation class under
// test. An assertion that fails here leaves this function at once, so the remaining seeds are not
// run.
template <typename T, size_t N>
void DiffAgainstReference(const char* const (&names)[N], unsigned firstSeed)
{
    for (unsigned seed = firstSeed; seed < firstSeed + 300; ++seed) {
        SRandom random(seed);
        const std::string json = RandomDefinition(random, names);
        SSide sides[2];
        for (int s = 0; s < 2; ++s) {
            SSide& side = sides[s];
            auto animation = std::static_pointer_cast<T>(T::CreateWithInit(ktvtest::ParseJsonText(json)));
            // The second side evaluates from the record sets, the first from the compact keys. The
            // choice is made before the children are attached, so whatever is written to them
            // comes from the chosen path.
            animation->UseReferencePath(s == 1);
            animation->AddChild(side.probe, false);
            animation->AddChild(side.flip, false);
            side.scene.stage->AddChild(animation, false);
            side.animation = animation;
        }
        // Compares before any operation, so a difference caused by building or attaching is not
        // blamed on the first step.
        ASSERT_EQ(sides[0].State(), sides[1].State()) << "seed " << seed << "\n" << json;
        std::string steps;
        for (int step = 0; step < 80; ++step) {
            // The log is extended before the comparison, so a failure prints the steps up to and
            // including the one that broke the match.
            steps += Operate(random, *sides[0].animation, *sides[1].animation) + "; ";
            ASSERT_EQ(sides[0].State(), sides[1].State()) << "seed " << seed << "\n" << json << "\n" << steps;
        }
    }
}

TEST(TweenCompactKeys, LimitedChannelsMatchTheRecordSetsStepByStep)
{
    DiffAgainstReference<CTweenAnimationLimited>(kLimitedNames, 1000);
}

TEST(TweenCompactKeys, NamedPropertiesMatchTheRecordSetsStepByStep)
{
    DiffAgainstReference<CTweenAnimation>(kByNameNames, 5000);
}

// Keys added after the first frame reach the compact copy before the next one.
TEST(TweenCompactKeys, KeysAddedBetweenFramesAreEvaluated)
{
    auto limited = std::static_pointer_cast<CTweenAnimationLimited>(CTweenAnimationLimited::CreateWithInit(
        ktvtest::ParseJsonText(R"({"tweens": [{"time": 0, "x": 0}, {"time": 100, "x": 10}]})")));
    auto named = std::static_pointer_cast<CTweenAnimation>(CTweenAnimation::CreateWithInit(
        ktvtest::ParseJsonText(R"({"tweens": [{"time": 0, "x": 0}, {"time": 100, "x": 10}]})")));
    auto limitedChild = CProbeDisplayObject::Make();
    auto namedChild = CProbeDisplayObject::Make();
    limited->AddChild(limitedChild, false);
    named->AddChild(namedChild, false);
    // Evaluates once before any key is added; otherwise the later keys would already be there at
    // the first evaluation and the test would prove nothing. Halfway from 0 to 10 gives 5.
    ASSERT_EQ(limited->ShowFrame(50), 0);
    ASSERT_EQ(named->ShowFrame(50), 0);
    EXPECT_EQ(limitedChild->GetPosX(), 5);
    EXPECT_EQ(namedChild->GetPosX(), 5);

    // Through the animation: x is 0, 40 and 10 at 0, 50 and 100 ms.
    limited->AddTweenPropertyKey(CTweenAnimationLimited::CHANNEL_X, 50, CKtvVariant(40), "", true);
    // At 75 ms the head is halfway between 40 at 50 and 10 at 100, so x is 25. The old two keys
    // would give 7.5, which tells a stale copy apart.
    named->AddTweenPropertyKey("x", 50, CKtvVariant(40), "", true);
    ASSERT_EQ(limited->ShowFrame(75), 0);
    ASSERT_EQ(named->ShowFrame(75), 0);
    EXPECT_EQ(limitedChild->GetPosX(), 25);
    EXPECT_EQ(namedChild->GetPosX(), 25);

    // Straight into the record set: 60 at 60 ms makes 75 ms 60 - 15/40 * 50 = 41.25.
    limited->GetRecordSets().at(CTweenAnimationLimited::CHANNEL_X)->InsertPropertyValue(60, CKtvVariant(60), {}, true);
    // This insert bypasses the animation's own method, so the change has to be noticed from the
    // record set. The empty transition acts as linear, as the expected 41.25, rounded to 41,
    // shows.
    named->GetRecordSets().at("x")->InsertPropertyValue(60, CKtvVariant(60), {}, true, TWEEN_KEY_PROPERTY_VALUE);
    ASSERT_EQ(limited->ShowFrame(75), 0);
    ASSERT_EQ(named->ShowFrame(75), 0);
    EXPECT_EQ(limitedChild->GetPosX(), 41);
    EXPECT_EQ(namedChild->GetPosX(), 41);
}

// A derived class keeps its own channel access: every write still reaches its override.
class CCountingLimited : public CTweenAnimationLimited {
public:
    // Counts the call and passes it on, so the child still gets its value and the test can check
    // both the route and the result.
    bool SetChildObjPropertyValue(int channel, IDisplayObject* object, const CKtvVariant& value) override
    {
        ++m_nWrites;
        return CTweenAnimationLimited::SetChildObjPropertyValue(channel, object, value);
    }
    int m_nWrites = 0;
};

TEST(TweenCompactKeys, DerivedLimitedClassWritesThroughItsOverride)
{
    // Builds the derived object directly and then feeds it the definition, so that the object
    // evaluated below really has the override.
    auto animation = std::make_shared<CCountingLimited>();
    animation->SetPropertiesAsVariant(ktvtest::ParseJsonText(
        R"({"tweens": [{"time": 0, "x": 0, "alpha": 0.0}, {"time": 100, "x": 10, "alpha": 1.0}]})"));
    auto child = CProbeDisplayObject::Make();
    animation->AddChild(child, false);
    ASSERT_EQ(animation->ShowFrame(50), 0);
    // One child and two channels, x and alpha, make exactly two writes. A shortcut that set the
    // child directly would leave the count at 0, even though the values below would be right.
    EXPECT_EQ(animation->m_nWrites, 2);
    EXPECT_EQ(child->GetPosX(), 5);
    EXPECT_FLOAT_EQ(child->GetAlpha(), 0.5f);
}

} // namespace

} // namespace libzarn
