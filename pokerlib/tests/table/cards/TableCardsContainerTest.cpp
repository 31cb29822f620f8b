// The board container: what Create refuses and how it sets the deck up, how it follows the table state's board
// (re-place, clear, roll back, the newest street animated, replays), showing a hidden board, highlights of one or
// several winning hands, the messages it answers and the layout by seat count.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "pokerlib/services/textures/IKtvPokerTextureServices.h"
#include "pokerlib/table/cards/CKtvPokerTableCardsContainer.h"
#include "pokerlib/table/module/TableModuleMessageIds.h"
#include "pokerlib/table/state/CKtvPokerDataTableState.h"
#include "pokerlib/table/state/CKtvPokerTableSettingsCache.h"
#include "pokerlib/table/state/CKtvPokerTableTagData.h"
#include "pokerlib/tests/support/CFakeTableModule.h"
#include "pokerlib/tests/table/cards/support/CCardDeckFixture.h"

namespace {

using ktvpokerlib::CKtvPokerCardDeck;
using ktvpokerlib::CKtvPokerDataTableState;
using ktvpokerlib::CKtvPokerTableCardsContainer;
using Str = TKtvString<char>;
using Log = std::vector<std::string>;

// A deck that writes down what the container tells it, then does it.
class CRecordingDeck : public CKtvPokerCardDeck {
public:
    using Base = CKtvPokerCardDeck;

    // Each override writes its entry before it calls Base, so an overridden method that Base calls
    // in turn is logged after its caller. The start frame and the rabbit flag are passed on but do
    // not appear in the log.
    void DealFlop(const std::vector<Str>& cards, const Str& situation, bool animate, int time, int startFrame,
                  bool rabbit) override
    {
        // The codes are joined without a separator, so "ah", "kd", "qs" is logged as "flop
        // ahkdqs". A call that hands over the whole board shows as "flop ahkdqs2c3d", which is how
        // the expectations tell the two apart.
        std::string codes;
        for (const Str& card : cards)
            codes += card.c_str();
        Note("flop " + codes, situation, animate, time);
        Base::DealFlop(cards, situation, animate, time, startFrame, rabbit);
    }
    void DealTurn(const Str& card, const Str& situation, bool animate, int time, int startFrame, bool rabbit) override
    {
        Note(std::string("turn ") + card.c_str(), situation, animate, time);
        Base::DealTurn(card, situation, animate, time, startFrame, rabbit);
    }
    void DealRiver(const Str& card, const Str& situation, bool animate, int time, int startFrame, bool rabbit) override
    {
        Note(std::string("river ") + card.c_str(), situation, animate, time);
        Base::DealRiver(card, situation, animate, time, startFrame, rabbit);
    }
    void RollbackTurn() override
    {
        m_log.push_back("rollback turn");
        Base::RollbackTurn();
    }
    void RollbackRiver() override
    {
        m_log.push_back("rollback river");
        Base::RollbackRiver();
    }
    void ClearTableCards(bool animate) override
    {
        m_log.push_back(std::string("clear ") + (animate ? "animated" : "at once"));
        Base::ClearTableCards(animate);
    }
    void SetupDeckInitialState() override
    {
        m_log.push_back("reset");
        Base::SetupDeckInitialState();
    }
    void HighlightTableWinCards(const Str& cards) override
    {
        m_log.push_back(std::string("highlight ") + cards.c_str());
        Base::HighlightTableWinCards(cards);
    }
    void ClearHighlightTableWinCards() override
    {
        m_log.push_back("clear highlight");
        Base::ClearHighlightTableWinCards();
    }
    void SetCardsAnimationsOn(bool on) override
    {
        m_log.push_back(std::string("animations ") + (on ? "on" : "off"));
        Base::SetCardsAnimationsOn(on);
    }
    void SetDeckId(const Str& deckId) override
    {
        m_log.push_back(std::string("deck ") + deckId.c_str());
        Base::SetDeckId(deckId);
    }

