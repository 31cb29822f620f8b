// The first block's words are seeded and twisted one output at a time: word i of a twist reads words i + 1 and
// i + M, untwisted while i + M is below N, so a few draws need about M seeded words instead of all N and a twist.

#include "pokerlib/utils/CLazyMersenneTwister.h"

namespace ktvpokerlib {

CLazyMersenneTwister::CLazyMersenneTwister(result_type uSeed)
{
    m_arrState[0] = uSeed;
}

void CLazyMersenneTwister::SeedTo(size_t nEnd)
{
    for (; m_nSeeded < nEnd; ++m_nSeeded) {
        const uint32_t uPrev = m_arrState[m_nSeeded - 1];
        m_arrState[m_nSeeded] = 1812433253u * (uPrev ^ (uPrev >> 30)) + static_cast<uint32_t>(m_nSeeded);
    }
}

void CLazyMersenneTwister::TwistWord(size_t i)
{
    const uint32_t y = (m_arrState[i] & 0x80000000u) | (m_arrState[(i + 1) % N] & 0x7FFFFFFFu);
    m_arrState[i] = m_arrState[(i + M) % N] ^ (y >> 1) ^ ((y & 1u) ? 0x9908B0DFu : 0u);
}

void CLazyMersenneTwister::Advance()
{
    if (m_nIndex == N) {
        for (size_t i = 0; i < N; ++i)
            TwistWord(i);
        m_nIndex = 0;
        return;
    }
    if (m_nIndex < m_nTwisted)
        return;
    if (m_nIndex + M < N) {
        SeedTo(m_nIndex + M + 1);
        TwistWord(m_nIndex);
        m_nTwisted = m_nIndex + 1;
        return;
    }
    // From here a word reads words twisted before it: the rest of the block is seeded and twisted in order.
    SeedTo(N);
    for (size_t i = m_nTwisted; i < N; ++i)
        TwistWord(i);
    m_nTwisted = N;
}

CLazyMersenneTwister::result_type CLazyMersenneTwister::operator()()
{
    Advance();
    uint32_t y = m_arrState[m_nIndex++];
    y ^= y >> 11;
    y ^= (y << 7) & 0x9D2C5680u;
    y ^= (y << 15) & 0xEFC60000u;
    y ^= y >> 18;
    return y;
}

} // namespace ktvpokerlib
