// The seat states: every status entered and left (the fadeable group, the avatar's blur or alpha by the setting,
// the status texts and the sit-out icon), overlapping fades, the emptied seat fading out to hidden with one
// announcement, a new player fading in from nothing, and the messages a status change posts, each once.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "framework/displayobj/images/CImage.h"
#include "framework/displayobj/text/CTextField.h"
#include "pokerlib/app/PokerLibMessageIds.h"
#include "pokerlib/table/module/TableModuleMessageIds.h"
#include "pokerlib/tests/table/seats/support/CSeatsStageFixture.h"

namespace {

using namespace ktvpokerlib;

// Drives one seat through its statuses, by SetPlayerState or by player records, and reads the
// result from the seat's display objects and from the messages kept in m_window. Time moves only
// when a test calls Step, so a look can be checked halfway through a fade and again after it. What
// a fade posts at its end reaches the seat only through m_window.Deliver, which lets a test put a
// new status between the end of a fade and its handling.
class SeatStatesTest : public ktvpokertest::CSeatsStageFixture {
protected:
    // A seat with a player in play, its fades finished.
    std::unique_ptr<Seat> SeatInPlay(bool blur)
    {
        // The setting goes in before the seat is made, so the seat sees the same value from its
        // first status on.
        m_table.Set("blurFoldedAvatars", blur);
        auto seat = MakeSeat();
        seat->SetPlayerState(POKER_TABLE_PLAYER_STATUS_IN_PLAY);
        Step(600);
        // Drops what entering play has posted, so the counts in a test cover only its own status
        // changes.
        m_window.Clear();
        return seat;
    }
    static std::shared_ptr<libzarn::CImage> SitOutIcon(const Seat& seat)
    {
        return seat.GetCurrentObjectsSet()->m_spSitOutIcon;
    }
    size_t Posted(int id) { return m_window.Payloads(id).size(); }
};

TEST_F(SeatStatesTest, EveryStatusIsEnteredAndLeftWithItsLook)
{
    // The look expected once the fade into the status has ended. An empty text means that the
    // status shows none.
    struct Case {
        int32_t status;
        bool dimmed;
        const char* text;
        bool sitOutIcon;
    };
    // All-in is the one status here that looks like being in play. Dealt out dims the seat just as
    // folded does, with neither text nor icon.
    const Case cases[] = {
        {POKER_TABLE_PLAYER_STATUS_ALL_IN, false, "", false},
        {POKER_TABLE_PLAYER_STATUS_FOLDED, true, "", false},
        {POKER_TABLE_PLAYER_STATUS_SITTING_OUT, true, "", true},
        {POKER_TABLE_PLAYER_STATUS_SITTING_IN, true, "Sitting in", false},
        {POKER_TABLE_PLAYER_STATUS_WAITING_FOR_BB, true, "Waiting for BB", false},
        {POKER_TABLE_PLAYER_STATUS_DEAL_OUT, true, "", false},
    };
    for (bool blur : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "status " << c.status << (blur ? " blurred" : " faded"));
            // A new seat for each case, because a status can leave its mark: after an unblurred
            // fold the avatar's alpha ends at 1.0, not at the 0.9 the next case expects.
            auto seat = SeatInPlay(blur);
            auto avatar = seat->GetAvatarDisplayObj();
            seat->SetPlayerState(c.status);
            // Stops inside the fade, so a seat that jumped straight to 0.7 would fail the two
            // checks below.
            Step(100);
            if (c.dimmed) {
                EXPECT_GT(FadeableGroup(*seat)->GetAlpha(), 0.7f) << "still fading";
                EXPECT_LT(FadeableGroup(*seat)->GetAlpha(), 1.0f) << "fading";
            }
            // 100 + 150 = 250 ms since the change, by which time the fade has to be over.
            Step(150);
            EXPECT_FLOAT_EQ(FadeableGroup(*seat)->GetAlpha(), c.dimmed ? 0.7f : 1.0f);
            // With the setting on only the blur marks the player; with it off only the alpha does.
            EXPECT_FLOAT_EQ(avatar->GetBlurValue(), c.dimmed && blur ? 15.0f : 0.0f);
            // 0.9 is neither the dimmed 0.5 nor the full 1.0, so it shows that the alpha was left
            // alone. A fold gives 0.9 with blur on and 0.5 with it off.
            EXPECT_FLOAT_EQ(avatar->GetAlpha(), c.dimmed && !blur ? 0.5f : 0.9f);
            EXPECT_EQ(ActionText(*seat)->GetText(), c.text);
            EXPECT_EQ(SitOutIcon(*seat)->GetVisible(), c.sitOutIcon);

            seat->SetPlayerState(POKER_TABLE_PLAYER_STATUS_IN_PLAY);
            Step(250);
            EXPECT_FLOAT_EQ(FadeableGroup(*seat)->GetAlpha(), 1.0f);
            EXPECT_FLOAT_EQ(avatar->GetBlurValue(), 0.0f);
            // Leaving a status that dimmed the alpha takes it to full, not back to its earlier
            // value: 0.9, then 0.5, then 1.0. With blur on it stays at 0.9 throughout.
            EXPECT_FLOAT_EQ(avatar->GetAlpha(), c.dimmed && !blur ? 1.0f : 0.9f);
            EXPECT_EQ(ActionText(*seat)->GetText(), "") << "the status text is cleared on leaving";
            EXPECT_FALSE(SitOutIcon(*seat)->GetVisible());
            m_spStage->RemoveChildren(0, -1, false);
        }
    }
}

