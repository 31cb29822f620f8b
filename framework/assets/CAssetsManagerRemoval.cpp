// The assets manager's removals: use counts lowered first, a resource going only at its last use and, for textures
// and atlases, only when nothing else holds it; GPU textures handed to the driver's garbage, never destroyed on the
// caller's thread. Requests that cannot be served at once become delayed records, served about 300 ms later (the
// root window's juggler), each in a transaction of its own, on the notification thread or, without one running, on
// the thread that advanced the juggler.
//
// Lock order: the removal run, then a kind's map lock, then the delayed-removal lock, then the transaction lock,
// then the juggler's. The driver cleanup runs under none of them.

#include "framework/animation/IAnimateable.h"
#include "framework/animation/IJuggler.h"
#include "framework/assets/CAssetsManager.h"
#include "framework/assets/CTextureAtlas.h"
#include "framework/assets/fonts/CTTFont.h"
#include "framework/render/ITexture.h"
#include "framework/render/IVideoDriver.h"
#include "framework/sounds/ISound.h"
#include "framework/window/IWindow.h"
#include "framework/window/IWindowsHost.h"
#include "framework/window/IWindowsManager.h"

#include <algorithm>
#include <map>
#include <unordered_map>

namespace libzarn {

// Each removal erases the resources entry last: the other maps let go of its key (it->first) first.

namespace {

using String = TKtvString<char>;
using KeyMap = std::unordered_map<String, String>;
using GroupMap = std::map<String, CGroupKeys>;

// A name is a file key of the resources, else an id that maps to one; the resource's entry, or end when neither.
template <typename Map>
typename Map::iterator FindResolved(Map& resources, const KeyMap& idToFile, const String& strName)
{
    // The file key is tried first, so a name that is both a key and an id resolves as the key.
    if (const auto it = resources.find(strName); it != resources.end())
        return it;
    // The id map may point at a key this map doesn't hold: textures and atlases share
    // m_mapTextureIDToFile, so an atlas id looked up among the textures ends in the second find
    // and yields end, read as not found.
    const auto itID = idToFile.find(strName);
    return itID == idToFile.end() ? resources.end() : resources.find(itID->second);
}

// Clears the side maps of one key and takes no lock itself, so the caller holds the kind's lock.
// strKey must outlive the call: passing a reference to an element of the group list or of fileToID
// would leave it dangling halfway through. bDropEmptyGroup is false when the caller is walking the
// group's list, because erasing the group would destroy the list under its iterator.
void Unregister(const String& strKey, bool bDropEmptyGroup, KeyMap& idToFile, KeyMap& fileToID, GroupMap& groups,
                KeyMap& fileToGroup)
{
    if (const auto it = fileToID.find(strKey); it != fileToID.end()) {
        // The id is dropped only while it still points at this key. If "hero" has been registered
        // again for another file, that newer mapping stays.
        if (const auto itID = idToFile.find(it->second); itID != idToFile.end() && itID->second == strKey)
            idToFile.erase(itID);
        fileToID.erase(it);
    }
    const auto itGroup = fileToGroup.find(strKey);
    if (itGroup == fileToGroup.end())
        return;
    // With bDropEmptyGroup set, the last member takes the group's entry along, and
    // IsAssetsGroupExist stops reporting it for this kind.
    if (const auto itList = groups.find(itGroup->second); itList != groups.end()) {
        itList->second.Remove(strKey);
        if (bDropEmptyGroup && itList->second.Empty())
            groups.erase(itList);
    }
    fileToGroup.erase(itGroup);
}

// Walks a group of a single-stage kind: each resource loses one use and goes at its last, whoever else holds it.
template <typename Map>
void ReleaseGroup(const String& strGroup, Map& resources, KeyMap& idToFile, KeyMap& fileToID, GroupMap& groups,
                  KeyMap& fileToGroup)
{
    // The caller holds the lock of this kind's maps for the whole walk; an unknown group is simply
    // no work.
    const auto itList = groups.find(strGroup);
    if (itList == groups.end())
        return;
    CGroupKeys& list = itList->second;
    for (auto it = list.begin(); it != list.end();) {
        // A copy, because Erase destroys the list element while the key is still needed for the
        // other maps.
        const String strKey = *it;
        const auto itResource = resources.find(strKey);
        // A key whose resource is already gone is only taken off the list.
        if (itResource == resources.end()) {
            it = list.Erase(it);
            continue;
        }
        // The count is compared before it drops: 2 becomes 1 and the resource stays listed, 1
        // becomes 0 and the resource goes.
        if (itResource->second.second-- > 1) {
            ++it;
            continue;
        }
        it = list.Erase(it);
        // The key left the list above; unregistering finds no further occurrence to take.
        fileToGroup.erase(strKey);
        // With the key already out of fileToGroup, this call clears the id maps and returns before
        // it reaches the list being walked.
        Unregister(strKey, false, idToFile, fileToID, groups, fileToGroup);
        resources.erase(itResource);
    }
    // Only now, with the walk over, may the list itself go. A group with members that still have
    // uses keeps its entry.
    if (list.Empty())
        groups.erase(itList);
}

} // namespace

// Serves textures and atlases alike, since both kinds share these id and group maps under
// m_mutexTextures.
void CAssetsManager::UnregisterTexture(const String& strKey, bool bDropEmptyGroup)
{
    Unregister(strKey, bDropEmptyGroup, m_mapTextureIDToFile, m_mapTextureFileToID, m_mapTextureGroups,
               m_mapTextureFileToGroup);
}

void CAssetsManager::UnregisterSound(const String& strKey, bool bDropEmptyGroup)
{
    Unregister(strKey, bDropEmptyGroup, m_mapSoundIDToFile, m_mapSoundFileToID, m_mapSoundGroups,
               m_mapSoundFileToGroup);
}

void CAssetsManager::UnregisterBitmap(const String& strKey, bool bDropEmptyGroup)
{
    Unregister(strKey, bDropEmptyGroup, m_mapBitmapIDToFile, m_mapBitmapFileToID, m_mapBitmapGroups,
               m_mapBitmapFileToGroup);
}

void CAssetsManager::UnregisterTTFont(const String& strKey, bool bDropEmptyGroup)
{
    Unregister(strKey, bDropEmptyGroup, m_mapTTFontIDToFile, m_mapTTFontFileToID, m_mapTTFontGroups,
               m_mapTTFontFileToGroup);
}

// Takes no lock: RemoveMemoryFile calls it with m_mutexMemoryFiles held, and that mutex is not
// recursive.
void CAssetsManager::UnregisterMemoryFile(const String& strKey, bool bDropEmptyGroup)
{
    Unregister(strKey, bDropEmptyGroup, m_mapMemoryFileIDToFile, m_mapMemoryFileFileToID, m_mapMemoryFileGroups,
               m_mapMemoryFileFileToGroup);
}

// Takes the texture out of the maps and parks it in m_vecGarbageTextures without calling the
// driver; ProceedQueueItemRemove hands it over later. bForce skips both the count and the check
// for other holders, so a forced call either finishes or finds nothing.
int CAssetsManager::TakeTextureToGarbage(const String& strName, bool bForce)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutexTextures);
    const auto it = FindResolved(m_mapTextures, m_mapTextureIDToFile, strName);
    if (it == m_mapTextures.end())
        return REMOVE_NOT_FOUND;
    // A count of 3 becomes 2 and the request ends there. A count of 1 is not lowered but goes on
    // to the holder check.
    if (!bForce && it->second.second >= 2) {
        --it->second.second;
        return REMOVE_COUNT_LOWERED;
    }
    // The map's own pointer accounts for one, so anything above 1 means a holder outside it. The
    // count stays at 1, and a later try can still finish the removal.
    if (!bForce && it->second.first.use_count() > 1)
        return REMOVE_HELD_ELSEWHERE;
    UnregisterTexture(it->first, true);
    {
        // The garbage lock is nested inside the texture lock here; the code that drains the vector
        // takes no map lock while holding it, which keeps the order one-way.
        std::lock_guard<std::recursive_mutex> garbage(m_mutexGarbage);
        if (it->second.first)
            m_vecGarbageTextures.push_back(std::move(it->second.first));
    }
    m_mapTextures.erase(it);
    return REMOVE_DONE;
}

