// The elimination sequence of a progressive-knockout table: the scenario's queue and winners, the animation
// scene's won-amount key frames, level and texts, its closing paths, and the text popup's time on screen.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "framework/animation/CJuggler.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/displayobj/animations/IAnimation.h"
#include "framework/displayobj/text/CTextField.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/table/module/TableModuleMessageIds.h"
#include "pokerlib/table/mtt/elimination/CMttJpPkoEliminationAnimationScene.h"
#include "pokerlib/table/mtt/elimination/CMttJpPkoEliminationPopup.h"
#include "pokerlib/table/mtt/elimination/CMttJpPkoEliminationScenario.h"
#include "pokerlib/utils/CDateTimeUtil.h"
#include "pokerlib/tests/table/mtt/support/CJpPkoTableFixture.h"

namespace ktvpokertest {
namespace {

using namespace ktvpokerlib;
using Scene = CMttJpPkoEliminationAnimationScene;
namespace dbread = ktvpokerlib::dbread;

// Sets up the table, stage and definitions that the scenario, the animation scene and the popup
// are created from. The test window records posted messages, so a test plays the window's part: it
// reads the recorded posts and hands the next message to the object by hand. The container stands
// on the stage and is passed to each object's Create.
class EliminationSequenceTest : public CJpPkoTableFixture {
protected:
    void SetUp() override
    {
        CJpPkoTableFixture::SetUp();
        libzarn::CBoss::GetInstance()->GetDisplayObjectsCreator()->Register("spineanimation", CSpineAnimation::CreateWithInit);
        // Placeholder {0} takes the winners' names, {1} the won value and {2} the loser. The
        // second label has no {2}, so a tournament win names no loser.
        m_localizer.Labels({{"mttJpPkoEliminationPopup.text.eliminationData", "{0} won {1} from {2}"},
                            {"mttJpPkoEliminationPopup.text.eliminatedSelfData", "{0} took {1} and the tournament"}});
        m_spContainer = libzarn::CFrameLayout::Create();
        m_spContainer->SetID("mttJpPkoEliminationScene");
        // Hidden at first, so that a test can see the scenario's Start show it and the last item's
        // close hide it again.
        m_spContainer->SetVisible(false);
        m_spStage->AddChild(m_spContainer, false);
        // One duration serves the passes of the amount, a first click jumps to frame 400, and the
        // level lists have two entries. Levels 1 and 2 therefore have their own Spine and colour,
        // while level 3 (index 2) lies past the end. As ARGB the colours are 0xFF0000FF and
        // 0xFF00FF00.
        Configure(R"({"animationWinAmountFrameDurations": [100], "nextActivityFrameNo": 400,
                      "spineAnimationIdsByLevel": ["JB_pop_up_animation_l1", "JB_pop_up_animation_l2"],
                      "colorAnimatedWinAmountByLevel": [4278190335, 4278255360]})");
        m_definitions.SetParameter("defMttJpPkoEliminationAnimationSceneLandscape", Json(SceneLayout(true).c_str()));
        m_definitions.SetParameter("defMttJpPkoEliminationPopupLandscape", Json(R"({"type": "framelayout",
            "id": "elimPopup", "children": [{"type": "text", "id": "elimPopupTextElimination", "text": ""}]})"));
    }
    void TearDown() override
    {
        // The popup test pins the clock through a static call; without this reset the fixed time
        // would carry over into the tests that follow.
        CDateTimeUtil::Reset();
        CJpPkoTableFixture::TearDown();
    }
    // Hands over a whole configuration, so keys a test leaves out of its JSON are absent from it,
    // not taken from SetUp's text. The tests call it before they create the scene or scenario.
    void Configure(const char* config) { m_definitions.SetParameter(Scene::CONFIG_ID, Json(config)); }
    // Builds the scene's definition. The lengths matter to the tests: the text animation's 120
    // frames come back as the time of the last key frame, and the level-up delay of 600 frames is
    // longer than the click's jump to 400. Without bSpine the Spine child is left out, which puts
    // the scene on its timed closing path.
    static std::string SceneLayout(bool bSpine)
    {
        // Starts with the quote that closes the id's value and ends with the child's closing
        // brace, so it fits only directly after an unfinished "id": "elimSpine.
        const std::string spine = R"(", "atlas": ")" + SpineDir() + R"(jppko.atlas", "dataFile": ")" + SpineDir() + R"(jppko.json"})";
        return std::string(R"({"type": "framelayout", "id": "elim", "children": [)") +
               (bSpine ? R"({"type": "spineanimation", "id": "elimSpine)" + spine + "," : std::string()) +
               R"({"type": "tweenanimation_ltd", "id": "elimAnimationEliminatedText", "play": false,
                   "tweens": [{"time": 0, "alpha": 1}, {"time": 120, "alpha": 1}],
                   "children": [{"type": "text", "id": "elimTextElimination", "text": ""}]},
                 {"type": "tweenanimation_ltd", "id": "elimAnimationWinAmount", "play": false,
                   "tweens": [{"time": 0, "alpha": 0}, {"time": 9000, "alpha": 0}],
                   "children": [{"type": "text", "id": "elimTextWinAmount", "text": ""}]},
                 {"type": "tweenanimation_ltd", "id": "elimAniLevelUpDelayCall", "play": false,
                   "tweens": [{"time": 0, "alpha": 1}, {"time": 600, "alpha": 1}]}]})";
    }
    // Creates a scene with a fixed seed, so the shuffle of the drawn amounts does not depend on
    // the clock. The seed has to be set before ShowEliminationData, which builds the key frames.
    std::unique_ptr<Scene> MakeScene(uint32_t seed = 7)
    {
        auto scene = std::make_unique<Scene>(&m_jpPkoTable);
        // EXPECT and not ASSERT, because a fatal assertion returns without a value and so cannot
        // stand in a function that returns one.
        EXPECT_TRUE(scene->Create(m_spContainer, &m_definitions));
        scene->SetRandomSeed(seed);
        return scene;
    }
    // Collects the texts in key frame order and passes over keys that carry none. Of 55 keys 51
    // have a text: the 50 drawn amounts and the won amount, but not the start, the two fades and
    // the text animation's frames.
    static std::vector<std::string> Texts(const CKtvVariant& keys)
    {
        std::vector<std::string> texts;
        for (const auto& key : keys.AsVector())
            if (const CKtvVariant* text = dbread::Find(*key, "text"))
                texts.push_back(text->AsString().c_str());
        return texts;
    }
    int Count(int id) { return static_cast<int>(m_window.Payloads(id).size()); }

    std::shared_ptr<libzarn::IDisplayObject> m_spContainer;
};

