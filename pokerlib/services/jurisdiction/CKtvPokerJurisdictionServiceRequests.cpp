// The jurisdiction service's reality-check requests: posting one, its answer and failure on the listener's worker,
// and the buy-in questions asked about them from any window.

#include "pokerlib/services/jurisdiction/CKtvPokerJurisdictionService.h"

#include <string>

#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/tables/account/IKtvPokerTokenData.h"
#include "pokerlib/services/http/HttpHeaderHelpers.h"
#include "pokerlib/services/http/IHttpListenerPoolService.h"
#include "shared/http/CKtvHttpListener2.h"
#include "shared/json/KtvJsonFunctions.h"

namespace ktvpokerlib {

namespace {

using Type = CKtvVariant::Type;
using Str = TKtvString<char>;
using Lock = std::lock_guard<std::recursive_mutex>;

constexpr int kHttpOk = 200;
constexpr long kTimeoutSeconds = 15;

// Also used for HTTP status and transfer codes in the log lines.
Str IdText(int64_t nId)
{
    return Str(std::to_string(nId));
}

// The members of the answer's top-level object as a map; an empty map for what is not an object.
std::shared_ptr<CKtvVariant> ParseAnswer(const std::vector<unsigned char>& vecBytes)
{
    CKtvVariant parsed;
    // The length is passed along because the received bytes need not end in a zero.
    dbread::ParseJsonText(Str(reinterpret_cast<const char*>(vecBytes.data()), vecBytes.size()), parsed);
    // Never returns null, so the caller can search the result at once; an answer that is an array
    // or not JSON has no "status" and ends up as a failure.
    if (parsed.GetType() != Type::MAP)
        return std::make_shared<CKtvVariant>(CKtvVariant::VariantMap{});
    return std::make_shared<CKtvVariant>(std::move(parsed));
}

} // namespace

// Serves both the periodic timer and RequestBuyInAllowance; the flag is stored with the entry and
// later selects the messages sent and how long the entry lives. The returned id is the key for all
// later questions about the request.
int64_t CKtvPokerJurisdictionService::RequestRealityCheckData(bool bPeriodic)
{
    if (!m_pHttpListenerPool)
        return 0;
    std::shared_ptr<CKtvHttpListener2> spListener = m_pHttpListenerPool->GetHttpListener();
    if (!spListener)
        return 0;
    // Taken before the post, since the callbacks find their entry by the id the listener reports.
    const int64_t nId = spListener->GenerateNextHttpRequestId();
    CKtvVariant body(CKtvVariant::VariantMap{});
    body.AddToMap("playerid", m_pTokenData ? m_pTokenData->GetPlayerID() : Str());
    body.AddToMap("ketratoken", m_pTokenData ? m_pTokenData->GetPassword() : Str());
    spListener->SetTimeoutValue(kTimeoutSeconds);
    CKtvLifeToken::Weak life = m_life.GetWeak();
    // The callbacks receive the listener as an argument instead of capturing the shared pointer. A
    // listener holding a reference to itself would not go back to the pool.
    spListener->SetHttpRequestCompleteCallback([this, life](CKtvHttpListener2* pListener, int nHttpStatus) {
        life.RunIfAlive([&] { OnHttpOperationCompleted(pListener, nHttpStatus); });
    });
    spListener->SetHttpRequestErrorCallback([this, life](CKtvHttpListener2* pListener, int nCode, int nHttpStatus) {
        life.RunIfAlive([&] { OnHttpOperationError(pListener, nCode, nHttpStatus); });
    });
    // The entry is in place before the answer can arrive: the worker may answer before the post returns.
    Lock lock(m_mutexRequests);
    // The post runs before the entry is stored, and the lock taken above makes that order work: a
    // worker that answers at once waits for the mutex until the map has its entry. If the post
    // fails nothing is stored, and the listener is released on return.
    if (!spListener->HttpPost(m_strRealityCheckUrl, KtvJsonStringify(body, false), &g_vecHttpHeaderContentTypeAppJson)) {
        WriteLog("[Jurisdiction] Reality check request " + IdText(nId) + " could not be queued");
        return 0;
    }
    m_mapRequests[nId] = __SRealityCheckRequestData__{nullptr, std::move(spListener), bPeriodic};
    return nId;
}

// Success takes both HTTP status 200 and a "status" member equal to the string "ok". A 200 answer
// whose status is "error" goes to FailRequest, just like a 500.
void CKtvPokerJurisdictionService::OnHttpOperationCompleted(CKtvHttpListener2* pListener, int nHttpStatus)
{
    if (!pListener)
        return;
    const int64_t nId = pListener->GetHttpOperationRequestId();
    Lock lock(m_mutexRequests);
    auto it = m_mapRequests.find(nId);
    // The request was dropped or the service stopped in the meantime, so there is nobody left to
    // inform.
    if (it == m_mapRequests.end())
        return;
    __SRealityCheckRequestData__& entry = it->second;
    if (nHttpStatus == kHttpOk) {
        entry.responseData = ParseAnswer(pListener->GetResponseData());
        const CKtvVariant* pStatus = dbread::Find(*entry.responseData, "status");
        if (pStatus && pStatus->GetType() == Type::STRING && pStatus->AsString() == "ok") {
            Broadcast(entry.isPeriodic ? m_nPeriodicSuccessMessageId.load() : ZRM_KTVPOKERLIB_REALITY_CHECK_COMPLIANCE_STARTED,
                      CKtvVariant(static_cast<long long>(nId)));
            entry.httpListener.reset();
            return;
        }
        WriteLog("[Jurisdiction] Reality check request " + IdText(nId) + " answered without status ok");
    } else {
        WriteLog("[Jurisdiction] Reality check request " + IdText(nId) + " answered with HTTP status " +
                 IdText(nHttpStatus));
    }
    FailRequest(nId, entry);
}

void CKtvPokerJurisdictionService::OnHttpOperationError(CKtvHttpListener2* pListener, int nTransferCode, int nHttpStatus)
{
    if (!pListener)
        return;
    const int64_t nId = pListener->GetHttpOperationRequestId();
    Lock lock(m_mutexRequests);
    auto it = m_mapRequests.find(nId);
    if (it == m_mapRequests.end())
        return;
    // An abort is not a failure of the service: the entry goes without a message, and buy-ins are
    // not marked unavailable.
    if (nTransferCode == TRANSFER_ABORTED) {
        m_mapRequests.erase(it);
        return;
    }
    WriteLog("[Jurisdiction] Reality check request " + IdText(nId) + " failed with " + IdText(nTransferCode) + "/" +
             IdText(nHttpStatus));
    FailRequest(nId, it->second);
}

// Marks the check unavailable for a periodic failure too, so where the check is mandatory
// IsBuyInAllowed answers BUYIN_SERVICE_NOT_READY from then on. A buy-in request keeps its entry,
// without a listener; a periodic one is removed.
void CKtvPokerJurisdictionService::FailRequest(int64_t nRequestId, __SRealityCheckRequestData__& entry)
{
    entry.httpListener.reset();
    m_bRealityCheckAvailable = false;
    const CKtvVariant payload(static_cast<long long>(nRequestId));
    if (!entry.isPeriodic) {
        Broadcast(ZRM_KTVPOKERLIB_REALITY_CHECK_COMPLIANCE_FAILED, payload);
        return;
    }
    // The entry reference is invalid after this line; the broadcast uses the id and payload, which
    // are copies.
    m_mapRequests.erase(nRequestId);
    Broadcast(m_nPeriodicErrorMessageId, payload);
}

// Only a mandatory check can hold back a buy-in. With one in force, the id must belong to a
// request whose answer has arrived; an unknown id and one still waiting both give
// BUYIN_ALLOWANCE_NEEDED.
int CKtvPokerJurisdictionService::IsBuyInAllowed(int64_t nRequestId)
{
    if (!m_bMandatoryRealityCheck)
        return BUYIN_ALLOWED;
    // An answer without status ok also leaves responseData set, so the presence of data alone does
    // not show that the check succeeded.
    if (!m_bRealityCheckAvailable)
        return BUYIN_SERVICE_NOT_READY;
    if (nRequestId <= 0)
        return BUYIN_ALLOWANCE_NEEDED;
    Lock lock(m_mutexRequests);
    auto it = m_mapRequests.find(nRequestId);
    return it != m_mapRequests.end() && it->second.responseData ? BUYIN_ALLOWED : BUYIN_ALLOWANCE_NEEDED;
}

// A result of 0 has two meanings: no check is mandatory, or none could be started. IsBuyInAllowed
// tells them apart.
int64_t CKtvPokerJurisdictionService::RequestBuyInAllowance()
{
    return m_bMandatoryRealityCheck ? RequestRealityCheckData(false) : 0;
}

// Null for an unknown id and for a request still waiting. The shared pointer keeps the data alive
// for its holder even after the entry is erased.
std::shared_ptr<CKtvVariant> CKtvPokerJurisdictionService::GetRealityCheckResponseData(int64_t nRequestId)
{
    if (!m_bMandatoryRealityCheck && !m_bPeriodicRealityCheck)
        return nullptr;
    Lock lock(m_mutexRequests);
    auto it = m_mapRequests.find(nRequestId);
    return it != m_mapRequests.end() ? it->second.responseData : nullptr;
}

bool CKtvPokerJurisdictionService::MarkRealityCheckRequestComplianceCompleted(int64_t nRequestId)
{
    if (!m_bMandatoryRealityCheck && !m_bPeriodicRealityCheck)
        return false;
    Lock lock(m_mutexRequests);
    auto it = m_mapRequests.find(nRequestId);
    if (it == m_mapRequests.end())
        return false;
    Broadcast(ZRM_KTVPOKERLIB_REALITY_CHECK_COMPLIANCE_COMPLETED, CKtvVariant(static_cast<long long>(nRequestId)));
    // A buy-in entry stays, because IsBuyInAllowed must still find its answer under this id; a
    // periodic one has served its purpose.
    if (it->second.isPeriodic)
        m_mapRequests.erase(it);
    return true;
}

bool CKtvPokerJurisdictionService::HasRequest(int64_t nRequestId)
{
    Lock lock(m_mutexRequests);
    return m_mapRequests.count(nRequestId) != 0;
}

} // namespace ktvpokerlib
