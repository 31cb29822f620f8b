#pragma once
// A player sitting out: dimmed as folded, with the sit-out icon shown; leaving the state brightens the
// seat and leaves the icon as it is.

#include "pokerlib/table/seats/CKtvPokerTablePlayerStateBase.h"

namespace ktvpokerlib {

class CKtvPokerTablePlayerStateSittingOut : public CKtvPokerTablePlayerStateBase {
public:
    void Enter(CKtvPokerTablePlayerContainer* pSeat) override;
    void Exit(CKtvPokerTablePlayerContainer* pSeat) override;
};

} // namespace ktvpokerlib
