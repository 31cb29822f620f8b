#pragma once
// What a bounded message queue refuses, told to the application's log once per burst: a line at the burst's first
// refusal and one with its count when the queue next takes a message or is emptied. Not thread-safe: the queue
// calls it under its own lock and writes the lines it returns (Write) once that lock is released.

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>

namespace ktvpokerlib {

class CKtvDropBurstLog {
public:
    // strQueue names the queue in the lines; nBound is the number of messages it holds at most.
    CKtvDropBurstLog(std::string strQueue, size_t nBound);

    // A message was refused: the line to write when it starts a burst, else an empty one.
    std::string OnRefused();
    // The queue took a message or was emptied: the line to write when that ends a burst, else an empty one.
    std::string OnAccepted() { return m_nInBurst == 0 ? std::string() : EndBurst(); }
    void SetQueueName(std::string strQueue) { m_strQueue = std::move(strQueue); }

    // A line that is not empty goes to the log.
    static void Write(const std::string& strLine)
    {
        if (!strLine.empty())
            WriteLine(strLine);
    }

private:
    std::string EndBurst();
    static void WriteLine(const std::string& strLine);

    std::string m_strQueue;
    const size_t m_nBound;
    uint64_t m_nInBurst = 0;
};

} // namespace ktvpokerlib
