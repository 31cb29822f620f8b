// Fuzzes the board's card deck with a script of the calls a table makes from server board messages, one call a
// line: "cards N", "hands N" and "players N" before the pile is built; "preflop SEATS CODES A", "flop CODES S A T
// R", "turn CODE S A T R", "river CODE S A T R" (lists comma-separated, "-" for none; S a situation name or "-",
// A animate, T the time, R the rabbit flag), "rollturn", "rollriver", "clear A", "highlight TEXT", "unhighlight",
// "finish", "orient O", "step MS", "timer I", "moved I", "animations A". Invariants after every call: no pile
// index outside the pile, at most three deals waiting, every face a valid lower-case code or the back; at the
// end, after the longest timeline and the watchdog, the deck is idle.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "framework/app/CBoss.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/displayobj/CDisplayObject.h"
#include "framework/displayobj/layouts/CFrameLayout.h"
#include "framework/stage/CStage.h"
#include "framework/tests/support/CManualClock.h"
#include "fuzz/support/CFuzzCheck.h"
#include "pokerlib/app/PokerLibMessageIds.h"
#include "pokerlib/displayobject/cards/CKtvPokerPlayingCard3D.h"
#include "pokerlib/table/cards/CKtvPokerCardDeck.h"
#include "pokerlib/tests/table/cards/support/CDeliveringWindow.h"
#include "shared/defparser/CKtvDefinitionParser2.h"
#include "shared/variant/CKtvObject.h"

