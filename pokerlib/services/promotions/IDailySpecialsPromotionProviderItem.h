#pragma once
// The daily-specials promotion: today's event, and whether it covers a game type (by its tags) or a queue at a
// kind of table today.

#include <cstdint>
#include <memory>
#include <vector>

#include "pokerlib/db/tables/promotions/IKtvPokerDBDailySpecialsPromo.h"
#include "shared/text/TKtvString.h"

namespace ktvpokerlib {

class IDailySpecialsPromotionProviderItem {
public:
    static constexpr const char* IID = "6f0f3c55-5d8c-4b8e-a0f5-8f6b2e9d41a7";
    using EventRecord = IKtvPokerDBDailySpecialsPromo::SKtvPokerDBDailySpecialsPromoEventRecord;

    virtual ~IDailySpecialsPromotionProviderItem() = default;

    // Null when today has no event.
    virtual const std::shared_ptr<EventRecord>& GetTodayEventRecordPtr() = 0;
    // Today's event is for the table type (-1 any) and its non-empty tag list lies wholly among the texts.
    virtual bool HasActivePromoTodayByGameTags(const std::vector<TKtvString<char>>& vecTags, int32_t nTableType) = 0;
    // The id is above 0, today's event is for the table type and lists the queue.
    virtual bool IsActivePromoGameTodayById(uint32_t nQueueId, int32_t nTableType) = 0;
};

} // namespace ktvpokerlib
