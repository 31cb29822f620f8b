#pragma once
// A jurisdiction service with a set answer to IsBuyInAllowed (allowed unless told otherwise) that records the ids it
// was asked about and hands out allowance request ids from 41 up (or none, when told to hand out none); its
// compliance answers are the test's to set (no bar in the lobby or on tables, a height of 0.05 of the window unless told otherwise).

#include <atomic>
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
        ++m_nRequests;
        return m_bIssuesIds ? m_nRequests + 40 : 0;
    }
    bool IsComplianceBarRequired() override { return m_bRequired; }
    bool IsComplianceBarRequiredOnTables() override { return m_bRequiredOnTables; }
    float GetComplianceRelatedHeight(int32_t) override { return m_fHeight; }

    int m_nAnswer = BUYIN_ALLOWED;
    int64_t m_nRequests = 0;
    bool m_bIssuesIds = true;
    std::vector<int64_t> m_vecAsked;
    std::mutex m_mutex;
    std::atomic<bool> m_bRequired{false};
    std::atomic<bool> m_bRequiredOnTables{false};
    std::atomic<float> m_fHeight{0.05f};
};

} // namespace ktvpokertest
