// The start-up steps, each run on the message thread under the module's lock: configuration and reachability,
// the system notification, the version file, the geo check, remote assets, content validation and the main
// language file.

#include <filesystem>

#include "client/log/CClientLog.h"
#include "client/platform/CLinuxAppUpdateInstaller.h"
#include "client/platform/COperatorProfile.h"
#include "client/startup/CTalvekStartupAnswers.h"
#include "client/startup/CTalvekStartupGameModule.h"
#include "client/startup/CTalvekStartupVersionStep.h"
#include "client/startup/TalvekStartupMessageIds.h"
#include "framework/app/CDevice.h"
#include "framework/assets/CLangLocalizer.h"
#include "pokerlib/app/CKtvPokerLibApp.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/IKtvPokerAppDB.h"
#include "pokerlib/services/cachedfiles/IKtvCachedFilesService.h"
#include "shared/files/CKtvBlob.h"
#include "pokerlib/db/tables/settings/IKtvCommonDBAppConfigTable.h"
#include "pokerlib/db/tables/settings/IKtvCommonDBUserLocalSettingsTable.h"
#include "pokerlib/db/tables/settings/IKtvPokerContentValidationHelperTable.h"
#include "pokerlib/ui/loadingscreen/CKtvLoadingScreen.h"
#include "shared/files/CKtvPathResolver.h"
#include "shared/http/CKtvHttpListener2.h"
#include "shared/variant/CKtvParameterSet.h"

using State = CTalvekStartupStateMachine;

// Acts only while the machine is in the procedure-start state, so a start message that arrives
// after the flow has moved on does nothing. It ends in one of three ways: a queued configuration
// request, the no-connection box, or the configuration failure's box.
int CTalvekStartupGameModule::OnStartupProcedureStart()
{
    if (m_machine.GetState() != State::eStartupStateProcedureStart)
        return 0;
    libzarn::CDevice* pDevice = libzarn::CDevice::GetInstance();
    if (pDevice)
        pDevice->SetKeepScreenOn(true);
    // The machine picks a box by the state it is in when the box is asked for. No other state has
    // been entered yet, so this one shows the no-connection text, and its first button restarts
    // the procedure.
    if (pDevice && pDevice->GetDeviceType() != 1 && !pDevice->IsConnectedToNetwork()) {
        ChangeGameState(State::eStartupStateMessageBox);
        return 0;
    }
    // The state is entered before the request is queued, because a change of state makes every
    // request queued before it stale. Entered afterwards, it would cause this request's own answer
    // to be dropped.
    Enter(State::eStartupStateConfigRequest);
    // Codes and reason from an earlier attempt are replaced here, since a restart comes through
    // this method again and the failure box prints whatever the machine holds at that time.
    m_machine.SetConfigFailureCodes(0, 0);
    const std::shared_ptr<const COperatorProfile> spProfile = COperatorProfile::Current();
    m_machine.SetConfigFailureReason(spProfile ? TKtvString<char>()
                                               : TKtvString<char>("Operator profile not usable: ") +
                                                     TKtvString<char>(COperatorProfile::CurrentProblem()));
    ktvpokerlib::CKtvPokerLibApp* pApp = ktvpokerlib::CKtvPokerLibApp::GetPokerLibApp();
    CKtvParameterSet params;
    params.AddParameter("apppartner", "pellor");
    params.AddParameter("partnerid", 4);
    params.AddParameter("channel", pApp ? pApp->GetChannel() : TKtvString<char>("desktop"));
    params.AddParameter("clientid", pApp ? pApp->GetClientId("") : TKtvString<char>());
    params.AddParameter("experimental", 0);
    // The profile is tested first, so the address is read only when there is a profile.
    if (!spProfile || !m_spListener ||
        !m_spListener->HttpGet(spProfile->GetConfigurationUrl().c_str(), &params)) {
        // No usable operator or a request that cannot be queued: the configuration failure's box, codes -2 and 0.
        CClientLog::GetInstance().Write("[Config File] the request could not be made");
        m_machine.SetConfigFailureCodes(-2, 0);
        // The error state must be entered before the box is asked for. From the request state the
        // machine has no box text and would stay where it is, with nothing on screen.
        Enter(State::eStartupStateConfigError);
        ChangeGameState(State::eStartupStateMessageBox);
    }
    return 0;
}

