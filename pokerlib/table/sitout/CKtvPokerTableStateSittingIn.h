#pragma once
// The hero asked to sit in and waits for the server to seat him in play: entering and leaving change nothing.
// A state of its own so that the panel can tell it from playing and from sitting out.

#include "pokerlib/table/sitout/CKtvPokerTableStateBaseSitOutUI.h"

namespace ktvpokerlib {

class CKtvPokerTableStateSittingIn : public CKtvPokerTableStateBaseSitOutUI {};

} // namespace ktvpokerlib
