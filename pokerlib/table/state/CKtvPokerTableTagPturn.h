#pragma once
// The player turn record of a "pturn" message: whose turn it is, by when (on the server's wall clock and on the
// steady clock, both fixed when the record is made) and, for the hero's own turn, the actions on offer.

#include <chrono>
#include <cstdint>

#include "shared/variant/CKtvVariant.h"

namespace ktvpokerlib {

class CKtvPokerTableTagPturn {
public:
    // The longest time to act taken from a message, in seconds; longer (and negative) times are clamped.
    static constexpr int32_t MAX_TIME_TO_ACT_SECONDS = 3600;

    // The deadlines are taken from the clocks now; possible actions are kept only for the hero's turn.
    CKtvPokerTableTagPturn(int32_t nSeat, int64_t nTimeToAct, int32_t nTurnMode,
                           const CKtvVariant::VariantVector& vecPossibleActions);
    virtual ~CKtvPokerTableTagPturn() = default;

    int32_t GetServerSideIndex() const { return m_nSeat; }
    int32_t GetTimeToAct() const { return m_nTimeToAct; }
    // Unix seconds, server-synchronised.
    int64_t GetTimestampToAct() const { return m_nTimestampToAct; }
    std::chrono::steady_clock::time_point GetChronoTimeToAct() const { return m_tpDeadline; }
    int32_t GetTurnMode() const { return m_nTurnMode; }
    const CKtvVariant::VariantVector& GetPossibleActions() const { return m_vecPossibleActions; }

private:
    int32_t m_nSeat = 0;
    int32_t m_nTimeToAct = 0;
    int64_t m_nTimestampToAct = 0;
    std::chrono::steady_clock::time_point m_tpDeadline;
    int32_t m_nTurnMode = 0;
    CKtvVariant::VariantVector m_vecPossibleActions;
};

} // namespace ktvpokerlib
