#pragma once
// The ids of a banner list in list order, for comparing whole lists in one expectation.

#include <vector>

#include "pokerlib/services/promotions/SKtvPokerPromoBannerRecord.h"

namespace ktvpokertest {

inline std::vector<TKtvString<char>> BannerRecordIds(const std::vector<ktvpokerlib::SKtvPokerPromoBannerRecord>& vec)
{
    std::vector<TKtvString<char>> vecIds;
    for (const auto& record : vec)
        vecIds.push_back(record.strId);
    return vecIds;
}

} // namespace ktvpokertest