namespace {

using ktvpokerlib::CKtvPokerCardDeck;
using Str = TKtvString<char>;

const CFuzzCheck Check("card deck");
// Together with the caps on times and steps, this bounds how many frames one input can run.
constexpr size_t MAX_LINES = 96;
constexpr int MAX_TIME_MS = 2000;
constexpr int STEP_MS = 20;
// The longest a situation may run from its start: the slowest timeline, every pre-flop delay, the watchdog.
constexpr int SETTLE_MS = MAX_TIME_MS + 60 * 30 + CKtvPokerCardDeck::WATCHDOG_SLACK_MS + 1000;

CKtvVariant Json(const std::string& text)
{
    ktvdefparser::CKtvDefinitionParser2 parser(text.c_str(), static_cast<int>(text.size()), {}, {});
    CKtvVariant value;
    parser.ParseJson(value);
    return value;
}

// Two keyframes: x is 0 at the start and 100 after ms, so Timeline(300) describes a move of 300
// ms.
std::string Timeline(int ms)
{
    return R"([{"time":0,"x":0,"__msgId":109223},{"time":)" + std::to_string(ms) + R"(,"x":100}])";
}

// The set is uneven on purpose of coverage: "preflop" knows only 0, 1 and 5, with two, one and
// three timelines, "flopCard2" is empty, and clearing the river lists two timelines where the turn
// lists four. Scripts thus reach lookups that find nothing or too little. The timelines stay at or
// below 500 ms, well inside SETTLE_MS.
CKtvObject Definitions()
{
    const std::string t = Timeline(300);
    const std::string animations =
        R"({"preflop":{"0":[)" + t + "," + t + R"(],"1":[)" + t + R"(],"5":[)" + t + "," + t + "," + t +
        R"(]},"preflop_card_delay":30,"flopCard0":)" + t + R"(,"flopCard1":)" + Timeline(200) +
        R"(,"flopCard2":[],"turn":)" + t + R"(,"river":)" + t + R"(,"situation1":{"turn":)" + Timeline(500) +
        R"(,"river":[{"time":0,"x":3}]},"clear_preflop_cards":{"default":)" + t +
        R"(},"clear_table_cards":{"flop":[)" + t + "," + t + "," + t + R"(],"turn":[)" + t + "," + t + "," + t +
        "," + t + R"(],"river":[)" + t + "," + t + "]}}";
    CKtvObject definitions;
    definitions.AddParameter("defTableCard3dObject",
                             Json(R"({"type":"tweenanimation_ltd","children":[{"type":"ktvpokerplayingcard3d"}]})"));
    definitions.AddParameter("defTable3dCardsAnimations", Json(animations));
    definitions.AddParameter("defTableCardDeckDefaultSetup", Json(R"({"x":1,"y":2,"z":3})"));
    definitions.AddParameter("defTableCard3DObjectPropertiesTableCardPortrait", Json(R"({"y":50})"));
    definitions.AddParameter("defTableCard3DObjectPropertiesHandCard", Json(R"({"y":90})"));
    return definitions;
}

std::vector<Str> List(const std::string& text)
{
    std::vector<Str> out;
    if (text == "-")
        return out;
    std::stringstream stream(text);
    std::string item;
    // Keeps at most 12 items of at most 8 characters. Empty items between commas survive: "ah,,kd"
    // gives three codes, the middle one empty.
    while (std::getline(stream, item, ',') && out.size() < 12)
        out.emplace_back(item.substr(0, 8).c_str());
    return out;
}

int Number(const std::string& text, int low, int high)
{
    // Text without a leading number, such as the "-" filler, reads as 0 before the clamp, so
    // callers get a value in their range for whatever the script holds.
    return std::clamp(static_cast<int>(std::strtol(text.c_str(), nullptr, 10)), low, high);
}

// An empty code is the card's back. Otherwise rank and suit must both be lower case: "th" passes,
// while "Th" and "10h" fail.
bool ValidFace(const Str& code)
{
    if (code.empty())
        return true;
    return code.size() == 2 && std::string("23456789tjqka").find(code[0]) != std::string::npos &&
           std::string("cdhs").find(code[1]) != std::string::npos;
}

class CScript {
public:
    CScript()
    {
        auto* creator = new libzarn::CDisplayObjectsCreator();
        creator->Register(CKtvPokerPlayingCard3D::TYPE_NAME, CKtvPokerPlayingCard3D::CreateWithInit);
        // Has to be in place before EnsureCreated(), because the card definition names its child
        // only by type and the creator supplies the object for it.
        libzarn::CBoss::GetInstance()->SetDisplayObjectsCreator(creator);
        // Both stages carry a container with the same ID, so a scene can be found by that ID on
        // whichever stage an orientation change passes in.
        for (size_t i = 0; i < 2; ++i) {
            m_stages[i] = std::make_shared<libzarn::CStage>(&m_window);
            auto container = libzarn::CFrameLayout::Create();
            container->SetID("tableCardsScene");
            m_stages[i]->AddChild(container, false);
        }
        // Gives the kinds 1 to 6 the message ids 109301 to 109306, one each.
        for (int kind = 1; kind <= 6; ++kind)
            m_deck.RegisterNotificationMessage(kind, 109300 + kind);
    }
    ~CScript()
    {
        // Runs while the deck still exists, since members are destroyed only after this body.
        for (auto& stage : m_stages)
            stage->RemoveChildren(0, -1, false);
        libzarn::CBoss::GetInstance()->SetDisplayObjectsCreator(nullptr);
    }

    void Run(const std::string& line)
    {
        std::stringstream stream(line);
        std::vector<std::string> words;
        std::string word;
        while (stream >> word && words.size() < 8)
            words.push_back(word);
        // Pads short lines to eight words, so Call() and Board() can index their arguments without
        // checking. The filler reads as an empty list, 0 or false, depending on the argument.
        words.resize(8, "-");
        const std::string& op = words[0];
        // Setup words count only until the pile exists. The first other line, even an empty or
        // unknown one, builds the pile, and a later "cards 10" falls through Call() without
        // effect.
        if (!m_deck.IsCreated() && Setup(op, words[1]))
            return;
        EnsureCreated();
        Call(op, words);
        Verify();
    }

    void Settle()
    {
        // A script that was empty or held only setup lines has no pile yet, so it is built here
        // and the final checks still have a deck to look at.
        EnsureCreated();
        // Stops at the first idle frame; only a deck that never becomes idle uses up the whole
        // SETTLE_MS.
        for (int ms = 0; ms < SETTLE_MS && m_deck.GetSituation() != CKtvPokerCardDeck::SITUATION_IDLE; ms += STEP_MS)
            Step(STEP_MS);
        Check(m_deck.GetSituation() == CKtvPokerCardDeck::SITUATION_IDLE,
              "every situation ends within the longest timeline and the watchdog");
        Verify();
    }

private:
    // Returns true when the line was a setup call, which tells Run() to stop there. The range from
    // -5 to 70 deliberately covers negative counts and more cards than a pack of 52 holds.
    bool Setup(const std::string& op, const std::string& value)
    {
        if (op == "cards")
            m_deck.SetNumberOfCards(Number(value, -5, 70));
        else if (op == "hands")
            m_deck.SetHandCardsCount(Number(value, -5, 70));
        else if (op == "players")
            m_deck.SetActivePlayersOnTable(Number(value, -5, 70));
        else
            return false;
        return true;
    }