    Log m_log;

private:
    void Note(const std::string& what, const Str& situation, bool animate, int time)
    {
        // An entry reads like "turn 2c 'situation1' animated 700". The quotes keep an empty
        // situation visible as ''.
        m_log.push_back(what + " '" + situation.c_str() + "' " + (animate ? "animated" : "placed") + " " +
                        std::to_string(time));
    }
};

class CRecordingContainer : public CKtvPokerTableCardsContainer {
public:
    using CKtvPokerTableCardsContainer::CKtvPokerTableCardsContainer;
    // The downcast holds because MakeCardDeck below makes every deck of this container a recording
    // one. It gives null while there is no deck, as after a refused Create.
    CRecordingDeck* Deck() const { return static_cast<CRecordingDeck*>(GetCardDeck()); }

protected:
    std::unique_ptr<CKtvPokerCardDeck> MakeCardDeck() override { return std::make_unique<CRecordingDeck>(); }
};

// A table state whose board and deal record the test sets before it raises the board event.
class CBoardState : public CKtvPokerDataTableState {
public:
    const std::vector<Str>& GetTableCards() const override { return m_vecCards; }
    TagPtr GetTagData() const override { return m_spTag; }

    // Only prepares the state; nothing is told to the container until Raise. In the record's data
    // the situation is at index 1 and the time at index 2. A situation of -1 stands for none: the
    // deck is then dealt with '' and time 0.
    void SetBoard(const std::vector<const char*>& cards, int situation = -1, int time = 1000)
    {
        m_vecCards.assign(cards.begin(), cards.end());
        CKtvVariant::VariantVector data{std::make_shared<CKtvVariant>(0), std::make_shared<CKtvVariant>(situation),
                                        std::make_shared<CKtvVariant>(time)};
        // A new record for each board, so one that somebody still holds from the board before is
        // not altered. The name is "flop" whatever the number of cards, so the street has to come
        // from the board itself.
        m_spTag = std::make_shared<ktvpokerlib::CKtvPokerTableTagData>("flop", data, 0);
    }
    // The event carries no data, so a listener has to read the cards and the record back through
    // the getters above. SetBoard must therefore come first.
    void Raise() { DispatchEventWith(Str(EVENT_TABLE_CARDS_CHANGED), false, nullptr); }

private:
    std::vector<Str> m_vecCards;
    TagPtr m_spTag;
};

class CAnimationsSetting : public ktvpokerlib::CKtvPokerTableSettingsCache {
public:
    // Answered from the member at each call, so a test can switch the setting between Create and a
    // later message.
    bool GetCardsAnimationsEnabled() const override { return m_bOn; }
    bool m_bOn = true;
};

class CBoardTable : public ktvpokertest::CFakeTableModule {
public:
    CBoardTable() : CFakeTableModule("board") {}
    // Hands out a pointer to a member: the state lives as long as the table, and whatever listens
    // to it has to go before the table does.
    CKtvPokerDataTableState* GetCurrentTableState() override { return &m_state; }
    bool IsReplayerTable() override { return m_bReplayer; }
    ktvpokerlib::CKtvPokerTableSettingsCache* GetCachedSettings() override { return &m_settings; }

