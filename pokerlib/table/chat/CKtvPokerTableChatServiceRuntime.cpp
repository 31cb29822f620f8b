// The chat service at run time: start and stop, the availability setting, emote requests and their allowance, the
// refill call, mute, the recent list, the service textures and the routing of incoming emotes.

#include <algorithm>
#include <climits>

#include "framework/animation/IAnimateable.h"
#include "framework/app/CBoss.h"
#include "framework/assets/CAssetsManager.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/stage/IStage.h"
#include "framework/window/IWindow.h"
#include "framework/window/IWindowsManager.h"
#include "pokerlib/app/PokerLibMessageIds.h"
#include "pokerlib/connection/PokerApiRequests.h"
#include "pokerlib/db/CKtvPokerDBScheduler.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/tables/settings/IKtvCommonDBUserSettingsTable.h"
#include "pokerlib/services/cachedfiles/CCachedAssetsLoadingHelper.h"
#include "pokerlib/table/IKtvPokerTablesManager.h"
#include "pokerlib/table/chat/CKtvPokerTableChatService.h"
#include "pokerlib/utils/CDateTimeUtil.h"

namespace ktvpokerlib {

namespace {

using Str = TKtvString<char>;
using Type = CKtvVariant::Type;

// Longest wait of the refill call; a later expiry is waited for in steps of this.
constexpr uint64_t kMaxRefillWaitSeconds = 86400;

// Drops the message when there is no CBoss instance, so the callers need no check of their own.
void Broadcast(int nId, const CKtvVariant& payload)
{
    if (libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance())
        pBoss->BroadcastFrameworkMessage(nId, payload);
}

// Yields null as soon as one link of the chain is absent. StartService then keeps the stage it
// already had.
libzarn::IStage* RootStage()
{
    libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
    libzarn::IWindowsManager* pWindows = pBoss ? pBoss->GetWindowsManager() : nullptr;
    libzarn::IWindow* pRoot = pWindows ? pWindows->GetRootWindow() : nullptr;
    return pRoot ? pRoot->GetPrimaryStage() : nullptr;
}

// A settings switch: a bool, or a number read as one; absent for any other kind.
bool ReadSwitch(const CKtvVariant* pValue, bool& bOut)
{
    // On a false return bOut is left as it was, so a caller can preset its default.
    if (!pValue || (pValue->GetType() != Type::BOOL && !dbread::IsNumber(pValue)))
        return false;
    bOut = dbread::Bool(pValue);
    return true;
}

// Stricter than ReadSwitch: a number 1 does not count as true here, and neither does a missing
// key.
bool IsTrue(const CKtvVariant& record, const char* pszKey)
{
    const CKtvVariant* pValue = dbread::Find(record, pszKey);
    return pValue && pValue->GetType() == Type::BOOL && pValue->AsBool();
}

// The transaction id of the loader when it tells one; -1 (matching no transaction) while it does not.
template <typename TLoader>
int64_t LoaderTransactionId(const TLoader& loader)
{
    // Decided at compile time for each loader type, so a loader without GetTransactionId still
    // compiles and simply yields -1.
    if constexpr (requires { loader.GetTransactionId(); })
        return static_cast<int64_t>(loader.GetTransactionId());
    else
        return -1;
}

} // namespace

uint64_t CKtvPokerTableChatService::Now()
{
    // A zero or negative timestamp becomes 0. The callers work with unsigned seconds, and a
    // negative value cast directly would turn into a huge time that expires every pending request.
    const int64_t llNow = CDateTimeUtil::GetTimestamp();
    return llNow > 0 ? static_cast<uint64_t>(llNow) : 0;
}

// Reads the stored settings before it sets m_bStarted, and loads textures only once the
// availability is known. False means the service was not initialized; the root stage found is
// remembered even then.
bool CKtvPokerTableChatService::StartService()
{
    // The window's stages lock is taken before a stage's lock elsewhere, and that before the services: the root
    // stage is found before this service's lock, never under it.
    libzarn::IStage* pRoot = RootStage();
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (pRoot)
        m_pRootStage = pRoot;
    if (!m_bInitialized)
        return false;
    if (m_spUserSettings) {
        CKtvVariant value;
        bool bAvailable = true;
        // Without a usable stored value m_bFeatureAvailable keeps its present value.
        if (m_spUserSettings->GetValue(m_strAvailabilityKey, value) && ReadSwitch(&value, bAvailable))
            m_bFeatureAvailable = bAvailable;
        CKtvVariant ids;
        // The saved ids are turned back into a list only when there is a recent group and at least
        // one id, so an empty setting does not replace an existing list.
        if (m_pRecentGroup && m_spUserSettings->GetValue(m_strRecentListKey, ids) && dbread::VectorSize(&ids) > 0)
            m_mapGroupLists[m_pRecentGroup->nId] = BuildListFromIds(ids);
    }
    if (m_bFeatureAvailable)
        CheckAndLoadServiceRelatedTextures();
    m_bStarted = true;
    return true;
}

// Drops what belongs to one run: the pending call, the table records with their mutes and
// allowances, and the recent list, which StartService reads again from the settings. A second stop
// returns false and changes nothing.
bool CKtvPokerTableChatService::StopService()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (!m_bStarted)
        return false;
    // OnUpdateCall also looks at m_bStarted, so a call that still arrives after the stop plans
    // nothing new.
    m_spUpdateCall.reset();
    m_ullUpdateCallTime = 0;
    m_mapTables.clear();
    if (m_pRecentGroup)
        m_mapGroupLists[m_pRecentGroup->nId].clear();
    // The group's textures are removed only if the feature is switched off at this moment;
    // otherwise they stay loaded for the next start. The test has to come before the flag is set
    // back to true below.
    if (!m_bFeatureAvailable && !m_strAssetsManagerGroupName.empty()) {
        libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
        if (libzarn::CAssetsManager* pAssets = pBoss ? pBoss->GetSharedAssetsManager() : nullptr)
            pAssets->RemoveGroupResources(m_strAssetsManagerGroupName, true);
    }
    m_bStarted = false;
    // Back to the default, so that a next start without a stored setting finds the feature on.
    // IsFeatureAvailable still answers false meanwhile, because it asks for m_bStarted too.
    m_bFeatureAvailable = true;
    return true;
}