TEST_F(SeatStatesTest, FadesThatFollowEachOtherRestartAndEndAtTheLastLook)
{
    auto seat = SeatInPlay(true);
    seat->SetPlayerState(POKER_TABLE_PLAYER_STATUS_FOLDED);
    // Cuts the first fade off at 100 of its 250 ms, so the next status starts from a half-dimmed
    // seat.
    Step(100);
    seat->SetPlayerState(POKER_TABLE_PLAYER_STATUS_SITTING_OUT);
    // Long enough for a whole fade counted from the second status. The values must end at 0.7 and
    // 15, not be dimmed twice.
    Step(300);
    EXPECT_FLOAT_EQ(FadeableGroup(*seat)->GetAlpha(), 0.7f);
    EXPECT_FLOAT_EQ(seat->GetAvatarDisplayObj()->GetBlurValue(), 15.0f);
    EXPECT_TRUE(SitOutIcon(*seat)->GetVisible());
    // Sitting out straight to folded leaves the icon; sitting in hides it.
    seat->SetPlayerState(POKER_TABLE_PLAYER_STATUS_FOLDED);
    Step(300);
    EXPECT_TRUE(SitOutIcon(*seat)->GetVisible());
    EXPECT_FLOAT_EQ(FadeableGroup(*seat)->GetAlpha(), 0.7f);
    seat->SetPlayerState(POKER_TABLE_PLAYER_STATUS_SITTING_IN);
    // Checked without a Step: the icon goes as the status is entered, not at the end of a fade.
    EXPECT_FALSE(SitOutIcon(*seat)->GetVisible());
}

TEST_F(SeatStatesTest, AnEmptiedSeatFadesOutEndsHiddenAndIsAnnouncedOnce)
{
    auto seat = SeatInPlay(true);
    auto root = seat->GetDisplayGroup();
    // The index is the payload of the announcement, so 3 tells this seat from a default of 0.
    seat->SetLocalIndex(3);
    seat->SetPlayerState(POKER_TABLE_PLAYER_STATUS_NO_PLAYER);
    // The announcement is posted by the status change itself, before any time has passed.
    EXPECT_EQ(m_window.Ints(ZRM_KTVPOKERLIB_TABLE_SEAT_EMPTIED), std::vector<int>{3});
    Step(250);
    EXPECT_GT(root->GetAlpha(), 0.0f);
    EXPECT_LT(root->GetAlpha(), 1.0f);
    EXPECT_TRUE(seat->GetVisible());
    // 550 ms in all, past the end of the fade out.
    Step(300);
    EXPECT_FLOAT_EQ(root->GetAlpha(), 0.0f);
    // The finish is applied on the seat's message thread, where the posted end properties arrive.
    m_window.Deliver(*seat);
    EXPECT_FALSE(root->GetVisible());
    EXPECT_FALSE(seat->GetVisible());
    // The seat is already empty, so the same status again must not add a second announcement.
    seat->SetPlayerState(POKER_TABLE_PLAYER_STATUS_NO_PLAYER);
    EXPECT_EQ(Posted(ZRM_KTVPOKERLIB_TABLE_SEAT_EMPTIED), 1u);
}

TEST_F(SeatStatesTest, ANewPlayerFadesTheSeatInFromNothing)
{
    auto seat = SeatInPlay(true);
    auto root = seat->GetDisplayGroup();
    seat->SetPlayerState(POKER_TABLE_PLAYER_STATUS_NO_PLAYER);
    Step(200); // the fade out has not finished
    seat->SetPlayerState(POKER_TABLE_PLAYER_STATUS_IN_PLAY);
    // The fade in starts from zero even though the interrupted fade out had left the seat partly
    // visible.
    EXPECT_FLOAT_EQ(root->GetAlpha(), 0.0f);
    EXPECT_TRUE(root->GetVisible());
    Step(250);
    EXPECT_GT(root->GetAlpha(), 0.0f);
    EXPECT_LT(root->GetAlpha(), 1.0f);
    Step(300);
    EXPECT_FLOAT_EQ(root->GetAlpha(), 1.0f);
    EXPECT_TRUE(seat->GetVisible());
}

