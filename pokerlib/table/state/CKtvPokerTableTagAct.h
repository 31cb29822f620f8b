#pragma once
// The action record of an "act" message: the seat that acted, what it did and what it cost. The table state sets
// the raise and cost-equals-mot flags after the update; a bet that raises reads back as a raise.

#include <cstdint>

#include "pokerlib/table/state/PokerTableStateTypes.h"

namespace ktvpokerlib {

class CKtvPokerTableTagAct {
public:
    CKtvPokerTableTagAct(int32_t nSeat, int32_t nActionType, int64_t nActionCost, bool bHero)
        : m_nSeat(nSeat), m_nActionType(nActionType), m_nActionCost(nActionCost), m_bHero(bHero)
    {
    }
    virtual ~CKtvPokerTableTagAct() = default;

    // A bet (3) reads as a raise (5) once the raise flag is set; any other type as sent.
    int32_t GetActionType() const
    {
        return m_nActionType == POKER_TABLE_ACTION_BET && m_bRaise ? POKER_TABLE_ACTION_RAISE : m_nActionType;
    }
    int32_t GetServerSideIndex() const { return m_nSeat; }
    int64_t GetActionCost() const { return m_nActionCost; }
    bool IsRaise() const { return m_bRaise; }
    bool IsCostEqualsMot() const { return m_bCostEqualsMot; }
    bool IsHero() const { return m_bHero; }

    void SetRaise(bool bRaise) { m_bRaise = bRaise; }
    void SetCostEqualsMot(bool bEquals) { m_bCostEqualsMot = bEquals; }

private:
    int32_t m_nSeat = 0;
    int32_t m_nActionType = 0;
    int64_t m_nActionCost = 0;
    bool m_bRaise = false;
    bool m_bCostEqualsMot = false;
    bool m_bHero = false;
};

} // namespace ktvpokerlib