// Takes the answer to the request queued by OnStartupProcedureStart. In any other state the answer
// is ignored, so it can't restart steps that are already done.
int CTalvekStartupGameModule::OnConfigFileReceived(const TKtvString<char>& strBody)
{
    if (m_machine.GetState() != State::eStartupStateConfigRequest)
        return 0;
    Enter(State::eStartupStateConfigReceived);
    // A configuration that was applied once stays; one that failed is applied again from the new answer.
    if (m_bConfigApplied) {
        Post(ZRM_TALVEK_STARTUP_CHECK_SYSTEM_NOTIFICATIONS);
        return 0;
    }
    if (!m_pAppConfig && m_pAppDB)
        m_pAppConfig = ktvpokerlib::QueryAppDBTable<ktvpokerlib::IKtvCommonDBAppConfigTable>(*m_pAppDB);
    bool bUpdated = false;
    if (m_pAppConfig) {
        // Only the result of Update decides whether the step succeeded. The language list is added
        // after it whatever that result was, so it must not be read as a sign that the
        // configuration was accepted.
        bUpdated = m_pAppConfig->Update(strBody);
        if (m_pSupportedLanguages)
            m_pAppConfig->AddCustomParameter("appSupportedLanguagesList", *m_pSupportedLanguages);
    }
    if (bUpdated) {
        m_bConfigApplied = true;
        Post(ZRM_TALVEK_STARTUP_CHECK_SYSTEM_NOTIFICATIONS);
    } else {
        // The state is still the received one, which has its own error text. The applied flag
        // stays false, so a restart by the box's first button fetches the configuration and tries
        // to apply it again.
        ChangeGameState(State::eStartupStateMessageBox);
    }
    return 0;
}

// A failed download doesn't show its box at once. A HEAD request first finds out whether the
// network is there at all, and OnInternetAvailabilityStatusReceived then picks the text. When that
// request can't be queued, the same method is called directly with the device's own view.
int CTalvekStartupGameModule::OnConfigFileDownloadError()
{
    if (m_machine.GetState() != State::eStartupStateConfigRequest)
        return 0;
    // OnInternetAvailabilityStatusReceived accepts its result in this state only, so it has to be
    // entered on both paths, before the test is queued or the direct call is made.
    Enter(State::eStartupStateConfigError);
    // The reachability test goes to the operator's own address; without one the device's network state decides.
    const std::shared_ptr<const COperatorProfile> spProfile = COperatorProfile::Current();
    if (spProfile && !spProfile->GetReachabilityUrl().empty() && m_spListener &&
        m_spListener->HttpHead(spProfile->GetReachabilityUrl().c_str()))
        return 0;
    libzarn::CDevice* pDevice = libzarn::CDevice::GetInstance();
    CKtvVariant payload;
    // Without a device object the network counts as not available.
    payload.AddToMap("available", pDevice && pDevice->IsConnectedToNetwork());
    return OnInternetAvailabilityStatusReceived(payload);
}

int CTalvekStartupGameModule::OnInternetAvailabilityStatusReceived(const CKtvVariant& payload)
{
    if (m_machine.GetState() != State::eStartupStateConfigError)
        return 0;
    const CKtvVariant* pAvailable = payload.GetType() == CKtvVariant::Type::MAP ? payload.GetFromMap("available") : nullptr;
    // Anything but a map holding a true boolean under "available" counts as no internet. With true
    // the state stays at the configuration error, so the box shows the transfer and HTTP codes
    // instead of the no-internet text.
    if (!pAvailable || pAvailable->GetType() != CKtvVariant::Type::BOOL || !pAvailable->AsBool())
        Enter(State::eStartupStateNoInternet);
    ChangeGameState(State::eStartupStateMessageBox);
    return 0;
}

// Also runs again from the notification box, whose buttons post this step's message, so a
// notification that is still active is shown again until it ends or the player quits.
int CTalvekStartupGameModule::OnCheckSystemNotifications()
{
    Enter(State::eStartupStateSysNotifications);
    // The last notification's text and link are cleared, so nothing of it is left in the machine
    // if this pass finds no notification.
    m_machine.SetSystemNotification("", "");
    const TKtvString<char> strAddress = ConfigText("emapi");
    if (strAddress.empty() || !m_spListener || !m_spListener->HttpDownloadBuffer(strAddress)) {
        // No address, or a request that cannot be queued: the notification step is skipped.
        Post(ZRM_TALVEK_STARTUP_VERSION_CHECK);
    }
    return 0;
}