// Unlike the texture version, bForce skips only the checks for holders: a forced call on an atlas
// with a count of 3 still just lowers it to 2.
int CAssetsManager::TakeTextureAtlasToGarbage(const String& strName, bool bForce)
{
    int nResult = REMOVE_DONE;
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutexTextures);
        const auto it = FindResolved(m_mapTextureAtlases, m_mapTextureIDToFile, strName);
        if (it == m_mapTextureAtlases.end()) {
            nResult = REMOVE_NOT_FOUND;
        } else if (it->second.second >= 2) {
            --it->second.second;
            nResult = REMOVE_COUNT_LOWERED;
        } else if (!bForce && (it->second.first.use_count() > 1 || (it->second.first && it->second.first->IsInUse()))) {
            // An atlas can be busy although only the map points at it, so IsInUse is asked as well
            // as the pointer count.
            nResult = REMOVE_HELD_ELSEWHERE;
        } else {
            UnregisterTexture(it->first, true);
            {
                std::lock_guard<std::recursive_mutex> garbage(m_mutexGarbage);
                // Only the atlas's texture needs the driver. It is copied out while the atlas
                // still exists; the manager's hold on the atlas ends with the erase below.
                if (it->second.first && it->second.first->GetAtlasTexture())
                    m_vecGarbageTextures.push_back(it->second.first->GetAtlasTexture());
            }
            m_mapTextureAtlases.erase(it);
        }
    }
    // Placed after the block so that m_mutexTextures is released first; it runs for every result,
    // even when nothing was found.
    InitiateVideoDriverForceCleanupTexturesGarbageCollector();
    return nResult;
}

