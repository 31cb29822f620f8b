#include "pokerlib/services/http/CHttpListenerPoolService.h"

#include <algorithm>
#include <condition_variable>
#include <thread>

#include "pokerlib/services/http/CPooledHttpListener.h"
#include "shared/variant/CKtvVariant.h"

namespace ktvpokerlib {

namespace {

// Listeners being let go on threads of their own; never destroyed, so those threads may outlive main.
struct SHandOffs {
    std::mutex mutex;
    std::condition_variable cv;
    int nRunning = 0;
};

SHandOffs& HandOffs()
{
    static SHandOffs* pHandOffs = new SHandOffs();
    return *pHandOffs;
}

} // namespace

// One listener of the pool. Lent pointers share the entry's ownership, so the entry's use count tells whether the
// listener is out; when the last owner lets go on the listener's own worker, the listener ends on another thread.
class CHttpListenerPoolService::CEntry {
public:
    CEntry() : m_pListener(new CPooledHttpListener()) {}
    ~CEntry()
    {
        if (CPooledHttpListener::CurrentCallbackListener() != m_pListener) {
            delete m_pListener;
            return;
        }
        SHandOffs& handOffs = HandOffs();
        {
            std::lock_guard lock(handOffs.mutex);
            ++handOffs.nRunning;
        }
        std::thread([p = m_pListener, &handOffs] {
            delete p;
            std::lock_guard lock(handOffs.mutex);
            --handOffs.nRunning;
            handOffs.cv.notify_all();
        }).detach();
    }
    CEntry(const CEntry&) = delete;
    CEntry& operator=(const CEntry&) = delete;
    CPooledHttpListener* Get() const { return m_pListener; }

private:
    CPooledHttpListener* m_pListener;
};

namespace {

// The value under the key when the value is a map holding it, else null.
const CKtvVariant* Member(const CKtvVariant& value, const char* pszKey)
{
    return value.GetType() == CKtvVariant::Type::MAP ? value.GetFromMap(pszKey) : nullptr;
}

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

CHttpListenerPoolService::CHttpListenerPoolService() = default;

CHttpListenerPoolService::~CHttpListenerPoolService()
{
    DestroyService();
    std::vector<EntryPtr> vecRetired;
    {
        std::lock_guard lock(m_mutex);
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
    std::lock_guard lock(m_mutex);
    if (m_bStarted)
        return false;
    if (const CKtvVariant* pBlock = Member(config, "httpoolservice"); pBlock) {
        uint64_t ullSize = 0;
        if (const CKtvVariant* p = Member(*pBlock, "initialPoolSize"); p && ReadCount(*p, ullSize))
            m_ullPoolSize = std::min(ullSize, kMaxPoolSize);
        if (const CKtvVariant* p = Member(*pBlock, "forceIPv4"); p && p->GetType() == CKtvVariant::Type::BOOL)
            m_bForceIPv4 = p->AsBool();
        if (const CKtvVariant* p = Member(*pBlock, "forceIPv6"); p && p->GetType() == CKtvVariant::Type::BOOL)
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
    std::vector<EntryPtr> vecListeners;
    {
        std::lock_guard lock(m_mutex);
        vecListeners.swap(m_vecListeners);
    }
    // Nobody can borrow these any more: the ones that are back are reset here, the lent ones wait for the end.
    std::vector<EntryPtr> vecLent;
    for (auto& sp : vecListeners) {
        if (sp.use_count() == 1)
            Release(std::move(sp));
        else
            vecLent.push_back(std::move(sp));
    }
    std::lock_guard lock(m_mutex);
    for (auto& sp : vecLent)
        m_vecRetired.push_back(std::move(sp));
}

bool CHttpListenerPoolService::StartService()
{
    std::lock_guard lock(m_mutex);
    return m_bStarted;
}

bool CHttpListenerPoolService::StopService()
{
    std::lock_guard lock(m_mutex);
    if (!m_bStarted)
        return false;
    for (const auto& sp : m_vecListeners)
        sp->Get()->AbortOperation();
    return true;
}

std::shared_ptr<CKtvHttpListener2> CHttpListenerPoolService::GetHttpListener()
{
    EntryPtr spTaken;
    bool bNeedsReset = false;
    {
        std::lock_guard lock(m_mutex);
        const CPooledHttpListener* pOwn = CPooledHttpListener::CurrentCallbackListener();
        for (const auto& sp : m_vecListeners) {
            if (sp.use_count() == 1 && sp->Get() != pOwn && !sp->Get()->IsInCallback()) {
                spTaken = sp;
                break;
            }
        }
        if (spTaken) {
            // A listener nobody but the pool touched since its last reset is as good as reset.
            bNeedsReset = spTaken->Get()->IsDirty();
        } else {
            const size_t nBefore = m_vecListeners.size();
            IncreasePoolSize(m_ullPoolSize);
            if (m_vecListeners.size() > nBefore)
                spTaken = m_vecListeners[nBefore];
        }
        if (!spTaken)
            return {};
        if (!bNeedsReset)
            spTaken->Get()->ApplyPoolSettings(m_strUserAgent, m_bForceIPv4, m_bForceIPv6);
    }
    CPooledHttpListener* pListener = spTaken->Get();
    if (bNeedsReset) {
        // Outside the lock: a reset waits for the listener's worker, which may itself be waiting to borrow.
        pListener->Reset();
        std::lock_guard lock(m_mutex);
        pListener->ApplyPoolSettings(m_strUserAgent, m_bForceIPv4, m_bForceIPv6);
    }
    return std::shared_ptr<CKtvHttpListener2>(std::move(spTaken), pListener);
}

void CHttpListenerPoolService::Release(EntryPtr&& spEntry)
{
    if (spEntry && spEntry.use_count() == 1 && CPooledHttpListener::CurrentCallbackListener() != spEntry->Get())
        spEntry->Get()->Reset();
    spEntry.reset();
}

void CHttpListenerPoolService::SetUserAgent(const TKtvString<char>& strUserAgent)
{
    // A text with a line break would add header lines of its own; the listeners refuse it, and so does the pool.
    if (strUserAgent.find_first_of("\r\n") != std::string::npos)
        return;
    std::lock_guard lock(m_mutex);
    m_strUserAgent = strUserAgent;
}

void CHttpListenerPoolService::IncreasePoolSize(uint64_t ullCount)
{
    std::lock_guard lock(m_mutex);
    for (uint64_t i = 0; i < ullCount; ++i)
        m_vecListeners.push_back(std::make_shared<CEntry>());
}

bool CHttpListenerPoolService::WaitForReleasedListeners(std::chrono::milliseconds timeout)
{
    SHandOffs& handOffs = HandOffs();
    std::unique_lock lock(handOffs.mutex);
    return handOffs.cv.wait_for(lock, timeout, [&] { return handOffs.nRunning == 0; });
}

size_t CHttpListenerPoolService::GetPoolSize() const
{
    std::lock_guard lock(m_mutex);
    return m_vecListeners.size();
}

uint64_t CHttpListenerPoolService::GetConfiguredPoolSize() const
{
    std::lock_guard lock(m_mutex);
    return m_ullPoolSize;
}

bool CHttpListenerPoolService::IsStarted() const
{
    std::lock_guard lock(m_mutex);
    return m_bStarted;
}

bool CHttpListenerPoolService::Owns(const CKtvHttpListener2* pListener) const
{
    std::lock_guard lock(m_mutex);
    return std::any_of(m_vecListeners.begin(), m_vecListeners.end(),
                       [pListener](const auto& sp) { return sp->Get() == pListener; });
}

} // namespace ktvpokerlib
