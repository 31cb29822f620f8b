#include "pokerlib/crypt/KtvCrypt.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <sys/stat.h>
#include <unistd.h>

#include "framework/platform/osx/CApp.h"
#include "pokerlib/platform/secretservice/CSecretServiceStore.h"

namespace ktvpokerlib::crypt {

namespace {

constexpr size_t kKeyBytes = 32;
constexpr size_t kNonceBytes = 12;
constexpr size_t kTagBytes = 16;

TKtvString<char> AppBundleId()
{
    TKtvString<char> strBundle;
    if (libzarn::CApp* pApp = libzarn::CApp::TryGetInstance())
        pApp->GetAppBundleName(strBundle);
    return strBundle;
}

bool ReadAll(int fd, unsigned char* p, size_t n)
{
    while (n > 0) {
        const ssize_t r = read(fd, p, n);
        if (r < 0 && errno == EINTR)
            continue;
        if (r <= 0)
            return false;
        p += r;
        n -= static_cast<size_t>(r);
    }
    return true;
}

bool WriteAll(int fd, const unsigned char* p, size_t n)
{
    while (n > 0) {
        const ssize_t w = write(fd, p, n);
        if (w < 0 && errno == EINTR)
            continue;
        if (w <= 0)
            return false;
        p += w;
        n -= static_cast<size_t>(w);
    }
    return true;
}

bool MakeFolders(const std::string& strPath)
{
    for (size_t n = strPath.find('/', 1); n != std::string::npos; n = strPath.find('/', n + 1)) {
        if (mkdir(strPath.substr(0, n).c_str(), 0700) != 0 && errno != EEXIST)
            return false;
    }
    return true;
}

// The user's key: read from its file, or created once with mode 0600 (exclusively, so two runs agree on one key).
bool LoadKey(unsigned char (&key)[kKeyBytes])
{
    const std::string strFile = GetProtectionKeyFile();
    if (strFile.empty() || !MakeFolders(strFile))
        return false;
    for (int nAttempt = 0; nAttempt < 2; ++nAttempt) {
        int fd = open(strFile.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd >= 0) {
            const bool bOk = RAND_bytes(key, kKeyBytes) == 1 && WriteAll(fd, key, kKeyBytes) && fsync(fd) == 0;
            close(fd);
            if (!bOk)
                unlink(strFile.c_str());
            return bOk;
        }
        if (errno != EEXIST)
            return false;
        fd = open(strFile.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        if (fd < 0)
            return false;
        struct stat st {};
        const bool bOwned = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == geteuid() &&
                            (st.st_mode & 077) == 0 && st.st_size == static_cast<off_t>(kKeyBytes);
        // A key file that is not the user's own private one is not used.
        const bool bOk = bOwned && ReadAll(fd, key, kKeyBytes);
        close(fd);
        return bOk;
    }
    return false;
}

bool Crypt(bool bEncrypt, const TKtvString<char>& strName, const unsigned char* pKey, const unsigned char* pNonce,
           const unsigned char* pIn, size_t nIn, unsigned char* pOut, unsigned char* pTag)
{
    EVP_CIPHER_CTX* pCtx = EVP_CIPHER_CTX_new();
    if (!pCtx)
        return false;
    int nLen = 0;
    bool bOk = EVP_CipherInit_ex(pCtx, EVP_aes_256_gcm(), nullptr, nullptr, nullptr, bEncrypt ? 1 : 0) == 1 &&
               EVP_CIPHER_CTX_ctrl(pCtx, EVP_CTRL_GCM_SET_IVLEN, static_cast<int>(kNonceBytes), nullptr) == 1 &&
               EVP_CipherInit_ex(pCtx, nullptr, nullptr, pKey, pNonce, bEncrypt ? 1 : 0) == 1 &&
               EVP_CipherUpdate(pCtx, nullptr, &nLen, reinterpret_cast<const unsigned char*>(strName.data()),
                                static_cast<int>(strName.size())) == 1;
    if (bOk && nIn > 0)
        bOk = EVP_CipherUpdate(pCtx, pOut, &nLen, pIn, static_cast<int>(nIn)) == 1;
    if (bOk && !bEncrypt)
        bOk = EVP_CIPHER_CTX_ctrl(pCtx, EVP_CTRL_GCM_SET_TAG, static_cast<int>(kTagBytes), pTag) == 1;
    if (bOk)
        bOk = EVP_CipherFinal_ex(pCtx, pOut + nIn, &nLen) == 1;
    if (bOk && bEncrypt)
        bOk = EVP_CIPHER_CTX_ctrl(pCtx, EVP_CTRL_GCM_GET_TAG, static_cast<int>(kTagBytes), pTag) == 1;
    EVP_CIPHER_CTX_free(pCtx);
    return bOk;
}

} // namespace

TKtvString<char> MakeAccount(const TKtvString<char>& strBundleId, const TKtvString<char>& strKey)
{
    return strBundleId + "-" + strKey;
}

bool IsSecurityStorageAvailable()
{
    return CSecretServiceStore::IsAvailable();
}

bool GetDataFromSecurityStorage(const TKtvString<char>& strBundleId, const TKtvString<char>& strKey, CKtvBlob& blob)
{
    std::vector<unsigned char> vecData;
    if (!CSecretServiceStore::Lookup(MakeAccount(strBundleId, strKey), vecData))
        return false;
    blob.m_vecData.swap(vecData);
    return true;
}

void StoreDataInSecurityStorage(const TKtvString<char>& strBundleId, const TKtvString<char>& strKey,
                                const CKtvBlob& blob)
{
    CSecretServiceStore::Store(MakeAccount(strBundleId, strKey), blob.m_vecData);
}

bool GetDataFromSecurityStorage(const TKtvString<char>& strKey, CKtvBlob& blob)
{
    return GetDataFromSecurityStorage(AppBundleId(), strKey, blob);
}

void StoreDataInSecurityStorage(const TKtvString<char>& strKey, const CKtvBlob& blob)
{
    StoreDataInSecurityStorage(AppBundleId(), strKey, blob);
}

TKtvString<char> GetProtectionKeyFile()
{
    std::string strBase;
    if (const char* pszData = std::getenv("XDG_DATA_HOME"); pszData && *pszData == '/')
        strBase = pszData;
    else if (const char* pszHome = std::getenv("HOME"); pszHome && *pszHome == '/')
        strBase = std::string(pszHome) + "/.local/share";
    else
        return {};
    TKtvString<char> strBundle = AppBundleId();
    if (strBundle.empty() || strBundle.find('/') != std::string::npos || strBundle == "." || strBundle == "..")
        strBundle = "ktvpokerlib";
    return strBase + "/" + strBundle + "/securestorage.key";
}

bool KtvCryptProtectData(const TKtvString<char>& strName, const CKtvBlob& input, CKtvBlob& output)
{
    unsigned char key[kKeyBytes];
    if (input.GetSize() > static_cast<size_t>(INT32_MAX - 64) || strName.size() > static_cast<size_t>(INT32_MAX) ||
        !LoadKey(key))
        return false;
    std::vector<unsigned char> vecOut(kNonceBytes + kTagBytes + input.GetSize() + 16);
    unsigned char* pNonce = vecOut.data();
    unsigned char* pTag = pNonce + kNonceBytes;
    const bool bOk = RAND_bytes(pNonce, kNonceBytes) == 1 &&
                     Crypt(true, strName, key, pNonce, input.GetData(), input.GetSize(), pTag + kTagBytes, pTag);
    OPENSSL_cleanse(key, sizeof key);
    if (!bOk)
        return false;
    vecOut.resize(kNonceBytes + kTagBytes + input.GetSize());
    output.m_vecData.swap(vecOut);
    return true;
}

bool KtvCryptUnprotectData(const TKtvString<char>& strName, const CKtvBlob& input, CKtvBlob& output)
{
    if (input.GetSize() < kNonceBytes + kTagBytes || input.GetSize() > static_cast<size_t>(INT32_MAX) ||
        strName.size() > static_cast<size_t>(INT32_MAX))
        return false;
    unsigned char key[kKeyBytes];
    if (!LoadKey(key))
        return false;
    const size_t nCipher = input.GetSize() - kNonceBytes - kTagBytes;
    std::vector<unsigned char> vecPlain(nCipher + 16);
    unsigned char tag[kTagBytes];
    std::copy(input.GetData() + kNonceBytes, input.GetData() + kNonceBytes + kTagBytes, tag);
    const bool bOk = Crypt(false, strName, key, input.GetData(), input.GetData() + kNonceBytes + kTagBytes, nCipher,
                           vecPlain.data(), tag);
    OPENSSL_cleanse(key, sizeof key);
    if (!bOk) {
        OPENSSL_cleanse(vecPlain.data(), vecPlain.size());
        return false;
    }
    vecPlain.resize(nCipher);
    output.m_vecData.swap(vecPlain);
    return true;
}

bool KtvCryptBinaryToBase64(const CKtvBlob& blob, TKtvString<char>& strOut)
{
    if (blob.GetSize() > static_cast<size_t>(INT32_MAX / 4 * 3 - 3))
        return false;
    std::string strText(4 * ((blob.GetSize() + 2) / 3) + 1, '\0');
    const int nLen = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(strText.data()), blob.GetData(),
                                     static_cast<int>(blob.GetSize()));
    if (nLen < 0)
        return false;
    strText.resize(static_cast<size_t>(nLen));
    strOut = strText;
    return true;
}

bool KtvCryptBase64ToBinaryProtectData(const TKtvString<char>& strText, CKtvBlob& blob)
{
    if (strText.size() % 4 != 0 || strText.size() > static_cast<size_t>(INT32_MAX))
        return false;
    std::vector<unsigned char> vecOut(strText.size() / 4 * 3 + 1);
    const int nLen = EVP_DecodeBlock(vecOut.data(), reinterpret_cast<const unsigned char*>(strText.data()),
                                     static_cast<int>(strText.size()));
    if (nLen < 0)
        return false;
    // DecodeBlock counts the padding as zero bytes; drop one for each "=".
    size_t nSize = static_cast<size_t>(nLen);
    for (size_t i = strText.size(); i > 0 && strText[i - 1] == '=' && nSize > 0; --i)
        --nSize;
    vecOut.resize(nSize);
    blob.m_vecData.swap(vecOut);
    return true;
}

} // namespace ktvpokerlib::crypt
