// A board's card deck that deals nothing and records what the table asks of it ("flop 2c 7d 9h <situation>",
// "turn Js <situation>", "highlight <cards>", "clear"), and a board container that holds one and records its
// clearing in the same list ("board cleared").
#pragma once

#include <string>
#include <vector>

#include "pokerlib/table/cards/CKtvPokerCardDeck.h"
#include "pokerlib/table/cards/CKtvPokerTableCardsContainer.h"

namespace ktvpokertest {

class CRecordingDeck : public ktvpokerlib::CKtvPokerCardDeck {
public:
    using Str = TKtvString<char>;

    void HighlightTableWinCards(const Str& cards) override { vecCalls.push_back(std::string("highlight ") + cards.c_str()); }
    void ClearHighlightTableWinCards() override { vecCalls.push_back("clear"); }
    void DealFlop(const std::vector<Str>& cards, const Str& situation, bool animate, int time, int startFrame,
                  bool rabbit) override
    {
        std::string s = "flop";
        for (const Str& card : cards)
            s += std::string(" ") + card.c_str();
        Note(s, situation, animate, time, startFrame, rabbit);
    }
    void DealTurn(const Str& card, const Str& situation, bool animate, int time, int startFrame, bool rabbit) override
    {
        Note(std::string("turn ") + card.c_str(), situation, animate, time, startFrame, rabbit);
    }
    void DealRiver(const Str& card, const Str& situation, bool animate, int time, int startFrame, bool rabbit) override
    {
        Note(std::string("river ") + card.c_str(), situation, animate, time, startFrame, rabbit);
    }
    std::vector<std::string> vecCalls;

private:
    // A rabbit-hunt deal is animated from its first frame at the timeline's own speed.
    void Note(const std::string& strDeal, const Str& situation, bool animate, int time, int startFrame, bool rabbit)
    {
        const bool bExpected = animate && time == 0 && startFrame == -1 && rabbit;
        vecCalls.push_back(strDeal + " " + situation.c_str() + (bExpected ? "" : " (unexpected arguments)"));
    }
};

class CDeckBoard : public ktvpokerlib::CKtvPokerTableCardsContainer {
public:
    CDeckBoard() : CKtvPokerTableCardsContainer(nullptr) {}
    ktvpokerlib::CKtvPokerCardDeck* GetCardDeck() const override { return &m_deck; }
    void ClearTableCards(bool bAnimate) override { m_deck.vecCalls.push_back(bAnimate ? "board cleared" : "board cut"); }
    mutable CRecordingDeck m_deck;
};

} // namespace ktvpokertest
