// The levelled seat: a rise of the avatar id within the level range plays the level-up animations of the previous
// level's index (the default level-up animation when the masked one is missing), the eliminated group shows while
// they play and hides when both ended, the level-up sound plays on the hero's seat only, and an empty seat forgets
// its avatar so that the next player's first id plays nothing.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "framework/app/CBoss.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/displayobj/animations/IAnimation.h"
#include "pokerlib/displayobject/platform/CSpineAnimation.h"
#include "pokerlib/table/state/PokerTableStateTypes.h"
#include "pokerlib/table/variants/vortan20/player/CVortan20TablePlayerContainer.h"
#include "pokerlib/tests/support/CFakePokerSoundsManager.h"
#include "pokerlib/tests/table/seats/support/CSeatsStageFixture.h"

namespace {

using ktvpokerlib::CSpineAnimation;
using ktvpokerlib::CVortan20TablePlayerContainer;

// The path climbs three levels from the compiled-in reference directory, so these tests read real
// asset files from disk and depend on that relative layout.
std::string SpineDir()
{
    return std::string(KTV_POKERLIB_REFERENCE_DIR) + "/../../../assets/spine/jppko/";
}

// A test builds a seat with Make and then drives it by hand: avatar ids go in through
// UpdateAvatarIdByPlayerStateValue and stop messages through OnMessage. State kept class-wide by
// the container would carry over to the next test, so it is reset both in SetUp and in TearDown.
class Vortan20TablePlayerContainerTest : public ktvpokertest::CSeatsStageFixture {
protected:
    void SetUp() override
    {
        CSeatsStageFixture::SetUp();
        CVortan20TablePlayerContainer::ResetClassWidePatternsForTests();
        // The definitions in Make name the type "spineanimation". The creator must know that type
        // before Make asks it for the two level-up animations.
        libzarn::CBoss::GetInstance()->GetDisplayObjectsCreator()->Register("spineanimation",
                                                                           CSpineAnimation::CreateWithInit);
    }
    void TearDown() override
    {
        // The seat was built on m_table and on objects of the fixture's stage, so it goes first,
        // before the base class takes those down.
        m_upSeat.reset();
        CVortan20TablePlayerContainer::ResetClassWidePatternsForTests();
        CSeatsStageFixture::TearDown();
    }
    std::string Common(const char* pszLevelMask) const
    {
        // Each pattern is a path of child indices from the seat's root: "0/2/1" is the second
        // child of the third child of the first child. "1", "2" and "3" are the objects that Make
        // appends after the ordinary tree, so the paths and the order of the AddChild calls there
        // must change together.
        const std::string strLandscape = std::string(R"({"childrenPatterns": {
            "fadeableGroup": "0", "playerPlateImage": "0/0", "avatar": "0/1", "playerDataContainer": "0/2",
            "aliasText": "0/2/0", "balanceText": "0/2/1", "actionText": "0/3", "handStrengthText": "0/4",
            "sitoutIndicatorImage": "0/5", "statusIndicatorsContainer": "0/6", "eliminatedGroup": "3",
            "vortan20AvatarLevelUpAnimation": "1", "vortan20LevelUpAnimation": "2"},
            "vortan20AvatarLevelUpAnimationIdMask": "avatar_level_up_%d",
            "vortan20LevelUpAnimationIdMask": ")") + pszLevelMask + R"(",
            "vortan20LevelUpAnimationIdDefault": "JB_pop_up_animation_base"})";
        // The configuration is an array whose second entry is the landscape one. The first entry
        // stays empty, so every pattern used here comes from the second.
        return "[{}, " + strLandscape + "]";
    }
    // A seat whose root holds the two level-up animations and the eliminated group after the ordinary tree.
    CVortan20TablePlayerContainer& Make(const char* pszLevelMask = "JB_pop_up_animation_l%d")
    {
        auto spRoot = AddSeatTree(0);
        auto* pCreator = libzarn::CBoss::GetInstance()->GetDisplayObjectsCreator();
        // This text starts with a quote because it closes the id left open by the callers:
        // "avatarUp or "levelUp is followed by the atlas, the data file and the hidden state. Both
        // animations share the same spine data and differ only in id.
        const std::string strSpine = R"(", "atlas": ")" + SpineDir() + R"(jppko.atlas", "dataFile": ")" + SpineDir() +
                                     R"(jppko.json", "visible": false})";
        spRoot->AddChild(pCreator->CreateDisplayObjectFromDefWithChildren(
                             Json((R"({"type": "spineanimation", "id": "avatarUp)" + strSpine).c_str())),
                         false);
        spRoot->AddChild(pCreator->CreateDisplayObjectFromDefWithChildren(
                             Json((R"({"type": "spineanimation", "id": "levelUp)" + strSpine).c_str())),
                         false);
        spRoot->AddChild(pCreator->CreateDisplayObjectFromDefWithChildren(
                             Json(R"({"type": "group", "id": "eliminated", "visible": false})")),
                         false);
        // The configuration is handed over before Create, since Create has to find the children by
        // the patterns in it. The returned reference is valid until the next Make, Clear or
        // TearDown.
        m_upSeat = std::make_unique<CVortan20TablePlayerContainer>(&m_table);
        m_upSeat->SetCommonConfig(Json(Common(pszLevelMask).c_str()));
        // EXPECT is used because the ASSERT macros return without a value and cannot stand in a
        // function that returns a reference.
        EXPECT_TRUE(m_upSeat->Create(spRoot, &m_definitions));
        m_upSeat->SetLocalIndex(0);
        return *m_upSeat;
    }
    // Lets one test run several cases. The seat is dropped before its display objects, and the
    // stage is emptied so that a lookup by id in the next case cannot find an object of the
    // previous one.
    void Clear()
    {
        m_upSeat.reset();
        while (m_spStage->GetChildrenCount() > 0)
            m_spStage->RemoveChildAt(0, false);
    }
    // This and LevelUp give raw pointers out of the seat's current set, so they must be fetched
    // again after each Make and not kept across Clear.
    CSpineAnimation* AvatarUp() const { return m_upSeat->GetVortanSet()->m_spAvatarLevelUpAnimation.get(); }
    CSpineAnimation* LevelUp() const { return m_upSeat->GetVortanSet()->m_spLevelUpAnimation.get(); }
    // Goes through the stage by id and not through the seat, which checks the group's real
    // visibility independently of the pattern that the seat found it with.
    libzarn::IDisplayObject* Eliminated() const
    {
        return m_spStage->GetDisplayObjectPtr(std::string("eliminated")).get();
    }

    std::unique_ptr<CVortan20TablePlayerContainer> m_upSeat;
};

TEST_F(Vortan20TablePlayerContainerTest, ARiseWithinTheRangePlaysTheAnimationsOfThePreviousLevel)
{
    // The expected names carry the previous id minus the start id 5000: a rise from 5001 to 5003
    // plays index 1, and the size of the jump does not matter. A null name means that the
    // animation must not run.
    struct Case {
        int previous;
        int next;
        const char* avatarAnimation; // nullptr: not started
        const char* levelAnimation;
    };
    const Case cases[] = {
        {5000, 5003, nullptr, "JB_pop_up_animation_base"}, // index 0: neither masked name exists
        {5001, 5003, "avatar_level_up_1", "JB_pop_up_animation_l1"},
        {5002, 5004, "avatar_level_up_2", "JB_pop_up_animation_l2"},
        {5008, 5009, nullptr, nullptr}, // the sensei's id is the top
        {0, 5004, nullptr, nullptr},    // a seat's first id
        {5004, 5002, nullptr, nullptr}, // a fall
        {5003, 5003, nullptr, nullptr}, // the same id again
        {4999, 5001, nullptr, nullptr}, // below the first level
    };
    for (const Case& c : cases) {
        CVortan20TablePlayerContainer& seat = Make();
        ASSERT_NE(AvatarUp(), nullptr);
        ASSERT_NE(LevelUp(), nullptr);
        // The first id given to a fresh seat is only remembered. The seat starts from 0, which
        // lies outside the level range, so nothing may play yet and the next call is the one under
        // test.
        seat.UpdateAvatarIdByPlayerStateValue(c.previous);
        ASSERT_FALSE(AvatarUp()->IsPlaying());
        seat.UpdateAvatarIdByPlayerStateValue(c.next);
        const std::string strWhat = std::to_string(c.previous) + " -> " + std::to_string(c.next);
        // The new id is taken over in every case, also when it falls, repeats or lies outside the
        // range and no animation starts.
        EXPECT_EQ(seat.GetCurrentAvatarId(), c.next) << strWhat;
        EXPECT_EQ(AvatarUp()->IsPlaying(), c.avatarAnimation != nullptr) << strWhat;
        if (c.avatarAnimation) {
            EXPECT_EQ(AvatarUp()->GetCurrentAnimationId(), c.avatarAnimation) << strWhat;
            // The level-up animation takes the place of the ordinary avatar, which is hidden for
            // as long as it plays.
            EXPECT_FALSE(seat.GetAvatarDisplayObj()->GetVisible()) << strWhat;
        }
        EXPECT_EQ(LevelUp()->IsPlaying(), c.levelAnimation != nullptr) << strWhat;
        if (c.levelAnimation) {
            EXPECT_EQ(LevelUp()->GetCurrentAnimationId(), c.levelAnimation) << strWhat;
        }
        // The group depends on whether anything plays and not on both animations: from 5000 to
        // 5003 only the default level animation runs, and the group still shows.
        EXPECT_EQ(Eliminated()->GetVisible(), c.levelAnimation != nullptr) << strWhat;
        Clear();
    }
}

TEST_F(Vortan20TablePlayerContainerTest, AMaskWithAnotherConversionPlaysOnlyTheDefault)
{
    // The level is a single integer. In printf terms "%s" and "%n" would take it as a pointer and
    // "%d%d" would need a second argument, while the mask without a conversion names no existing
    // animation. From 5001 to 5002 the normal mask would give "JB_pop_up_animation_l1", so seeing
    // the default proves that the mask was passed over.
    for (const char* pszMask : {"JB_pop_up_animation_l%s", "JB_pop_up_animation_l%d%d", "JB_pop_up_animation_l", "%n"}) {
        CVortan20TablePlayerContainer& seat = Make(pszMask);
        seat.UpdateAvatarIdByPlayerStateValue(5001);
        seat.UpdateAvatarIdByPlayerStateValue(5002);
        EXPECT_EQ(LevelUp()->GetCurrentAnimationId(), "JB_pop_up_animation_base") << pszMask;
        Clear();
    }
}

TEST_F(Vortan20TablePlayerContainerTest, TheEndOfBothAnimationsHidesThemAndTheEliminatedGroup)
{
    CVortan20TablePlayerContainer& seat = Make();
    seat.UpdateAvatarIdByPlayerStateValue(5001);
    seat.UpdateAvatarIdByPlayerStateValue(5002);
    ASSERT_TRUE(AvatarUp()->IsPlaying());
    ASSERT_TRUE(LevelUp()->IsPlaying());
    // The test stops the animation and then delivers the stop message itself. The result -1 leaves
    // the message open to other receivers even though the seat has acted on it.
    AvatarUp()->Play(false);
    EXPECT_EQ(seat.OnMessage(AvatarUp(), libzarn::ZRM_ANIMATION_STOPPED, CKtvVariant()), -1);
    EXPECT_FALSE(AvatarUp()->GetVisible());
    EXPECT_TRUE(seat.GetAvatarDisplayObj()->GetVisible()) << "the avatar shows again";
    // Here only the avatar animation has ended, so the group has to wait for the level animation.
    // Hiding it at the first stop would cut the second animation's display short.
    EXPECT_TRUE(Eliminated()->GetVisible()) << "the other animation still plays";
    LevelUp()->Play(false);
    EXPECT_EQ(seat.OnMessage(LevelUp(), libzarn::ZRM_ANIMATION_STOPPED, CKtvVariant()), -1);
    EXPECT_FALSE(LevelUp()->GetVisible());
    EXPECT_FALSE(Eliminated()->GetVisible());
}

TEST_F(Vortan20TablePlayerContainerTest, TheSoundPlaysOnTheHerosSeatOnlyWhenAnAnimationStarted)
{
    // The first two rows differ only in the hero flag, which isolates the seat condition. The last
    // two keep the hero but start no animation: one reaches the top id, the other repeats the same
    // id.
    struct Case {
        bool hero;
        int previous;
        int next;
        size_t sounds;
    };
    for (const Case& c : {Case{true, 5001, 5002, 1}, Case{false, 5001, 5002, 0}, Case{true, 5008, 5009, 0},
                          Case{true, 5002, 5002, 0}}) {
        // The fake is created anew in each pass, so its list of sounds starts empty. Clear
        // destroys the seat at the end of the pass while the fake is still alive.
        ktvpokertest::CFakePokerSoundsManager sounds;
        ktvpokertest::CScopedPokerSounds scoped(sounds);
        CVortan20TablePlayerContainer& seat = Make();
        // The hero flag must reach the seat before the ids do, because the sound is decided at the
        // moment of the rise.
        seat.OnPlayerDataChangedNotify(Record(0, ktvpokerlib::POKER_TABLE_PLAYER_STATUS_IN_PLAY, "ann", 5000, 0, c.hero));
        seat.UpdateAvatarIdByPlayerStateValue(c.previous);
        seat.UpdateAvatarIdByPlayerStateValue(c.next);
        const auto vecSounds = sounds.FeatureSounds();
        EXPECT_EQ(vecSounds.size(), c.sounds) << c.hero << " " << c.previous << " -> " << c.next;
        if (!vecSounds.empty()) {
            EXPECT_EQ(vecSounds[0].strFeature, "vortan20");
            EXPECT_EQ(vecSounds[0].strSoundId, "vortanLevelUp");
            EXPECT_FALSE(vecSounds[0].bLoop);
        }
        Clear();
    }
}

TEST_F(Vortan20TablePlayerContainerTest, AnEmptiedSeatForgetsItsAvatarAndHidingStopsTheAnimations)
{
    CVortan20TablePlayerContainer& seat = Make();
    // The seat is shown first so that the later Show(false) is a real change and returns true.
    seat.Show(true);
    seat.UpdateAvatarIdByPlayerStateValue(5001);
    // Emptying the seat sets the remembered id back to 0. Without that, the step from 5001 to 5004
    // would count as a rise within the range and play a level-up for a player who has just sat
    // down.
    seat.SetPlayerState(ktvpokerlib::POKER_TABLE_PLAYER_STATUS_NO_PLAYER);
    EXPECT_EQ(seat.GetCurrentAvatarId(), 0);
    seat.UpdateAvatarIdByPlayerStateValue(5004);
    EXPECT_FALSE(LevelUp()->IsPlaying()) << "the next player's first id";
    // Now the same player goes from 5004 to 5005, which is a genuine rise and gives the hiding
    // below something to stop.
    seat.UpdateAvatarIdByPlayerStateValue(5005);
    ASSERT_TRUE(LevelUp()->IsPlaying());
    // Hiding does the whole clean-up at once, without waiting for stop messages: both animations
    // and the eliminated group must be gone when it returns.
    EXPECT_TRUE(seat.Show(false));
    EXPECT_FALSE(LevelUp()->IsPlaying());
    EXPECT_FALSE(LevelUp()->GetVisible());
    EXPECT_FALSE(AvatarUp()->GetVisible());
    EXPECT_FALSE(Eliminated()->GetVisible());
}

TEST_F(Vortan20TablePlayerContainerTest, TheLevelIdsComeFromTheLandscapeEntryAndDefaultWithoutTwoEntries)
{
    struct Case {
        const char* common;
        int start;
        int sensei;
    };
    // In the first row the start id 100 comes from the second entry, and the sensei id 19 from the
    // first because the second has none. The other rows do not have two entries, so their value 10
    // is ignored and the defaults 5000 and 5009 hold.
    const Case cases[] = {
        {R"([{"vortan20StartAvatarId": 10, "vortan20SenseiAvatarId": 19}, {"vortan20StartAvatarId": 100}])", 100, 19},
        {R"([{"vortan20StartAvatarId": 10}])", 5000, 5009},
        {R"({"vortan20StartAvatarId": 10})", 5000, 5009},
    };
    for (const Case& c : cases) {
        // No Create is needed here: the ids are settled by SetCommonConfig alone.
        CVortan20TablePlayerContainer seat(&m_table);
        seat.SetCommonConfig(Json(c.common));
        EXPECT_EQ(seat.GetStartAvatarId(), c.start) << c.common;
        EXPECT_EQ(seat.GetSenseiAvatarId(), c.sensei) << c.common;
    }
}

} // namespace
