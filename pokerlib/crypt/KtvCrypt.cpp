/*
 * Stores secrets in the Secret Service and, separately, encrypts blobs with AES-256-GCM under a
 * key kept in a private file of the user. Protecting and unprotecting both go through LoadKey,
 * which finds the file, reads it or makes it once, and then through Crypt. Several runs may start
 * at once, so a new key is written whole to a temporary file and linked into place, and a key file
 * left short is replaced under a lock. The failure message relies on errno, which the helpers on
 * that path preserve or set. Two Base64 helpers turn blobs into text and back.
 */
#include "pokerlib/crypt/KtvCrypt.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <system_error>
#include <thread>
#include <unistd.h>

#include "framework/app/CBoss.h"
#include "framework/platform/osx/CApp.h"
#include "pokerlib/platform/secretservice/CSecretServiceStore.h"

namespace ktvpokerlib::crypt {

namespace {

// The sizes belong to AES-256-GCM: a 256-bit key, a 96-bit nonce and a 128-bit tag. The key size
// is also the exact size of the key file, and the other two fix the layout of protected blobs, so
// changing them makes existing data unreadable.
constexpr size_t kKeyBytes = 32;
constexpr size_t kNonceBytes = 12;
constexpr size_t kTagBytes = 16;
// How long a short key file is given to be written whole before it is taken for a leftover.
constexpr int kShortFileWaits = 20;
// 20 waits of 10 ms give a writer at least 200 ms before its file is taken for a leftover.
constexpr auto kShortFileWait = std::chrono::milliseconds(10);

// Empty when there is no application instance; GetProtectionKeyFile then uses a fixed folder name
// instead.
TKtvString<char> AppBundleId()
{
    TKtvString<char> strBundle;
    if (libzarn::CApp* pApp = libzarn::CApp::TryGetInstance())
        pApp->GetAppBundleName(strBundle);
    return strBundle;
}

void LogLine(const std::string& strLine)
{
    if (libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance())
        pBoss->WriteToExternalLog(strLine.c_str());
}

// Collects partial reads until n bytes are there. An end of file before that is a failure, and the
// buffer may then be partly filled.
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

// write may take fewer bytes than asked; the loop goes on with the rest and retries after a
// signal.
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

// Creates the parent folders of a file path, not the file: for "/a/b/x.key" it makes "/a" and
// "/a/b". The search starts at 1 to skip the leading slash. Folders already there keep their mode;
// 0700 applies to new ones.
bool MakeFolders(const std::string& strPath)
{
    for (size_t n = strPath.find('/', 1); n != std::string::npos; n = strPath.find('/', n + 1)) {
        if (mkdir(strPath.substr(0, n).c_str(), 0700) != 0 && errno != EEXIST)
            return false;
    }
    return true;
}

// Missing leads to a new key and Short to waiting and then replacing, while Refused ends the
// attempt: such a file is left untouched.
enum class EKeyFile { Read, Missing, Short, Refused };

// Reads the key file when it is the user's own private regular file of the key's size. A shorter one is what a
// writer that created it in place and died (or is still writing) leaves.
EKeyFile ReadKeyFile(const std::string& strFile, unsigned char (&key)[kKeyBytes])
{
    // O_NOFOLLOW makes a symbolic link in place of the file fail to open, which ends as Refused.
    const int fd = open(strFile.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return errno == ENOENT ? EKeyFile::Missing : EKeyFile::Refused;
    struct stat st {};
    EKeyFile eResult = EKeyFile::Refused;
    // The checks use the open descriptor, so they concern the very file that is read next. The
    // mask 077 covers the group and other bits: mode 0600 passes, 0640 leaves 040 and is refused.
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == geteuid() && (st.st_mode & 077) == 0) {
        // Less than 32 bytes is Short; more than 32, or a failed read, stays Refused. The key
        // buffer is meaningful only with Read.
        if (st.st_size < static_cast<off_t>(kKeyBytes))
            eResult = EKeyFile::Short;
        else if (st.st_size == static_cast<off_t>(kKeyBytes) && ReadAll(fd, key, kKeyBytes))
            eResult = EKeyFile::Read;
    }
    close(fd);
    if (eResult == EKeyFile::Refused)
        errno = EPERM; // not the user's own private key file: never used, never replaced
    return eResult;
}

// Syncs the folder so that the new directory entry survives a crash, not just the file's contents.
// Best effort: a failure does not undo a key already in place.
void SyncFolder(const std::string& strFile)
{
    const int fd = open(strFile.substr(0, strFile.rfind('/')).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        fsync(fd);
        close(fd);
    }
}

// Writes a new random key whole into a private temporary file beside the key file and puts it in place: linked
// (never over a key another run made first; false with EEXIST then) or, with bReplace, renamed over the file.
bool PlaceNewKey(const std::string& strFile, bool bReplace, unsigned char (&key)[kKeyBytes])
{
    // Beside the key file, because link and rename work only within one file system. mkostemp
    // replaces the six X in the string itself, so strTemp then holds the real name.
    std::string strTemp = strFile + ".XXXXXX";
    const int fd = mkostemp(strTemp.data(), O_CLOEXEC);
    if (fd < 0)
        return false;
    // The contents are synced before the file gets its final name, so after a crash that name
    // should not lead to a half-written key.
    bool bOk = fchmod(fd, 0600) == 0 && RAND_bytes(key, kKeyBytes) == 1 && WriteAll(fd, key, kKeyBytes) &&
               fsync(fd) == 0;
    // close stands first so that it runs even after a failure; its own error counts too.
    bOk = close(fd) == 0 && bOk;
    int nError = bOk ? 0 : errno;
    if (bOk) {
        // Both calls are atomic. link fails with EEXIST when the name is taken, which lets the
        // first run win; rename swaps the file, so a reader sees either the old one or the whole
        // new one.
        bOk = bReplace ? rename(strTemp.c_str(), strFile.c_str()) == 0 : link(strTemp.c_str(), strFile.c_str()) == 0;
        nError = bOk ? 0 : errno;
    }
    // After link this removes the second name of the same file; after rename the temporary name is
    // already gone and the call has no effect.
    unlink(strTemp.c_str());
    if (bOk)
        SyncFolder(strFile);
    else
        OPENSSL_cleanse(key, kKeyBytes);
    // unlink and SyncFolder may have changed errno, and the callers tell EEXIST (another run was
    // first) from real failures by it.
    errno = nError;
    return bOk;
}

// Holds an exclusive lock on "<key file>.lock" for replacing a short key file, one run at a time.
class CKeyFileLock {
public:
    explicit CKeyFileLock(const std::string& strFile)
        : m_fd(open((strFile + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600))
    {
        // Blocks until the other holder is done and starts again after a signal. Another error
        // closes the file and leaves m_fd at -1, so IsHeld reports false.
        while (m_fd >= 0 && flock(m_fd, LOCK_EX) != 0) {
            if (errno != EINTR) {
                close(m_fd);
                m_fd = -1;
            }
        }
    }
    ~CKeyFileLock()
    {
        // Closing the descriptor releases the flock. The lock file stays on disk: if it were
        // deleted, two runs could hold locks on two different files of that name.
        if (m_fd >= 0)
            close(m_fd);
    }
    // A copy would close the same descriptor twice and drop the lock early.
    CKeyFileLock(const CKeyFileLock&) = delete;
    CKeyFileLock& operator=(const CKeyFileLock&) = delete;
    bool IsHeld() const { return m_fd >= 0; }

private:
    int m_fd;
};

// A short key file may still be being written by a run that creates it in place: it gets a moment to finish.
EKeyFile WaitWhileShort(const std::string& strFile, unsigned char (&key)[kKeyBytes])
{
    EKeyFile eState = ReadKeyFile(strFile, key);
    for (int nWait = 0; eState == EKeyFile::Short && nWait < kShortFileWaits; ++nWait) {
        std::this_thread::sleep_for(kShortFileWait);
        eState = ReadKeyFile(strFile, key);
    }
    return eState;
}

// The key file stayed short: under the lock (so two runs never both replace it), once more read, then replaced.
bool ReplaceShortKeyFile(const std::string& strFile, unsigned char (&key)[kKeyBytes])
{
    CKeyFileLock lock(strFile);
    if (!lock.IsHeld())
        return false;
    // Read again because another run may have replaced the file while this one waited for the
    // lock; its key must then be used, not overwritten.
    switch (ReadKeyFile(strFile, key)) {
    case EKeyFile::Read:
        return true;
    case EKeyFile::Short:
        return PlaceNewKey(strFile, true, key);
    case EKeyFile::Missing:
        // The file vanished in the meantime, so the normal way of creating it applies; if another
        // run links its key first, that one is read.
        return PlaceNewKey(strFile, false, key) || (errno == EEXIST && ReadKeyFile(strFile, key) == EKeyFile::Read);
    case EKeyFile::Refused:
        break;
    }
    return false;
}

// The user's key: read from its file, or made once. Every run uses the key that is first in place: a new key is
// linked in whole and never over another's; a file left short is replaced (see above).
bool ObtainKey(const std::string& strFile, unsigned char (&key)[kKeyBytes])
{
    // The loop repeats only when another run's key was in place first. Three rounds also cover a
    // file that disappears again before it is read, without looping forever.
    for (int nAttempt = 0; nAttempt < 3; ++nAttempt) {
        switch (WaitWhileShort(strFile, key)) {
        case EKeyFile::Read:
            return true;
        case EKeyFile::Refused:
            return false;
        case EKeyFile::Short:
            return ReplaceShortKeyFile(strFile, key);
        case EKeyFile::Missing:
            if (PlaceNewKey(strFile, false, key))
                return true;
            if (errno != EEXIST)
                return false;
            break; // another run was first: read its key
        }
    }
    return false;
}

// Fills key and returns true, or logs the reason and returns false. The caller wipes the key after
// use.
bool LoadKey(unsigned char (&key)[kKeyBytes])
{
    const std::string strFile = GetProtectionKeyFile();
    if (strFile.empty()) {
        LogLine("Secure storage: no folder for the protection key file (neither XDG_DATA_HOME nor HOME is set)");
        return false;
    }
    // The folders must exist before the key or its temporary file can be created. The message
    // below takes its reason from errno.
    if (MakeFolders(strFile) && ObtainKey(strFile, key))
        return true;
    LogLine("Secure storage: the protection key file \"" + strFile +
            "\" cannot be used: " + std::error_code(errno, std::generic_category()).message());
    return false;
}

// Runs AES-256-GCM in either direction. The name is authenticated but neither encrypted nor stored
// in the output, so data protected under one name fails to open under another. pTag is written
// when encrypting and read when decrypting. When decrypting, pOut must not be used unless the
// result is true.
bool Crypt(bool bEncrypt, const TKtvString<char>& strName, const unsigned char* pKey, const unsigned char* pNonce,
           const unsigned char* pIn, size_t nIn, unsigned char* pOut, unsigned char* pTag)
{
    EVP_CIPHER_CTX* pCtx = EVP_CIPHER_CTX_new();
    if (!pCtx)
        return false;
    int nLen = 0;
    // The cipher is chosen first, then the nonce length, and only then are key and nonce given,
    // since the length has to be known when the nonce is read. The update without an output buffer
    // feeds the name in as associated data.
    bool bOk = EVP_CipherInit_ex(pCtx, EVP_aes_256_gcm(), nullptr, nullptr, nullptr, bEncrypt ? 1 : 0) == 1 &&
               EVP_CIPHER_CTX_ctrl(pCtx, EVP_CTRL_GCM_SET_IVLEN, static_cast<int>(kNonceBytes), nullptr) == 1 &&
               EVP_CipherInit_ex(pCtx, nullptr, nullptr, pKey, pNonce, bEncrypt ? 1 : 0) == 1 &&
               EVP_CipherUpdate(pCtx, nullptr, &nLen, reinterpret_cast<const unsigned char*>(strName.data()),
                                static_cast<int>(strName.size())) == 1;
    // Empty input skips the update; the tag then covers the name alone.
    if (bOk && nIn > 0)
        bOk = EVP_CipherUpdate(pCtx, pOut, &nLen, pIn, static_cast<int>(nIn)) == 1;
    // The expected tag must be set before the final call, which compares it. When encrypting, the
    // tag exists only after that call.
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

// Bundle "app" and key "token" give "app-token". This is the name entries are looked up by, so
// changing its form would lose those already stored.
TKtvString<char> MakeAccount(const TKtvString<char>& strBundleId, const TKtvString<char>& strKey)
{
    return strBundleId + "-" + strKey;
}

bool IsSecurityStorageAvailable()
{
    return CSecretServiceStore::IsAvailable();
}

// The blob is replaced only when an entry is found. With the service available, a failed lookup is
// final and no second probe is made.
bool GetDataFromSecurityStorage(const TKtvString<char>& strBundleId, const TKtvString<char>& strKey, CKtvBlob& blob)
{
    const TKtvString<char> strAccount = MakeAccount(strBundleId, strKey);
    std::vector<unsigned char> vecData;
    // A keyring too slow for the first probe (or started later) is asked again before the answer is "none".
    const bool bFound = CSecretServiceStore::Lookup(strAccount, vecData) ||
                        (!CSecretServiceStore::IsAvailable() && CSecretServiceStore::ProbeAgain() &&
                         CSecretServiceStore::Lookup(strAccount, vecData));
    if (!bFound)
        return false;
    blob.m_vecData.swap(vecData);
    return true;
}

bool StoreDataInSecurityStorage(const TKtvString<char>& strBundleId, const TKtvString<char>& strKey,
                                const CKtvBlob& blob)
{
    const TKtvString<char> strAccount = MakeAccount(strBundleId, strKey);
    if (CSecretServiceStore::Store(strAccount, blob.m_vecData))
        return true;
    // Logs the account name, never the stored data.
    LogLine("Secure storage: storing \"" + strAccount + "\" in the Secret Service failed");
    return false;
}

bool GetDataFromSecurityStorage(const TKtvString<char>& strKey, CKtvBlob& blob)
{
    return GetDataFromSecurityStorage(AppBundleId(), strKey, blob);
}

bool StoreDataInSecurityStorage(const TKtvString<char>& strKey, const CKtvBlob& blob)
{
    return StoreDataInSecurityStorage(AppBundleId(), strKey, blob);
}

// Gives an absolute path or an empty string. With HOME "/home/u" and bundle "app" it is
// "/home/u/.local/share/app/securestorage.key". The path decides which key is used: under a
// changed one a new key is made, and data protected before no longer opens.
TKtvString<char> GetProtectionKeyFile()
{
    std::string strBase;
    // A relative value is ignored like an unset one, so the key's place never depends on the
    // working directory.
    if (const char* pszData = std::getenv("XDG_DATA_HOME"); pszData && *pszData == '/')
        strBase = pszData;
    else if (const char* pszHome = std::getenv("HOME"); pszHome && *pszHome == '/')
        strBase = std::string(pszHome) + "/.local/share";
    else
        return {};
    TKtvString<char> strBundle = AppBundleId();
    // The bundle name becomes one folder name; a slash or a dot name would lead to another folder.
    if (strBundle.empty() || strBundle.find('/') != std::string::npos || strBundle == "." || strBundle == "..")
        strBundle = "ktvpokerlib";
    return strBase + "/" + strBundle + "/securestorage.key";
}

// Writes nonce, tag and ciphertext in that order: 100 bytes of input become 12 + 16 + 100 = 128.
// The nonce is new for each call, so equal inputs give different outputs. On failure the output
// stays as it was.
bool KtvCryptProtectData(const TKtvString<char>& strName, const CKtvBlob& input, CKtvBlob& output)
{
    unsigned char key[kKeyBytes];
    // The margin of 64 leaves room for the 28 bytes of nonce and tag, so the result still fits the
    // limit of KtvCryptUnprotectData. LoadKey comes last, so a refused size creates no key file.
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
    // Cuts off the 16 spare bytes; GCM output is as long as its input.
    vecOut.resize(kNonceBytes + kTagBytes + input.GetSize());
    output.m_vecData.swap(vecOut);
    return true;
}

// Reverses KtvCryptProtectData and needs the same name and the same key file. A changed byte,
// another name or another key makes the tag check fail, and the output is left untouched.
bool KtvCryptUnprotectData(const TKtvString<char>& strName, const CKtvBlob& input, CKtvBlob& output)
{
    // Exactly 28 bytes is valid and stands for empty data; anything shorter cannot hold nonce and
    // tag.
    if (input.GetSize() < kNonceBytes + kTagBytes || input.GetSize() > static_cast<size_t>(INT32_MAX) ||
        strName.size() > static_cast<size_t>(INT32_MAX))
        return false;
    unsigned char key[kKeyBytes];
    if (!LoadKey(key))
        return false;
    const size_t nCipher = input.GetSize() - kNonceBytes - kTagBytes;
    std::vector<unsigned char> vecPlain(nCipher + 16);
    unsigned char tag[kTagBytes];
    // Copied because Crypt takes the tag through a pointer that is not const.
    std::copy(input.GetData() + kNonceBytes, input.GetData() + kNonceBytes + kTagBytes, tag);
    const bool bOk = Crypt(false, strName, key, input.GetData(), input.GetData() + kNonceBytes + kTagBytes, nCipher,
                           vecPlain.data(), tag);
    OPENSSL_cleanse(key, sizeof key);
    if (!bOk) {
        // Decrypted bytes are written before the tag is checked, so after a failure the buffer may
        // hold unverified plaintext and is wiped.
        OPENSSL_cleanse(vecPlain.data(), vecPlain.size());
        return false;
    }
    vecPlain.resize(nCipher);
    output.m_vecData.swap(vecPlain);
    return true;
}

bool KtvCryptBinaryToBase64(const CKtvBlob& blob, TKtvString<char>& strOut)
{
    // Keeps the text length within int: the largest size allowed, 1610612730 bytes, gives
    // 2147483640 characters.
    if (blob.GetSize() > static_cast<size_t>(INT32_MAX / 4 * 3 - 3))
        return false;
    // Four characters for each group of three bytes begun, plus the zero byte that EVP_EncodeBlock
    // appends: 5 bytes need 8 + 1. The resize below drops the extra one.
    std::string strText(4 * ((blob.GetSize() + 2) / 3) + 1, '\0');
    const int nLen = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(strText.data()), blob.GetData(),
                                     static_cast<int>(blob.GetSize()));
    if (nLen < 0)
        return false;
    strText.resize(static_cast<size_t>(nLen));
    strOut = strText;
    return true;
}

// Only decodes; no key is involved, and protected data still has to go through
// KtvCryptUnprotectData. Text whose length is not a multiple of 4 is refused.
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
    // "TQ==" decodes to 3 bytes, and the two "=" bring that down to 1. The test of nSize stops the
    // count at zero.
    for (size_t i = strText.size(); i > 0 && strText[i - 1] == '=' && nSize > 0; --i)
        --nSize;
    vecOut.resize(nSize);
    blob.m_vecData.swap(vecOut);
    return true;
}

} // namespace ktvpokerlib::crypt