TEST_F(SeatStatesTest, AFinishedFadeOutArrivingAfterANewPlayerLeavesTheSeatShown)
{
    auto seat = SeatInPlay(true);
    auto root = seat->GetDisplayGroup();
    seat->SetPlayerState(POKER_TABLE_PLAYER_STATUS_NO_PLAYER);
    Step(600); // the finish is posted, not yet handled
    seat->SetPlayerState(POKER_TABLE_PLAYER_STATUS_IN_PLAY);
    // Hands over the finish of the old fade out while the seat already has a new player. Applying
    // it now would hide an occupied seat.
    m_window.Deliver(*seat);
    EXPECT_TRUE(root->GetVisible());
    EXPECT_TRUE(seat->GetVisible());
    Step(600);
    // The fade in has run out as well, and whatever its end posted must leave the seat shown.
    m_window.Deliver(*seat);
    EXPECT_TRUE(root->GetVisible());
    EXPECT_FLOAT_EQ(root->GetAlpha(), 1.0f);
}

TEST_F(SeatStatesTest, TheHeroSeatPostsEachStateChangeOnceAndIgnoresUnknownStatuses)
{
    auto seat = MakeSeat();
    auto hero = Record(0, POKER_TABLE_PLAYER_STATUS_IN_PLAY, "hero", 5000, 0, true);
    seat->OnPlayerDataChangedNotify(hero);
    EXPECT_EQ(m_window.Payloads(ZRM_KTVPOKERLIB_TABLE_PLAYER_STATE_CHANGED).size(), 1u);
    seat->OnPlayerDataChangedNotify(hero);
    // The same status comes once by a record and once by a direct call, and neither may enter the
    // state again.
    seat->SetPlayerState(POKER_TABLE_PLAYER_STATUS_IN_PLAY);
    // Has to stop the test on failure, since the next line indexes the first payload.
    ASSERT_EQ(Posted(ZRM_KTVPOKERLIB_TABLE_PLAYER_STATE_CHANGED), 1u) << "the same status enters nothing";
    EXPECT_EQ(m_window.Payloads(ZRM_KTVPOKERLIB_TABLE_PLAYER_STATE_CHANGED)[0].AsString(), "seats-instance");
    // Comparing the state object itself shows that a rejected status leaves the current state in
    // place.
    CKtvPokerTablePlayerStateBase* pBefore = seat->GetCurrentState();
    for (int32_t bad : {8, 99, -1}) {
        seat->SetPlayerState(bad);
        EXPECT_EQ(seat->GetCurrentState(), pBefore) << bad;
    }
    EXPECT_EQ(Posted(ZRM_KTVPOKERLIB_TABLE_PLAYER_STATE_CHANGED), 1u);
    // Changes the record in place, so the seat gets the same object again with a new status and
    // has to compare statuses, not pointers.
    Update(*hero, POKER_TABLE_PLAYER_STATUS_FOLDED, "hero", 5000, 0, true);
    seat->OnPlayerDataChangedNotify(hero);
    EXPECT_EQ(Posted(ZRM_KTVPOKERLIB_TABLE_PLAYER_STATE_CHANGED), 2u);
}

TEST_F(SeatStatesTest, TheHeroIsAskedForAttentionOnceEachTimeItStartsSittingOut)
{
    auto heroSeat = MakeSeat(0);
    // Goes through the same statuses as the hero. Both seats post to one window, so a request from
    // this seat would push the count above the expected one.
    auto otherSeat = MakeSeat(1);
    auto hero = Record(0, POKER_TABLE_PLAYER_STATUS_IN_PLAY, "hero", 5000, 0, true);
    auto other = Record(1, POKER_TABLE_PLAYER_STATUS_IN_PLAY, "bob");
    heroSeat->OnPlayerDataChangedNotify(hero);
    otherSeat->OnPlayerDataChangedNotify(other);
    // Only a change into 4 counts. From in play, the first 4 gives 1, the repeated 4 and the 1 add
    // nothing, the second 4 gives 2, and the 3 adds nothing.
    const int32_t statuses[] = {4, 4, 1, 4, 3};
    const size_t expected[] = {1, 1, 1, 2, 2};
    for (size_t i = 0; i < std::size(statuses); ++i) {
        Update(*hero, statuses[i], "hero", 5000, 0, true);
        Update(*other, statuses[i], "bob");
        heroSeat->OnPlayerDataChangedNotify(hero);
        otherSeat->OnPlayerDataChangedNotify(other);
        EXPECT_EQ(Posted(ZRM_KTVPOKERLIB_TABLE_ATTENTION_REQUIRED), expected[i]) << "step " << i;
    }
    EXPECT_EQ(m_window.Payloads(ZRM_KTVPOKERLIB_TABLE_ATTENTION_REQUIRED)[0].AsString(), "seats-instance");
}

} // namespace
