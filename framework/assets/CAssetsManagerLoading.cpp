// The assets manager's loading machinery: the loader threads of each kind (a decoder and a GPU uploader for
// textures), the notification thread that announces a load's end, progress, pause and resume, and the per-frame
// step of non-threaded mode.

#include "framework/app/FrameworkMessageIds.h"
#include "framework/assets/CAssetsManager.h"
#include "framework/assets/CKeptThread.h"
#include "framework/events/CEvent.h"
#include "framework/render/IVideoDriver.h"

namespace libzarn {

void CAssetsManager::JoinThread(CKeptThread::CJob& thread)
{
    // A job joined from inside itself (a listener ending its manager) goes on alone.
    thread.Join();
}

bool CAssetsManager::IsAborting() const
{
    return m_nAbortRequests > 0;
}

bool CAssetsManager::IsPausing() const
{
    return m_bPauseRequested;
}

int64_t CAssetsManager::CurrentTransaction()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutexTransaction);
    return m_llCurrentTransactionID;
}

void CAssetsManager::ReportProgress()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutexProgressCallback);
    if (!m_fnProgressCallback)
        return;
    const uint64_t llTotal = m_llItemsTotal;
    if (llTotal == 0)
        return;
    const float fProgress = static_cast<float>(m_llItemsDone.load()) / static_cast<float>(llTotal);
    if (fProgress < 0.999f)
        m_fnProgressCallback(fProgress);
}

void CAssetsManager::PostNotification(const char* pszName)
{
    const int64_t llTransaction = CurrentTransaction();
    std::lock_guard<std::mutex> lock(m_mutexNotifications);
    m_queueNotifications.emplace_back(pszName, llTransaction);
    m_condNotifications.notify_all();
}

void CAssetsManager::ThreadFnNotitications()
{
    for (;;) {
        std::deque<std::pair<TKtvString<char>, int64_t>> queueTaken;
        bool bRemoveItems = false;
        {
            std::unique_lock<std::mutex> lock(m_mutexNotifications);
            m_condNotifications.wait(lock, [this] {
                return m_bNotificationsQuit || !m_queueNotifications.empty() || m_bRemoveItemsRequested;
            });
            if (m_bNotificationsQuit) {
                m_bNotificationThreadRunning = false;
                // A removal run asked of a thread that is going is scheduled again rather than lost.
                if (std::exchange(m_bRemoveItemsRequested, false)) {
                    lock.unlock();
                    std::lock_guard<std::recursive_mutex> pending(m_mutexDelayedRemove);
                    if (!m_vecDelayedRemoveItems.empty())
                        StartItemRemoveDelayCall();
                }
                return;
            }
            queueTaken.swap(m_queueNotifications);
            bRemoveItems = std::exchange(m_bRemoveItemsRequested, false);
        }
        if (bRemoveItems)
            ProceedQueueItemRemove();
        // Announced outside the lock: listeners may start the next load, whose threads post here.
        for (const auto& [strName, llTransaction] : queueTaken) {
            if (strName == CEvent::EVENT_COMPLETE && !IsInProgress())
                NotifyTransactionEnd(ZRM_ASSETS_LOAD_COMPLETED, CEvent::EVENT_COMPLETE, llTransaction);
        }
    }
}

void CAssetsManager::StopNotificationThread()
{
    {
        std::lock_guard<std::mutex> lock(m_mutexNotifications);
        m_bNotificationsQuit = true;
        m_condNotifications.notify_all();
    }
    JoinThread(m_pThreadNotifications);
    std::lock_guard<std::mutex> lock(m_mutexNotifications);
    m_bNotificationsQuit = false;
}

namespace {

// The loop of a single-stage kind: one record at a time until the queue is empty, an abort or a pause.
template <typename Record, typename Step>
void RunSingleStage(CAssetsManager& manager, std::mutex& mutexQueue, std::deque<Record>& queue, CQueuedKeys& keys,
                    std::atomic<bool>& bLoading, bool (CAssetsManager::*isAborting)() const,
                    bool (CAssetsManager::*isPausing)() const, Step step, bool& bFinished)
{
    bFinished = false;
    for (;;) {
        if ((manager.*isAborting)())
            return;
        if ((manager.*isPausing)())
            return;
        Record record;
        {
            // The flag drops with the queue's last record seen: a record queued later finds the kind idle and
            // restarts it.
            std::lock_guard<std::mutex> lock(mutexQueue);
            if (queue.empty()) {
                bLoading = false;
                break;
            }
            record = std::move(queue.front());
            queue.pop_front();
            keys.Remove(CQueuedKeys::KeyOf(record));
        }
        step(&record);
    }
    bFinished = true;
}

} // namespace

