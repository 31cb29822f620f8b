/*
 * Stores hands pushed over XMPP in local files and runs hand-history exports over HTTP. Pushed
 * hands travel from OnMessage through a queue to the feeder thread, which inflates each one and
 * appends it to a text file. Exports are requested, listed and downloaded through listeners lent
 * by a pool, whose callbacks update the shared lists and broadcast the change to the windows.
 * m_mtxFeeder guards the queue and the feeder folder, while m_mtxRequests guards the request list,
 * the downloads and the exporter folder. InitializeService must succeed before StartService, and
 * login and logout messages then start and stop the work.
 */
#include "pokerlib/services/handhistory/CKtvPokerHandHistoryExportService.h"

#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "framework/animation/IJuggler.h"
#include "framework/app/CBoss.h"
#include "framework/base/ILibZarneloExternalLog.h"
#include "framework/window/IWindow.h"
#include "framework/window/IWindowsManager.h"
#include "pokerlib/app/CKtvPokerLibApp.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/crypt/KtvCrypt.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/IKtvPokerAppDB.h"
#include "pokerlib/db/tables/account/IKtvPokerTokenData.h"
#include "pokerlib/db/tables/settings/IKtvCommonDBAppConfigTable.h"
#include "pokerlib/db/tables/settings/IKtvCommonDBUserLocalSettingsTable.h"
#include "pokerlib/services/http/HttpHeaderHelpers.h"
#include "pokerlib/services/http/IHttpListenerPoolService.h"
#include "pokerlib/utils/CDateTimeUtil.h"
#include "shared/defparser/CKtvDefinitionParser2.h"
#include "shared/files/CKtvBlob.h"
#include "shared/files/CKtvPathResolver.h"
#include "shared/files/KtvPathFunctions.h"
#include "shared/http/CKtvHttpListener2.h"
#include "shared/json/KtvJsonFunctions.h"
#include "shared/variant/CKtvObject.h"