int CTalvekStartupGameModule::OnSysNotificationDataReceived(const TKtvString<char>& strBody)
{
    if (m_machine.GetState() != State::eStartupStateSysNotifications)
        return 0;
    const CTalvekStartupAnswers::SNotification notification = CTalvekStartupAnswers::ReadSystemNotification(strBody);
    // An answer that holds no active notification doesn't stop the start-up; the version check
    // follows.
    if (!notification.bActive) {
        Post(ZRM_TALVEK_STARTUP_VERSION_CHECK);
        return 0;
    }
    TKtvString<char> strText = CTalvekStartupAnswers::ReplaceTag(
        Text("startup.emergency.start"), CTalvekStartupAnswers::FormatTimestamp(notification.llBegin));
    // The begin time is always shown, the end time on a second line only when the answer gives
    // one.
    if (notification.bHasEnd)
        strText += TKtvString<char>("\n") + CTalvekStartupAnswers::ReplaceTag(
                                                Text("startup.emergency.end"),
                                                CTalvekStartupAnswers::FormatTimestamp(notification.llEnd));
    // The text must be set before the box is asked for: the machine builds the box from it, and
    // with an empty text it would show none. The link is kept only if it is an https one.
    m_machine.SetSystemNotification(strText, notification.strInfoLink);
    Enter(State::eStartupStateSysNotificationShown);
    ChangeGameState(State::eStartupStateMessageBox);
    return 0;
}

// Unlike the notification step, this one can't be skipped: without a usable address the start-up
// stops at a box.
int CTalvekStartupGameModule::OnStartVersionCheck()
{
    CTalvekStartupVersionStep::ClearCacheLeftovers(CKtvPathResolver::Instance().GetCacheFolder().c_str());
    Enter(State::eStartupStateVersionCheck);
    const TKtvString<char> strAddress = ConfigText("versionfile2");
    // The version file decides what code the player runs next: only an https address is asked.
    if (!CUpdateVersionDecision::IsSecureAddress(strAddress.c_str()) || !m_spListener ||
        !m_spListener->HttpDownloadBuffer(strAddress)) {
        CClientLog::GetInstance().Write("[Version File] no usable version file address");
        // Asked for in the version-check state, this gives the second configuration error text,
        // whose first button restarts the procedure.
        ChangeGameState(State::eStartupStateMessageBox);
    }
    return 0;
}

int CTalvekStartupGameModule::OnVersionFileReceived(const TKtvString<char>& strBody)
{
    if (m_machine.GetState() != State::eStartupStateVersionCheck)
        return 0;
    TKtvString<char> strVersion;
    if (libzarn::CApp* pApp = libzarn::CApp::TryGetInstance())
        pApp->GetAppVersion(strVersion);
    // The step is built on the first version file and kept, so a restart that fetches the file
    // again reuses the same object and host.
    if (!m_spVersionStep) {
        CTalvekStartupVersionStep::SHost host;
        std::shared_ptr<SAnchor> spAnchor = m_spAnchor;
        // Posting goes through the shared anchor and not through the module. The anchor's stage is
        // null once the module goes, and the captured pointer keeps the anchor itself alive for as
        // long as the callback exists.
        host.fnPost = [spAnchor](int nId, const CKtvVariant& payload) { spAnchor->Post(nId, payload); };
        // These callbacks capture the module directly, which rests on the module owning the step
        // through m_spVersionStep. They must not be called after the module has been destroyed.
        host.fnEnter = [this](State::eGameState eState) { Enter(eState); };
        host.fnShowBox = [this] { ChangeGameState(State::eStartupStateMessageBox); };
        host.fnOpenUrl = [this](const TKtvString<char>& strUrl) { OpenUrl(strUrl); };
        host.fnShowProgress = [this](float fRatio) {
            if (m_spLoadingScreen)
                m_spLoadingScreen->ShowProgress(fRatio);
        };
        host.fnProgressDescription = [this](const char* pszKey) {
            if (m_spLoadingScreen)
                m_spLoadingScreen->SetProgressDescriptionText(Text(pszKey));
        };
        host.spListener = m_spListener;
        host.pLocalSettings =
            m_pAppDB ? ktvpokerlib::QueryAppDBTable<ktvpokerlib::IKtvCommonDBUserLocalSettingsTable>(*m_pAppDB)
                     : nullptr;
        host.spInstaller = std::make_shared<CLinuxAppUpdateInstaller>();
        host.strCacheFolder = CKtvPathResolver::Instance().GetCacheFolder().c_str();
        m_spVersionStep = std::make_unique<CTalvekStartupVersionStep>(m_machine, std::move(host));
    }
    m_spVersionStep->OnVersionFileReceived(strBody, strVersion);
    return 0;
}