bool CKtvPokerTableChatService::IsStarted()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return m_bStarted;
}

bool CKtvPokerTableChatService::IsFeatureAvailable()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return m_bStarted && m_bFeatureAvailable;
}

bool CKtvPokerTableChatService::HasAssetsLoader()
{
    // True from the start of a texture load until OnAssetsLoadEnded accepts its end.
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return m_spAssetsLoader != nullptr;
}

uint64_t CKtvPokerTableChatService::GetPendingUpdateCallTime()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    // The stored time counts only while a call is held; without one the answer is 0.
    return m_spUpdateCall ? m_ullUpdateCallTime : 0;
}

int CKtvPokerTableChatService::OnMessage(libzarn::IDisplayObject* pSender, int nId, const CKtvVariant& data)
{
    // These two notices come with a sender, so they are handled before the test below, which turns
    // away messages that have one.
    if (nId == CCachedAssetsLoadingHelper::ZRM_KTVPOKERLIB_CACHED_ASSETS_LOADING_DONE ||
        nId == CCachedAssetsLoadingHelper::ZRM_KTVPOKERLIB_CACHED_ASSETS_LOAD_CANCELED)
        return OnAssetsLoadEnded(pSender, nId, data);
    if (pSender || !IsStarted())
        return -1;
    switch (nId) {
    case ZRM_KTVPOKERLIB_XMPP_MESSAGE_RECEIVED:
        // The handler's result is not passed on: the message is answered with -1 even when it was
        // an emote.
        OnMessageXmppMessageHandler(data);
        return -1;
    case ZRM_ASSETS_LOAD_COMPLETED:
    case ZRM_ASSETS_LOAD_CANCELED:
        return OnAssetsLoadEnded(pSender, nId, data);
    case ZRM_KTVPOKERLIB_GLOBAL_USER_SETTINGS_UPDATED:
        OnSettingsUpdated(data);
        return -1;
    case ZRM_KTVPOKERLIB_TABLE_LEFT:
    case ZRM_KTVPOKERLIB_TABLE_MODULE_DESTROYED:
        ForgetTable(data);
        return -1;
    default:
        return -1;
    }
}

