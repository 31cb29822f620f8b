/*
 * Shows a localised status text over a dimmed seat; Exit clears the text and reverses the fade.
 */
#include "pokerlib/table/seats/CKtvPokerTablePlayerStateWaitingForBB.h"

namespace ktvpokerlib {

void CKtvPokerTablePlayerStateWaitingForBB::Enter(CKtvPokerTablePlayerContainer* pSeat)
{
    SetActionStatusText(pSeat, LanguageText("table.player.waitingForBB"));
    FadeOut(pSeat);
}

void CKtvPokerTablePlayerStateWaitingForBB::Exit(CKtvPokerTablePlayerContainer* pSeat)
{
    SetActionStatusText(pSeat, TKtvString<char>());
    FadeIn(pSeat);
}

} // namespace ktvpokerlib
