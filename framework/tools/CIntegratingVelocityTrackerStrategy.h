#pragma once
// Velocity (and for degree 2 acceleration) of each pointer from a first-order filter with a 10 ms time constant,
// updated at every movement. Reached only through CVelocityTracker, which holds the lock.

#include <cstdint>

#include "framework/tools/CVelocityTrackerStrategy.h"

namespace libzarn {

class CIntegratingVelocityTrackerStrategy : public CVelocityTrackerStrategy {
public:
    // degree 1 filters the velocity, degree 2 also the acceleration.
    explicit CIntegratingVelocityTrackerStrategy(uint32_t degree);

    void Clear() override;
    void ClearPointers(const CVelocityTracker::PointerIdBits& idBits) override;
    void AddMovement(int64_t eventTime, const CVelocityTracker::PointerIdBits& idBits,
                     const std::vector<CVelocityTracker::Position>& positions) override;
    bool GetEstimator(uint32_t id, CVelocityTracker::Estimator& estimator) const override;

    uint32_t GetDegree() const { return m_uDegree; }

private:
    // Movements closer than this to the previous one of the same pointer are ignored.
    static constexpr int64_t MIN_UPDATE_INTERVAL = 2'000'000;
    // Filter time constant in seconds.
    static constexpr float FILTER_TIME_CONSTANT = 0.010f;

    struct State {
        int64_t updateTime = 0;
        uint32_t degree = 0;
        float xpos = 0.0f;
        float xvel = 0.0f;
        float xaccel = 0.0f;
        float ypos = 0.0f;
        float yvel = 0.0f;
        float yaccel = 0.0f;
    };

    static void InitState(State& state, int64_t eventTime, float xpos, float ypos);
    void UpdateState(State& state, int64_t eventTime, float xpos, float ypos) const;
    static void PopulateEstimator(const State& state, CVelocityTracker::Estimator& estimator);

    uint32_t m_uDegree;
    CVelocityTracker::PointerIdBits m_bitsPointerIds;
    State m_aStates[32];
};

} // namespace libzarn
