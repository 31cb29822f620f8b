// A seat's bet stack: its layout from the seat and common configurations, the label side, pop and colour by action,
// the street's end (one flight per contributed pot, one chips sound, once per contribution), returned chips,
// winnings, a bet that cannot fly arriving at once and leaving no tower at the seat, and what happens at once when
// chip animations are off, the table skips actions or data is restored.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/displayobj/images/CImage.h"
#include "pokerlib/table/chips/CKtvPokerTableChipStackMainPot.h"
#include "pokerlib/table/chips/CKtvPokerTableChipStackPlayer.h"
#include "pokerlib/tests/support/CFakePokerSoundsManager.h"
#include "pokerlib/tests/table/chips/support/CChipsStageFixture.h"

namespace {

using ktvpokerlib::CKtvPokerTableChipStackPlayer;
using Player = CKtvPokerTableChipStackPlayer;

// Runs one seat stack on the fixture's stage and follows the amounts through it. Apart from the
// seat-count case, the tests get a configured stack from MakeStack, give it a bet with SetValue
// and hand the per-pot contributions or winnings to MoveChipsToPots. What flies is then visible as
// playing transition towers, and what reaches a pot is listed by Arrivals with its potIndex and
// addedValue. Time moves only through Step, so checks made without a Step show what happens at
// once. The stack, the plate helper and the clean-up in the loops share m_spContainer, while
// m_table and m_sounds supply the settings and count the sounds.
class ChipStackPlayerTest : public ktvpokertest::CChipsStageFixture {
protected:
    void SetUp() override
    {
        CChipsStageFixture::SetUp();
        // Animations start switched on, so a case about the path without them has to switch them
        // off itself, as early as that path begins.
        m_table.SetChipAnimations(true);
    }
    // A seat stack at (100, 200), the label at 40 pixels on the given side, returned chips going to (130, 260), and
    // the pots at (500, 300) and (600, 300).
    std::unique_ptr<Player> MakeStack(const char* side = "right", const char* seatExtra = "",
                                      const char* commonExtra = "")
    {
        auto stack = std::make_unique<Player>(&m_table);
        // Each call replaces m_spContainer, so Plate() looks at the newest stack. The loops that
        // call MakeStack again take the old container off the stage at the end of each pass,
        // because the next one is added under the same id.
        m_spContainer = AddStackContainer("seat0PotStack");
        EXPECT_TRUE(stack->Create(m_spContainer, nullptr));
        // The extras are pasted straight behind the last member, so a non-empty one has to begin
        // with a comma, as in the action_colors case.
        const std::string seat = std::string(R"({"chips_pos": [100, 200], "collect_pos": [130, 260], )") +
                                 R"("chips_label_side": ")" + side + "\"" + seatExtra + "}";
        const std::string common = std::string(R"({"chips_label_distance": 40)") + commonExtra + "}";
        // The same JSON is given twice, once for each orientation, since a configuration for one
        // orientation only is not applied. The 6 is the seat count, which can select an entry of
        // the seat configuration.
        stack->Configure({Json(seat.c_str()), Json(seat.c_str())}, {Json(common.c_str()), Json(common.c_str())}, 6);
        // There are just two coordinates, so a contribution at pot index 2 has nowhere to fly.
        stack->SetPotCoordinates({{500, 300}, {600, 300}});
        return stack;
    }
    std::shared_ptr<libzarn::IDisplayObject> Plate() { return m_spContainer->GetChildAt(0); }
    size_t FlyingTowers(Player& stack)
    {
        // The vector also holds towers that are not moving, so its size can be larger than the
        // number of flights; only those that are playing are counted.
        size_t n = 0;
        for (const auto& tower : stack.GetPlayerSet()->m_vecTransitionTowers)
            n += tower->IsPlaying() ? 1 : 0;
        return n;
    }

    ktvpokertest::CChipsTable m_table;
    ktvpokertest::CFakePokerSoundsManager m_sounds;
    // Declared after m_sounds because it is built from it: members are initialised in this order
    // and destroyed in reverse, so the fake is still there when this one goes.
    ktvpokertest::CScopedPokerSounds m_scopedSounds{m_sounds};
    std::shared_ptr<libzarn::IDisplayObject> m_spContainer;
};

