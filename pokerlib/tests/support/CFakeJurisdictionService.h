#pragma once
// A jurisdiction service with a set answer to IsBuyInAllowed that records the ids it was asked about and hands
// out allowance request ids from 41 up.

#include <cstdint>
#include <mutex>
#include <vector>

#include "pokerlib/services/jurisdiction/IKtvPokerJurisdictionService.h"

namespace ktvpokertest {

class CFakeJurisdictionService : public ktvpokerlib::IKtvPokerJurisdictionService {
public:
    int IsBuyInAllowed(int64_t nId) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_vecAsked.push_back(nId);
        return m_nAnswer;
    }
    int64_t RequestBuyInAllowance() override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return ++m_nRequests + 40;
    }
    int m_nAnswer = 0;
    int64_t m_nRequests = 0;
    std::vector<int64_t> m_vecAsked;
    std::mutex m_mutex;
};

} // namespace ktvpokertest