namespace ktvpokerlib {

namespace {

using Str = TKtvString<char>;
using Lock = std::lock_guard<std::recursive_mutex>;

constexpr int kHttpOk = 200;
// Written after each hand. After a text without a closing line break it leaves two blank lines
// before the next hand.
constexpr const char* kHandSeparator = "\n\n\n";
// HandleExportsAnswer sends these two as idSubject and idBody, whereas NotifyDownload sends
// finished texts for the same message.
constexpr int kNotificationSubjectId = 139;
constexpr int kNotificationReadyBodyId = 134;

// Unwraps one level of pointer only. A null pointer yields the wrapper itself, so callers always
// get a valid reference and their later lookups decide what is missing.
const CKtvVariant& Deref(const CKtvVariant& value)
{
    if (value.GetType() == CKtvVariant::Type::VARIANT_PTR && value.AsVariantPtr())
        return *value.AsVariantPtr();
    return value;
}

bool IsText(const CKtvVariant* pValue) { return pValue && pValue->GetType() == CKtvVariant::Type::STRING; }

// Null when there is no CBoss instance. Callers take a null localizer as a reason to show no
// notification.
libzarn::CLangLocalizer* DefaultLocalizer()
{
    libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
    return pBoss ? pBoss->GetLangLocalizer(libzarn::CBoss::DEFAULT_LANGUAGE_LOCALIZER_ID) : nullptr;
}

// The two states in which the server still works on an export. NotifyRequestsUpdated uses them to
// decide whether a new request has to wait.
bool IsActiveStatus(const Str& strStatus) { return strStatus == "queued" || strStatus == "processing"; }

} // namespace

CKtvPokerHandHistoryExportService::~CKtvPokerHandHistoryExportService()
{
    // The order matters: DestroyService joins the feeder thread while the members it uses still
    // exist, and only then is the life token ended that the HTTP and timer callbacks consult
    // before they touch this object.
    DestroyService();
    m_life.End();
}

// File paths are built by plain concatenation, so each stored folder has to end in a delimiter. An
// empty folder stays empty, which lets CheckAndCreateDefaultOutputFolders recognise it as not
// configured.
Str CKtvPokerHandHistoryExportService::WithDelimiter(Str strFolder)
{
    if (!strFolder.empty() && strFolder.back() != '/' && strFolder.back() != '\\')
        strFolder += CKtvPathResolver::GetPathDelimiter();
    return strFolder;
}

bool CKtvPokerHandHistoryExportService::InitializeService(const CKtvVariant& config)
{
    // A second call changes nothing until DestroyService has cleared the flag.
    if (m_bInitialized)
        return false;
    std::shared_ptr<IKtvPokerAppDB> spDatabase = CKtvPokerLibApplicationFactory::GetAppDatabase();
    if (IKtvCommonDBAppConfigTable* pConfig = spDatabase ? QueryAppDBTable<IKtvCommonDBAppConfigTable>(*spDatabase)
                                                         : nullptr) {
        // The configured values are negative, so they are inverted: a true
        // "disableHandHistoryFeeder" turns the feeder off. A key without a value leaves the member
        // as it was.
        CKtvVariant value;
        if (pConfig->GetValue("disableHandHistoryFeeder", value))
            m_bFeederEnabled = !dbread::Bool(&value, false);
        if (pConfig->GetValue("disableHandHistoryDownloadRequests", value))
            m_bExporterEnabled = !dbread::Bool(&value, false);
        // With both halves switched off the service stays uninitialised, so StartService refuses
        // and OnMessage ignores everything.
        if (!m_bFeederEnabled && !m_bExporterEnabled)
            return false;
        if (pConfig->GetValue("pokercapi", value) && IsText(&value))
            m_strCapiBase = value.AsString();
    }
    // Events left from an earlier attempt are reused. DestroyService sets the handles to null, so
    // initialising again after it creates new ones.
    if (!m_hStopEvent)
        m_hStopEvent = KtvCreateEvent(true, false);
    if (!m_hDataEvent)
        m_hDataEvent = KtvCreateEvent(true, false);
    // An unreadable limit counts as 0, and 0 means that OnRequestExportCompleted ends the cooldown
    // at once instead of starting a timer.
    const CKtvVariant* pBlock = dbread::Find(config, "handHistoryExportService");
    if (const CKtvVariant* pLimit = pBlock ? dbread::Find(*pBlock, "exportRequestTimeLimit") : nullptr)
        m_uExportRequestTimeLimit = dbread::UInt64(pLimit, 0);
    if (spDatabase) {
        m_pLocalSettings = QueryAppDBTable<IKtvCommonDBUserLocalSettingsTable>(*spDatabase);
        CKtvVariant value;
        if (m_pLocalSettings && m_pLocalSettings->GetValue("settingStoreHHLocally", value))
            m_bStoreHHLocally = dbread::Bool(&value, false);
        m_pTokenData = QueryAppDBTable<IKtvPokerTokenData>(*spDatabase);
    }
    // The pool is optional here. Without it LendListener returns null and every export call fails,
    // but the feeder works on because it needs no HTTP.
    void* pPool = nullptr;
    if (CKtvPokerLibApplicationFactory::QueryKtvPokerLibService(IHttpListenerPoolService::IID, &pPool))
        m_pHttpListenerPool = static_cast<IHttpListenerPoolService*>(pPool);
    if (m_bFeederEnabled || m_bExporterEnabled)
        CheckAndCreateDefaultOutputFolders();
    m_bInitialized = true;
    return true;
}

// With "docs/" as the documents folder and "Manual" as the subfolder this gives
// "docs/History/Exports/Manual" plus the delimiter; the trim prevents a double slash. The path is
// returned even when the folder could not be created, so a failure shows up in the log here and
// again when a file is written.
Str CKtvPokerHandHistoryExportService::DefaultFolder(const char* pszSubFolder)
{
    Str strDocuments = GetDocumentsFolder();
    strDocuments.TrimRight('/');
    Str strFolder;
    strFolder.Format("%s/History/Exports/%s", strDocuments.c_str(), pszSubFolder);
    if (!KtvFolderExists(strFolder) && !KtvCreateDirectory(strFolder))
        WriteLog("[HandHistory] The folder " + strFolder + " could not be created");
    return WithDelimiter(strFolder);
}

// The player's configured folders win, and a default is created only for a folder that is missing,
// not text or empty. The folders are worked out before any lock is taken, so no file system call
// runs under a mutex.
void CKtvPokerHandHistoryExportService::CheckAndCreateDefaultOutputFolders()
{
    Str strFeeder;
    Str strExporter;
    CKtvVariant value;
    if (m_pLocalSettings && m_pLocalSettings->GetValue("exportHHLocalFolder", value) && IsText(&value))
        strFeeder = WithDelimiter(value.AsString());
    if (m_pLocalSettings && m_pLocalSettings->GetValue("exportRequestHHLocalFolder", value) && IsText(&value))
        strExporter = WithDelimiter(value.AsString());
    if (strFeeder.empty())
        strFeeder = DefaultFolder("Automatic");
    if (strExporter.empty())
        strExporter = DefaultFolder("Manual");
    {
        // This lock is released before the exporter's is taken. Keeping the two from nesting rules
        // out a deadlock through opposite lock order.
        Lock lock(m_mtxFeeder);
        m_strFeederFolder = strFeeder;
    }
    Lock lock(m_mtxRequests);
    m_strExporterFolder = strExporter;
}

bool CKtvPokerHandHistoryExportService::StartService()
{
    // The thread pointer doubles as the "started" flag, so a repeated login message cannot start a
    // second feeder thread.
    if (!m_bInitialized || m_pFeederThread)
        return false;
    // Read again at each start, so a setting or folder changed since initialisation takes effect.
    CKtvVariant value;
    if (m_pLocalSettings && m_pLocalSettings->GetValue("settingStoreHHLocally", value))
        m_bStoreHHLocally = dbread::Bool(&value, false);
    if (m_pLocalSettings)
        CheckAndCreateDefaultOutputFolders();
    // StopService has set the stop event to end the previous thread. If it were still set, the new
    // thread would return at once.
    KtvResetEvent(m_hStopEvent);
    KtvResetEvent(m_hDataEvent);
    m_pFeederThread = std::make_unique<std::thread>([this] { ThreadFunction(); });
    return true;
}

// Works in a fixed order: signal the thread, drop the exporter's state, join the thread, then
// empty the queue. Returns false when nothing is running, which makes the call from DestroyService
// harmless after a logout.
bool CKtvPokerHandHistoryExportService::StopService()
{
    if (!m_bInitialized || !m_pFeederThread)
        return false;
    KtvSetEvent(m_hStopEvent);
    {
        Lock lock(m_mtxRequests);
        m_spDelayedCooldown.reset();
        // Aborting makes the operations end with TRANSFER_ABORTED, which the error handlers keep
        // from the player. Clearing the pointers also lets a fetch start after the next login,
        // since a set m_spFetchListener blocks FetchExportRequests.
        for (std::shared_ptr<CKtvHttpListener2>* pListener : {&m_spRequestListener, &m_spFetchListener}) {
            if (*pListener)
                (*pListener)->AbortOperation();
            pListener->reset();
        }
        for (auto& [iId, download] : m_mapDownloads) {
            if (download.spListener)
                download.spListener->AbortOperation();
        }
        m_mapDownloads.clear();
        m_vecRequests.clear();
        m_bRequestInProgress = false;
        // The list was just emptied, so it must not pass for an answer: the next GetExportRequests
        // has to fetch.
        m_bRequestsListStale = true;
    }
    // The feeder thread never takes the exporter's lock: it is released before the join.
    m_pFeederThread->join();
    // Without this reset StartService would take the finished thread for a running one and refuse.
    m_pFeederThread.reset();
    Lock lock(m_mtxFeeder);
    // Hands still waiting are dropped, not written. A drain already in progress is finished before
    // the join returns, because that loop does not look at the stop event.
    m_dequeFeedMessages.clear();
    return true;
}

// StopService comes first because the feeder thread waits on the two events destroyed below. The
// handles are set to null so that a second call, such as the destructor's, finds nothing to
// destroy.
void CKtvPokerHandHistoryExportService::DestroyService()
{
    StopService();
    for (KtvEventT** pEvent : {&m_hStopEvent, &m_hDataEvent}) {
        if (*pEvent)
            KtvDestroyEvent(*pEvent);
        *pEvent = nullptr;
    }
    m_bInitialized = false;
}

// Returns -1 on every path, so the message is never claimed as answered here, even when it was
// used.
int CKtvPokerHandHistoryExportService::OnMessage(libzarn::IDisplayObject*, int nId, const CKtvVariant& data)
{
    if (!m_bInitialized)
        return -1;
    if (nId == ZRM_KTVPOKERLIB_LOCAL_USER_SETTINGS_UPDATED) {
        const CKtvVariant& changes = Deref(data);
        if (const CKtvVariant* p = dbread::Find(changes, "exportHHLocalFolder"); IsText(p)) {
            Lock lock(m_mtxFeeder);
            m_strFeederFolder = WithDelimiter(p->AsString());
        }
        if (const CKtvVariant* p = dbread::Find(changes, "exportRequestHHLocalFolder"); IsText(p)) {
            Lock lock(m_mtxRequests);
            m_strExporterFolder = WithDelimiter(p->AsString());
        }
        // The folders are looked up again only when storing is switched on, so that a default
        // folder exists before the first hand arrives.
        if (const CKtvVariant* p = dbread::Find(changes, "settingStoreHHLocally")) {
            m_bStoreHHLocally = dbread::Bool(p, false);
            if (m_bStoreHHLocally)
                CheckAndCreateDefaultOutputFolders();
        }
    } else if (nId == ZRM_KTVPOKERLIB_XMPP_USER_DISCONNECTED) {
        StopService();
    } else if (nId == ZRM_KTVPOKERLIB_XMPP_USER_LOGGED_IN) {
        StartService();
    } else if (nId == ZRM_KTVPOKERLIB_XMPP_MESSAGE_RECEIVED) {
        const CKtvVariant* pData = dbread::Find(Deref(data), "data");
        const CKtvVariant* pTags = pData ? dbread::Find(*pData, "tags") : nullptr;
        // The first tag tells the kind of message; without tags there is nothing to choose by.
        if (dbread::VectorSize(pTags) < 1)
            return -1;
        const Str strKind = dbread::String(dbread::At(*pTags, 0));
        // Only queues the hand, so the thread that delivers messages does not wait for inflating
        // or for the disk. While the player has storing switched off, pushed hands are ignored and
        // not kept for later.
        if (IsFeederEnabledByUser() && strKind == "hhfeed") {
            if (dbread::IsMap(dbread::Find(*pData, "payLoad"))) {
                Lock lock(m_mtxFeeder);
                // The pointer wrapper is resolved before queuing, because the feeder thread reads
                // the message after this call has returned.
                m_dequeFeedMessages.push_back(CKtvVariant().CopyFrom(Deref(data)));
                // Set while the lock is held and after the push, so a woken feeder thread finds
                // the message in the queue.
                KtvSetEvent(m_hDataEvent);
            }
        } else if (IsExporterEnabled() &&
                   (strKind == "hhexport" || (dbread::VectorSize(pTags) >= 2 && strKind == "notify" &&
                                              dbread::String(dbread::At(*pTags, 1)) == "hhexport"))) {
            // Reached for the tags ["hhexport"] and ["notify", "hhexport"]. The message serves
            // only as a hint that something changed: its payload is not read, and the full list is
            // fetched instead.
            FetchExportRequests();
        }
    }
    return -1;
}

bool CKtvPokerHandHistoryExportService::IsFeederEnabled() { return m_bFeederEnabled; }

// Needs both the application's configuration and the player's own choice.
bool CKtvPokerHandHistoryExportService::IsFeederEnabledByUser() { return IsFeederEnabled() && m_bStoreHHLocally; }

Str CKtvPokerHandHistoryExportService::GetFeederFolder()
{
    Lock lock(m_mtxFeeder);
    return m_strFeederFolder;
}

bool CKtvPokerHandHistoryExportService::IsExporterEnabled() { return m_bExporterEnabled; }

Str CKtvPokerHandHistoryExportService::GetExporterFolder()
{
    Lock lock(m_mtxRequests);
    return m_strExporterFolder;
}

// ---- The feeder ----

void CKtvPokerHandHistoryExportService::ThreadFunction()
{
    // The feeder thread's body. It sleeps until either event is set; index 0 is the stop event and
    // ends the thread, index 1 means that hands are queued.
    KtvEventT* const events[2] = {m_hStopEvent, m_hDataEvent};
    for (;;) {
        int nIndex = -1;
        const uint32_t uResult = KtvWaitForMultipleEvents(events, 2, false, KTV_WAIT_INFINITE, nIndex);
        if (uResult != KTV_WAIT_SIGNALED)
            continue;
        if (nIndex == 0)
            return;
        // Reset before draining, not after. A hand pushed during the drain sets the event again
        // and at worst causes one empty round, whereas a late reset could wipe out that signal and
        // leave the hand lying until the next push.
        KtvResetEvent(m_hDataEvent);
        for (;;) {
            CKtvVariant message;
            {
                // Held just long enough to take one message. Inflating and writing run without it,
                // so OnMessage can go on queuing.
                Lock lock(m_mtxFeeder);
                if (m_dequeFeedMessages.empty())
                    break;
                message = std::move(m_dequeFeedMessages.front());
                m_dequeFeedMessages.pop_front();
            }
            HandleFeedMessage(message);
        }
    }
}

// Accepts a single path component only, because the names come from the server and are appended to
// a folder. "a.txt" passes, while "../a.txt" fails on its slash and ".." by comparison.
bool CKtvPokerHandHistoryExportService::IsSafeFileName(const Str& strName)
{
    // The explicit length 3 keeps the null character in the set; without it the string would end
    // after the backslash. A name with an embedded null would otherwise be cut short once it is
    // passed on as a C string.
    return !strName.empty() && strName != "." && strName != ".." &&
           strName.find_first_of(std::string("/\\\0", 3)) == Str::npos;
}

// An empty result means that the hand is not written. The server's "filename" takes precedence,
// and a refused one is not replaced by the name built from timestamp and instance.
Str CKtvPokerHandHistoryExportService::GetFeederFilePath(const CKtvVariant& payLoad)
{
    const Str strFolder = GetFeederFolder();
    if (strFolder.empty())
        return {};
    if (const CKtvVariant* pName = dbread::Find(payLoad, "filename")) {
        const Str strName = dbread::String(pName);
        return IsSafeFileName(strName) ? strFolder + strName : Str();
    }
    const CKtvVariant* pTimestamp = dbread::Find(payLoad, "timestamp");
    const CKtvVariant* pInstance = dbread::Find(payLoad, "instance");
    if (!pTimestamp || !pInstance)
        return {};
    const Str strInstance = dbread::String(pInstance);
    // The instance becomes part of the file name, so it has to pass the same check as a complete
    // name.
    if (!IsSafeFileName(strInstance))
        return {};
    const Str strDay = CDateTimeUtil::FormatTimestamp(static_cast<int64_t>(dbread::UInt64(pTimestamp, 0)), "%Y-%m-%d",
                                                      true, false, false);
    // For instance "77" the name is "HH", the formatted day, then " T77.txt". Hands of one
    // instance and one day therefore gather in the same file.
    Str strPath;
    strPath.Format("%sHH%s T%s.txt", strFolder.c_str(), strDay.c_str(), strInstance.c_str());
    return strPath;
}

// Inflates in steps of INFLATE_STEP_BYTES and keeps a running total, so a small message cannot
// unfold into unlimited memory.
bool CKtvPokerHandHistoryExportService::InflateHandText(const Str& strBase64, std::string& strOut)
{
    strOut.clear();
    CKtvBlob blob;
    if (!crypt::KtvCryptBase64ToBinaryProtectData(strBase64, blob))
        return true;
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK)
        return false;
    // The cast is needed because zlib declares next_in without const by default; inflate only
    // reads the input.
    stream.next_in = const_cast<Bytef*>(reinterpret_cast<const Bytef*>(blob.GetData()));
    stream.avail_in = static_cast<uInt>(blob.GetSize());
    unsigned char buffer[INFLATE_STEP_BYTES];
    bool bWithinBound = true;
    for (;;) {
        stream.next_out = buffer;
        stream.avail_out = sizeof(buffer);
        const int nResult = inflate(&stream, Z_SYNC_FLUSH);
        const size_t nProduced = sizeof(buffer) - stream.avail_out;
        // Checked before the append, so strOut never grows past the limit. If the limit were 100
        // with 90 bytes gathered, a step of 10 would be taken and a step of 11 would end the loop.
        if (strOut.size() + nProduced > MAX_INFLATED_HAND_BYTES) {
            bWithinBound = false;
            break;
        }
        strOut.append(reinterpret_cast<const char*>(buffer), nProduced);
        // A step that leaves room in the buffer, or that returns anything but Z_OK such as
        // Z_STREAM_END, is the last one. Its output has already been kept.
        if (nResult != Z_OK || nProduced < sizeof(buffer))
            break;
    }
    // Reached on both ways out of the loop, because zlib's internal state has to be released after
    // every successful inflateInit.
    inflateEnd(&stream);
    if (!bWithinBound)
        strOut.clear();
    return bWithinBound;
}

