#pragma once
// A player waiting for the big blind: the localised status text and dimmed as folded; leaving it clears
// the status text and brightens the seat.

#include "pokerlib/table/seats/CKtvPokerTablePlayerStateBase.h"

namespace ktvpokerlib {

class CKtvPokerTablePlayerStateWaitingForBB : public CKtvPokerTablePlayerStateBase {
public:
    void Enter(CKtvPokerTablePlayerContainer* pSeat) override;
    void Exit(CKtvPokerTablePlayerContainer* pSeat) override;
};

} // namespace ktvpokerlib
