// Runs one job at a time on a thread kept from job to job, so that its allocator heap and the pages it touched stay
// warm; a job handed over while another caller's job runs is run on the caller's thread instead. Any thread.
#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace libzarn {

class CKeptThread {
public:
    CKeptThread() = default;
    CKeptThread(const CKeptThread&) = delete;
    CKeptThread& operator=(const CKeptThread&) = delete;
    // Stops the thread after the job it runs, and joins it.
    ~CKeptThread();

    // Runs fnJob to its end, on the kept thread (started on the first call) when it is idle, else here. True when
    // the kept thread ran it.
    bool Run(const std::function<void()>& fnJob);

    // The one kept for the assets manager's texture uploads, stopped at the process's end.
    static CKeptThread& ForUploads();

private:
    void Loop();

    std::mutex m_mutex;
    std::condition_variable m_cond;
    const std::function<void()>* m_pJob = nullptr;
    bool m_bBusy = false;
    bool m_bDone = false;
    bool m_bStop = false;
    std::thread m_thread;
};

} // namespace libzarn
