/*
 * Answers the current time from a replaceable clock function, which is copied under the mutex and
 * called after its release, so that function may itself call SetClock without a deadlock.
 */
#include "pokerlib/db/CKtvPokerDBClock.h"

#include <utility>

#include "pokerlib/utils/CDateTimeUtil.h"

namespace ktvpokerlib {

std::mutex CKtvPokerDBClock::ms_mutex;
std::function<int64_t()> CKtvPokerDBClock::ms_fnNow;

int64_t CKtvPokerDBClock::Now()
{
    std::function<int64_t()> fnNow;
    {
        std::lock_guard<std::mutex> lock(ms_mutex);
        fnNow = ms_fnNow;
    }
    return fnNow ? fnNow() : CDateTimeUtil::GetTimestamp();
}

void CKtvPokerDBClock::SetClock(std::function<int64_t()> fnNow)
{
    std::lock_guard<std::mutex> lock(ms_mutex);
    ms_fnNow = std::move(fnNow);
}

} // namespace ktvpokerlib