bool CKtvPokerHandHistoryExportService::AppendToFile(const Str& strPath, const std::string& strText)
{
    // The text is appended in a copy that replaces the file only once it is complete.
    namespace fs = std::filesystem;
    const fs::path target(strPath.c_str());
    fs::path temporary = target;
    // Added to the whole name, so "a.txt" becomes "a.txt.part" in the same folder, which keeps the
    // rename within one file system.
    temporary += ".part";
    std::error_code error;
    // The stream below opens in append mode, so a ".part" left by an interrupted write has to go
    // first: it is overwritten with the current file, or removed when there is no file yet.
    // Otherwise its old text would end up in the result.
    if (fs::exists(target, error))
        fs::copy_file(target, temporary, fs::copy_options::overwrite_existing, error);
    else
        fs::remove(temporary, error);
    if (error)
        return false;
    {
        std::ofstream file(temporary, std::ios::binary | std::ios::app);
        if (!file)
            return false;
        file.write(strText.data(), static_cast<std::streamsize>(strText.size()));
        // Flushed explicitly so that a full disk is noticed before the rename. The enclosing block
        // closes the stream, as Windows may refuse to rename an open file.
        if (!file.flush())
            return false;
    }
    fs::rename(temporary, target, error);
    if (error)
        fs::remove(temporary, error);
    return !error;
}