TEST_F(ChipStackPlayerTest, ABetShowsBesideTheTowerAndThePlatePops)
{
    for (const char* side : {"left", "right"}) {
        auto stack = MakeStack(side);
        EXPECT_EQ(m_spContainer->GetPos(), libzarn::TPoint<int>(100, 200));
        stack->SetValue(200);
        stack->Show(true);
        const bool left = std::string(side) == "left";
        // The configured distance of 40 changes its sign with the side, and the anchor moves to
        // the plate's edge facing the tower. A longer text therefore widens the plate away from
        // the chips on both sides.
        EXPECT_EQ(Plate()->GetPosX(), left ? -40 : 40) << side;
        EXPECT_FLOAT_EQ(Plate()->GetAnchorPoint().x, left ? 1.0f : 0.0f) << side;
        // The pop begins at half size as soon as the bet is shown, is somewhere between after the
        // first Step and has ended at full size after the next call.
        EXPECT_FLOAT_EQ(Plate()->GetScaleX(), 0.5f) << side;
        Step(100);
        EXPECT_GT(Plate()->GetScaleX(), 0.5f);
        EXPECT_LT(Plate()->GetScaleX(), 1.0f);
        Step(100, 2);
        EXPECT_FLOAT_EQ(Plate()->GetScaleX(), 1.0f) << side;
        EXPECT_EQ(stack->GetRenderer()->GetValue(), 200);
        m_spStage->RemoveChild(m_spContainer, false);
    }
}

TEST_F(ChipStackPlayerTest, WithoutChipAnimationsThePlateDoesNotPop)
{
    m_table.SetChipAnimations(false);
    auto stack = MakeStack();
    stack->SetValue(200);
    // Read without any Step, so a pop that had started would still show a scale below 1.
    EXPECT_FLOAT_EQ(Plate()->GetScaleX(), 1.0f);
    EXPECT_TRUE(Plate()->GetVisible());
}

TEST_F(ChipStackPlayerTest, AStreetsEndFliesEachContributionIntoItsPotOnce)
{
    auto stack = MakeStack();
    stack->SetValue(200);
    // The return value is the total taken from the bet, here 150 + 50 = 200, and not the number of
    // pots.
    EXPECT_EQ(stack->MoveChipsToPots({150, 50}, {}), 200);
    EXPECT_EQ(FlyingTowers(*stack), 2u);
    EXPECT_EQ(m_sounds.ChipsMoves(), 1);
    const auto& towers = stack->GetPlayerSet()->m_vecTransitionTowers;
    EXPECT_EQ(towers[0]->GetValue(), 150);
    EXPECT_EQ(towers[1]->GetValue(), 50);
    CKtvVariant target;
    towers[0]->GetPropertyValue("target_x", target);
    // Flight targets are in the stack's own coordinates: the first pot's x of 500 less the stack's
    // 100 gives 400.
    EXPECT_EQ(target.AsInt(), 400) << "the pot relative to the stack";

    // The same street message again moves nothing a second time.
    EXPECT_EQ(stack->MoveChipsToPots({150, 50}, {}), 0);
    EXPECT_EQ(m_sounds.ChipsMoves(), 1);
    Step(100, 5);
    const auto arrivals = Arrivals();
    ASSERT_EQ(arrivals.size(), 2u);
    int64_t sum = 0;
    // The amounts are added up because both flights land within the same steps and their order
    // does not matter here.
    for (const auto& arrival : arrivals)
        sum += arrival.GetFromMap("addedValue")->AsInt64();
    EXPECT_EQ(sum, 200);
}

