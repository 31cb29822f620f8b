#include "pokerlib/platform/secretservice/CSecretServiceStore.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <libsecret/secret.h>
#include <mutex>
#include <thread>

namespace ktvpokerlib {

namespace {

constexpr auto kProbeTimeout = std::chrono::seconds(2);

const SecretSchema* Schema()
{
    static const SecretSchema schema = {"ktvpokerlib.securestorage",
                                        SECRET_SCHEMA_NONE,
                                        {{"account", SECRET_SCHEMA_ATTRIBUTE_STRING}, {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
                                        0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
    return &schema;
}

// Whether a service answers, asked once (it may wait on a bus that never answers).
bool AskService()
{
    GError* pError = nullptr;
    // Opening a session makes the service answer (a bus without one fails here), and loading the collections
    // shows that it serves them.
    SecretService* pService = secret_service_get_sync(
        static_cast<SecretServiceFlags>(SECRET_SERVICE_OPEN_SESSION | SECRET_SERVICE_LOAD_COLLECTIONS), nullptr, &pError);
    const bool bOk = pService != nullptr && pError == nullptr;
    if (pError)
        g_error_free(pError);
    if (pService)
        g_object_unref(pService);
    return bOk;
}

// The answer of the last probe. A probe runs on a thread of its own and records its answer whenever it comes, so a
// service that answers after the bound is still found by the next call.
class CProbeState {
public:
    enum class EState { Unknown, Probing, Available, Absent };

    static CProbeState& Get()
    {
        static CProbeState* s_pState = new CProbeState(); // never destroyed: a late probe may still report
        return *s_pState;
    }

    // Waits for a running probe until its bound has passed. bAgain: a probe that found no service is repeated, and
    // one still running past its bound is waited for once more as long.
    bool Query(bool bAgain)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        if (m_eState == EState::Unknown || (bAgain && m_eState == EState::Absent))
            Start();
        else if (bAgain && m_eState == EState::Probing)
            m_deadline = std::max(m_deadline, std::chrono::steady_clock::now() + kProbeTimeout);
        m_cvAnswered.wait_until(lock, m_deadline, [this] { return m_eState != EState::Probing; });
        return m_eState == EState::Available;
    }

private:
    void Start()
    {
        m_eState = EState::Probing;
        m_deadline = std::chrono::steady_clock::now() + kProbeTimeout;
        std::thread([this] {
            const bool bOk = AskService();
            std::lock_guard<std::mutex> lock(m_mutex);
            m_eState = bOk ? EState::Available : EState::Absent;
            m_cvAnswered.notify_all();
        }).detach();
    }

    std::mutex m_mutex;
    std::condition_variable m_cvAnswered;
    EState m_eState = EState::Unknown;
    std::chrono::steady_clock::time_point m_deadline;
};

} // namespace

bool CSecretServiceStore::IsAvailable()
{
    // Calls within the first probe's bound wait for it; later ones take the last answer (a probe still running
    // past its bound counts as no service).
    return CProbeState::Get().Query(false);
}

bool CSecretServiceStore::ProbeAgain()
{
    return CProbeState::Get().Query(true);
}

bool CSecretServiceStore::Lookup(const TKtvString<char>& strAccount, std::vector<unsigned char>& vecOut)
{
    if (!g_utf8_validate(strAccount.data(), static_cast<gssize>(strAccount.size()), nullptr) || !IsAvailable())
        return false;
    GError* pError = nullptr;
    SecretValue* pValue =
        secret_password_lookup_binary_sync(Schema(), nullptr, &pError, "account", strAccount.c_str(), nullptr);
    if (pError)
        g_error_free(pError);
    if (!pValue)
        return false;
    gsize nLength = 0;
    const gchar* pData = secret_value_get(pValue, &nLength);
    vecOut.assign(reinterpret_cast<const unsigned char*>(pData), reinterpret_cast<const unsigned char*>(pData) + nLength);
    secret_value_unref(pValue);
    return true;
}

bool CSecretServiceStore::Store(const TKtvString<char>& strAccount, const std::vector<unsigned char>& vecData)
{
    if (!g_utf8_validate(strAccount.data(), static_cast<gssize>(strAccount.size()), nullptr) || !IsAvailable())
        return false;
    SecretValue* pValue = secret_value_new(reinterpret_cast<const gchar*>(vecData.data()),
                                           static_cast<gssize>(vecData.size()), "application/octet-stream");
    GError* pError = nullptr;
    const gboolean bStored = secret_password_store_binary_sync(Schema(), SECRET_COLLECTION_DEFAULT, strAccount.c_str(),
                                                               pValue, nullptr, &pError, "account", strAccount.c_str(),
                                                               nullptr);
    secret_value_unref(pValue);
    if (pError)
        g_error_free(pError);
    return bStored;
}

} // namespace ktvpokerlib