// Runs on the feeder thread for one queued message. A message without a usable path or without
// text under "hh" is dropped silently; an oversized hand or a failed write is logged, and the
// thread goes on with the next one.
void CKtvPokerHandHistoryExportService::HandleFeedMessage(const CKtvVariant& message)
{
    const CKtvVariant* pData = dbread::Find(Deref(message), "data");
    const CKtvVariant* pPayLoad = pData ? dbread::Find(*pData, "payLoad") : nullptr;
    if (!dbread::IsMap(pPayLoad))
        return;
    const Str strPath = GetFeederFilePath(*pPayLoad);
    const CKtvVariant* pHand = dbread::Find(*pPayLoad, "hh");
    if (strPath.empty() || !IsText(pHand))
        return;
    std::string strText;
    if (!InflateHandText(pHand->AsString(), strText)) {
        WriteLog("[HandHistory] A pushed hand inflates beyond " + Str(std::to_string(MAX_INFLATED_HAND_BYTES)) +
                 " bytes: not written");
        return;
    }
    strText += kHandSeparator;
    if (!AppendToFile(strPath, strText))
        WriteLog("[HandHistory] A pushed hand could not be written to " + strPath);
}

// ---- The exporter ----

bool CKtvPokerHandHistoryExportService::IsExportRequestAllowed()
{
    // Three things must hold: the service is initialised, no export is queued or processing, and
    // no cooldown runs. The handle of the delayed call doubles as the cooldown flag.
    Lock lock(m_mtxRequests);
    return m_bInitialized && !m_bRequestInProgress && !m_spDelayedCooldown;
}

