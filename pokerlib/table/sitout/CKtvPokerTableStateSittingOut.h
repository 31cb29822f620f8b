#pragma once
// The hero sits out: entering shows the play button once the table has an id (otherwise posts that the hero sits
// out), leaving hides it (otherwise posts that he no longer does).

#include "pokerlib/table/sitout/CKtvPokerTableStateBaseSitOutUI.h"

namespace ktvpokerlib {

class CKtvPokerTableStateSittingOut : public CKtvPokerTableStateBaseSitOutUI {
public:
    void Enter(IKtvPokerTableSitOutUIHandler* pHandler) override;
    void Exit(IKtvPokerTableSitOutUIHandler* pHandler) override;
};

} // namespace ktvpokerlib
