#include "shared/http/CKtvTrustStoreCache.h"

#include <openssl/crypto.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include <sys/stat.h>

#include <climits>
#include <cstdlib>
#include <fstream>
#include <iterator>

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
    std::string strDigest;
    return Acquire(strBundle, strDigest);
}

X509_STORE* CKtvTrustStoreCache::Acquire(std::string const& strBundle, std::string& strDigest)
{
    strDigest.clear();
    std::string const strStamp = FileStamp(strBundle);
    if (strStamp.empty())
        return nullptr;
    std::lock_guard<std::mutex> guard(m_mutex);
    SEntry& entry = m_entries[strBundle];
    if (!entry.pStore || entry.strStamp != strStamp) {
        std::string strBuiltDigest;
        X509_STORE* const pStore = Build(strBundle, strBuiltDigest);
        if (!pStore) {
            X509_STORE_free(entry.pStore);
            m_entries.erase(strBundle);
            return nullptr;
        }
        X509_STORE_free(entry.pStore);
        entry.pStore = pStore;
        entry.strStamp = strStamp;
        entry.strDigest = strBuiltDigest;
    }
    strDigest = entry.strDigest;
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
// folder lookup serves as before, and strRead names the folder instead of holding bytes.
bool CKtvTrustStoreCache::LoadSystemTrust(X509_STORE* pStore, std::string& strRead)
{
    const char* const pszFile = std::getenv(X509_get_default_cert_file_env());
    const std::string strFile = pszFile && *pszFile ? pszFile : X509_get_default_cert_file();
    struct stat st{};
    const bool bFile = ::stat(strFile.c_str(), &st) == 0 && S_ISREG(st.st_mode);
    if (bFile && !std::getenv(X509_get_default_cert_dir_env()))
        return ReadFile(strFile, strRead) && LoadPem(pStore, strRead);
    strRead = std::string("folder:") + X509_get_default_cert_dir();
    if (const char* const pszDir = std::getenv(X509_get_default_cert_dir_env()))
        strRead += std::string(":") + pszDir;
    return X509_STORE_set_default_paths(pStore) == 1;
}

bool CKtvTrustStoreCache::ReadFile(std::string const& strPath, std::string& strBytes)
{
    std::ifstream in(strPath, std::ios::binary);
    strBytes.assign(std::istreambuf_iterator<char>(in), {});
    return !in.bad();
}

// The certificates and revocation lists of a PEM text, as a file lookup would add them; false when it holds none.
bool CKtvTrustStoreCache::LoadPem(X509_STORE* pStore, std::string const& strBytes)
{
    if (strBytes.empty() || strBytes.size() > static_cast<size_t>(INT_MAX))
        return false;
    BIO* const pBio = BIO_new_mem_buf(strBytes.data(), static_cast<int>(strBytes.size()));
    if (!pBio)
        return false;
    STACK_OF(X509_INFO)* const pInfos = PEM_X509_INFO_read_bio(pBio, nullptr, nullptr, nullptr);
    BIO_free(pBio);
    if (!pInfos)
        return false;
    int nAdded = 0;
    bool bOk = true;
    for (int i = 0; i < sk_X509_INFO_num(pInfos); ++i) {
        X509_INFO* const pInfo = sk_X509_INFO_value(pInfos, i);
        if (pInfo->x509) {
            bOk = bOk && X509_STORE_add_cert(pStore, pInfo->x509) == 1;
            ++nAdded;
        }
        if (pInfo->crl) {
            bOk = bOk && X509_STORE_add_crl(pStore, pInfo->crl) == 1;
            ++nAdded;
        }
    }
    sk_X509_INFO_pop_free(pInfos, X509_INFO_free);
    return bOk && nAdded > 0;
}

std::string CKtvTrustStoreCache::Sha256Hex(std::string const& strBytes)
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int nLength = 0;
    if (EVP_Digest(strBytes.data(), strBytes.size(), digest, &nLength, EVP_sha256(), nullptr) != 1)
        return {};
    static constexpr char kHex[] = "0123456789abcdef";
    std::string strHex;
    for (unsigned int i = 0; i < nLength; ++i) {
        strHex.push_back(kHex[digest[i] >> 4]);
        strHex.push_back(kHex[digest[i] & 15]);
    }
    return strHex;
}

// The store is built from the bytes that are digested, read once: a file rewritten meanwhile cannot give a store
// that differs from what its digest says.
X509_STORE* CKtvTrustStoreCache::Build(std::string const& strBundle, std::string& strDigest)
{
    X509_STORE* const pStore = X509_STORE_new();
    if (!pStore)
        return nullptr;
    // The system's trust first, then the extra bundle.
    std::string strSystem;
    std::string strExtra;
    bool const bLoaded = LoadSystemTrust(pStore, strSystem) && ReadFile(strBundle, strExtra) &&
                         LoadPem(pStore, strExtra);
    ERR_clear_error();
    // Each part's length goes first, so that no two different pairs of texts give the same digested bytes.
    strDigest = bLoaded ? Sha256Hex(std::to_string(strSystem.size()) + ':' + strSystem +
                                    std::to_string(strExtra.size()) + ':' + strExtra)
                        : std::string();
    if (!bLoaded || strDigest.empty()) {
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
