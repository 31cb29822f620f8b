/*
 * Adds nothing of its own to a pot: value, final value and drawing are inherited.
 */
#include "pokerlib/table/chips/CKtvPokerTableChipStackSidePot.h"

namespace ktvpokerlib {

CKtvPokerTableChipStackSidePot::CKtvPokerTableChipStackSidePot(IKtvPokerTable* owner) : CKtvPokerTableChipStackPotBase(owner) {}

CKtvPokerTableChipStackSidePot::~CKtvPokerTableChipStackSidePot() = default;

} // namespace ktvpokerlib
