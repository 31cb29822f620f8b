/*
 * Replaces or copies the whole parameter record under one mutex, so a copy taken on another thread
 * never mixes fields of two records.
 */
#include "pokerlib/table/module/CKtvPokerTableParametersCell.h"

#include <utility>

namespace ktvpokerlib {

void CKtvPokerTableParametersCell::Reset(Parameters params)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_params = std::move(params);
    m_bSet.store(true, std::memory_order_release);
}

CKtvPokerTableParametersCell::Parameters CKtvPokerTableParametersCell::Copy() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_params;
}

} // namespace ktvpokerlib