int CTalvekStartupGameModule::OnVersionStepMessage(int nMessageId, const CKtvVariant& payload)
{
    // The step exists only from the first version file on; an update message that comes earlier is
    // dropped.
    if (!m_spVersionStep)
        return 0;
    switch (nMessageId) {
    case ZRM_TALVEK_STARTUP_START_VERSION_UPDATE: m_spVersionStep->StartVersionUpdateProcess(); break;
    case ZRM_TALVEK_STARTUP_UPDATE_FILE_DOWNLOADED: m_spVersionStep->OnVersionUpdateFileDownloaded(payload); break;
    case CTalvekStartupVersionStep::ZRM_TALVEK_STARTUP_UPDATE_DOWNLOAD_FAILED: m_spVersionStep->OnDownloadFailed(payload); break;
    case CTalvekStartupVersionStep::ZRM_TALVEK_STARTUP_UPDATE_PROGRESS: m_spVersionStep->OnProgress(); break;
    default: break;
    }
    return 0;
}

// Like the version check, a missing address or a request that can't be queued ends at a box and
// doesn't skip the step. The state is still the geo check, so the text is the one for a country
// that can't be identified.
int CTalvekStartupGameModule::OnStartGeoLocationFlow()
{
    Enter(State::eStartupStateGeoCheck);
    const TKtvString<char> strAddress = ConfigText("geoip");
    if (strAddress.empty() || !m_spListener || !m_spListener->HttpGet(strAddress))
        ChangeGameState(State::eStartupStateMessageBox);
    return 0;
}

int CTalvekStartupGameModule::OnGeoCheckDataReceived(const TKtvString<char>& strBody)
{
    if (m_machine.GetState() != State::eStartupStateGeoCheck)
        return 0;
    // Stays empty when the configuration has no "countryblocks" map, and DecideGeo is still asked
    // with the build's own allow list.
    std::vector<TKtvString<char>> vecBlocked;
    CKtvVariant blocks;
    if (m_pAppConfig && m_pAppConfig->GetValue("countryblocks", blocks) && blocks.GetType() == CKtvVariant::Type::MAP)
        vecBlocked = CTalvekStartupAnswers::TextsOf(blocks.GetFromMap(GAMEMODULE_OS_KEY_IN_CONFIG_COUNTRYBLOCKS));
    switch (CTalvekStartupAnswers::DecideGeo(strBody, m_vecCountryAllowList, vecBlocked)) {
    case CTalvekStartupAnswers::EGeoOutcome::ALLOWED: Post(ZRM_TALVEK_STARTUP_CHECK_REMOTE_ASSETS); break;
    case CTalvekStartupAnswers::EGeoOutcome::DECLINED:
        // The declined state is entered first so that the box gets its own text. For an
        // unidentified country the state is left as it is, because the geo check's text already
        // fits.
        Enter(State::eStartupStateGeoDeclined);
        ChangeGameState(State::eStartupStateMessageBox);
        break;
    case CTalvekStartupAnswers::EGeoOutcome::UNABLE_TO_IDENTIFY: ChangeGameState(State::eStartupStateMessageBox); break;
    }
    return 0;
}

int CTalvekStartupGameModule::OnCheckRemoteAssets()
{
    Enter(State::eStartupStateRemoteAssetsCheck);
    // This client has no remote-assets updater: the step says so once and goes on.
    CClientLog::GetInstance().Write("Remote Assets procedure failed");
    if (m_spLoadingScreen)
        m_spLoadingScreen->ShowProgress(-1.0f);
    Post(ZRM_TALVEK_STARTUP_CONTENT_VALIDATION);
    return 0;
}

