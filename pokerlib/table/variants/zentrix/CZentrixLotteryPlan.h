#pragma once
// What the multiplier draw derives from the server's lottery details before it shows anything: winner, runner-up,
// the level-0 eliminations and their times, the level-1 winner slot, the allocation of modes to places and the
// teaser picks. Refuses details whose elimination order is not a permutation of the mode indexes.

#include <cstdint>
#include <functional>
#include <random>
#include <utility>
#include <vector>

#include "shared/variant/CKtvVariant.h"

namespace ktvpokerlib {

class CZentrixLotteryPlan {
public:
    using RandomSource = std::function<int()>;
    // A [low, high] window of the first screen time, as fractions.
    using Distribution = std::vector<std::pair<float, float>>;

    // The teaser redraws at most this often before taking the first candidate that differs.
    static constexpr int MAX_TEASER_DRAWS = 16;

    // Reads "modeList", "eliminationOrder", the four screen times and "extraAvailable"; false (plan unchanged)
    // for a non-map, a missing list, fewer than two modes, or an order that is not a permutation of the modes.
    bool Parse(const CKtvVariant& details, bool bPlayOneScreen);
    // Shuffles the allocation except its last entry.
    void ShuffleAllocation(std::minstd_rand& engine);
    // The elimination times of level 0 (-1: at the first step after the previous one); last = first screen time.
    void ComputeLevel0Times(const Distribution& distribution, const RandomSource& fnRand);
    // 1 when the winner's "value" is at least the runner-up's, else 0.
    int32_t ComputeWinnerSlot() const;
    // A teaser highlight for the given level-0 step: never the last pick nor the excluded mode when another
    // candidate exists. May move the exclusion to a mark (one-level draw, two left, runner-up excluded).
    int32_t PickTeaser(int32_t nStep, int32_t nLast, int32_t& nExcluded, int32_t& nMarked,
                       const RandomSource& fnRand) const;

    int32_t ModeCount() const { return static_cast<int32_t>(m_vecAllocation.size()); }
    const CKtvVariant* Mode(int32_t nMode) const;

    CKtvVariant m_modeList;
    int32_t m_nFirstScreenTime = 0;
    int32_t m_nSecondScreenTime = 0;
    int32_t m_nThirdScreenTime = 0;
    int32_t m_nTotalIntroTime = 0;
    bool m_bTwoLevels = true;
    int32_t m_nWinner = -1;
    int32_t m_nRunnerUp = -1;
    std::vector<int32_t> m_vecEliminations;
    std::vector<int32_t> m_vecAllocation;
    std::vector<int32_t> m_vecLevel0Times;
    bool m_bExtraAvailable = false;
    CKtvVariant m_extraPayload;

private:
    // The candidate the draw j of k stands for at the step (j = 0 winner, 1 runner-up, then eliminations).
    int32_t Candidate(int32_t nStep, int32_t j) const;
};

} // namespace ktvpokerlib
