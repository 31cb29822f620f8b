#pragma once
// One client per user: the first start holds a lock in the runtime folder and listens on a local socket there; a
// later start hands its arguments (links) to the first over that socket and ends. The first delivers them on its
// main thread as links opened from outside until it stops listening (when its main loop ends): a later start then
// retries until the lock is free or the wait is over.

#include <atomic>
#include <chrono>
#include <cstddef>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

class CSingleInstance {
public:
    enum class EResult {
        PRIMARY,   // this process holds the lock
        FORWARDED,   // another holds it and has taken the text
        HANDED_OVER, // another holds it and has the text, but did not confirm taking it within the wait (it was
                     // busy with earlier starts): the text is its to open; the note is given
        REFUSED,     // another holds it but the text could not be handed over: the reason is given
        FAILED,    // no lock can be had here (the folder or the lock file): the reason is given
    };
    static constexpr std::size_t MAX_MESSAGE_BYTES = 8192;
    static constexpr const char* LOCK_FILE = "instance.lock";
    static constexpr const char* SOCKET_FILE = "instance.sock";

    explicit CSingleInstance(std::string strAppName);
    // Stops listening, removes the socket and lets the lock go.
    ~CSingleInstance();
    CSingleInstance(const CSingleInstance&) = delete;
    CSingleInstance& operator=(const CSingleInstance&) = delete;

    // $XDG_RUNTIME_DIR/<name>, or the user's cache folder's <name>/runtime without one.
    static std::filesystem::path RuntimeFolder(const std::string& strAppName);

    // Takes the lock, or hands the text to the process that holds it. While the holder does not listen, the lock
    // and the hand-over are tried again until FORWARD_TIMEOUT_MS have passed.
    EResult Acquire(const std::string& strForward, std::string& strError);
    // The lock's holder only: a thread takes the texts of later starts and queues them for DeliverPending.
    bool Listen(std::string& strError);
    // Takes no more texts (the socket goes; the lock stays until destruction) and returns how many taken texts were
    // never delivered.
    std::size_t StopListening();
    bool IsPrimary() const { return m_fdLock >= 0; }

    // Main thread: hands every queued text to the application as a link opened from outside (an empty one brings
    // the application to the front).
    static void DeliverPending();
    // The queued texts, taken out (tests).
    static std::vector<std::string> TakePending();

    static constexpr int FORWARD_TIMEOUT_MS = 2000;

private:
    enum class ELock { TAKEN, HELD, FAILED };
    enum class EForward { TAKEN, HANDED, REFUSED, NOBODY };

    bool PrepareFolder(std::string& strError);
    ELock TryLock(std::string& strError);
    // One hand-over; NOBODY when no one listens or the listener went away without an answer, HANDED when every byte
    // was written but no answer came before the deadline.
    EForward Forward(const std::string& strText, std::chrono::steady_clock::time_point deadline,
                     std::string& strError);
    void ListenThread();
    void Serve(int fdClient);

    std::string m_strAppName;
    std::filesystem::path m_folder;
    int m_fdLock = -1;
    int m_fdListen = -1;
    int m_fdWake = -1;
    std::thread m_listener;
};