TEST_F(ChipStackPlayerTest, EqualBetsOnTwoStreetsBothFly)
{
    auto stack = MakeStack();
    stack->SetValue(100);
    EXPECT_EQ(stack->MoveChipsToPots({100}, {}), 100);
    // The next street's actions carry no contributions; its end carries the same bet again.
    stack->SetValue(0);
    EXPECT_EQ(stack->MoveChipsToPots({0}, {}), 0);
    // A list with a zero and an empty list both count as no contribution. With such updates in
    // between, the equal bet that follows is treated as new, unlike the immediate repeat in the
    // test above.
    EXPECT_EQ(stack->MoveChipsToPots({}, {}), 0);
    stack->SetValue(100);
    EXPECT_EQ(stack->MoveChipsToPots({100}, {}), 100);
    EXPECT_EQ(m_sounds.ChipsMoves(), 2);
    Step(100, 5);
    const auto arrivals = Arrivals();
    ASSERT_EQ(arrivals.size(), 2u);
    EXPECT_EQ(arrivals[0].GetFromMap("addedValue")->AsInt64(), 100);
    EXPECT_EQ(arrivals[1].GetFromMap("addedValue")->AsInt64(), 100);
}

TEST_F(ChipStackPlayerTest, TheNextStreetCompletesFlightsStillInTheAir)
{
    auto stack = MakeStack();
    stack->SetValue(100);
    stack->MoveChipsToPots({100}, {});
    Step(100);
    // The first flight is still under way here. Starting the second has to deliver the first one's
    // 100, or the pot would stay short by that amount.
    stack->SetValue(80);
    stack->MoveChipsToPots({80}, {});
    Step(100, 5);
    const auto arrivals = Arrivals();
    ASSERT_EQ(arrivals.size(), 2u);
    EXPECT_EQ(arrivals[0].GetFromMap("addedValue")->AsInt64(), 100);
    EXPECT_EQ(arrivals[1].GetFromMap("addedValue")->AsInt64(), 80);
    // The table adds each arrival to the pot, which so reaches the sum of both streets.
    ktvpokerlib::CKtvPokerTableChipStackMainPot pot(&m_table);
    // The final value is also the pot's cap, so this part only reveals a missing arrival; one
    // counted twice would be cut to 180. The separate amounts checked above cover that.
    pot.SetFinalValue(180);
    for (const auto& arrival : arrivals)
        pot.AddToValue(arrival.GetFromMap("addedValue")->AsInt64());
    EXPECT_EQ(pot.GetValue(), 180);
}

TEST_F(ChipStackPlayerTest, APotWithoutACoordinateIsCountedWithoutAFlight)
{
    auto stack = MakeStack();
    // Index 0 gives nothing, index 1 flies its 20 to the second coordinate and index 2 has 30 but
    // no coordinate. The return value still counts both, 20 + 30 = 50.
    EXPECT_EQ(stack->MoveChipsToPots({0, 20, 30}, {}), 50);
    EXPECT_EQ(FlyingTowers(*stack), 1u);
    // Both contributions above zero have a tower, though only one of them plays.
    EXPECT_EQ(stack->GetPlayerSet()->m_vecTransitionTowers.size(), 2u);
    EXPECT_EQ(m_sounds.ChipsMoves(), 0) << "the sound goes with the main pot";
    // The pot that gets no flight still receives its amount, at once; the other when its flight lands.
    auto arrivals = Arrivals();
    ASSERT_EQ(arrivals.size(), 1u);
    EXPECT_EQ(arrivals[0].GetFromMap("potIndex")->AsInt(), 2);
    EXPECT_EQ(arrivals[0].GetFromMap("addedValue")->AsInt64(), 30);
    Step(100, 5);
    // Arrivals keeps the earlier entries, so the flight that has now landed is found at index 1.
    arrivals = Arrivals();
    ASSERT_EQ(arrivals.size(), 2u);
    EXPECT_EQ(arrivals[1].GetFromMap("potIndex")->AsInt(), 1);
    EXPECT_EQ(arrivals[1].GetFromMap("addedValue")->AsInt64(), 20);
}