// Both POST calls identify the player in their JSON body. Without the token table the fields are
// sent empty, and the decision is left to the server.
CKtvVariant CKtvPokerHandHistoryExportService::CredentialsBody()
{
    CKtvVariant body(CKtvVariant::VariantMap{});
    body.AddToMap("playerid", m_pTokenData ? m_pTokenData->GetPlayerID() : Str());
    body.AddToMap("ketratoken", m_pTokenData ? m_pTokenData->GetPassword() : Str());
    return body;
}

std::shared_ptr<CKtvHttpListener2> CKtvPokerHandHistoryExportService::LendListener()
{
    return m_pHttpListenerPool ? m_pHttpListenerPool->GetHttpListener() : nullptr;
}

// Returns true once the request is on its way; the outcome arrives later in
// OnRequestExportCompleted or OnRequestExportFailed.
bool CKtvPokerHandHistoryExportService::RequestExport(const Str& strGameType, uint64_t uPeriodStart,
                                                      uint64_t uPeriodEnd)
{
    if (!IsExportRequestAllowed())
        return false;
    CKtvVariant body = CredentialsBody();
    body.AddToMap("gametype", strGameType);
    body.AddToMap("periodstart", static_cast<unsigned long long>(uPeriodStart));
    body.AddToMap("periodend", static_cast<unsigned long long>(uPeriodEnd));
    Lock lock(m_mtxRequests);
    m_spRequestListener = LendListener();
    if (!m_spRequestListener)
        return false;
    // The callbacks carry this weak token next to the raw this pointer, because an answer may
    // arrive after the service is gone. RunIfAlive then skips the handler.
    CKtvLifeToken::Weak life = m_life.GetWeak();
    m_spRequestListener->SetHttpRequestCompleteCallback([this, life](CKtvHttpListener2* pListener, int nCode) {
        life.RunIfAlive([&] { OnRequestExportCompleted(pListener, nCode); });
    });
    m_spRequestListener->SetHttpRequestErrorCallback(
        [this, life](CKtvHttpListener2* pListener, int nTransfer, int nCode) {
            life.RunIfAlive([&] { OnRequestExportFailed(pListener, nTransfer, nCode); });
        });
    if (!m_spRequestListener->HttpPost(m_strCapiBase + "/poker/handhistory/request_hh_export",
                                       KtvJsonStringify(body, false), &g_vecHttpHeaderContentTypeAppJson)) {
        m_spRequestListener.reset();
        return false;
    }
    // Filled in while the lock taken before the post is still held. A completion handled on
    // another thread waits at that lock and so finds the request complete.
    m_recCurrentRequest.m_uCreated = static_cast<uint64_t>(CDateTimeUtil::GetTimestamp());
    m_recCurrentRequest.m_strGameType = strGameType;
    m_recCurrentRequest.m_strStatus = "queued";
    m_bRequestInProgress = true;
    return true;
}

bool CKtvPokerHandHistoryExportService::ParseResponseData(const std::vector<unsigned char>& vecBytes,
                                                          CKtvObject& answer)
{
    if (vecBytes.empty())
        return false;
    // The server's text is outside input: whatever the parser rejects, by result or by exception, is no answer.
    try {
        // The length is passed along because the response bytes carry no terminating null.
        ktvdefparser::CKtvDefinitionParser2 parser(reinterpret_cast<const char*>(vecBytes.data()),
                                                   static_cast<int>(vecBytes.size()), {}, {});
        return parser.ParseJson(answer);
    } catch (const std::exception&) {
        return false;
    }
}

// Turns an answer that is not "ok" into the error broadcast. "errorCode" is added only when the
// server named one, so receivers must cope with "httpCode" alone.
void CKtvPokerHandHistoryExportService::HandleResponseError(int nHttpCode, const CKtvObject& answer)
{
    CKtvVariant error(CKtvVariant::VariantMap{});
    error.AddToMap("httpCode", nHttpCode);
    CKtvVariant code;
    if (answer.GetParameter("errorcode", code))
        error.AddToMap("errorCode", code.ToString());
    SendError(error);
}

void CKtvPokerHandHistoryExportService::SendError(const CKtvVariant& error)
{
    Broadcast(ZRM_KTVPOKERLIB_HAND_HISTORY_EXPORT_ERROR, error);
}

namespace {

// Both levels must agree: HTTP code 200 with a body of {"status":"error"} is still a failure, and
// so is a 200 whose body does not parse.
bool IsOkAnswer(int nHttpCode, bool bParsed, const CKtvObject& answer)
{
    Str strStatus;
    return nHttpCode == kHttpOk && bParsed && answer.GetParameter("status", strStatus) && strStatus == "ok";
}

// For requests that got no usable HTTP answer. It uses the same keys as HandleResponseError with a
// fixed errorCode, and adds the transfer code.
CKtvVariant TransferFailure(int nTransferCode, int nHttpCode)
{
    CKtvVariant error(CKtvVariant::VariantMap{});
    error.AddToMap("errorCode", "HTTP_OPERATION_FAILED");
    error.AddToMap("httpCode", nHttpCode);
    error.AddToMap("curlCode", nTransferCode);
    return error;
}

} // namespace

