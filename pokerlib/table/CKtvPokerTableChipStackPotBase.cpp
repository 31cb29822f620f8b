/*
 * Keeps a pot's current and final value: setting the value moves both, while an addition moves
 * only the current one.
 */
#include "pokerlib/table/CKtvPokerTableChipStackPotBase.h"

#include <limits>

namespace ktvpokerlib {

void CKtvPokerTableChipStackPotBase::SetValue(int64_t nValue)
{
    m_nValue = nValue;
    m_nFinalValue = nValue;
}

void CKtvPokerTableChipStackPotBase::AddToValue(int64_t nAdded)
{
    constexpr int64_t nMax = std::numeric_limits<int64_t>::max();
    constexpr int64_t nMin = std::numeric_limits<int64_t>::min();
    // The room left is compared before adding, since signed overflow is undefined: at nMax - 5,
    // adding 10 gives nMax.
    if (nAdded > 0 && m_nValue > nMax - nAdded)
        m_nValue = nMax;
    else if (nAdded < 0 && m_nValue < nMin - nAdded)
        m_nValue = nMin;
    else
        m_nValue += nAdded;
}

} // namespace ktvpokerlib
