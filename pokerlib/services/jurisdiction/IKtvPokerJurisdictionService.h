#pragma once
// The jurisdiction service as the library sees it: looked up by interface id; game modules keep the pointer for
// their subclasses. It answers whether a buy-in is allowed now, runs the reality-check requests before one and
// says where the compliance bar is needed.

#include <cstdint>

namespace ktvpokerlib {

class IKtvPokerJurisdictionService {
public:
    static constexpr const char* IID = "07d4b863-184d-4c3d-a802-e506b9580a43";

    // Broadcast with the allowance request id (int64) as payload: the request's reality-check data arrived, the
    // request failed, the request was marked complied.
    static constexpr int ZRM_KTVPOKERLIB_REALITY_CHECK_COMPLIANCE_STARTED = 109100;
    static constexpr int ZRM_KTVPOKERLIB_REALITY_CHECK_COMPLIANCE_FAILED = 109101;
    static constexpr int ZRM_KTVPOKERLIB_REALITY_CHECK_COMPLIANCE_COMPLETED = 109102;
    // Posted to the root window with a request id by a buy-in that no longer waits for it: the service forgets it.
    static constexpr int ZRM_KTVPOKERLIB_BUYIN_COMPLIANCE_REQUEST_DROPPED = 109103;

    // Answers of IsBuyInAllowed.
    static constexpr int BUYIN_ALLOWED = 0;
    static constexpr int BUYIN_SERVICE_NOT_READY = -1;
    static constexpr int BUYIN_ALLOWANCE_NEEDED = 1;

    virtual ~IKtvPokerJurisdictionService() = default;

    // 0 when the check is off or the service holds the reality-check data of the request; -1 while the service is
    // not ready; 1 otherwise (a request is needed or still running; always 1 for an id of 0 or less once ready).
    virtual int IsBuyInAllowed(int64_t nAllowanceRequestId) = 0;
    // Starts a reality-check data request: its id (above 0), or 0 when the check is off.
    virtual int64_t RequestBuyInAllowance() = 0;
    // Whether the jurisdiction shows its compliance bar over the lobby; none unless the jurisdiction asks.
    virtual bool IsComplianceBarRequired() { return false; }
    // Whether the tables of the one window keep a compliance strip at their top; none unless the jurisdiction asks.
    virtual bool IsComplianceBarRequiredOnTables() { return false; }
    // The bar's height as a share of the window's (or the table area's) height in the orientation (1 portrait,
    // 2 landscape), as the downloaded configuration gives it; the caller bounds it.
    virtual float GetComplianceRelatedHeight(int32_t /*nOrientation*/) { return 0.0f; }
};

} // namespace ktvpokerlib
