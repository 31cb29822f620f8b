// The levelled table's big all-in scene, stepped on a stage: the players in play highlighted in seat order, the
// glows stopped on the winner data (winners flare and end the scene, losers fade), layers beyond their stop frame
// replayed once, the refusal without players, the configuration Create needs, and an orientation change that
// picks the run up where it was.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "framework/app/CBoss.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/base/TRect.h"
#include "framework/displayobj/animations/IAnimation.h"
#include "pokerlib/table/state/CKtvPokerTableTagData.h"
#include "pokerlib/table/variants/CVortan20CashGameTableLibBase.h"
#include "pokerlib/table/variants/vortan20/BigAllInSceneTools.h"
#include "pokerlib/table/variants/vortan20/CVortan20TableBigAllInPreFlopScene.h"
#include "pokerlib/tests/support/CFakePokerSoundsManager.h"
#include "pokerlib/tests/table/seats/support/CSeatsStageFixture.h"

// A namespace of its own: the unity build joins this file with its neighbours'.
namespace vortan20allintest {

namespace {

using namespace ktvpokerlib;
using Scene = CVortan20TableBigAllInPreFlopScene;
using ktvpokertest::CSeatsStageFixture;
using Seat = CKtvPokerTablePlayerContainer;
using Player = CKtvPokerTableDataPlayerState;

// The records the test gives, by client seat.
class CRecordsState : public CKtvPokerDataTableState {
public:
    // A client seat without a record answers null, just as seat 2 does in the tests that give only
    // two statuses.
    SeatPtr GetPlayerData(int32_t nClientSeat) override
    {
        const auto it = mapRecords.find(nClientSeat);
        return it == mapRecords.end() ? nullptr : it->second;
    }
    std::map<int32_t, SeatPtr> mapRecords;
};

// The levelled table with the test's seats and copies on the test's stage.
class CAllInTable : public CVortan20CashGameTableLibBase {
public:
    explicit CAllInTable(libzarn::CStage* pStage) { m_pMainStage = pStage; }
    // The components are destroyed while the stage pointer is still set, and the pointer is
    // cleared only afterwards. It is a raw pointer, so the table must go before the fixture lets
    // go of the stage.
    ~CAllInTable() override
    {
        DestroyUIComponents();
        m_pMainStage = nullptr;
    }
    CKtvPokerDataTableState* GetCurrentTableState() override { return &m_state; }
    bool GetPlayerCopyContainer(int nIndex, std::shared_ptr<Seat>& spOut) override
    {
        return Pick(m_vecCopies, nIndex, spOut);
    }
    // Overriding one overload hides the base's other GetPlayerContainer overloads, so the using
    // declaration below brings them back for callers of this type.
    bool GetPlayerContainer(int nSeat, std::shared_ptr<Seat>& spOut) override { return Pick(m_vecSeats, nSeat, spOut); }
    using CVortan20CashGameTableLibBase::GetPlayerContainer;

