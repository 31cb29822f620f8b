// The levelled table's big pot overlay: random tween keys that never repeat a value and return to the current one,
// the scene's end on its time-out or after its last animation, the visibility its objects keep, and the delayed
// sound that an early end cancels.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/app/CBoss.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/displayobj/animations/IAnimation.h"
#include "pokerlib/table/variants/vortan20/CVortan20TableBigPotPostFlopScene.h"
#include "pokerlib/tests/support/CFakePokerSoundsManager.h"
#include "pokerlib/tests/table/seats/support/CSeatsStageFixture.h"

namespace {

using Scene = ktvpokerlib::CVortan20TableBigPotPostFlopScene;
using Rule = Scene::__SScenarioAnimationRandomTweenRecord__;
using ktvpokertest::CSeatsStageFixture;

// A key is a map from names to values. The lookup throws when the property is missing, so a key
// without it fails the test instead of counting as 0.
double Value(const CKtvVariant& key, const char* pszProperty)
{
    return key.AsMap().at(pszProperty)->AsDouble();
}

TEST(Vortan20BigPotRandomKeysTest, ValuesNeverRepeatAndReturnToTheCurrentValueOneStepAfterTheEnd)
{
    struct Case {
        const char* what;
        // In these cases the rule's last flag agrees with "current". When it is set, the sequence
        // opens and closes with the object's current value and the range is taken relative to it.
        Rule rule;
        int32_t start, end;
        bool current;
    };
    // With a step of 300 and an end of 1000 the last random key falls on 900 and the closing one
    // on 1200. The range of 1e-300 is tiny but still a normal double, so two different values can
    // be drawn from it.
    const Case cases[] = {
        {"a shake around the current value", {"x", -3.0, 3.0, 50, true, true}, 0, 3000, true},
        {"a flicker from 200 ms, not continuous", {"alpha", 0.0, 1.0, 70, false, false}, 200, 1000, false},
        {"two keys wide range", {"y", 0.0, 1e-300, 1, true, false}, 5, 6, false},
        {"an end between two steps", {"scale", 1.0, 2.0, 300, true, true}, 0, 1000, true},
    };
    // 200 fixed seeds for a case make the random sequences repeatable, and a failure names the
    // seed that produced it.
    for (const Case& c : cases)
        for (uint32_t uSeed = 1; uSeed <= 200; ++uSeed) {
            Scene::Engine engine(uSeed);
            std::vector<std::shared_ptr<CKtvVariant>> keys;
            const double dCurrent = 0.5;
            ASSERT_TRUE(Scene::BuildRandomKeys(c.rule, c.start, c.end, c.current ? dCurrent : 0.0, c.current, dCurrent,
                                               engine, keys))
                << c.what;
            // With a current value the first key is the opening one, not a random one, so the
            // checks on random values start at index 1.
            const size_t uFirst = c.current ? 1 : 0;
            // At least one random key must exist besides the opening and closing keys. The later
            // access to keys[uLast - 1] depends on this.
            ASSERT_GT(keys.size(), uFirst + (c.current ? 1 : 0)) << c.what;
            // Starts from the current value, or from 0.0 without one, so the first random key has
            // to differ from that too and not just from its neighbours.
            double dPrevious = c.current ? dCurrent : 0.0;
            const size_t uLast = keys.size() - (c.current ? 1 : 0);
            for (size_t i = uFirst; i < uLast; ++i) {
                const CKtvVariant& key = *keys[i];
                const double dValue = Value(key, c.rule.property.c_str());
                ASSERT_NE(dValue, dPrevious) << c.what << " seed " << uSeed << " key " << i;
                ASSERT_LE(key.AsMap().at("time")->AsInt(), c.end) << c.what;
                // The range shifts with the current value: a rule from -3 to 3 around 0.5 allows
                // values from -2.5 to 3.5. Without a current value the limits apply as they stand.
                const double dBase = c.current ? dCurrent : 0.0;
                ASSERT_GE(dValue, c.rule.minValue + dBase) << c.what;
                ASSERT_LE(dValue, c.rule.maxValue + dBase) << c.what;
                // A rule that is not continuous adds a second entry to its keys, such as
                // "alpha_continuous". A continuous rule must leave it out.
                const std::string strCompanion = std::string(c.rule.property.c_str()) + "_continuous";
                EXPECT_EQ(key.AsMap().count(strCompanion) == 1, !c.rule.continuous) << c.what;
                dPrevious = dValue;
            }
            if (c.current) {
                EXPECT_EQ(keys.front()->AsMap().at("time")->AsInt(), 0);
                const CKtvVariant& closing = *keys.back();
                const int nLastRandom = keys[uLast - 1]->AsMap().at("time")->AsInt();
                // The closing key lies one step after the last random key, so with steps of 50 up
                // to 3000 it comes at 3050.
                EXPECT_EQ(closing.AsMap().at("time")->AsInt(), nLastRandom + c.rule.timeStep) << c.what;
                EXPECT_GT(closing.AsMap().at("time")->AsInt(), c.end) << c.what;
                // Exact equality is intended: the closing key must hold the current value itself,
                // not one that is merely close.
                EXPECT_EQ(Value(closing, c.rule.property.c_str()), dCurrent) << c.what;
            }
        }
}

TEST(Vortan20BigPotRandomKeysTest, RulesThatBreakTheirConditionsOrMakeTooManyKeysAreRefused)
{
    struct Case {
        const char* json;
        bool accepted;
    };
    // Equal limits leave no second value to change to, and a step of 0 or less would not move
    // forward in time. Limits of 4 and 4.5 are refused because one is an integer and the other is
    // not.
    const Case cases[] = {
        {R"({"property": "x", "minValue": 0, "maxValue": 4, "timeStep": 50})", true},
        {R"({"property": "", "minValue": 0, "maxValue": 4, "timeStep": 50})", false},
        {R"({"property": "x", "minValue": 0, "maxValue": 4.5, "timeStep": 50})", false}, // types differ
        {R"({"property": "x", "minValue": 4, "maxValue": 4, "timeStep": 50})", false},
        {R"({"property": "x", "minValue": 0, "maxValue": 4, "timeStep": 0})", false},
        {R"({"property": "x", "minValue": 0, "maxValue": 4, "timeStep": -5})", false},
        {R"({"property": "x", "minValue": 0, "maxValue": 4})", false},
        {R"({"property": "x", "minValue": 0.0, "maxValue": 1e-320, "timeStep": 50})", false}, // subnormal range
        {R"({"property": "x", "minValue": 0.0, "maxValue": 1e-300, "timeStep": 50})", true},
    };
    for (const Case& c : cases) {
        Rule rule;
        EXPECT_EQ(Scene::ReadRule(ktvpokertest::ParseTableJson(c.json), rule), c.accepted) << c.json;
    }
    Scene::Engine engine(7);
    std::vector<std::shared_ptr<CKtvVariant>> keys;
    // A step of 1 ms up to 2000000000 would mean about two billion keys. The call has to refuse
    // this and leave the list empty.
    EXPECT_FALSE(Scene::BuildRandomKeys({"x", 0.0, 1.0, 1, true, false}, 0, 2000000000, 0.0, false, 0.0, engine, keys));
    EXPECT_TRUE(keys.empty());
}

class Vortan20BigPotPostFlopSceneTest : public CSeatsStageFixture {
protected:
    // Objects "bpA" (a tween of 200 ms) and "bpB" (1000 ms with random alpha keys), a plain "bpC" kept visible.
    void Make(int64_t llTime, const std::string& strSound = "", int64_t llDelay = 0)
    {
        // The animation bpB has fixed keys that hold alpha at 1 for 1000 ms, so a changing alpha
        // can only come from the random keys. bpC is a plain quad without an animation and gives
        // the scene nothing to wait for.
        const std::string strTree = R"({"type": "framelayout", "id": "bp", "tag":
            {"bigPotPostFlopScenarioConfigurationId": "bpConfig"}, "children": [
            {"type": "tweenanimation", "id": "bpA", "play": false, "repeat": 1, "visible": false,
             "tweens": [{"time": 0, "alpha": 0}, {"time": 200, "alpha": 1}],
             "children": [{"type": "quad", "width": 10, "height": 10}]},
            {"type": "tweenanimation", "id": "bpB", "play": false, "repeat": 1, "visible": false,
             "tweens": [{"time": 0, "alpha": 1}, {"time": 1000, "alpha": 1}],
             "children": [{"type": "quad", "width": 10, "height": 10, "alpha": 0.5}]},
            {"type": "quad", "id": "bpC", "width": 10, "height": 10, "visible": false}]})";
        libzarn::CDisplayObjectsCreator* pCreator = libzarn::CBoss::GetInstance()->GetDisplayObjectsCreator();
        m_spRoot = pCreator->CreateDisplayObjectFromDefWithChildren(Json(strTree.c_str()));
        ASSERT_NE(m_spRoot, nullptr);
        m_spStage->AddChild(m_spRoot, false);
        // "bpMissing" is listed but is not in the tree, to show that an unknown name is skipped.
        // Only bpB has random rules, so bpA has to play its own tweens.
        m_definitions.SetParameter("bpConfig", Json((R"({"objectsList": ["bpA", "bpB", "bpC", "bpMissing"],
            "objectsProps": {"bpC": {"keepVisible": true},
                "bpB": {"animationData": {"randomTweensStartTime": 0, "randomTweensEndTime": 900,
                    "randomTweens": [{"property": "alpha", "minValue": 0.0, "maxValue": 1.0, "timeStep": 100,
                                      "useCurrentObjectValue": false}]}}},
            "timeSceneDefined": )" + std::to_string(llTime) +
                                                     R"(, "soundFeatureId": "vortan20", "sceneSoundId": ")" + strSound +
                                                     R"(", "sceneSoundStartDelay": )" + std::to_string(llDelay) + "}")
                                                        .c_str()));
        m_upScene = std::make_unique<Scene>();
        // A fixed seed before the first Show makes the drawn values the same in each run of the
        // test.
        m_upScene->SetRandomSeedForTests(11);
        ASSERT_TRUE(m_upScene->Create(m_spRoot, &m_definitions));
    }
    void TearDown() override
    {
        // The scene works on the objects under the root, so it is released first, then the root,
        // and the fixture's stage last.
        m_upScene.reset();
        m_spRoot.reset();
        CSeatsStageFixture::TearDown();
    }
    // Steps time and hands the animations' stop messages to the scene.
    void Run(long long ms)
    {
        // Steps of 50 ms, rounded up, with the stop messages delivered after each one. A time of 0
        // does nothing at all, which the sound test uses to end the scene right after Show.
        for (long long done = 0; done < ms; done += 50) {
            Step(50);
            m_window.Deliver(*m_upScene);
        }
    }
    // The object is used without a null check, so the id has to be one from the tree.
    bool Visible(const char* pszId) { return m_spStage->GetDisplayObjectPtr(std::string(pszId))->GetVisible(); }
    size_t Posted(int nId) { return m_window.Payloads(nId).size(); }

    ktvpokertest::CFakePokerSoundsManager m_sounds;
    ktvpokertest::CScopedPokerSounds m_scopedSounds{m_sounds};
    std::shared_ptr<libzarn::IDisplayObject> m_spRoot;
    std::unique_ptr<Scene> m_upScene;
};

