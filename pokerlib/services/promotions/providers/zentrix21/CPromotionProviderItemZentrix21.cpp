/*
 * Turns incoming campaign messages into a queue of progress updates that are shown one after
 * another, and keeps the multiplier and attempt values that callers read between them. OnMessage
 * feeds the queue, StartNextLocked starts its front entry, and CompleteLocked ends that entry,
 * takes over its values and starts the next. One timer serves both waits: first for the table,
 * then for the display to finish. Methods ending in Locked expect m_mutexItem to be held and only
 * note what must be announced; their callers release the lock and then call FlushAnnouncements,
 * which broadcasts it.
 */
#include "pokerlib/services/promotions/providers/zentrix21/CPromotionProviderItemZentrix21.h"

#include <cstring>

#include "framework/app/FrameworkMessageIds.h"
#include "framework/stage/IStage.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/tables/promogames/IKtvPokerDBPromoGamesContainerTable.h"
#include "pokerlib/db/tables/promogames/IKtvTokensTiersPromoGameTable.h"
#include "pokerlib/services/cachedfiles/CCachedAssetsLoadingHelper.h"
#include "pokerlib/services/promotions/IPromotionsHelperService.h"
#include "pokerlib/services/promotions/PromotionsMessageIds.h"
#include "pokerlib/services/promotions/providers/CPromotionProviderTokensTiersPromoGames.h"
#include "pokerlib/services/promotions/providers/PromotionProviderLookups.h"
#include "pokerlib/table/IKtvPokerTablesManager.h"