// Releases the loader when the notice belongs to it. Returns 0 only in that case; a notice about
// another load gets -1 and leaves the loader alone.
int CKtvPokerTableChatService::OnAssetsLoadEnded(libzarn::IDisplayObject* pSender, int nId, const CKtvVariant& data)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (!m_bStarted || !m_spAssetsLoader)
        return -1;
    if (nId == ZRM_ASSETS_LOAD_COMPLETED || nId == ZRM_ASSETS_LOAD_CANCELED) {
        const int64_t llTransaction = LoaderTransactionId(*m_spAssetsLoader);
        // These messages report the end of any load, so the transaction number must match. A
        // loader that tells no number gives -1 and never matches here; its end is recognized by
        // the branch below.
        if (llTransaction <= 0 || !dbread::IsNumber(&data) || dbread::Int64(&data) != llTransaction)
            return -1;
    } else {
        // The loader's own end notice, posted to the stage it was given.
        if (!pSender || !m_pLoaderStage || m_spAssetsLoader->IsLoadingInProgress() ||
            (pSender != m_pLoaderStage && pSender->GetStage() != m_pLoaderStage))
            return -1;
    }
    // CheckAndLoadServiceRelatedTextures returns early while a loader is held, so a later load can
    // start only after this reset.
    m_spAssetsLoader.reset();
    return 0;
}

void CKtvPokerTableChatService::OnSettingsUpdated(const CKtvVariant& changes)
{
    std::unique_lock<std::recursive_mutex> lock(m_mutex);
    bool bAvailable = m_bFeatureAvailable;
    // Acts only on a real change of the switch, so a settings update that repeats the current
    // value causes neither a broadcast nor a load.
    if (ReadSwitch(dbread::Find(changes, m_strAvailabilityKey.c_str()), bAvailable) &&
        bAvailable != m_bFeatureAvailable) {
        m_bFeatureAvailable = bAvailable;
        Broadcast(ZRM_KTVPOKERLIB_TABLE_CHAT_STATE_CHANGED, CKtvVariant(bAvailable));
        if (bAvailable)
            CheckAndLoadServiceRelatedTextures();
    }
    const CKtvVariant* pIds = dbread::Find(changes, m_strRecentListKey.c_str());
    if (m_pRecentGroup && dbread::VectorSize(pIds) > 0) {
        AssetList& vecRecent = m_mapGroupLists[m_pRecentGroup->nId];
        // Saved ids fill an empty list only. A list that already has entries is newer than or
        // equal to what UpdateRecentGroupList saved, and must not be replaced by it.
        if (vecRecent.empty())
            vecRecent = BuildListFromIds(*pIds);
    }
}

void CKtvPokerTableChatService::ForgetTable(const CKtvVariant& data)
{
    // The table is named either by the payload itself, as a string, or by its "instance" entry.
    // Anything else counts as an empty name and is ignored.
    const CKtvVariant* pInstance = data.GetType() == Type::STRING ? &data : dbread::Find(data, "instance");
    const Str strInstance = pInstance && pInstance->GetType() == Type::STRING ? pInstance->AsString() : Str();
    if (strInstance.empty())
        return;
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    // The mute flag and the counted requests go together, so the same instance name would start
    // afresh with an unmuted table and a full allowance.
    m_mapTables.erase(strInstance);
}