// Without a timeline that animates (a table whose definitions give none), the bet arrives in its pot at once and
// leaves no tower behind at the seat.
TEST_F(ChipStackPlayerTest, ABetThatCannotFlyLeavesNoTowerAtTheSeat)
{
    m_spTimeLines->m_varToPot = Json("[]");
    auto stack = MakeStack();
    stack->SetValue(150);
    EXPECT_EQ(stack->MoveChipsToPots({150}, {}), 150);
    EXPECT_EQ(FlyingTowers(*stack), 0u);
    const auto arrivals = Arrivals();
    ASSERT_EQ(arrivals.size(), 1u);
    EXPECT_EQ(arrivals[0].GetFromMap("addedValue")->AsInt64(), 150);
    // A tower counts as gone when it is hidden or when it has no visible chips; either leaves
    // nothing to see at the seat.
    for (const auto& tower : stack->GetPlayerSet()->m_vecTransitionTowers)
        EXPECT_TRUE(!tower->GetVisible() || tower->GetVisibleChipsCount() == 0)
            << "a tower still stands at the seat with " << tower->GetVisibleChipsCount() << " chips";
}

TEST_F(ChipStackPlayerTest, APartlyReturnedBetCollectsTheRest)
{
    auto stack = MakeStack();
    stack->SetValue(300);
    const int64_t moved = stack->MoveChipsToPots({200}, {});
    // This has to be read before the reset to 0. With 300 bet and 200 contributed, the difference
    // is the 100 that goes back to the player.
    const int64_t before = stack->GetValue();
    stack->SetValue(0);
    ASSERT_GT(before - moved, 0);
    stack->Collect(before - moved);
    EXPECT_EQ(stack->GetRenderer()->GetValue(), -1) << "the 100 scatter towards the seat";
    Step(100, 20);
    const auto& chip = stack->GetRenderer()->GetChips()[0];
    // The collect point relative to the stack is 130 - 100 = 30 and 260 - 200 = 60. The wide
    // tolerances leave room for the scatter of the single chips.
    EXPECT_NEAR(chip->GetPosX(), 30, 38);
    EXPECT_NEAR(chip->GetPosY(), 60, 32);

    m_table.SetChipAnimations(false);
    stack->SetValue(300);
    // Without animations the stack is empty as soon as the call returns, even though only 100 of
    // the 300 shown is named as collected.
    stack->Collect(100);
    EXPECT_EQ(stack->GetValue(), 0);
}

TEST_F(ChipStackPlayerTest, WinningsFlyFromThePots)
{
    auto stack = MakeStack();
    // The second list holds the winnings for each pot: 700 from the first, none from the second.
    // They are kept until GetWinningsFromPots takes them, so that call has to come after this one.
    stack->MoveChipsToPots({}, {700, 0});
    EXPECT_EQ(stack->GetWinningsFromPots(), 700);
    EXPECT_EQ(FlyingTowers(*stack), 1u);
    EXPECT_EQ(m_sounds.ChipsMoves(), 1);
    EXPECT_EQ(stack->GetValue(), 0) << "the chips arrive through the towers";
    EXPECT_EQ(stack->GetWinningsFromPots(), 0) << "the winnings are taken once";
}

TEST_F(ChipStackPlayerTest, WithoutAnimationNothingFliesAndValuesAreSetAtOnce)
{
    // The table sets its pots at once without animations or when it skips actions; while only the stack restores
    // its data the table's pots wait for the chips, which so arrive at once.
    struct SCase {
        bool animations;
        bool skipped;
        bool restoring;
        int64_t arrived;
    } cases[] = {{false, false, false, 0}, {true, true, false, 0}, {true, false, true, 200}};
    for (const SCase& c : cases) {
        m_table.SetChipAnimations(c.animations);
        m_table.m_bSkipped = c.skipped;
        auto stack = MakeStack();
        stack->SetDataRestoringFlag(c.restoring);
        EXPECT_EQ(stack->MoveChipsToPots({150, 50}, {400, 300}), 200);
        EXPECT_EQ(FlyingTowers(*stack), 0u);
        EXPECT_EQ(stack->GetWinningsFromPots(), 700);
        EXPECT_EQ(FlyingTowers(*stack), 0u);
        // With no towers to carry them, the winnings 400 + 300 = 700 become the stack's value
        // directly.
        EXPECT_EQ(stack->GetValue(), 700);
        Step(100, 5);
        int64_t arrived = 0;
        // The arrivals of all passes are added up, so the one case that produces some, 150 + 50
        // while restoring, has to stay last in the table.
        for (const auto& arrival : Arrivals())
            arrived += arrival.GetFromMap("addedValue")->AsInt64();
        EXPECT_EQ(arrived, c.arrived) << c.restoring;
        m_spStage->RemoveChild(m_spContainer, false);
    }
}

