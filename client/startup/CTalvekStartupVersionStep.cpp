/*
 * Takes an application update from the version file's text to a started installer, or to a message
 * box or web page when that cannot be done. OnVersionFileReceived judges the text and keeps the
 * offered entry in m_record, which must be filled before StartVersionUpdateProcess can download
 * the package to m_strLocalPath. The transfer reports back through posted messages, and their
 * handlers first check the state machine, so a pause or a close request makes late messages
 * harmless. The two messages that end a transfer must also carry the current m_nGeneration. A
 * complete package is verified, recorded in the local settings and launched; otherwise the path
 * ends in ShowFailure or RefuseHandOver.
 */
#include "client/startup/CTalvekStartupVersionStep.h"

#include <filesystem>
#include <system_error>
#include <vector>

#include "client/log/CClientLog.h"
#include "client/platform/IAppUpdateInstaller.h"
#include "client/startup/TalvekStartupMessageIds.h"
#include "client/startup/update/CUpdateCacheFolder.h"
#include "client/startup/update/CUpdateDownload.h"
#include "pokerlib/db/tables/settings/IKtvCommonDBUserSettingsTable.h"
#include "shared/files/CKtvFile.h"
#include "shared/files/KtvPathFunctions.h"

using State = CTalvekStartupStateMachine;

namespace {

void Log(const TKtvString<char>& strLine)
{
    CClientLog::GetInstance().Write(strLine);
}

// The error_code overload keeps a failed removal from throwing, and a file that does not exist is
// no error, so callers need not check first.
void RemoveFile(const std::string& strPath)
{
    std::error_code ec;
    std::filesystem::remove(strPath, ec);
}

} // namespace

// Gives the verdict without changing any state. A missing entry and a version that is not newer
// both become NO_NEWER_VERSION here, while OnVersionFileReceived treats them differently.
CTalvekStartupVersionStep::EOutcome CTalvekStartupVersionStep::Decide(const TKtvString<char>& strVersionFile,
                                                                      const TKtvString<char>& strAppVersion)
{
    switch (CUpdateVersionDecision::Decide(strVersionFile.c_str(), strAppVersion.c_str()).outcome) {
    case CUpdateVersionDecision::eConfigError: return EOutcome::BAD_DOCUMENT;
    case CUpdateVersionDecision::eOfferDownload: return EOutcome::OFFER_DOWNLOAD;
    case CUpdateVersionDecision::eOfferWebPage: return EOutcome::OFFER_WEB_PAGE;
    case CUpdateVersionDecision::eInsecureAddress: return EOutcome::UPDATE_FAILED;
    case CUpdateVersionDecision::eNoUpdateData: return EOutcome::NO_UPDATE_DATA;
    case CUpdateVersionDecision::eNoEntry:
    case CUpdateVersionDecision::eNotNewer: break;
    }
    return EOutcome::NO_NEWER_VERSION;
}

// The machine is held by reference, so it must outlive the step.
CTalvekStartupVersionStep::CTalvekStartupVersionStep(CTalvekStartupStateMachine& machine, SHost host)
    : m_machine(machine), m_host(std::move(host))
{
}

// Defined here because the header only forward-declares CUpdateDownload, and the unique_ptr needs
// the complete type to delete it.
CTalvekStartupVersionStep::~CTalvekStartupVersionStep() = default;

void CTalvekStartupVersionStep::ClearCacheLeftovers(const std::string& strCacheFolder)
{
    // With an empty folder the paths below would be relative, and "assets" would be deleted from
    // the working directory.
    if (strCacheFolder.empty())
        return;
    const std::filesystem::path folder(strCacheFolder);
    const std::filesystem::path assets = folder / "assets";
    std::error_code ec;
    // The language files stored under "assets/language" are what the main-language step and a language switch
    // read first: that folder stays (when it is a real folder), everything else of the remote assets goes.
    // remove_all takes a link itself away, never what it points to.
    if (std::filesystem::is_directory(std::filesystem::symlink_status(assets, ec)) &&
        std::filesystem::is_directory(std::filesystem::symlink_status(assets / "language", ec))) {
        // The entries are collected first and removed afterwards, because changing a directory
        // while iterating over it leaves open what the iterator still returns.
        std::vector<std::filesystem::path> vecGone;
        for (std::filesystem::directory_iterator it(assets, ec), end; !ec && it != end; it.increment(ec))
            if (it->path().filename() != "language")
                vecGone.push_back(it->path());
        for (const std::filesystem::path& path : vecGone)
            std::filesystem::remove_all(path, ec);
    } else {
        // Reached when "assets" or "assets/language" is missing, a link or a plain file: there are
        // no language files to keep, so the whole entry goes.
        std::filesystem::remove_all(assets, ec);
    }
    std::filesystem::remove(folder / "localas.dat", ec);
    std::filesystem::remove(folder / "localas.dt2", ec);
}

