/*
 * Keeps the player's settings in a local store and mirrors them to a server.
 * InitializeWithPokerToken collects the credentials and the base address and requests a download;
 * its answer returns through OnHttpOperationCompleted to ApplyServerAnswer, which merges it and
 * opens the way for uploads. Local writes go through the store, are noted as newer than a download
 * under way, and end in Save, at once or after a delay. Three mutexes guard separate state:
 * m_mtxServer the credentials and requests, m_mtxPending the delayed save, m_mtxLocalChanges the
 * changed keys.
 */
#include "pokerlib/db/tables/settings/CKtvCommonDBUserSettingsTable.h"

#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/CKtvPokerDBAnnouncer.h"
#include "pokerlib/db/CKtvPokerDBScheduler.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/tables/settings/IKtvCommonDBAppConfigTable.h"
#include "pokerlib/db/tables/account/IKtvPokerTokenData.h"
#include "pokerlib/services/http/IHttpListenerPoolService.h"
#include "pokerlib/utils/CDateTimeUtil.h"
#include "shared/http/CKtvHttpListener2.h"
#include "shared/json/KtvJsonFunctions.h"

namespace ktvpokerlib {

namespace {

using ServerLock = std::lock_guard<std::mutex>;

bool IsHttps(const TKtvString<char>& strAddress) { return strAddress.rfind("https://", 0) == 0; }

} // namespace

CKtvCommonDBUserSettingsTable::~CKtvCommonDBUserSettingsTable()
{
    // No callback or delayed save runs from here on (one running is waited for).
    m_life.End();
    CancelPendingSave();
    // Changes not in the file yet (waiting for their delay, or after a failed save) are written to it, not uploaded:
    // nothing is lost at shut-down.
    m_store.SaveIfUnsaved();
    // Both handles are declared before the lock and so released after it, with m_mtxServer free
    // while a listener is torn down.
    std::shared_ptr<CKtvHttpListener2> spDownload;
    std::shared_ptr<CKtvHttpListener2> spUpload;
    ServerLock lock(m_mtxServer);
    spDownload = std::move(m_spDownload);
    spUpload = std::move(m_spUpload);
}

bool CKtvCommonDBUserSettingsTable::QueryInterface(const char* pszIID, void** ppOut)
{
    if (!pszIID || !ppOut)
        return false;
    if (std::strcmp(pszIID, IKtvCommonDBUserSettingsTable::IID) == 0) {
        *ppOut = static_cast<IKtvCommonDBUserSettingsTable*>(this);
        return true;
    }
    if (std::strcmp(pszIID, libzarn::IEventDispatcher::IID) == 0) {
        *ppOut = static_cast<libzarn::IEventDispatcher*>(this);
        return true;
    }
    return false;
}

bool CKtvCommonDBUserSettingsTable::Initialize(const CKtvVariant& defaults, const TKtvString<char>& strPath)
{
    m_store.Load(defaults, strPath);
    return true;
}

bool CKtvCommonDBUserSettingsTable::GetValue(const TKtvString<char>& strKey, CKtvVariant& valueOut)
{
    return m_store.Get(strKey, valueOut);
}

bool CKtvCommonDBUserSettingsTable::GetValueRaw(const TKtvString<char>& strKey, CKtvVariant*& pValueOut)
{
    return m_store.GetRaw(strKey, pValueOut);
}

void CKtvCommonDBUserSettingsTable::Announce(const CKtvVariant& changes)
{
    // Called without the table's lock: listeners may take locks of their own and call the table.
    CKtvPokerDBAnnouncer::Broadcast(m_nLoadedId.load(), changes);
    // The event carries a pointer to this local copy, so a listener that needs the changes after
    // the dispatch must take its own copy.
    CKtvVariant data = changes;
    DispatchEventWith(EVENT_USER_SETTINGS_UPDATES, false, &data);
}

void CKtvCommonDBUserSettingsTable::SetValue(const TKtvString<char>& strKey, const CKtvVariant& value)
{
    if (!m_store.Set(strKey, value, true))
        return;
    // Noted before the announcement, so that a server answer applied while listeners are still
    // running already leaves this key alone.
    NoteLocalChange(strKey);
    CKtvVariant change;
    change.AddToMap(strKey.c_str(), CKtvVariant().CopyFrom(value));
    Announce(change);
    ActivateDelayedSave();
}

bool CKtvCommonDBUserSettingsTable::RemoveKey(const TKtvString<char>& strKey)
{
    if (!m_store.Remove(strKey))
        return false;
    // A removed key is noted as well: otherwise an answer requested before the removal would bring
    // it back from the server's copy.
    NoteLocalChange(strKey);
    ActivateDelayedSave();
    return true;
}

bool CKtvCommonDBUserSettingsTable::UpdateSettings(const CKtvVariant& changes, bool bImmediateSave)
{
    if (!m_store.Merge(changes))
        return false;
    NoteLocalChanges(changes);
    CancelPendingSave();
    Announce(CKtvVariant().CopyFrom(changes));
    if (bImmediateSave)
        Save();
    else
        ActivateDelayedSave();
    return true;
}

bool CKtvCommonDBUserSettingsTable::UpdateMap(const CKtvVariant& source, CKtvVariant& destination)
{
    return CKtvDBSettingsStore::UpdateMap(source, destination);
}

void CKtvCommonDBUserSettingsTable::NoteLocalChange(const TKtvString<char>& strKey)
{
    std::lock_guard<std::mutex> lock(m_mtxLocalChanges);
    m_setChangedSinceRequest.insert(strKey);
}

void CKtvCommonDBUserSettingsTable::NoteLocalChanges(const CKtvVariant& changes)
{
    std::lock_guard<std::mutex> lock(m_mtxLocalChanges);
    for (const auto& [strKey, spValue] : changes.AsMap())
        m_setChangedSinceRequest.insert(strKey);
}

// Filters by top-level key only. With "a" and "b" from the server and "b" changed here, kept
// receives just "a" and the result is true; a changed map is held back whole, not entry by entry.
bool CKtvCommonDBUserSettingsTable::WithoutLocalChanges(const CKtvVariant& serverSettings, CKtvVariant& kept)
{
    std::lock_guard<std::mutex> lock(m_mtxLocalChanges);
    if (m_setChangedSinceRequest.empty()) {
        kept = CKtvVariant(serverSettings.AsMap());
        return false;
    }
    CKtvVariant::VariantMap entries;
    bool bHeldBack = false;
    for (const auto& [strKey, spValue] : serverSettings.AsMap()) {
        if (m_setChangedSinceRequest.count(strKey) != 0)
            bHeldBack = true;
        else
            entries.emplace(strKey, spValue);
    }
    kept = CKtvVariant(std::move(entries));
    return bHeldBack;
}

void CKtvCommonDBUserSettingsTable::CancelPendingSave()
{
    // Letting go of the handle is what cancels the call. It happens after the unlock, as this
    // variable was declared first.
    std::shared_ptr<libzarn::IAnimateable> spCancelled;
    std::lock_guard<std::mutex> lock(m_mtxPending);
    spCancelled = std::move(m_spPendingSave);
}

void CKtvCommonDBUserSettingsTable::ActivateDelayedSave()
{
    const CKtvLifeToken::Weak life = m_life.GetWeak();
    std::shared_ptr<libzarn::IAnimateable> spCall = CKtvPokerDBScheduler::DelayCall(
        [this, life](const CKtvVariant&) {
            life.RunIfAlive([&] {
                {
                    // The scope ends before Save, which writes the file and may start an upload.
                    // Save is virtual, so a derived table's override is the one that runs here.
                    std::lock_guard<std::mutex> lock(m_mtxPending);
                    m_spPendingSave.reset();
                }
                Save();
            });
        },
        SAVE_DELAY_MS);
    if (!spCall) {
        // No juggler takes the delay (no root window yet, or none any more): saved at once instead.
        Save();
        return;
    }
    std::shared_ptr<libzarn::IAnimateable> spReplaced;
    std::lock_guard<std::mutex> lock(m_mtxPending);
    // Replacing the handle cancels the earlier call: one save after the last change of a burst.
    spReplaced = std::exchange(m_spPendingSave, std::move(spCall));
}

bool CKtvCommonDBUserSettingsTable::HasPendingSave()
{
    std::lock_guard<std::mutex> lock(m_mtxPending);
    return m_spPendingSave != nullptr;
}

// The two halves are independent: with an empty path no file is written, yet an upload can still
// go out. The upload body is the credentials with the whole map added under "settings", not just
// the changed keys.
void CKtvCommonDBUserSettingsTable::Save(const CKtvVariant&)
{
    if (!m_store.GetPath().empty()) {
        m_store.Save();
        ++m_nSaves;
    }
    // Uploads only once the server's copy was read: before that, local defaults would overwrite it.
    if (!m_bSyncEnabled.load() || !m_bSynced.load())
        return;
    CKtvObject body;
    {
        ServerLock lock(m_mtxServer);
        // Copied so that the snapshot, the JSON text and Post run without m_mtxServer; Post locks
        // it again, and a std::mutex must not be locked twice by one thread.
        body = m_credentials;
    }
    body.SetParameter("settings", m_store.Snapshot());
    std::shared_ptr<CKtvHttpListener2> spListener = Post("/setsettings", KtvJsonStringify(body, false));
    if (!spListener)
        return;
    ++m_nUploads;
    std::shared_ptr<CKtvHttpListener2> spReplaced;
    ServerLock lock(m_mtxServer);
    // From here on an older upload's outcome no longer matches m_spUpload and is ignored by the
    // two handlers.
    spReplaced = std::exchange(m_spUpload, std::move(spListener));
}

// Starts a POST to the base address plus pszPath and returns the listener, or null when nothing
// was started. The caller stores it in m_spDownload or m_spUpload, and the handlers later compare
// against that pointer to tell which request ended. Must be called without m_mtxServer held.
std::shared_ptr<CKtvHttpListener2> CKtvCommonDBUserSettingsTable::Post(const char* pszPath,
                                                                       const TKtvString<char>& strBody)
{
    TKtvString<char> strBase;
    {
        ServerLock lock(m_mtxServer);
        strBase = m_strBase;
    }
    // The platform token never travels in the clear.
    if (!IsHttps(strBase))
        return nullptr;
    void* pService = nullptr;
    if (!CKtvPokerLibApplicationFactory::QueryKtvPokerLibService(IHttpListenerPoolService::IID, &pService) || !pService)
        return nullptr;
    std::shared_ptr<CKtvHttpListener2> spListener = static_cast<IHttpListenerPoolService*>(pService)->GetHttpListener();
    if (!spListener)
        return nullptr;
    const CKtvLifeToken::Weak life = m_life.GetWeak();
    // The callbacks are set before HttpPost, since the outcome may arrive on another thread as
    // soon as the request is started.
    spListener->SetHttpRequestCompleteCallback([this, life](CKtvHttpListener2* pListener, int nHttpCode) {
        life.RunIfAlive([&] { OnHttpOperationCompleted(pListener, nHttpCode); });
    });
    spListener->SetHttpRequestErrorCallback([this, life](CKtvHttpListener2* pListener, int nTransfer, int nHttpCode) {
        life.RunIfAlive([&] { OnHttpOperationError(pListener, nTransfer, nHttpCode); });
    });
    spListener->SetFailOnError(false);
    const std::vector<TKtvString<char>> vecHeaders = {"Content-Type: application/json"};
    if (!spListener->HttpPost(strBase + pszPath, strBody, &vecHeaders))
        return nullptr;
    return spListener;
}

bool CKtvCommonDBUserSettingsTable::ResetCredentials()
{
    // Cleared first, so a Save that begins from now on writes only the file until a download with
    // the new credentials succeeds.
    m_bSynced.store(false);
    {
        ServerLock lock(m_mtxServer);
        m_credentials = CKtvObject();
    }
    IKtvPokerTokenData* pToken = m_pOwner ? QueryAppDBTable<IKtvPokerTokenData>(*m_pOwner) : nullptr;
    if (!pToken)
        return false;
    // Both values are read before taking the lock, and stored only when neither is empty; on
    // failure the credentials stay the empty object set above.
    const TKtvString<char> strPlayer = pToken->GetPlayerID();
    const TKtvString<char> strToken = pToken->GetPassword();
    if (strPlayer.empty() || strToken.empty())
        return false;
    ServerLock lock(m_mtxServer);
    m_credentials.SetParameter("playerid", strPlayer);
    m_credentials.SetParameter("ketratoken", strToken);
    return true;
}

bool CKtvCommonDBUserSettingsTable::InitializeWithPokerToken()
{
    // Sync stays off until the credentials and an https base are both in place, so each early
    // return below leaves the table working from the local file alone.
    m_bSyncEnabled.store(false);
    if (!ResetCredentials())
        return false;
    IKtvCommonDBAppConfigTable* pConfig = m_pOwner ? QueryAppDBTable<IKtvCommonDBAppConfigTable>(*m_pOwner) : nullptr;
    CKtvVariant address;
    if (!pConfig || !pConfig->GetValue("gettoken", address) || !dbread::IsScalar(&address))
        return false;
    TKtvString<char> strBase = dbread::String(&address);
    // Cuts from the first "/gettoken" to the end, query included: a path "/api/gettoken?v=1"
    // becomes "/api", to which Post appends "/getsettings" or "/setsettings". An address without
    // that part is kept whole.
    if (const size_t nAt = strBase.find("/gettoken"); nAt != TKtvString<char>::npos)
        strBase.erase(nAt);
    if (!IsHttps(strBase)) {
        std::fprintf(stderr, "Settings service address is not https; settings stay on this computer\n");
        return false;
    }
    {
        ServerLock lock(m_mtxServer);
        m_strBase = strBase;
    }
    m_bSyncEnabled.store(true);
    return RequestFromServer();
}

bool CKtvCommonDBUserSettingsTable::RequestFromServer()
{
    if (!m_bSyncEnabled.load())
        return false;
    CKtvObject credentials;
    {
        ServerLock lock(m_mtxServer);
        credentials = m_credentials;
    }
    {
        // What changes from here on is newer than the copy this request brings.
        std::lock_guard<std::mutex> lock(m_mtxLocalChanges);
        m_setChangedSinceRequest.clear();
    }
    std::shared_ptr<CKtvHttpListener2> spListener = Post("/getsettings", KtvJsonStringify(credentials, false));
    if (!spListener)
        return false;
    std::shared_ptr<CKtvHttpListener2> spReplaced;
    ServerLock lock(m_mtxServer);
    // With two requests in quick succession only the second is current: the first listener no
    // longer matches m_spDownload, so its answer is dropped.
    spReplaced = std::exchange(m_spDownload, std::move(spListener));
    return true;
}

// Acts on two statuses: "error" renews the credentials if the code is INVALID_TOKEN, and "ok" with
// a "settings" entry is applied; anything else changes nothing. Must be called without the table's
// locks held, as it takes them itself and runs listeners.
void CKtvCommonDBUserSettingsTable::ApplyServerAnswer(const TKtvString<char>& strBody)
{
    CKtvVariant answer;
    dbread::ParseJsonText(strBody, answer);
    const TKtvString<char> strStatus = dbread::String(dbread::Find(answer, "status"));
    if (strStatus == "error") {
        if (dbread::String(dbread::Find(answer, "errorcode")) == "INVALID_TOKEN")
            ResetCredentials();
        return;
    }
    const CKtvVariant* pSettings = strStatus == "ok" ? dbread::Find(answer, "settings") : nullptr;
    if (!pSettings)
        return;
    // A "settings" entry that is not a map merges and announces nothing, but still marks the table
    // as synced, so the next Save uploads the local map.
    const bool bMap = dbread::IsMap(pSettings);
    bool bLocalNewer = false;
    if (bMap) {
        // A change made here while the answer was on its way is newer than the server's copy: it stays, and goes
        // up with the next save.
        CKtvVariant kept;
        bLocalNewer = WithoutLocalChanges(*pSettings, kept);
        // Merged straight into the store rather than through UpdateSettings, which would note the
        // server's own values as local changes.
        m_store.Merge(kept);
        if (!m_store.GetPath().empty()) {
            m_store.Save();
            ++m_nSaves;
        }
    }
    // The zone is read as a name: a value of another kind is not one.
    CKtvVariant zone;
    if (!m_store.Get("timeZone", zone) || zone.GetType() == CKtvVariant::Type::STRING)
        CDateTimeUtil::UpdateTimeZoneDataBySettings(false);
    // exchange returns the old flag, so the hook runs on the change from false to true and not
    // again until ResetCredentials clears it. The flag is already true when the hook and the
    // listeners run, so a save they cause can upload.
    if (!m_bSynced.exchange(true))
        OnServerSettingsSyncedFirstTimeNotify();
    if (bMap)
        Announce(m_store.Snapshot());
    // Comes after m_bSynced is set: when no juggler takes the delay, the save runs inside this
    // call and would otherwise skip the upload.
    if (bLocalNewer)
        ActivateDelayedSave();
}

void CKtvCommonDBUserSettingsTable::OnHttpOperationCompleted(CKtvHttpListener2* pListener, int nHttpCode)
{
    // Takes over the table's reference, which keeps the listener alive while its response is read
    // below, after the lock is released. The answer has to be applied outside the lock because
    // ResetCredentials and Save lock m_mtxServer again.
    std::shared_ptr<CKtvHttpListener2> spDone;
    bool bDownload = false;
    {
        ServerLock lock(m_mtxServer);
        if (pListener && pListener == m_spDownload.get()) {
            spDone = std::move(m_spDownload);
            bDownload = true;
        } else if (pListener && pListener == m_spUpload.get()) {
            spDone = std::move(m_spUpload);
        } else {
            return;
        }
    }
    // A finished upload, or a download with a status other than 200, only gives up its handle; the
    // settings and the synced flag stay as they were.
    if (!bDownload || nHttpCode != 200)
        return;
    const std::vector<unsigned char>& body = pListener->GetResponseData();
    ApplyServerAnswer(TKtvString<char>(body.begin(), body.end()));
}

// A failed request is forgotten, not repeated: the matching handle is emptied and local settings
// stay in use. A later RequestFromServer or Save starts a new one.
void CKtvCommonDBUserSettingsTable::OnHttpOperationError(CKtvHttpListener2* pListener, int, int)
{
    std::shared_ptr<CKtvHttpListener2> spDone;
    ServerLock lock(m_mtxServer);
    if (pListener && pListener == m_spDownload.get())
        spDone = std::move(m_spDownload);
    else if (pListener && pListener == m_spUpload.get())
        spDone = std::move(m_spUpload);
}

} // namespace ktvpokerlib
