// The street states' quick-bet presets without display objects: the offered actions read from a turn record, the
// rows of the shared preset setup (the worked pot and big-blind examples, rake on and off, the row and key chosen,
// unusable rows), and each street's default buttons with their amounts kept within the turn's limits.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "pokerlib/table/actionui/CKtvPokerTablePlayerActionUIStateBase.h"
#include "pokerlib/table/actionui/CKtvPokerTablePlayerActionUIStateFlop.h"
#include "pokerlib/table/actionui/CKtvPokerTablePlayerActionUIStatePreFlop.h"
#include "pokerlib/table/actionui/CKtvPokerTablePlayerActionUIStateRiver.h"
#include "pokerlib/table/actionui/CKtvPokerTablePlayerActionUIStateShowdown.h"
#include "pokerlib/table/actionui/CKtvPokerTablePlayerActionUIStateTurn.h"
#include "pokerlib/tests/table/state/support/TableMessages.h"
#include "pokerlib/utils/CKtvPokerLibHelpersCollection.h"

using namespace ktvpokerlib;
using State = CKtvPokerTablePlayerActionUIStateBase;
using Presets = State::Presets;

namespace {

Presets P(std::initializer_list<std::pair<int64_t, const char*>> list)
{
    Presets out;
    for (const auto& [llAmount, pszLabel] : list)
        out.emplace_back(llAmount, pszLabel);
    return out;
}

// The worked pot example: call 100, round contributions 300, one pot of 1000 with 50 rake.
State::STurn PotTurn()
{
    State::STurn turn;
    turn.bHero = true;
    turn.bCashGame = true;
    turn.nStreet = 1;
    turn.llTotalMot = 300;
    turn.llCall = 100;
    turn.llMin = 200;
    turn.llMax = 5000;
    turn.llBigBlind = 100;
    turn.vecPots = {{1000, 50}};
    return turn;
}

State::STurn PreFlopTurn(int64_t llMot, int64_t llMin, int64_t llMax)
{
    State::STurn turn;
    turn.bHero = true;
    turn.bCashGame = true;
    turn.nStreet = 0;
    turn.llBigBlind = 100;
    turn.llMot = llMot;
    turn.llMin = llMin;
    turn.llMax = llMax;
    return turn;
}

CKtvVariant TableJson(const std::string& strJson)
{
    return ktvpokertest::ParseTableJson(strJson);
}

} // namespace

TEST(ActionUIStatePresetsTest, PossibleActionsSkipWhatIsNotAnActionAndPadBetAmounts)
{
    const CKtvVariant actions = TableJson(R"([[0], "x", [7], [], ["2"], [1], [2, 10000],
        [3, 20000, 150000, [3750, 7500, 11250, 15000]], [3, 100, 500, [1]], [3, 100, 500], [-1]])");
    const auto vec = State::ReadPossibleActions(actions.AsVector());
    ASSERT_EQ(vec.size(), 6u);
    EXPECT_EQ(vec[0].nCode, 0);
    EXPECT_EQ(vec[1].nCode, 1);
    EXPECT_EQ(vec[2].nCode, 2);
    EXPECT_EQ(vec[2].llCall, 10000);
    EXPECT_EQ(vec[3].vecAmounts, (State::Amounts{3750, 7500, 11250, 15000}));
    EXPECT_EQ(vec[3].llMin, 20000);
    EXPECT_EQ(vec[3].llMax, 150000);
    // One to three amounts are completed with the minimum, the minimum, the minimum and the maximum.
    EXPECT_EQ(vec[4].vecAmounts, (State::Amounts{1, 100, 100, 500}));
    EXPECT_EQ(vec[5].vecAmounts, (State::Amounts{100, 100, 100, 500}));
}

TEST(ActionUIStatePresetsTest, PotRowGivesTheFractionOfThePotAfterTheCall)
{
    const CKtvVariant setup = TableJson(R"({"cgNL": [[2, 3, 4, 5], [0.5, 0.75, 1, -3]]})");
    // P = 300 + 2 x 100 + 1000 + 50 = 1550; 0.5 of the 1450 after the call, plus the call.
    EXPECT_EQ(State::ComputeConfiguredPresets(setup, true, PotTurn()),
              P({{825, "50%"}, {1188, "75%"}, {1550, "100%"}, {5000, "allIn"}}));
    // Without the rake P is 1500.
    EXPECT_EQ(State::ComputeConfiguredPresets(setup, false, PotTurn()),
              P({{800, "50%"}, {1150, "75%"}, {1500, "100%"}, {5000, "allIn"}}));
}

