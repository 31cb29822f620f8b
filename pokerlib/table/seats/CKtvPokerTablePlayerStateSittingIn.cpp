/*
 * Sets the localised text, dims the seat and hides the sit-out icon; Exit undoes the text and the
 * dimming but not the icon.
 */
#include "pokerlib/table/seats/CKtvPokerTablePlayerStateSittingIn.h"

namespace ktvpokerlib {

void CKtvPokerTablePlayerStateSittingIn::Enter(CKtvPokerTablePlayerContainer* pSeat)
{
    SetActionStatusText(pSeat, LanguageText("table.player.sittingIn"));
    FadeOut(pSeat);
    ShowSitOutTurnModeIcon(pSeat, false);
}

void CKtvPokerTablePlayerStateSittingIn::Exit(CKtvPokerTablePlayerContainer* pSeat)
{
    SetActionStatusText(pSeat, TKtvString<char>());
    FadeIn(pSeat);
}

} // namespace ktvpokerlib
