// The assets manager's lifecycle: construction, Init, the per-frame step, Abort, the driver's destruction, the
// destructor, and the registration and release of resources they need.

#include "framework/app/FrameworkMessageIds.h"
#include "framework/assets/CAssetsManager.h"
#include "framework/assets/CBitmap.h"
#include "framework/assets/CTextureAtlas.h"
#include "framework/assets/fonts/CTTFont.h"
#include "framework/events/CEvent.h"
#include "framework/events/CEventListener.h"
#include "framework/events/IEvent.h"
#include "framework/render/ITexture.h"
#include "framework/render/IVideoDriver.h"
#include "framework/sounds/ISound.h"
#include "framework/window/IWindowsHost.h"
#include "shared/variant/CKtvVariant.h"

#include <cstring>
#include <iterator>
#include <utility>

namespace libzarn {

CAssetsManager::CAssetsManager()
{
    CLangLocalizer* pLocalizer = DefaultLangLocalizer();
    if (!pLocalizer)
        return;
    ListenToLangLocalizer(pLocalizer);
    OnLangLocalizerLanguageLoadedEventHandler(nullptr);
}

CAssetsManager::~CAssetsManager()
{
    // Listeners are held weakly by their dispatchers and delayed calls by their juggler: releasing one ends its calls.
    m_spNextFrameListener.reset();
    DiscardDelayedRemovals();
    Abort();
    JoinLoaderThreads();
    StopNotificationThread();
    DiscardDelayedRemovals();
    // The boss deletes the windows, and with them the drivers, first; a driver announces its end ("destroy"), and
    // its textures went to its garbage then. One that never did may be gone already, so it is not called here.
    RemoveAllResources(false);
    m_spDestroyListener.reset();
}

bool CAssetsManager::Init(IVideoDriver* pVideoDriver)
{
    if (m_pVideoDriver || !pVideoDriver)
        return false;
    {
        std::lock_guard<std::mutex> run(m_mutexRemovalRun);
        m_pVideoDriver = pVideoDriver;
    }
    CreateBitmapLoaders();
    m_spNextFrameListener =
        CEventListener::Create(CEvent::EVENT_NEXT_FRAME, [this](IEvent* pEvent) { OnNextFrameEvent(pEvent); });
    IWindowsHost* pHost = IWindowsHost::Get();
    if (IEventDispatcher* pFrames = pHost ? pHost->GetFrameEventDispatcher() : nullptr)
        pFrames->AddEventListener(m_spNextFrameListener);
    m_spDestroyListener =
        CEventListener::Create(CEvent::EVENT_DESTROY, [this](IEvent* pEvent) { OnDestroyVideoDriver(pEvent); });
    pVideoDriver->AddEventListener(m_spDestroyListener);

    auto spBitmap = std::make_shared<CBitmap>(ECF_A8, TSize<int>(1, 1));
    if (void* pPixels = spBitmap->Lock())
        std::memset(pPixels, 0, 1);
    spBitmap->Unlock();
    pVideoDriver->MakeVideoDriverCurrent();
    if (std::shared_ptr<ITexture> spTexture = pVideoDriver->AddTexture(spBitmap, false, false, false, false))
        AddTexture(LIBZARNELO_DUMMY_EMPTY_TEXTUREID, spTexture, TKtvString<char>());
    pVideoDriver->ResetVideoDriverCurrent();
    return true;
}

bool CAssetsManager::IsInProgress()
{
    return m_bTexturesLoading || m_bSoundsLoading || m_bBitmapsLoading || m_bTTFontsLoading || m_bMemoryFilesLoading;
}

bool CAssetsManager::NotifyTransactionEnd(int nMessageID, const char* pszEvent, int64_t llExpected)
{
    const int64_t llTransaction = TakeTransaction(nMessageID, llExpected);
    if (llTransaction <= 0)
        return false;
    AnnounceTransactionEnd(nMessageID, pszEvent, llTransaction);
    return true;
}

int64_t CAssetsManager::TakeTransaction(int nMessageID, int64_t llExpected)
{
    // Taking the id closes the transaction, so whoever comes second (a cancel racing the completion, a second
    // "complete") finds none and says nothing, and a window that starts its next load on the news is not refused.
    // A completion is not taken while a kind loads: a record that joined the load late restarted its kind's loader
    // under this lock.
    std::lock_guard<std::recursive_mutex> lock(m_mutexTransaction);
    if (llExpected > 0 && m_llCurrentTransactionID != llExpected)
        return 0;
    if (nMessageID == ZRM_ASSETS_LOAD_COMPLETED && IsInProgress())
        return 0;
    return std::exchange(m_llCurrentTransactionID, 0);
}

void CAssetsManager::AnnounceTransactionEnd(int nMessageID, const char* pszEvent, int64_t llTransaction)
{
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutexProgressCallback);
        ProgressCallback fnProgress = std::move(m_fnProgressCallback);
        m_fnProgressCallback = nullptr;
        if (fnProgress && nMessageID == ZRM_ASSETS_LOAD_COMPLETED)
            fnProgress(1.0f);
    }
    if (IWindowsHost* pHost = IWindowsHost::Get())
        pHost->BroadcastFrameworkMessage(nMessageID, CKtvVariant(static_cast<long long>(llTransaction)));
    DispatchEventWith(pszEvent, false, &llTransaction);
}

