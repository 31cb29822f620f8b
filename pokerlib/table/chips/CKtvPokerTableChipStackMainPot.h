#pragma once
// The main pot of a table (the first "tablePot%d" container): the pot base as it is, with
// nothing of its own, so that the table can tell the kinds apart.

#include "pokerlib/table/chips/CKtvPokerTableChipStackPotBase.h"

namespace ktvpokerlib {

class CKtvPokerTableChipStackMainPot : public CKtvPokerTableChipStackPotBase {
public:
    explicit CKtvPokerTableChipStackMainPot(IKtvPokerTable* owner = nullptr);
    ~CKtvPokerTableChipStackMainPot() override;
};

} // namespace ktvpokerlib