#define KTV_SINGLE_STAGE(Queue, Keys, Mutex, Flag, Call)                                                             \
    bool bFinished = false;                                                                                          \
    RunSingleStage(*this, Mutex, Queue, Keys, Flag, &CAssetsManager::IsAborting, &CAssetsManager::IsPausing,               \
                   [this](auto* pRecord) { Call; }, bFinished);                                                      \
    if (bFinished)                                                                                                   \
        PostNotification(CEvent::EVENT_COMPLETE);                                                                    \
    else if (IsAborting())                                                                                           \
        Flag = false;

void CAssetsManager::ThreadFnLoadSoundFiles()
{
    KTV_SINGLE_STAGE(m_queueSounds, m_keysSounds, m_mutexQueueSounds, m_bSoundsLoading, LoadSoundFile(pRecord))
}

void CAssetsManager::ThreadFnLoadBitmapFiles()
{
    KTV_SINGLE_STAGE(m_queueBitmaps, m_keysBitmaps, m_mutexQueueBitmaps, m_bBitmapsLoading, LoadBitmapFileForBitmap(pRecord))
}

void CAssetsManager::ThreadFnLoadTTFontsFiles()
{
    KTV_SINGLE_STAGE(m_queueTTFonts, m_keysTTFonts, m_mutexQueueTTFonts, m_bTTFontsLoading, LoadTTFontFile(pRecord, true))
}

void CAssetsManager::ThreadFnLoadMemoryFilesQueue()
{
    KTV_SINGLE_STAGE(m_queueMemoryFiles, m_keysMemoryFiles, m_mutexQueueMemoryFiles, m_bMemoryFilesLoading,
                     LoadMemoryFileByQueueRecord(pRecord))
}

#undef KTV_SINGLE_STAGE

void CAssetsManager::ThreadFnLoadTextureFiles()
{
    while (!IsAborting() && !IsPausing()) {
        STextureQueueData record;
        uint64_t llTurn = 0;
        if (!TakeTextureToDecode(record, llTurn))
            break;
        LoadBitmapFromFileForTexture(&record, llTurn);
    }
    std::lock_guard<std::mutex> lock(m_mutexQueueTexturesUpload);
    ++m_nTextureLoaderFinished;
    m_condTexturesUpload.notify_all();
}

void CAssetsManager::UploadQueuedTextures()
{
    for (;;) {
        STextureQueueData record;
        {
            std::unique_lock<std::mutex> lock(m_mutexQueueTexturesUpload);
            // Waits for the decoders rather than spinning on the queue.
            m_condTexturesUpload.wait(lock, [this] {
                return !m_queueTexturesUpload.empty() || m_nTextureLoaderFinished >= m_nTextureDecoders ||
                       IsAborting() || IsPausing();
            });
            if (IsAborting()) {
                lock.unlock();
                m_bTexturesLoading = false;
                PostNotification(CEvent::EVENT_CANCELED);
                return;
            }
            if (IsPausing())
                return;
            if (m_queueTexturesUpload.empty())
                break;
            record = std::move(m_queueTexturesUpload.front());
            m_queueTexturesUpload.pop_front();
        }
        m_pVideoDriver->MakeVideoDriverCurrent();
        UploadBitmapToGPU(&record);
        FlushGarbageTextures();
        m_pVideoDriver->ResetVideoDriverCurrent();
    }
    m_bTexturesLoading = false;
    PostNotification(CEvent::EVENT_COMPLETE);
}

void CAssetsManager::JoinLoaderThreads()
{
    for (CKeptThread::CJob* pThread : {&m_pThreadLoadTextures, &m_pThreadLoadTexturesSecond, &m_pThreadUploadTextures,
                                       &m_pThreadLoadSounds, &m_pThreadLoadBitmaps, &m_pThreadLoadTTFonts,
                                       &m_pThreadLoadMemoryFiles})
        JoinThread(*pThread);
}

std::vector<CKeptThread::CJob> CAssetsManager::TakeLoaderThreads()
{
    std::vector<CKeptThread::CJob> vecThreads;
    for (CKeptThread::CJob* pThread : {&m_pThreadLoadTextures, &m_pThreadLoadTexturesSecond, &m_pThreadUploadTextures,
                                       &m_pThreadLoadSounds, &m_pThreadLoadBitmaps, &m_pThreadLoadTTFonts,
                                       &m_pThreadLoadMemoryFiles}) {
        if (pThread->Joinable())
            vecThreads.push_back(std::move(*pThread));
    }
    return vecThreads;
}

