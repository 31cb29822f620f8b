/*
 * Runs a package transfer on a borrowed listener and judges the resulting file. A start drops the
 * earlier part's digest, installs the callbacks, sets the shared record and the counters, and only
 * then queues the request. Reports come in on the listener's thread: progress goes into atomics,
 * and the end passes through deliver, which may hash the old part before it calls the finished
 * callback. The shared record's mutex and bAlive decide whether a report still counts.
 * Verification is static and needs only the path and the expected values.
 */
#include "client/startup/update/CUpdateDownload.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <thread>

#include <openssl/evp.h>

#include "shared/files/CKtvFile.h"
#include "shared/http/CKtvHttpListener2.h"

namespace {

bool IsCompleteStatus(int nHttpStatus)
{
    return (nHttpStatus >= 200 && nHttpStatus <= 299) || nHttpStatus == 304 || nHttpStatus == 416;
}

} // namespace

CUpdateDownload::CUpdateDownload(std::shared_ptr<CKtvHttpListener2> spListener, std::string url, std::string path,
                                 std::string md5)
    : m_spListener(std::move(spListener)), m_url(std::move(url)), m_path(std::move(path)), m_md5(std::move(md5)),
      m_spShared(std::make_shared<SShared>())
{
}

CUpdateDownload::~CUpdateDownload()
{
    // A report waiting for the part's digest under the lock below gets it at once.
    DropPartDigest();
    {
        std::lock_guard<std::mutex> lock(m_spShared->mutex);
        m_spShared->bAlive = false;
        m_spShared->fnFinished = nullptr;
        m_spShared->fnProgress = nullptr;
    }
    // The abort runs after the lock is released, so a callback that fires because of it can take
    // the mutex, see bAlive false and return.
    if (m_spListener)
        m_spListener->AbortOperation();
}

void CUpdateDownload::SetFinishedCallback(FinishedCallback fn)
{
    std::lock_guard<std::mutex> lock(m_spShared->mutex);
    m_spShared->fnFinished = std::move(fn);
}

void CUpdateDownload::SetProgressCallback(ProgressCallback fn)
{
    std::lock_guard<std::mutex> lock(m_spShared->mutex);
    m_spShared->fnProgress = std::move(fn);
}

void CUpdateDownload::DropPartDigest()
{
    // Cancelled before the lock: a report may hold it while it waits for the digest.
    if (m_spPartCancel)
        m_spPartCancel->store(true);
    m_spPartCancel.reset();
    std::lock_guard<std::mutex> lock(m_spShared->mutex);
    // With spPartCancel empty, a report that arrives later skips the hash. One already hashing
    // holds its own reference to the flag, so it still sees the cancel after the owner's pointer
    // is gone.
    m_spShared->partPath.clear();
    m_spShared->nPartBytes = 0;
    m_spShared->spPartCancel.reset();
}

