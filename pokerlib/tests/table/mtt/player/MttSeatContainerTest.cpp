// The tournament seat: its knockout badge from bounty records, the bounty container mirrored for avatars on the
// right, and the level change at the end of an elimination sequence with the real level Spines.

#include <gtest/gtest.h>

#include "framework/displayobj/animations/IAnimation.h"
#include "pokerlib/table/module/TableModuleMessageIds.h"
#include "pokerlib/table/mtt/player/CPlayerJPPKOBountyBadge.h"
#include "pokerlib/tests/support/CFakeTextureServices.h"
#include "pokerlib/tests/table/mtt/support/CJpPkoTableFixture.h"
#include "pokerlib/tests/table/mtt/support/JpPkoLevelAnimations.h"

namespace ktvpokertest {
namespace {

using ktvpokerlib::ZRM_KTVPOKERLIB_JPPKO_ELIMINATION_FINISHED;

// Sends the seat its messages directly, without a scenario or an engine, so each test controls
// exactly which winner vector arrives and when the animations advance.
class MttSeatContainerTest : public CJpPkoTableFixture {
protected:
    // Delivers the message that normally closes an elimination sequence, with the winner vector as
    // its payload.
    int Finished(MttSeat& seat, const char* winners)
    {
        return seat.OnMessage(m_spStage.get(), ZRM_KTVPOKERLIB_JPPKO_ELIMINATION_FINISHED, Json(winners));
    }
    void RunLevelAnimations(MttSeat& seat) { RunLevelAnimationsToTheirEnds(seat); }
};

// The badge is made on demand: an empty record leaves it null, and the first record with content
// creates it on the seat's existing container instead of a new object.
TEST_F(MttSeatContainerTest, FirstNonEmptyRecordMakesTheBadge)
{
    auto seat = MakeMttSeat(0);
    seat->SetJPPKOBountyData(Json("{}"));
    EXPECT_EQ(seat->GetJPPKOBountyBadge(), nullptr);
    seat->SetJPPKOBountyData(Bounty(2));
    ASSERT_NE(seat->GetJPPKOBountyBadge(), nullptr);
    EXPECT_TRUE(seat->GetJPPKOBountyBadge()->GetVisible());
    EXPECT_EQ(seat->GetPlayerJPPKOBountyLevel(), 2);
    EXPECT_EQ(seat->GetJPPKOBountyBadge()->GetCurrentSet()->spRoot, seat->GetJpPkoBountyContainerObj());
}

// The first entry with the seat's alias decides. In the third case that entry has the seat's
// present level 1, so nothing changes and the level 3 entry behind it is not used.
TEST_F(MttSeatContainerTest, WinnerRecordsChangeOnlyTheSeatOfTheirAlias)
{
    struct Case {
        const char* name;
        const char* winners;
        int level;
        bool animating;
    } cases[] = {
        {"other alias", R"([{"alias": "bob", "mpko": {"level": 3}}])", 1, false},
        {"no mpko", R"([{"alias": "ann"}])", 1, false},
        {"equal level ends the search", R"([{"alias": "ann", "mpko": {"level": 1, "avg": 5}},
                                           {"alias": "ann", "mpko": {"level": 3}}])", 1, false},
        {"higher level", R"([{"alias": "bob", "mpko": {"level": 2}}, {"alias": "ann", "mpko": {"level": 3}}])", 3, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Drops the seat of the previous case, so each case starts with a new seat at level 1.
        m_jpPkoTable.m_vecSeats.clear();
        auto seat = MakeMttSeat(0, "ann");
        seat->SetJPPKOBountyData(Bounty(1));
        Finished(*seat, c.winners);
        // The new level can be read at once, while the animation towards it is still playing.
        EXPECT_EQ(seat->GetPlayerJPPKOBountyLevel(), c.level);
        const auto* set = seat->GetMttObjects();
        EXPECT_EQ(set->m_spLevelUpAnimation->IsPlaying(), c.animating);
        // The eliminated group and the bounty container take turns: during the change the group is
        // shown, otherwise the container.
        EXPECT_EQ(set->m_spEliminatedGroup->GetVisible(), c.animating);
        EXPECT_EQ(set->m_spJpPkoBountyContainer->GetVisible(), !c.animating);
    }
}

TEST_F(MttSeatContainerTest, EmptySeatIgnoresTheWholeVector)
{
    // With a null name MakeMttSeat() seats no player, so there is no one a winner record could
    // belong to, and the level set directly on the seat stays 1.
    auto seat = MakeMttSeat(0, nullptr);
    seat->SetJPPKOBountyData(Bounty(1));
    Finished(*seat, R"([{"alias": "", "mpko": {"level": 3}}])");
    EXPECT_EQ(seat->GetPlayerJPPKOBountyLevel(), 1);
}

TEST_F(MttSeatContainerTest, LevelUpEndsWithTheNewBadgeAndAvatar)
{
    // The avatar text is spliced into the winner record behind "mpko". An avatar of 0 and a
    // missing one must behave alike and request no picture.
    struct Case {
        const char* avatar;
        int requested;  // the avatar asked for at the end, 0 for none
    } cases[] = {{R"(, "avatar": 7)", 7}, {R"(, "avatar": 0)", 0}, {"", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.avatar);
        // Made anew for each case and before the seat, so the requests of one case do not count in
        // the next.
        CFakeTextureServices textures;
        m_jpPkoTable.m_vecSeats.clear();
        auto seat = MakeMttSeat(0, "ann");
        seat->SetJPPKOBountyData(Bounty(1));
        Finished(*seat, (std::string(R"([{"alias": "ann", "mpko": {"level": 2, "avg": 40})") + c.avatar + "}]").c_str());
        const auto* set = seat->GetMttObjects();
        // The level-up id is built from the new level and the level-down id from the old one, so
        // going from 1 to 2 plays avatar_level_up_2 and avatar_level_down_1 together.
        EXPECT_EQ(set->m_spLevelUpAnimation->GetCurrentAnimationId(), "avatar_level_up_2");
        EXPECT_EQ(set->m_spLevelDownAnimation->GetCurrentAnimationId(), "avatar_level_down_1");
        EXPECT_EQ(seat->GetRunningLevelAnimations(), 2);
        // Taken after the animations have started, so the later comparison counts only requests
        // made while they run or at their end.
        const int requestsBefore = textures.Requests();
        RunLevelAnimations(*seat);
        EXPECT_EQ(seat->GetRunningLevelAnimations(), 0);
        EXPECT_TRUE(set->m_spJpPkoBountyContainer->GetVisible());
        EXPECT_FALSE(set->m_spEliminatedGroup->GetVisible());
        EXPECT_FALSE(set->m_spLevelUpAnimation->GetVisible());
        EXPECT_EQ(textures.Requests() > requestsBefore, c.requested != 0);
        if (c.requested != 0) {
            EXPECT_EQ(textures.Waiting(c.requested).size(), 1u);
        }
        // The badge now has the second colour of the configuration, the one for level 2.
        EXPECT_EQ(set->m_spJpPkoBountyContainer->GetChildAt(0)->GetColor().m_uARGB, 4278255360u);
    }
}

TEST_F(MttSeatContainerTest, LevelChangeWithoutPlayableAnimationsEndsAtOnce)
{
    CFakeTextureServices textures;
    // The false puts plain layouts where the Spines would be. With nothing to play there is no end
    // to wait for, so container, group and avatar request must be settled when Finished() returns.
    auto seat = MakeMttSeat(0, "ann", false);
    seat->SetJPPKOBountyData(Bounty(1));
    Finished(*seat, R"([{"alias": "ann", "mpko": {"level": 3}, "avatar": 5}])");
    const auto* set = seat->GetMttObjects();
    EXPECT_TRUE(set->m_spJpPkoBountyContainer->GetVisible());
    EXPECT_FALSE(set->m_spEliminatedGroup->GetVisible());
    EXPECT_EQ(textures.Waiting(5).size(), 1u);
}

TEST_F(MttSeatContainerTest, UnknownLevelUpIdEndsWhenTheLevelDownEnds)
{
    auto seat = MakeMttSeat(0, "ann");
    seat->SetJPPKOBountyData(Bounty(1));
    // The skeleton has no level 9: only the level-down animation plays, and its end finishes the change.
    Finished(*seat, R"([{"alias": "ann", "mpko": {"level": 9}}])");
    // One instead of two: the count covers only animations that really started, otherwise the
    // change would wait for an end that never comes.
    EXPECT_EQ(seat->GetRunningLevelAnimations(), 1);
    RunLevelAnimations(*seat);
    EXPECT_TRUE(seat->GetMttObjects()->m_spJpPkoBountyContainer->GetVisible());
    EXPECT_FALSE(seat->GetMttObjects()->m_spEliminatedGroup->GetVisible());
}

TEST_F(MttSeatContainerTest, BountyContainerIsMirroredForAvatarsOnTheRight)
{
    auto seat = MakeMttSeat(0, "ann");
    const auto plate = seat->GetPlateImageObj();
    // The mirrored position depends on the plate's width, so the width is set before the seat is
    // configured.
    plate->SetWidth(300);
    ASSERT_TRUE(seat->Configure(6, Json(R"({"avatar_align": "right"})")));
    seat->ConfigureDisplayObjects();
    const auto container = seat->GetJpPkoBountyContainerObj();
    // The container stands at 40 with anchor 0.2, so the mirror on a plate of 300 is 300 - 40 =
    // 260 with anchor 1 - 0.2 = 0.8.
    EXPECT_EQ(container->GetPosX(), 260);
    EXPECT_FLOAT_EQ(container->GetAnchorPoint().x, 0.8f);
    // Going back to the left must give exactly 40 and 0.2 again, so repeated configuration may not
    // add up shifts.
    ASSERT_TRUE(seat->Configure(6, Json(R"({"avatar_align": "left"})")));
    seat->ConfigureDisplayObjects();
    EXPECT_EQ(container->GetPosX(), 40);
    EXPECT_FLOAT_EQ(container->GetAnchorPoint().x, 0.2f);
}

TEST_F(MttSeatContainerTest, HidingTheSeatDuringALevelUpRestoresTheBountyContainer)
{
    auto seat = MakeMttSeat(0, "ann");
    seat->SetJPPKOBountyData(Bounty(1));
    seat->Show(true);
    Finished(*seat, R"([{"alias": "ann", "mpko": {"level": 2}}])");
    // Makes sure that the level change is under way; otherwise the checks after hiding would pass
    // without proving anything.
    ASSERT_FALSE(seat->GetMttObjects()->m_spJpPkoBountyContainer->GetVisible());
    seat->Show(false);
    const auto* set = seat->GetMttObjects();
    EXPECT_TRUE(set->m_spJpPkoBountyContainer->GetVisible());
    EXPECT_FALSE(set->m_spLevelUpAnimation->IsPlaying());
    EXPECT_FALSE(set->m_spEliminatedGroup->GetVisible());
}

TEST_F(MttSeatContainerTest, OrientationChangeResumesTheLevelAnimationsAtTheirFrames)
{
    auto seat = MakeMttSeat(0, "ann");
    seat->SetJPPKOBountyData(Bounty(1));
    Finished(*seat, R"([{"alias": "ann", "mpko": {"level": 2}}])");
    const auto* set = seat->GetMttObjects();
    // Moves the animation on before the turn, so that the frame kept across it can be compared
    // afterwards.
    set->m_spLevelUpAnimation->UpdateFrame(200);
    const int frame = set->m_spLevelUpAnimation->GetCurrentFrame();
    seat->OnBeforeOrientationChanged(libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE);
    EXPECT_FALSE(set->m_spLevelUpAnimation->IsPlaying());
    EXPECT_FALSE(set->m_spEliminatedGroup->GetVisible());
    // The stop of the orientation change is no end of the level change.
    seat->OnMessage(set->m_spLevelUpAnimation.get(), libzarn::ZRM_ANIMATION_STOPPED, CKtvVariant());
    // Picks up what OnBeforeOrientationChanged() put aside. Had the stop message above counted as
    // an end, the container would be visible here and no animation would resume.
    seat->OnOrientationChanged(libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE, m_spStage.get());
    EXPECT_TRUE(set->m_spLevelUpAnimation->IsPlaying());
    EXPECT_EQ(set->m_spLevelUpAnimation->GetCurrentFrame(), frame);
    EXPECT_TRUE(set->m_spEliminatedGroup->GetVisible());
    EXPECT_FALSE(set->m_spJpPkoBountyContainer->GetVisible());
}

TEST_F(MttSeatContainerTest, MasksNeedExactlyOneIntegerConversion)
{
    // The level is the one argument a mask receives. A width as in "%05d" is accepted, while a
    // second conversion, another type or no conversion at all is refused, and so is an escaped
    // percent sign next to a valid %d.
    struct Case {
        const char* mask;
        bool kept;
    } cases[] = {{"up_%d", true}, {"up_%s", false}, {"up_%d_%d", false}, {"up_%%%d", false}, {"up", false},
                 {"up_%05d", true}, {"up_%n", false}};
    for (const Case& c : cases) {
        // The patterns are read from entry 1 of the list, so an empty entry 0 goes before it.
        const std::string config = std::string(R"([{}, {"mttJpPkoAnimationAvatarLevelUpdIdMask": ")") + c.mask + "\"}]";
        const auto patterns = MttSeat::ReadMttPatterns(Json(config.c_str()));
        ASSERT_NE(patterns, nullptr);
        EXPECT_EQ(patterns->m_strLevelUpIdMask == c.mask, c.kept) << c.mask;
    }
}

} // namespace
} // namespace ktvpokertest
