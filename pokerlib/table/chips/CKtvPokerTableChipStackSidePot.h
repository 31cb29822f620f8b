#pragma once
// The stack of one side pot (every "tablePot%d" container after the first): the pot base as it is, with
// nothing of its own, so that the table can tell the kinds apart.

#include "pokerlib/table/chips/CKtvPokerTableChipStackPotBase.h"

namespace ktvpokerlib {

class CKtvPokerTableChipStackSidePot : public CKtvPokerTableChipStackPotBase {
public:
    explicit CKtvPokerTableChipStackSidePot(IKtvPokerTable* owner = nullptr);
    ~CKtvPokerTableChipStackSidePot() override;
};

} // namespace ktvpokerlib
