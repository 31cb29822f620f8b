#pragma once
// The daily-specials calendar under a recursive lock, rebuilt whole from each "getdailyspecials" payload on the
// database thread and announced with its own fixed id. Day arithmetic in UTC on the server clock.

#include <mutex>

#include "pokerlib/db/tables/promotions/IKtvPokerDBDailySpecialsPromo.h"

namespace ktvpokerlib {

class CKtvPokerDBDailySpecialsPromo : public IKtvPokerDBDailySpecialsPromo {
public:
    static constexpr int ZRM_KTVPOKERLIB_DAILY_SPECIALS_PROMO_UPDATED = 108736;

    bool GetTodayEventRecord(EventRecord& record) override;
    bool GetTomorrowEventRecord(EventRecord& record) override;
    bool GetWeekEvents(int nWeek, std::vector<EventRecord>& vecOut) override;
    void Reset() override;
    void Update(const CKtvVariant& payload) override;

    // One day object of the payload; the defaults for an empty object or one without "id".
    static EventRecord ReadDay(const CKtvVariant* pDay);
    // A background key: an optional sign and the leading digits, 0 without digits (saturated to 32 bits).
    static int32_t ParseBackgroundKey(const TKtvString<char>& strKey);

private:
    // The stored day of the week and index, when it has an event.
    bool CopyEvent(size_t nWeek, size_t nDay, EventRecord& record);

    std::recursive_mutex m_mutex;
    std::vector<std::vector<EventRecord>> m_vecWeeks;
};

} // namespace ktvpokerlib