int CTalvekStartupGameModule::OnStartContentValidationProcedure()
{
    // With no address the step is skipped without entering its state. The address is therefore not
    // empty when its last character is read below.
    TKtvString<char> strAddress = ConfigText("contentval");
    if (strAddress.empty()) {
        Post(ZRM_TALVEK_STARTUP_LOAD_MAIN_LANGUAGE_FILE);
        return 0;
    }
    Enter(State::eStartupStateContentValidation);
    TKtvString<char> strVersion;
    if (libzarn::CApp* pApp = libzarn::CApp::TryGetInstance())
        pApp->GetAppVersion(strVersion);
    // A slash is added only where it is missing. A base ending in "/cv" with version 1.4 becomes
    // "/cv/cval-1.4.json", and so does one ending in "/cv/".
    if (std::string(strAddress.c_str()).back() != '/')
        strAddress += "/";
    strAddress += TKtvString<char>().Format("cval-%s.json", strVersion.c_str());
    if (!m_spListener || !m_spListener->HttpDownloadBuffer(strAddress))
        Post(ZRM_TALVEK_STARTUP_LOAD_MAIN_LANGUAGE_FILE);
    return 0;
}

int CTalvekStartupGameModule::OnContentValidationDataDownloaded(const TKtvString<char>& strBody)
{
    if (m_machine.GetState() != State::eStartupStateContentValidation)
        return 0;
    Enter(State::eStartupStateContentValidationCheck);
    ktvpokerlib::IKtvPokerContentValidationHelperTable* pTable =
        m_pAppDB ? ktvpokerlib::QueryAppDBTable<ktvpokerlib::IKtvPokerContentValidationHelperTable>(*m_pAppDB)
                 : nullptr;
    // The start-up stops only when the table exists, takes the data and then reports a failed
    // validation. Without the table, or when Initialize returns false, the language step follows.
    // The box has a single button, and its result ends the application.
    if (pTable && pTable->Initialize(strBody) && !pTable->MakeContentValidation("", false)) {
        ChangeGameState(State::eStartupStateMessageBox);
        return 0;
    }
    Post(ZRM_TALVEK_STARTUP_LOAD_MAIN_LANGUAGE_FILE);
    return 0;
}

// Serves two kinds of the same message: a map is the cached files service's answer, anything else
// starts the step. The lobby message is posted once per pass, here after a direct load or by the
// answer's handler when the service took the request.
int CTalvekStartupGameModule::OnStartLoadMainLanguageFile(const CKtvVariant& payload)
{
    if (payload.GetType() == CKtvVariant::Type::MAP)
        return OnCachedLanguageFileDataResponse(payload);
    Enter(State::eStartupStateMainLanguage);
    TKtvString<char> strLanguage = m_pLangLocalizer ? m_pLangLocalizer->GetLoadedLanguage() : TKtvString<char>();
    // Before any language has been loaded the name is empty, and the file name built from it would
    // be ".txt" alone.
    if (strLanguage.empty())
        strLanguage = "en_US";
    void* pService = nullptr;
    if (m_pLangLocalizer &&
        CKtvPokerLibApplicationFactory::QueryKtvPokerLibService(ktvpokerlib::IKtvCachedFilesService::IID, &pService)) {
        // The answer may come on the service's thread: it is handed to this window as 208200 with the answer.
        std::weak_ptr<SAnchor> wpAnchor = m_spAnchor;
        // The member must hold the callback until the answer comes, because the service keeps only
        // a weak reference. Resetting it also marks the request as no longer awaited, which
        // OnCachedLanguageFileDataResponse checks.
        m_spLanguageCallback = std::make_shared<ktvpokerlib::IKtvCachedFilesService::RequestedCachedFileCallback>(
            [wpAnchor](ktvpokerlib::IKtvCachedFilesService::__SRequestedCachedFileDataResponse__* pResponse) {
                std::shared_ptr<SAnchor> spAnchor = wpAnchor.lock();
                if (!spAnchor || !pResponse)
                    return;
                CKtvVariant::VariantMap answer;
                answer["answered"] = std::make_shared<CKtvVariant>(true);
                answer["file"] = std::make_shared<CKtvVariant>(pResponse->strFile);
                // The bytes are copied into a string, so the posted message doesn't depend on the
                // response's buffers. The plain pointer is preferred to the blob; when neither has
                // data the string stays empty.
                TKtvString<char> strData;
                if (pResponse->pData && pResponse->nDataSize > 0)
                    strData.assign(reinterpret_cast<const char*>(pResponse->pData),
                                   static_cast<size_t>(pResponse->nDataSize));
                else if (pResponse->pDataBlob && pResponse->pDataBlob->GetSize() > 0)
                    strData.assign(reinterpret_cast<const char*>(pResponse->pDataBlob->GetData()),
                                   static_cast<size_t>(pResponse->pDataBlob->GetSize()));
                answer["data"] = std::make_shared<CKtvVariant>(strData);
                spAnchor->Post(ZRM_TALVEK_STARTUP_LOAD_MAIN_LANGUAGE_FILE, CKtvVariant(std::move(answer)));
            });
        auto* pFiles = static_cast<ktvpokerlib::IKtvCachedFilesService*>(pService);
        // True means that an answer will follow, so the lobby message is left to its handler. On
        // false the callback is dropped and the file is loaded directly below.
        if (pFiles->RequestFile({"cache:app:/assets/language/" + strLanguage + ".txt", nullptr}, m_spLanguageCallback))
            return 0;
        m_spLanguageCallback.reset();
    }
    LoadMainLanguageFileDirectly(strLanguage);
    Post(ZRM_TALVEK_STARTUP_LOBBY_FLOW);
    return 0;
}