// True only when the texture really left the maps. A lowered count or another holder gives false,
// and no delayed record is made.
bool CAssetsManager::MoveTextureToTheGarbageCollector(const String& strName, bool bForce)
{
    return TakeTextureToGarbage(strName, bForce) == REMOVE_DONE;
}

bool CAssetsManager::MoveTextureAtlasToTheGarbageCollector(const String& strName, bool bForce)
{
    return TakeTextureAtlasToGarbage(strName, bForce) == REMOVE_DONE;
}

// A lowered count ends a request: the use it released was the caller's. Only a last use that others still hold
// waits for a delayed record (a name not registered yet may be a texture still loading: its record is served later).
void CAssetsManager::RemoveTexture(const String& strName, bool bForce)
{
    // The shared placeholder id is never counted down or queued.
    if (strName == LIBZARNELO_DUMMY_EMPTY_TEXTUREID)
        return;
    // A removed texture still sits in the garbage, so the delay call is started even without a
    // record: its run is what passes the texture to the driver.
    const int nResult = TakeTextureToGarbage(strName, bForce);
    if (nResult == REMOVE_DONE)
        StartItemRemoveDelayCall();
    else if (nResult != REMOVE_COUNT_LOWERED)
        AddDelayRemoveItem(DELAYED_REMOVE_TEXTURE, strName, bForce);
}

void CAssetsManager::RemoveTextureAtlas(const String& strName, bool bForce)
{
    const int nResult = TakeTextureAtlasToGarbage(strName, bForce);
    if (nResult == REMOVE_DONE)
        StartItemRemoveDelayCall();
    else if (nResult != REMOVE_COUNT_LOWERED)
        AddDelayRemoveItem(DELAYED_REMOVE_ATLAS, strName, bForce);
}

// Works at once or not at all: no delayed record is made, so a caller that gets
// REMOVE_HELD_ELSEWHERE has to ask again itself. bForce passes over other holders but not over a
// count of 2 or more.
int CAssetsManager::RemoveMemoryFile(const String& strName, bool bForce)
{
    std::lock_guard<std::mutex> lock(m_mutexMemoryFiles);
    const auto it = FindResolved(m_mapMemoryFiles, m_mapMemoryFileIDToFile, strName);
    if (it == m_mapMemoryFiles.end())
        return REMOVE_NOT_FOUND;
    if (it->second.second >= 2) {
        --it->second.second;
        return REMOVE_COUNT_LOWERED;
    }
    if (!bForce && it->second.first.use_count() > 1)
        return REMOVE_HELD_ELSEWHERE;
    UnregisterMemoryFile(it->first, true);
    m_mapMemoryFiles.erase(it);
    return REMOVE_DONE;
}

// Nothing is removed during the call; the group stays visible to IsAssetsGroupExist until a later
// run has walked it.
void CAssetsManager::RemoveGroupResources(const String& strGroup, bool bFlag)
{
    AddDelayRemoveItem(DELAYED_REMOVE_GROUP, strGroup, bFlag);
}