void CAssetsManager::StartNotificationThread()
{
    {
        // One notification thread at a time: a new one only once the last has left its loop. One that has left
        // it (a pause ended it) has nothing more to say and is joined here.
        std::lock_guard<std::mutex> lock(m_mutexNotifications);
        if (m_bNotificationThreadRunning)
            return;
        m_bNotificationThreadRunning = true;
    }
    JoinThread(m_pThreadNotifications);
    m_pThreadNotifications = CKeptThread::ForNotifications().Start([this] { ThreadFnNotitications(); });
}

std::pair<CKeptThread::CJob*, void (CAssetsManager::*)()> CAssetsManager::LoaderOf(std::atomic<bool>& bLoading)
{
    if (&bLoading == &m_bSoundsLoading)
        return {&m_pThreadLoadSounds, &CAssetsManager::ThreadFnLoadSoundFiles};
    if (&bLoading == &m_bBitmapsLoading)
        return {&m_pThreadLoadBitmaps, &CAssetsManager::ThreadFnLoadBitmapFiles};
    if (&bLoading == &m_bTTFontsLoading)
        return {&m_pThreadLoadTTFonts, &CAssetsManager::ThreadFnLoadTTFontsFiles};
    return {&m_pThreadLoadMemoryFiles, &CAssetsManager::ThreadFnLoadMemoryFilesQueue};
}

void CAssetsManager::StartLoaderThreads(bool bIdleKindsOnly)
{
    StartNotificationThread();
    // bIdleKindsOnly: a kind whose thread is there was started since the pause ended and is running; it is left.
    if (!bIdleKindsOnly) {
        JoinThread(m_pThreadLoadTextures);
        JoinThread(m_pThreadLoadTexturesSecond);
        JoinThread(m_pThreadUploadTextures);
    }
    if (m_bTexturesLoading && !m_pThreadLoadTextures.Joinable() && !m_pThreadLoadTexturesSecond.Joinable() &&
        !m_pThreadUploadTextures.Joinable()) {
        m_nTextureLoaderFinished = 0;
        // Two decoders where there are two cores, their records queued for upload in queue order. Kept from load
        // to load, so that a load pays no thread starts and its decodes and the driver's copies land in pages
        // their threads' heaps already hold.
        m_nTextureDecoders = std::thread::hardware_concurrency() > 1 ? 2 : 1;
        m_pThreadLoadTextures = CKeptThread::ForDecodes(0).Start([this] { ThreadFnLoadTextureFiles(); });
        if (m_nTextureDecoders > 1)
            m_pThreadLoadTexturesSecond = CKeptThread::ForDecodes(1).Start([this] { ThreadFnLoadTextureFiles(); });
        m_pThreadUploadTextures = CKeptThread::ForUploads().Start([this] { UploadQueuedTextures(); });
    }
    for (std::atomic<bool>* pLoading : {&m_bSoundsLoading, &m_bBitmapsLoading, &m_bTTFontsLoading,
                                        &m_bMemoryFilesLoading}) {
        if (!*pLoading)
            continue;
        const auto [pThread, fnThread] = LoaderOf(*pLoading);
        if (bIdleKindsOnly && pThread->Joinable())
            continue;
        JoinThread(*pThread);
        *pThread = CKeptThread::ForLoads().Start([this, fnThread = fnThread] { (this->*fnThread)(); });
    }
}

void CAssetsManager::RestartLoader(std::atomic<bool>& bLoading)
{
    if (m_bNonThreadedMode)
        return;
    // The kind's last thread cleared its flag on its empty queue: all it still does is post its word.
    const auto [pThread, fnThread] = LoaderOf(bLoading);
    JoinThread(*pThread);
    *pThread = CKeptThread::ForLoads().Start([this, fnThread = fnThread] { (this->*fnThread)(); });
}

bool CAssetsManager::SetNonThreadedMode(bool bNonThreaded)
{
    std::lock_guard<std::recursive_mutex> operation(m_mutexOperation);
    if (IsInProgress())
        return false;
    m_bNonThreadedMode = bNonThreaded;
    return true;
}