void CKtvPokerHandHistoryExportService::OnRequestExportCompleted(CKtvHttpListener2* pListener, int nHttpCode)
{
    CKtvObject answer;
    const bool bParsed = pListener && ParseResponseData(pListener->GetResponseData(), answer);
    if (IsOkAnswer(nHttpCode, bParsed, answer)) {
        Lock lock(m_mtxRequests);
        m_recCurrentRequest.m_uCreated = static_cast<uint64_t>(CDateTimeUtil::GetTimestamp());
        // A provisional entry, so the player sees the request before the next fetch. Its id stays
        // 0 and its period empty until HandleExportsAnswer replaces the whole list with the
        // server's.
        SDownloadRequestRecord record;
        record.m_uCreated = m_recCurrentRequest.m_uCreated;
        record.m_strGameType = m_recCurrentRequest.m_strGameType;
        record.m_strStatus = m_recCurrentRequest.m_strStatus;
        m_vecRequests.push_back(record);
        // The new entry is "queued", so this sets m_bRequestInProgress. It takes m_mtxRequests
        // again on the same thread, which works only because the mutex is recursive.
        NotifyRequestsUpdated();
        // Without a time limit or a root juggler no timer can run, so the cooldown is declared
        // over immediately; otherwise the delayed call does it later.
        libzarn::IJuggler* pJuggler = m_uExportRequestTimeLimit ? GetRootJuggler() : nullptr;
        if (!pJuggler) {
            ResetRequestCooldown(CKtvVariant());
        } else {
            CKtvLifeToken::Weak life = m_life.GetWeak();
            m_spDelayedCooldown = pJuggler->DelayCall(
                [this, life](const CKtvVariant& argument) {
                    life.RunIfAlive([&] { ResetRequestCooldown(argument); });
                },
                static_cast<long long>(m_uExportRequestTimeLimit), CKtvVariant());
        }
    } else {
        // The request stays "in progress" until a list fetch tells otherwise.
        HandleResponseError(nHttpCode, answer);
    }
    Lock lock(m_mtxRequests);
    m_spRequestListener.reset();
}

// Clears the progress flag, unlike a refusal by the server in OnRequestExportCompleted, so the
// player can try again at once. An abort is not reported, because it comes from the service
// itself.
void CKtvPokerHandHistoryExportService::OnRequestExportFailed(CKtvHttpListener2*, int nTransferCode, int nHttpCode)
{
    if (nTransferCode != TRANSFER_ABORTED)
        SendError(TransferFailure(nTransferCode, nHttpCode));
    Lock lock(m_mtxRequests);
    m_spRequestListener.reset();
    m_bRequestInProgress = false;
}

bool CKtvPokerHandHistoryExportService::FetchExportRequests()
{
    Lock lock(m_mtxRequests);
    // A set m_spFetchListener marks a running fetch, so several hints in a row lead to one
    // request. Every way a fetch can end has to reset it, or the list would never be fetched
    // again.
    if (m_spFetchListener || !m_bInitialized)
        return false;
    m_spFetchListener = LendListener();
    if (!m_spFetchListener)
        return false;
    CKtvLifeToken::Weak life = m_life.GetWeak();
    m_spFetchListener->SetHttpRequestCompleteCallback([this, life](CKtvHttpListener2* pListener, int nCode) {
        life.RunIfAlive([&] { OnGetExportsCompleted(pListener, nCode); });
    });
    m_spFetchListener->SetHttpRequestErrorCallback([this, life](CKtvHttpListener2* pListener, int nTransfer, int nCode) {
        life.RunIfAlive([&] { OnGetExportsFailed(pListener, nTransfer, nCode); });
    });
    if (!m_spFetchListener->HttpPost(m_strCapiBase + "/poker/handhistory/get_hh_exports",
                                     KtvJsonStringify(CredentialsBody(), false), &g_vecHttpHeaderContentTypeAppJson)) {
        m_spFetchListener.reset();
        return false;
    }
    return true;
}

void CKtvPokerHandHistoryExportService::HandleExportsAnswer(const CKtvObject& answer)
{
    CKtvVariant exports;
    // An answer without "exports" leaves the present list untouched, whereas an empty "exports"
    // clears it.
    if (!answer.GetParameter("exports", exports))
        return;
    std::vector<SDownloadRequestRecord> vecNew;
    for (size_t i = 0; i < dbread::VectorSize(&exports); ++i) {
        const CKtvVariant* pElement = dbread::At(exports, i);
        if (!dbread::IsMap(pElement))
            continue;
        SDownloadRequestRecord record;
        auto find = [pElement](const char* pszKey) { return dbread::Find(*pElement, pszKey); };
        if (const CKtvVariant* p = find("status"))
            record.m_strStatus = dbread::String(p);
        // Expired exports are left out of the list, so they can neither be shown nor downloaded.
        // Positions in the list therefore count only the entries kept.
        if (record.m_strStatus == "expired")
            continue;
        if (const CKtvVariant* p = find("id"))
            record.m_iId = dbread::Int(p, 0);
        if (const CKtvVariant* p = find("created"))
            record.m_uCreated = dbread::UInt64(p, 0);
        if (const CKtvVariant* p = find("fileurl"))
            record.m_strFileUrl = dbread::String(p);
        if (const CKtvVariant* p = find("gametype"))
            record.m_strGameType = dbread::String(p);
        if (const CKtvVariant* p = find("periodstart"))
            record.m_uPeriodStart = dbread::UInt64(p, 0);
        if (const CKtvVariant* p = find("periodend"))
            record.m_uPeriodEnd = dbread::UInt64(p, 0);
        if (const CKtvVariant* p = find("updated"))
            record.m_uUpdated = dbread::UInt64(p, 0);
        vecNew.push_back(std::move(record));
    }
    Lock lock(m_mtxRequests);
    // Compared by position, as the server lists them: one notice per fetch at most.
    for (size_t i = 0; i < std::min(vecNew.size(), m_vecRequests.size()); ++i) {
        // Old statuses queued, ready against new ones ready, ready give a notice for position 0.
        // Entries beyond the shorter list are not compared, so the first fetch after a login, with
        // an empty old list, announces nothing.
        if (vecNew[i].m_strStatus == "ready" && m_vecRequests[i].m_strStatus != "ready") {
            if (DefaultLocalizer()) {
                CKtvVariant notice(CKtvVariant::VariantMap{});
                notice.AddToMap("idSubject", kNotificationSubjectId);
                notice.AddToMap("idBody", kNotificationReadyBodyId);
                Broadcast(ZRM_KTVPOKERLIB_SYSTEM_NOTIFICATION_SHOW, notice);
            }
            break;
        }
    }
    // Replaced only after the comparison, which needs the old statuses.
    m_vecRequests = std::move(vecNew);
    NotifyRequestsUpdated();
}