int CTalvekStartupGameModule::OnCachedLanguageFileDataResponse(const CKtvVariant& answer)
{
    // Only the answer of the request this step keeps; a step that was left has dropped it.
    if (!m_spLanguageCallback || m_machine.GetState() != State::eStartupStateMainLanguage)
        return 0;
    // Reset before loading, so a second answer to the same request finds no callback and can't
    // post the lobby flow twice.
    m_spLanguageCallback.reset();
    TKtvString<char> strLanguage = m_pLangLocalizer ? m_pLangLocalizer->GetLoadedLanguage() : TKtvString<char>();
    if (strLanguage.empty())
        strLanguage = "en_US";
    const CKtvVariant* pFile = answer.GetFromMap("file");
    const CKtvVariant* pData = answer.GetFromMap("data");
    const TKtvString<char> strFile =
        pFile && pFile->GetType() == CKtvVariant::Type::STRING ? pFile->AsString() : TKtvString<char>();
    const TKtvString<char> strData =
        pData && pData->GetType() == CKtvVariant::Type::STRING ? pData->AsString() : TKtvString<char>();
    // A file name takes precedence over data in memory. If that file doesn't load, the data isn't
    // tried; the direct load is the fallback for both cases.
    bool bLoaded = false;
    if (m_pLangLocalizer && !strFile.empty())
        bLoaded = m_pLangLocalizer->Load(strFile, strLanguage, true);
    else if (m_pLangLocalizer && !strData.empty())
        bLoaded = m_pLangLocalizer->LoadBuffer(strData, strLanguage, true);
    if (bLoaded)
        CClientLog::GetInstance().Write(
            TKtvString<char>().Format("[Startup] main language file %s", strFile.empty() ? "in memory" : strFile.c_str()));
    else
        LoadMainLanguageFileDirectly(strLanguage);
    // Posted whether or not a file was loaded, so a missing language file doesn't keep the player
    // from the lobby.
    Post(ZRM_TALVEK_STARTUP_LOBBY_FLOW);
    return 0;
}

void CTalvekStartupGameModule::LoadMainLanguageFileDirectly(const TKtvString<char>& strLanguage)
{
    // A file that does not load keeps the start-up language.
    if (!m_pLangLocalizer)
        return;
    const TKtvString<char> strName = TKtvString<char>("/assets/language/") + strLanguage + ".txt";
    std::error_code error;
    const std::string strCacheFolder = CKtvPathResolver::Instance().GetCacheFolder().c_str();
    // The leading slash is cut off because joining a path with an absolute one discards the left
    // side: "/assets/language/en_US.txt" would lose the cache folder, "assets/language/en_US.txt"
    // is looked up inside it. The error_code overload returns false on a file system error and
    // doesn't throw.
    const bool bCached = !strCacheFolder.empty() &&
                         std::filesystem::is_regular_file(
                             std::filesystem::path(strCacheFolder) / (std::string(strName.c_str()).substr(1)), error);
    const char* pszFrom = "cache:";
    // The second Load runs only if the cached file is absent or fails, and its argument sets
    // pszFrom to "app:" on the way. The log line below therefore names the place the file really
    // came from.
    if (!(bCached && m_pLangLocalizer->Load(TKtvString<char>(pszFrom) + strName, strLanguage, true)) &&
        !m_pLangLocalizer->Load(TKtvString<char>(pszFrom = "app:") + strName, strLanguage, true))
        CClientLog::GetInstance().Write("The main language file could not be loaded");
    else
        CClientLog::GetInstance().Write(
            TKtvString<char>().Format("[Startup] main language file %s%s", pszFrom, strName.c_str()));
}
