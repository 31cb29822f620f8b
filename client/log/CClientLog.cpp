#include "client/log/CClientLog.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "client/log/CLogSecretMasker.h"
#include "pokerlib/utils/CDateTimeUtil.h"
#include "shared/files/CKtvPathResolver.h"

namespace {

constexpr std::string_view HEADER = CClientLog::LOG_HEADER;

bool ReadTail(int fd, uint64_t nSize, uint64_t nCap, std::string& strOut)
{
    uint64_t nStart = nSize > nCap ? nSize - nCap : 0;
    strOut.resize(static_cast<size_t>(nSize - nStart));
    size_t nDone = 0;
    while (nDone < strOut.size()) {
        ssize_t n = pread(fd, strOut.data() + nDone, strOut.size() - nDone, static_cast<off_t>(nStart + nDone));
        if (n <= 0)
            return false;
        nDone += static_cast<size_t>(n);
    }
    return true;
}

bool WriteAll(int fd, std::string_view data)
{
    while (!data.empty()) {
        ssize_t n = ::write(fd, data.data(), data.size());
        if (n <= 0)
            return false;
        data.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

// Whether the header found at nAt is a line of its own: at a line's start, and ended by the line's end.
bool IsHeaderLine(std::string_view content, size_t nAt)
{
    if (nAt > 0 && content[nAt - 1] != '\n')
        return false;
    std::string_view rest = content.substr(nAt + HEADER.size());
    if (rest.starts_with('\r'))
        rest.remove_prefix(1);
    return rest.empty() || rest.starts_with('\n');
}

// The log is the user's alone: created 0600, and a file left readable by others (by an older version) is tightened.
int OpenPrivateForAppend(const std::string& strPath)
{
    const int fd = ::open(strPath.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    struct stat st {};
    if (fd >= 0 && ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & 077) != 0)
        ::fchmod(fd, st.st_mode & 0700);
    return fd;
}

} // namespace

CClientLog& CClientLog::GetInstance()
{
    // A function-local static: created once, race-free, and never deleted while other threads may still log.
    static CClientLog s_log;
    return s_log;
}

CClientLog::~CClientLog()
{
    StopWriter();
}

void CClientLog::Write(const char* pszText)
{
    Write(TKtvString<char>(pszText ? pszText : ""));
}

void CClientLog::Write(const TKtvString<char>& strText)
{
    std::lock_guard<std::recursive_mutex> lock(m_mtxQueue);
    if (!m_pStopEvent) {
        m_queue.emplace_back(LOG_HEADER);
        ++m_nQueued;
        StartQueueThread();
    }
    m_queue.push_back(strText);
    ++m_nQueued;
    // A writer still draining takes this line too; only a writer gone to wait needs the wake (and its wake-up).
    if (m_pDataEvent && m_bWriterWaiting) {
        m_bWriterWaiting = false;
        KtvSetEvent(m_pDataEvent);
    }
}

void CClientLog::StartQueueThread()
{
    if (m_pStopEvent)
        KtvResetEvent(m_pStopEvent);
    else
        m_pStopEvent = KtvCreateEvent(true, false);
    if (m_pDataEvent)
        KtvSetEvent(m_pDataEvent);
    else
        m_pDataEvent = KtvCreateEvent(true, false);
    if (m_writer.joinable()) {
        KtvSetEvent(m_pStopEvent);
        m_writer.join();
        KtvResetEvent(m_pStopEvent);
    }
    // The header just queued is waiting: the first pass drains it.
    KtvSetEvent(m_pDataEvent);
    m_writer = std::thread([this] { QueueThreadFunction(); });
}

void CClientLog::QueueThreadFunction()
{
    KtvEventT* events[2] = {m_pStopEvent, m_pDataEvent};
    for (;;) {
        int nIndex = -1;
        if (KtvWaitForMultipleEvents(events, 2, false, KTV_WAIT_INFINITE, nIndex) != KTV_WAIT_SIGNALED)
            return;
        if (nIndex == 0)
            return;
        KtvResetEvent(m_pDataEvent);
        HandleMessages();
    }
}

void CClientLog::HandleMessages()
{
    // The file's folder is known once the application has its name; lines wait in the queue until then.
    if (GetLogFilePath().empty()) {
        std::lock_guard<std::recursive_mutex> lock(m_mtxQueue);
        m_bWriterWaiting = true;
        return;
    }
    if (!m_bPreprocessed) {
        m_bPreprocessed = true;
        PreprocessLogFile(GetLogFilePath());
    }
    for (;;) {
        // A stop ends the drain at once: what is still queued is the next run's business (or Destroy's flush).
        if (KtvWaitForSingleEvent(m_pStopEvent, 0) == KTV_WAIT_SIGNALED)
            return;
        // All that is queued is taken at once, so the threads that log meet the writer on the lock once per batch.
        std::deque<TKtvString<char>> batch;
        bool bHeader;
        {
            std::lock_guard<std::recursive_mutex> lock(m_mtxQueue);
            if (m_queue.empty()) {
                m_bWriterWaiting = true;
                return;
            }
            batch.swap(m_queue);
            // Write queues the header first in every run, and only this thread counts what it took.
            bHeader = m_nWritten == 0;
        }
        WriteRunLines(batch, bHeader);
        {
            std::lock_guard<std::recursive_mutex> lock(m_mtxQueue);
            m_nWritten += batch.size();
        }
        m_cvWritten.notify_all();
    }
}

bool CClientLog::Flush(int nTimeoutMs)
{
    std::unique_lock<std::recursive_mutex> lock(m_mtxQueue);
    if (!m_pStopEvent)
        return m_queue.empty();
    uint64_t nTarget = m_nQueued;
    KtvSetEvent(m_pDataEvent);
    return m_cvWritten.wait_for(lock, std::chrono::milliseconds(std::max(0, nTimeoutMs)),
                                [&] { return m_nWritten >= nTarget; });
}

bool CClientLog::Destroy()
{
    bool bRan;
    {
        std::lock_guard<std::recursive_mutex> lock(m_mtxQueue);
        bRan = m_pStopEvent != nullptr;
    }
    if (!bRan)
        return false;
    Flush();
    StopWriter();
    return true;
}

void CClientLog::StopWriter()
{
    std::lock_guard<std::recursive_mutex> lock(m_mtxQueue);
    if (m_writer.joinable()) {
        KtvSetEvent(m_pStopEvent);
        // The writer takes the queue mutex only briefly and never waits for it while stopping... except inside a
        // drain; release it while joining.
        std::thread writer = std::move(m_writer);
        m_mtxQueue.unlock();
        writer.join();
        m_mtxQueue.lock();
    }
    KtvDestroyEvent(m_pStopEvent);
    KtvDestroyEvent(m_pDataEvent);
    m_pStopEvent = nullptr;
    m_pDataEvent = nullptr;
    m_queue.clear();
    m_nQueued = 0;
    m_nWritten = 0;
    m_bPreprocessed = false;
    m_nRunBytes = 0;
    m_bRunCapped = false;
    m_bWriterWaiting = false;
}

std::string CClientLog::GetLogFilePath()
{
    const TKtvString<char>& strFolder = CKtvPathResolver::Instance().GetDocFolder();
    if (strFolder.empty())
        return {};
    return strFolder + "Poker_log.txt";
}

std::string CClientLog::FormatLine(const TKtvString<char>& strText)
{
    const std::string strStamp = ktvpokerlib::CDateTimeUtil::FormatTimestamp(
        ktvpokerlib::CDateTimeUtil::GetTimestamp(), "%d-%m-%Y %H:%M:%S", false, false, false);
    const std::string strMasked = MaskSecrets(strText);
    const size_t nKept = std::min(strMasked.size(), LINE_CAP);
    std::string strLine = "[" + strStamp + "] ";
    strLine.reserve(strLine.size() + nKept + 64);
    for (size_t i = 0; i < nKept; ++i) {
        const char c = strMasked[i];
        strLine += c;
        // A continuation line starts with white space, so only the log's own lines start with "[" or the header.
        if (c == '\n' && i + 1 < strMasked.size() && strMasked[i + 1] != ' ' && strMasked[i + 1] != '\t')
            strLine += "  ";
    }
    if (nKept < strMasked.size())
        strLine += " [" + std::to_string(strMasked.size() - nKept) + " more bytes not logged]";
    return strLine + "\r\n";
}

std::string CClientLog::FormatHeader()
{
    return std::string(HEADER) + "\r\n";
}

void CClientLog::WriteRunLines(const std::deque<TKtvString<char>>& batch, bool bHeader)
{
    // The lines go to the file in few appends: one per batch, or per WRITE_CHUNK bytes of a long one.
    constexpr size_t WRITE_CHUNK = 1u << 20;
    std::string strBytes;
    auto fnWrite = [&] {
        if (!strBytes.empty() && WriteToFile(strBytes))
            m_nRunBytes += strBytes.size();
        strBytes.clear();
    };
    for (const TKtvString<char>& strText : batch) {
        if (m_bRunCapped)
            break;
        std::string strLine = bHeader ? FormatHeader() : FormatLine(strText);
        bHeader = false;
        if (m_nRunBytes + strBytes.size() + strLine.size() > RUN_CAP) {
            m_bRunCapped = true;
            strLine = FormatLine(RUN_CAP_NOTICE);
        }
        strBytes += strLine;
        if (strBytes.size() >= WRITE_CHUNK)
            fnWrite();
    }
    fnWrite();
}

bool CClientLog::WriteToFile(const std::string& strBytes)
{
    std::string strPath = GetLogFilePath();
    if (strPath.empty())
        return false;
    int fd = OpenPrivateForAppend(strPath);
    if (fd < 0) {
        std::error_code error;
        std::filesystem::create_directories(std::filesystem::path(strPath).parent_path(), error);
        fd = OpenPrivateForAppend(strPath);
    }
    if (fd < 0)
        return false;
    const bool bOk = WriteAll(fd, strBytes);
    ::close(fd);
    return bOk;
}

bool CClientLog::TrimRuns(std::string_view content, bool bWhole, std::string& strOut)
{
    // The starts of the last runs, scanning from the end.
    std::vector<size_t> starts;
    size_t nEnd = content.size();
    while (starts.size() < static_cast<size_t>(KEPT_RUNS) + 1) {
        size_t nAt = content.rfind(HEADER, nEnd);
        if (nAt == std::string_view::npos)
            break;
        if (IsHeaderLine(content, nAt))
            starts.push_back(nAt);
        if (nAt == 0)
            break;
        nEnd = nAt - 1;
    }
    size_t nKeepFrom;
    if (bWhole) {
        // Fewer than KEPT_RUNS + 1 runs: the file stays as it is.
        if (starts.size() <= static_cast<size_t>(KEPT_RUNS))
            return false;
        nKeepFrom = starts[KEPT_RUNS - 1];
    } else {
        // Only the end was read: keep the last runs found in it, or leave a file without any header alone.
        if (starts.empty())
            return false;
        nKeepFrom = starts[std::min(starts.size(), static_cast<size_t>(KEPT_RUNS)) - 1];
    }
    std::string_view kept = content.substr(nKeepFrom);
    strOut.clear();
    strOut.reserve(kept.size());
    std::copy_if(kept.begin(), kept.end(), std::back_inserter(strOut), [](char c) { return c != '\r'; });
    return true;
}

bool CClientLog::PreprocessLogFile(const std::string& strPath, uint64_t nReadCap)
{
    int fd = ::open(strPath.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st {};
    std::string strContent;
    bool bRead = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
                 ReadTail(fd, static_cast<uint64_t>(st.st_size), nReadCap, strContent);
    ::close(fd);
    if (!bRead)
        return false;
    std::string strKept;
    if (!TrimRuns(strContent, static_cast<uint64_t>(st.st_size) <= nReadCap, strKept))
        return false;
    strContent.clear();
    strContent.shrink_to_fit();

    std::string strTemp = strPath + ".tmp";
    int out = ::open(strTemp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (out < 0)
        return false;
    bool bOk = ::fchmod(out, 0600) == 0 && WriteAll(out, strKept) && ::fsync(out) == 0;
    bOk = (::close(out) == 0) && bOk;
    if (!bOk || std::rename(strTemp.c_str(), strPath.c_str()) != 0) {
        ::unlink(strTemp.c_str());
        return false;
    }
    return true;
}

std::string CClientLog::MaskSecrets(std::string_view text)
{
    return CLogSecretMasker::Mask(text);
}
