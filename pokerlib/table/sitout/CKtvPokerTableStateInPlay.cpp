/*
 * Entering play goes through the base's ShowPlayButton, which ignores a null handler.
 */
#include "pokerlib/table/sitout/CKtvPokerTableStateInPlay.h"

namespace ktvpokerlib {

void CKtvPokerTableStateInPlay::Enter(IKtvPokerTableSitOutUIHandler* pHandler)
{
    ShowPlayButton(pHandler, false);
}

} // namespace ktvpokerlib
