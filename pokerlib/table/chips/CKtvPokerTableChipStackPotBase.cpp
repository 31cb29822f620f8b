/*
 * Sets a pot's value outright or adds arriving chips to it, up to the final value.
 */
#include "pokerlib/table/chips/CKtvPokerTableChipStackPotBase.h"

#include <algorithm>
#include <limits>
#include <mutex>

namespace ktvpokerlib {

void CKtvPokerTableChipStackPotBase::SetValue(int64_t nValue)
{
    if (nValue == m_nValue && nValue == m_nShownValue)
        return;
    m_nFinalValue = nValue;
    m_nValue = nValue;
    UpdateVisibleValue();
}

void CKtvPokerTableChipStackPotBase::AddToValue(int64_t nAdded)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    constexpr int64_t nMax = std::numeric_limits<int64_t>::max();
    // The limit is compared with nMax - nAdded because the sum itself could overflow; with value
    // 70, final 100 and 50 added, the pot shows 100.
    const int64_t nSum = nAdded <= 0 ? m_nValue : (m_nValue > nMax - nAdded ? nMax : m_nValue + nAdded);
    m_nValue = std::min(nSum, m_nFinalValue);
    UpdateVisibleValue();
}

} // namespace ktvpokerlib