// True while a transfer's messages still matter. A state of 16 or 17 is not enough: a close
// request or a pause during the update also makes the answer false.
bool CTalvekStartupVersionStep::InDownloadState() const
{
    const State::eGameState eState = m_machine.GetState();
    return (eState == State::eStartupStateUpdateResume || eState == State::eStartupStateUpdateDownload) &&
           !m_machine.IsCloseRequested() && !m_machine.IsPausedDuringUpdate();
}

// A payload that is not a map or has no "generation" counts as outdated, so it is dropped and
// never taken for the running transfer.
bool CTalvekStartupVersionStep::IsCurrent(const CKtvVariant& payload) const
{
    const CKtvVariant* pGeneration =
        payload.GetType() == CKtvVariant::Type::MAP ? payload.GetFromMap("generation") : nullptr;
    return pGeneration && pGeneration->AsInt() == m_nGeneration;
}

void CTalvekStartupVersionStep::OnVersionFileReceived(const TKtvString<char>& strBody,
                                                      const TKtvString<char>& strAppVersion)
{
    const CUpdateVersionDecision::SResult result =
        CUpdateVersionDecision::Decide(strBody.c_str(), strAppVersion.c_str());
    if (result.outcome == CUpdateVersionDecision::eConfigError) {
        m_host.fnShowBox(); // state 10: the version file's box
        return;
    }
    // State 11 is entered before the outcomes are told apart. A web page offer stays in it, and
    // the other offers and failures replace it below before the box is shown.
    m_host.fnEnter(State::eStartupStateVersionReceived);
    switch (result.outcome) {
    case CUpdateVersionDecision::eNotNewer:
        // The running version has caught up with the file, so a package kept from an earlier
        // update is no longer needed. Without an entry nothing is known about that, and the
        // package stays.
        RemoveStoredPackage();
        [[fallthrough]];
    case CUpdateVersionDecision::eNoEntry:
        m_host.fnPost(ZRM_TALVEK_STARTUP_GEO_LOCATION_FLOW, CKtvVariant());
        return;
    default: break;
    }
    m_record = result.entry;
    // The machine builds its box from these facts, so they must be set before fnShowBox.
    m_machine.SetUpdateOffer(m_record.mandatory, m_record.url.c_str());
    Log(TKtvString<char>().Format("[Version File] version %s offered (%s)", m_record.version.c_str(),
                                  m_record.mandatory ? "mandatory" : "optional"));
    switch (result.outcome) {
    case CUpdateVersionDecision::eOfferDownload: m_host.fnEnter(State::eStartupStateUpdateOffered); break;
    case CUpdateVersionDecision::eOfferWebPage: break; // the offer of state 11: open the page, or continue
    case CUpdateVersionDecision::eInsecureAddress:
        Log("[App Updater Failed] the download address is not https");
        m_host.fnEnter(State::eStartupStateUpdateFailed);
        break;
    // What is left here is eNoUpdateData: a newer version with no way to get it.
    default: m_host.fnEnter(State::eStartupStateUpdateConfigError); break;
    }
    m_host.fnShowBox();
}

void CTalvekStartupVersionStep::RemoveStoredPackage()
{
    ktvpokerlib::IKtvCommonDBUserSettingsTable* pSettings = m_host.pLocalSettings;
    CKtvVariant stored;
    if (!pSettings || !pSettings->GetValue(VERSION_UPDATE_PATH_KEY, stored))
        return;
    if (stored.GetType() == CKtvVariant::Type::STRING && !stored.AsString().empty()) {
        // Only a package inside the cache folder goes, whatever the setting names.
        const std::string strPath = stored.AsString().c_str();
        if (CUpdateCacheFolder::RemoveStoredPackage(strPath, m_host.strCacheFolder))
            Log(TKtvString<char>().Format("[App Updater Info] removed the installed package %s", strPath.c_str()));
        // The signature file lies at a path derived from the package's, and is bound to the cache
        // folder in the same way.
        CUpdateCacheFolder::RemoveStoredPackage(CUpdateDownload::SignaturePathOf(strPath), m_host.strCacheFolder);
    }
    // The key goes even when no file was deleted, so a path outside the cache folder is forgotten
    // and not tried again at the next start.
    pSettings->RemoveKey(VERSION_UPDATE_PATH_KEY);
}

// The progress bar is taken away first, then the state is entered, because fnShowBox shows the box
// of whatever state is current.
void CTalvekStartupVersionStep::ShowFailure(State::eGameState eState)
{
    if (m_host.fnShowProgress)
        m_host.fnShowProgress(-1.0f);
    m_host.fnEnter(eState);
    m_host.fnShowBox();
}

