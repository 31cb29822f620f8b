#pragma once
// A player all-in: shown exactly as a player in the hand.
// Its own class so that the seat can tell the two statuses apart.

#include "pokerlib/table/seats/CKtvPokerTablePlayerStateInPlay.h"

namespace ktvpokerlib {

class CKtvPokerTablePlayerStateAllIn : public CKtvPokerTablePlayerStateInPlay {
public:
};

} // namespace ktvpokerlib
