#pragma once
// The hero waits for the big blind to reach him: entering and leaving change nothing.
// A state of its own so that the panel can tell it from playing and from sitting out.

#include "pokerlib/table/sitout/CKtvPokerTableStateBaseSitOutUI.h"

namespace ktvpokerlib {

class CKtvPokerTableStateWaitingForBigBlind : public CKtvPokerTableStateBaseSitOutUI {};

} // namespace ktvpokerlib