// The rule for keeping one record per winner. A higher level replaces the stored record whatever
// the averages are; at equal levels the candidate needs a greater average, 11 against 10. Where a
// level or the stored average is missing there is nothing to compare, and the stored record stays.
TEST_F(EliminationSequenceTest, WinnerKeepsItsHighestLevelTiesByAverage)
{
    struct Case {
        const char* name;
        const char* stored;
        const char* candidate;
        bool replaces;
    } cases[] = {
        {"higher level", R"({"mpko": {"level": 1, "avg": 90}})", R"({"mpko": {"level": 2, "avg": 10}})", true},
        {"lower level", R"({"mpko": {"level": 3}})", R"({"mpko": {"level": 2, "avg": 10}})", false},
        {"equal level higher avg", R"({"mpko": {"level": 2, "avg": 10}})", R"({"mpko": {"level": 2, "avg": 11}})", true},
        {"equal level lower avg", R"({"mpko": {"level": 2, "avg": 10}})", R"({"mpko": {"level": 2, "avg": 9}})", false},
        {"equal level without avg", R"({"mpko": {"level": 2}})", R"({"mpko": {"level": 2, "avg": 11}})", false},
        {"no mpko", R"({"mpko": {"level": 1}})", R"({"alias": "x"})", false},
        {"no level", R"({"mpko": {"avg": 1}})", R"({"mpko": {"level": 4}})", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CMttJpPkoEliminationScenario::IsBetterWinner(Json(c.stored), Json(c.candidate)), c.replaces) << c.name;
}

// A second Start during a running sequence appends to the queue and does not begin again.
TEST_F(EliminationSequenceTest, ItemsArrivingWhileRunningWaitBehindTheCurrentOne)
{
    CMttJpPkoEliminationScenario scenario(&m_jpPkoTable);
    ASSERT_TRUE(scenario.Create(m_spContainer, &m_definitions));
    // An empty list starts nothing, and the return value says so.
    EXPECT_FALSE(scenario.Start(Json("[]")));
    ASSERT_TRUE(scenario.Start(Json(R"([{"loser": {"alias": "a"}}, {"loser": {"alias": "b"}}])")));
    EXPECT_TRUE(m_spContainer->GetVisible());
    ASSERT_TRUE(scenario.Start(Json(R"([{"loser": {"alias": "c"}}])")));
    // The item on show stays in the queue until its scene closes: a is running, b and c wait,
    // which makes 3.
    EXPECT_EQ(scenario.GetQueuedCount(), 3u);
    const auto next = m_window.Payloads(ZRM_KTVPOKERLIB_JPPKO_ELIMINATION_NEXT);
    // One NEXT for two calls of Start: the second call leaves the running item alone, and the
    // single post still carries the first loser, a.
    ASSERT_EQ(next.size(), 1u);
    EXPECT_EQ(dbread::String(dbread::Find(*dbread::Find(next[0], "loser"), "alias")), "a");
}

// Follows two items through their DONE and CLOSED messages. DONE marks the level-up moment and
// CLOSED takes the item off the queue; the winners gathered from both items are posted with the
// last item's DONE, before that item closes.
TEST_F(EliminationSequenceTest, WinnersReachTheSeatsOnlyAtTheLastItemsLevelUpMoment)
{
    CMttJpPkoEliminationScenario scenario(&m_jpPkoTable);
    ASSERT_TRUE(scenario.Create(m_spContainer, &m_definitions));
    ASSERT_TRUE(scenario.Start(Json(R"([
        {"loser": {"alias": "a"}, "winners": [{"alias": "ann", "mpko": {"level": 2, "avg": 5}}]},
        {"loser": {"alias": "b"}, "winners": [{"alias": "ann", "mpko": {"level": 3, "avg": 1}},
                                              {"alias": "bob", "mpko": {"level": 1}}]}])")));
    // Plays the window's part, with the stage as sender and an empty payload.
    auto deliver = [&](int id) { scenario.OnMessage(m_spStage.get(), id, CKtvVariant()); };
    deliver(ZRM_KTVPOKERLIB_JPPKO_ELIMINATION_SCENE_DONE);
    // One item is still waiting, so the winners are held back; ann would otherwise reach the seats
    // with level 2 and soon after with level 3.
    EXPECT_EQ(Count(ZRM_KTVPOKERLIB_JPPKO_ELIMINATION_FINISHED), 0);
    deliver(ZRM_KTVPOKERLIB_JPPKO_ELIMINATION_SCENE_CLOSED);
    EXPECT_EQ(scenario.GetQueuedCount(), 1u);
    deliver(ZRM_KTVPOKERLIB_JPPKO_ELIMINATION_SCENE_DONE);
    const auto finished = m_window.Payloads(ZRM_KTVPOKERLIB_JPPKO_ELIMINATION_FINISHED);
    ASSERT_EQ(finished.size(), 1u);
    // Three winner records become two entries, since ann's two are merged by alias.
    ASSERT_EQ(finished[0].AsVector().size(), 2u);
    const CKtvVariant& ann = *finished[0].AsVector()[0];
    EXPECT_EQ(dbread::String(dbread::Find(ann, "alias")), "ann");
    // Level 3 with average 1 beats level 2 with average 5, because the average counts only between
    // equal levels.
    EXPECT_EQ(dbread::Int(dbread::Find(*dbread::Find(ann, "mpko"), "level")), 3);
    // The last close empties the queue, which ends the run and hides the container that Start had
    // shown.
    deliver(ZRM_KTVPOKERLIB_JPPKO_ELIMINATION_SCENE_CLOSED);
    EXPECT_FALSE(scenario.IsRunning());
    EXPECT_FALSE(m_spContainer->GetVisible());
}

TEST_F(EliminationSequenceTest, StoppedSequencePostsNoWinners)
{
    CMttJpPkoEliminationScenario scenario(&m_jpPkoTable);
    ASSERT_TRUE(scenario.Create(m_spContainer, &m_definitions));
    ASSERT_TRUE(scenario.Start(Json(R"([{"winners": [{"alias": "ann", "mpko": {"level": 2}}]}])")));
    scenario.Stop();
    // A message still under way when the sequence was stopped. For a queue of one item this DONE
    // would be the last one's and would post ann, had Stop not dropped the run.
    scenario.OnMessage(m_spStage.get(), ZRM_KTVPOKERLIB_JPPKO_ELIMINATION_SCENE_DONE, CKtvVariant());
    EXPECT_EQ(Count(ZRM_KTVPOKERLIB_JPPKO_ELIMINATION_FINISHED), 0);
}

// An empty duration list gives the amount animation nothing to run with. Start still accepts the
// items, and each one is dropped when its NEXT arrives.
TEST_F(EliminationSequenceTest, WithoutDurationsEveryItemIsSkipped)
{
    Configure(R"({"animationWinAmountFrameDurations": []})");
    CMttJpPkoEliminationScenario scenario(&m_jpPkoTable);
    ASSERT_TRUE(scenario.Create(m_spContainer, &m_definitions));
    ASSERT_TRUE(scenario.Start(Json(R"([{"value": 1}, {"value": 2}])")));
    // One NEXT for each of the two items; after the second the queue has run out, although no
    // scene was ever created.
    for (int i = 0; i < 2; ++i)
        scenario.OnMessage(m_spStage.get(), ZRM_KTVPOKERLIB_JPPKO_ELIMINATION_NEXT, Json(R"({"value": 1})"));
    EXPECT_EQ(scenario.GetAnimationScene(), nullptr);
    EXPECT_FALSE(scenario.IsRunning());
}

TEST_F(EliminationSequenceTest, KeyFramesOfTheWonAmount)
{
    struct Case {
        const char* name;
        const char* config;
        const char* draw;
        size_t keys;
    } cases[] = {
        // 0, fade-in end, 50 passes of 100 ms from 2000 to 7000, the won amount, fade-out, the text frames.
        {"defaults", R"({"animationWinAmountFrameDurations": [100]})", "[5, 9]", 55},
        {"duration 0", R"({"animationWinAmountFrameDurations": [0]})", "[5, 9]", 55},
        {"duration -5", R"({"animationWinAmountFrameDurations": [-5]})", "[5, 9]", 55},
        {"empty draw", R"({"animationWinAmountFrameDurations": [100]})", "[]", 5},
        {"below a frame", R"({"animationWinAmountFrameDurations": [0.001]})", "[5, 9]", 5 + 313},
        {"capped", R"({"animationWinAmountFrameDurations": [1], "animationWinAmountWinAppearsTime": 1e30})",
         "[1, 2, 3]", Scene::MAX_KEY_FRAMES},
        {"first pass then the last", R"({"animationWinAmountFrameDurations": [1000, 500]})", "[5, 9]", 5 + 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Configure(c.config);
        auto scene = MakeScene();
        // The value 77 is in none of the draws, so finding it in the last text proves that it is
        // the won amount and no drawn one.
        ASSERT_TRUE(scene->ShowEliminationData(Json((std::string(R"({"value": 77, "draw": )") + c.draw + "}").c_str())));
        const CKtvVariant& keys = scene->GetLastKeyFrames();
        // Fatal on purpose: the lines below index the second and the last key.
        ASSERT_EQ(keys.AsVector().size(), c.keys);
        const auto& vec = keys.AsVector();
        // The fade-in ends one unit before the first amount at 2000, so the two keys do not share
        // a time.
        EXPECT_EQ(dbread::Double(dbread::Find(*vec[1], "time")), 1999.0);
        // The last entry holds a frame count and no point on the time line, so the list must not
        // be taken as sorted by time.
        EXPECT_EQ(dbread::Double(dbread::Find(*vec.back(), "time")), 120.0);  // the text animation's frame count
        const std::vector<std::string> texts = Texts(keys);
        // This holds for the capped case too: the limit cuts drawn amounts and never the won
        // amount behind them.
        EXPECT_EQ(texts.back(), "77");
        scene->Show(false);
    }
}

// Runs 200 seeds over a draw with a repeated value. With 3, 3, 4 a pass that ends on 3 must be
// followed by one that ends on 4, and the other way round, so the amount on which a pass comes to
// rest visibly changes.
TEST_F(EliminationSequenceTest, ConsecutivePassesNeverEndOnTheSameValue)
{
    Configure(R"({"animationWinAmountFrameDurations": [100]})");
    std::set<std::string> firsts;
    for (uint32_t n = 1; n <= 200; ++n) {
        // Seeds spread like the clock's microseconds.
        const uint32_t seed = n * 10007u * 977u + 123u;
        auto scene = MakeScene(seed);
        ASSERT_TRUE(scene->ShowEliminationData(Json(R"({"value": 1, "draw": [3, 3, 4]})")));
        const std::vector<std::string> texts = Texts(scene->GetLastKeyFrames());
        // 50 amounts in passes of three (the last pass cut short), then the won amount.
        ASSERT_EQ(texts.size(), 51u);
        // Passes end at 2, 5, 8 and so on. The last pair compared is 44 and 47; amounts 48 and 49
        // belong to the cut pass and index 50 is the won amount, so neither has a pass end to
        // compare.
        for (size_t end = 2; end + 3 < 50; end += 3)
            EXPECT_NE(texts[end], texts[end + 3]) << "seed " << seed << " pass ending at " << end;
        // The first pass as one string. The values 3, 3, 4 have three distinct orders, 334, 343
        // and 433, and across the seeds each has to turn up.
        firsts.insert(texts[0] + texts[1] + texts[2]);
        scene->Show(false);
    }
    // The shuffle does vary with the seed.
    EXPECT_EQ(firsts.size(), 3u);
}

// The four results fit one rule: take the low 32 bits, then the remainder by 2147483647, and use 1
// where that is 0. So 2147483647 leaves 0 and becomes 1, 2147483648 leaves 1, and 0x100000005 is
// cut to 5.
TEST_F(EliminationSequenceTest, SeedRuleOfTheClock)
{
    EXPECT_EQ(Scene::SeedFromMicroseconds(0), 1u);
    EXPECT_EQ(Scene::SeedFromMicroseconds(2147483647ull), 1u);
    EXPECT_EQ(Scene::SeedFromMicroseconds(2147483648ull), 1u);
    EXPECT_EQ(Scene::SeedFromMicroseconds(0x1'0000'0005ull), 5u);
}

// The index is the loser's level minus one. A level in the message is used as it is; without one
// the seat with the loser's alias supplies it, and with no bounty data or no such seat the index
// is 0.
TEST_F(EliminationSequenceTest, LevelIndexSpineAndColourByLoser)
{
    // Sam's seat holds level 2, so a loser entry with nothing but his alias has to arrive at index
    // 1.
    auto seated = MakeMttSeat(0, "sam");
    seated->SetJPPKOBountyData(Bounty(2));
    auto unleveled = MakeMttSeat(1, "zed");
    struct Case {
        const char* loser;
        int index;
        const char* spine;
        uint32_t color;
    } cases[] = {
        {R"({"alias": "x", "level": 2})", 1, "JB_pop_up_animation_l2", 4278255360u},
        {R"({"alias": "x", "level": 0})", -1, Scene::DEFAULT_SPINE_ID, 0xFFFFFFFFu},
        {R"({"alias": "x", "level": 3})", 2, Scene::DEFAULT_SPINE_ID, 0xFFFFFFFFu},
        {R"({"alias": "sam"})", 1, "JB_pop_up_animation_l2", 4278255360u},
        {R"({"alias": "zed"})", 0, "JB_pop_up_animation_l1", 4278190335u},
        {R"({"alias": "nobody"})", 0, "JB_pop_up_animation_l1", 4278190335u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.loser);
        auto scene = MakeScene();
        ASSERT_TRUE(scene->ShowEliminationData(Json((std::string(R"({"value": 3, "loser": )") + c.loser + "}").c_str())));
        // The index is kept as computed, even at -1 or 2. Both lie outside the two-entry lists and
        // lead to the default Spine and opaque white.
        EXPECT_EQ(scene->GetLevelIndex(), c.index);
        EXPECT_EQ(scene->GetCurrentSet()->spSpine->GetCurrentAnimationId(), c.spine);
        EXPECT_EQ(scene->GetCurrentSet()->spWinAmountText->GetFontColor().m_uARGB, c.color);
        scene->Show(false);
    }
}

// One winner with tourwin switches the text for ann as well, and the third winner, who has no
// alias, leaves no gap or comma in the names.
TEST_F(EliminationSequenceTest, TourWinChangesTheTextOfTheWholeItem)
{
    auto scene = MakeScene();
    ASSERT_TRUE(scene->ShowEliminationData(Json(R"({"value": 40, "loser": {"alias": "lou"},
        "winners": [{"alias": "ann"}, {"alias": "bob", "tourwin": true}, {"mpko": {}}]})")));
    EXPECT_EQ(scene->GetCurrentSet()->spEliminationText->GetText(), "ann, bob took 40 and the tournament");
    scene->Show(false);
    // The same scene shown again without tourwin goes back to the ordinary text, so the flag does
    // not stick to the scene.
    ASSERT_TRUE(scene->ShowEliminationData(Json(R"({"value": 40, "loser": {"alias": "lou"}, "winners": [{"alias": "ann"}]})")));
    EXPECT_EQ(scene->GetCurrentSet()->spEliminationText->GetText(), "ann won 40 from lou");
}

// With no Spine there is no animation end to wait for, so elapsed time has to close the scene. The
// layout is replaced before MakeScene because the scene is created from it.
TEST_F(EliminationSequenceTest, SceneWithoutPlayingSpineClosesAfterTheWinDisappearsTime)
{
    m_definitions.SetParameter("defMttJpPkoEliminationAnimationSceneLandscape", Json(SceneLayout(false).c_str()));
    auto scene = MakeScene();
    ASSERT_TRUE(scene->ShowEliminationData(Json(R"({"value": 3})")));
    // Time is moved by hand through the window's juggler, and the posts recorded by then are
    // handed to the scene on the next line.
    m_window.m_juggler.AdvanceTime(9000);
    m_window.Deliver(*scene);
    EXPECT_FALSE(scene->GetVisible());
    // The level-up moment comes first, once.
    EXPECT_EQ(Count(ZRM_KTVPOKERLIB_JPPKO_ELIMINATION_SCENE_DONE), 1);
    EXPECT_EQ(Count(ZRM_KTVPOKERLIB_JPPKO_ELIMINATION_SCENE_CLOSED), 1);
}

// The first click comes before frame 400 and skips ahead; the second finds the scene at that frame
// and closes it.
TEST_F(EliminationSequenceTest, ClickBeforeTheSkipPointJumpsAfterItCloses)
{
    auto scene = MakeScene();
    ASSERT_TRUE(scene->ShowEliminationData(Json(R"({"value": 3, "loser": {"level": 1}})")));
    const auto* set = scene->GetCurrentSet();
    // The skip needs a running Spine; without one the scene would be on its timed path and the
    // frame checks would mean nothing.
    ASSERT_TRUE(set->spSpine->IsPlaying());
    scene->OnMessage(set->spRoot.get(), libzarn::ZRM_LCLICK_END, CKtvVariant());
    EXPECT_TRUE(scene->GetVisible());
    EXPECT_EQ(set->spSpine->GetCurrentFrame(), 400);
    // The level-up delay jumps along with the Spine, so the two stay in step. At 400 of its 600
    // frames it has not run out, which is why no DONE has been posted yet.
    EXPECT_EQ(set->pLevelUpDelay->GetCurrentFrame(), 400);
    EXPECT_EQ(Count(ZRM_KTVPOKERLIB_JPPKO_ELIMINATION_SCENE_DONE), 0);
    scene->OnMessage(set->spRoot.get(), libzarn::ZRM_LCLICK_END, CKtvVariant());
    EXPECT_FALSE(scene->GetVisible());
    // The close makes up for the level-up moment that was not reached; without this DONE the
    // scenario would not pass on the winners of an item that was clicked away.
    EXPECT_EQ(Count(ZRM_KTVPOKERLIB_JPPKO_ELIMINATION_SCENE_DONE), 1);
    EXPECT_EQ(Count(ZRM_KTVPOKERLIB_JPPKO_ELIMINATION_SCENE_CLOSED), 1);
}

TEST_F(EliminationSequenceTest, SpineEndClosesTheScene)
{
    auto scene = MakeScene();
    ASSERT_TRUE(scene->ShowEliminationData(Json(R"({"value": 3, "loser": {"level": 2}})")));
    // A copy of the pointer, so the Spine can still be used as the sender whatever the scene does
    // with its set.
    const auto spine = scene->GetCurrentSet()->spSpine;
    // The bound of 100 steps keeps the test from hanging should the animation loop.
    for (int i = 0; i < 100 && spine->IsPlaying(); ++i)
        spine->UpdateFrame(50);
    EXPECT_EQ(scene->OnMessage(spine.get(), libzarn::ZRM_ANIMATION_STOPPED, CKtvVariant()), 0);
    EXPECT_FALSE(scene->GetVisible());
    EXPECT_EQ(Count(ZRM_KTVPOKERLIB_JPPKO_ELIMINATION_SCENE_CLOSED), 1);
}

// The clock counts seconds and the timer milliseconds. Shown at 1000 for 3 seconds, the popup has
// 3 - 2 = 1 second left at 1002, so the timer is armed with 1000 after the change and not with
// 3000 again.
TEST_F(EliminationSequenceTest, PopupStaysForItsTimeAndOnlyTheRestAfterAnOrientationChange)
{
    CDateTimeUtil::SetFixedTime(1000);
    CMttJpPkoEliminationPopup popup;
    ASSERT_TRUE(popup.Create(m_spContainer, &m_definitions));
    ASSERT_TRUE(popup.ShowEliminationData(Json(R"({"winners": [{"alias": "ann"}], "value": 5})")));
    EXPECT_EQ(popup.GetArmedTimerMs(), 3000);
    // The item has no loser, so {2} is filled with nothing and the text ends after "from ".
    EXPECT_EQ(popup.GetCurrentSet()->spText->GetText(), "ann won 5 from ");
    CDateTimeUtil::SetFixedTime(1002);
    popup.OnBeforeOrientationChanged(libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE);
    popup.OnOrientationChanged(libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE, m_spStage.get());
    EXPECT_TRUE(popup.GetVisible());
    EXPECT_EQ(popup.GetArmedTimerMs(), 1000);
    // The timer's message comes from the popup's root; it is handed over by hand because real time
    // does not pass here.
    EXPECT_EQ(popup.OnMessage(popup.GetCurrentSet()->spRoot.get(), libzarn::ZRM_STAGE_TIMER, CKtvVariant()), 0);
    EXPECT_FALSE(popup.GetVisible());
    EXPECT_EQ(Count(ZRM_KTVPOKERLIB_JPPKO_ELIMINATION_POPUP_CLOSED), 1);
    // Shown again, its time is up by the orientation change.
    ASSERT_TRUE(popup.ShowEliminationData(Json(R"({"value": 5})")));
    // Eight seconds after the second showing at 1002 nothing is left of the three, so the change
    // must not bring the popup back.
    CDateTimeUtil::SetFixedTime(1010);
    popup.OnBeforeOrientationChanged(libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE);
    popup.OnOrientationChanged(libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE, m_spStage.get());
    EXPECT_FALSE(popup.GetVisible());
}

// The scenario, not the popup, receives a click on the container and passes it to the popup while
// that is visible.
TEST_F(EliminationSequenceTest, ClickOnTheContainerClosesAVisiblePopupFirst)
{
    CMttJpPkoEliminationScenario scenario(&m_jpPkoTable);
    ASSERT_TRUE(scenario.Create(m_spContainer, &m_definitions));
    ASSERT_TRUE(scenario.Start(Json(R"([{"value": 1}])")));
    // A STEP message makes the scenario create and show its popup beside the queued item, with the
    // message's payload as the data.
    scenario.OnMessage(m_spStage.get(), ZRM_KTVPOKERLIB_JPPKO_ELIMINATION_STEP, Json(R"({"value": 2})"));
    ASSERT_NE(scenario.GetEliminationPopup(), nullptr);
    ASSERT_TRUE(scenario.GetEliminationPopup()->GetVisible());
    EXPECT_EQ(scenario.OnMessage(m_spContainer.get(), libzarn::ZRM_LCLICK_END, CKtvVariant()), 0);
    EXPECT_FALSE(scenario.GetEliminationPopup()->GetVisible());
}

} // namespace
} // namespace ktvpokertest
