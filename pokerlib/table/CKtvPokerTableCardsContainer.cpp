#include "pokerlib/table/CKtvPokerTableCardsContainer.h"

namespace ktvpokerlib {

void CKtvPokerTableCardsContainer::UpdateTableCards(const std::vector<TKtvString<char>>& vecCards)
{
    // A board never holds more than the river.
    m_vecCards.assign(vecCards.begin(), vecCards.begin() + static_cast<std::ptrdiff_t>(std::min<size_t>(vecCards.size(), 5)));
}

void CKtvPokerTableCardsContainer::ClearTableCards(bool /*bAnimated*/)
{
    m_vecCards.clear();
}

} // namespace ktvpokerlib
