/*
 * Pairs the shared fades and leaves the status text and sit-out icon untouched.
 */
#include "pokerlib/table/seats/CKtvPokerTablePlayerStateFolded.h"

namespace ktvpokerlib {

void CKtvPokerTablePlayerStateFolded::Enter(CKtvPokerTablePlayerContainer* pSeat)
{
    FadeOut(pSeat);
}

void CKtvPokerTablePlayerStateFolded::Exit(CKtvPokerTablePlayerContainer* pSeat)
{
    FadeIn(pSeat);
}

} // namespace ktvpokerlib