bool CAssetsManager::IsAssetsGroupExist(const String& strGroup)
{
    // All five locks are held together so the answer is one consistent snapshot. Any other code
    // that nests them must take them in this same order, or two threads could block each other.
    std::lock_guard<std::recursive_mutex> textures(m_mutexTextures);
    std::lock_guard<std::mutex> sounds(m_mutexSounds);
    std::lock_guard<std::mutex> bitmaps(m_mutexBitmaps);
    std::lock_guard<std::recursive_mutex> fonts(m_mutexTTFonts);
    std::lock_guard<std::mutex> memoryFiles(m_mutexMemoryFiles);
    return m_mapTextureGroups.count(strGroup) || m_mapMemoryFileGroups.count(strGroup) ||
           m_mapBitmapGroups.count(strGroup) || m_mapSoundGroups.count(strGroup) || m_mapTTFontGroups.count(strGroup);
}

// Looks at the queue and at the records now being served. A run empties the queue before it
// starts, so the queue alone would report a group as finished while it is still being removed.
bool CAssetsManager::IsGroupRemovalPending(const String& strGroup)
{
    const auto isGroup = [&](const SItemDelayedRemoveRecord& record) {
        return record.m_nItemType == DELAYED_REMOVE_GROUP && record.m_strItemName == strGroup;
    };
    std::lock_guard<std::recursive_mutex> lock(m_mutexDelayedRemove);
    return std::any_of(m_vecDelayedRemoveItems.begin(), m_vecDelayedRemoveItems.end(), isGroup) ||
           std::any_of(m_vecDelayedRemoveServing.begin(), m_vecDelayedRemoveServing.end(), isGroup);
}

void CAssetsManager::AddDelayRemoveItem(int32_t nItemType, const String& strName, bool bFlag)
{
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutexDelayedRemove);
        // One record per type and name; a repeated request leaves the first record and its flag as
        // they are. Records being served are not compared, which lets an item still in use queue
        // itself again from within its own run.
        const bool bPending = std::any_of(m_vecDelayedRemoveItems.begin(), m_vecDelayedRemoveItems.end(),
                                          [&](const SItemDelayedRemoveRecord& record) {
                                              return record.m_nItemType == nItemType && record.m_strItemName == strName;
                                          });
        if (bPending)
            return;
        m_vecDelayedRemoveItems.push_back({nItemType, bFlag, strName, GenerateNewTransactionID()});
    }
    // Called after the block has released the lock; with no juggler available the record simply
    // stays queued.
    StartItemRemoveDelayCall();
}

// Null when the host, the windows manager or the root window does not exist, for example early in
// startup or late in shutdown.
IJuggler* CAssetsManager::GetRemovalJuggler()
{
    IWindowsHost* pHost = IWindowsHost::Get();
    IWindowsManager* pWindows = pHost ? pHost->GetWindowsManager() : nullptr;
    IWindow* pRoot = pWindows ? pWindows->GetRootWindow() : nullptr;
    return pRoot ? pRoot->GetJuggler() : nullptr;
}

void CAssetsManager::StartItemRemoveDelayCall()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutexDelayedRemove);
    // A set handle means a call is already on its way, and one run serves the whole queue, so a
    // second call is not needed.
    if (m_spDelayedRemoveCall)
        return;
    // Without a juggler nothing is scheduled and the records wait: the next request that reaches
    // this method tries again.
    IJuggler* pJuggler = GetRemovalJuggler();
    if (!pJuggler)
        return;
    // The juggler holds its calls weakly: this handle keeps the call alive until it fires.
    m_spDelayedRemoveCall = pJuggler->DelayCall(
        [this](const CKtvVariant& varArgument) { QueueItemRemoveDelayCallFunc(varArgument); },
        DELAYED_REMOVE_DELAY_MS, CKtvVariant());
}

void CAssetsManager::QueueItemRemoveDelayCallFunc(const CKtvVariant&)
{
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutexDelayedRemove);
        // Cleared before any work, because StartItemRemoveDelayCall returns early while the handle
        // is set and the run could then not schedule its successor.
        m_spDelayedRemoveCall.reset();
    }
    if (!m_bNonThreadedMode) {
        std::lock_guard<std::mutex> lock(m_mutexNotifications);
        // The running state is checked and the request flag set under one lock, so the request
        // cannot slip in between the thread's own check and its wait.
        if (m_bNotificationThreadRunning && !m_bNotificationsQuit) {
            m_bRemoveItemsRequested = true;
            m_condNotifications.notify_all();
            return;
        }
    }
    // Non-threaded mode, or no notification thread yet (no load has run) or a stopped one: served here.
    ProceedQueueItemRemove();
}

