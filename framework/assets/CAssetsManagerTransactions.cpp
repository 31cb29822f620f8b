// The assets manager's transactions: opening, cancelling and checking them, and the start of a transaction's load.

#include "framework/app/FrameworkMessageIds.h"
#include "framework/assets/CAssetsManager.h"
#include "framework/events/CEvent.h"

namespace libzarn {

std::atomic<int64_t> CAssetsManager::ms_llTransactionIDGenerator{0};

int64_t CAssetsManager::GenerateNewTransactionID()
{
    return ++ms_llTransactionIDGenerator;
}

uint32_t CAssetsManager::StartTransaction(int64_t& llTransactionID)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutexTransaction);
    if (m_llCurrentTransactionID > 0 || IsInProgress())
        return AR_BUSY;
    if (llTransactionID <= 0)
        llTransactionID = GenerateNewTransactionID();
    m_llCurrentTransactionID = llTransactionID;
    m_llLoadTransactionID = 0;
    return AR_OK;
}

uint32_t CAssetsManager::CancelTransaction(int64_t llTransactionID)
{
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutexTransaction);
        if (llTransactionID <= 0 || m_llCurrentTransactionID <= 0)
            return AR_NO_TRANSACTION;
    }
    // Not under the transaction lock: Abort waits for the loaders, and a listener of "canceled" may ask about the
    // transaction. Abort announces and closes it (once, whoever gets there first).
    Abort();
    std::lock_guard<std::recursive_mutex> lock(m_mutexTransaction);
    m_llCurrentTransactionID = 0;
    return AR_OK;
}

bool CAssetsManager::IsActiveTransaction(int64_t llTransactionID)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutexTransaction);
    return llTransactionID > 0 && llTransactionID == m_llCurrentTransactionID;
}

bool CAssetsManager::IsLoadStarted()
{
    if (IsInProgress())
        return true;
    std::lock_guard<std::recursive_mutex> lock(m_mutexTransaction);
    return m_llCurrentTransactionID > 0 && m_llLoadTransactionID == m_llCurrentTransactionID;
}

bool CAssetsManager::IsValidTransactionIDForOperation(int64_t llTransactionID)
{
    return IsActiveTransaction(llTransactionID);
}

uint32_t CAssetsManager::LoadQueue(int64_t llTransactionID, ProgressCallback fnProgress)
{
    if (!IsValidTransactionIDForOperation(llTransactionID))
        return AR_WRONG_TRANSACTION;
    std::unique_lock<std::recursive_mutex> operation(m_mutexOperation);
    if (!m_pVideoDriver)
        return AR_NOT_INITIALIZED;
    if (IsLoadStarted())
        return AR_BUSY;
    m_llItemsDone = 0;
    m_llItemsTotal = 0;
    for (std::atomic<uint64_t>* pDone :
         {&m_llTexturesDone, &m_llSoundsDone, &m_llBitmapsDone, &m_llTTFontsDone, &m_llMemoryFilesDone})
        pDone->store(0);
    auto total = [this](std::mutex& mutexQueue, const auto& queue, std::atomic<uint64_t>& llTotal) {
        std::lock_guard<std::mutex> lock(mutexQueue);
        llTotal = queue.size();
        m_llItemsTotal += queue.size();
    };
    total(m_mutexQueueTexturesLoad, m_queueTexturesLoad, m_llTexturesTotal);
    total(m_mutexQueueSounds, m_queueSounds, m_llSoundsTotal);
    total(m_mutexQueueBitmaps, m_queueBitmaps, m_llBitmapsTotal);
    total(m_mutexQueueTTFonts, m_queueTTFonts, m_llTTFontsTotal);
    total(m_mutexQueueMemoryFiles, m_queueMemoryFiles, m_llMemoryFilesTotal);
    if (m_llItemsTotal == 0) {
        // Announced without the lock, as an abort's end is: a listener that takes a lock of its own while another
        // thread holding it queues records here would otherwise close a cycle.
        operation.unlock();
        if (fnProgress)
            fnProgress(1.0f);
        NotifyTransactionEnd(ZRM_ASSETS_LOAD_COMPLETED, CEvent::EVENT_COMPLETE);
        return AR_UNUSABLE;
    }
    m_bTexturesLoading = m_llTexturesTotal != 0;
    m_bSoundsLoading = m_llSoundsTotal != 0;
    m_bBitmapsLoading = m_llBitmapsTotal != 0;
    m_bTTFontsLoading = m_llTTFontsTotal != 0;
    m_bMemoryFilesLoading = m_llMemoryFilesTotal != 0;
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutexTransaction);
        m_llLoadTransactionID = llTransactionID;
    }
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutexProgressCallback);
        m_fnProgressCallback = std::move(fnProgress);
    }
    if (!m_bNonThreadedMode)
        StartLoaderThreads();
    return AR_QUEUED;
}

} // namespace libzarn
