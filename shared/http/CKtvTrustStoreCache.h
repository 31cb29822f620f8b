#pragma once
// CKtvTrustStoreCache: the process-wide certificate stores that trust the system's CAs plus one extra CA bundle file,
// built once per file and rebuilt when the file changes; a bundle that cannot be read gives no store at all. A store
// can be built ahead, on a thread of its own, so that the first connection does not wait for the system's CAs.

#include <openssl/x509.h>

#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>

class CKtvTrustStoreCache
{
public:
    static CKtvTrustStoreCache& Instance();

    CKtvTrustStoreCache(CKtvTrustStoreCache const&) = delete;
    CKtvTrustStoreCache& operator=(CKtvTrustStoreCache const&) = delete;

    // A new reference to the store for strBundle (the caller owns it, e.g. hands it to SSL_CTX_set_cert_store), or
    // null when the file is missing, unreadable or holds no certificate.
    X509_STORE* Acquire(std::string const& strBundle);
    // The same, and in strDigest the SHA-256 (hex) of the bytes the store was built from, the system's bundle and
    // the extra one: two stores with the same digest trust the same certificates. Empty when there is no store.
    X509_STORE* Acquire(std::string const& strBundle, std::string& strDigest);
    // Starts building the store for strBundle in the background; an Acquire meanwhile waits for that build instead
    // of starting its own. The thread is joined by the next Prepare and at exit.
    void Prepare(std::string const& strBundle);
    // What the file looks like now (device, inode, size, change times); empty when it is not a regular file.
    static std::string FileStamp(std::string const& strBundle);

private:
    struct SEntry
    {
        std::string strStamp;  // what the file looked like when the store was built
        std::string strDigest; // of the bytes it was built from
        X509_STORE* pStore = nullptr;
    };

    CKtvTrustStoreCache();
    ~CKtvTrustStoreCache();

    static X509_STORE* Build(std::string const& strBundle, std::string& strDigest);
    static bool LoadSystemTrust(X509_STORE* pStore, std::string& strRead);
    static bool ReadFile(std::string const& strPath, std::string& strBytes);
    static bool LoadPem(X509_STORE* pStore, std::string const& strBytes);
    static std::string Sha256Hex(std::string const& strBytes);
    static void WarmCertificates(X509_STORE* pStore);

    std::mutex m_mutex;
    std::unordered_map<std::string, SEntry> m_entries;
    std::mutex m_mutexPrepare;
    std::thread m_preparer;
};