void CKtvPokerHandHistoryExportService::OnGetExportsCompleted(CKtvHttpListener2* pListener, int nHttpCode)
{
    CKtvObject answer;
    const bool bParsed = pListener && ParseResponseData(pListener->GetResponseData(), answer);
    if (IsOkAnswer(nHttpCode, bParsed, answer)) {
        {
            Lock lock(m_mtxRequests);
            // Cleared before the update is broadcast. A window that reacts by calling
            // GetExportRequests then gets the list; with the flag still set its vector would be
            // left unchanged.
            m_bRequestsListStale = false;
        }
        HandleExportsAnswer(answer);
    } else {
        HandleResponseError(nHttpCode, answer);
    }
    Lock lock(m_mtxRequests);
    m_spFetchListener.reset();
}

// The stale flag is left as it was, so after a failed first fetch the next GetExportRequests tries
// again.
void CKtvPokerHandHistoryExportService::OnGetExportsFailed(CKtvHttpListener2*, int nTransferCode, int nHttpCode)
{
    if (nTransferCode != TRANSFER_ABORTED)
        SendError(TransferFailure(nTransferCode, nHttpCode));
    Lock lock(m_mtxRequests);
    m_spFetchListener.reset();
}

// Derives the progress flag from the list, so it has to run after every change of it. Statuses
// ready and failed give false; one processing entry among them gives true and blocks further
// requests.
void CKtvPokerHandHistoryExportService::NotifyRequestsUpdated()
{
    Lock lock(m_mtxRequests);
    m_bRequestInProgress = std::any_of(m_vecRequests.begin(), m_vecRequests.end(),
                                       [](const SDownloadRequestRecord& r) { return IsActiveStatus(r.m_strStatus); });
    Broadcast(ZRM_KTVPOKERLIB_HAND_HISTORY_EXPORT_REQUESTS_UPDATED, CKtvVariant());
}

// Called by the timer, or directly by OnRequestExportCompleted when there is no cooldown to wait
// for. The argument is only there to fit the delayed call.
void CKtvPokerHandHistoryExportService::ResetRequestCooldown(const CKtvVariant&)
{
    Broadcast(ZRM_KTVPOKERLIB_HAND_HISTORY_EXPORT_COOLDOWN_RESET, CKtvVariant());
    Lock lock(m_mtxRequests);
    m_spDelayedCooldown.reset();
}

void CKtvPokerHandHistoryExportService::GetExportRequests(std::vector<SDownloadRequestRecord>& vecRequests)
{
    Lock lock(m_mtxRequests);
    if (m_bRequestsListStale) {
        // The caller gets nothing this time and should ask again on the requests-updated
        // broadcast. Calling this while the lock is held relies on the mutex being recursive.
        FetchExportRequests();
        return;
    }
    vecRequests = m_vecRequests;
}

// Takes what follows the last slash: "files/7.zip" becomes the exporter folder plus "7.zip". An
// empty result, for a URL without a slash or a refused name, makes DownloadExportResultFile give
// up.
Str CKtvPokerHandHistoryExportService::GetDownloadDestinationFilepath(const Str& strFileUrl)
{
    const size_t nSlash = strFileUrl.rfind('/');
    if (strFileUrl.empty() || nSlash == Str::npos)
        return {};
    const Str strName = strFileUrl.substr(nSlash + 1);
    // The name keeps its query; it never leaves the folder.
    if (!strName.empty() && !IsSafeFileName(strName))
        return {};
    return GetExporterFolder() + strName;
}

