/*
 * Counts the clearings; each call adds one, whether or not a turn was running.
 */
#include "pokerlib/table/CKtvPokerTablePlayerActionUI.h"

namespace ktvpokerlib {

void CKtvPokerTablePlayerActionUI::ClearTurn()
{
    ++m_nTurnsCleared;
}

} // namespace ktvpokerlib
