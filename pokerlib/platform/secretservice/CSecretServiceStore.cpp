#include "pokerlib/platform/secretservice/CSecretServiceStore.h"

#include <chrono>
#include <future>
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

bool ProbeOnce()
{
    // The first contact may wait on a bus that never answers: ask on a thread and give up after the bound.
    auto spPromise = std::make_shared<std::promise<bool>>();
    std::future<bool> future = spPromise->get_future();
    std::thread([spPromise] {
        GError* pError = nullptr;
        // Loading the collections makes the service answer; a bus without one fails here.
        SecretService* pService = secret_service_get_sync(SECRET_SERVICE_LOAD_COLLECTIONS, nullptr, &pError);
        const bool bOk = pService != nullptr && pError == nullptr;
        if (pError)
            g_error_free(pError);
        if (pService)
            g_object_unref(pService);
        spPromise->set_value(bOk);
    }).detach();
    return future.wait_for(kProbeTimeout) == std::future_status::ready && future.get();
}

} // namespace

bool CSecretServiceStore::IsAvailable()
{
    static std::once_flag once;
    static bool bAvailable = false;
    std::call_once(once, [] { bAvailable = ProbeOnce(); });
    return bAvailable;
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