    CRecordsState m_state;
    std::vector<std::shared_ptr<Seat>> m_vecCopies, m_vecSeats;

private:
    // Shared bounds check for copies and seats. An index below 0 or past the end returns false and
    // leaves spOut as it was, so with three seats only 0, 1 and 2 give a container.
    static bool Pick(const std::vector<std::shared_ptr<Seat>>& vec, int n, std::shared_ptr<Seat>& spOut)
    {
        if (n < 0 || static_cast<size_t>(n) >= vec.size())
            return false;
        spOut = vec[static_cast<size_t>(n)];
        return true;
    }
};

// Objects "ai<Name>" of the scene; three seats, glows of two layers (1000 ms, endless) that fade in until 500 and
// 700 ms, every other animation 100 ms.
std::string SceneTree()
{
    // One hidden, stopped tween whose alpha goes from 0 to 1 over nLength ms. A repeat of 0 loops
    // without end, and 1 plays it through once and then stops, which is what moves the scene on.
    auto anim = [](const std::string& strId, int nRepeat = 1, int nLength = 100) {
        return R"({"type": "tweenanimation", "id": ")" + strId + R"(", "play": false, "visible": false, "repeat": )" +
               std::to_string(nRepeat) + R"(, "tweens": [{"time": 0, "alpha": 0}, {"time": )" +
               std::to_string(nLength) + R"(, "alpha": 1}], "children": [{"type": "quad", "width": 4, "height": 4}]})";
    };
    // A hidden group around two equal layers without ids. The layers are told apart by position
    // only: layer 0 belongs to the first entry of playerGlowAnimationFadeInStopFrames (500) and
    // layer 1 to the second (700).
    auto glow = [&](const std::string& strId, int nRepeat, int nLength) {
        return R"({"type": "group", "id": ")" + strId + R"(", "visible": false, "children": [)" +
               anim("", nRepeat, nLength) + ", " + anim("", nRepeat, nLength) + "]}";
    };
    // The order matters. The logo-in animation has to stay child 3, because the centring rule "3"
    // in the configuration and the GetChildAt(3) checks both count on it.
    std::string strChildren = anim("aiAnimationDimIn") + ", " + anim("aiAnimationDimHalfOut") + ", " +
                              anim("aiAnimationDimFullOut") + ", " + anim("aiAnimationLogoIn") + ", " +
                              anim("aiAnimationLogoOut");
    // Adds four objects for a seat, so the root ends up with 5 + 3 * 4 = 17 children, numbers 0 to
    // 16. The looping glow gets repeat 0 and 1000 ms, its two stopping variants one run of 100 ms.
    for (int d = 0; d < 3; ++d) {
        const std::string n = std::to_string(d);
        strChildren += ", " + anim("aiPlayerQuickHighlightContainer" + n) + ", " +
                       glow("aiPlayerGlowContainer" + n, 0, 1000) + ", " + glow("aiPlayerGlowStoppingContainer" + n, 1, 100) +
                       ", " + glow("aiPlayerWinnerGlowStoppingContainer" + n, 1, 100);
    }
    // The root's tag names the parameter block "aiConfig", which SetUp stores in the definitions.
    // Create refuses a container whose tag leads to no block.
    return R"({"type": "framelayout", "id": "ai", "visible": false, "tag": {"configurationId": "aiConfig"},
               "children": [)" +
           strChildren + "]}";
}

class Vortan20BigAllInPreFlopSceneTest : public CSeatsStageFixture {
protected:
    void SetUp() override
    {
        // The base fixture comes first, since the stage used below has to exist by then.
        CSeatsStageFixture::SetUp();
        m_sounds.HandOutFeatureHandlesFrom(1);
        libzarn::CDisplayObjectsCreator* pCreator = libzarn::CBoss::GetInstance()->GetDisplayObjectsCreator();
        m_spRoot = pCreator->CreateDisplayObjectFromDefWithChildren(Json(SceneTree().c_str()));
        ASSERT_NE(m_spRoot, nullptr);
        // The tree must be on the stage before Make calls Create, which refuses a container that
        // is not. Object also finds the scene's parts through the stage.
        m_spStage->AddChild(m_spRoot, false);
        // The block must be stored before Create reads it. The second centring rule names child
        // 99, which the tree does not have, so the scene also has to cope with a rule that matches
        // nothing.
        m_definitions.SetParameter("aiConfig", Json(R"({"playerGlowAnimationFadeInStopFrames": [500, 700],
            "soundFeatureId": "vortan20", "soundVSSignDown": "down", "soundVSSignUp": "up",
            "soundPlayerHighlight1": "h1", "soundPlayerHighlight2": "h2", "soundRoundBegins": "begins",
            "soundRoundFinished": "finished",
            "objectsPatternsCenterOnStageResize": {"landscape": [["3", [10, -20]], ["99", [0, 0]]]}})"));
        m_upTable = std::make_unique<CAllInTable>(m_spStage.get());
        for (int n = 0; n < 3; ++n) {
            // Copies are made from 0 to 2 and real seats from 10 to 12, which keeps the two groups
            // apart. The local index then ties real seat 10 + n to client seat n, the number used
            // by the records and the copies.
            m_upTable->m_vecCopies.push_back(MakeSeat(n));
            m_upTable->m_vecSeats.push_back(MakeSeat(10 + n));
            m_upTable->m_vecSeats.back()->SetLocalIndex(n);
        }
    }
    void TearDown() override
    {
        // The scene was given a raw pointer to the table and the table one to the stage, so they
        // are released in that order, before the base fixture is torn down.
        m_upScene.reset();
        m_upTable.reset();
        m_spRoot.reset();
        CSeatsStageFixture::TearDown();
    }
    // The seats in the hand get the statuses (by client seat); the scene is made on the test's definitions.
    void Make(const std::vector<int>& vecStatuses)
    {
        // The position in the list is the client seat. A list shorter than three leaves the
        // remaining seats without a record, not with a status of "no player".
        for (size_t n = 0; n < vecStatuses.size(); ++n)
            m_upTable->m_state.mapRecords[static_cast<int32_t>(n)] = Record(static_cast<int>(n), vecStatuses[n]);
        m_upScene = std::make_unique<Scene>(m_upTable.get());
        ASSERT_TRUE(m_upScene->Create(m_spRoot, &m_definitions));
    }
    void Winnings(int n, const char* pszPots)
    {
        // Builds a five-element message with the pots at index 2, for example
        // [0,0,[[[2,300]]],[],[]]. The first number of the inner pair is the winner's seat, here
        // seat 2.
        const std::string strData = std::string("[0,0,") + pszPots + ",[],[]]";
        // The record is looked up with at(), which throws for a seat without one, so Make has to
        // run first and must have given this seat a status.
        m_upTable->m_state.mapRecords.at(n)->UpdateMessageSpecificData(
            std::make_shared<CKtvPokerTableTagData>("finished", Json(strData.c_str()).AsVector(), 1));
    }
    // Steps time and hands the animations' stop messages to the scene until the condition holds.
    bool RunUntil(const std::function<bool()>& fnDone, long long llMaxMs = 2000)
    {
        // The condition is tested before the first step, so one that already holds costs no time.
        // With the default limit there are at most 40 steps of 50 ms, and the state after the last
        // step is still tested before giving up.
        for (long long llDone = 0; !fnDone(); llDone += 50) {
            if (llDone >= llMaxMs)
                return false;
            // Time goes first, then delivery: an animation that ends in this step posts its stop,
            // and the scene reacts to it in the same round. Without the delivery the scene would
            // stay in its current phase.
            Step(50);
            m_window.Deliver(*m_upScene);
        }
        return true;
    }
    // The condition never holds, so the full time passes and the false result is ignored. Time
    // moves in whole steps of 50 ms, so 200 makes four steps and 75 would make two.
    void Run(long long ms) { RunUntil([] { return false; }, ms); }
    std::shared_ptr<libzarn::IDisplayObject> Object(const std::string& strId)
    {
        return m_spStage->GetDisplayObjectPtr("ai" + strId);
    }
    // An empty name asks for the root "ai" itself. An object that is not on the stage counts as
    // not shown, so a negative check also passes for a misspelt name.
    bool Shown(const std::string& strId)
    {
        const auto spObject = Object(strId);
        return spObject && spObject->GetVisible();
    }
    // Unlike Shown, this does not guard against a missing object. The name must belong to an
    // object that has an animation, as the result is used at once.
    bool Playing(const std::string& strId) { return bigallin::AnimationOf(Object(strId).get())->IsPlaying(); }
    // Gives the sound ids in the order they were requested and checks on the way that each one
    // came from the configured feature.
    std::vector<std::string> Sounds() const
    {
        std::vector<std::string> vec;
        for (const auto& sound : m_sounds.FeatureSounds()) {
            EXPECT_EQ(sound.strFeature, "vortan20");
            vec.emplace_back(sound.strSoundId.c_str());
        }
        return vec;
    }
    size_t Posted(int nId) { return m_window.Payloads(nId).size(); }
    const Seat& RealSeat(int n) const { return *m_upTable->m_vecSeats[static_cast<size_t>(n)]; }
    const Seat& Copy(int n) const { return *m_upTable->m_vecCopies[static_cast<size_t>(n)]; }

