/*
 * Polls the jurisdiction service for an answer and remembers the id of the request it started, so
 * that later broadcasts can be matched to it. IsAllowed can be called repeatedly and starts at
 * most one request between two BeginOpening calls. OnMessage routes a matching broadcast but keeps
 * the id; Drop is what clears it.
 */
#include "pokerlib/ui/buyin/CBuyInAllowanceGate.h"

#include "framework/stage/IStage.h"
#include "framework/window/IWindow.h"
#include "framework/window/IWindowMessageCallback.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/services/jurisdiction/IKtvPokerJurisdictionService.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"

namespace ktvpokerlib {

bool CBuyInAllowanceGate::IsAllowed()
{
    if (!m_pService)
        return true;
    const int nAnswer = m_pService->IsBuyInAllowed(m_nRequestId);
    if (nAnswer == IKtvPokerJurisdictionService::BUYIN_ALLOWANCE_NEEDED && m_nRequestId == 0 && !m_bRequested) {
        m_bRequested = true;
        // This call still returns false; the new id takes effect when a later call passes it to
        // the service.
        m_nRequestId = m_pService->RequestBuyInAllowance();
    }
    return nAnswer == IKtvPokerJurisdictionService::BUYIN_ALLOWED;
}

int CBuyInAllowanceGate::OnMessage(libzarn::IStage* pStage, int nId, const CKtvVariant& data, int nNLRequestId,
                                   const std::function<void()>& onCompleted,
                                   const std::function<void()>& onFailed) const
{
    // Only the popup whose request the broadcast names acts: another view's failure closes nothing here.
    if (m_nRequestId <= 0 || !dbread::IsNumber(&data) || dbread::Int64(&data) != m_nRequestId)
        return libzarn::IWindowMessageCallback::MESSAGE_PASSED_ON;
    if (nId == IKtvPokerJurisdictionService::ZRM_KTVPOKERLIB_REALITY_CHECK_COMPLIANCE_STARTED) {
        pStage->PostFrameworkMessage(nNLRequestId, data);
    } else if (nId == IKtvPokerJurisdictionService::ZRM_KTVPOKERLIB_REALITY_CHECK_COMPLIANCE_COMPLETED) {
        CKtvStageLock lock(pStage);
        onCompleted();
    } else {
        // Any id other than started or completed ends up here, and onFailed runs without the stage
        // lock that onCompleted gets.
        onFailed();
    }
    return libzarn::IWindowMessageCallback::MESSAGE_CONSUMED;
}

void CBuyInAllowanceGate::Drop(libzarn::IStage* pStage)
{
    // Without a stage or window nothing is posted, yet the id is still cleared below.
    if (m_nRequestId > 0 && pStage) {
        if (libzarn::IWindow* pWindow = pStage->GetWindowDevice())
            pWindow->PostDisplayObjectMessage(
                nullptr, IKtvPokerJurisdictionService::ZRM_KTVPOKERLIB_BUYIN_COMPLIANCE_REQUEST_DROPPED,
                CKtvVariant(static_cast<long long>(m_nRequestId)));
    }
    m_nRequestId = 0;
}

} // namespace ktvpokerlib
