#pragma once
// One pot of a table: its value, the final value it is heading for while chips fly in, and additions as chip
// animations end. Virtual so that the drawn pot (chip stack and label) replaces it without the table changing.

#include <cstdint>

namespace ktvpokerlib {

class CKtvPokerTableChipStackPotBase {
public:
    CKtvPokerTableChipStackPotBase() = default;
    virtual ~CKtvPokerTableChipStackPotBase() = default;
    CKtvPokerTableChipStackPotBase(const CKtvPokerTableChipStackPotBase&) = delete;
    CKtvPokerTableChipStackPotBase& operator=(const CKtvPokerTableChipStackPotBase&) = delete;

    virtual void SetValue(int64_t nValue);
    // Adds (saturating) and redraws; 0 only redraws.
    virtual void AddToValue(int64_t nAdded);
    virtual void SetFinalValue(int64_t nValue) { m_nFinalValue = nValue; }

    int64_t GetValue() const { return m_nValue; }
    int64_t GetFinalValue() const { return m_nFinalValue; }

protected:
    int64_t m_nValue = 0;
    int64_t m_nFinalValue = 0;
};

} // namespace ktvpokerlib
