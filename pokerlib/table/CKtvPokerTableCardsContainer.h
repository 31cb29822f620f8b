#pragma once
// The community cards of a table: which streets are on the board, follows the table state's board and clears it.
// Virtual so that the drawn board (card deck and its animations) replaces it without the table changing.

#include <algorithm>
#include <cstddef>
#include <vector>

#include "shared/text/TKtvString.h"

namespace ktvpokerlib {

class CKtvPokerCardDeck;

class CKtvPokerTableCardsContainer {
public:
    CKtvPokerTableCardsContainer() = default;
    virtual ~CKtvPokerTableCardsContainer() = default;
    CKtvPokerTableCardsContainer(const CKtvPokerTableCardsContainer&) = delete;
    CKtvPokerTableCardsContainer& operator=(const CKtvPokerTableCardsContainer&) = delete;

    // The board as the table state holds it (up to five cards).
    virtual void UpdateTableCards(const std::vector<TKtvString<char>>& vecCards);
    virtual void ClearTableCards(bool bAnimated);
    virtual bool IsFlopCardsDealt() const { return m_vecCards.size() >= 3; }
    virtual bool IsTurnCardDealt() const { return m_vecCards.size() >= 4; }
    virtual bool IsRiverCardDealt() const { return m_vecCards.size() >= 5; }
    // The drawn board's card deck (highlights and rabbit-hunt deals); none for a board that is not drawn.
    virtual CKtvPokerCardDeck* GetCardDeck() const { return nullptr; }

protected:
    std::vector<TKtvString<char>> m_vecCards;
};

} // namespace ktvpokerlib
