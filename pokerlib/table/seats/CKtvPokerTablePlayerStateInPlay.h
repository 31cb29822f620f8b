#pragma once
// A player in the hand: the sit-out icon is hidden; leaving the state changes nothing.
// The all-in state derives from it and looks the same.

#include "pokerlib/table/seats/CKtvPokerTablePlayerStateBase.h"

namespace ktvpokerlib {

class CKtvPokerTablePlayerStateInPlay : public CKtvPokerTablePlayerStateBase {
public:
    void Enter(CKtvPokerTablePlayerContainer* pSeat) override;
};

} // namespace ktvpokerlib
