/*
 * Entry and exit mirror each other through ShowPlayButton, so what entering shows or posts is
 * taken back on leaving.
 */
#include "pokerlib/table/sitout/CKtvPokerTableStateSittingOut.h"

namespace ktvpokerlib {

void CKtvPokerTableStateSittingOut::Enter(IKtvPokerTableSitOutUIHandler* pHandler)
{
    ShowPlayButton(pHandler, true);
}

void CKtvPokerTableStateSittingOut::Exit(IKtvPokerTableSitOutUIHandler* pHandler)
{
    ShowPlayButton(pHandler, false);
}

} // namespace ktvpokerlib