    ktvpokertest::CFakePokerSoundsManager m_sounds;
    // Declared after m_sounds because it refers to it. Members are destroyed in reverse order, so
    // the scope ends while the fake manager still exists.
    ktvpokertest::CScopedPokerSounds m_scopedSounds{m_sounds};
    std::shared_ptr<libzarn::IDisplayObject> m_spRoot;
    std::unique_ptr<CAllInTable> m_upTable;
    std::unique_ptr<Scene> m_upScene;
};

TEST_F(Vortan20BigAllInPreFlopSceneTest, TwoPlayersAreHighlightedInSeatOrderAndTheWinnersFlareEndsTheScene)
{
    Make({POKER_TABLE_PLAYER_STATUS_IN_PLAY, POKER_TABLE_PLAYER_STATUS_FOLDED, POKER_TABLE_PLAYER_STATUS_ALL_IN});
    // The real seats are shown by hand first. Otherwise the checks that seats 0 and 2 are hidden
    // and seat 1 is not would say nothing about what Show did.
    for (int n = 0; n < 3; ++n)
        m_upTable->m_vecSeats[static_cast<size_t>(n)]->Show(true);
    ASSERT_TRUE(m_upScene->Show(true));
    EXPECT_EQ(m_upScene->GetParicipatedPlayersIndexesList(), (std::vector<int32_t>{0, 2}));
    EXPECT_EQ(Posted(Scene::ZRM_KTVPOKERLIB_VORTAN20_ALL_IN_SCENE_STARTED), 1u);
    EXPECT_TRUE(Shown("") && Shown("AnimationDimIn") && Playing("AnimationDimIn") && Playing("AnimationLogoIn"));
    EXPECT_FALSE(RealSeat(0).GetVisible() || RealSeat(2).GetVisible()) << "the players in the hand leave their seats";
    EXPECT_TRUE(RealSeat(1).GetVisible()) << "a folded player keeps its seat";
    EXPECT_TRUE(Copy(0).GetVisible() && Copy(2).GetVisible());
    // The logo's holder sits at the stage's centre with its offset; the highlights lie over the copies' avatars.
    EXPECT_EQ(m_spRoot->GetChildAt(3)->GetPos().x, 510);
    // The configured offset is [10, -20], so a position of 510, 280 means a stage centre of 500,
    // 300.
    EXPECT_EQ(m_spRoot->GetChildAt(3)->GetPos().y, 280);
    libzarn::TRect<int> rcAvatar;
    // The bounds are taken relative to the root, which is the parent of the highlight and glow
    // containers, so they can be compared directly with the containers' own positions.
    Copy(2).GetAvatarDisplayObj()->GetBounds(m_spRoot.get(), rcAvatar);
    EXPECT_EQ(Object("PlayerQuickHighlightContainer2")->GetPos().x, rcAvatar.left + (rcAvatar.right - rcAvatar.left) / 2);
    EXPECT_EQ(Object("PlayerGlowContainer2")->GetPos().y, rcAvatar.top + (rcAvatar.bottom - rcAvatar.top) / 2);

    ASSERT_TRUE(RunUntil([&] { return Shown("PlayerQuickHighlightContainer0"); })) << "the logo's end highlights seat 0";
    EXPECT_FALSE(Shown("PlayerQuickHighlightContainer1"));
    ASSERT_TRUE(RunUntil([&] { return Shown("PlayerQuickHighlightContainer2"); })) << "then seat 2, skipping seat 1";
    EXPECT_FALSE(Shown("PlayerQuickHighlightContainer0"));
    // After the last highlight the half dim and the logo's exit start together, and the two entry
    // animations are hidden by then.
    ASSERT_TRUE(RunUntil([&] { return Shown("AnimationDimHalfOut"); }));
    EXPECT_FALSE(Shown("AnimationDimIn") || Shown("AnimationLogoIn"));
    EXPECT_TRUE(Shown("AnimationLogoOut"));
    ASSERT_TRUE(RunUntil([&] { return Shown("PlayerGlowContainer0") && Shown("PlayerGlowContainer2"); }))
        << "the half dim's end starts the glows";
    EXPECT_FALSE(Shown("PlayerGlowContainer1"));
    EXPECT_FALSE(Shown("AnimationLogoOut"));

    // Seat 2 wins; both layers of both glows are before their stop frames and run on to them.
    Run(200);
    // Both records carry the same pots, with seat 2 as the winner. That makes seat 2 flare and
    // seat 0 fade, although seat 0 has winner data too.
    Winnings(2, "[[[2,300]]]");
    Winnings(0, "[[[2,300]]]");
    // The glows are about 200 ms into their loop here, so the first layer still has roughly 300 ms
    // to its stop frame at 500 and the second roughly 500 ms to the one at 700.
    m_upScene->StartFinishingWinnerScenario();
    ASSERT_TRUE(RunUntil([&] {
        return Shown("PlayerGlowStoppingContainer0") && Shown("PlayerWinnerGlowStoppingContainer2");
    }));
    EXPECT_FALSE(Shown("PlayerWinnerGlowStoppingContainer0") || Shown("PlayerGlowStoppingContainer2"));
    EXPECT_TRUE(m_upScene->GetVisible());
    ASSERT_TRUE(RunUntil([&] { return !m_upScene->GetVisible(); })) << "the winner's flare and the dim-out end it";
    EXPECT_EQ(Posted(Scene::ZRM_KTVPOKERLIB_VORTAN20_ALL_IN_SCENE_FINISHED), 1u);
    EXPECT_FALSE(Shown(""));
    // The participants are forgotten at the end, so a later run has to collect them again.
    EXPECT_TRUE(m_upScene->GetParicipatedPlayersIndexesList().empty());
    EXPECT_TRUE(RealSeat(0).GetVisible() && RealSeat(2).GetVisible()) << "the real seats come back";
    EXPECT_FALSE(Copy(0).GetVisible() || Copy(2).GetVisible());
    EXPECT_EQ(Sounds(), (std::vector<std::string>{"down", "h1", "h2", "up", "begins", "finished"}));
}

TEST_F(Vortan20BigAllInPreFlopSceneTest, OnePlayerGoesFromItsHighlightStraightToTheHalfDim)
{
    // Only client seat 1 takes part. It plays "h1", so the highlight sounds follow the order of
    // the highlights and not the seat number.
    Make({POKER_TABLE_PLAYER_STATUS_FOLDED, POKER_TABLE_PLAYER_STATUS_ALL_IN, POKER_TABLE_PLAYER_STATUS_NO_PLAYER});
    ASSERT_TRUE(m_upScene->Show(true));
    EXPECT_EQ(m_upScene->GetParicipatedPlayersIndexesList(), (std::vector<int32_t>{1}));
    ASSERT_TRUE(RunUntil([&] { return Shown("AnimationDimHalfOut"); }));
    // "begins" is still missing when the half dim appears. It belongs to a later step of the run.
    EXPECT_EQ(Sounds(), (std::vector<std::string>{"down", "h1", "up"}));
}

TEST_F(Vortan20BigAllInPreFlopSceneTest, LayersPastTheirStopFramesPlayOnOnceAndTheDimOutStartsAtOnce)
{
    Make({POKER_TABLE_PLAYER_STATUS_ALL_IN, POKER_TABLE_PLAYER_STATUS_ALL_IN});
    ASSERT_TRUE(m_upScene->Show(true));
    ASSERT_TRUE(RunUntil([&] { return Shown("PlayerGlowContainer1"); }));
    // After 800 ms both layers are past their stop frames at 500 and 700 but still inside the
    // first 1000 ms loop, so neither can stop on its frame without going round again.
    Run(800);
    Winnings(1, "[[[1,300]]]");
    m_upScene->StartFinishingWinnerScenario();
    const auto* pSet = m_upScene->GetCurrentSet();
    // The endless repeat of 0 has become 1. The layers keep playing from where they are and finish
    // at 1000 ms, instead of being cut off or looping on.
    for (libzarn::IAnimation* pLayer : pSet->glows[1].animations) {
        EXPECT_EQ(pLayer->GetRepeat(), 1);
        EXPECT_TRUE(pLayer->IsPlaying());
    }
    // No time has passed since the call, so the dim-out was started by
    // StartFinishingWinnerScenario itself and not by a stop message.
    EXPECT_TRUE(Shown("AnimationDimFullOut") && Playing("AnimationDimFullOut"));
    EXPECT_FALSE(Shown("AnimationDimHalfOut"));
    // About 200 ms of the glow loop and 100 ms of dim-out are left, so 500 ms is ample. A layer
    // that went on looping would be noticed here only if the scene waited for it.
    ASSERT_TRUE(RunUntil([&] { return !m_upScene->GetVisible(); }, 500));
    EXPECT_FALSE(Shown("PlayerWinnerGlowStoppingContainer1") || Shown("PlayerGlowStoppingContainer0"));
}

TEST_F(Vortan20BigAllInPreFlopSceneTest, LosersGlowsFadeAndTheSceneWaitsForTheTable)
{
    Make({POKER_TABLE_PLAYER_STATUS_ALL_IN, POKER_TABLE_PLAYER_STATUS_ALL_IN});
    ASSERT_TRUE(m_upScene->Show(true));
    ASSERT_TRUE(RunUntil([&] { return Shown("PlayerGlowContainer0"); }));
    // The pot goes to seat 5, which is outside the table's three seats, so both players are
    // treated as losers.
    Winnings(0, "[[[5,300]]]");
    m_upScene->StartFinishingWinnerScenario();
    ASSERT_TRUE(RunUntil([&] { return Shown("PlayerGlowStoppingContainer0") && Shown("PlayerGlowStoppingContainer1"); }));
    // The fades last 100 ms, so they are long over after this wait. The scene staying visible
    // shows that losers' fades alone do not end it.
    Run(1000);
    EXPECT_TRUE(m_upScene->GetVisible()) << "no winner at the table: the table's update ends the scene";
    m_upScene->StartDisappearingScenario();
    EXPECT_TRUE(Playing("AnimationDimFullOut"));
    // The second call arrives while the dim-out is already playing. The scene must still end in
    // time and post its finished message just once.
    m_upScene->StartDisappearingScenario();
    ASSERT_TRUE(RunUntil([&] { return !m_upScene->GetVisible(); }, 500));
    EXPECT_EQ(Posted(Scene::ZRM_KTVPOKERLIB_VORTAN20_ALL_IN_SCENE_FINISHED), 1u);
}

TEST_F(Vortan20BigAllInPreFlopSceneTest, ALayerWithoutAStopFrameStopsWhereItIs)
{
    // Replaces the block before Make, since Create is what reads it. With a single stop frame,
    // layer 0 stops at 500 and layer 1 has no frame of its own.
    m_definitions.SetParameter("aiConfig", Json(R"({"playerGlowAnimationFadeInStopFrames": [500]})"));
    Make({POKER_TABLE_PLAYER_STATUS_ALL_IN});
    ASSERT_TRUE(m_upScene->Show(true));
    ASSERT_TRUE(RunUntil([&] { return Shown("PlayerGlowContainer0"); }));
    Run(200);
    m_upScene->StartFinishingWinnerScenario();
    const auto* pSet = m_upScene->GetCurrentSet();
    // One step is enough to deliver the stop of the second layer. The first layer is then at about
    // 250 ms, well before its frame at 500.
    Run(50);
    EXPECT_TRUE(pSet->glowStops[0].layers[1]->GetVisible()) << "the second layer stopped at once";
    EXPECT_FALSE(pSet->glowStops[0].layers[0]->GetVisible()) << "the first runs on to its stop frame";
    // Some 250 ms remain until frame 500, so the limit of 600 ms leaves room for the 50 ms steps.
    ASSERT_TRUE(RunUntil([&] { return pSet->glowStops[0].layers[0]->GetVisible(); }, 600));
}

TEST_F(Vortan20BigAllInPreFlopSceneTest, NobodyInPlayStartsNoScene)
{
    Make({POKER_TABLE_PLAYER_STATUS_FOLDED, POKER_TABLE_PLAYER_STATUS_SITTING_OUT});
    // Seat 0 is made visible so that the check below can tell whether the refused start left the
    // real seats alone.
    m_upTable->m_vecSeats[0]->Show(true);
    EXPECT_FALSE(m_upScene->Show(true));
    EXPECT_FALSE(m_upScene->GetVisible());
    EXPECT_FALSE(Shown(""));
    EXPECT_EQ(Posted(Scene::ZRM_KTVPOKERLIB_VORTAN20_ALL_IN_SCENE_STARTED), 0u);
    EXPECT_TRUE(RealSeat(0).GetVisible());
    EXPECT_TRUE(Sounds().empty());
}

TEST_F(Vortan20BigAllInPreFlopSceneTest, CreateNeedsAContainerOnAStageWhoseTagNamesABlock)
{
    libzarn::CDisplayObjectsCreator* pCreator = libzarn::CBoss::GetInstance()->GetDisplayObjectsCreator();
    struct Case {
        // "staged" says whether the container is put on the stage before Create, and "created" is
        // the expected answer. Only the first case meets every condition; the others each break
        // one: the stage, the id, the tag or the block it names.
        const char* tree;
        bool staged;
        bool created;
    };
    const Case cases[] = {
        {R"({"type": "group", "id": "x", "tag": {"configurationId": "aiConfig"}})", true, true},
        {R"({"type": "group", "id": "x", "tag": {"configurationId": "aiConfig"}})", false, false},
        {R"({"type": "group", "tag": {"configurationId": "aiConfig"}})", true, false},
        {R"({"type": "group", "id": "x"})", true, false},
        {R"({"type": "group", "id": "x", "tag": {"configurationId": "missing"}})", true, false},
        {R"({"type": "group", "id": "x", "tag": {"configurationId": ""}})", true, false},
    };
    for (const Case& c : cases) {
        auto spContainer = pCreator->CreateDisplayObjectFromDefWithChildren(Json(c.tree));
        if (c.staged)
            m_spStage->AddChild(spContainer, false);
        Scene scene(m_upTable.get());
        EXPECT_EQ(scene.Create(spContainer, &m_definitions), c.created) << c.tree << " " << c.staged;
        // Missing definitions are refused in every case, even for the container that was accepted
        // on the line before.
        EXPECT_FALSE(scene.Create(spContainer, nullptr));
        if (c.staged)
            spContainer->RemoveFromParent(false);
    }
    Scene scene(m_upTable.get());
    // The same scene object goes through a refused Create and a refused Show and is then created
    // properly, so a failed attempt must not leave it unusable.
    EXPECT_FALSE(scene.Create(nullptr, &m_definitions));
    EXPECT_FALSE(scene.Show(true)) << "nothing to show on";
    ASSERT_TRUE(scene.Create(m_spRoot, &m_definitions));
    EXPECT_EQ(scene.GetGlowStopFrames(), (std::vector<int32_t>{500, 700}));
}

TEST_F(Vortan20BigAllInPreFlopSceneTest, AnOrientationChangeResumesTheRunWhereItWas)
{
    Make({POKER_TABLE_PLAYER_STATUS_ALL_IN, POKER_TABLE_PLAYER_STATUS_IN_PLAY});
    ASSERT_TRUE(m_upScene->Show(true));
    ASSERT_TRUE(RunUntil([&] { return Shown("PlayerQuickHighlightContainer0"); }));
    // One step into a highlight of 100 ms: far enough for a frame above 0, but not yet at its end,
    // so the change of orientation hits it in mid-run.
    Run(50);
    libzarn::IAnimation* pHighlight = bigallin::AnimationOf(Object("PlayerQuickHighlightContainer0").get());
    const int nFrame = pHighlight->GetCurrentFrame();
    ASSERT_GT(nFrame, 0);
    // Nothing is stepped between the two orientation calls, so the checks in between see the state
    // in which the scene waits for the new layout.
    m_upScene->OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation(2));
    EXPECT_FALSE(Shown("") || Shown("PlayerQuickHighlightContainer0") || pHighlight->IsPlaying());
    EXPECT_FALSE(Copy(0).GetVisible()) << "the copies wait hidden";
    m_upScene->OnOrientationChanged(libzarn::IDevice::eDeviceOrientation(2), m_spStage.get());
    EXPECT_TRUE(Shown("") && Shown("PlayerQuickHighlightContainer0") && pHighlight->IsPlaying());
    // The same frame as before means that the highlight was resumed. A restart would put it back
    // to 0.
    EXPECT_EQ(pHighlight->GetCurrentFrame(), nFrame);
    EXPECT_TRUE(Copy(0).GetVisible() && Copy(1).GetVisible());
    EXPECT_FALSE(RealSeat(0).GetVisible());
    EXPECT_EQ(m_upScene->GetParicipatedPlayersIndexesList(), (std::vector<int32_t>{0, 1}));
    // The stop the reset posted is stale: the run goes on to seat 1's highlight, not past it.
    ASSERT_TRUE(RunUntil([&] { return Shown("PlayerQuickHighlightContainer1"); }));
    // The players sit at 0 and 1, so seat number and place in the participants list are the same
    // here.
    EXPECT_EQ(m_upScene->GetHighlightIndex(), 1);
    EXPECT_FALSE(Shown("AnimationDimHalfOut"));
}

TEST_F(Vortan20BigAllInPreFlopSceneTest, TheHandsEndRestoresTheRealTableAtOnce)
{
    Make({POKER_TABLE_PLAYER_STATUS_ALL_IN, POKER_TABLE_PLAYER_STATUS_ALL_IN});
    ASSERT_TRUE(m_upScene->Show(true));
    // The logo takes 100 ms, so after 150 ms the run has moved on to the first highlight and is
    // interrupted there.
    Run(150);
    ASSERT_TRUE(m_upScene->Show(false));
    EXPECT_FALSE(Shown("") || Shown("AnimationDimIn") || Shown("PlayerQuickHighlightContainer0"));
    EXPECT_TRUE(RealSeat(0).GetVisible() && RealSeat(1).GetVisible());
    // The first call ended a running scene and returned true. With nothing left to end the answer
    // is false, and the single finished message below shows that no second one is posted.
    EXPECT_FALSE(m_upScene->Show(false));
    // Delivers the stop messages left over from the reset. If the scene took them for real ends,
    // it would start its next phase.
    Run(500);
    EXPECT_FALSE(m_upScene->GetVisible()) << "the stops of the reset start nothing";
    EXPECT_EQ(Posted(Scene::ZRM_KTVPOKERLIB_VORTAN20_ALL_IN_SCENE_FINISHED), 1u);
}

} // namespace

} // namespace vortan20allintest