    CBoardState m_state;
    CAnimationsSetting m_settings;
    bool m_bReplayer = false;
};

class TableCardsContainerTest : public ktvpokertest::CCardDeckFixture {
protected:
    // A container on a fresh board object of the stage: piles of earlier cases stay with their own objects.
    CRecordingContainer& MakeContainer()
    {
        // A later call within the same test replaces the board object as well. The old container
        // is dropped before its object leaves the stage, and the new object gets the same id and
        // the old one's tag, which carries the layout by seat count.
        if (m_upContainer) {
            m_upContainer.reset();
            const CKtvVariant tag = m_spContainer->GetTag();
            m_spStage->RemoveChild(m_spContainer, false);
            m_spContainer = AddContainer(*m_spStage, "tableCardsScene");
            m_spContainer->SetTag(tag);
        }
        m_upContainer = std::make_unique<CRecordingContainer>(&m_table);
        CKtvObject definitions = Definitions();
        // EXPECT rather than ASSERT, because an ASSERT cannot be used in a function that returns a
        // value. The check for a deck below keeps a failed Create from turning into a null access
        // here.
        EXPECT_TRUE(m_upContainer->Create(m_spContainer, &definitions));
        if (CRecordingDeck* deck = m_upContainer->Deck()) {
            // Run moves only the fixture's manual clock, so the wrappers have to be put on it
            // before anything is dealt. The cast skips a wrapper that is not a CDisplayObject.
            for (const auto& wrapper : deck->GetCurrentSet()->m_vecWrappers)
                if (auto* object = dynamic_cast<libzarn::CDisplayObject*>(wrapper.get()))
                    object->SetClock(m_spClock);
            // Drops what Create told the deck, so that a test starts with an empty log.
            deck->m_log.clear();
        }
        return *m_upContainer;
    }
    // The board as the table state has it, raised; answers what the deck was told.
    Log Board(const std::vector<const char*>& cards, int situation = -1, int time = 1000)
    {
        // Cleared first, so the answer holds only what this one event caused. It is a copy taken
        // right after the event; what the deck is told later, during Run, is found in m_log alone.
        Deck().m_log.clear();
        m_table.m_state.SetBoard(cards, situation, time);
        m_table.m_state.Raise();
        return Deck().m_log;
    }
    // Time moves on; the container gets what was posted.
    void Run(int ms)
    {
        // Time passes in steps of 10 ms, rounded up to a whole step. In each step the clock moves
        // before the frame is updated, and the messages posted up to then are delivered last. They
        // go to the container, not to the fixture's own deck as in Step.
        for (int done = 0; done < ms; done += 10) {
            m_spClock->AdvanceMs(10);
            m_spStage->UpdateFrame(10);
            m_window.Pump(*m_upContainer);
        }
    }
    // Hides the fixture's type alias of the same name. It dereferences the deck, so it may be used
    // only after a Create that succeeded.
    CRecordingDeck& Deck() { return *m_upContainer->Deck(); }
    void TearDown() override
    {
        // The container goes while the stage and its board object still exist; the base TearDown
        // releases those.
        m_upContainer.reset();
        CCardDeckFixture::TearDown();
    }

