// The chip tower: the greedy decomposition (chips bottom to top, top index, hidden chips, the height limit and its
// clamps, denominations without an image), chip positions and the drop, the flights into and from a pot with their
// arrival message, an interrupted flight, the scatter, the channels and the published timelines.

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "framework/animation/CTween.h"
#include "framework/displayobj/images/CImage.h"
#include "pokerlib/table/chips/CKtvPokerTableChipStackRenderer.h"
#include "pokerlib/tests/table/chips/support/CChipsStageFixture.h"

namespace {

using ktvpokerlib::CKtvPokerTableChipStackRenderer;
using Renderer = CKtvPokerTableChipStackRenderer;

// Drives a renderer through the fixture: OnStage() hands one out, SetValue() builds its tower,
// Step() moves time on, and Arrivals() answers the messages gathered so far, so its size grows
// over a test and reading does not reset it. A test that needs other textures or timelines changes
// m_spTextures or m_spTimeLines before it calls OnStage().
class ChipStackRendererTest : public ktvpokertest::CChipsStageFixture {};

// The largest denomination that still fits is taken again and again until the amount is paid or
// the limit is reached. The top index is the last chip's when the amount is paid in full, but
// equals the chip count when the limit cuts it short: 3625 gives 3 with limit 4 (four chips, all
// paid) and also with limit 3 (three chips, 25 left over).
TEST_F(ChipStackRendererTest, AmountsBecomeTowersFromTheLargestDenomination)
{
    using V = std::vector<int64_t>;
    // The last row has nothing to pay 7 with once 5 and 1 are missing: it expects no chips and top
    // index 0, yet the renderer stays visible because the amount is positive.
    struct SCase {
        int64_t value;
        unsigned limit;
        V missing;
        V tower;
        size_t top;
    } cases[] = {
        {25, 19, {}, {25}, 0},
        {3625, 19, {}, {2500, 1000, 100, 25}, 3},
        {1234567, 19, {}, {1000000, 100000, 100000, 10000, 10000, 10000, 2500, 1000, 1000, 25, 25, 10, 5, 1, 1}, 14},
        {2000000000, 19, {}, V(19, 100000000), 19},
        {3625, 3, {}, {2500, 1000, 100}, 3},
        {3625, 4, {}, {2500, 1000, 100, 25}, 3},
        // Without an image of its own, 2500 is paid in smaller chips rather than shown with a stale picture.
        {3625, 19, {2500}, {1000, 1000, 1000, 500, 100, 25}, 5},
        {7, 19, {5, 1}, {}, 0},
    };
    for (const SCase& c : cases) {
        m_spTextures = MakeTextures(c.missing);
        auto renderer = OnStage();
        renderer->SetMaxChipsToweHeight(c.limit);
        renderer->SetValue(c.value, true);
        EXPECT_EQ(Tower(*renderer), c.tower) << c.value << " limit " << c.limit;
        EXPECT_EQ(renderer->GetTopChipIndex(), c.top) << c.value << " limit " << c.limit;
        EXPECT_TRUE(renderer->GetVisible()) << c.value;
        EXPECT_LE(renderer->GetChips().size(), Renderer::MAX_CHIP_TOWER_HEIGHT);
    }
}

// The limit acts on the tower already shown, without a new SetValue(), while the chip objects stay
// in the list as a pool. The visible count and the size of GetChips() therefore differ as soon as
// a tower shrinks.
TEST_F(ChipStackRendererTest, ASmallerTowerHidesEveryChipAboveIt)
{
    auto renderer = OnStage();
    renderer->SetValue(2000000000, true);
    ASSERT_EQ(renderer->GetVisibleChipsCount(), 19u);
    // Lowering the limit cuts the shown tower at the new height at once, with nothing left above it.
    renderer->SetMaxChipsToweHeight(5);
    EXPECT_EQ(renderer->GetVisibleChipsCount(), 5u);
    renderer->SetValue(1999999999, true);
    EXPECT_EQ(renderer->GetVisibleChipsCount(), 5u);
    // Zero stands for the maximum of 19. The value 1999999999 holds nineteen chips of 100000000
    // with 99999999 left over, so the tower fills every place again.
    renderer->SetMaxChipsToweHeight(0);
    EXPECT_EQ(renderer->GetVisibleChipsCount(), 19u) << "and raising it grows it back";
    renderer->SetMaxChipsToweHeight(5);
    renderer->SetValue(25, true);
    EXPECT_EQ(Tower(*renderer), std::vector<int64_t>{25});
    EXPECT_EQ(renderer->GetChips().size(), 19u) << "chips are made once and kept";
}

// Hiding acts on the renderer as a whole, not chip by chip: the four chips of 3625 still count as
// visible inside the hidden renderer. The next positive amount must both show the renderer again
// and cut the old tower, here from four chips to one.
TEST_F(ChipStackRendererTest, NoAmountHidesTheRendererAndKeepsItsChips)
{
    // The lowest int64_t has no positive counterpart in its type, so it must be recognised as "no
    // amount" without being negated.
    for (int64_t none : {int64_t{0}, int64_t{-5}, std::numeric_limits<int64_t>::min()}) {
        auto renderer = OnStage();
        renderer->SetValue(3625, true);
        renderer->SetValue(none, true);
        EXPECT_FALSE(renderer->GetVisible()) << none;
        EXPECT_EQ(renderer->GetVisibleChipsCount(), 4u) << none;
        renderer->SetValue(25, true);
        EXPECT_TRUE(renderer->GetVisible());
        EXPECT_EQ(Tower(*renderer), std::vector<int64_t>{25});
    }
}

// A limit out of range is not pulled to the nearest bound: 0 becomes 19, not 1. The last value is
// what -1 turns into as a 32-bit unsigned number.
TEST_F(ChipStackRendererTest, HeightLimitsOutsideOneToNineteenMeanNineteen)
{
    const std::pair<unsigned, unsigned> cases[] = {{0, 19}, {1, 1}, {5, 5}, {19, 19}, {20, 19}, {25, 19},
                                                   {0xffffffffu, 19}};
    for (const auto& [given, used] : cases) {
        auto renderer = Renderer::Create();
        renderer->SetMaxChipsToweHeight(given);
        EXPECT_EQ(renderer->GetMaxChipsTowerHeight(), used) << given;
    }
    // The limit from a definition follows the same rule as the setter: 4 is kept, and the negative
    // one below ends as 19.
    auto defined = std::static_pointer_cast<Renderer>(
        Renderer::CreateWithInit(Json(R"({"chipsTowerHeightLimit": 4, "texturePrefix": "other/"})")));
    EXPECT_EQ(defined->GetMaxChipsTowerHeight(), 4u);
    auto bad = std::static_pointer_cast<Renderer>(Renderer::CreateWithInit(Json(R"({"chipsTowerHeightLimit": -3})")));
    EXPECT_EQ(bad->GetMaxChipsTowerHeight(), 19u);
    EXPECT_FALSE(Renderer::Create()->GetVisible()) << "a renderer starts hidden";
}

// Chip i stands at y = -7 * i, so the fifteenth chip of this tower is at -98. The side offset runs
// from -4 to 3, and the bottom chip has none, which keeps the foot of the tower on its origin.
TEST_F(ChipStackRendererTest, ChipsStandSevenPixelsApartWithSmallSideOffsets)
{
    auto renderer = OnStage();
    renderer->SetValue(1234567, true);
    const auto& chips = renderer->GetChips();
    for (size_t i = 0; i < 15; ++i) {
        EXPECT_EQ(chips[i]->GetPosY(), -7 * static_cast<int>(i)) << i;
        EXPECT_GE(chips[i]->GetPosX(), -4) << i;
        EXPECT_LE(chips[i]->GetPosX(), 3) << i;
    }
    EXPECT_EQ(chips[0]->GetPosX(), 0);
    // The same value again only re-applies visibility: the tower is not shuffled.
    std::vector<int> xs;
    for (const auto& chip : chips)
        xs.push_back(chip->GetPosX());
    renderer->SetValue(1234567, true);
    for (size_t i = 0; i < chips.size(); ++i)
        EXPECT_EQ(chips[i]->GetPosX(), xs[i]) << i;
}

// Chip i falls from y = -i to y = -7 * i in 400 + 15 * i ms, so higher chips land later: chip 3
// goes from -3 to -21 in 445 ms.
TEST_F(ChipStackRendererTest, AnAnimatedTowerDropsEachChipIntoPlace)
{
    auto renderer = OnStage();
    renderer->SetValue(3625, false);
    const auto& chips = renderer->GetChips();
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(chips[i]->GetPosY(), -static_cast<int>(i)) << "a chip starts one pixel per index up";
        EXPECT_EQ(renderer->GetDropTweens()[i]->GetTotalTime(), static_cast<long long>(15 * i + 400)) << i;
    }
    // Twenty steps of 50 ms outlast the drop of the tallest tower used here, whose chip 14 takes
    // 610 ms.
    Step(50, 20);
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(chips[i]->GetPosY(), -7 * static_cast<int>(i)) << i;
    // The same tweens drop the next tower again.
    renderer->SetValue(1234567, false);
    // Chip 3 was resting at -21. A new amount puts it back to its start position before the drop
    // runs again.
    EXPECT_EQ(chips[3]->GetPosY(), -3);
    Step(50, 20);
    for (size_t i = 0; i < 15; ++i)
        EXPECT_EQ(chips[i]->GetPosY(), -7 * static_cast<int>(i)) << i;
    // Move tweens last 600 ms plus the index plus up to 399 ms.
    for (size_t i = 0; i < renderer->GetMoveTweens().size(); ++i) {
        const long long total = renderer->GetMoveTweens()[i]->GetTotalTime();
        EXPECT_GE(total, static_cast<long long>(600 + i));
        EXPECT_LT(total, static_cast<long long>(1000 + i));
    }
}