void CTalvekStartupVersionStep::StartVersionUpdateProcess()
{
    // An empty version means that no offer was recorded, so there is nothing to download.
    if (m_record.version.empty() || m_machine.IsCloseRequested())
        return;
    // A transfer of an earlier try is stopped and silenced before the next one starts.
    m_spDownload.reset();
    // All four are needed: an https address, a digest to check against, a folder to write to and a
    // listener to run the transfer. No file is removed on this path, since m_strLocalPath has not
    // been set for this try.
    if (!CUpdateVersionDecision::IsSecureAddress(m_record.download) || m_record.md5.empty() ||
        m_host.strCacheFolder.empty() || !m_host.spListener) {
        Log("[App Updater Failed] no usable download");
        ShowFailure(State::eStartupStateUpdateFailed);
        return;
    }
    std::error_code ec;
    std::filesystem::create_directories(m_host.strCacheFolder, ec);
    m_strLocalPath = CUpdateCacheFolder::PackagePath(m_host.strCacheFolder, m_record.download);
    m_spDownload = std::make_unique<CUpdateDownload>(m_host.spListener, m_record.download, m_strLocalPath,
                                                     m_record.md5);
    // The callbacks run on the listener's worker thread: they only post.
    const auto fnPost = m_host.fnPost;
    // Tells this try's end messages from those of earlier ones. If try 1 is replaced and try 2
    // starts, a message still queued with generation 1 no longer equals m_nGeneration 2 and is
    // ignored. The number and fnPost are captured by value, so the callback never touches the step
    // from the worker thread.
    const int nGeneration = ++m_nGeneration;
    m_spDownload->SetFinishedCallback([fnPost, nGeneration](const CUpdateDownload::SFinished& finished) {
        CKtvVariant payload;
        payload.AddToMap("generation", nGeneration);
        if (finished.bComplete) {
            fnPost(ZRM_TALVEK_STARTUP_UPDATE_FILE_DOWNLOADED, payload);
            return;
        }
        payload.AddToMap("transfer", finished.nTransferResult);
        payload.AddToMap("http", finished.nHttpStatus);
        fnPost(ZRM_TALVEK_STARTUP_UPDATE_DOWNLOAD_FAILED, payload);
    });
    // No fraction and no generation are sent: OnProgress asks the current download for its value
    // when the message is handled.
    m_spDownload->SetProgressCallback([fnPost] { fnPost(ZRM_TALVEK_STARTUP_UPDATE_PROGRESS, CKtvVariant()); });
    if (m_host.fnProgressDescription)
        m_host.fnProgressDescription(DOWNLOADING_KEY);
    if (m_host.fnShowProgress)
        m_host.fnShowProgress(0.0f);
    switch (m_spDownload->Start()) {
    case CUpdateDownload::eResumeQueued:
        Log(TKtvString<char>().Format("[App Updater Info] resuming after %lld bytes", m_spDownload->ResumeOffset()));
        m_host.fnEnter(State::eStartupStateUpdateResume);
        break;
    case CUpdateDownload::eCleanQueued: m_host.fnEnter(State::eStartupStateUpdateDownload); break;
    case CUpdateDownload::eRefused:
        // Whatever lies at the package path goes, so a later try does not build on it.
        RemoveFile(m_strLocalPath);
        ShowFailure(State::eStartupStateUpdateFailed);
        break;
    }
}

void CTalvekStartupVersionStep::StartVersionUpdateCleanDownload()
{
    // Entered before the transfer starts: a failure is now handled in state 17 and ends in the
    // box, so a failed resume leads to one clean download and not to a loop. The generation stays
    // the same, so this transfer's end still passes IsCurrent.
    m_host.fnEnter(State::eStartupStateUpdateDownload);
    if (!m_spDownload || m_spDownload->StartClean() != CUpdateDownload::eCleanQueued) {
        RemoveFile(m_strLocalPath);
        ShowFailure(State::eStartupStateUpdateFailed);
    }
}

void CTalvekStartupVersionStep::OnDownloadFailed(const CKtvVariant& payload)
{
    if (!InDownloadState() || !IsCurrent(payload))
        return; // the exit question, a pause or a newer try took the transfer away
    if (m_machine.GetState() == State::eStartupStateUpdateResume) {
        // A failed resume starts again from nothing, without a box.
        Log("[App Updater Info] the resume failed, downloading the whole package");
        StartVersionUpdateCleanDownload();
        return;
    }
    Log("[App Updater Failed] the download failed");
    // With the partial file gone, a retry begins from nothing.
    RemoveFile(m_strLocalPath);
    ShowFailure(State::eStartupStateUpdateFailed);
}