bool CKtvPokerTableChatService::IsMutedOnTable(const TKtvString<char>& strInstance)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (!m_bStarted || !m_bFeatureAvailable || strInstance.empty())
        return true;
    const auto it = m_mapTables.find(strInstance);
    // A table without a record is not muted; records appear with the first mute or the first
    // request.
    return it != m_mapTables.end() && it->second.bMuted;
}

// Broadcasts only when the state really changes. The inner block ends the lock taken here before
// the broadcast goes out.
void CKtvPokerTableChatService::SetMuteStateOnTable(const TKtvString<char>& strInstance, bool bMute)
{
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        if (!m_bStarted || !m_bFeatureAvailable || strInstance.empty())
            return;
        auto it = m_mapTables.find(strInstance);
        if (it != m_mapTables.end()) {
            if (it->second.bMuted == bMute)
                return;
            it->second.bMuted = bMute;
        } else {
            // Unmuting a table without a record changes nothing, since IsMutedOnTable already
            // reports it as unmuted.
            if (!bMute)
                return;
            m_mapTables[strInstance].bMuted = true;
        }
    }
    CKtvVariant payload;
    payload.AddToMap("instance", strInstance);
    payload.AddToMap("mute", bMute);
    Broadcast(ZRM_KTVPOKERLIB_TABLE_CHAT_MUTE_CHANGED, payload);
}

// Relies on the queue being in ascending order, which RequestForEmotion keeps by adding each
// expiry after the last one. It can therefore stop at the first entry still in the future. With
// expiries 130 and 160 and a time of 130, the first is removed and 1 is returned: an expiry equal
// to the present second has passed.
size_t CKtvPokerTableChatService::PurgeExpired(__STableRecord__& record, uint64_t ullNow)
{
    size_t nRemoved = 0;
    while (!record.dequePendingExpiries.empty() && record.dequePendingExpiries.front() <= ullNow) {
        record.dequePendingExpiries.pop_front();
        ++nRemoved;
    }
    return nRemoved;
}

// Finds the table's record, drops its expired requests and announces the new count if any were
// dropped. Call it with m_mutex held and use the result only under that lock, because it points
// into m_mapTables. Null means the table has no record yet.
CKtvPokerTableChatService::__STableRecord__* CKtvPokerTableChatService::FindPurged(
    const TKtvString<char>& strInstance)
{
    const auto it = m_mapTables.find(strInstance);
    if (it == m_mapTables.end())
        return nullptr;
    if (PurgeExpired(it->second, Now()) > 0)
        BroadcastMessageAvailableEmotionsPerRequestChanged(
            strInstance, static_cast<int32_t>(it->second.dequePendingExpiries.size()));
    return &it->second;
}

std::pair<int32_t, int32_t> CKtvPokerTableChatService::GetAvailableEmotionsForRequest(
    const TKtvString<char>& strInstance)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    const __STableRecord__* pRecord = FindPurged(strInstance);
    // A table without a record has used nothing, so it reports 0 with the usual maximum.
    return {pRecord ? static_cast<int32_t>(pRecord->dequePendingExpiries.size()) : 0, m_nMaxItemsToRequest};
}

uint64_t CKtvPokerTableChatService::GetNextEmotionRequestAvailabilityTime(const TKtvString<char>& strInstance)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    const __STableRecord__* pRecord = FindPurged(strInstance);
    // The front of the queue is the earliest expiry, and after the purge it lies in the future.
    return pRecord && !pRecord->dequePendingExpiries.empty() ? pRecord->dequePendingExpiries.front() : 0;
}

