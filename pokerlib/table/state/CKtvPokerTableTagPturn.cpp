/*
 * Builds a turn record by limiting the time to act and turning it into two deadlines, one in
 * wall-clock seconds and one on the steady clock.
 */
#include "pokerlib/table/state/CKtvPokerTableTagPturn.h"

#include <algorithm>
#include <limits>

#include "pokerlib/utils/CDateTimeUtil.h"

namespace ktvpokerlib {

CKtvPokerTableTagPturn::CKtvPokerTableTagPturn(int32_t nSeat, int64_t nTimeToAct, int32_t nTurnMode,
                                               const CKtvVariant::VariantVector& vecPossibleActions)
    : m_nSeat(nSeat),
      m_nTimeToAct(static_cast<int32_t>(std::clamp<int64_t>(nTimeToAct, 0, MAX_TIME_TO_ACT_SECONDS))),
      m_nTurnMode(nTurnMode),
      m_vecPossibleActions(vecPossibleActions)
{
    const int64_t nNow = CDateTimeUtil::GetTimestamp();
    // The time is already within 0 to 3600 (5000 became 3600, -5 became 0), so the subtraction
    // cannot overflow, and a huge timestamp stops at the maximum instead of wrapping.
    m_nTimestampToAct = nNow > std::numeric_limits<int64_t>::max() - m_nTimeToAct ? std::numeric_limits<int64_t>::max()
                                                                                   : nNow + m_nTimeToAct;
    m_tpDeadline = std::chrono::steady_clock::now() + std::chrono::seconds(m_nTimeToAct);
}

} // namespace ktvpokerlib