void CAssetsManager::ProceedQueueItemRemove()
{
    // One run at a time, since m_vecDelayedRemoveServing describes a single run. The mutex is not
    // recursive, so nothing called from here may start another run on this thread.
    std::lock_guard<std::mutex> run(m_mutexRemovalRun);
    std::vector<SItemDelayedRemoveRecord> vecTaken;
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutexDelayedRemove);
        // The swap limits the pass to what was queued at its start; a texture that requeues itself
        // lands in the now empty queue instead of keeping this loop going. The copy keeps the
        // taken records visible to IsGroupRemovalPending.
        vecTaken.swap(m_vecDelayedRemoveItems);
        m_vecDelayedRemoveServing = vecTaken;
    }
    // One pass: records queued during it (in-use textures of a group) and records whose transaction could not
    // start (a load or a caller's transaction is open) wait for the next run.
    std::vector<SItemDelayedRemoveRecord> vecPutBack;
    for (const SItemDelayedRemoveRecord& record : vecTaken) {
        // A local copy, so a record that is put back keeps the id it was queued with.
        int64_t llTransaction = record.m_llTransactionID;
        if (StartTransaction(llTransaction) != AR_OK) {
            vecPutBack.push_back(record);
            continue;
        }
        // The record's force flag arrives as bRequeue: true brings the item back run after run
        // while it is held, false gives it this one delayed try.
        if (record.m_nItemType == DELAYED_REMOVE_TEXTURE)
            RemoveTextureInternal(record.m_strItemName, record.m_bForce);
        else if (record.m_nItemType == DELAYED_REMOVE_ATLAS)
            RemoveTextureAtlasInternal(record.m_strItemName, record.m_bForce);
        else
            RemoveGroupResourcesInternal(record.m_strItemName, record.m_bForce);
        // The internal removals normally have closed the transaction already. Closing by id covers
        // their early return and leaves alone a transaction with another id that was opened in the
        // meantime.
        CloseTransactionIf(llTransaction);
    }
    std::vector<std::shared_ptr<ITexture>> vecGarbage;
    {
        std::lock_guard<std::recursive_mutex> garbage(m_mutexGarbage);
        // Swapped out so that the driver is called without the garbage lock held.
        vecGarbage.swap(m_vecGarbageTextures);
    }
    if (!vecGarbage.empty()) {
        for (auto it = vecGarbage.rbegin(); it != vecGarbage.rend(); ++it)
            DestroyPhysicalTextureInstance(std::move(*it));
        InitiateVideoDriverForceCleanupTexturesGarbageCollector();
    }
    bool bPending = false;
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutexDelayedRemove);
        for (SItemDelayedRemoveRecord& record : vecPutBack) {
            // The same item may have been queued again during the run; adding the old record too
            // would break the rule of one record per type and name.
            const bool bQueued = std::any_of(m_vecDelayedRemoveItems.begin(), m_vecDelayedRemoveItems.end(),
                                             [&](const SItemDelayedRemoveRecord& other) {
                                                 return other.m_nItemType == record.m_nItemType &&
                                                        other.m_strItemName == record.m_strItemName;
                                             });
            if (!bQueued)
                m_vecDelayedRemoveItems.push_back(std::move(record));
        }
        // Cleared under the same lock that put the records back, so a postponed group is at no
        // moment missing from both lists.
        m_vecDelayedRemoveServing.clear();
        bPending = !m_vecDelayedRemoveItems.empty();
    }
    // A record whose transaction could not start is thus tried again after another delay, for as
    // long as it stays queued.
    if (bPending)
        StartItemRemoveDelayCall();
}

bool CAssetsManager::HasOpenTransaction()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutexTransaction);
    return m_llCurrentTransactionID > 0;
}

void CAssetsManager::CloseTransactionIf(int64_t llTransactionID)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutexTransaction);
    // An id of 0 or less closes whichever transaction is open. A positive id closes only its own:
    // with 9 current, closing 7 changes nothing.
    if (llTransactionID <= 0 || m_llCurrentTransactionID == llTransactionID)
        m_llCurrentTransactionID = 0;
}