// Checks the request, sends it, and only then books it against the table's allowance. Asset 0
// skips the limit and the waiting time, but a muted table refuses it as well.
bool CKtvPokerTableChatService::RequestForEmotion(uint64_t uTableId, const TKtvString<char>& strInstance,
                                                  const TKtvString<char>& strTableJID, int32_t nAssetId)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (!m_bStarted || !m_bFeatureAvailable || uTableId == 0 || nAssetId < 0 || strInstance.empty() ||
        strTableJID.empty())
        return false;
    // For asset 0 the iterator stays at the end. It is dereferenced only in the last steps, which
    // asset 0 never reaches.
    const auto itAsset = nAssetId > 0 ? m_mapAssets.find(nAssetId) : m_mapAssets.end();
    if (nAssetId > 0 && itAsset == m_mapAssets.end())
        return false;
    const uint64_t ullNow = Now();
    // The new expiry is counted from now if nothing is pending, otherwise from the last pending
    // expiry.
    uint64_t ullBase = ullNow;
    size_t nCount = 0;
    __STableRecord__* pRecord = FindPurged(strInstance);
    if (!pRecord) {
        pRecord = &m_mapTables[strInstance];
    } else {
        if (pRecord->bMuted)
            return false;
        nCount = pRecord->dequePendingExpiries.size();
        if (nAssetId > 0 && nCount >= static_cast<size_t>(m_nMaxItemsToRequest))
            return false;
        if (nAssetId > 0 && nCount > 0) {
            // More than the visibility time must have passed since the last counted emote. With a
            // time of 5 seconds and a request at 100, second 105 is still refused and 106 is
            // accepted.
            if (ullNow <= pRecord->ullLastRequestTime + static_cast<uint64_t>(m_nItemVisibilityTime))
                return false;
            // Expiries are chained, so places come back one at a time. With an interval of 30,
            // requests at 100 and 110 expire at 130 and 160, not at 130 and 140.
            ullBase = pRecord->dequePendingExpiries.back();
        }
    }
    const bool bSent = pokerapi::Emote(uTableId, strInstance, strTableJID, nAssetId, m_nItemVisibilityTime);
    // A failed send costs no allowance, and an emote without an asset is done once it is sent.
    if (nAssetId == 0 || !bSent)
        return bSent;
    pRecord->dequePendingExpiries.push_back(ullBase + static_cast<uint64_t>(m_nIntervalForItemNextRequest));
    pRecord->ullLastRequestTime = ullNow;
    // Must follow the push, since the next call time is derived from the queues.
    SetupDelayCallForAvailableEmotionsUpdate();
    BroadcastMessageAvailableEmotionsPerRequestChanged(strInstance, static_cast<int32_t>(nCount + 1));
    UpdateRecentGroupList(&itAsset->second);
    return true;
}

// Purges every table and keeps a single delayed call for the earliest expiry among them. With no
// expiry left the pending call is dropped. Each table whose count fell is announced here, so the
// call itself needs no table name.
void CKtvPokerTableChatService::SetupDelayCallForAvailableEmotionsUpdate()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    const uint64_t ullNow = Now();
    uint64_t ullSmallest = 0;
    for (auto& [strInstance, record] : m_mapTables) {
        if (PurgeExpired(record, ullNow) > 0)
            BroadcastMessageAvailableEmotionsPerRequestChanged(
                strInstance, static_cast<int32_t>(record.dequePendingExpiries.size()));
        // Here 0 stands for "none found yet"; remaining expiries are greater than the present time
        // and so never 0.
        if (!record.dequePendingExpiries.empty() &&
            (ullSmallest == 0 || record.dequePendingExpiries.front() < ullSmallest))
            ullSmallest = record.dequePendingExpiries.front();
    }
    if (ullSmallest == 0) {
        m_spUpdateCall.reset();
        m_ullUpdateCallTime = 0;
        return;
    }
    // A call pending for the same or an earlier time serves this expiry too.
    if (m_spUpdateCall && m_ullUpdateCallTime <= ullSmallest)
        return;
    // The subtraction cannot wrap, because the purge with the same ullNow left only later
    // expiries. An expiry 100000 seconds away is first waited for 86400 seconds; OnUpdateCall then
    // plans the remaining 13600.
    const uint64_t ullWait = std::min(ullSmallest - ullNow, kMaxRefillWaitSeconds);
    // The callback holds only a weak token, so it does not reach into the service once its life
    // token is gone.
    CKtvLifeToken::Weak life = m_life.GetWeak();
    m_spUpdateCall = CKtvPokerDBScheduler::DelayCall(
        [this, life](const CKtvVariant&) { life.RunIfAlive([this] { OnUpdateCall(); }); },
        static_cast<long long>(ullWait * 1000));
    // Holds the time the call runs, which for a capped wait is earlier than the expiry. It stays 0
    // if no call was obtained.
    m_ullUpdateCallTime = m_spUpdateCall ? ullNow + ullWait : 0;
}

