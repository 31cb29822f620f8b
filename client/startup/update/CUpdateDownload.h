#pragma once
// Downloads an update package into the cache folder, clean or resumed after the bytes already there, through a
// borrowed listener. The listener's callbacks only record: progress goes into an atomic fraction published in
// steps of 0.5 %, and the end is handed to one callback that must only post. Verify checks MD5, then signature.
// A resume hashes the bytes already on disk on a worker while the rest arrives: a part that was already the whole
// package ends as complete (the server answers the range past its end with 416), without waiting before the request.

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "client/startup/update/CUpdatePackageSignature.h"

class CKtvHttpListener2;

class CUpdateDownload {
public:
    enum eStart : int {
        eResumeQueued = 1,     // a range request for the rest of the file was queued
        eCleanQueued = 2,      // a whole download was queued
        eRefused = 3,          // the listener refused the request, or stayed busy with another
    };
    enum eVerify : int {
        eVerified = 0,
        eUnreadable = 1,
        eCorrupt = 2,       // the MD5 differs (exact comparison with the expected text)
        eBadSignature = 3,  // missing or wrong signature (also one made for another name or version)
        eNoKey = 4,         // this build trusts no update-signing key: it installs no update
    };
    struct SFinished {
        bool bComplete = false;  // 2xx, 304, or 416 on a resumed download (the file was already whole)
        bool bResumed = false;
        bool bWasWhole = false;  // resumed, answered 416 or failed, and the bytes on disk had the expected MD5
        int nTransferResult = 0;
        int nHttpStatus = 0;
    };
    // Called on the listener's worker thread under the download's own lock (so it never runs after the setter
    // cleared it or the download was destroyed): post a message, change nothing, and take no lock that is held
    // around SetFinishedCallback or the destruction.
    using FinishedCallback = std::function<void(SFinished const&)>;
    // Called on the listener's worker thread, under the same lock and rules, each time a new progress step is
    // published: post, and read the step with TakeProgress on the owner's thread.
    using ProgressCallback = std::function<void()>;

    // Progress is published in steps of this many parts of one.
    static constexpr int kProgressSteps = 200;
    // The largest package downloaded: the version file announces no size, and a server that sends more (or an
    // endless or inflating body) is cut off there with transfer result 63, nothing of it kept.
    static constexpr long long kMaxPackageBytes = 1024ll * 1024 * 1024;

    CUpdateDownload(std::shared_ptr<CKtvHttpListener2> spListener, std::string url, std::string path, std::string md5);
    // Silences the callbacks and aborts the transfer; call it from the owner's thread, never from a callback.
    ~CUpdateDownload();
    CUpdateDownload(CUpdateDownload const&) = delete;
    CUpdateDownload& operator=(CUpdateDownload const&) = delete;

    void SetFinishedCallback(FinishedCallback fn);
    void SetProgressCallback(ProgressCallback fn);

    // A file on disk is resumed (a refused resume falls back to a clean download; one already whole ends as
    // complete with bWasWhole); otherwise the download starts clean.
    eStart Start();
    // Deletes any partial file and downloads the whole package.
    eStart StartClean();

    // The bytes already on disk when the transfer was queued (0 for a clean download).
    long long ResumeOffset() const { return m_llResumeOffset.load(); }
    // The last published fraction in [0, 1], or -1 before the first.
    double Progress() const;
    // The first fraction published by this transfer, or -1 before it.
    double FirstProgress() const;
    // True once per newly published step, giving its fraction.
    bool TakeProgress(double& fraction);

    // The listener's progress report: (current + offset) / (total + offset), published when it reaches the
    // next 0.5 % step.
    void OnHttpProgress(long long llTotal, long long llCurrent);

    // version: the version file's version, which the signature covers with the package's name and digest.
    static eVerify Verify(std::string const& path, std::string const& md5, std::string const& version,
                          std::string const& signatureBase64,
                          std::optional<CUpdatePackageSignature::PublicKey> const& key =
                              CUpdatePackageSignature::BuiltInKey());

    // Verify, and on success keep the signed version and the signature beside the package ("<path>.sig") for the
    // installer's own check.
    static eVerify VerifyForLaunch(std::string const& path, std::string const& md5, std::string const& version,
                                   std::string const& signatureBase64,
                                   std::optional<CUpdatePackageSignature::PublicKey> const& key =
                                       CUpdatePackageSignature::BuiltInKey());
    static std::string SignaturePathOf(std::string const& packagePath) { return packagePath + ".sig"; }
    // That file's text, "version <version>" and "signature <base64>" on a line each, and its reading back (false
    // for anything else).
    static std::string SignatureFileText(std::string const& version, std::string const& signatureBase64);
    static bool ParseSignatureFile(std::string const& text, std::string& version, std::string& signatureBase64);

    // The MD5 of the file's first nBytes as 32 lower-case hex digits; empty when the file is shorter, does not
    // open, or bCancel turns true meanwhile.
    static std::string PrefixMD5(std::string const& path, unsigned long long nBytes, std::atomic<bool> const& bCancel);

private:
    struct SShared {
        std::mutex mutex;
        bool bAlive = true;
        bool bResumed = false;
        FinishedCallback fnFinished;
        ProgressCallback fnProgress;
        // The part on disk when the resume was queued; hashed at the end only where the answer appended
        // nothing (416) or failed, the two ends it can decide.
        std::string partPath;
        unsigned long long nPartBytes = 0;
        std::shared_ptr<std::atomic<bool>> spPartCancel;
    };

    // A listener still busy after this long is someone else's: the start is refused. An aborted transfer ends at
    // the transfer library's next progress report, which comes about once a second while no byte arrives (a
    // server still thinking), so the wait covers a few of those.
    static constexpr std::chrono::milliseconds kInstallWait{3000};

    bool InstallCallbacks();
    // Stops and forgets the part of an earlier resume (a digest under way returns empty).
    void DropPartDigest();

    std::shared_ptr<CKtvHttpListener2> m_spListener;
    std::string m_url;
    std::string m_path;
    std::string m_md5;
    std::shared_ptr<SShared> m_spShared;
    // Stops the part's digest; used on the owner's thread only.
    std::shared_ptr<std::atomic<bool>> m_spPartCancel;
    std::atomic<long long> m_llResumeOffset{0};
    std::atomic<int> m_nPublishedStep{-1};
    std::atomic<int> m_nTakenStep{-1};
    std::atomic<int> m_nFirstStep{-1};
};