    void EnsureCreated()
    {
        if (m_deck.IsCreated())
            return;
        CKtvObject definitions = Definitions();
        // Starts on stage 1, the stage that "orient" also picks for every orientation except 1.
        m_deck.Create(m_stages[1]->GetDisplayObjectPtr(std::string("tableCardsScene")), &definitions);
        UseClock();
    }

    // Puts the wrappers of the current set on the manual clock, so their time moves only through
    // Step() and a script replays the same way. It must run again whenever the set may have
    // changed; wrappers that are not a CDisplayObject are passed over.
    void UseClock()
    {
        if (const auto* set = m_deck.GetCurrentSet())
            for (const auto& wrapper : set->m_vecWrappers)
                if (auto* object = dynamic_cast<libzarn::CDisplayObject*>(wrapper.get()))
                    object->SetClock(m_spClock);
    }

    void Step(int ms)
    {
        // Time moves in whole frames, so Step(50) runs three of them and advances 60 ms. The clock
        // goes first so that both stages update at the new time, and the window is pumped last so
        // that messages raised by a frame reach the deck before the next one.
        for (int done = 0; done < ms; done += STEP_MS) {
            m_spClock->AdvanceMs(STEP_MS);
            m_stages[0]->UpdateFrame(STEP_MS);
            m_stages[1]->UpdateFrame(STEP_MS);
            m_window.Pump(m_deck);
        }
    }

    // The wrapper at an index the script names, if the pile has one.
    libzarn::IDisplayObject* WrapperAt(const std::string& text)
    {
        const auto* set = m_deck.GetCurrentSet();
        // Also keeps the modulo below from dividing by zero when the pile is empty.
        if (!set || set->m_vecWrappers.empty())
            return nullptr;
        // Wraps the index into the pile: with 52 cards, "60" picks wrapper 8.
        return set->m_vecWrappers[static_cast<size_t>(Number(text, 0, 1000)) % set->m_vecWrappers.size()].get();
    }

    void Board(const std::string& op, const std::vector<std::string>& w)
    {
        const Str situation = w[2] == "-" ? Str() : Str(w[2].substr(0, 24).c_str());
        const bool animate = w[3] == "1";
        // Lets negative times through, while the upper bound is the one SETTLE_MS counts on; a
        // longer time here would need a longer settling limit.
        const int time = Number(w[4], -10, MAX_TIME_MS);
        const bool rabbit = w[5] == "1";
        const std::vector<Str> codes = List(w[1]);
        // Turn and river take only the first code, empty for "-". The flop gets the whole list, so
        // it also sees fewer or more than three codes.
        const Str first = codes.empty() ? Str() : codes.front();
        if (op == "flop")
            m_deck.DealFlop(codes, situation, animate, time, -1, rabbit);
        else if (op == "turn")
            m_deck.DealTurn(first, situation, animate, time, -1, rabbit);
        else
            m_deck.DealRiver(first, situation, animate, time, -1, rabbit);
    }