void CKtvPokerTableChatService::OnUpdateCall()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    // The finished call has to be forgotten first. Its time is not later than the remaining
    // expiries, so the planner would take it for one still pending and plan nothing.
    m_spUpdateCall.reset();
    m_ullUpdateCallTime = 0;
    if (m_bStarted)
        SetupDelayCallForAvailableEmotionsUpdate();
}

void CKtvPokerTableChatService::BroadcastMessageAvailableEmotionsPerRequestChanged(
    const TKtvString<char>& strInstance, int32_t nRequested)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    // Only the announcement is held back while the service is stopped or the feature is off; the
    // caller has already changed the count.
    if (!m_bStarted || !m_bFeatureAvailable || strInstance.empty())
        return;
    CKtvVariant payload;
    payload.AddToMap("instance", strInstance);
    payload.AddToMap("requested", nRequested);
    payload.AddToMap("max", m_nMaxItemsToRequest);
    Broadcast(ZRM_KTVPOKERLIB_TABLE_CHAT_AVAILABLE_EMOTIONS_CHANGED, payload);
}

// Moves the asset to the front of the recent list, shortens the list, announces it and saves the
// ids in their new order.
void CKtvPokerTableChatService::UpdateRecentGroupList(const SAssetRecord* pRecord)
{
    CKtvVariant saved;
    std::shared_ptr<IKtvCommonDBUserSettingsTable> spSettings;
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        if (!pRecord || !m_pRecentGroup)
            return;
        // Only the id of the passed record is used. The list stores pointers to the catalogue's
        // own records, so a caller may pass a copy.
        const auto itAsset = m_mapAssets.find(pRecord->nId);
        if (itAsset == m_mapAssets.end())
            return;
        SAssetRecord* pAsset = &itAsset->second;
        AssetList& vecRecent = m_mapGroupLists[m_pRecentGroup->nId];
        // An asset already at the front changes nothing, which spares the broadcast and the write.
        if (!vecRecent.empty() && vecRecent.front()->nId == pAsset->nId)
            return;
        vecRecent.insert(vecRecent.begin(), pAsset);
        // The search starts behind the new entry, or it would find that one. Using 3 with the list
        // 7, 3, 5 gives 3, 7, 3, 5 and then 3, 7, 5.
        const auto itOld = std::find_if(vecRecent.begin() + 1, vecRecent.end(),
                                        [pAsset](const SAssetRecord* p) { return p->nId == pAsset->nId; });
        if (itOld != vecRecent.end())
            vecRecent.erase(itOld);
        // Comes after the duplicate is removed, so that the duplicate does not push another asset
        // out of a full list.
        LimitAssetsListByMaxSize(*m_pRecentGroup, vecRecent);
        // Starts as an explicit empty vector, so the saved value has the vector kind that
        // StartService reads back.
        saved = CKtvVariant(CKtvVariant::VariantVector{});
        for (const SAssetRecord* p : vecRecent)
            saved.AddToVector(p->nId);
        spSettings = m_spUserSettings;
        Broadcast(ZRM_KTVPOKERLIB_TABLE_CHAT_RECENT_GROUP_UPDATED, CKtvVariant());
    }
    // Works on a copy of the shared pointer, so the settings table lives through the write even if
    // the member changes.
    if (spSettings)
        spSettings->SetValue(m_strRecentListKey, saved);
}

