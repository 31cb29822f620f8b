#include "shared/http/CKtvTrustStoreCache.h"

#include <openssl/crypto.h>
#include <openssl/err.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include <sys/stat.h>

#include <cstdlib>

CKtvTrustStoreCache& CKtvTrustStoreCache::Instance()
{
    static CKtvTrustStoreCache s_instance;
    return s_instance;
}

// OpenSSL is set up first, so that its clean-up at exit runs after this cache has joined its thread and freed its
// stores.
CKtvTrustStoreCache::CKtvTrustStoreCache()
{
    OPENSSL_init_crypto(0, nullptr);
}

CKtvTrustStoreCache::~CKtvTrustStoreCache()
{
    {
        std::lock_guard<std::mutex> guard(m_mutexPrepare);
        if (m_preparer.joinable())
            m_preparer.join();
    }
    for (auto& [strBundle, entry] : m_entries)
        X509_STORE_free(entry.pStore);
}

X509_STORE* CKtvTrustStoreCache::Acquire(std::string const& strBundle)
{
    std::string const strStamp = FileStamp(strBundle);
    if (strStamp.empty())
        return nullptr;
    std::lock_guard<std::mutex> guard(m_mutex);
    SEntry& entry = m_entries[strBundle];
    if (!entry.pStore || entry.strStamp != strStamp) {
        X509_STORE* const pStore = Build(strBundle);
        if (!pStore) {
            X509_STORE_free(entry.pStore);
            m_entries.erase(strBundle);
            return nullptr;
        }
        X509_STORE_free(entry.pStore);
        entry.pStore = pStore;
        entry.strStamp = strStamp;
    }
    X509_STORE_up_ref(entry.pStore);
    return entry.pStore;
}

void CKtvTrustStoreCache::Prepare(std::string const& strBundle)
{
    std::lock_guard<std::mutex> guard(m_mutexPrepare);
    if (m_preparer.joinable())
        m_preparer.join();
    m_preparer = std::thread([this, strBundle] { X509_STORE_free(Acquire(strBundle)); });
}

// Device, inode, size and change time: a file rewritten in place or replaced by another gives another stamp.
std::string CKtvTrustStoreCache::FileStamp(std::string const& strBundle)
{
    struct stat st{};
    if (strBundle.empty() || ::stat(strBundle.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return {};
    return std::to_string(st.st_dev) + ':' + std::to_string(st.st_ino) + ':' + std::to_string(st.st_size) + ':' +
           std::to_string(st.st_mtim.tv_sec) + '.' + std::to_string(st.st_mtim.tv_nsec) + ':' +
           std::to_string(st.st_ctim.tv_sec) + '.' + std::to_string(st.st_ctim.tv_nsec);
}

// The system's trust is read whole from its bundle file where there is one: a store whose folder lookup loads
// certificates lazily is written to while connections that share it verify, and the folder holds the same
// certificates as the file on this system. Without the file (or with a folder named in the environment), the
// folder lookup serves as before.
bool CKtvTrustStoreCache::LoadSystemTrust(X509_STORE* pStore)
{
    const char* const pszFile = std::getenv(X509_get_default_cert_file_env());
    const std::string strFile = pszFile && *pszFile ? pszFile : X509_get_default_cert_file();
    struct stat st{};
    const bool bFile = ::stat(strFile.c_str(), &st) == 0 && S_ISREG(st.st_mode);
    if (bFile && !std::getenv(X509_get_default_cert_dir_env()))
        return X509_STORE_load_file(pStore, strFile.c_str()) == 1;
    return X509_STORE_set_default_paths(pStore) == 1;
}

X509_STORE* CKtvTrustStoreCache::Build(std::string const& strBundle)
{
    X509_STORE* const pStore = X509_STORE_new();
    if (!pStore)
        return nullptr;
    // The system's trust first, then the extra bundle.
    bool const bLoaded = LoadSystemTrust(pStore) && X509_STORE_load_file(pStore, strBundle.c_str()) == 1;
    ERR_clear_error();
    if (!bLoaded) {
        X509_STORE_free(pStore);
        return nullptr;
    }
    WarmCertificates(pStore);
    return pStore;
}

// Each certificate works out its extension details on first use, writing them into the shared object; done here,
// before the store is shared, connections verifying at the same time only read them.
void CKtvTrustStoreCache::WarmCertificates(X509_STORE* pStore)
{
    STACK_OF(X509_OBJECT)* const pObjects = X509_STORE_get0_objects(pStore);
    for (int i = 0; i < sk_X509_OBJECT_num(pObjects); ++i) {
        if (X509* const pCert = X509_OBJECT_get0_X509(sk_X509_OBJECT_value(pObjects, i)))
            X509_check_purpose(pCert, -1, 0);
    }
}
