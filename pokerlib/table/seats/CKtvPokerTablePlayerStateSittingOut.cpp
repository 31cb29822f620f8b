/*
 * Dims the seat and shows the sit-out icon, which stays until another state's Enter hides it.
 */
#include "pokerlib/table/seats/CKtvPokerTablePlayerStateSittingOut.h"

namespace ktvpokerlib {

void CKtvPokerTablePlayerStateSittingOut::Enter(CKtvPokerTablePlayerContainer* pSeat)
{
    FadeOut(pSeat);
    ShowSitOutTurnModeIcon(pSeat, true);
}

void CKtvPokerTablePlayerStateSittingOut::Exit(CKtvPokerTablePlayerContainer* pSeat)
{
    FadeIn(pSeat);
}

} // namespace ktvpokerlib
