/*
 * Construction only hands the owner table to the pot base; everything else is inherited.
 */
#include "pokerlib/table/chips/CKtvPokerTableChipStackMainPot.h"

namespace ktvpokerlib {

CKtvPokerTableChipStackMainPot::CKtvPokerTableChipStackMainPot(IKtvPokerTable* owner) : CKtvPokerTableChipStackPotBase(owner) {}

CKtvPokerTableChipStackMainPot::~CKtvPokerTableChipStackMainPot() = default;

} // namespace ktvpokerlib