namespace ktvpokerlib {

namespace {

// A value that is present but not a number counts as missing, so a text under "startFrom" gives
// the default instead of a conversion.
int32_t IntOr(const CKtvVariant& map, const char* pszKey, int32_t nDefault)
{
    const CKtvVariant* pValue = dbread::Find(map, pszKey);
    return dbread::IsNumber(pValue) ? dbread::Int(pValue, nDefault) : nDefault;
}

// (used, allowed) from an array of exactly two; (0, 0) for anything else.
std::pair<int32_t, int32_t> AttemptsOf(const CKtvVariant* pAttempts)
{
    // The size check comes first because both positions are read below: [1, 3] gives (1, 3), while
    // [1] or a missing array gives (0, 0), which IsActiveCollectingTokens reads as no attempts.
    if (dbread::VectorSize(pAttempts) != 2)
        return {0, 0};
    return {dbread::Int(dbread::At(*pAttempts, 0)), dbread::Int(dbread::At(*pAttempts, 1))};
}

// The definition holds seconds and the timer takes milliseconds: 2.5 becomes 2500. Exactly 86400,
// one day, is already out of range and yields the default, as does NaN, because both comparisons
// must hold.
int64_t TimeoutMs(const CKtvVariant& providerItem, const char* pszKey, int64_t llDefault)
{
    const CKtvVariant* pValue = dbread::Find(providerItem, pszKey);
    if (!dbread::IsNumber(pValue))
        return llDefault;
    const double dSeconds = dbread::Double(pValue);
    // A time-out must end the wait: none, negative or absurd values keep the default.
    return dSeconds > 0 && dSeconds < 86400 ? static_cast<int64_t>(dSeconds * 1000) : llDefault;
}

} // namespace

CPromotionProviderItemZentrix21::CPromotionProviderItemZentrix21(CPromotionProviderTokensTiersPromoGames* pProvider)
    : CTokensTiersPromoGameProviderItem(pProvider)
{
}

CPromotionProviderItemZentrix21::~CPromotionProviderItemZentrix21()
{
    // First: a time-out running on the juggler's thread finishes before any field goes.
    m_updateTimer.Cancel(true);
    std::lock_guard lock(m_mutexItem);
    m_upAssetsHelper.reset();
}

void CPromotionProviderItemZentrix21::Retire()
{
    m_updateTimer.Cancel();
    std::lock_guard lock(m_mutexItem);
    // Set under the lock so that a timer call or campaign message that gets the lock later sees it
    // and returns without touching the emptied queue. Clearing the pending fields also drops
    // announcements noted but not yet sent.
    m_bRetired = true;
    m_mapProgressUpdates.clear();
    m_setReadyTables.clear();
    m_upAssetsHelper.reset();
    m_nPendingValuesChanged = 0;
    m_vecPendingStarts.clear();
    m_bPendingActiveStatus = false;
}

bool CPromotionProviderItemZentrix21::QueryInterface(const char* pszIID, void** ppOut)
{
    // The cast matters because the class has two bases: a void pointer carries no type, so it has
    // to hold the address of the requested interface's part of the object. Other ids go to the
    // base class.
    if (pszIID && ppOut && std::strcmp(pszIID, IPromotionProviderItemZentrix21::IID) == 0) {
        *ppOut = static_cast<IPromotionProviderItemZentrix21*>(this);
        return true;
    }
    return CTokensTiersPromoGameProviderItem::QueryInterface(pszIID, ppOut);
}

bool CPromotionProviderItemZentrix21::Initialize(const TKtvString<char>& strGameId,
                                                 const std::vector<std::shared_ptr<CKtvVariant>>& vecDefs)
{
    if (!CTokensTiersPromoGameProviderItem::Initialize(strGameId, vecDefs))
        return false;
    m_pTablesManager = promolookup::Service<IKtvPokerTablesManager>(IKtvPokerTablesManager::IID);
    bool bLoad = false;
    {
        std::lock_guard lock(m_mutexItem);
        // The item's own definition data (not the provider's fallback); written only here.
        const CKtvVariant* pCustom = CTokensTiersPromoGameProviderItem::GetPromotionProviderItemCustomDefData();
        const CKtvVariant* pProviderItem = pCustom ? dbread::Find(*pCustom, "providerItem") : nullptr;
        // The same pointer as the provider's data means the item has no definition of its own. In
        // that case no textures are taken and the default time-outs stay.
        if (pCustom != (Provider() ? Provider()->GetProviderCustomDefData() : nullptr) && dbread::IsMap(pProviderItem)) {
            const CKtvVariant* pAssets = dbread::Find(*pProviderItem, "assets");
            const CKtvVariant* pTextures = pAssets ? dbread::Find(*pAssets, "textures") : nullptr;
            if (dbread::IsVector(pTextures)) {
                // Only the address is kept, so the definition data has to outlive its use in
                // LoadPromotionAssets. The vector check above is what allows that method to call
                // AsVector without testing the type again.
                m_pTexturesList = pTextures;
                const CKtvVariant* pFiles = dbread::Find(*pAssets, "sharedMemoryFiles");
                m_pSharedMemoryFilesList = dbread::IsVector(pFiles) ? pFiles : nullptr;
                bLoad = true;
            }
            TakeTimeouts(*pProviderItem);
        }
    }
    if (bLoad)
        LoadPromotionAssets();
    {
        std::lock_guard lock(m_mutexItem);
        CacheDBTableDataLocked();
        // Counted even when no campaign table was found, so a successful initialization is
        // followed by an update broadcast in either case.
        ++m_nPendingValuesChanged;
    }
    FlushAnnouncements();
    return true;
}

void CPromotionProviderItemZentrix21::TakeTimeouts(const CKtvVariant& providerItem)
{
    m_llProgressTimeoutMs = TimeoutMs(providerItem, "progressUpdateRequestTimeout", DEFAULT_PROGRESS_TIMEOUT_MS);
    m_llWinTokenTimeoutMs =
        TimeoutMs(providerItem, "progressUpdateWinTokenRequestTimeout", DEFAULT_WIN_TOKEN_TIMEOUT_MS);
    m_llStartGuardTimeoutMs = TimeoutMs(providerItem, "progressUpdateStartGuardTimeout", DEFAULT_START_GUARD_TIMEOUT_MS);
}

int CPromotionProviderItemZentrix21::OnMessage(libzarn::IDisplayObject* pSender, int nId, const CKtvVariant& data)
{
    if (pSender) {
        std::unique_lock lock(m_mutexItem);
        // The message carries the helper's address, which must match the helper held now; a late
        // message from one already destroyed is ignored. The sender must be the stage given to
        // that helper or an object on it.
        if (!m_upAssetsHelper || nId != CCachedAssetsLoadingHelper::ZRM_KTVPOKERLIB_CACHED_ASSETS_LOADING_DONE ||
            data.GetType() != CKtvVariant::Type::VOID_P || data.AsVoidP() != static_cast<void*>(m_upAssetsHelper.get()) ||
            (pSender != m_pAssetsStage && pSender->GetStage() != m_pAssetsStage))
            return -1;
        // Released first because the handler ends in FlushAnnouncements, which must be entered
        // without the item lock.
        lock.unlock();
        OnAssetsLoadedHandler(false);
        return 0;
    }
    switch (nId) {
    case libzarn::ZRM_ASSETS_LOAD_COMPLETED:
    case libzarn::ZRM_ASSETS_LOAD_CANCELED: {
        std::unique_lock lock(m_mutexItem);
        // These messages arrive for other loads too, so the transaction id has to match. An id of
        // zero or less is rejected up front, otherwise a message carrying 0 could match a helper
        // that has no transaction yet.
        if (m_upAssetsHelper && m_upAssetsHelper->GetTransactionId() > 0 && dbread::IsNumber(&data) &&
            dbread::Int64(&data) == m_upAssetsHelper->GetTransactionId()) {
            m_upAssetsHelper->ConfirmLoadingTransactionCompletion();
            lock.unlock();
            OnAssetsLoadedHandler(nId == libzarn::ZRM_ASSETS_LOAD_CANCELED);
        }
        return -1;
    }
    case IKtvPokerDBPromoGamesContainerTable::ZRM_KTVPOKERLIB_PROMO_GAMES_LIST_UPDATED: {
        const TKtvString<char> strGameId = GameId();
        bool bNamed = false;
        for (size_t i = 0; i < dbread::VectorSize(&data) && !bNamed; ++i)
            bNamed = dbread::String(dbread::At(data, i)) == strGameId;
        if (!bNamed)
            return -1;
        {
            std::lock_guard lock(m_mutexItem);
            // While updates are queued they carry newer values than the table's.
            if (!m_mapProgressUpdates.empty())
                return -1;
            // A refresh skipped by the check above is made up for in CompleteLocked, which reads
            // the table again once the last queued update has ended.
            CacheDBTableDataLocked();
            ++m_nPendingValuesChanged;
        }
        FlushAnnouncements();
        // A load that was cancelled is tried again with the campaign's next change.
        LoadPromotionAssets();
        return -1;
    }
    case ZRM_KTVPOKERLIB_XMPP_MESSAGE_RECEIVED:
        OnCampaignUpdate(data);
        return -1;
    case ZRM_KTVPOKERLIB_PROMOTIONS_TABLE_MODULE_DESTROYED:
        if (data.GetType() == CKtvVariant::Type::STRING) {
            std::lock_guard lock(m_mutexItem);
            // A ready report belongs to the table's module that made it. If it stayed after the
            // module went, a later update for the same instance would start at once on the
            // strength of the old report.
            m_setReadyTables.erase(data.AsString());
        }
        return -1;
    default:
        return -1;
    }
}

// Only "instance" is required, since without it no table could be matched to the update. Other
// fields fall back to defaults, and a missing "winToken" becomes -1, which later selects the
// ordinary progress time-out. On false the record is left as it was.
bool CPromotionProviderItemZentrix21::ParseProgressUpdate(const CKtvVariant& customData, SProgressUpdateRecord& record)
{
    const CKtvVariant* pInstance = dbread::Find(customData, "instance");
    if (!pInstance || pInstance->GetType() != CKtvVariant::Type::STRING || pInstance->AsString().empty())
        return false;
    record.m_strTableInstance = pInstance->AsString();
    record.m_nStartFrom = IntOr(customData, "startFrom", 0);
    record.m_nMultiplier = IntOr(customData, "multiplier", 0);
    record.m_nCollectedMultiplier = IntOr(customData, "collectedMultiplier", 0);
    record.m_nWinToken = IntOr(customData, "winToken", -1);
    const CKtvVariant* pBust = dbread::Find(customData, "bust");
    record.m_bBust = pBust && pBust->GetType() == CKtvVariant::Type::BOOL && pBust->AsBool();
    const auto [nUsed, nAllowed] = AttemptsOf(dbread::Find(customData, "dailyAttempts"));
    record.m_nAttemptsUsed = nUsed;
    record.m_nAttemptsAllowed = nAllowed;
    return true;
}

// Accepts a message only if it is not a hand message, its first tag is "campaignUpdate" and its
// payload has an entry for this item's game id with a "customData" map. Everything else is dropped
// without a change.
void CPromotionProviderItemZentrix21::OnCampaignUpdate(const CKtvVariant& message)
{
    if (message.GetType() != CKtvVariant::Type::VARIANT_PTR || !message.AsVariantPtr())
        return;
    const CKtvVariant& record = *message.AsVariantPtr();
    const CKtvVariant* pHand = dbread::Find(record, "handMsg");
    if (pHand && pHand->GetType() == CKtvVariant::Type::BOOL && pHand->AsBool())
        return;
    const CKtvVariant* pData = dbread::Find(record, "data");
    const CKtvVariant* pTags = pData ? dbread::Find(*pData, "tags") : nullptr;
    if (dbread::String(pTags ? dbread::At(*pTags, 0) : nullptr) != "campaignUpdate")
        return;
    // pData cannot be null here: without it there would be no tags, and the tag comparison above
    // would have returned.
    const CKtvVariant* pPayload = dbread::Find(*pData, "payLoad");
    const TKtvString<char> strGameId = GameId();
    const CKtvVariant* pGame = pPayload ? dbread::Find(*pPayload, strGameId.c_str()) : nullptr;
    const CKtvVariant* pCustom = pGame ? dbread::Find(*pGame, "customData") : nullptr;
    SProgressUpdateRecord update;
    if (!dbread::IsMap(pCustom) || !ParseProgressUpdate(*pCustom, update))
        return;
    {
        std::lock_guard lock(m_mutexItem);
        if (m_bRetired)
            return;
        // Incremented before use, so the first id is 1 and 0 stays free to mean "no update".
        // Rising ids also make the map's order the order of arrival.
        update.m_ullUpdateId = ++m_ullUpdateCounter;
        const bool bWasEmpty = m_mapProgressUpdates.empty();
        m_mapProgressUpdates.emplace(update.m_ullUpdateId, std::move(update));
        // With earlier entries present, the front one is already started or waiting under its
        // guard, and the new one gets its turn from CompleteLocked. For example, update 2 arriving
        // while 1 is shown is just stored.
        if (bWasEmpty)
            StartNextLocked();
    }
    FlushAnnouncements();
}

void CPromotionProviderItemZentrix21::StartNextProgressUpdate()
{
    {
        std::lock_guard lock(m_mutexItem);
        StartNextLocked();
    }
    FlushAnnouncements();
}

// Looks at the front entry alone, so calling it at any time is harmless to the order: it does
// nothing for an empty queue or a started front, and otherwise either starts the front or leaves
// it waiting under the guard.
void CPromotionProviderItemZentrix21::StartNextLocked()
{
    if (m_mapProgressUpdates.empty())
        return;
    SProgressUpdateRecord& record = m_mapProgressUpdates.begin()->second;
    // A started update keeps its completion time-out: nothing may cancel it, so the queue always moves on.
    if (record.m_bStarted)
        return;
    if (!record.m_bTableReady) {
        // With no open table for this instance there is nobody to report ready, so waiting would
        // only run out the guard.
        if (m_pTablesManager && !m_pTablesManager->GetTable(record.m_strTableInstance))
            record.m_bTableReady = true;
        else if (m_setReadyTables.erase(record.m_strTableInstance) > 0)
            record.m_bTableReady = true;
    }
    if (record.m_bTableReady)
        StartRecordLocked(record);
    else
        ArmStartGuardLocked(record.m_ullUpdateId);
}

void CPromotionProviderItemZentrix21::StartRecordLocked(SProgressUpdateRecord& record)
{
    record.m_bStarted = true;
    // The id is only noted here, because the start broadcast must wait until the lock is released.
    // The completion time-out runs from this moment: with the defaults, winToken 0 or more gets
    // 6000 ms and -1 gets 4000 ms.
    m_vecPendingStarts.push_back(record.m_ullUpdateId);
    ArmTimer(record.m_nWinToken >= 0 ? m_llWinTokenTimeoutMs : m_llProgressTimeoutMs, true, record.m_ullUpdateId);
}

void CPromotionProviderItemZentrix21::ArmStartGuardLocked(uint64_t ullUpdateId)
{
    // The guard already waiting for this update keeps its time: more ready reports cannot postpone it.
    if (m_updateTimer.IsArmed() && m_ullGuardedUpdateId == ullUpdateId)
        return;
    ArmTimer(m_llStartGuardTimeoutMs, false, ullUpdateId);
}

void CPromotionProviderItemZentrix21::ArmTimer(int64_t llDelayMs, bool bCompletion, uint64_t ullUpdateId)
{
    // Zero for a completion time-out, so that ArmStartGuardLocked never takes a running completion
    // call for the guard it is about to arm.
    m_ullGuardedUpdateId = bCompletion ? 0 : ullUpdateId;
    // Arming again cancels the pending call.
    m_updateTimer.Arm(llDelayMs, [this, bCompletion, ullUpdateId] { OnTimer(bCompletion, ullUpdateId); });
}

void CPromotionProviderItemZentrix21::OnTimer(bool bCompletion, uint64_t ullUpdateId)
{
    {
        std::lock_guard lock(m_mutexItem);
        // The call may have been waiting for the lock while Retire ran, so cancelling the timer
        // alone is not enough.
        if (m_bRetired)
            return;
        if (bCompletion) {
            CompleteLocked(ullUpdateId);
        } else {
            m_ullGuardedUpdateId = 0;
            // The guard has run out: the front update is treated as ready, so a table that never
            // reports cannot hold up the queue.
            if (!m_mapProgressUpdates.empty())
                m_mapProgressUpdates.begin()->second.m_bTableReady = true;
            StartNextLocked();
        }
    }
    FlushAnnouncements();
}

// Returns true if a queued update for the instance was found and marked, and false if the report
// was stored for later or the instance is empty.
bool CPromotionProviderItemZentrix21::ReportTableReadyForProgressUpdate(TKtvString<char> strInstance)
{
    if (strInstance.empty())
        return false;
    bool bFound = false;
    {
        std::lock_guard lock(m_mutexItem);
        for (auto& [ullId, record] : m_mapProgressUpdates) {
            if (record.m_strTableInstance == strInstance) {
                // The loop runs in id order, so the oldest entry for this table gets the mark. An
                // entry further back is not started by it; the mark is used when that entry
                // reaches the front.
                record.m_bTableReady = true;
                bFound = true;
                break;
            }
        }
        if (bFound)
            StartNextLocked();
        else
            m_setReadyTables.insert(strInstance);
    }
    FlushAnnouncements();
    return bFound;
}

// The display and the completion time-out both end in CompleteLocked, and whichever comes second
// finds the id gone and changes nothing.
void CPromotionProviderItemZentrix21::ReportProgressUpdateCompleted(uint64_t ullUpdateId)
{
    {
        std::lock_guard lock(m_mutexItem);
        CompleteLocked(ullUpdateId);
    }
    FlushAnnouncements();
}

// Example: with 5 started and 6 waiting, a report for 6 is ignored, while a report for 5 takes
// over its values, erases it and moves on to 6.
void CPromotionProviderItemZentrix21::CompleteLocked(uint64_t ullUpdateId)
{
    const auto it = ullUpdateId == 0 ? m_mapProgressUpdates.end() : m_mapProgressUpdates.find(ullUpdateId);
    // Only the update being shown can end: a report for one still waiting must not skip its turn.
    if (it == m_mapProgressUpdates.end() || !it->second.m_bStarted)
        return;
    m_updateTimer.Cancel();
    m_ullGuardedUpdateId = 0;
    // The values are taken over only now, not on arrival, so readers see the old totals until the
    // update has been shown. They must be copied before the erase, which invalidates the iterator.
    m_nCollectedMultiplier = it->second.m_nCollectedMultiplier;
    m_vecRecentMultipliers.push_back(it->second.m_nMultiplier);
    m_nAttemptsUsed = it->second.m_nAttemptsUsed;
    m_nAttemptsAllowed = it->second.m_nAttemptsAllowed;
    m_mapProgressUpdates.erase(it);
    // With the queue drained, no newer values are waiting, so the table's data replaces what was
    // built up here, including the multiplier just appended. Without a campaign table the values
    // from the record stay.
    if (m_mapProgressUpdates.empty())
        CacheDBTableDataLocked();
    ++m_nPendingValuesChanged;
    StartNextLocked();
}

void CPromotionProviderItemZentrix21::CacheDBTableData()
{
    std::lock_guard lock(m_mutexItem);
    CacheDBTableDataLocked();
}

void CPromotionProviderItemZentrix21::CacheDBTableDataLocked()
{
    const std::shared_ptr<IKtvTokensTiersPromoGameTable> spTable = CampaignTable();
    if (!spTable)
        return;
    const CKtvVariant custom = spTable->GetCustomData();
    const CKtvVariant* pCollected = dbread::Find(custom, "collectedMultiplier");
    // A missing total keeps the previous one, unlike the fields below: missing attempts become (0,
    // 0) and a missing list of recent multipliers leaves the list empty.
    if (dbread::IsNumber(pCollected))
        m_nCollectedMultiplier = dbread::Int(pCollected);
    const auto [nUsed, nAllowed] = AttemptsOf(dbread::Find(custom, "dailyAttempts"));
    m_nAttemptsUsed = nUsed;
    m_nAttemptsAllowed = nAllowed;
    m_vecRecentMultipliers.clear();
    const CKtvVariant* pRecent = dbread::Find(custom, "recentMultipliers");
    for (size_t i = 0; i < dbread::VectorSize(pRecent); ++i)
        m_vecRecentMultipliers.push_back(dbread::Int(dbread::At(*pRecent, i)));
}

// Must be entered without m_mutexItem. The announce lock is taken first and the item lock inside
// it; a caller already holding the item lock would reverse that order and could deadlock with
// another thread.
void CPromotionProviderItemZentrix21::FlushAnnouncements()
{
    std::lock_guard announceLock(m_mutexAnnounce);
    int nValuesChanged = 0;
    std::vector<uint64_t> vecStarts;
    bool bActiveStatus = false;
    TKtvString<char> strGameId;
    {
        std::lock_guard lock(m_mutexItem);
        // Swapping takes the notes and resets them in one step under the lock, so each is
        // broadcast once even when several threads flush together.
        std::swap(nValuesChanged, m_nPendingValuesChanged);
        vecStarts.swap(m_vecPendingStarts);
        std::swap(bActiveStatus, m_bPendingActiveStatus);
        strGameId = GameId();
    }
    // Changed values go out before starts: when update 5 ends and 6 begins in one step, listeners
    // are told of the results of 5 before they hear that 6 has started.
    for (int i = 0; i < nValuesChanged; ++i)
        promolookup::Broadcast(ZRM_KTVPOKERLIB_ZENTRIX21_PROMO_UPDATED, CKtvVariant());
    for (uint64_t ullId : vecStarts)
        promolookup::Broadcast(ZRM_KTVPOKERLIB_ZENTRIX21_PROGRESS_UPDATE_START, CKtvVariant(ullId));
    if (bActiveStatus)
        promolookup::Broadcast(ZRM_KTVPOKERLIB_PROMOTION_ACTIVE_STATUS_CHANGED,
                               promolookup::ActiveStatusPayload(strGameId, IsPromotionProviderItemActive(nullptr)));
}

bool CPromotionProviderItemZentrix21::IsActiveCollectingTokens()
{
    if (!IsPromotionProviderItemActive(nullptr))
        return false;
    // A dynamic activation status other than 0 rules out collecting; if the service is absent,
    // this condition is skipped.
    auto* pPromotions = promolookup::Service<IPromotionsHelperService>(IPromotionsHelperService::IID);
    if (pPromotions && pPromotions->GetPromotionDynamicActivationStatus(GameId()) != 0)
        return false;
    std::lock_guard lock(m_mutexItem);
    // Attempts (1, 3) allow collecting, (3, 3) are used up, and (0, 0), the result of unreadable
    // data, does not allow it either.
    return m_nAttemptsAllowed > 0 && m_nAttemptsUsed < m_nAttemptsAllowed;
}

bool CPromotionProviderItemZentrix21::IsEligibleGame(uint32_t nQueueId)
{
    const std::shared_ptr<IKtvTokensTiersPromoGameTable> spTable = CampaignTable();
    // Tiers count from 0, so 0 is a valid match and only a negative result means that the game has
    // no tier.
    return spTable && spTable->GetTierByGameId(static_cast<int>(nQueueId), POKER_TABLE_TYPE_ZENTRIX) >= 0;
}

void CPromotionProviderItemZentrix21::LoadPromotionAssets()
{
    std::lock_guard lock(m_mutexItem);
    // Repeated calls are expected, since each refresh from the table makes one; a finished load, a
    // retired item or an empty texture list ends them here.
    if (m_bRetired || !m_pTexturesList || m_bAssetsLoaded || m_pTexturesList->AsVector().empty())
        return;
    if (!m_upAssetsHelper) {
        // The stage is looked up before the helper is created. Without a stage no helper is left
        // behind, so a later call can try again instead of taking it for a running load.
        m_pAssetsStage = promolookup::RootPrimaryStage();
        if (!m_pAssetsStage)
            return;
        m_upAssetsHelper = std::make_unique<CCachedAssetsLoadingHelper>();
        m_upAssetsHelper->SetMessageOwnerObject(m_pAssetsStage);
    } else {
        // A load runs already.
        return;
    }
    m_upAssetsHelper->SetTexturesList(m_pTexturesList->AsVector());
    if (m_pSharedMemoryFilesList)
        m_upAssetsHelper->SetMemoryFilesList(m_pSharedMemoryFilesList->AsVector());
    m_upAssetsHelper->StartEnqueueAssetsByCachedFileService();
}

void CPromotionProviderItemZentrix21::DestroyAssetsLoaderHelper()
{
    std::lock_guard lock(m_mutexItem);
    m_upAssetsHelper.reset();
}

void CPromotionProviderItemZentrix21::OnAssetsLoadedHandler(bool bCancelled)
{
    // Done for a cancelled load as well: LoadPromotionAssets treats an existing helper as a load
    // in progress and would otherwise never retry.
    DestroyAssetsLoaderHelper();
    {
        std::lock_guard lock(m_mutexItem);
        // A cancelled load leaves the textures missing: not loaded, and the next change of the campaign retries.
        if (bCancelled)
            return;
        m_bAssetsLoaded = true;
        // Loaded textures can change whether the promotion counts as active, so the status is
        // announced again, evaluated at the time of the broadcast.
        m_bPendingActiveStatus = true;
    }
    FlushAnnouncements();
}

bool CPromotionProviderItemZentrix21::IsAssetsLoaded()
{
    std::lock_guard lock(m_mutexItem);
    return m_bAssetsLoaded;
}

size_t CPromotionProviderItemZentrix21::QueuedUpdatesCount()
{
    std::lock_guard lock(m_mutexItem);
    // The count includes the update now being shown, so it drops only when that update completes.
    return m_mapProgressUpdates.size();
}

std::pair<int32_t, int32_t> CPromotionProviderItemZentrix21::GetDailyAttempts()
{
    std::lock_guard lock(m_mutexItem);
    // Both numbers are read under one lock, so a caller cannot get the used count of one update
    // with the allowed count of another.
    return {m_nAttemptsUsed, m_nAttemptsAllowed};
}

uint64_t CPromotionProviderItemZentrix21::GetPromotionActivePhaseEndTime()
{
    const std::shared_ptr<IKtvTokensTiersPromoGameTable> spTable = CampaignTable();
    return spTable ? spTable->GetPromotionActivePhaseEndTime() : 0;
}

uint64_t CPromotionProviderItemZentrix21::GetPromotionExpireDate()
{
    const std::shared_ptr<IKtvTokensTiersPromoGameTable> spTable = CampaignTable();
    return spTable ? spTable->GetPromotionExpireDate() : 0;
}

bool CPromotionProviderItemZentrix21::IsTierAvailable(int32_t nTier)
{
    const std::shared_ptr<IKtvTokensTiersPromoGameTable> spTable = CampaignTable();
    return spTable && spTable->IsTierAvailable(nTier);
}

int32_t CPromotionProviderItemZentrix21::GetAvailableTokensByTier(int32_t nTier)
{
    const std::shared_ptr<IKtvTokensTiersPromoGameTable> spTable = CampaignTable();
    return spTable ? spTable->GetAvailableTokensByTier(nTier) : 0;
}

int32_t CPromotionProviderItemZentrix21::GetAvailableTiersCount()
{
    const std::shared_ptr<IKtvTokensTiersPromoGameTable> spTable = CampaignTable();
    return spTable ? spTable->GetAvailableTiersCount() : 0;
}

std::vector<int> CPromotionProviderItemZentrix21::GetRecentMultipers()
{
    std::lock_guard lock(m_mutexItem);
    // Returns a copy, because the list may be cleared and refilled by a table refresh as soon as
    // the lock is released.
    return m_vecRecentMultipliers;
}

int32_t CPromotionProviderItemZentrix21::GetCollectedMultiplierValue()
{
    std::lock_guard lock(m_mutexItem);
    return m_nCollectedMultiplier;
}

// Meant for looking up the id carried by the start broadcast. A completed update has been erased,
// so its id gives false and leaves recordOut unchanged, as does 0; the copy stays valid after the
// queue moves on.
bool CPromotionProviderItemZentrix21::GetProgressUpdateRecord(uint64_t ullUpdateId, SProgressUpdateRecord& recordOut)
{
    std::lock_guard lock(m_mutexItem);
    const auto it = ullUpdateId == 0 ? m_mapProgressUpdates.end() : m_mapProgressUpdates.find(ullUpdateId);
    if (it == m_mapProgressUpdates.end())
        return false;
    recordOut = it->second;
    return true;
}

} // namespace ktvpokerlib