TEST_F(Vortan20BigPotPostFlopSceneTest, TheSceneEndsAfterItsAnimationsOrOnItsTimeOut)
{
    // The scene must still run at notBefore and be over at endsBy, both in ms from Show. A
    // notBefore of 0 skips the first check.
    struct Case {
        int64_t time;
        long long endsBy;
        long long notBefore;
    };
    // 100: waits for the 900 ms of random keys; 101: the time-out ends it while the animations still play.
    for (const Case& c : {Case{100, 1000, 750}, Case{101, 150, 0}, Case{400, 450, 350}}) {
        // Make builds a new tree and a new scene for each case, which is why the loop has to clear
        // away the old ones at its end.
        Make(c.time);
        ASSERT_TRUE(m_upScene->Show(true));
        EXPECT_EQ(m_upScene->GetObjects().size(), 3u) << "a name missing on the stage is left out";
        EXPECT_EQ(Posted(Scene::ZRM_KTVPOKERLIB_VORTAN20_BIG_POT_SCENE_STARTED), 1u);
        EXPECT_TRUE(Visible("bpA") && Visible("bpB") && Visible("bpC"));
        if (c.notBefore > 0) {
            Run(c.notBefore);
            EXPECT_TRUE(m_upScene->GetVisible()) << c.time;
        }
        // Only the rest of the time is run: for 100 that is 250 ms after the first 750.
        Run(c.endsBy - c.notBefore);
        EXPECT_FALSE(m_upScene->GetVisible()) << c.time;
        EXPECT_EQ(Posted(Scene::ZRM_KTVPOKERLIB_VORTAN20_BIG_POT_SCENE_FINISHED), 1u) << c.time;
        EXPECT_FALSE(Visible("bpA")) << c.time;
        EXPECT_FALSE(Visible("bpB")) << c.time;
        EXPECT_TRUE(Visible("bpC")) << "keepVisible " << c.time;
        // The old scene goes before its tree leaves the stage. Removing the tree keeps ids such as
        // "bpA" from being there twice in the next case, and clearing the window lets its message
        // counts start from zero.
        m_upScene.reset();
        m_spRoot->RemoveFromParent(false);
        m_window.Clear();
    }
}

