#pragma once
// The daily-specials promotion as the library reads it: today's event, with the kind of table it runs on, its
// games and its tags. Any thread; records are copies.

#include <cstdint>
#include <vector>

#include "shared/text/TKtvString.h"

namespace ktvpokerlib {

class IKtvPokerDBDailySpecialsPromo {
public:
    static constexpr const char* IID = "bd5a31c0-73d7-447b-bc3b-e9b44ea0d76b";

    struct SKtvPokerDBDailySpecialsPromoEventRecord {
        // 0 cash game, 1 tournament, 2 sit-and-go, 3 the multiplier format; -1 when unset.
        int32_t nEventTableType = -1;
        std::vector<int32_t> vecGameIds;
        std::vector<TKtvString<char>> vecTags;
    };

    virtual ~IKtvPokerDBDailySpecialsPromo() = default;

    // True and today's event when today has one; false, the record untouched, otherwise.
    virtual bool GetTodayEventRecord(SKtvPokerDBDailySpecialsPromoEventRecord& record) = 0;
};

} // namespace ktvpokerlib
