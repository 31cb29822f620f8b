#pragma once
// The start-up's version step: what the version file means (no newer version, an offer, or the step's box), the
// update package's download with its progress, its checks and the installer's launch. It runs on the module's
// message thread under the module's lock; the download's callbacks only post to the module's stage.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "client/startup/CTalvekStartupStateMachine.h"
#include "client/startup/update/CUpdatePackageSignature.h"
#include "client/startup/update/CUpdateVersionDecision.h"
#include "shared/text/TKtvString.h"
#include "shared/variant/CKtvVariant.h"

class CKtvHttpListener2;
class CUpdateDownload;
class IAppUpdateInstaller;

namespace ktvpokerlib {
class IKtvCommonDBUserSettingsTable;
} // namespace ktvpokerlib

class CTalvekStartupVersionStep {
public:
    enum class EOutcome {
        NO_NEWER_VERSION, // go on with the geo check
        BAD_DOCUMENT,     // the version file's box (retry or exit)
        OFFER_DOWNLOAD,   // the update offer: download (state 12)
        OFFER_WEB_PAGE,   // the update offer: the version's web page (state 11)
        UPDATE_FAILED,    // a newer version whose download address is not https (state 13)
        NO_UPDATE_DATA,   // a newer version without any way to get it (state 15)
    };
    // The version file's text and the running version.
    static EOutcome Decide(const TKtvString<char>& strVersionFile, const TKtvString<char>& strAppVersion);

    // The download's ends carry {"generation"}: the end of a transfer the step has since replaced (after a pause or
    // a declined exit question) is ignored.
    // The download's end that is not a complete package, {"generation", "transfer", "http"}.
    static constexpr int ZRM_TALVEK_STARTUP_UPDATE_DOWNLOAD_FAILED = 208220;
    // A new progress step of the download (no payload).
    static constexpr int ZRM_TALVEK_STARTUP_UPDATE_PROGRESS = 208221;
    // The local setting naming a package that passed its checks and was handed to the installer.
    static constexpr const char* VERSION_UPDATE_PATH_KEY = "versionupdatepath";
    static constexpr const char* DOWNLOADING_KEY = "loadingscreen.versionupdate.downloading";

    // What the step asks of the module. fnPost may be called from any thread; the others only from the step.
    struct SHost {
        std::function<void(int nId, const CKtvVariant& payload)> fnPost;
        std::function<void(CTalvekStartupStateMachine::eGameState)> fnEnter; // a state without a box
        std::function<void()> fnShowBox;                                     // the box of the current state
        std::function<void(const TKtvString<char>&)> fnOpenUrl;              // https only
        std::function<void(float)> fnShowProgress;                           // below 0: no progress bar
        std::function<void(const char* pszKey)> fnProgressDescription;
        std::shared_ptr<CKtvHttpListener2> spListener;
        ktvpokerlib::IKtvCommonDBUserSettingsTable* pLocalSettings = nullptr;
        std::shared_ptr<IAppUpdateInstaller> spInstaller;
        // The key packages must be signed with (none: nothing is handed over) and why there is none.
        std::optional<CUpdatePackageSignature::PublicKey> signingKey = CUpdatePackageSignature::BuiltInKey();
        std::string strNoKeyReason = CUpdatePackageSignature::BuiltInKeyProblem();
        std::string strCacheFolder;
    };

    CTalvekStartupVersionStep(CTalvekStartupStateMachine& machine, SHost host);
    ~CTalvekStartupVersionStep();
    CTalvekStartupVersionStep(const CTalvekStartupVersionStep&) = delete;
    CTalvekStartupVersionStep& operator=(const CTalvekStartupVersionStep&) = delete;

    // What the start of the step clears from the cache folder: the remote assets' folder and their two index
    // files (the cached-files service keeps its own sub-folder). The stored language files ("assets/language", a
    // real folder) stay: the main-language step reads them after this one. Errors are ignored.
    static void ClearCacheLeftovers(const std::string& strCacheFolder);

    // The version file's answer (state 10): continue, the step's box, or the offer.
    void OnVersionFileReceived(const TKtvString<char>& strBody, const TKtvString<char>& strAppVersion);
    // 208205: a package already complete is checked and launched, a partial one resumed, else downloaded.
    void StartVersionUpdateProcess();
    // 208206: the package arrived; its checks, then the installer.
    void OnVersionUpdateFileDownloaded(const CKtvVariant& payload);
    void OnDownloadFailed(const CKtvVariant& payload);
    void OnProgress();

    const CUpdateVersionDecision::SEntry& GetUpdateRecord() const { return m_record; }
    const std::string& GetLocalPath() const { return m_strLocalPath; }

private:
    void StartVersionUpdateCleanDownload();
    void StartApplicationFileUpdate();
    // The package is not handed over (no signing key, an install outside its layout): the line in the log, then
    // the version's web page when it has one, else the update-failed box.
    void RefuseHandOver(const std::string& strWhy);
    void ShowFailure(CTalvekStartupStateMachine::eGameState eState);
    void RemoveStoredPackage();
    bool InDownloadState() const;
    bool IsCurrent(const CKtvVariant& payload) const;

    CTalvekStartupStateMachine& m_machine;
    SHost m_host;
    CUpdateVersionDecision::SEntry m_record;
    std::string m_strLocalPath;
    std::unique_ptr<CUpdateDownload> m_spDownload;
    int m_nGeneration = 0;
};
