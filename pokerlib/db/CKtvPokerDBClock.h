#pragma once
// "Now" as the database's throttles see it: the server-synchronised clock in Unix seconds, unless a test has put a
// clock of its own in its place. Any thread.

#include <cstdint>
#include <functional>
#include <mutex>

namespace ktvpokerlib {

class CKtvPokerDBClock {
public:
    static int64_t Now();
    // For tests: every later Now answers this function; an empty function brings the server clock back.
    static void SetClock(std::function<int64_t()> fnNow);

    CKtvPokerDBClock() = delete;

private:
    static std::mutex ms_mutex;
    static std::function<int64_t()> ms_fnNow;
};

} // namespace ktvpokerlib
