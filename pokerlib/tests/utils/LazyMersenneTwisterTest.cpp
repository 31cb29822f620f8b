// The lazily seeded Mersenne Twister against the standard library's mt19937: the same outputs for the same seed,
// drawn directly, through a distribution and through a shuffle, across the first block's lazy part, its end and
// the blocks after.

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <vector>

#include "pokerlib/utils/CLazyMersenneTwister.h"

namespace {

using ktvpokerlib::CLazyMersenneTwister;

const uint32_t SEEDS[] = {0u, 1u, 5489u, 0x7FFFFFFFu, 0x80000000u, 0xFFFFFFFFu, 20270103u, 3141592653u};

TEST(LazyMersenneTwister, DrawsWhatTheStandardEngineDrawsForTheSameSeed)
{
    for (uint32_t uSeed : SEEDS) {
        SCOPED_TRACE(uSeed);
        CLazyMersenneTwister lazy(uSeed);
        std::mt19937 standard(uSeed);
        // Three blocks and a half: the lazy words, the first block's end at 227 and 624, the whole twists after.
        for (int i = 0; i < 2200; ++i)
            ASSERT_EQ(lazy(), standard()) << "draw " << i;
    }
}

TEST(LazyMersenneTwister, DistributionsAndShufflesMatchTheStandardEngine)
{
    std::mt19937 seeds(7);
    for (int nWorld = 0; nWorld < 200; ++nWorld) {
        const uint32_t uSeed = seeds();
        SCOPED_TRACE(uSeed);
        CLazyMersenneTwister lazy(uSeed);
        std::mt19937 standard(uSeed);
        std::uniform_int_distribution<int32_t> finalSteps(1, 3);
        ASSERT_EQ(finalSteps(lazy), finalSteps(standard));
        std::vector<int32_t> a(static_cast<size_t>(nWorld % 90));
        std::iota(a.begin(), a.end(), 0);
        std::vector<int32_t> b = a;
        std::shuffle(a.begin(), a.end(), lazy);
        std::shuffle(b.begin(), b.end(), standard);
        ASSERT_EQ(a, b);
        ASSERT_EQ(lazy(), standard());
    }
}

} // namespace