// The message carries the pot's index and the tower's amount and comes only when the flight ends,
// not after its first 100 ms. By then the renderer has hidden itself and its chip group rests at
// the target offset.
TEST_F(ChipStackRendererTest, AFlightIntoAPotReportsItsChipsOnceAtTheEnd)
{
    auto renderer = OnStage();
    renderer->SetValue(300, true);
    renderer->AnimateToPot(120, -80, 2);
    EXPECT_TRUE(renderer->IsPlaying());
    EXPECT_TRUE(renderer->GetVisible());
    Step(100);
    EXPECT_TRUE(Arrivals().empty());
    Step(100, 4);
    const auto arrivals = Arrivals();
    // This has to be an ASSERT, since the lines below index the list.
    ASSERT_EQ(arrivals.size(), 1u);
    EXPECT_EQ(arrivals[0].GetFromMap("potIndex")->AsInt(), 2);
    EXPECT_EQ(arrivals[0].GetFromMap("addedValue")->AsInt64(), 300);
    EXPECT_FALSE(renderer->GetVisible());
    EXPECT_EQ(renderer->GetChipsGroup()->GetPosX(), 120);
    EXPECT_EQ(renderer->GetChipsGroup()->GetPosY(), -80);
    renderer->Clear();
    Step(100, 3);
    EXPECT_EQ(Arrivals().size(), 1u) << "a finished flight reports nothing more";
}

