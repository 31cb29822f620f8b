#pragma once
// A 32-bit Mersenne Twister of the standard mt19937 parameters whose outputs equal std::mt19937's for the same seed;
// it seeds and twists its state words only as far as the outputs drawn so far need them.

#include <array>
#include <cstddef>
#include <cstdint>

namespace ktvpokerlib {

class CLazyMersenneTwister {
public:
    using result_type = uint32_t;
    static constexpr result_type min() { return 0; }
    static constexpr result_type max() { return 0xFFFFFFFFu; }

    explicit CLazyMersenneTwister(result_type uSeed);
    result_type operator()();

private:
    static constexpr size_t N = 624;
    static constexpr size_t M = 397;

    // Seeds the state words below nEnd not seeded yet.
    void SeedTo(size_t nEnd);
    // Twists word i in place, as the whole block's twist does in its turn.
    void TwistWord(size_t i);
    // Makes the word at m_nIndex an output of the present block.
    void Advance();

    std::array<uint32_t, N> m_arrState{};
    size_t m_nSeeded = 1;
    // Words of the first block twisted so far; the later blocks are twisted whole.
    size_t m_nTwisted = 0;
    size_t m_nIndex = 0;
};

} // namespace ktvpokerlib