void CAssetsManager::PauseActivities()
{
    if (!IsInProgress() && CurrentTransaction() == 0)
        return;
    m_bPauseRequested = true;
    {
        std::lock_guard<std::mutex> lock(m_mutexQueueTexturesUpload);
        m_condTexturesUpload.notify_all();
    }
    std::lock_guard<std::mutex> lock(m_mutexNotifications);
    m_bNotificationsQuit = true;
    m_condNotifications.notify_all();
}

void CAssetsManager::ResumeActivities()
{
    // Pending removals are scheduled again whether or not a load was paused.
    bool bPendingRemovals = false;
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutexDelayedRemove);
        bPendingRemovals = !m_vecDelayedRemoveItems.empty();
    }
    if (bPendingRemovals)
        StartItemRemoveDelayCall();
    // Without a pause in force the threads are running: restarting them would mean waiting for them here. With
    // one, the pause ends even when its load was cancelled meanwhile.
    if (!IsPausing())
        return;
    // The old threads are joined without the operation lock: the loaders' progress callbacks and the listeners on
    // the notification thread queue records, load and cancel, which take it.
    std::vector<CKeptThread::CJob> vecLoaders;
    {
        std::lock_guard<std::recursive_mutex> operation(m_mutexOperation);
        vecLoaders = TakeLoaderThreads();
    }
    for (CKeptThread::CJob& thread : vecLoaders)
        JoinThread(thread);
    CKeptThread::CJob notifications;
    {
        std::lock_guard<std::recursive_mutex> operation(m_mutexOperation);
        // Threads started meanwhile met the pause before their first record.
        JoinLoaderThreads();
        m_bPauseRequested = false;
        notifications = std::move(m_pThreadNotifications);
    }
    {
        std::lock_guard<std::mutex> lock(m_mutexNotifications);
        m_bNotificationsQuit = true;
        m_condNotifications.notify_all();
    }
    JoinThread(notifications);
    {
        std::lock_guard<std::mutex> lock(m_mutexNotifications);
        m_bNotificationsQuit = false;
    }
    std::lock_guard<std::recursive_mutex> operation(m_mutexOperation);
    if (!m_bNonThreadedMode)
        StartLoaderThreads(true);
}

bool CAssetsManager::StepOneRecord()
{
    auto takeOne = [](std::mutex& mutexQueue, auto& queue, CQueuedKeys* pKeys, auto& record) {
        std::lock_guard<std::mutex> lock(mutexQueue);
        if (queue.empty())
            return false;
        record = std::move(queue.front());
        queue.pop_front();
        if (pKeys)
            pKeys->Remove(CQueuedKeys::KeyOf(record));
        return true;
    };
    if (m_bTexturesLoading) {
        STextureQueueData record;
        uint64_t llTurn = 0;
        if (TakeTextureToDecode(record, llTurn)) {
            LoadBitmapFromFileForTexture(&record, llTurn);
            return true;
        }
        if (takeOne(m_mutexQueueTexturesUpload, m_queueTexturesUpload, nullptr, record)) {
            m_pVideoDriver->MakeVideoDriverCurrent();
            UploadBitmapToGPU(&record);
            FlushGarbageTextures();
            m_pVideoDriver->ResetVideoDriverCurrent();
            return true;
        }
        m_bTexturesLoading = false;
        return true;
    }
    if (m_bSoundsLoading) {
        SSoundQueueData record;
        if (takeOne(m_mutexQueueSounds, m_queueSounds, &m_keysSounds, record))
            LoadSoundFile(&record);
        else
            m_bSoundsLoading = false;
        return true;
    }
    if (m_bBitmapsLoading) {
        SBitmapQueueData record;
        if (takeOne(m_mutexQueueBitmaps, m_queueBitmaps, &m_keysBitmaps, record))
            LoadBitmapFileForBitmap(&record);
        else
            m_bBitmapsLoading = false;
        return true;
    }
    if (m_bTTFontsLoading) {
        STTFontQueueData record;
        if (takeOne(m_mutexQueueTTFonts, m_queueTTFonts, &m_keysTTFonts, record))
            LoadTTFontFile(&record, true);
        else
            m_bTTFontsLoading = false;
        return true;
    }
    if (m_bMemoryFilesLoading) {
        SMemoryFileQueueData record;
        if (takeOne(m_mutexQueueMemoryFiles, m_queueMemoryFiles, &m_keysMemoryFiles, record))
            LoadMemoryFileByQueueRecord(&record);
        else
            m_bMemoryFilesLoading = false;
        return true;
    }
    return false;
}

} // namespace libzarn