// Whoever adds up the arrivals would lose chips if a flight cut short stayed silent. Clear() and a
// second AnimateToPot() therefore both finish the running flight's report, and the report is then
// used up, so a second Clear() adds none.
TEST_F(ChipStackRendererTest, AnInterruptedFlightStillReportsItsChips)
{
    auto renderer = OnStage();
    renderer->SetValue(150, true);
    renderer->AnimateToPot(50, 50, 0);
    Step(100);
    // The next street clears the tower before the flight ended.
    renderer->Clear();
    auto arrivals = Arrivals();
    ASSERT_EQ(arrivals.size(), 1u);
    EXPECT_EQ(arrivals[0].GetFromMap("potIndex")->AsInt(), 0);
    EXPECT_EQ(arrivals[0].GetFromMap("addedValue")->AsInt64(), 150);
    EXPECT_FALSE(renderer->IsPlaying());
    renderer->Clear();
    EXPECT_EQ(Arrivals().size(), 1u) << "posted once";

    // A new flight started over a running one completes the running one first.
    renderer->SetValue(200, true);
    renderer->AnimateToPot(50, 50, 1);
    Step(100);
    // No time passes between this call and the check: the report for pot 1 is posted within the
    // call, and the one for pot 2 follows only when the new flight ends.
    renderer->AnimateToPot(60, 60, 2);
    arrivals = Arrivals();
    ASSERT_EQ(arrivals.size(), 2u);
    EXPECT_EQ(arrivals[1].GetFromMap("potIndex")->AsInt(), 1);
    EXPECT_EQ(arrivals[1].GetFromMap("addedValue")->AsInt64(), 200);
    Step(100, 5);
    arrivals = Arrivals();
    ASSERT_EQ(arrivals.size(), 3u);
    EXPECT_EQ(arrivals[2].GetFromMap("potIndex")->AsInt(), 2);
}

