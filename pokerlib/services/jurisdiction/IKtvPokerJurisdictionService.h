#pragma once
// The jurisdiction service as the library sees it: looked up by interface id; game modules keep the pointer for
// their subclasses. It answers whether a buy-in is allowed now, runs the reality-check requests before one and
// says where the compliance bar is needed.

#include <cstdint>
#include <memory>

#include "pokerlib/services/IKtvPokerLibService.h"
#include "shared/variant/CKtvVariant.h"

namespace ktvpokerlib {

class IKtvPokerJurisdictionService : public IKtvPokerLibService {
public:
    static constexpr const char* IID = "07d4b863-184d-4c3d-a802-e506b9580a43";

    // Broadcast with an empty payload: a start found the current jurisdiction; the compliance bar became required
    // or stopped being required.
    static constexpr int ZRM_KTVPOKERLIB_JURISDICTION_SERVICE_STARTED = 109051;
    static constexpr int ZRM_KTVPOKERLIB_JURISDICTION_STATE_CHANGED = 109052;
    // Broadcast with the allowance request id (int64) as payload: the request's reality-check data arrived, the
    // request failed, the request was marked complied.
    static constexpr int ZRM_KTVPOKERLIB_REALITY_CHECK_COMPLIANCE_STARTED = 109100;
    static constexpr int ZRM_KTVPOKERLIB_REALITY_CHECK_COMPLIANCE_FAILED = 109101;
    static constexpr int ZRM_KTVPOKERLIB_REALITY_CHECK_COMPLIANCE_COMPLETED = 109102;
    // Posted to the root window with a request id by a buy-in that no longer waits for it: the service forgets it.
    static constexpr int ZRM_KTVPOKERLIB_BUYIN_COMPLIANCE_REQUEST_DROPPED = 109103;
    // Default ids of a periodic request's answer and failure (the configuration may name others).
    static constexpr int ZRM_KTVPOKERLIB_REALITY_CHECK_NL_REQUEST_2 = 110324;
    static constexpr int ZRM_KTVPOKERLIB_REALITY_CHECK_PERIODIC_ERROR = 110325;

    // Answers of IsBuyInAllowed.
    static constexpr int BUYIN_ALLOWED = 0;
    static constexpr int BUYIN_SERVICE_NOT_READY = -1;
    static constexpr int BUYIN_ALLOWANCE_NEEDED = 1;

    ~IKtvPokerJurisdictionService() override = default;

    // Services that only answer the buy-in questions take no part in the manager's life cycle.
    int OnMessage(libzarn::IDisplayObject*, int, const CKtvVariant&) override { return -1; }
    bool InitializeService(const CKtvVariant&) override { return true; }
    void DestroyService() override {}
    bool StartService() override { return false; }
    bool StopService() override { return true; }

    // 0 when the check is off or the service holds the reality-check data of the request; -1 once a reality-check
    // request failed; 1 otherwise (a request is needed or still running; always 1 for an id of 0 or less).
    virtual int IsBuyInAllowed(int64_t nAllowanceRequestId) = 0;
    // Starts a reality-check data request: its id (above 0), or 0 when the check is off or nothing was sent.
    virtual int64_t RequestBuyInAllowance() = 0;
    // The answer kept for the request (a map), or empty when there is none yet or the checks are off.
    virtual std::shared_ptr<CKtvVariant> GetRealityCheckResponseData(int64_t /*nRequestId*/) { return nullptr; }
    // Records that the request's answer was shown and acknowledged (109102 with the id); false for an unknown id.
    virtual bool MarkRealityCheckRequestComplianceCompleted(int64_t /*nRequestId*/) { return false; }
    // Whether the jurisdiction shows its compliance bar over the lobby; none unless the jurisdiction asks.
    virtual bool IsComplianceBarRequired() { return false; }
    // Whether the tables of the one window keep a compliance strip at their top; none unless the jurisdiction asks.
    virtual bool IsComplianceBarRequiredOnTables() { return false; }
    // The bar's height as a share of the window's (or the table area's) height in the orientation (1 portrait,
    // 2 landscape), as the downloaded configuration gives it; the caller bounds it.
    virtual float GetComplianceRelatedHeight(int32_t /*nOrientation*/) { return 0.0f; }
};

} // namespace ktvpokerlib
