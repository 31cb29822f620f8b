#pragma once
// A player sitting in: the localised "sitting in" status text, dimmed as folded, sit-out icon hidden;
// leaving it clears the status text and brightens the seat.

#include "pokerlib/table/seats/CKtvPokerTablePlayerStateBase.h"

namespace ktvpokerlib {

class CKtvPokerTablePlayerStateSittingIn : public CKtvPokerTablePlayerStateBase {
public:
    void Enter(CKtvPokerTablePlayerContainer* pSeat) override;
    void Exit(CKtvPokerTablePlayerContainer* pSeat) override;
};

} // namespace ktvpokerlib