void CAssetsManager::Abort()
{
    // The kinds loading when the abort came; their threads clear their flags as they stop.
    std::atomic<bool>* const flags[] = {&m_bTexturesLoading, &m_bSoundsLoading, &m_bBitmapsLoading,
                                        &m_bTTFontsLoading, &m_bMemoryFilesLoading};
    bool bWasLoading[std::size(flags)] = {};
    std::vector<CKeptThread::CJob> vecLoaders;
    {
        // The per-frame step of non-threaded mode holds the same lock while it works on a record.
        std::lock_guard<std::recursive_mutex> operation(m_mutexOperation);
        if (!IsInProgress() && !HasOpenTransaction())
            return;
        for (size_t i = 0; i < std::size(flags); ++i)
            bWasLoading[i] = *flags[i];
        ++m_nAbortRequests;
        {
            std::lock_guard<std::mutex> lock(m_mutexQueueTexturesUpload);
            m_condTexturesUpload.notify_all();
        }
        vecLoaders = TakeLoaderThreads();
    }
    // Joined without the operation lock: a loader's progress callback may queue records or cancel, which take it.
    for (CKeptThread::CJob& thread : vecLoaders)
        JoinThread(thread);
    int64_t llTransaction = 0;
    {
        std::lock_guard<std::recursive_mutex> operation(m_mutexOperation);
        // Threads started meanwhile met the abort before their first record.
        JoinLoaderThreads();
        // Every queue of the aborted load is emptied; kinds that were not loading keep their records for the next.
        auto clear = [](bool bWas, std::atomic<bool>& bLoading, std::mutex& mutexQueue, auto& queue,
                        CQueuedKeys* pKeys) {
            std::lock_guard<std::mutex> lock(mutexQueue);
            if (bLoading.exchange(false) || bWas) {
                queue.clear();
                if (pKeys)
                    pKeys->Clear();
            }
        };
        const bool bTextures = bWasLoading[0] || m_bTexturesLoading;
        clear(bTextures, m_bTexturesLoading, m_mutexQueueTexturesUpload, m_queueTexturesUpload, nullptr);
        clear(bTextures, m_bTexturesLoading, m_mutexQueueTexturesLoad, m_queueTexturesLoad, &m_keysTexturesLoad);
        clear(bWasLoading[1], m_bSoundsLoading, m_mutexQueueSounds, m_queueSounds, &m_keysSounds);
        clear(bWasLoading[2], m_bBitmapsLoading, m_mutexQueueBitmaps, m_queueBitmaps, &m_keysBitmaps);
        clear(bWasLoading[3], m_bTTFontsLoading, m_mutexQueueTTFonts, m_queueTTFonts, &m_keysTTFonts);
        clear(bWasLoading[4], m_bMemoryFilesLoading, m_mutexQueueMemoryFiles, m_queueMemoryFiles, &m_keysMemoryFiles);
        --m_nAbortRequests;
        llTransaction = TakeTransaction(ZRM_ASSETS_LOAD_CANCELED, 0);
    }
    // Announced without the lock: a listener may start the next transaction from another thread and wait for it.
    if (llTransaction > 0)
        AnnounceTransactionEnd(ZRM_ASSETS_LOAD_CANCELED, CEvent::EVENT_CANCELED, llTransaction);
}

void CAssetsManager::OnNextFrameEvent(IEvent*)
{
    if (!m_bNonThreadedMode)
        return;
    std::lock_guard<std::recursive_mutex> operation(m_mutexOperation);
    if (StepOneRecord())
        return;
    const uint64_t llTotal = m_llItemsTotal;
    if (llTotal != 0 && m_llItemsDone >= llTotal) {
        m_llItemsTotal = 0;
        NotifyTransactionEnd(ZRM_ASSETS_LOAD_COMPLETED, CEvent::EVENT_COMPLETE);
    }
}

