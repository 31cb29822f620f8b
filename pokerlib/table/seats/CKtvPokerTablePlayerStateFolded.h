#pragma once
// A player who folded: the seat dims (fadeable group 0.7, avatar blurred or at half alpha) in 200 ms
// and brightens again when the state is left.

#include "pokerlib/table/seats/CKtvPokerTablePlayerStateBase.h"

namespace ktvpokerlib {

class CKtvPokerTablePlayerStateFolded : public CKtvPokerTablePlayerStateBase {
public:
    void Enter(CKtvPokerTablePlayerContainer* pSeat) override;
    void Exit(CKtvPokerTablePlayerContainer* pSeat) override;
};

} // namespace ktvpokerlib