    // Declared before the container, which keeps a pointer to it, so it is destroyed after it.
    CBoardTable m_table;
    std::unique_ptr<CRecordingContainer> m_upContainer;
};

// Each board is the start of the next longer one, so going from one to another adds or removes
// streets without changing a card.
const std::vector<const char*> kFlop{"ah", "kd", "qs"};
const std::vector<const char*> kTurn{"ah", "kd", "qs", "2c"};
const std::vector<const char*> kRiver{"ah", "kd", "qs", "2c", "3d"};

TEST_F(TableCardsContainerTest, CreateRefusesWhatItCannotWorkWithAndLeavesEveryOperationANoOp)
{
    // It is on the stage like the usable object, so the missing id is the one thing that sets it
    // apart.
    auto unnamed = libzarn::CFrameLayout::Create();
    m_spStage->AddChild(unnamed, false);
    CKtvObject good = Definitions();
    CKtvObject empty;
    struct SCase {
        const char* name;
        std::shared_ptr<libzarn::IDisplayObject> container;
        CKtvObject* definitions;
    } cases[] = {
        {"no container", nullptr, &good},
        {"container without an id", unnamed, &good},
        {"definitions the deck cannot work with", m_spContainer, &empty},
    };
    for (const SCase& c : cases) {
        // The plain container class is used here, with the deck it makes itself. After each
        // refusal there is no deck, and the calls that follow must cope with that: none may crash,
        // no street counts as dealt and the message is answered with -1.
        CKtvPokerTableCardsContainer container(&m_table);
        EXPECT_FALSE(container.Create(c.container, c.definitions)) << c.name;
        EXPECT_EQ(container.GetCardDeck(), nullptr) << c.name;
        container.HighlightCardsByString("ah");
        container.ClearTableCards(true);
        container.RefreshCardDeck();
        EXPECT_FALSE(container.IsFlopCardsDealt()) << c.name;
        EXPECT_EQ(container.OnMessage(m_spContainer.get(), 275, CKtvVariant()), -1) << c.name;
    }
    // The same board object that was just refused with empty definitions is accepted with good
    // ones, so a failed Create leaves nothing behind on it that blocks the next.
    CRecordingContainer& container = MakeContainer();
    EXPECT_FALSE(container.Create(m_spContainer, &good)) << "a second Create";
    EXPECT_TRUE(container.GetVisible()) << "taken from the container object";
}

TEST_F(TableCardsContainerTest, CreateSetsTheDeckUpFromTheTableSettingAndItsStreetsReportTheirEnd)
{
    // Has to be set before Create, which reads the setting while it sets the deck up.
    m_table.m_settings.m_bOn = false;
    // Built by hand because MakeContainer would clear the log, and the calls made by Create are
    // what is checked here.
    m_upContainer = std::make_unique<CRecordingContainer>(&m_table);
    CKtvObject definitions = Definitions();
    ASSERT_TRUE(m_upContainer->Create(m_spContainer, &definitions));
    EXPECT_EQ(Deck().m_log, (Log{"animations off"}));
    EXPECT_EQ(Deck().GetCurrentSet()->m_vecWrappers.size(), 5u) << "a board of five";
    Board(kRiver, 0);
    // Nothing is pumped: the window records a message when it is posted, so all three ends are
    // there as soon as the event returns. The order checked is the order of posting, not that of
    // the list of ids passed in.
    EXPECT_EQ(m_window.Sequence({FLOP_DONE, TURN_DONE, RIVER_DONE}),
              (std::vector<int>{FLOP_DONE, TURN_DONE, RIVER_DONE}));
    EXPECT_TRUE(m_upContainer->IsRiverCardDealt()) << "with animations off the river is placed at once";
}

// The rows follow one pattern: streets the new board lacks are rolled back, river first, and at
// most the newest street is animated. A live turn after a flop leaves the flop alone, while a
// replay places the flop again and animates the turn with no situation and time 0. An unchanged
// board is placed again without animation.
TEST_F(TableCardsContainerTest, TheBoardFollowsTheTableStateDealingOnlyTheNewestStreetAnimated)
{
    struct SCase {
        const char* name;
        bool replayer;
        std::vector<const char*> before;
        std::vector<const char*> after;
        int situation;
        Log expected;
    } cases[] = {
        {"five at once for an empty board",
         false,
         {},
         kRiver,
         2,
         {"flop ahkdqs2c3d 'situation2' placed 700", "turn 2c 'situation2' placed 700",
          "river 3d 'situation2' animated 700"}},
        {"the turn after the flop",
         false,
         kFlop,
         kTurn,
         1,
         {"rollback river", "turn 2c 'situation1' animated 700"}},
        {"a street without a situation",
         false,
         {},
         kFlop,
         -1,
         {"rollback river", "rollback turn", "flop ahkdqs '' placed 0"}},
        {"a replay stepping back from the river to the flop",
         true,
         kRiver,
         kFlop,
         0,
         {"rollback river", "rollback turn", "flop ahkdqs '' placed 0"}},
        {"a replay stepping forward to the turn",
         true,
         kFlop,
         kTurn,
         0,
         {"rollback river", "flop ahkdqs2c '' placed 0", "turn 2c '' animated 0"}},
        {"cards to none", false, kTurn, {}, 0, {"clear animated", "clear highlight"}},
        {"an unchanged flop is re-placed", false, kFlop, kFlop, 3, {"flop ahkdqs '' placed 0"}},
        {"an unchanged river is re-placed",
         false,
         kRiver,
         kRiver,
         3,
         {"flop ahkdqs2c3d '' placed 0", "turn 2c '' placed 0", "river 3d '' placed 0"}},
        {"no board on no board resets the deck", false, {}, {}, 0, {"reset"}},
        {"one card is no board", false, {}, {"ah"}, 0, {}},
        {"two cards are no board", false, {}, {"ah", "kd"}, 0, {}},
        {"six cards are no board", false, kFlop, {"ah", "kd", "qs", "2c", "3d", "4h"}, 0, {}},
        {"seven cards are no board", false, {}, {"ah", "kd", "qs", "2c", "3d", "4h", "5s"}, 0, {}},
    };
    for (const SCase& c : cases) {
        MakeContainer();
        // The starting board is always dealt as at a live table, even in the replay rows. It has
        // no situation, so it is placed at once; the replayer flag is set only for the step under
        // test.
        m_table.m_bReplayer = false;
        Board(c.before);
        Run(400);
        m_table.m_bReplayer = c.replayer;
        // The time of 700 differs from the default 1000 of the starting board, so an entry with
        // 700 can come only from this event. Entries with 0 show that the record's time was not
        // used.
        EXPECT_EQ(Board(c.after, c.situation, 700), c.expected) << c.name;
        // 400 ms outlasts the 300 ms timelines, so an animated street or clearing has ended before
        // the cards are counted.
        Run(400);
        // A board of three to five cards counts as it is and an empty one as 0. Any other size is
        // ignored, so the count stays as before: six cards on a flop leave 3, one card on an empty
        // table leaves 0.
        const int expected = c.after.size() >= 3 && c.after.size() <= 5 ? static_cast<int>(c.after.size())
                             : c.after.empty()                          ? 0
                                                                        : static_cast<int>(c.before.size());
        EXPECT_EQ(Deck().GetCardsNumberDealtOnTable(), expected) << c.name;
    }
}

TEST_F(TableCardsContainerTest, TheStreetsCountAsDealtOnlyWhenTheirAnimationHasEnded)
{
    CRecordingContainer& container = MakeContainer();
    // The situation 0 matters: with the default of -1 the flop would be placed without an
    // animation and there would be no flight to wait for.
    Board(kFlop, 0, TIMELINE_MS);
    EXPECT_FALSE(container.IsFlopCardsDealt()) << "still flying";
    // The extra 100 ms leave room for the end of the timeline to be noticed in a frame and its
    // message to be pumped to the container.
    Run(TIMELINE_MS + 100);
    EXPECT_TRUE(container.IsFlopCardsDealt());
    EXPECT_FALSE(container.IsTurnCardDealt());
    EXPECT_EQ(m_window.Count(FLOP_DONE), 1u);
}

TEST_F(TableCardsContainerTest, AHiddenBoardIgnoresChangesAndShowingBringsItUpToDateInOneStep)
{
    struct SCase {
        const char* name;
        bool delayed;
        int situation;
        Log expected;
    } cases[] = {
        {"plain show",
         false,
         1,
         {"rollback river", "flop ahkdqs2c 'situation1' placed 1000", "turn 2c 'situation1' placed 1000"}},
        {"delayed show",
         true,
         1,
         {"rollback river", "flop ahkdqs2c 'situation1' placed 1000", "turn 2c 'situation1' animated 1000"}},
        {"delayed show without a situation",
         true,
         -1,
         {"rollback river", "flop ahkdqs2c '' placed 0", "turn 2c '' placed 0"}},
    };
    for (const SCase& c : cases) {
        CRecordingContainer& container = MakeContainer();
        // Show answers whether the visibility changed, so the second call with the same value
        // gives false.
        EXPECT_TRUE(container.Show(false)) << c.name;
        EXPECT_FALSE(m_spContainer->GetVisible()) << c.name;
        EXPECT_FALSE(container.Show(false)) << c.name << ": unchanged";
        // The state has the turn board from here on though the deck was told nothing. Show(true)
        // has to fetch it from the state, since no further event is raised.
        EXPECT_EQ(Board(kTurn, c.situation), Log{}) << c.name << ": hidden";
        container.SetDelayedShowFlag(c.delayed);
        Deck().m_log.clear();
        EXPECT_TRUE(container.Show(true)) << c.name;
        // All streets are dealt within the one call. The delayed flag decides whether the newest
        // one is animated, and only if there is a situation; without one everything is placed with
        // time 0.
        EXPECT_EQ(Deck().m_log, c.expected) << c.name;
        EXPECT_TRUE(m_spContainer->GetVisible()) << c.name;
    }
}

TEST_F(TableCardsContainerTest, WinningHandsAreLitTogetherAndAnEmptyTextKeepsTheHighlight)
{
    CRecordingContainer& container = MakeContainer();
    Board(kRiver);
    // A card's place in the pile is asked from the deck, not assumed from its place on the board.
    // With at(), an index of -1 cast to size_t throws instead of reading outside the pile.
    auto lit = [&](size_t pileIndex) { return Deck().GetCurrentSet()->m_vecCards.at(pileIndex)->IsHighlightShown(); };
    const int ah = Deck().GetFlopCardIndex(0);
    const int kd = Deck().GetFlopCardIndex(1);
    const int qs = Deck().GetFlopCardIndex(2);
    const int turn = Deck().GetTurnCardIndex();
    const int river = Deck().GetRiverCardIndex();

    // Builds one winning hand in the form the container expects: a vector of the seat and the text
    // of card codes.
    auto hand = [](int seat, const char* text) {
        auto value = std::make_shared<CKtvVariant>();
        value->AddToVector(seat);
        value->AddToVector(text);
        return value;
    };
    Deck().m_log.clear();
    // "ahkd" gives two codes, "2c3" gives 2c and a leftover 3 that is dropped, and the empty text
    // gives none: together "ahkd2c". One call per hand would show as several entries in the log.
    container.HighlightWinningHands({hand(0, "ahkd"), hand(3, "2c3"), hand(5, "")});
    EXPECT_EQ(Deck().m_log, (Log{"highlight ahkd2c"})) << "one call for every hand, whole codes only";
    EXPECT_TRUE(lit(static_cast<size_t>(ah)));
    EXPECT_TRUE(lit(static_cast<size_t>(kd)));
    EXPECT_TRUE(lit(static_cast<size_t>(turn))) << "the split pot's second hand stays lit too";
    EXPECT_FALSE(lit(static_cast<size_t>(qs)));
    // The river is 3d, so this also shows that the leftover "3" of the second hand lights no card.
    EXPECT_FALSE(lit(static_cast<size_t>(river)));

    Deck().m_log.clear();
    container.HighlightCardsByString("");
    EXPECT_EQ(Deck().m_log, Log{}) << "an empty text does not clear";
    EXPECT_TRUE(lit(static_cast<size_t>(ah)));
    // An empty list of hands clears, unlike the empty text above, which leaves the deck untouched.
    container.HighlightWinningHands({});
    EXPECT_EQ(Deck().m_log, (Log{"clear highlight"})) << "no winning hand";
    EXPECT_FALSE(lit(static_cast<size_t>(ah)));
}

TEST_F(TableCardsContainerTest, MessagesRefreshTheDeckOnlyWhenSomethingChanged)
{
    CRecordingContainer& container = MakeContainer();
    const int ready = ktvpokerlib::ZRM_KTVPOKERLIB_TABLE_GAME_READY;
    EXPECT_EQ(container.OnMessage(m_spContainer.get(), ready, CKtvVariant()), -1);
    EXPECT_EQ(Deck().m_log, Log{}) << "an unchanged setting does not touch the deck";
    m_table.m_settings.m_bOn = false;
    EXPECT_EQ(container.OnMessage(m_spContainer.get(), ready, CKtvVariant()), -1);
    // An ASSERT, because back() on an empty log would be undefined. Of the two calls only the last
    // is pinned down, the animation setting.
    ASSERT_EQ(Deck().m_log.size(), 2u);
    EXPECT_EQ(Deck().m_log.back(), "animations off");
    // These two refresh the deck although the setting has not changed since the last message, and
    // they come without a target object.
    for (int broadcast : {ktvpokerlib::IKtvPokerTextureServices::ZRM_KTVPOKERLIB_CARD_BACK_CHANGED,
                          ktvpokerlib::IKtvPokerTextureServices::ZRM_KTVPOKERLIB_CARD_DECK_LOADED}) {
        Deck().m_log.clear();
        EXPECT_EQ(container.OnMessage(nullptr, broadcast, CKtvVariant()), -1) << broadcast;
        EXPECT_EQ(Deck().m_log.size(), 2u) << broadcast << ": deck and animation setting again";
        EXPECT_EQ(Deck().m_log.back(), "animations off") << broadcast;
    }
    // Create succeeds without a table; the ready message, which elsewhere leads to the table's
    // settings, must then be answered without touching one.
    CKtvPokerTableCardsContainer tableless(nullptr);
    CKtvObject definitions = Definitions();
    auto other = AddContainer(*m_spStage, "otherBoard");
    ASSERT_TRUE(tableless.Create(other, &definitions));
    EXPECT_EQ(tableless.OnMessage(other.get(), ready, CKtvVariant()), -1) << "without a table";
}

TEST_F(TableCardsContainerTest, TheSeatCountPicksTheContainersLayoutFromItsTag)
{
    // The entry for 9 has no y on purpose of the check below: a missing coordinate keeps its
    // present value.
    m_spContainer->SetTag(Json(R"({"6":{"x":40,"y":7},"9":{"x":90}})"));
    CRecordingContainer& container = MakeContainer();
    struct SCase {
        int seats;
        int x;
        int y;
    } cases[] = {{6, 40, 7}, {9, 90, 7}, {2, 90, 7}};
    // The rows build on each other, so their order matters. Six seats give (40, 7); nine change x
    // to 90 and keep y at 7; two have no entry and leave (90, 7).
    for (const SCase& c : cases) {
        container.SetNumPlayers(c.seats);
        EXPECT_EQ(container.GetNumPlayers(), c.seats);
        EXPECT_EQ(m_spContainer->GetPos().x, c.x) << c.seats;
        EXPECT_EQ(m_spContainer->GetPos().y, c.y) << c.seats << (c.seats == 2 ? ": no entry changes nothing" : "");
    }
}

TEST_F(TableCardsContainerTest, AnOrientationChangeMovesTheShownBoardToTheNewStagesObject)
{
    CRecordingContainer& container = MakeContainer();
    Board(kTurn);
    auto portrait = std::make_shared<libzarn::CStage>(&m_window);
    // It has the same id as the board object on the first stage, by which the container can find
    // its counterpart on the new one. It starts hidden, so being visible later is the container's
    // doing.
    auto portraitBoard = AddContainer(*portrait, "tableCardsScene");
    portraitBoard->SetVisible(false);
    // The two calls belong together, in this order: the first hides the board on the old object,
    // the second is given the new stage and shows it there.
    container.OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation(2));
    EXPECT_FALSE(m_spContainer->GetVisible()) << "the board leaves the old orientation's object";
    container.OnOrientationChanged(libzarn::IDevice::eDeviceOrientation(1), portrait.get());
    EXPECT_TRUE(portraitBoard->GetVisible()) << "and shows on the new one";
    EXPECT_EQ(Deck().GetCurrentSet()->m_spContainer, portraitBoard);
    EXPECT_EQ(Deck().GetCardsNumberDealtOnTable(), 4) << "the deck replays its board there";
    // This stage is local and ends with the test, while the container lives until TearDown, so its
    // children are detached while the stage still exists.
    portrait->RemoveChildren(0, -1, false);
}

} // namespace