// Starts at most one load at a time, and none when the list's first texture is already present:
// that one stands for the whole list.
void CKtvPokerTableChatService::CheckAndLoadServiceRelatedTextures()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    const CKtvVariant* pFirst = m_pTextures ? dbread::At(*m_pTextures, 0) : nullptr;
    if (m_spAssetsLoader || !pFirst)
        return;
    const CKtvVariant* pId = dbread::Find(*pFirst, "id");
    if (!pId || pId->GetType() != Type::STRING)
        return;
    libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
    libzarn::CAssetsManager* pAssets = pBoss ? pBoss->GetSharedAssetsManager() : nullptr;
    // The id may name an atlas or a single texture, so both are looked up.
    if (pAssets && (pAssets->GetTextureAtlas(pId->AsString()) || pAssets->GetTexture(pId->AsString())))
        return;
    CCachedAssetsLoadingHelper::AssetList vecTextures;
    for (const auto& spRecord : m_pTextures->AsVector()) {
        if (!dbread::IsMap(spRecord.get()))
            continue;
        // The group is added to a copy, which leaves the records in m_pTextures as they were. A
        // record that names its own group keeps it.
        auto spCopy = std::make_shared<CKtvVariant>(*spRecord);
        // Loaded into the service's group, so that they can be removed together.
        if (!m_strAssetsManagerGroupName.empty() && !spCopy->KeyExists("group"))
            spCopy->AddToMap("group", m_strAssetsManagerGroupName);
        vecTextures.push_back(spCopy);
    }
    // Remembered because OnAssetsLoadEnded accepts the loader's end notice only from this stage or
    // from an object on it.
    m_pLoaderStage = m_pRootStage ? m_pRootStage : RootStage();
    m_spAssetsLoader = std::make_unique<CCachedAssetsLoadingHelper>(pAssets, m_pCachedFiles);
    m_spAssetsLoader->SetMessageOwnerObject(m_pLoaderStage);
    m_spAssetsLoader->SetTexturesList(vecTextures);
    m_spAssetsLoader->StartEnqueueAssetsByCachedFileService();
}

// Passes an incoming emote to its table. First it sorts out records that are not table chat
// emotes, then it drops those for muted tables.
int32_t CKtvPokerTableChatService::OnMessageXmppMessageHandler(const CKtvVariant& payload)
{
    const std::shared_ptr<CKtvVariant>& spRecord = payload.AsVariantPtr();
    // The chat flag must be a true bool, and a record also marked as a hand or promo game message
    // is left to others.
    if (!spRecord || IsTrue(*spRecord, "handMsg") || IsTrue(*spRecord, "promogameMsg") ||
        !IsTrue(*spRecord, "tableChatMsg"))
        return -1;
    const CKtvVariant* pData = dbread::Find(*spRecord, "data");
    const CKtvVariant* pTag = dbread::Find(*spRecord, "tag");
    if (!dbread::IsMap(pData) || !pTag || pTag->GetType() != Type::STRING || pTag->AsString() != "emote")
        return -1;
    const CKtvVariant* pPayLoad = dbread::Find(*pData, "payLoad");
    const CKtvVariant* pInstance = pPayLoad ? dbread::Find(*pPayLoad, "instance") : nullptr;
    if (!pInstance || pInstance->GetType() != Type::STRING)
        return -1;
    IKtvPokerTablesManager* pTables = nullptr;
    {
        // The lock covers only the state check and the copy of the manager pointer, so this method
        // does not hold it while the table handles the message.
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        if (!m_bStarted || !m_bFeatureAvailable)
            return -1;
        pTables = m_pTablesManager;
    }
    if (IsMutedOnTable(pInstance->AsString()))
        return 0;
    // The shared pointer keeps the table alive during the push. An emote for an unknown table is
    // dropped, yet still answered with 0.
    if (std::shared_ptr<IKtvPokerTable> spTable = pTables ? pTables->GetTable(pInstance->AsString()) : nullptr) {
        CKtvObject message;
        // The table receives a copy of the "data" map only, without the flags and the tag around
        // it.
        message.Copy(pData->AsMap());
        spTable->PushServerMessage(message);
    }
    return 0;
}

} // namespace ktvpokerlib