TEST_F(ChipStackPlayerTest, AnUpdateThatMovesNothingLeavesTheFlightsInTheAir)
{
    auto stack = MakeStack();
    stack->SetValue(100);
    stack->MoveChipsToPots({100}, {});
    Step(100);
    ASSERT_EQ(FlyingTowers(*stack), 1u);
    // The next player's turn and an action: no contributions.
    EXPECT_EQ(stack->MoveChipsToPots({}, {}), 0);
    EXPECT_EQ(stack->MoveChipsToPots({0}, {}), 0);
    // If updates without contributions were treated like a street's end, the flight would be
    // completed here and its 100 would already have arrived.
    EXPECT_EQ(FlyingTowers(*stack), 1u);
    EXPECT_TRUE(Arrivals().empty()) << "nothing landed yet";
    Step(100, 5);
    const auto arrivals = Arrivals();
    ASSERT_EQ(arrivals.size(), 1u);
    EXPECT_EQ(arrivals[0].GetFromMap("addedValue")->AsInt64(), 100);
}

// The chips in the air and the bet the stack restores both reach the pots, which so add up to the state's.
TEST_F(ChipStackPlayerTest, AStackRestoringItsDataMidFlightLeavesNoPotShort)
{
    struct SCase {
        const char* name;
        bool orientation; // the stack is rebound on the other orientation, else told to restore
    } cases[] = {{"restoring", false}, {"orientation change", true}};
    for (const SCase& c : cases) {
        auto stack = MakeStack();
        // Arrivals carries over from one case to the next, so only the entries added from here on
        // belong to this case.
        const size_t before = Arrivals().size();
        stack->SetValue(100);
        stack->MoveChipsToPots({100}, {});
        Step(100);
        ASSERT_EQ(FlyingTowers(*stack), 1u) << c.name;
        if (c.orientation) {
            // The rebinding alone has to deliver the 100 in the air; no new contribution follows
            // that could complete the flight.
            stack->OnOrientationChanged(static_cast<libzarn::IDevice::eDeviceOrientation>(1), m_spStage.get());
        } else {
            stack->SetDataRestoringFlag(true);
            stack->SetValue(80);
            EXPECT_EQ(stack->MoveChipsToPots({80}, {}), 80) << c.name;
            stack->SetDataRestoringFlag(false);
        }
        int64_t arrived = 0;
        const auto arrivals = Arrivals();
        for (size_t i = before; i < arrivals.size(); ++i)
            arrived += arrivals[i].GetFromMap("addedValue")->AsInt64();
        // There is no Step since the flight was seen in the air. The restoring case delivers 100
        // from that flight and 80 from the restored bet, the orientation change just the 100.
        EXPECT_EQ(arrived, c.orientation ? 100 : 180) << c.name << ": at once";
        m_spStage->RemoveChild(m_spContainer, false);
    }
}

TEST_F(ChipStackPlayerTest, ThePlateIsColouredByTheLastAction)
{
    // The keys are action numbers and the values plain decimal RGB: 65280 is 0x00ff00 for the bet
    // and 16711680 is 0xff0000 for the fold. Full alpha is added when the plate is coloured.
    auto stack = MakeStack("right", "", R"(, "action_colors": {"3": 65280, "0": 16711680})");
    using A = ktvpokerlib::ePokerTableActionType;
    const std::pair<A, uint32_t> colouredOff[] = {{ktvpokerlib::POKER_TABLE_ACTION_BET, 0xff333333},
                                                  {ktvpokerlib::POKER_TABLE_ACTION_CALL, 0xff333333}};
    // Until the table setting is switched on, even the bet keeps the default grey, although it has
    // a colour configured.
    for (const auto& [action, color] : colouredOff) {
        stack->SetAction(action);
        EXPECT_EQ(Plate()->GetColor().m_uARGB, color) << action;
    }
    m_table.Set("coloredBetAmountsLabels", true);
    // The call and no action have no entry in action_colors, so they return to the default grey
    // instead of keeping the colour of the action before.
    const std::pair<A, uint32_t> colouredOn[] = {{ktvpokerlib::POKER_TABLE_ACTION_BET, 0xff00ff00},
                                                 {ktvpokerlib::POKER_TABLE_ACTION_FOLD, 0xffff0000},
                                                 {ktvpokerlib::POKER_TABLE_ACTION_CALL, 0xff333333},
                                                 {ktvpokerlib::POKER_TABLE_ACTION_NONE, 0xff333333}};
    for (const auto& [action, color] : colouredOn) {
        stack->SetAction(action);
        EXPECT_EQ(Plate()->GetColor().m_uARGB, color) << action;
        EXPECT_EQ(stack->GetLastAction(), action);
    }
}

