#pragma once
// The game context of a promotion question: the table kind (ePokerTableTypes: 0 cash, 1 tournament, 2 sit-and-go,
// 3 multiplier sit-and-go) and the id of that game. A null filter pointer means "no game context".

#include <cstdint>

namespace ktvpokerlib {

struct SPromotionServiceFilter {
    int32_t m_nTableType = -1;
    uint64_t m_nGameId = 0;
};

} // namespace ktvpokerlib
