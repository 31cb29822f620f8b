#pragma once
// The daily-specials promotion: a calendar of weeks (week 0 the current one) of seven days from Monday, one event
// or none per day; today's and tomorrow's event by the UTC weekday of the server clock. Any thread; records are
// copies.

#include <cstdint>
#include <map>
#include <vector>

#include "shared/text/TKtvString.h"
#include "shared/variant/CKtvVariant.h"

namespace ktvpokerlib {

class IKtvPokerDBDailySpecialsPromo {
public:
    static constexpr const char* IID = "bd5a31c0-73d7-447b-bc3b-e9b44ea0d76b";

    struct SKtvPokerDBDailySpecialsPromoEventRecord {
        // 0 or less: a day without an event.
        int32_t nId = 0;
        uint64_t ullStart = 0;
        uint64_t ullEnd = 0;
        // 00:00:00 UTC of the start's day and 23:59:59 UTC of the end's day.
        uint64_t ullDayStart = 0;
        uint64_t ullDayEnd = 0;
        // 0 cash game, 1 tournament, 2 sit-and-go, 3 the multiplier format; -1 when unset.
        int32_t nEventTableType = -1;
        std::vector<int32_t> vecGameIds;
        std::vector<TKtvString<char>> vecTags;
        std::map<int32_t, int32_t> mapBackgrounds;
    };
    using EventRecord = SKtvPokerDBDailySpecialsPromoEventRecord;

    virtual ~IKtvPokerDBDailySpecialsPromo() = default;

    // True and today's event when today has one; false, the record untouched, otherwise.
    virtual bool GetTodayEventRecord(SKtvPokerDBDailySpecialsPromoEventRecord& record) = 0;
    // As today's, for tomorrow (Sunday's tomorrow is the first day of week 1).
    virtual bool GetTomorrowEventRecord(SKtvPokerDBDailySpecialsPromoEventRecord& record) = 0;
    // True and every day of the week (days without an event included); false, the vector untouched, for a week
    // that is not stored.
    virtual bool GetWeekEvents(int nWeek, std::vector<SKtvPokerDBDailySpecialsPromoEventRecord>& vecOut) = 0;
    virtual void Reset() = 0;
    // The "getdailyspecials" payload: without "events" nothing happens; otherwise the calendar is rebuilt from it.
    virtual void Update(const CKtvVariant& payload) = 0;
};

} // namespace ktvpokerlib