// Reads exactly nBytes in blocks of 1 MiB, so bytes appended since the size was taken do not
// count: 2.5 MiB takes two full blocks and one of half a MiB. bCancel is looked at before each
// block, so a cancelled digest goes on for one block at most.
std::string CUpdateDownload::PrefixMD5(std::string const& path, unsigned long long nBytes,
                                       std::atomic<bool> const& bCancel)
{
    std::ifstream in(path, std::ios::binary);
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> spCtx(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    if (!in || !spCtx || EVP_DigestInit_ex(spCtx.get(), EVP_md5(), nullptr) != 1)
        return std::string();
    std::string block(1u << 20, '\0');
    unsigned long long nLeft = nBytes;
    while (nLeft > 0) {
        if (bCancel.load())
            return std::string();
        const size_t nWant = static_cast<size_t>(std::min<unsigned long long>(nLeft, block.size()));
        in.read(block.data(), static_cast<std::streamsize>(nWant));
        if (static_cast<size_t>(in.gcount()) != nWant)
            return std::string();
        EVP_DigestUpdate(spCtx.get(), block.data(), nWant);
        nLeft -= nWant;
    }
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int nLength = 0;
    if (EVP_DigestFinal_ex(spCtx.get(), digest, &nLength) != 1)
        return std::string();
    static const char* const kHex = "0123456789abcdef";
    std::string text;
    for (unsigned int i = 0; i < nLength; ++i) {
        text.push_back(kHex[digest[i] >> 4]);
        text.push_back(kHex[digest[i] & 0xf]);
    }
    return text;
}

bool CUpdateDownload::InstallCallbacks()
{
    // The callbacks hold the shared record, not this object: a report that arrives after destruction finds
    // bAlive false and does nothing.
    std::weak_ptr<SShared> wpShared = m_spShared;
    // Takes the lock twice: once to copy what the digest needs and again after hashing, when
    // bAlive and fnFinished are checked anew because the owner may have cleared them meanwhile.
    // fnFinished runs with the lock held, so calling a setter from it would block on the same
    // mutex.
    auto deliver = [wpShared, md5 = m_md5](SFinished result) {
        std::shared_ptr<SShared> spShared = wpShared.lock();
        if (!spShared)
            return;
        // The part decides only an answer that appended nothing or failed: appended bytes make a whole part
        // corrupt, which the final check finds, so a resume that went on is not hashed twice. It is hashed off the
        // lock; the destruction cancels it before taking the lock.
        std::string partPath;
        unsigned long long nPartBytes = 0;
        std::shared_ptr<std::atomic<bool>> spCancel;
        {
            std::lock_guard<std::mutex> lock(spShared->mutex);
            if (!spShared->bAlive || !spShared->fnFinished)
                return;
            if (spShared->bResumed && (!result.bComplete || result.nHttpStatus == 416)) {
                partPath = spShared->partPath;
                nPartBytes = spShared->nPartBytes;
                spCancel = spShared->spPartCancel;
            }
        }
        // spCancel is non-null only when a part was copied above. PrefixMD5 returns an empty text
        // on failure or cancel, so without the md5.empty() test a failed digest would equal a
        // missing expected value.
        const bool bWasWhole =
            spCancel && !md5.empty() && PrefixMD5(partPath, nPartBytes, *spCancel) == md5;
        std::lock_guard<std::mutex> lock(spShared->mutex);
        if (!spShared->bAlive || !spShared->fnFinished)
            return;
        result.bResumed = spShared->bResumed;
        // A range past the end of a file that is already whole.
        if (!result.bComplete && result.bResumed && result.nHttpStatus == 416)
            result.bComplete = true;
        // When the part was the whole package already, nothing more was needed.
        result.bWasWhole = result.bResumed && bWasWhole;
        result.bComplete = result.bComplete || result.bWasWhole;
        spShared->fnFinished(result);
    };
    auto complete = [deliver](CKtvHttpListener2*, int nStatus) {
        SFinished result;
        result.nHttpStatus = nStatus;
        result.bComplete = IsCompleteStatus(nStatus);
        deliver(result);
    };
    auto error = [deliver](CKtvHttpListener2*, int nTransfer, int nStatus) {
        SFinished result;
        result.nTransferResult = nTransfer;
        result.nHttpStatus = nStatus;
        deliver(result);
    };
    // The progress callback reaches this object only while it is alive (see the destructor's abort).
    std::weak_ptr<SShared> wpProgress = m_spShared;
    // The lock is held while members of this object are touched: the destructor needs the same
    // mutex to clear bAlive, so it cannot finish in between. fnProgress is called only when the
    // step moved, not on every report.
    auto progress = [this, wpProgress](CKtvHttpListener2*, long long llTotal, long long llNow, long long, long long) {
        std::shared_ptr<SShared> spShared = wpProgress.lock();
        if (!spShared)
            return;
        std::lock_guard<std::mutex> lock(spShared->mutex);
        if (!spShared->bAlive)
            return;
        const int nBefore = m_nPublishedStep.load();
        OnHttpProgress(llTotal, llNow);
        if (m_nPublishedStep.load() != nBefore && spShared->fnProgress)
            spShared->fnProgress();
    };
    // The listener takes callbacks only while idle; its worker may still be winding down from the request that
    // just reported its end, so a busy answer is retried for a short while. Callbacks that stayed behind from an
    // earlier download would otherwise report to nobody and the start-up would wait for ever.
    const auto deadline = std::chrono::steady_clock::now() + kInstallWait;
    // A setter returns true when it refuses. The || stops at the first refusal and the next round
    // starts again with the first setter, so the loop ends only after all three were accepted in
    // one round.
    while (m_spListener->SetHttpRequestCompleteCallback(complete) ||
           m_spListener->SetHttpRequestErrorCallback(error) || m_spListener->SetHttpRequestProgressCallback(progress)) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

CUpdateDownload::eStart CUpdateDownload::Start()
{
    std::error_code ec;
    if (!m_spListener)
        return eRefused;
    DropPartDigest();
    if (std::filesystem::is_regular_file(m_path, ec)) {
        const std::uintmax_t size = std::filesystem::file_size(m_path, ec);
        if (!ec && size > 0) {
            if (!InstallCallbacks())
                return eRefused;
            auto spCancel = std::make_shared<std::atomic<bool>>(false);
            {
                std::lock_guard<std::mutex> lock(m_spShared->mutex);
                m_spShared->bResumed = true;
                m_spShared->partPath = m_path;
                m_spShared->nPartBytes = static_cast<unsigned long long>(size);
                m_spShared->spPartCancel = spCancel;
            }
            m_spPartCancel = spCancel;
            // Offset and steps are set before the request is queued, because its reports can
            // arrive on the worker at once and are measured against them.
            m_llResumeOffset = static_cast<long long>(size);
            m_nPublishedStep = -1;
            m_nTakenStep = -1;
            m_nFirstStep = -1;
            if (m_spListener->ResumeDownloadFile(m_url.c_str(), m_path.c_str(), kMaxPackageBytes))
                return eResumeQueued;
            // The resume was refused, so its part must not decide the result of the clean download
            // that follows.
            DropPartDigest();
        }
    }
    return StartClean();
}

CUpdateDownload::eStart CUpdateDownload::StartClean()
{
    if (!m_spListener)
        return eRefused;
    DropPartDigest();
    std::error_code ec;
    std::filesystem::remove(m_path, ec);
    if (!InstallCallbacks())
        return eRefused;
    {
        std::lock_guard<std::mutex> lock(m_spShared->mutex);
        m_spShared->bResumed = false;
    }
    m_llResumeOffset = 0;
    m_nPublishedStep = -1;
    m_nTakenStep = -1;
    m_nFirstStep = -1;
    return m_spListener->HttpDownloadFile(m_url.c_str(), m_path.c_str(), kMaxPackageBytes) ? eCleanQueued : eRefused;
}

// Turns counts for the rest of the file into a fraction of the whole. With 300 bytes on disk, 700
// to come and 200 received, it is (200 + 300) / (700 + 300) = 0.5, published as step 100 of 200. A
// report without a positive total and count, or with a fraction above 1, is ignored.
void CUpdateDownload::OnHttpProgress(long long llTotal, long long llCurrent)
{
    if (llTotal <= 0 || llCurrent <= 0)
        return;
    const long long llOffset = m_llResumeOffset.load();
    const double fraction =
        (static_cast<double>(llCurrent) + static_cast<double>(llOffset)) /
        (static_cast<double>(llTotal) + static_cast<double>(llOffset));
    if (!(fraction > 0.0) || fraction > 1.0)
        return;
    const int nStep = static_cast<int>(std::floor(fraction * kProgressSteps));
    int nPublished = m_nPublishedStep.load();
    // Raises the step and never lowers it: a failed exchange reloads nPublished, and the loop ends
    // once that is not below nStep.
    while (nStep > nPublished && !m_nPublishedStep.compare_exchange_weak(nPublished, nStep)) {
    }
    int nNone = -1;
    m_nFirstStep.compare_exchange_strong(nNone, nStep);
}

double CUpdateDownload::FirstProgress() const
{
    const int nStep = m_nFirstStep.load();
    return nStep < 0 ? -1.0 : static_cast<double>(nStep) / kProgressSteps;
}

double CUpdateDownload::Progress() const
{
    const int nStep = m_nPublishedStep.load();
    return nStep < 0 ? -1.0 : static_cast<double>(nStep) / kProgressSteps;
}

bool CUpdateDownload::TakeProgress(double& fraction)
{
    const int nStep = m_nPublishedStep.load();
    // Storing the step and fetching the old one is a single atomic action. Steps published between
    // two calls merge: after 100, 101 and 102, one call gives 0.51 and the next returns false.
    if (nStep < 0 || m_nTakenStep.exchange(nStep) == nStep)
        return false;
    fraction = static_cast<double>(nStep) / kProgressSteps;
    return true;
}

CUpdateDownload::eVerify CUpdateDownload::Verify(std::string const& path, std::string const& md5,
                                                 std::string const& version, std::string const& signatureBase64,
                                                 std::optional<CUpdatePackageSignature::PublicKey> const& key)
{
    TKtvString<char> strDigest;
    if (!CKtvFile::GetFileMD5(path.c_str(), strDigest))
        return eUnreadable;
    // An empty expected value counts as corrupt, not as "no check wanted". The MD5 comes before
    // the key test, so a damaged file is reported as eCorrupt even in a build without a key.
    if (md5.empty() || std::string(strDigest.c_str()) != md5)
        return eCorrupt;
    if (!key)
        return eNoKey;
    return CUpdatePackageSignature::Verify(path, version, signatureBase64, *key) ? eVerified : eBadSignature;
}

CUpdateDownload::eVerify CUpdateDownload::VerifyForLaunch(std::string const& path, std::string const& md5,
                                                          std::string const& version,
                                                          std::string const& signatureBase64,
                                                          std::optional<CUpdatePackageSignature::PublicKey> const& key)
{
    const eVerify result = Verify(path, md5, version, signatureBase64, key);
    if (result != eVerified)
        return result;
    std::ofstream out(SignaturePathOf(path), std::ios::binary | std::ios::trunc);
    out << SignatureFileText(version, signatureBase64);
    // Closed before the state is tested, so a write error that shows only on the flush turns the
    // result into eUnreadable, even though the package itself verified.
    out.close();
    return out ? eVerified : eUnreadable;
}

std::string CUpdateDownload::SignatureFileText(std::string const& version, std::string const& signatureBase64)
{
    return "version " + version + "\nsignature " + signatureBase64 + "\n";
}

bool CUpdateDownload::ParseSignatureFile(std::string const& text, std::string& version, std::string& signatureBase64)
{
    version.clear();
    signatureBase64.clear();
    static constexpr const char* kVersion = "version ";
    static constexpr const char* kSignature = "\nsignature ";
    const size_t nSignature = text.find(kSignature);
    // The newline that opens kSignature also ends the version line. As "version " holds no
    // newline, nSignature is at least 8 and the subtraction below cannot wrap. As kSignature ends
    // in a space, the closing newline lies after it, so pop_back has a character to remove.
    if (text.rfind(kVersion, 0) != 0 || nSignature == std::string::npos || text.empty() || text.back() != '\n')
        return false;
    // For "version 1.2\nsignature QUJD\n" nSignature is 11, so the version is the 3 characters
    // from position 8 and the signature starts at 22.
    version = text.substr(strlen(kVersion), nSignature - strlen(kVersion));
    signatureBase64 = text.substr(nSignature + strlen(kSignature));
    signatureBase64.pop_back();
    const bool bOk = !version.empty() && !signatureBase64.empty() &&
                     version.find('\n') == std::string::npos && signatureBase64.find('\n') == std::string::npos;
    if (!bOk) {
        version.clear();
        signatureBase64.clear();
    }
    return bOk;
}
