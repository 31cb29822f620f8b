#pragma once
// The filter a promotions view hands its tab data provider to narrow the promotions it lists: the table kind
// and game the view belongs to (kind -1 and game 0 outside a table).

#include <cstdint>

namespace ktvpokerlib {

struct SPromotionServiceFilter {
    int32_t m_nTableType = -1;
    int64_t m_nGameId = 0;
};

} // namespace ktvpokerlib
