#pragma once
// The jurisdiction's buy-in allowance as one popup sees it: the service's answers, the one request of an opening,
// the broadcasts that name that request and its release on closing. Without a service every buy-in is allowed.

#include <cstdint>
#include <functional>

#include "shared/variant/CKtvVariant.h"

namespace libzarn {
class IStage;
} // namespace libzarn

namespace ktvpokerlib {

class IKtvPokerJurisdictionService;

class CBuyInAllowanceGate {
public:
    void SetService(IKtvPokerJurisdictionService* pService) { m_pService = pService; }
    // A new opening: it may start one request of its own again.
    void BeginOpening() { m_bRequested = false; }
    // Whether the buy-in may go ahead now: only an answer of 0 allows it; an answer that a request is needed starts
    // the opening's one request when none is pending; every other answer refuses.
    bool IsAllowed();
    // The pending request's id, 0 for none.
    int64_t GetRequestId() const { return m_nRequestId; }
    // A buy-in allowance broadcast (started, completed or failed): consumed only when it names the pending request.
    // Started posts nNLRequestId with the data on the stage, completed runs onCompleted under the stage lock,
    // failed runs onFailed; another request's broadcast is passed on untouched.
    int OnMessage(libzarn::IStage* pStage, int nId, const CKtvVariant& data, int nNLRequestId,
                  const std::function<void()>& onCompleted, const std::function<void()>& onFailed) const;
    // A closing popup releases its pending request: the service is told once, and the id is forgotten.
    void Drop(libzarn::IStage* pStage);

private:
    IKtvPokerJurisdictionService* m_pService = nullptr;
    int64_t m_nRequestId = 0;
    // A request was started during this opening: a service that hands out no id is not asked again.
    bool m_bRequested = false;
};

} // namespace ktvpokerlib