bool CKtvPokerHandHistoryExportService::DownloadExportResultFile(int32_t iRequestId)
{
    Lock lock(m_mtxRequests);
    // Only entries of the current list can be downloaded, and the URL comes from that list, not
    // from the caller.
    const auto it = std::find_if(m_vecRequests.begin(), m_vecRequests.end(),
                                 [iRequestId](const SDownloadRequestRecord& r) { return r.m_iId == iRequestId; });
    if (it == m_vecRequests.end())
        return false;
    std::shared_ptr<CKtvHttpListener2> spListener = LendListener();
    if (!spListener)
        return false;
    CKtvLifeToken::Weak life = m_life.GetWeak();
    spListener->SetHttpRequestProgressCallback(
        [this, life, iRequestId](CKtvHttpListener2* pListener, long long llTotal, long long llNow, long long, long long) {
            life.RunIfAlive([&] { OnDownloadProgress(iRequestId, pListener, llTotal, llNow); });
        });
    spListener->SetHttpRequestCompleteCallback([this, life, iRequestId](CKtvHttpListener2* pListener, int nCode) {
        life.RunIfAlive([&] { OnDownloadCompleted(iRequestId, pListener, nCode); });
    });
    spListener->SetHttpRequestErrorCallback(
        [this, life, iRequestId](CKtvHttpListener2* pListener, int nTransfer, int nCode) {
            life.RunIfAlive([&] { OnDownloadError(iRequestId, pListener, nTransfer, nCode); });
        });
    const Str strTarget = GetDownloadDestinationFilepath(it->m_strFileUrl);
    // The entry is in place before the worker can answer.
    __SDownload__& download = m_mapDownloads[iRequestId];
    if (download.spListener)
        download.spListener->AbortOperation();
    download = __SDownload__{spListener, {}};
    // When the download cannot start, its entry is removed again, so GetDownloadProgressData does
    // not report a transfer that does not exist.
    if (strTarget.empty() || !spListener->HttpDownloadFile(it->m_strFileUrl, strTarget)) {
        m_mapDownloads.erase(iRequestId);
        return false;
    }
    return true;
}

// False means that no download is registered under this id; one that has finished, failed or never
// begun looks the same.
bool CKtvPokerHandHistoryExportService::GetDownloadProgressData(int32_t iRequestId, SDownloadProgress& progress)
{
    Lock lock(m_mtxRequests);
    const auto it = m_mapDownloads.find(iRequestId);
    if (it == m_mapDownloads.end())
        return false;
    progress = it->second.progress;
    return true;
}

void CKtvPokerHandHistoryExportService::OnDownloadProgress(int32_t iRequestId, CKtvHttpListener2*,
                                                           long long llExpected, long long llReceived)
{
    Lock lock(m_mtxRequests);
    const auto it = m_mapDownloads.find(iRequestId);
    // A late progress call for a download that was already removed is ignored instead of creating
    // its entry anew.
    if (it == m_mapDownloads.end())
        return;
    // The listener reports the expected size first and the received size second, the reverse of
    // the order in SDownloadProgress.
    it->second.progress.m_iDownloaded = llReceived;
    it->second.progress.m_iTotal = llExpected;
    Broadcast(ZRM_KTVPOKERLIB_HAND_HISTORY_EXPORT_DOWNLOAD_PROGRESS, CKtvVariant(iRequestId));
}

// Looks up the subject and the given body key in the default language and sends the finished
// texts. Without a localizer no notice is shown.
void CKtvPokerHandHistoryExportService::NotifyDownload(const char* pszBodyKey)
{
    libzarn::CLangLocalizer* pLocalizer = DefaultLocalizer();
    if (!pLocalizer)
        return;
    CKtvVariant notice(CKtvVariant::VariantMap{});
    notice.AddToMap("textSubject", pLocalizer->GetText("lobby.historyView.downloads.notification.subject", true));
    notice.AddToMap("textBody", pLocalizer->GetText(pszBodyKey, true));
    Broadcast(ZRM_KTVPOKERLIB_SYSTEM_NOTIFICATION_SHOW, notice);
}

void CKtvPokerHandHistoryExportService::OnDownloadCompleted(int32_t iRequestId, CKtvHttpListener2*, int)
{
    NotifyDownload("lobby.historyView.downloads.notification.body.downloadCompleted");
    Lock lock(m_mtxRequests);
    m_mapDownloads.erase(iRequestId);
}

// A deliberate abort shows no message. The entry is removed before the broadcast, so a window that
// then asks GetDownloadProgressData gets false and can tell that the download is over.
void CKtvPokerHandHistoryExportService::OnDownloadError(int32_t iRequestId, CKtvHttpListener2*, int nTransferCode, int)
{
    if (nTransferCode != TRANSFER_ABORTED)
        NotifyDownload("lobby.historyView.downloads.notification.body.downloadFailed");
    {
        Lock lock(m_mtxRequests);
        m_mapDownloads.erase(iRequestId);
    }
    Broadcast(ZRM_KTVPOKERLIB_HAND_HISTORY_EXPORT_DOWNLOAD_PROGRESS, CKtvVariant(iRequestId));
}

bool CKtvPokerHandHistoryExportService::IsInitialized() { return m_bInitialized; }

bool CKtvPokerHandHistoryExportService::IsRequestsListStale()
{
    Lock lock(m_mtxRequests);
    return m_bRequestsListStale;
}

// Without a CBoss instance the message is dropped, so handlers need no check of their own. Several
// callers hold m_mtxRequests here; the recursive mutex lets a receiver on the same thread call
// back into the service.
void CKtvPokerHandHistoryExportService::Broadcast(int nId, const CKtvVariant& payload)
{
    if (libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance())
        pBoss->BroadcastFrameworkMessage(nId, payload);
}

// Any missing link in the chain gives null, which OnRequestExportCompleted treats as having no
// timer.
libzarn::IJuggler* CKtvPokerHandHistoryExportService::GetRootJuggler()
{
    libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
    libzarn::IWindowsManager* pManager = pBoss ? pBoss->GetWindowsManager() : nullptr;
    libzarn::IWindow* pRoot = pManager ? pManager->GetRootWindow() : nullptr;
    return pRoot ? pRoot->GetJuggler() : nullptr;
}

Str CKtvPokerHandHistoryExportService::GetDocumentsFolder() { return CKtvPathResolver::Instance().GetDocFolder(); }

// The line is dropped when there is no application object or no logger.
void CKtvPokerHandHistoryExportService::WriteLog(const Str& strLine)
{
    CKtvPokerLibApp* pApp = CKtvPokerLibApp::GetPokerLibApp();
    if (libzarn::ILibZarneloExternalLog* pLog = pApp ? pApp->GetLogger() : nullptr)
        pLog->WriteToLog(strLine.c_str());
}

} // namespace ktvpokerlib
