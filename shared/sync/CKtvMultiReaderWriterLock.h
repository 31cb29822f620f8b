#pragma once
// A recursive reader/writer lock: any number of reader threads, or one writer; a writer may also take read holds
// and nest write holds, and a thread that is the only reader may take the write lock while it reads.

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

class CKtvMultiReaderWriterLock {
public:
    CKtvMultiReaderWriterLock() = default;
    // Waits without limit until no read hold remains.
    virtual ~CKtvMultiReaderWriterLock();

    CKtvMultiReaderWriterLock(const CKtvMultiReaderWriterLock&) = delete;
    CKtvMultiReaderWriterLock& operator=(const CKtvMultiReaderWriterLock&) = delete;

    // Blocks while another thread holds the write lock.
    virtual void EnterReader();
    virtual void LeaveReader();
    // Waits until every read hold that remains belongs to the calling thread.
    virtual void EnterWriter();
    virtual void LeaveWriter();

private:
    // Read holds of the calling thread; called with m_mtxReaders held.
    int64_t OwnReadHolds() const;

    // Held by a writer from EnterWriter to LeaveWriter, and briefly by a new reader while a writer holds or waits.
    std::recursive_mutex m_mtxWriter;
    // Guards the counts below.
    std::recursive_mutex m_mtxReaders;
    int64_t m_nReadHolds = 0;
    // Write holds taken or asked for and not yet left: while there are none a new reader needs no writer mutex.
    int64_t m_nWriteHolds = 0;
    // Threads waiting on m_cvReadersLeft: a reader leaving with none signals nobody.
    int64_t m_nWaiters = 0;
    // Read holds per thread, so a writer can tell whether the remaining holds are all its own.
    std::vector<std::pair<std::thread::id, int64_t>> m_vecHoldsByThread;
    // Signalled whenever read holds are released.
    std::condition_variable_any m_cvReadersLeft;
};
