#pragma once
// Token data of the fake whose identity limit the test sets (10 until changed); the rest as the fake answers.
// For views that offer the player's identities.

#include <cstdint>

#include "pokerlib/tests/support/CFakeTokenData.h"

namespace ktvpokertest {

class CLimitedTokenData : public CFakeTokenData {
public:
    uint32_t GetMaxIdentitiesAllowed() override { return m_nMax; }
    uint32_t m_nMax = 10;
};

} // namespace ktvpokertest