// A flight counts as started only if its timeline gives it something to animate. When it does not,
// no report is left pending either, so the later Clear() has nothing to post.
TEST_F(ChipStackRendererTest, FlightsThatCannotStartReportNothing)
{
    // No timeline, and a timeline that keys nothing.
    for (const char* timeline : {"[]", R"([{"time": 0}])"}) {
        m_spTimeLines->m_varToPot = Json(timeline);
        auto renderer = OnStage();
        renderer->SetValue(300, true);
        renderer->AnimateToPot(10, 10, 0);
        EXPECT_FALSE(renderer->IsPlaying()) << timeline;
        Step(100, 5);
        renderer->Clear();
        EXPECT_TRUE(Arrivals().empty()) << timeline;
    }
}

// The timeline decides whether a flight runs, not the amount: with no value set, the hidden
// renderer still flies and reports 0.
TEST_F(ChipStackRendererTest, AFlightOfNothingStillReportsArrival)
{
    auto renderer = OnStage();
    renderer->AnimateToPot(10, 10, 0);
    EXPECT_FALSE(renderer->GetVisible());
    Step(100, 4);
    ASSERT_EQ(Arrivals().size(), 1u);
    EXPECT_EQ(Arrivals()[0].GetFromMap("addedValue")->AsInt64(), 0);
}

// Winnings fly the other way: the group is set to the pot's offset and returns to 0. A scatter
// point of {0, 0} means that the tower stays stacked and keeps its value. Neither kind of winnings
// flight posts an arrival.
TEST_F(ChipStackRendererTest, WinningsFlyFromThePotAndScatterOnlyToAPoint)
{
    auto renderer = OnStage();
    renderer->SetValue(3625, true);
    renderer->AnimateWinningsFrom(200, 100, {0, 0});
    EXPECT_EQ(renderer->GetChipsGroup()->GetPosX(), 200) << "the flight starts at the pot";
    Step(100, 4);
    EXPECT_EQ(renderer->GetChipsGroup()->GetPosX(), 0);
    EXPECT_EQ(renderer->GetValue(), 3625) << "no scatter point: no scatter";
    EXPECT_TRUE(Arrivals().empty());

    renderer->SetValue(1000, true);
    renderer->AnimateWinningsFrom(200, 100, {40, 60});
    Step(100, 4);
    // SetValue() leaves an unchanged amount's chips where they are, so after a scatter the stored
    // value must be one that no real amount equals. Otherwise 1000 shown again would stay
    // scattered.
    EXPECT_EQ(renderer->GetValue(), -1) << "a scattered tower redraws on the next value";
    // The scatter runs on the move tweens, which last up to about a second, so two more seconds
    // bring the chips to rest.
    Step(100, 20);
    const auto& chip = renderer->GetChips()[0];
    EXPECT_GE(chip->GetPosX(), 40 - 38);
    EXPECT_LT(chip->GetPosX(), 40 + 38);
    EXPECT_GE(chip->GetPosY(), 60 - 32);
    EXPECT_LT(chip->GetPosY(), 60 + 32);
    EXPECT_TRUE(Arrivals().empty());
}

