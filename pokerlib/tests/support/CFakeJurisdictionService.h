#pragma once
// A jurisdiction service whose compliance answers the test sets: whether the bar is required in the lobby and on
// tables, and its height as a fraction of the window (0.05 unless told otherwise). Buy-ins are always allowed.

#include <atomic>
#include <cstdint>

#include "pokerlib/services/jurisdiction/IKtvPokerJurisdictionService.h"

namespace ktvpokertest {

class CFakeJurisdictionService : public ktvpokerlib::IKtvPokerJurisdictionService {
public:
    int IsBuyInAllowed(int64_t) override { return BUYIN_ALLOWED; }
    int64_t RequestBuyInAllowance() override { return 0; }
    bool IsComplianceBarRequired() override { return m_bRequired; }
    bool IsComplianceBarRequiredOnTables() override { return m_bRequiredOnTables; }
    float GetComplianceRelatedHeight(int) override { return m_fHeight; }

    std::atomic<bool> m_bRequired{false};
    std::atomic<bool> m_bRequiredOnTables{false};
    std::atomic<float> m_fHeight{0.05f};
};

} // namespace ktvpokertest
