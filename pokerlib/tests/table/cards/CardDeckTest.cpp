// The card deck: what Create refuses, the pile it builds, the order cards leave it (pre-flop passes, flop, turn,
// river), the queue of deals behind a running one, animations off and timelines without keys, the watchdog, short
// piles, rollbacks, the winning-card highlight, clears, the orientation replay and the messages it answers.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "framework/app/FrameworkMessageIds.h"
#include "pokerlib/services/sounds/IKtvPokerSoundsManager.h"
#include "pokerlib/tests/support/CFakePokerSoundsManager.h"
#include "pokerlib/tests/table/cards/support/CCardDeckFixture.h"

namespace {

using ktvpokertest::CCardDeckFixture;

// Deals cards from a pile on the fixture's stage and checks both the cards and the notices that
// the deck posts to the recording window. A deal without animation is complete, notice included,
// when the call returns. An animated one puts the deck into a situation such as SITUATION_FLOP,
// and Step moves the clock, the frames and the posted messages on until the cards stop. Board
// deals and clears that arrive meanwhile wait in a queue. The pile is used up from index 0, so the
// tests name cards by their pile index, which for the flop is not the order on the board.
class CardDeckTest : public CCardDeckFixture {};

TEST_F(CardDeckTest, CreateRefusesWhatItCannotWorkWith)
{
    // This container has an id but no stage, and the next one has a stage but no id, so each case
    // breaks a single condition.
    std::shared_ptr<libzarn::IDisplayObject> loose = libzarn::CFrameLayout::Create();
    loose->SetID("loose");
    auto unnamed = libzarn::CFrameLayout::Create();
    m_spStage->AddChild(unnamed, false);
    CKtvObject good = Definitions();
    CKtvObject empty;
    CKtvObject noAnimations = Definitions();
    // A number stands where a map of timelines is expected, while the other definitions stay
    // valid.
    noAnimations.SetParameter("defTable3dCardsAnimations", CKtvVariant(5));
    struct SCase {
        const char* name;
        std::shared_ptr<libzarn::IDisplayObject> container;
        CKtvObject* definitions;
    } cases[] = {
        {"no container", nullptr, &good},        {"container without a stage", loose, &good},
        {"container without an id", unnamed, &good}, {"no definitions", m_spContainer, nullptr},
        {"empty definitions", m_spContainer, &empty}, {"animations not a map", m_spContainer, &noAnimations},
    };
    for (const SCase& c : cases) {
        // Each case gets its own deck, because only one Create can succeed on a deck and an
        // earlier case must not influence the next.
        Deck deck;
        EXPECT_FALSE(deck.Create(c.container, c.definitions)) << c.name;
        EXPECT_EQ(deck.GetCurrentSet(), nullptr) << c.name;
    }
    Deck deck;
    // The container is the one used in the refused cases, so those attempts must not have spoiled
    // it.
    EXPECT_TRUE(deck.Create(m_spContainer, &good));
    EXPECT_FALSE(deck.Create(m_spContainer, &good)) << "a second Create";
    // The value before any change of orientation; the replay test further down switches to 1.
    EXPECT_EQ(deck.GetOrientation(), 2);
}

TEST_F(CardDeckTest, ThePileIsStackedFromTheDefaultSetupAndHidden)
{
    Deck& deck = MakeDeck(5);
    ASSERT_EQ(Set().m_vecWrappers.size(), 5u);
    ASSERT_EQ(m_spContainer->GetChildrenCount(), 5);
    for (size_t i = 0; i < 5; ++i) {
        const auto& card = Set().m_vecCards[i];
        const float thickness = card->GetCardThickness();
        // Card 0 lies on top. With thickness t the heights are 5t + 5 for card 0, 4t + 5 for card
        // 1 and so on down to t + 5 for card 4, so taking cards by rising index takes them from
        // the top.
        EXPECT_FLOAT_EQ(card->GetPos3DInDeck().z, (5.0f - static_cast<float>(i)) * thickness + 5.0f) << i;
        EXPECT_FLOAT_EQ(card->GetPos3D().x, 10.0f);
        EXPECT_FALSE(card->GetVisible()) << "the pile is hidden";
    }
    deck.SetVisibleMode(true);
    EXPECT_TRUE(Set().m_vecCards[4]->GetVisible());
    // Moving the deck also moves the cards that already lie on it: card 0 goes from x 10 to x 1.
    deck.SetDeckPos(libzarn::TPoint3D<float>(1, 2, 3));
    EXPECT_FLOAT_EQ(Set().m_vecCards[0]->GetPos3D().x, 1.0f);
}

TEST_F(CardDeckTest, ABoardDeckDealsTheFlopFromTheTopThreeThenTurnAndRiver)
{
    Deck& deck = MakeDeck(5);
    deck.DealFlop(Codes({"Ah", "kd", "xx"}), "", false, 0, -1, false);
    // The flop takes the top three cards but hands them out from the lowest: the first flop card
    // is pile card 2 and the third is pile card 0. The codes follow the board order, so "Ah" ends
    // up on pile card 2 and the invalid "xx" on pile card 0.
    EXPECT_EQ(deck.GetFlopCardIndex(0), 2);
    EXPECT_EQ(deck.GetFlopCardIndex(1), 1);
    EXPECT_EQ(deck.GetFlopCardIndex(2), 0);
    // Codes are accepted in either case and kept in lower case, which is why "2C" reads back as
    // "2c" below.
    deck.DealTurn("2C", "", false, 0, -1, false);
    deck.DealRiver("unknown", "", false, 0, -1, false);
    EXPECT_EQ(deck.GetTurnCardIndex(), 3);
    EXPECT_EQ(deck.GetRiverCardIndex(), 4);
    EXPECT_EQ(Code(2), "ah");
    EXPECT_EQ(Code(1), "kd");
    EXPECT_EQ(Code(0), "") << "an invalid code shows the back";
    EXPECT_EQ(Code(3), "2c");
    EXPECT_EQ(Code(4), "");
    // Nothing has been stepped yet, so these notices were posted inside the deal calls themselves.
    EXPECT_EQ(m_window.Sequence({FLOP_DONE, TURN_DONE, RIVER_DONE}),
              (std::vector<int>{FLOP_DONE, TURN_DONE, RIVER_DONE}));
    EXPECT_EQ(deck.GetCardsNumberDealtOnTable(), 5);
    EXPECT_TRUE(deck.IsRiverDealt(true));
    EXPECT_TRUE(Set().m_vecCards[2]->GetVisible()) << "a dealt card shows though the pile is hidden";
    EXPECT_FLOAT_EQ(Set().m_vecCards[2]->GetPos3D().y, 200.0f) << "table card properties";
}

TEST_F(CardDeckTest, PreFlopGivesEachSeatOneCardPerPassAndNeverTheLastCard)
{
    Deck& deck = MakeDeck(6);
    deck.SetHandCardsCount(2);
    deck.SetActivePlayersOnTable(3);
    // Three seats with two cards each ask for six, but the last card of the pile is not dealt, so
    // only five leave and "9d" is never used.
    ASSERT_TRUE(deck.DealPreFlop(Codes({"as", "kd", "qh", "js", "tc", "9d"}), Codes({"0", "4", "7"}), false));
    const std::vector<CKtvVariant> holes = m_window.Payloads(HOLE_DONE);
    ASSERT_EQ(holes.size(), 5u) << "a pile of 6 deals at most 5";
    // The first pass serves seats 0, 4 and 7, the second only 0 and 4, so seat 7 goes without its
    // second card. The payload carries the seat number from the list, not its place in the list.
    const int players[] = {0, 4, 7, 0, 4};
    const int cards[] = {0, 0, 0, 1, 1};
    for (size_t i = 0; i < holes.size(); ++i) {
        EXPECT_EQ(holes[i].GetFromMap("idxPlayer")->AsInt(), players[i]) << i;
        EXPECT_EQ(holes[i].GetFromMap("idxCard")->AsInt(), cards[i]) << i;
        EXPECT_EQ(Code(i), Str(deck.GetCurrentSet()->m_vecCodes[i])) << i;
    }
    EXPECT_EQ(Code(0), "as");
    EXPECT_EQ(Code(4), "tc");
    EXPECT_EQ(Code(5), "") << "the last card stays";
    EXPECT_EQ(m_window.Count(PREFLOP_DONE), 1u) << "a short pile still ends the deal";
    EXPECT_EQ(deck.GetSituation(), Deck::SITUATION_IDLE);
}

TEST_F(CardDeckTest, AnimatedPreFlopCardsLeaveOneDelayApartAndEndTogether)
{
    Deck& deck = MakeDeck(10);
    deck.SetHandCardsCount(2);
    deck.SetActivePlayersOnTable(2);
    ASSERT_TRUE(deck.DealPreFlop(Codes({"as", "kd", "qh", "js"}), Codes({"0", "4"}), true));
    // The refusal must not disturb the running deal; the four cards counted below are still those
    // of the first call.
    EXPECT_FALSE(deck.DealPreFlop(Codes({}), Codes({"0"}), true)) << "refused while it runs";
    // The first card leaves in the call itself, without waiting for a delay.
    EXPECT_EQ(Set().m_vecDealtHoleWrappers.size(), 1u);
    Step(30);
    EXPECT_EQ(Set().m_vecDealtHoleWrappers.size(), 2u);
    Step(60);
    EXPECT_EQ(Set().m_vecDealtHoleWrappers.size(), 4u);
    // All four cards have left the pile by now, but the last are still on their way. The situation
    // ends when the cards have arrived, not when the last one leaves.
    EXPECT_EQ(deck.GetSituation(), Deck::SITUATION_PREFLOP);
    EXPECT_FALSE(deck.IsPreFlopDealt());
    Step(TIMELINE_MS);
    EXPECT_EQ(m_window.Count(HOLE_DONE), 4u);
    EXPECT_EQ(m_window.Count(PREFLOP_DONE), 1u);
    EXPECT_EQ(deck.GetSituation(), Deck::SITUATION_IDLE);
    EXPECT_TRUE(deck.IsPreFlopDealt());
}

TEST_F(CardDeckTest, FinishingAPreFlopEarlyKeepsTheRestOnThePileUntilAReset)
{
    Deck& deck = MakeDeck(10);
    deck.SetHandCardsCount(2);
    deck.SetActivePlayersOnTable(2);
    ASSERT_TRUE(deck.DealPreFlop(Codes({}), Codes({"0", "4"}), true));
    Step(30);
    // Two of the four cards have left at this point. They are put at their ends, and the two that
    // have not left are given up, yet the deal still posts its one notice.
    deck.FinishValidCardsAnimations(true);
    EXPECT_EQ(deck.GetSituation(), Deck::SITUATION_IDLE);
    EXPECT_EQ(Set().m_vecDealtHoleWrappers.size(), 2u);
    EXPECT_EQ(m_window.Count(PREFLOP_DONE), 1u);
    Step(100);
    EXPECT_EQ(Set().m_vecDealtHoleWrappers.size(), 2u) << "no card leaves after the finish";
    // Even a finished pre-flop blocks another one until the table is cleared, because its hole
    // cards are still out.
    EXPECT_FALSE(deck.DealPreFlop(Codes({}), Codes({"0"}), false));
    deck.ClearTableCards(false);
    EXPECT_TRUE(deck.DealPreFlop(Codes({}), Codes({"0"}), false));
}

TEST_F(CardDeckTest, APreFlopDealEndsWhatStillRunsFirst)
{
    Deck& deck = MakeDeck(12);
    deck.SetHandCardsCount(2);
    deck.SetActivePlayersOnTable(2);
    deck.DealFlop(Codes({"ah", "kd", "2c"}), "", false, 0, -1, false);
    deck.ClearTableCards(true);
    ASSERT_EQ(deck.GetSituation(), Deck::SITUATION_CLEAR);
    // The deck is busy clearing, so this flop goes into the queue and has not started when the
    // pre-flop is asked for.
    deck.DealFlop(Codes({"3h", "4d", "5c"}), "", true, 0, -1, false);
    // A pre-flop deal does not queue. It first brings the clear to its end, then the waiting flop,
    // and only then deals, here without animation, so all of it is over when the call returns.
    ASSERT_TRUE(deck.DealPreFlop(Codes({}), Codes({"0", "4"}), false));
    EXPECT_EQ(m_window.Count(CLEAR_DONE), 1u);
    // One notice comes from the flop dealt before the clear and one from the flop that waited.
    EXPECT_EQ(m_window.Count(FLOP_DONE), 2u) << "the flop that waited for the clear ended before the pre-flop";
    for (const auto& wrapper : Set().m_vecFlopWrappers)
        EXPECT_FALSE(Playing(wrapper));
    EXPECT_EQ(m_window.Count(PREFLOP_DONE), 1u);
    EXPECT_EQ(deck.GetSituation(), Deck::SITUATION_IDLE);
    EXPECT_EQ(Set().m_vecDealtHoleWrappers.size(), 4u);
}

TEST_F(CardDeckTest, ATurnQueuedBehindARunningFlopStartsWhenTheThirdFlopCardStops)
{
    Deck& deck = MakeDeck(5);
    deck.DealFlop(Codes({"ah", "kd", "2c"}), "", true, 0, -1, false);
    ASSERT_EQ(deck.GetSituation(), Deck::SITUATION_FLOP);
    // With true the question is whether the flop has arrived, with false only whether its cards
    // have left the pile. Between the two the flop is still in the air.
    EXPECT_FALSE(deck.IsFlopDealt(true));
    EXPECT_TRUE(deck.IsFlopDealt(false));
    deck.DealTurn("3d", "", true, 0, -1, false);
    EXPECT_EQ(deck.GetQueueSize(), 1u);
    // -1 means no turn card has been taken; a queued deal does not reserve a card.
    EXPECT_EQ(deck.GetTurnCardIndex(), -1);
    // Stops 20 ms before the end of the timeline, and the next step goes 20 ms past it, so the
    // change from flop to turn falls inside the second step.
    Step(TIMELINE_MS - 20);
    EXPECT_GE(deck.GetFlopCardsCurrentDealingTime(), 0);
    EXPECT_EQ(deck.GetSituation(), Deck::SITUATION_FLOP);
    Step(40);
    EXPECT_EQ(m_window.Count(FLOP_DONE), 1u);
    EXPECT_EQ(deck.GetSituation(), Deck::SITUATION_TURN);
    EXPECT_EQ(deck.GetTurnCardIndex(), 3);
    // The dealing time is -2 once the flop no longer runs, unlike the zero or more read while it
    // did.
    EXPECT_EQ(deck.GetFlopCardsCurrentDealingTime(), -2);
    // The turn has barely begun its timeline; finishing ends it and posts its notice without
    // another step.
    deck.FinishValidCardsAnimations(true);
    EXPECT_EQ(m_window.Count(TURN_DONE), 1u);
    EXPECT_FALSE(Playing(Set().m_spTurnWrapper));
    EXPECT_EQ(deck.GetSituation(), Deck::SITUATION_IDLE);
}

TEST_F(CardDeckTest, TheQueueKeepsOneDealPerKindAndDrainsWithoutRecursion)
{
    Deck& deck = MakeDeck(5);
    deck.DealFlop(Codes({"ah", "kd", "2c"}), "", true, 0, -1, false);
    for (int i = 0; i < 50; ++i)
        deck.DealTurn(i % 2 ? "4s" : "3d", "", false, 0, -1, false);
    deck.DealRiver("5h", "", false, 0, -1, false);
    deck.DealFlop(Codes({"ah", "kd", "2c"}), "", true, 0, -1, false);
    EXPECT_EQ(deck.GetQueueSize(), 2u) << "a turn and a river; the repeated flop only set faces";
    // The queued turn and river are not animated, so both are dealt and announced as soon as the
    // flop ends, within the same step.
    Step(TIMELINE_MS + 20);
    EXPECT_EQ(m_window.Sequence({FLOP_DONE, TURN_DONE, RIVER_DONE}),
              (std::vector<int>{FLOP_DONE, TURN_DONE, RIVER_DONE}));
    EXPECT_EQ(Code(3), "4s") << "the newer turn replaced the older";
    EXPECT_EQ(Code(4), "5h");
    EXPECT_EQ(deck.GetQueueSize(), 0u);
}

TEST_F(CardDeckTest, FinishingPlaysTheWholeQueueToItsEndAtOnce)
{
    Deck& deck = MakeDeck(5);
    deck.DealFlop(Codes({"ah", "kd", "2c"}), "", true, 0, -1, false);
    deck.DealTurn("3d", "", true, 0, -1, false);
    deck.DealRiver("4d", "", true, 0, -1, false);
    // The turn and river were queued as animated deals, but finishing runs them to their ends too,
    // so all three notices are there without any step.
    deck.FinishValidCardsAnimations(true);
    EXPECT_EQ(m_window.Sequence({FLOP_DONE, TURN_DONE, RIVER_DONE}),
              (std::vector<int>{FLOP_DONE, TURN_DONE, RIVER_DONE}));
    EXPECT_EQ(deck.GetSituation(), Deck::SITUATION_IDLE);
    for (const auto& wrapper : Set().m_vecWrappers)
        EXPECT_FALSE(Playing(wrapper));
    // Steps past the time at which the timelines would have ended, to give late stop messages a
    // chance to end something twice.
    Step(TIMELINE_MS + 20);
    EXPECT_EQ(m_window.Count(FLOP_DONE), 1u) << "stale stops of finished cards do nothing";
}

TEST_F(CardDeckTest, DealsThatCannotAnimateArePlacedAtOnceWithTheirNotice)
{
    struct SCase {
        const char* name;
        // In the other two cases animation is on in general, and it is the timelines that make it
        // impossible: one card has none, or no key lies after time 0 and there is nothing to play.
        bool animationsOn;
        std::string animations;
    } cases[] = {
        {"card animations off", false, Animations()},
        {"a flop card without a timeline", true,
         R"({"flopCard0":)" + Timeline() + R"(,"flopCard2":)" + Timeline() + "}"},
        {"a timeline whose keys all lie at 0", true,
         R"({"flopCard0":[{"time":0,"x":5}],"flopCard1":[{"time":0,"x":5}],"flopCard2":[{"time":0,"x":5}]})"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The window serves all cases, so earlier notices must go before this one's are counted.
        m_window.ClearRecord();
        Deck& deck = MakeDeck(5, c.animations, c.animationsOn);
        // Animation is asked for here. One flop card that cannot move is enough to place all three
        // at once, so the board is never half animated.
        deck.DealFlop(Codes({"ah", "kd", "2c"}), "", true, 0, -1, false);
        EXPECT_EQ(m_window.Count(FLOP_DONE), 1u);
        EXPECT_EQ(deck.GetSituation(), Deck::SITUATION_IDLE);
        for (const auto& wrapper : Set().m_vecFlopWrappers) {
            EXPECT_FALSE(Playing(wrapper));
            EXPECT_TRUE(wrapper->GetVisible());
        }
        // The next case builds its pile in the same container, so the old cards are taken out
        // first.
        m_spContainer->RemoveChildren(0, -1, false);
    }
}

TEST_F(CardDeckTest, TheWatchdogEndsADealWhoseStopNeverCame)
{
    Deck& deck = MakeDeck(5);
    deck.DealFlop(Codes({"ah", "kd", "2c"}), "", true, 0, -1, false);
    // Holds back the messages that report a stopped card and lets all others through, so the deck
    // cannot learn that its flop has ended.
    const auto noStops = [](const ktvpokertest::CDeliveringWindow::SPosted& m) {
        return m.id != ktvpokerlib::ZRM_KTVPOKERLIB_CARD_DECK_CARD_STOPPED;
    };
    // Still waiting 400 ms after the timeline's end and finished by 600 ms, so the deck's own time
    // limit lies between the two.
    Step(TIMELINE_MS + 400, 10, noStops);
    EXPECT_EQ(deck.GetSituation(), Deck::SITUATION_FLOP) << "within the timeline and the slack it waits";
    Step(200, 10, noStops);
    EXPECT_EQ(deck.GetSituation(), Deck::SITUATION_IDLE);
    EXPECT_EQ(m_window.Count(FLOP_DONE), 1u);
}

TEST_F(CardDeckTest, APileTooShortRefusesTheDeal)
{
    Deck& deck = MakeDeck(2);
    deck.DealFlop(Codes({"ah", "kd", "2c"}), "", false, 0, -1, false);
    // Two cards cannot make a flop, and no part of one is dealt: the next index stays at 0 and no
    // notice goes out.
    EXPECT_FALSE(deck.IsFlopDealt(false));
    EXPECT_EQ(deck.GetNextCardIndex(), 0);
    EXPECT_EQ(m_window.Count(FLOP_DONE), 0u);
    m_spContainer->RemoveChildren(0, -1, false);
    Deck& three = MakeDeck(3);
    three.DealFlop(Codes({"ah", "kd", "2c"}), "", false, 0, -1, false);
    // The flop has used up all three cards, so the turn is refused while the flop stays as it is.
    three.DealTurn("3c", "", false, 0, -1, false);
    EXPECT_TRUE(three.IsFlopDealt(false));
    EXPECT_FALSE(three.IsTurnDealt(false));
    EXPECT_EQ(m_window.Count(TURN_DONE), 0u);
    m_spContainer->RemoveChildren(0, -1, false);
    Deck& empty = MakeDeck(0);
    empty.SetHandCardsCount(2);
    empty.SetActivePlayersOnTable(2);
    // The call counts as accepted although there is no card to deal; the result is false only when
    // a pre-flop may not start.
    EXPECT_TRUE(empty.DealPreFlop(Codes({}), Codes({"0", "1"}), true));
    EXPECT_EQ(empty.GetSituation(), Deck::SITUATION_IDLE) << "nothing to deal ends the pre-flop at once";
}

TEST_F(CardDeckTest, RollingBackTheTurnTakesTheRiverBackFirst)
{
    Deck& deck = MakeDeck(5);
    deck.DealFlop(Codes({"ah", "kd", "2c"}), "", false, 0, -1, false);
    deck.DealTurn("3c", "", false, 0, -1, false);
    deck.DealRiver("4c", "", false, 0, -1, false);
    // The pile works like a stack. With five cards out, the river goes back first and the next
    // index falls from 5 to 4, then the turn makes it 3. Taking back the turn alone would leave
    // the river above a gap.
    deck.RollbackTurn();
    EXPECT_FALSE(deck.IsTurnDealt(false));
    EXPECT_FALSE(deck.IsRiverDealt(false));
    EXPECT_EQ(deck.GetNextCardIndex(), 3);
    EXPECT_EQ(Code(3), "");
    EXPECT_FALSE(Set().m_vecCards[4]->GetVisible()) << "back on the hidden pile";
    // Dealing again must take the same pile cards, 3 and 4, with new faces.
    deck.DealTurn("5c", "", false, 0, -1, false);
    deck.DealRiver("6c", "", false, 0, -1, false);
    EXPECT_EQ(deck.GetTurnCardIndex(), 3);
    EXPECT_EQ(deck.GetRiverCardIndex(), 4);
    // Only the river goes back this time, so the next index is 4 and the turn stays on the board.
    deck.RollbackRiver();
    EXPECT_EQ(deck.GetNextCardIndex(), 4);
    EXPECT_TRUE(deck.IsTurnDealt(false));
}

TEST_F(CardDeckTest, OnlyWholeCodesOfTheWinningTextLightUp)
{
    struct SCase {
        const char* text;
        bool lit[5]; // flop 1, 2, 3 (the third without a code), turn, river
    } cases[] = {
        {"AhKd", {true, true, false, false, false}},
        {"hk", {false, false, false, false, false}},
        {"", {false, false, false, false, false}},
        {"unknownnone", {false, false, false, false, false}},
        {"9s8s7s", {false, false, false, true, false}},
    };
    Deck& deck = MakeDeck(5);
    // Only two codes for three cards: the third flop card is dealt but shows its back and must
    // never light up.
    deck.DealFlop(Codes({"ah", "kd"}), "", false, 0, -1, false);
    deck.DealTurn("9s", "", false, 0, -1, false);
    deck.DealRiver("none", "", false, 0, -1, false);
    // All cases run on one deck, so each call also has to put out what the previous one lit; "hk"
    // directly after "AhKd" must leave everything dark.
    for (const SCase& c : cases) {
        deck.HighlightTableWinCards(c.text);
        // Turns the board order of the lit flags into pile indices, which are 2, 1, 0, 3 and 4
        // here.
        const int indices[] = {deck.GetFlopCardIndex(0), deck.GetFlopCardIndex(1), deck.GetFlopCardIndex(2),
                               deck.GetTurnCardIndex(), deck.GetRiverCardIndex()};
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(Set().m_vecCards[static_cast<size_t>(indices[i])]->IsHighlightShown(), c.lit[i])
                << c.text << " card " << i;
    }
    deck.ClearHighlightTableWinCards();
    for (const auto& card : Set().m_vecCards)
        EXPECT_FALSE(card->IsHighlightShown());
}

TEST_F(CardDeckTest, RepeatedBoardMessagesOnlySetTheFaces)
{
    Deck& deck = MakeDeck(5);
    deck.DealFlop(Codes({"ah", "kd", "2c"}), "", false, 0, -1, false);
    deck.DealTurn("3c", "rabbit", true, 0, -1, true);
    // Long enough for the rabbit turn's own timeline of 600 ms, so the record cleared next holds
    // nothing of the first deals.
    Step(700);
    m_window.ClearRecord();
    deck.DealFlop(Codes({"ah", "kd", "2c"}), "", true, 0, -1, false);
    deck.DealTurn("3c", "rabbit", true, 0, -1, true);
    EXPECT_EQ(deck.GetSituation(), Deck::SITUATION_IDLE) << "the same rabbit turn is not dealt again";
    deck.DealFlop(Codes({"ah", "kd", "2d"}), "", true, 0, -1, false);
    // The third flop card lies at pile index 0, so this is where "2c" becomes "2d".
    EXPECT_EQ(Code(0), "2d") << "a new face without rabbit only changes the face";
    EXPECT_EQ(deck.GetSituation(), Deck::SITUATION_IDLE);
    Step(20);
    EXPECT_TRUE(m_window.Sequence({FLOP_DONE, TURN_DONE}).empty());
    // A different code together with the rabbit flag is a new deal and is animated again, whereas
    // the plain flop above only changed its face.
    deck.DealTurn("4c", "rabbit", true, 0, -1, true);
    EXPECT_EQ(deck.GetSituation(), Deck::SITUATION_TURN) << "a new rabbit card plays its situation's timeline";
    Step(TIMELINE_MS + 20);
    EXPECT_EQ(deck.GetSituation(), Deck::SITUATION_TURN) << "the rabbit situation's own 600 ms timeline";
    Step(TIMELINE_MS);
    EXPECT_EQ(m_window.Count(TURN_DONE), 1u);
}

TEST_F(CardDeckTest, ClearingResetsAtOnceUnlessEveryBoardCardHasItsTimeline)
{
    struct SCase {
        const char* name;
        std::string clears;
        bool animated;
    } cases[] = {
        {"a flop list of 2", R"({"flop":[)" + Timeline() + "," + Timeline() + "]}", false},
        {"a flop list of 3", R"({"flop":[)" + Timeline() + "," + Timeline() + "," + Timeline() + "]}", true},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        m_window.ClearRecord();
        // The clear timelines are listed by situation, and each board card needs an entry. Two
        // entries for three flop cards are too few, so that case resets at once and moves no card.
        Deck& deck = MakeDeck(5, R"({"flopCard0":[],"clear_table_cards":)" + c.clears + "}");
        deck.DealFlop(Codes({"ah", "kd", "2c"}), "", false, 0, -1, false);
        deck.HighlightTableWinCards("ah");
        deck.ClearTableCards(true);
        EXPECT_EQ(m_window.Count(CLEARED), 1u);
        EXPECT_FALSE(Set().m_vecCards[2]->IsHighlightShown());
        EXPECT_EQ(deck.GetSituation(), c.animated ? Deck::SITUATION_CLEAR : Deck::SITUATION_IDLE);
        // While a clear is animated the flop still counts as dealt; after an immediate reset it
        // does not.
        EXPECT_EQ(deck.IsFlopDealt(false), c.animated);
        // In the animated case this turn waits for the clear, in the other it is dealt at once.
        // Both take pile card 0, because the reset starts the pile from the top.
        deck.DealTurn("3c", "", false, 0, -1, false);
        Step(TIMELINE_MS + 20);
        EXPECT_EQ(deck.GetSituation(), Deck::SITUATION_IDLE);
        EXPECT_FALSE(deck.IsFlopDealt(false));
        EXPECT_EQ(m_window.Count(CLEAR_DONE), c.animated ? 1u : 0u);
        EXPECT_EQ(deck.GetTurnCardIndex(), 0) << "a deal asked for during the clear comes after it";
        m_spContainer->RemoveChildren(0, -1, false);
    }
}

TEST_F(CardDeckTest, ARiverWithoutATurnClearsWithTheFourthTimeline)
{
    const std::string t = Timeline();
    // Four cards are on the board although the turn is missing, so the list with four entries
    // applies and the river, as the fourth card, plays the last of them.
    Deck& deck = MakeDeck(5, R"({"clear_table_cards":{"turn":[)" + t + "," + t + "," + t + "," + t + "]}}");
    deck.DealFlop(Codes({"ah", "kd", "2c"}), "", false, 0, -1, false);
    deck.DealRiver("3c", "", false, 0, -1, false);
    deck.ClearTableCards(true);
    EXPECT_EQ(deck.GetSituation(), Deck::SITUATION_CLEAR);
    EXPECT_TRUE(Playing(Set().m_spRiverWrapper));
    Step(TIMELINE_MS + 20);
    EXPECT_EQ(m_window.Count(CLEAR_DONE), 1u);
    EXPECT_FALSE(deck.IsRiverDealt(false));
}

TEST_F(CardDeckTest, ClearWithNothingDealtOnlyPostsTheClearedNotice)
{
    Deck& deck = MakeDeck(5);
    deck.ClearTableCards(true);
    EXPECT_EQ(m_window.Count(CLEARED), 1u);
    // Animation is asked for, but there is no board card to move, so the deck does not enter the
    // clear situation.
    EXPECT_EQ(deck.GetSituation(), Deck::SITUATION_IDLE);
    EXPECT_EQ(deck.GetNextCardIndex(), 0);
}

TEST_F(CardDeckTest, AnOrientationChangeReplaysWhatWasDealtOnTheNewPile)
{
    Deck& deck = MakeDeck(10);
    deck.SetHandCardsCount(2);
    deck.SetActivePlayersOnTable(2);
    ASSERT_TRUE(deck.DealPreFlop(Codes({"as", "kd", "qh", "js"}), Codes({"0", "4"}), false));
    deck.DealFlop(Codes({"ah", "kd", "2c"}), "", false, 0, -1, false);
    deck.DealTurn("3c", "", false, 0, -1, false);
    deck.HighlightTableWinCards("ah");
    // From here on the window counts only what the change of orientation brings about.
    m_window.ClearRecord();

    auto portrait = std::make_shared<libzarn::CStage>(&m_window);
    // The new stage has a container with the id the deck's scene is looked up by, and that is how
    // the deck finds its place there.
    auto container = AddContainer(*portrait, "tableCardsScene");
    // The table is cleared before the change, yet the deck must still remember the hole cards, the
    // flop, the turn and the highlight so that it can replay them.
    deck.OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation(1));
    EXPECT_EQ(m_window.Count(CLEARED), 1u);
    deck.OnOrientationChanged(libzarn::IDevice::eDeviceOrientation(1), portrait.get());
    EXPECT_EQ(deck.GetOrientation(), 1);
    ASSERT_EQ(Set().m_spContainer, container);
    EXPECT_EQ(container->GetChildrenCount(), 10);
    // The replay posts the same notices as the first deals did, once for each card or deal. There
    // was no river, so none is announced.
    EXPECT_EQ(m_window.Count(HOLE_DONE), 4u);
    EXPECT_EQ(m_window.Count(PREFLOP_DONE), 1u);
    EXPECT_EQ(m_window.Count(FLOP_DONE), 1u);
    EXPECT_EQ(m_window.Count(TURN_DONE), 1u);
    EXPECT_EQ(m_window.Count(RIVER_DONE), 0u);
    // The hole cards are dealt first again, so pile card 0 carries the first hole code as it did
    // before.
    EXPECT_EQ(Code(0), "as");
    EXPECT_EQ(Code(static_cast<size_t>(deck.GetFlopCardIndex(0))), "ah");
    EXPECT_TRUE(Set().m_vecCards[static_cast<size_t>(deck.GetFlopCardIndex(0))]->IsHighlightShown());
    EXPECT_EQ(Code(static_cast<size_t>(deck.GetTurnCardIndex())), "3c");
    portrait->RemoveChildren(0, -1, false);
}

// The stage stepped on a thread of its own under the stage's lock, as the render thread does, while the test's
// thread deals and handles what the cards post: every flop ends, each with one notice.
TEST_F(CardDeckTest, CardsStoppedOnTheRenderThreadEndTheirDealsOnTheMessageThread)
{
    Deck& deck = MakeDeck(5);
    std::atomic<bool> stop{false};
    std::thread render([&] {
        while (!stop.load()) {
            // The clock moves under the same lock as the frame, so a card cannot see the time
            // change halfway through an update.
            m_spStage->Lock();
            m_spClock->AdvanceMs(10);
            m_spStage->UpdateFrame(10);
            m_spStage->Unlock();
            std::this_thread::yield();
        }
    });
    constexpr size_t kDeals = 5;
    for (size_t i = 0; i < kDeals; ++i) {
        deck.DealFlop(Codes({"ah", "kd", "2c"}), "", true, 0, -1, false);
        // Queued behind the flop, so its notice also proves that the flop has ended.
        deck.DealTurn("3c", "", true, 0, -1, false);
        // A stop that gets lost should fail the test rather than let it wait for ever, so each
        // deal has 20 seconds.
        const auto budget = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (m_window.Count(TURN_DONE) <= i && std::chrono::steady_clock::now() < budget) {
            // The posted messages are handled here, on the thread that deals, and not on the one
            // that moves the cards.
            Pump();
            std::this_thread::yield();
        }
        ASSERT_EQ(m_window.Count(TURN_DONE), i + 1);
        // Without the reset the next round's flop would be a repeat of the one on the table and
        // would only set faces.
        deck.ClearTableCards(false);
    }
    stop = true;
    render.join();
    EXPECT_EQ(m_window.Count(FLOP_DONE), kDeals);
    EXPECT_EQ(deck.GetSituation(), Deck::SITUATION_IDLE);
}

TEST_F(CardDeckTest, MessagesCountOnlyForTheDecksOwnStageAndCards)
{
    struct SSounds : ktvpokertest::CFakePokerSoundsManager {
        // Counts the calls, so the test can tell a message that made a sound from one that was
        // merely accepted.
        int64_t PlayCardsMoveSound(libzarn::IStage*) override { return ++moves; }
        int moves = 0;
    } sounds;
    ktvpokertest::CScopedPokerSounds scope(sounds);
    Deck& deck = MakeDeck(5);
    auto other = std::make_shared<libzarn::CStage>(&m_window);
    auto stranger = AddContainer(*other, "elsewhere");
    auto wrapper = Set().m_vecWrappers[0];
    // 0 means the deck took the message, -1 that it is not the deck's concern.
    EXPECT_EQ(deck.OnMessage(wrapper.get(), ktvpokerlib::ZRM_KTVPOKERLIB_CARD_DECK_CARD_MOVED, CKtvVariant()), 0);
    EXPECT_EQ(sounds.moves, 1);
    deck.EnableCardsMoveSounds(false);
    // With the sounds off the message is still the deck's own and is answered with 0; only the
    // sound is left out.
    EXPECT_EQ(deck.OnMessage(wrapper.get(), ktvpokerlib::ZRM_KTVPOKERLIB_CARD_DECK_CARD_MOVED, CKtvVariant()), 0);
    EXPECT_EQ(sounds.moves, 1);
    // The sender is on another stage, so a move notice of the right kind is turned away.
    EXPECT_EQ(deck.OnMessage(stranger.get(), ktvpokerlib::ZRM_KTVPOKERLIB_CARD_DECK_CARD_MOVED, CKtvVariant()), -1);
    EXPECT_EQ(deck.OnMessage(wrapper.get(), libzarn::ZRM_STAGE_TIMER, CKtvVariant()), -1);
    EXPECT_EQ(deck.OnMessage(nullptr, libzarn::ZRM_STAGE_TIMER, CKtvVariant()), -1);
    // The sender is on the deck's own stage but is the container and not one of its cards, so the
    // stop is not accepted.
    EXPECT_EQ(deck.OnMessage(m_spContainer.get(), ktvpokerlib::ZRM_KTVPOKERLIB_CARD_DECK_CARD_STOPPED,
                             CKtvVariant(0)),
              -1);
    other->RemoveChildren(0, -1, false);
}

} // namespace