// Needs an open transaction, and closes it on every path except the early return below.
int CAssetsManager::RemoveTextureInternal(const String& strName, bool bRequeue)
{
    if (!HasOpenTransaction())
        return REMOVE_NO_TRANSACTION;
    std::shared_ptr<ITexture> spTexture;
    int nResult = REMOVE_DONE;
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutexTextures);
        const auto it = FindResolved(m_mapTextures, m_mapTextureIDToFile, strName);
        if (it == m_mapTextures.end()) {
            nResult = REMOVE_NOT_FOUND;
        } else if (it->second.second >= 2) {
            --it->second.second;
            nResult = REMOVE_COUNT_LOWERED;
        } else if (it->second.first.use_count() > 1) {
            // Queued with true, so the new record requeues itself in turn until the texture is
            // free. The count is left alone, and the lock order holds: map lock first,
            // delayed-removal lock inside it.
            if (bRequeue)
                AddDelayRemoveItem(DELAYED_REMOVE_TEXTURE, strName, true);
            nResult = REMOVE_HELD_ELSEWHERE;
        } else {
            UnregisterTexture(it->first, true);
            // Moved out of the entry so that the driver gets it after the texture lock is
            // released.
            spTexture = std::move(it->second.first);
            m_mapTextures.erase(it);
        }
    }
    if (spTexture) {
        DestroyPhysicalTextureInstance(std::move(spTexture));
        InitiateVideoDriverForceCleanupTexturesGarbageCollector();
    }
    CloseTransactionIf(0);
    return nResult;
}

// Follows RemoveTextureInternal, but the cleanup at the end runs for every result, not only after
// a removal.
int CAssetsManager::RemoveTextureAtlasInternal(const String& strName, bool bRequeue)
{
    if (!HasOpenTransaction())
        return REMOVE_NO_TRANSACTION;
    std::shared_ptr<ITexture> spTexture;
    int nResult = REMOVE_DONE;
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutexTextures);
        const auto it = FindResolved(m_mapTextureAtlases, m_mapTextureIDToFile, strName);
        if (it == m_mapTextureAtlases.end()) {
            nResult = REMOVE_NOT_FOUND;
        } else if (it->second.second >= 2) {
            --it->second.second;
            nResult = REMOVE_COUNT_LOWERED;
        } else if (it->second.first.use_count() > 1 || (it->second.first && it->second.first->IsInUse())) {
            if (bRequeue)
                AddDelayRemoveItem(DELAYED_REMOVE_ATLAS, strName, true);
            nResult = REMOVE_HELD_ELSEWHERE;
        } else {
            UnregisterTexture(it->first, true);
            // The texture is fetched before the erase, while the entry still keeps the atlas
            // alive.
            if (it->second.first)
                spTexture = it->second.first->GetAtlasTexture();
            m_mapTextureAtlases.erase(it);
        }
    }
    // The pointer is null unless an atlas was removed, and the helper ignores null.
    DestroyPhysicalTextureInstance(std::move(spTexture));
    // The cleanup runs outside the transaction lock (a listener of the driver may ask about transactions).
    InitiateVideoDriverForceCleanupTexturesGarbageCollector();
    CloseTransactionIf(0);
    return nResult;
}