// Channels 18 to 21 let a timeline name the flight's ends instead of fixed numbers, as in "x":
// "from_x". Names such as "x" and "frame" still resolve, and an unknown name gives -1.
TEST_F(ChipStackRendererTest, FlightChannelsAreReadOnly)
{
    auto renderer = OnStage();
    const std::pair<const char*, int> names[] = {{"target_x", 18}, {"target_y", 19}, {"from_x", 20}, {"from_y", 21},
                                                 {"x", 0},         {"frame", 17},    {"nothing", -1}};
    for (const auto& [name, channel] : names)
        EXPECT_EQ(renderer->GetChannelTypeByName(name), channel) << name;
    renderer->SetValue(25, true);
    renderer->AnimateWinningsFrom(7, 8, {0, 0});
    CKtvVariant value;
    EXPECT_TRUE(renderer->GetPropertyValue("from_x", value));
    EXPECT_EQ(value.AsInt(), 7);
    EXPECT_TRUE(renderer->GetPropertyValue("from_y", value));
    EXPECT_EQ(value.AsInt(), 8);
    EXPECT_TRUE(renderer->GetPropertyValue("target_x", value));
    EXPECT_EQ(value.AsInt(), 0);
    CKtvVariant untouched(42);
    // An unknown name also returns true and leaves the value as it was, so the result does not
    // tell a caller whether the property exists.
    EXPECT_TRUE(renderer->GetPropertyValue("anything", untouched));
    EXPECT_EQ(untouched.AsInt(), 42);
    // The write is refused, and the read after it shows that the target is still 0.
    EXPECT_FALSE(renderer->SetChildObjPropertyValue(18, renderer.get(), CKtvVariant(5)));
    EXPECT_TRUE(renderer->GetChildObjPropertyValue(18, renderer.get(), value));
    EXPECT_EQ(value.AsInt(), 0);
}

TEST_F(ChipStackRendererTest, CollectingWithoutMadeChipsEmptiesTheTower)
{
    auto renderer = OnStage();
    renderer->CollectChipsTo(3625, {10, 10});
    // Nothing was drawn before, so no move tween is short of the top index: the chips are drawn and moved.
    EXPECT_EQ(renderer->GetValue(), -1);
    EXPECT_EQ(renderer->GetVisibleChipsCount(), 4u);
}

// Each definitions object has its own published timelines, looked up by its address, while a call
// without an argument gives those configured last.
TEST_F(ChipStackRendererTest, TimelinesArePublishedAsCopiesPerDefinitions)
{
    CKtvVariant first = Json(R"({"chip_stack_move_animation": [{"time": 0, "x": 1}],
                                 "chip_stack_from_pot_animation": [{"time": 0, "x": 2}]})");
    CKtvVariant second = Json(R"({"chip_stack_move_animation": [{"time": 0, "x": 3}, {"time": 10, "x": 4}]})");
    auto published = Renderer::ConfigureAnimationTimeLines(first);
    auto other = Renderer::ConfigureAnimationTimeLines(second);
    ASSERT_EQ(published->m_varToPot.GetSize(), 1u);
    EXPECT_EQ(published->m_varFromPot.GetSize(), 1u);
    EXPECT_EQ(other->m_varToPot.GetSize(), 2u);
    EXPECT_EQ(Renderer::GetAnimationTimeLines(&first), published);
    EXPECT_EQ(Renderer::GetAnimationTimeLines(&second), other);
    EXPECT_EQ(Renderer::GetAnimationTimeLines(), other) << "the latest one";
    // Changing the definitions afterwards leaves the published copy as it was.
    first.GetFromMap("chip_stack_move_animation")->AsVector()[0]->AddToMap("y", CKtvVariant(9));
    EXPECT_EQ(published->m_varToPot.AsVector()[0]->GetFromMap("y"), nullptr);
    // A later call without a key keeps that timeline of the same definitions.
    CKtvVariant& again = second;
    // The reference keeps the address of the same object, so emptying it changes the content but
    // not the lookup. The two keys published earlier must survive.
    again.Reset(CKtvVariant::Type::MAP);
    EXPECT_EQ(Renderer::ConfigureAnimationTimeLines(again)->m_varToPot.GetSize(), 2u);
}

} // namespace
