#include "framework/assets/CKeptThread.h"

#include <utility>

namespace libzarn {

// The end of one job handed to the kept thread, and the thread that runs it.
struct CKeptThread::CJob::SEnd {
    std::mutex mutex;
    std::condition_variable cond;
    bool bDone = false;
    std::thread::id runner;

    void Finish()
    {
        std::lock_guard<std::mutex> lock(mutex);
        bDone = true;
        cond.notify_all();
    }
    void Wait()
    {
        std::unique_lock<std::mutex> lock(mutex);
        cond.wait(lock, [this] { return bDone; });
    }
};

CKeptThread::CJob& CKeptThread::CJob::operator=(CJob&& other) noexcept
{
    if (this != &other) {
        Join();
        m_spEnd = std::move(other.m_spEnd);
        m_thread = std::move(other.m_thread);
    }
    return *this;
}

CKeptThread::CJob::~CJob()
{
    Join();
}

bool CKeptThread::CJob::Joinable() const
{
    return m_spEnd || m_thread.joinable();
}

void CKeptThread::CJob::Join()
{
    if (std::shared_ptr<SEnd> spEnd = std::move(m_spEnd)) {
        if (spEnd->runner != std::this_thread::get_id())
            spEnd->Wait();
    }
    if (!m_thread.joinable())
        return;
    if (m_thread.get_id() == std::this_thread::get_id())
        m_thread.detach();
    else
        m_thread.join();
}

CKeptThread::~CKeptThread()
{
    {
        // A caller waiting in Run is let out first: its job still runs to its end.
        std::unique_lock<std::mutex> lock(m_mutex);
        m_bStop = true;
        m_cond.notify_all();
        m_cond.wait(lock, [this] { return !m_bBusy; });
    }
    if (m_thread.joinable())
        m_thread.join();
}

bool CKeptThread::HandOver(std::function<void()>&& fnJob, const std::shared_ptr<CJob::SEnd>& spEnd)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_bBusy || m_bStop)
        return false;
    m_bBusy = true;
    if (!m_thread.joinable())
        m_thread = std::thread(&CKeptThread::Loop, this);
    spEnd->runner = m_thread.get_id();
    m_fnJob = std::move(fnJob);
    m_spJobEnd = spEnd;
    m_cond.notify_all();
    return true;
}

bool CKeptThread::Run(const std::function<void()>& fnJob)
{
    auto spEnd = std::make_shared<CJob::SEnd>();
    if (!HandOver([&fnJob] { fnJob(); }, spEnd)) {
        fnJob();
        return false;
    }
    spEnd->Wait();
    return true;
}

CKeptThread::CJob CKeptThread::Start(std::function<void()> fnJob)
{
    CJob job;
    auto spEnd = std::make_shared<CJob::SEnd>();
    if (HandOver(std::move(fnJob), spEnd))
        job.m_spEnd = std::move(spEnd);
    else
        job.m_thread = std::thread(std::move(fnJob));
    return job;
}

void CKeptThread::Loop()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        // A job handed over before the stop still runs: its caller waits for it.
        m_cond.wait(lock, [this] { return m_fnJob != nullptr || m_bStop; });
        if (!m_fnJob)
            return;
        std::function<void()> fnJob = std::exchange(m_fnJob, nullptr);
        std::shared_ptr<CJob::SEnd> spEnd = std::move(m_spJobEnd);
        lock.unlock();
        fnJob();
        // What the job holds goes before its end is told.
        fnJob = nullptr;
        lock.lock();
        m_bBusy = false;
        m_cond.notify_all();
        lock.unlock();
        spEnd->Finish();
        lock.lock();
    }
}

namespace {

// A kept thread that lives to the process's end, whatever statics go before it.
CKeptThread& NeverEnded()
{
    return *new CKeptThread;
}

} // namespace

CKeptThread& CKeptThread::ForDecodes(size_t nDecoder)
{
    static CKeptThread& first = NeverEnded();
    static CKeptThread& second = NeverEnded();
    return nDecoder == 0 ? first : second;
}

CKeptThread& CKeptThread::ForUploads()
{
    static CKeptThread& thread = NeverEnded();
    return thread;
}

CKeptThread& CKeptThread::ForNotifications()
{
    static CKeptThread& thread = NeverEnded();
    return thread;
}

CKeptThread& CKeptThread::ForLoads()
{
    static CKeptThread& thread = NeverEnded();
    return thread;
}

} // namespace libzarn