TEST_F(ChipStackPlayerTest, TheSeatCountEntryAndTheHeightLimitAreRead)
{
    auto stack = std::make_unique<Player>(&m_table);
    m_spContainer = AddStackContainer("seat1PotStack");
    ASSERT_TRUE(stack->Create(m_spContainer, nullptr));
    const CKtvVariant seat = Json(R"({"6": {"chips_pos": [11, 22], "collect_pos": [15, 30]}})");
    // Of the three limits only 7 is taken as given; both 0 and 25 end up as 19.
    for (const char* limit : {"0", "25", "7"}) {
        const std::string common = std::string(R"({"chipsTowerHeightLimit": )") + limit + "}";
        stack->Configure({seat, seat}, {Json(common.c_str()), Json(common.c_str())}, 6);
        EXPECT_EQ(stack->GetMaxChipsTowerHeight(), std::string(limit) == "7" ? 7u : 19u) << limit;
    }
    EXPECT_EQ(m_spContainer->GetPos(), libzarn::TPoint<int>(11, 22));
    // The collect point is stored as an offset from the stack: 15 - 11 = 4 and 30 - 22 = 8.
    EXPECT_EQ(stack->GetPlayerConfig()->m_ptCollectOffset, libzarn::TPoint<int>(4, 8));
    // A configuration for one orientation only is not applied.
    stack->Configure({Json(R"({"chips_pos": [1, 1]})")}, {Json("{}")}, 6);
    EXPECT_EQ(m_spContainer->GetPos(), libzarn::TPoint<int>(11, 22));
}

TEST_F(ChipStackPlayerTest, AStatusTextStandsInForTheAmount)
{
    auto stack = MakeStack();
    stack->SetValue(250);
    auto label = std::static_pointer_cast<libzarn::CTextField>(Plate()->GetChildAt(0));
    EXPECT_EQ(std::string(label->GetText().c_str()), "$250");
    stack->SetStatusText("All-in");
    EXPECT_EQ(std::string(label->GetText().c_str()), "All-in");
    // An empty text ends the override, and the amount returns without another SetValue.
    stack->SetStatusText("");
    EXPECT_EQ(std::string(label->GetText().c_str()), "$250");
}

TEST_F(ChipStackPlayerTest, PotCoordinatesAreKeptOnce)
{
    auto stack = MakeStack();
    // MakeStack has already set two coordinates, so this later list is ignored and the size stays
    // 2.
    stack->SetPotCoordinates({{1, 1}});
    EXPECT_EQ(stack->GetPlayerConfig()->m_spPotCoordinates->size(), 2u);
    // An empty list does not count as the first one, so the single coordinate in the next call is
    // the one kept for this orientation, and the list of two after it is ignored.
    stack->SetPotCoordinatesForOrientation(1, {});
    stack->SetPotCoordinatesForOrientation(1, {{9, 9}});
    stack->SetPotCoordinatesForOrientation(1, {{8, 8}, {7, 7}});
    // The other orientation has to become the current one before GetPlayerConfig shows its
    // coordinates.
    stack->OnOrientationChanged(static_cast<libzarn::IDevice::eDeviceOrientation>(1), m_spStage.get());
    ASSERT_NE(stack->GetPlayerConfig()->m_spPotCoordinates, nullptr);
    EXPECT_EQ(stack->GetPlayerConfig()->m_spPotCoordinates->size(), 1u);
}

} // namespace