void CAssetsManager::RemoveGroupResourcesInternal(const String& strGroup, bool)
{
    if (!HasOpenTransaction())
        return;
    // Collects the textures during the walk so that the driver is called only after
    // m_mutexTextures is released.
    std::vector<std::shared_ptr<ITexture>> vecDestroy;
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutexTextures);
        if (const auto itList = m_mapTextureGroups.find(strGroup); itList != m_mapTextureGroups.end()) {
            CGroupKeys& list = itList->second;
            for (auto it = list.begin(); it != list.end();) {
                const String strKey = *it;
                if (const auto itTexture = m_mapTextures.find(strKey); itTexture != m_mapTextures.end()) {
                    // The count drops in every case. From 2 it goes to 1: the texture stays and no
                    // record is made. From 1 it goes to 0: a free texture is removed, while a held
                    // one stays listed and gets a record, which removes it later because a count
                    // of 0 passes the "2 or more" test in RemoveTextureInternal.
                    if (itTexture->second.second-- > 1 || itTexture->second.first.use_count() > 1) {
                        // Still in use: the count stays lowered and the texture is retried until it is free.
                        if (itTexture->second.second < 1)
                            AddDelayRemoveItem(DELAYED_REMOVE_TEXTURE, strKey, true);
                        ++it;
                        continue;
                    }
                    // List first, then the group map, then the rest with false: this way
                    // UnregisterTexture cannot touch the list or the group entry that the loop is
                    // using.
                    it = list.Erase(it);
                    m_mapTextureFileToGroup.erase(strKey);
                    UnregisterTexture(strKey, false);
                    vecDestroy.push_back(std::move(itTexture->second.first));
                    m_mapTextures.erase(itTexture);
                } else if (const auto itAtlas = m_mapTextureAtlases.find(strKey); itAtlas != m_mapTextureAtlases.end()) {
                    // Has to be a reference: a copied shared_ptr would raise use_count to at least
                    // 2 and make every atlas look held. It is valid until the entry is erased.
                    const auto& spAtlas = itAtlas->second.first;
                    if (itAtlas->second.second-- > 1 || spAtlas.use_count() > 1 || (spAtlas && spAtlas->IsInUse())) {
                        if (itAtlas->second.second < 1)
                            AddDelayRemoveItem(DELAYED_REMOVE_ATLAS, strKey, true);
                        ++it;
                        continue;
                    }
                    it = list.Erase(it);
                    m_mapTextureFileToGroup.erase(strKey);
                    UnregisterTexture(strKey, false);
                    // The atlas's texture is copied out before the erase below, which also ends
                    // the life of the spAtlas reference.
                    if (spAtlas)
                        vecDestroy.push_back(spAtlas->GetAtlasTexture());
                    m_mapTextureAtlases.erase(itAtlas);
                } else {
                    // The key belongs to neither kind any more, so only the list entry is left to
                    // drop.
                    it = list.Erase(it);
                }
            }
            // Members still in use keep the group alive; the last of them removes it when its own
            // removal calls UnregisterTexture with true.
            if (list.Empty())
                m_mapTextureGroups.erase(itList);
        }
    }
    for (std::shared_ptr<ITexture>& spTexture : vecDestroy)
        DestroyPhysicalTextureInstance(std::move(spTexture));
    InitiateVideoDriverForceCleanupTexturesGarbageCollector();
    {
        // From here each kind is handled under its own lock, released before the next is taken, so
        // no two map locks are nested.
        std::lock_guard<std::mutex> lock(m_mutexSounds);
        ReleaseGroup(strGroup, m_mapSounds, m_mapSoundIDToFile, m_mapSoundFileToID, m_mapSoundGroups,
                     m_mapSoundFileToGroup);
    }
    {
        std::lock_guard<std::mutex> lock(m_mutexBitmaps);
        ReleaseGroup(strGroup, m_mapBitmaps, m_mapBitmapIDToFile, m_mapBitmapFileToID, m_mapBitmapGroups,
                     m_mapBitmapFileToGroup);
    }
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutexTTFonts);
        ReleaseGroup(strGroup, m_mapTTFonts, m_mapTTFontIDToFile, m_mapTTFontFileToID, m_mapTTFontGroups,
                     m_mapTTFontFileToGroup);
    }
    {
        // Here only the count decides; RemoveMemoryFile, by contrast, also refuses while someone
        // else holds the file.
        std::lock_guard<std::mutex> lock(m_mutexMemoryFiles);
        ReleaseGroup(strGroup, m_mapMemoryFiles, m_mapMemoryFileIDToFile, m_mapMemoryFileFileToID,
                     m_mapMemoryFileGroups, m_mapMemoryFileFileToGroup);
    }
    CloseTransactionIf(0);
}

// The caller keeps its own reference, so the texture object outlives the call even after the
// driver has let go of it.
void CAssetsManager::DestroyPhysicalTextureInstance(const std::shared_ptr<ITexture>& spTexture)
{
    if (spTexture && m_pVideoDriver)
        m_pVideoDriver->GarbageTexture(spTexture);
}

void CAssetsManager::DestroyPhysicalTextureInstance(std::shared_ptr<ITexture>&& spTexture)
{
    // Without a driver the pointer is not moved from: it stays with the caller and is released
    // when the caller's variable goes.
    if (spTexture && m_pVideoDriver)
        m_pVideoDriver->GarbageTexture(std::move(spTexture));
}

// Names no texture: whatever is to be cleaned up must have been passed to GarbageTexture before
// this call. Making the driver current is undone at once, so the calling thread does not keep it.
void CAssetsManager::InitiateVideoDriverForceCleanupTexturesGarbageCollector()
{
    if (!m_pVideoDriver)
        return;
    m_pVideoDriver->MakeVideoDriverCurrent();
    m_pVideoDriver->ResetVideoDriverCurrent();
}

} // namespace libzarn