    void Call(const std::string& op, const std::vector<std::string>& w)
    {
        if (op == "preflop") {
            std::vector<Str> seats = List(w[1]);
            // Nine seats and four codes make at most 36 pairs. At 30 ms of pre-flop delay each
            // that is 1080 ms, within the 60 * 30 = 1800 ms that SETTLE_MS allows.
            seats.resize(std::min<size_t>(seats.size(), 9));
            std::vector<Str> codes = List(w[2]);
            codes.resize(std::min<size_t>(codes.size(), 4));
            m_deck.DealPreFlop(codes, seats, w[3] == "1");
        } else if (op == "flop" || op == "turn" || op == "river") {
            Board(op, w);
        } else if (op == "rollturn") {
            m_deck.RollbackTurn();
        } else if (op == "rollriver") {
            m_deck.RollbackRiver();
        } else if (op == "clear") {
            m_deck.ClearTableCards(w[1] == "1");
        } else if (op == "highlight") {
            m_deck.HighlightTableWinCards(Str(w[1].substr(0, 40).c_str()));
        } else if (op == "unhighlight") {
            m_deck.ClearHighlightTableWinCards();
        } else if (op == "finish") {
            m_deck.FinishValidCardsAnimations(true);
        } else if (op == "orient") {
            const int orientation = Number(w[1], 0, 3);
            m_deck.OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation(orientation));
            // Both calls get the same orientation, in the order before and after; orientation 1
            // goes to stage 0, the others to stage 1.
            m_deck.OnOrientationChanged(libzarn::IDevice::eDeviceOrientation(orientation),
                                        m_stages[orientation == 1 ? 0 : 1].get());
            // The current set may be a different one after the change, and its wrappers would not
            // be on the manual clock yet.
            UseClock();
        } else if (op == "step") {
            Step(Number(w[1], 0, 1000));
        } else if (op == "timer") {
            // Sends the timer message straight to the deck, whether or not that wrapper is waiting
            // for one, so the deck also meets timers at unexpected moments. "moved" does the same
            // for the end of a card's move.
            if (libzarn::IDisplayObject* wrapper = WrapperAt(w[1]))
                m_deck.OnMessage(wrapper, libzarn::ZRM_STAGE_TIMER, CKtvVariant());
        } else if (op == "moved") {
            if (libzarn::IDisplayObject* wrapper = WrapperAt(w[1]))
                m_deck.OnMessage(wrapper, ktvpokerlib::ZRM_KTVPOKERLIB_CARD_DECK_CARD_MOVED, CKtvVariant());
        } else if (op == "animations") {
            m_deck.SetCardsAnimationsOn(w[1] == "1");
        }
    }

    void Verify()
    {
        Check(m_deck.GetQueueSize() <= 3, "at most one deal of each kind waits");
        const auto* set = m_deck.GetCurrentSet();
        if (!set)
            return;
        const int pile = static_cast<int>(set->m_vecWrappers.size());
        // An index equal to the pile size is allowed: it means that no card is left to deal.
        Check(m_deck.GetNextCardIndex() >= 0 && m_deck.GetNextCardIndex() <= pile, "the next card lies in the pile");
        // Only the upper bound is checked for board cards, so a negative index passes.
        for (int j = 0; j < 3; ++j)
            Check(m_deck.GetFlopCardIndex(j) < pile, "flop cards lie in the pile");
        Check(m_deck.GetTurnCardIndex() < pile && m_deck.GetRiverCardIndex() < pile, "turn and river lie in the pile");
        Check(set->m_vecFlopWrappers.empty() || set->m_vecFlopWrappers.size() == 3, "a flop has three cards");
        for (const Str& code : set->m_vecCodes)
            Check(ValidFace(code), "a face is a valid lower-case code or the back");
        // With 52 cards at most 51 may be hole cards. The max with 1 lets an empty pile with no
        // hole cards pass as 0 < 1.
        Check(static_cast<int>(set->m_vecDealtHoleWrappers.size()) < std::max(pile, 1),
              "the last card of the pile is never a hole card");
    }

    // The order matters: the stages are built with the window's address, so it comes before them
    // and outlives them. The deck comes last and is destroyed first, while stages and clock still
    // exist.
    ktvpokertest::CDeliveringWindow m_window;
    std::shared_ptr<libzarn::CStage> m_stages[2];
    std::shared_ptr<ktvtest::CManualClock> m_spClock = std::make_shared<ktvtest::CManualClock>();
    CKtvPokerCardDeck m_deck;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    // The shift binds tighter than the comparison, so inputs above 65536 bytes are skipped.
    if (nSize > 1 << 16)
        return 0;
    // A new script for each input gives it a fresh deck, clock and pair of stages, so no deal
    // carries over.
    CScript script;
    std::stringstream stream(std::string(reinterpret_cast<const char*>(pData), nSize));
    std::string line;
    for (size_t n = 0; n < MAX_LINES && std::getline(stream, line); ++n)
        script.Run(line);
    script.Settle();
    return 0;
}