TEST(ActionUIStatePresetsTest, RowAndKeyFollowTheTableAndTheStreet)
{
    const CKtvVariant setup = TableJson(R"({"cgNL": [[2.5, 3, 4, -3], [-1, -2, 1, -3]],
                                        "tourPL": [[2, 2, 2, 2], [0.25, 0.25, 0.25, 0.25]]})");
    // Unraised pre-flop: big-blind multiples less what the hero put in, named in big blinds.
    const Presets bb = State::ComputeConfiguredPresets(setup, true, PreFlopTurn(0, 100, 5000));
    ASSERT_EQ(bb.size(), 4u);
    EXPECT_EQ(bb[0].first, 250);
    EXPECT_EQ(bb[0].second,
              CKtvPokerLibHelpersCollection::GetTournamentChipsValueInBB(25000, 100,
                                                                         IKtvPokerTable::SPECIAL_CHIPS_FORMAT_BB_ROUNDED));
    EXPECT_EQ(bb[1].first, 300);
    EXPECT_EQ(bb[2].first, 400);
    EXPECT_EQ(bb[3], (State::Preset{5000, "allIn"}));
    // The worked example: 2.5 x 200 - 200, and the minimum when that is larger.
    State::STurn worked = PreFlopTurn(200, 100, 5000);
    worked.llBigBlind = 200;
    EXPECT_EQ(State::ComputeConfiguredPresets(setup, true, worked)[0].first, 300);
    worked.llMin = 200;
    worked.llMot = 150;
    EXPECT_EQ(State::ComputeConfiguredPresets(setup, true, worked)[0].first, 350);
    worked.llMot = 0;
    worked.llMin = 400;
    EXPECT_EQ(State::ComputeConfiguredPresets(setup, true, worked)[0].first, 500);
    // Raised pre-flop (min + mot above two big blinds) uses the pot row: minimum, pot, the whole pot, all-in.
    State::STurn raised = PotTurn();
    raised.nStreet = 0;
    raised.llMin = 300;
    EXPECT_EQ(State::ComputeConfiguredPresets(setup, true, raised),
              P({{300, "common.text.minShort"}, {1550, "pot"}, {1550, "100%"}, {5000, "allIn"}}));
    // A tournament pot-limit table reads its own key.
    State::STurn tour = PotTurn();
    tour.bCashGame = false;
    tour.bPotLimit = true;
    EXPECT_EQ(State::ComputeConfiguredPresets(setup, true, tour),
              P({{463, "25%"}, {463, "25%"}, {463, "25%"}, {463, "25%"}}));
    tour.bPotLimit = false;
    EXPECT_TRUE(State::ComputeConfiguredPresets(setup, true, tour).empty());
}

TEST(ActionUIStatePresetsTest, AnUnusableRowGivesNoPresets)
{
    const char* aRows[] = {
        R"({"cgNL": [[2, 3, 4, 5], [0.5, 0.75, 1]]})",              // three entries
        R"({"cgNL": [[2, 3, 4, 5], [0.5, 0.75, 1, 0]]})",           // 0
        R"({"cgNL": [[2, 3, 4, 5], [0.5, 0.75, 1, -4]]})",          // no such code
        R"({"cgNL": [[2, 3, 4, 5], [0.5, 0.75, 1, -1.5]]})",        // not a whole code
        R"({"cgNL": [[2, 3, 4, 5], [0.5, 0.75, 1, -1e300]]})",      // far below every code
        R"({"cgNL": [[2, 3, 4, 5], [0.5, 0.75, 1, 1001]]})",        // above the largest factor
        R"({"cgNL": [[2, 3, 4, 5], [0.5, 0.75, 1, 1e308]]})",
        R"({"cgNL": [[2, 3, 4, 5], [0.5, 0.75, 1, "1"]]})",         // not a number
        R"({"cgNL": [[2, 3, 4, 5], [0.5, 0.75, 1, [1]]]})",
        R"({"cgNL": [[2, 3, 4, 5]]})",                              // one list
        R"({"cgNL": [[2, 3, 4, 5], [0.5, 0.75, 1, 1], []]})",       // three lists
        R"({"cgPL": [[2, 3, 4, 5], [0.5, 0.75, 1, 1]]})",           // another key
        R"([1, 2])",                                                // not a map
    };
    for (const char* pszSetup : aRows) {
        SCOPED_TRACE(pszSetup);
        EXPECT_TRUE(State::ComputeConfiguredPresets(TableJson(pszSetup), true, PotTurn()).empty());
    }
    // An amount of 0 or less is no preset either.
    State::STurn noMinimum = PotTurn();
    noMinimum.llMin = 0;
    noMinimum.llMax = 0;
    EXPECT_TRUE(State::ComputeConfiguredPresets(TableJson(R"({"cgNL": [[2,3,4,5], [0.5,0.75,1,1]]})"), true, noMinimum)
                    .empty());
    // Big-blind multiples at a table without a big blind would be buttons without a label.
    State::STurn noBigBlind = PreFlopTurn(-100, 100, 5000);
    noBigBlind.llBigBlind = 0;
    EXPECT_TRUE(State::ComputeConfiguredPresets(TableJson(R"({"cgNL": [[2.5, 3, 4, -3], [-1, -2, 1, -3]]})"), true,
                                                noBigBlind)
                    .empty());
}

