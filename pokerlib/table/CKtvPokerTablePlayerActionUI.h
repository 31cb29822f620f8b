#pragma once
// The hero's action panel as the table module drives it: the turn is cleared when the hero's turn ends or a
// hand is skipped. Virtual so that the full panel (buttons, bet controls, time bank) replaces it.

#include <cstdint>

namespace ktvpokerlib {

class CKtvPokerTablePlayerActionUI {
public:
    CKtvPokerTablePlayerActionUI() = default;
    virtual ~CKtvPokerTablePlayerActionUI() = default;
    CKtvPokerTablePlayerActionUI(const CKtvPokerTablePlayerActionUI&) = delete;
    CKtvPokerTablePlayerActionUI& operator=(const CKtvPokerTablePlayerActionUI&) = delete;

    virtual void ClearTurn();

    int32_t GetTurnsCleared() const { return m_nTurnsCleared; }

protected:
    int32_t m_nTurnsCleared = 0;
};

} // namespace ktvpokerlib