TEST_F(Vortan20BigPotPostFlopSceneTest, RandomKeysAreDrawnAgainAfterACompleteRunOnly)
{
    Make(100);
    ASSERT_TRUE(m_upScene->Show(true));
    const auto& objects = m_upScene->GetObjects();
    // Kept as a copy, because ending the scene clears the stored keys and the second draw is
    // compared with this one.
    const CKtvVariant builtB = objects.at("bpB").builtTweens[1];
    // Steps of 100 from 0 up to and including 900 give ten keys.
    ASSERT_EQ(builtB.AsVector().size(), 10u) << "no fixed keys of the scene: 10 random ones from 0 to 900 ms";
    EXPECT_EQ(objects.at("bpA").builtTweens[1].GetType(), CKtvVariant::Type::NONE) << "no rules: its own tweens";
    ASSERT_TRUE(m_upScene->Show(false));
    EXPECT_EQ(objects.at("bpB").builtTweens[1].GetType(), CKtvVariant::Type::NONE) << "new values next time";
    // A different seed from the 11 in Make, so the second draw cannot simply repeat the first one.
    m_upScene->SetRandomSeedForTests(12);
    ASSERT_TRUE(m_upScene->Show(true));
    // Compares the third key of both draws, the one at 200 ms.
    EXPECT_NE(Value(*objects.at("bpB").builtTweens[1].AsVector()[2], "alpha"), Value(*builtB.AsVector()[2], "alpha"));
    const CKtvVariant rebuilt = objects.at("bpB").builtTweens[1];
    m_upScene->OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation(2));
    m_upScene->OnOrientationChanged(libzarn::IDevice::eDeviceOrientation(2), m_spStage.get());
    // Compares the addresses of the keys, not their values: the very same key objects must still
    // be in use, so nothing was drawn again.
    EXPECT_EQ(objects.at("bpB").builtTweens[1].AsVector()[2].get(), rebuilt.AsVector()[2].get())
        << "an orientation change keeps the values";
    // The two are bpA and bpB. The quad bpC is shown but has no animation to resume.
    EXPECT_EQ(m_upScene->GetPlayingObjectsCount(), 2u) << "both resume playing";
}