void CAssetsManager::OnDestroyVideoDriver(IEvent* pEvent)
{
    Abort();
    // Every texture goes now, whatever transaction is open, while the driver can still take its garbage.
    DiscardDelayedRemovals();
    RemoveAllResources(true);
    {
        // A delayed-removal run hands textures to the driver outside the map locks: the driver goes only once no
        // run is inside it, and a later run finds it gone and makes no driver call. Nothing else is done under
        // this lock, so the run's own driver calls cannot wait for it.
        std::lock_guard<std::mutex> run(m_mutexRemovalRun);
        m_pVideoDriver = nullptr;
    }
    if (CEventDispatcher* pTarget = pEvent ? pEvent->GetTarget() : nullptr)
        pTarget->RemoveEventListener(m_spDestroyListener);
}

bool CAssetsManager::AddTexture(const TKtvString<char>& strID, const std::shared_ptr<ITexture>& spTexture,
                                const TKtvString<char>& strGroup)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutexTextures);
    auto& entry = m_mapTextures[strID];
    if (entry.first && entry.first != spTexture) {
        std::lock_guard<std::recursive_mutex> garbage(m_mutexGarbage);
        m_vecGarbageTextures.push_back(std::move(entry.first));
    }
    entry = {spTexture, 1};
    m_mapTextureIDToFile[strID] = strID;
    m_mapTextureFileToID[strID] = strID;
    CGroupKeys::Place(m_mapTextureGroups, m_mapTextureFileToGroup, strID, strGroup);
    return true;
}

int CAssetsManager::RemoveAll()
{
    if (IsInProgress() || HasOpenTransaction())
        return 0;
    DiscardDelayedRemovals();
    return RemoveAllResources(true);
}

void CAssetsManager::DiscardDelayedRemovals()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutexDelayedRemove);
    m_spDelayedRemoveCall.reset();
    m_vecDelayedRemoveItems.clear();
}

int CAssetsManager::RemoveAllResources(bool bHandToDriver)
{
    int nRemoved = 0;
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutexTextures);
        std::lock_guard<std::recursive_mutex> garbage(m_mutexGarbage);
        for (auto& [strKey, entry] : m_mapTextures) {
            if (entry.first)
                m_vecGarbageTextures.push_back(std::move(entry.first));
            ++nRemoved;
        }
        m_mapTextures.clear();
        for (auto& [strKey, entry] : m_mapTextureAtlases) {
            if (entry.first && entry.first->GetAtlasTexture())
                m_vecGarbageTextures.push_back(entry.first->GetAtlasTexture());
            ++nRemoved;
        }
        m_mapTextureAtlases.clear();
        m_mapTextureIDToFile.clear();
        m_mapTextureFileToID.clear();
        m_mapTextureGroups.clear();
        m_mapTextureFileToGroup.clear();
    }
    auto clearKind = [&nRemoved](std::mutex& mutex, auto& resources, KeyMap& idToFile, KeyMap& fileToGroup,
                                 GroupMap& groups, KeyMap& fileToID) {
        std::lock_guard<std::mutex> lock(mutex);
        nRemoved += static_cast<int>(resources.size());
        resources.clear();
        idToFile.clear();
        fileToGroup.clear();
        groups.clear();
        fileToID.clear();
    };
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutexTTFonts);
        nRemoved += static_cast<int>(m_mapTTFonts.size());
        m_mapTTFonts.clear();
        m_mapTTFontIDToFile.clear();
        m_mapTTFontFileToGroup.clear();
        m_mapTTFontGroups.clear();
        m_mapTTFontFileToID.clear();
    }
    clearKind(m_mutexSounds, m_mapSounds, m_mapSoundIDToFile, m_mapSoundFileToGroup, m_mapSoundGroups,
              m_mapSoundFileToID);
    clearKind(m_mutexBitmaps, m_mapBitmaps, m_mapBitmapIDToFile, m_mapBitmapFileToGroup, m_mapBitmapGroups,
              m_mapBitmapFileToID);
    clearKind(m_mutexMemoryFiles, m_mapMemoryFiles, m_mapMemoryFileIDToFile, m_mapMemoryFileFileToGroup,
              m_mapMemoryFileGroups, m_mapMemoryFileFileToID);
    if (bHandToDriver && m_pVideoDriver) {
        m_pVideoDriver->MakeVideoDriverCurrent();
        FlushGarbageTextures();
        m_pVideoDriver->ResetVideoDriverCurrent();
    } else if (!bHandToDriver) {
        std::lock_guard<std::recursive_mutex> garbage(m_mutexGarbage);
        m_vecGarbageTextures.clear();
    }
    return nRemoved;
}

void CAssetsManager::FlushGarbageTextures()
{
    std::vector<std::shared_ptr<ITexture>> vecGarbage;
    {
        std::lock_guard<std::recursive_mutex> garbage(m_mutexGarbage);
        vecGarbage.swap(m_vecGarbageTextures);
    }
    for (std::shared_ptr<ITexture>& spTexture : vecGarbage)
        m_pVideoDriver->GarbageTexture(std::move(spTexture));
}

} // namespace libzarn
