// Runs one job at a time on a thread kept from job to job, so that its allocator heap and the pages it touched stay
// warm; a job handed over while another caller's job runs is run on the caller's thread, or a thread of its own.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace libzarn {

class CKeptThread {
public:
    // A job started by Start, joined like a thread; joined by its end if nobody joined it.
    class CJob {
    public:
        CJob() = default;
        CJob(CJob&& other) noexcept = default;
        // Joins the job this one held first.
        CJob& operator=(CJob&& other) noexcept;
        ~CJob();
        // A job is held: started and not yet joined.
        bool Joinable() const;
        // Waits for the job's end; from inside the job itself, lets it go on alone instead.
        void Join();

    private:
        friend class CKeptThread;
        struct SEnd;
        std::shared_ptr<SEnd> m_spEnd;
        std::thread m_thread;
    };

    CKeptThread() = default;
    CKeptThread(const CKeptThread&) = delete;
    CKeptThread& operator=(const CKeptThread&) = delete;
    // Stops the thread after the job it runs, and joins it.
    ~CKeptThread();

    // Runs fnJob to its end, on the kept thread (started on the first call) when it is idle, else here. True when
    // the kept thread ran it.
    bool Run(const std::function<void()>& fnJob);
    // Starts fnJob on the kept thread when it is idle, else on a new thread of its own, and returns at once.
    CJob Start(std::function<void()> fnJob);

    // The ones kept for the assets manager's loads: the texture decodes (two, nDecoder 0 or 1), the texture
    // uploads, the notifications, the other kinds' loads. Never destroyed: nothing is stopped or joined at the
    // process's end, so a manager living in a static may still end its load then.
    static CKeptThread& ForDecodes(size_t nDecoder);
    static CKeptThread& ForUploads();
    static CKeptThread& ForNotifications();
    static CKeptThread& ForLoads();

private:
    // Hands fnJob to the idle kept thread, starting it if need be; false when it is busy or stopping.
    bool HandOver(std::function<void()>&& fnJob, const std::shared_ptr<CJob::SEnd>& spEnd);
    void Loop();

    std::mutex m_mutex;
    std::condition_variable m_cond;
    std::function<void()> m_fnJob;
    std::shared_ptr<CJob::SEnd> m_spJobEnd;
    bool m_bBusy = false;
    bool m_bStop = false;
    std::thread m_thread;
};

} // namespace libzarn