TEST(ActionUIStatePresetsTest, PreFlopDefaultsRaiseToBigBlindMultiplesWhileUnraised)
{
    CKtvPokerTablePlayerActionUIStatePreFlop preflop;
    const State::Amounts amounts{3750, 7500, 11250, 15000};
    // Small blind (mot 50), minimum raise to 200: 150 + 50 is not above 200.
    EXPECT_EQ(preflop.DefaultPresets(PreFlopTurn(50, 150, 5000), amounts),
              P({{150, "2x"}, {250, "3x"}, {350, "4x"}, {5000, "allIn"}}));
    // Big blind (mot 100), nobody raised.
    EXPECT_EQ(preflop.DefaultPresets(PreFlopTurn(100, 100, 5000), amounts),
              P({{100, "2x"}, {200, "3x"}, {300, "4x"}, {5000, "allIn"}}));
    // After a raise to 300 the pot amounts apply.
    EXPECT_EQ(preflop.DefaultPresets(PreFlopTurn(0, 500, 150000), amounts),
              P({{7500, "half"}, {11250, "threeQuarters"}, {15000, "pot"}, {150000, "allIn"}}));
    // A short stack: the multiples that reach the maximum show it and say all-in.
    EXPECT_EQ(preflop.DefaultPresets(PreFlopTurn(0, 200, 300), amounts),
              P({{200, "2x"}, {300, "allIn"}, {300, "allIn"}, {300, "allIn"}}));
    // Without the hero's seat there are no pre-flop defaults.
    State::STurn noHero = PreFlopTurn(0, 200, 5000);
    noHero.bHero = false;
    EXPECT_TRUE(preflop.DefaultPresets(noHero, amounts).empty());
}

TEST(ActionUIStatePresetsTest, PostFlopStreetsShareThePotDefaults)
{
    std::vector<std::unique_ptr<State>> vecStates;
    vecStates.push_back(std::make_unique<CKtvPokerTablePlayerActionUIStateFlop>());
    vecStates.push_back(std::make_unique<CKtvPokerTablePlayerActionUIStateTurn>());
    vecStates.push_back(std::make_unique<CKtvPokerTablePlayerActionUIStateRiver>());
    vecStates.push_back(std::make_unique<CKtvPokerTablePlayerActionUIStateShowdown>());
    State::STurn turn = PotTurn();
    turn.llMin = 2000;
    turn.llMax = 150000;
    for (const auto& upState : vecStates) {
        EXPECT_EQ(upState->DefaultPresets(turn, {3750, 7500, 11250, 15000}),
                  P({{7500, "half"}, {11250, "threeQuarters"}, {15000, "pot"}, {150000, "allIn"}}));
        // A bet entry without amounts: minimum, minimum, minimum, maximum; the pot button reaches the maximum.
        EXPECT_EQ(upState->DefaultPresets(turn, {2000, 2000, 2000, 150000}),
                  P({{2000, "half"}, {2000, "threeQuarters"}, {150000, "allIn"}, {150000, "allIn"}}));
        // Amounts below the minimum show the minimum.
        EXPECT_EQ(upState->DefaultPresets(turn, {100, 200, 300, 400})[0], (State::Preset{2000, "half"}));
    }
}

TEST(ActionUIStatePresetsTest, PotLimitTablesShowQuartersOfThePotOnEveryStreet)
{
    State::STurn turn = PotTurn();
    turn.bPotLimit = true;
    turn.llMin = 200;
    turn.llMax = 1550;
    const Presets expected = P({{388, "quarter"}, {775, "half"}, {1163, "threeQuarters"}, {1550, "pot"}});
    const State::Amounts amounts{388, 775, 1163, 1550};
    CKtvPokerTablePlayerActionUIStatePreFlop preflop;
    CKtvPokerTablePlayerActionUIStateFlop flop;
    EXPECT_EQ(preflop.DefaultPresets(turn, amounts), expected);
    EXPECT_EQ(flop.DefaultPresets(turn, amounts), expected);
    turn.nStreet = 0;
    EXPECT_EQ(preflop.DefaultPresets(turn, amounts), expected);
}

TEST(ActionUIStatePresetsTest, SharedSetupIsACopyThatLaterChangesToTheSourceDoNotReach)
{
    CKtvPokerTablePlayerActionUIStateFlop state;
    CKtvVariant changes = TableJson(R"({"betButtonsSetup": {"cgNL": [[2, 3, 4, 5], [0.5, 0.75, 1, -3]]},
                                    "BBSliderIncrements": true})");
    state.UserSettingsChangedNotify(changes);
    EXPECT_TRUE(State::IsSliderStepInBigBlinds());
    const auto spBefore = State::SharedSetup();
    // The settings table changes its own value in place afterwards.
    changes.GetFromMap("betButtonsSetup")->AsMap().clear();
    EXPECT_EQ(state.ConfiguredPresets(PotTurn()).size(), 4u);
    EXPECT_EQ(State::SharedSetup(), spBefore);
    state.UserSettingsChangedNotify(TableJson(R"({"BBSliderIncrements": false})"));
    EXPECT_FALSE(State::IsSliderStepInBigBlinds());
    state.UserSettingsChangedNotify(TableJson(R"({"betButtonsSetup": null})"));
    EXPECT_TRUE(state.ConfiguredPresets(PotTurn()).empty());
}
