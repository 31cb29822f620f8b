/*
 * Hides the sit-out icon on entry and relies on the inherited empty Exit.
 */
#include "pokerlib/table/seats/CKtvPokerTablePlayerStateInPlay.h"

namespace ktvpokerlib {

void CKtvPokerTablePlayerStateInPlay::Enter(CKtvPokerTablePlayerContainer* pSeat)
{
    ShowSitOutTurnModeIcon(pSeat, false);
}

} // namespace ktvpokerlib