TEST_F(Vortan20BigPotPostFlopSceneTest, TheSceneSoundWaitsForItsDelayAndAnEarlyEndCancelsIt)
{
    struct Case {
        int64_t delay;
        long long endAfter;
        size_t played;
    };
    // Without a delay the sound plays at once. With 300 ms, an end after 100 ms must cancel it,
    // while an end after 400 ms comes after it has started.
    for (const Case& c : {Case{0, 0, 1}, Case{300, 100, 0}, Case{300, 400, 1}}) {
        m_sounds.HandOutFeatureHandlesFrom(5);
        // The fake manager keeps its record over all three cases, so each case counts only the
        // sounds added since this point.
        const size_t uBefore = m_sounds.FeatureSounds().size();
        // The scene's own time of 2000 ms is far beyond the longest wait of 400, so it is
        // Show(false) that ends the scene in each case.
        Make(2000, "bigPotSound", c.delay);
        ASSERT_TRUE(m_upScene->Show(true));
        Run(c.endAfter);
        m_upScene->Show(false);
        // Runs well past the 200 ms that were left of the delay in the cancelled case. A timer
        // that survived the end would play its sound here and break the count.
        Run(500);
        const auto sounds = m_sounds.FeatureSounds();
        ASSERT_EQ(sounds.size() - uBefore, c.played) << c.delay << "/" << c.endAfter;
        if (c.played) {
            EXPECT_EQ(sounds.back().strFeature, "vortan20");
            EXPECT_EQ(sounds.back().strSoundId, "bigPotSound");
            EXPECT_FALSE(sounds.back().bLoop);
            // The handle of the last stop must be that of the sound just played, which ties the
            // stop to this scene's sound and not to one from an earlier case.
            EXPECT_EQ(m_sounds.Stops().back(), sounds.back().llHandle) << "a sound still playing stops with the scene";
        }
        EXPECT_FALSE(m_upScene->HasSoundTimer());
        m_upScene.reset();
        m_spRoot->RemoveFromParent(false);
    }
}

} // namespace
