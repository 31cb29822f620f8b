#include "pokerlib/services/http/CHttpListenerPoolService.h"

#include <algorithm>
#include <thread>

#include "pokerlib/services/http/CPooledHttpListener.h"
#include "shared/variant/CKtvVariant.h"

namespace ktvpokerlib {

// What the pool shares with the pointers it lends: its lock, and whether the pool still holds its references.
struct CHttpListenerPoolService::SShared {
    std::recursive_mutex mutex;
    bool bAlive = true;
};

namespace {

bool IsIntegerKind(CKtvVariant::Type eType)
{
    using T = CKtvVariant::Type;
    return eType == T::BYTE || eType == T::INT16 || eType == T::UINT16 || eType == T::INT || eType == T::UINT ||
           eType == T::INT64 || eType == T::UINT64;
}

// An unsigned count from an integer or a whole non-negative number; false for anything else.
bool ReadCount(const CKtvVariant& value, uint64_t& ullOut)
{
    using T = CKtvVariant::Type;
    if (value.GetType() == T::UINT64) {
        ullOut = value.AsUInt64();
        return true;
    }
    if (IsIntegerKind(value.GetType())) {
        const long long ll = value.AsInt64();
        if (ll < 0)
            return false;
        ullOut = static_cast<uint64_t>(ll);
        return true;
    }
    if (value.GetType() == T::DOUBLE || value.GetType() == T::FLOAT) {
        const double d = value.AsDouble();
        if (!(d >= 0) || d != static_cast<double>(static_cast<long long>(std::min(d, 1e18))))
            return false;
        ullOut = static_cast<uint64_t>(d);
        return true;
    }
    return false;
}

} // namespace

CHttpListenerPoolService::CHttpListenerPoolService() : m_spShared(std::make_shared<SShared>()) {}

CHttpListenerPoolService::~CHttpListenerPoolService()
{
    DestroyService();
    std::vector<std::shared_ptr<CPooledHttpListener>> vecRetired;
    {
        std::lock_guard lock(m_spShared->mutex);
        m_spShared->bAlive = false;
        vecRetired.swap(m_vecRetired);
    }
    for (auto& sp : vecRetired)
        Release(std::move(sp));
}

int CHttpListenerPoolService::OnMessage(libzarn::IDisplayObject*, int, const CKtvVariant&)
{
    return MESSAGE_PASSED_ON;
}

bool CHttpListenerPoolService::InitializeService(const CKtvVariant& config)
{
    std::lock_guard lock(m_spShared->mutex);
    if (m_bStarted)
        return false;
    if (const CKtvVariant* pBlock = config.GetFromMap("httpoolservice"); pBlock) {
        uint64_t ullSize = 0;
        if (const CKtvVariant* p = pBlock->GetFromMap("initialPoolSize"); p && ReadCount(*p, ullSize))
            m_ullPoolSize = std::min(ullSize, kMaxPoolSize);
        if (const CKtvVariant* p = pBlock->GetFromMap("forceIPv4"); p && p->GetType() == CKtvVariant::Type::BOOL)
            m_bForceIPv4 = p->AsBool();
        if (const CKtvVariant* p = pBlock->GetFromMap("forceIPv6"); p && p->GetType() == CKtvVariant::Type::BOOL)
            m_bForceIPv6 = p->AsBool();
    }
    m_vecListeners.reserve(m_vecListeners.size() + m_ullPoolSize);
    IncreasePoolSize(m_ullPoolSize);
    m_bStarted = true;
    return true;
}

void CHttpListenerPoolService::DestroyService()
{
    StopService();
    std::vector<std::shared_ptr<CPooledHttpListener>> vecListeners;
    {
        std::lock_guard lock(m_spShared->mutex);
        vecListeners.swap(m_vecListeners);
    }
    // Nobody can borrow these any more: the ones that are back are reset here, the lent ones wait for the end.
    std::vector<std::shared_ptr<CPooledHttpListener>> vecLent;
    for (auto& sp : vecListeners) {
        if (sp.use_count() == 1)
            Release(std::move(sp));
        else
            vecLent.push_back(std::move(sp));
    }
    std::lock_guard lock(m_spShared->mutex);
    for (auto& sp : vecLent)
        m_vecRetired.push_back(std::move(sp));
}

bool CHttpListenerPoolService::StartService()
{
    std::lock_guard lock(m_spShared->mutex);
    return m_bStarted;
}

bool CHttpListenerPoolService::StopService()
{
    std::lock_guard lock(m_spShared->mutex);
    if (!m_bStarted)
        return false;
    for (const auto& sp : m_vecListeners)
        sp->AbortOperation();
    return true;
}

std::shared_ptr<CKtvHttpListener2> CHttpListenerPoolService::GetHttpListener()
{
    std::shared_ptr<CPooledHttpListener> spTaken;
    bool bFresh = false;
    TKtvString<char> strUserAgent;
    {
        std::lock_guard lock(m_spShared->mutex);
        const CPooledHttpListener* pOwn = CPooledHttpListener::CurrentCallbackListener();
        for (const auto& sp : m_vecListeners) {
            if (sp.use_count() == 1 && sp.get() != pOwn && !sp->IsInCallback()) {
                spTaken = sp;
                break;
            }
        }
        if (!spTaken) {
            const size_t nBefore = m_vecListeners.size();
            IncreasePoolSize(m_ullPoolSize);
            if (m_vecListeners.size() > nBefore) {
                spTaken = m_vecListeners[nBefore];
                bFresh = true;
            }
        }
        if (!spTaken)
            return {};
        strUserAgent = m_strUserAgent;
    }
    // Outside the lock: a reset waits for the listener's worker, which may itself be waiting to borrow.
    if (!bFresh)
        spTaken->Reset();
    if (!strUserAgent.empty())
        spTaken->SetUserAgent(strUserAgent);
    spTaken->SetForceIPv4(m_bForceIPv4);
    spTaken->SetForceIPv6(m_bForceIPv6);
    return Lend(spTaken);
}

std::shared_ptr<CKtvHttpListener2> CHttpListenerPoolService::Lend(const std::shared_ptr<CPooledHttpListener>& spListener)
{
    // The lent pointer owns a second reference; dropping its last copy gives that back under the pool's lock, so
    // the pool's own reference is still there and the listener is never destroyed on its own worker.
    std::shared_ptr<SShared> spShared = m_spShared;
    CKtvHttpListener2* pRaw = spListener.get();
    return std::shared_ptr<CKtvHttpListener2>(
        pRaw, [spShared, spHeld = spListener](CKtvHttpListener2*) mutable {
            std::unique_lock lock(spShared->mutex);
            if (spShared->bAlive) {
                spHeld.reset();
                return;
            }
            lock.unlock();
            Release(std::move(spHeld));
        });
}

void CHttpListenerPoolService::Release(std::shared_ptr<CPooledHttpListener>&& spListener)
{
    if (!spListener)
        return;
    if (CPooledHttpListener::CurrentCallbackListener() == spListener.get()) {
        // Inside the listener's own callback: the last reference must go on another thread.
        std::thread([sp = std::move(spListener)]() mutable { sp.reset(); }).detach();
        return;
    }
    if (spListener.use_count() == 1)
        spListener->Reset();
    spListener.reset();
}

void CHttpListenerPoolService::SetUserAgent(const TKtvString<char>& strUserAgent)
{
    std::lock_guard lock(m_spShared->mutex);
    m_strUserAgent = strUserAgent;
}

void CHttpListenerPoolService::IncreasePoolSize(uint64_t ullCount)
{
    std::lock_guard lock(m_spShared->mutex);
    for (uint64_t i = 0; i < ullCount; ++i)
        m_vecListeners.push_back(std::make_shared<CPooledHttpListener>());
}

size_t CHttpListenerPoolService::GetPoolSize() const
{
    std::lock_guard lock(m_spShared->mutex);
    return m_vecListeners.size();
}

uint64_t CHttpListenerPoolService::GetConfiguredPoolSize() const
{
    std::lock_guard lock(m_spShared->mutex);
    return m_ullPoolSize;
}

bool CHttpListenerPoolService::IsStarted() const
{
    std::lock_guard lock(m_spShared->mutex);
    return m_bStarted;
}

bool CHttpListenerPoolService::Owns(const CKtvHttpListener2* pListener) const
{
    std::lock_guard lock(m_spShared->mutex);
    return std::any_of(m_vecListeners.begin(), m_vecListeners.end(),
                       [pListener](const auto& sp) { return sp.get() == pListener; });
}

} // namespace ktvpokerlib
