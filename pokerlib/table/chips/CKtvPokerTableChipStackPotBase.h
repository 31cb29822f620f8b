#pragma once
// One pot of a table drawn as a chip stack: the final value it heads for while chips fly in, and the additions of
// the flights that end, which never take it past that final value.

#include <cstdint>

#include "pokerlib/table/chips/CKtvPokerTableChipStackBase.h"

namespace ktvpokerlib {

class CKtvPokerTableChipStackPotBase : public CKtvPokerTableChipStackBase {
public:
    explicit CKtvPokerTableChipStackPotBase(IKtvPokerTable* owner = nullptr) : CKtvPokerTableChipStackBase(owner) {}
    ~CKtvPokerTableChipStackPotBase() override = default;

    // Both the value and the final value; nothing is redrawn when the value is already shown.
    void SetValue(int64_t nValue) override;
    // Adds a positive amount (saturating), never past the final value, and redraws; 0 or less only redraws.
    virtual void AddToValue(int64_t nAdded);
    // Only stores the final value: nothing changes on screen.
    virtual void SetFinalValue(int64_t nValue) { m_nFinalValue = nValue; }

    int64_t GetFinalValue() const { return m_nFinalValue; }

protected:
    int64_t m_nFinalValue = 0;
};

} // namespace ktvpokerlib