// A fraction of 0 is not shown, which leaves the bar at the 0.0 set when the download started.
void CTalvekStartupVersionStep::OnProgress()
{
    double dFraction = 0;
    if (m_spDownload && InDownloadState() && m_spDownload->TakeProgress(dFraction) && dFraction > 0 &&
        m_host.fnShowProgress)
        m_host.fnShowProgress(static_cast<float>(dFraction));
}

void CTalvekStartupVersionStep::OnVersionUpdateFileDownloaded(const CKtvVariant& payload)
{
    if (!InDownloadState() || !m_spDownload || !IsCurrent(payload))
        return;
    Log("New version downloaded, starting update ...");
    if (m_host.fnShowProgress)
        m_host.fnShowProgress(-1.0f);
    // Only eVerified leaves this switch; every other result returns, so the code after it handles
    // a checked package.
    switch (CUpdateDownload::VerifyForLaunch(m_strLocalPath, m_record.md5, m_record.version, m_record.sig,
                                             m_host.signingKey)) {
    case CUpdateDownload::eVerified: break;
    case CUpdateDownload::eUnreadable:
        Log(TKtvString<char>().Format("[App Updater Failed] Can't open update file: %s", m_strLocalPath.c_str()));
        // The inserted word gives "does exist" or "does not exist", which tells a missing file
        // from one that is there but cannot be opened.
        Log(TKtvString<char>().Format("[App Updater Info] Downloaded file does %sexist by KtvFileExists call",
                                      KtvFileExists(m_strLocalPath.c_str()) ? "" : "not "));
        RemoveFile(m_strLocalPath);
        ShowFailure(State::eStartupStateUpdateCorrupt);
        return;
    case CUpdateDownload::eCorrupt: {
        TKtvString<char> strDigest;
        // Computed again just for the log, so that the line shows the actual digest next to the
        // expected one.
        CKtvFile::GetFileMD5(m_strLocalPath.c_str(), strDigest);
        Log(TKtvString<char>().Format("[App Updater Failed] Corrupted downloaded file: %s(%s)", strDigest.c_str(),
                                      m_record.md5.c_str()));
        RemoveFile(m_strLocalPath);
        ShowFailure(State::eStartupStateUpdateCorrupt);
        return;
    }
    case CUpdateDownload::eBadSignature:
        // Nothing unsigned runs: the package goes like a corrupt one.
        Log(TKtvString<char>().Format("[App Updater Failed] Bad signature: %s", m_strLocalPath.c_str()));
        RemoveFile(m_strLocalPath);
        ShowFailure(State::eStartupStateUpdateCorrupt);
        return;
    case CUpdateDownload::eNoKey:
        // The package may be fine: this build cannot tell, so it installs nothing.
        RefuseHandOver(m_host.strNoKeyReason);
        return;
    }
    // Stored before the launch, because the application closes afterwards. A later start that
    // finds its version no longer older reads this key in RemoveStoredPackage and deletes the
    // package.
    if (m_host.pLocalSettings)
        m_host.pLocalSettings->SetValue(VERSION_UPDATE_PATH_KEY, CKtvVariant(TKtvString<char>(m_strLocalPath.c_str())));
    StartApplicationFileUpdate();
}

void CTalvekStartupVersionStep::StartApplicationFileUpdate()
{
    // Once the download is gone, progress and completion messages still in the queue find no
    // transfer and do nothing.
    m_spDownload.reset();
    std::string strWhy;
    if (m_host.spInstaller && m_host.spInstaller->Launch(m_strLocalPath, strWhy)) {
        Log(TKtvString<char>().Format("[App Updater Info] installer started for %s", m_strLocalPath.c_str()));
        // Set before the exit message is posted, so the window closes without the exit question.
        // It also makes InDownloadState false and blocks a new StartVersionUpdateProcess.
        m_machine.SetCloseRequested();
        m_host.fnPost(ZRM_TALVEK_STARTUP_EXIT_REQUEST, CKtvVariant());
        return;
    }
    RefuseHandOver(strWhy.empty() ? std::string("the installer could not be started") : strWhy);
}

// Unlike the corrupt cases, the package file is left in place. With an https page in the record,
// the page opens and the application exits; with an empty or other link, the update-failed box
// appears and the application stays open.
void CTalvekStartupVersionStep::RefuseHandOver(const std::string& strWhy)
{
    m_spDownload.reset();
    Log(TKtvString<char>().Format("[App Updater Failed] The update to %s is not installed: %s",
                                  m_record.version.c_str(), strWhy.c_str()));
    if (State::IsHttpsLink(m_record.url.c_str())) {
        // The version's own page installs it by hand.
        m_host.fnOpenUrl(m_record.url.c_str());
        m_machine.SetCloseRequested();
        m_host.fnPost(ZRM_TALVEK_STARTUP_EXIT_REQUEST, CKtvVariant());
        return;
    }
    ShowFailure(State::eStartupStateUpdateFailed);
}
