#pragma once
// The client's own log "doc:/Poker_log.txt", the user's alone (0600) and with secrets masked: any thread queues lines,
// one writer thread appends them with a time stamp and CR LF; each run starts with a header only the writer writes,
// holds at most RUN_CAP bytes, and the last four runs stay.

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

#include "shared/sync/KtvSyncEvent.h"
#include "shared/text/TKtvString.h"

class CClientLog {
public:
    static constexpr const char* LOG_FILENAME = "doc:/Poker_log.txt";
    static constexpr const char* LOG_HEADER = "*** Logging started";
    // Runs kept from earlier processes.
    static constexpr int KEPT_RUNS = 4;
    // At most this much of an existing file's end is read when it is trimmed.
    static constexpr uint64_t TRIM_READ_CAP = 64ull * 1024 * 1024;
    // The most one run writes: past it a run's later lines are dropped, after one line that says so. The runs kept
    // and a new one fit in what the trimming reads.
    static constexpr uint64_t RUN_CAP = TRIM_READ_CAP / (KEPT_RUNS + 2);
    static constexpr const char* RUN_CAP_NOTICE = "The log of this run reached its size limit; later lines are dropped";
    // The most of one logged text that is written; a longer text ends with a note of how much was left out.
    static constexpr size_t LINE_CAP = 64 * 1024;
    // How long Flush waits for the writer by default.
    static constexpr int FLUSH_TIMEOUT_MS = 2000;

    // The one log of the process; it lives until the process ends.
    static CClientLog& GetInstance();

    // Queues a line; never blocks on the file. The first line of a run queues the header and starts the writer.
    void Write(const TKtvString<char>& strText);
    void Write(const char* pszText);
    // Waits until every line queued before the call is on disk, at most the time given; true when it is.
    bool Flush(int nTimeoutMs = FLUSH_TIMEOUT_MS);
    // Writes what is queued (waiting as Flush does), stops the writer and forgets the run: the next Write begins a
    // new run (header, trimming). False when no writer ran.
    bool Destroy();

    // The platform path of the log file (the "doc:" folder of the path resolver), empty while it has none.
    static std::string GetLogFilePath();
    // Cuts an existing file at the given path to its last KEPT_RUNS runs without CR bytes, when it holds more
    // than KEPT_RUNS runs; reads at most nReadCap bytes of its end. The new content is written beside the file and
    // renamed over it, so a failure at any point leaves the old file whole. True when the file was rewritten.
    static bool PreprocessLogFile(const std::string& strPath, uint64_t nReadCap = TRIM_READ_CAP);
    // What the trimming keeps of a content: false when it stays as it is, else the kept runs in strOut. bWhole
    // tells whether the content is the whole file or only its end. A run starts at a line that is the header alone.
    static bool TrimRuns(std::string_view content, bool bWhole, std::string& strOut);
    // The line as written to the file: time stamp, the text with secrets masked and cut at LINE_CAP, CR LF. A line
    // of the text after the first starts with white space (indented when it has none), so no text can make a line
    // that reads as a run's header.
    static std::string FormatLine(const TKtvString<char>& strText);
    // The header line that starts a run, as the writer alone writes it.
    static std::string FormatHeader();
    // Masks the values of secret keys (passwords, tokens, tickets, session cookies: see CLogSecretMasker).
    static std::string MaskSecrets(std::string_view text);

    ~CClientLog();
    CClientLog(const CClientLog&) = delete;
    CClientLog& operator=(const CClientLog&) = delete;

private:
    CClientLog() = default;

    void StartQueueThread();
    void QueueThreadFunction();
    void HandleMessages();
    // Appends the bytes; false when the file could not be opened or written.
    static bool WriteToFile(const std::string& strBytes);
    // Writes queued entries of the run, the first being its header when bHeader, within the run's cap.
    void WriteRunLines(const std::deque<TKtvString<char>>& batch, bool bHeader);
    void StopWriter();

    std::recursive_mutex m_mtxQueue;
    std::condition_variable_any m_cvWritten;
    std::deque<TKtvString<char>> m_queue;
    uint64_t m_nQueued = 0;  // lines ever queued in this run
    uint64_t m_nWritten = 0; // lines taken off the queue and written (or lost to a file error)
    std::thread m_writer;
    KtvEventT* m_pStopEvent = nullptr;
    KtvEventT* m_pDataEvent = nullptr;
    bool m_bPreprocessed = false;
    uint64_t m_nRunBytes = 0; // bytes this run wrote (the writer thread's alone)
    bool m_bRunCapped = false;
    bool m_bWriterWaiting = false; // the writer found nothing to write and waits for the data event
};
