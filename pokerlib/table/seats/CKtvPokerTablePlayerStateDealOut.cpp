/*
 * Clears the status text on both sides of the state, so no earlier action text shows on the dimmed
 * seat.
 */
#include "pokerlib/table/seats/CKtvPokerTablePlayerStateDealOut.h"

namespace ktvpokerlib {

void CKtvPokerTablePlayerStateDealOut::Enter(CKtvPokerTablePlayerContainer* pSeat)
{
    SetActionStatusText(pSeat, TKtvString<char>());
    FadeOut(pSeat);
}

void CKtvPokerTablePlayerStateDealOut::Exit(CKtvPokerTablePlayerContainer* pSeat)
{
    SetActionStatusText(pSeat, TKtvString<char>());
    FadeIn(pSeat);
}

} // namespace ktvpokerlib
