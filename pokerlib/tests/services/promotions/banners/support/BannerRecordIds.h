#pragma once
// The ids of a banner list in list order, for comparing whole lists in one expectation, and JSON texts read into
// variants for configuration entries and banner objects.

#include <cstdint>
#include <vector>

#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/services/promotions/SKtvPokerPromoBannerRecord.h"

namespace ktvpokertest {

// 2024-03-03 00:00:00 UTC, a Sunday; 2024-03-04 is a Monday.
inline constexpr int64_t BANNER_SUNDAY = 1709424000;
inline constexpr int64_t BANNER_HOUR = 3600;

inline std::vector<TKtvString<char>> BannerRecordIds(const std::vector<ktvpokerlib::SKtvPokerPromoBannerRecord>& vec)
{
    std::vector<TKtvString<char>> vecIds;
    for (const auto& record : vec)
        vecIds.push_back(record.strId);
    return vecIds;
}

inline CKtvVariant BannerJson(const char* pszJson)
{
    CKtvVariant value;
    ktvpokerlib::dbread::ParseJsonText(pszJson, value);
    return value;
}

} // namespace ktvpokertest
