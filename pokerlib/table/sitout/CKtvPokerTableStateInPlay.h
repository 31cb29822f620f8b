#pragma once
// The hero plays (no player, in play, all-in or folded): entering hides the play button, or posts that the hero
// does not sit out when the panel has no button. Leaving does nothing.

#include "pokerlib/table/sitout/CKtvPokerTableStateBaseSitOutUI.h"

namespace ktvpokerlib {

class CKtvPokerTableStateInPlay : public CKtvPokerTableStateBaseSitOutUI {
public:
    void Enter(IKtvPokerTableSitOutUIHandler* pHandler) override;
};

} // namespace ktvpokerlib
