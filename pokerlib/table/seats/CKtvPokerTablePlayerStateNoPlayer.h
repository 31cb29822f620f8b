#pragma once
// The empty seat: the whole seat fades out in 500 ms and ends hidden, its folded cards and HUD row hidden,
// and the seat's emptying announced once; leaving it fades the seat in from alpha 0.

#include "pokerlib/table/seats/CKtvPokerTablePlayerStateBase.h"

namespace ktvpokerlib {

class CKtvPokerTablePlayerStateNoPlayer : public CKtvPokerTablePlayerStateBase {
public:
    void Enter(CKtvPokerTablePlayerContainer* pSeat) override;
    void Exit(CKtvPokerTablePlayerContainer* pSeat) override;
};

} // namespace ktvpokerlib
