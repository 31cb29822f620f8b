#pragma once
// Velocity from a (optionally weighted) least-squares polynomial fit over the last 20 movements that lie within
// 100 ms of the newest one. Reached only through CVelocityTracker, which holds the lock.

#include <cstdint>

#include "framework/tools/CVelocityTrackerStrategy.h"

namespace libzarn {

// Fits a polynomial with n coefficients to m weighted points (x[h], y[h]) by QR decomposition with Gram-Schmidt
// orthogonalisation, all in single precision. outB receives the coefficients, lowest order first, and outDet the
// goodness of fit (1 at best). Fails when a column of the matrix is nearly dependent.
bool SolveLeastSquares(const float* x, const float* y, const float* w, uint32_t m, uint32_t n, float* outB,
                       float* outDet);

class CLeastSquaresVelocityTrackerStrategy : public CVelocityTrackerStrategy {
public:
    enum eWeighting {
        WEIGHTING_NONE = 0,    // every point counts the same
        WEIGHTING_DELTA = 1,   // points that cover a short time span to the next one count less
        WEIGHTING_CENTRAL = 2, // the newest and the oldest points count less
        WEIGHTING_RECENT = 3,  // older points count less
    };

    explicit CLeastSquaresVelocityTrackerStrategy(uint32_t degree, eWeighting weighting = WEIGHTING_NONE);

    void Clear() override;
    void ClearPointers(const CVelocityTracker::PointerIdBits& idBits) override;
    void AddMovement(int64_t eventTime, const CVelocityTracker::PointerIdBits& idBits,
                     const std::vector<CVelocityTracker::Position>& positions) override;
    bool GetEstimator(uint32_t id, CVelocityTracker::Estimator& estimator) const override;

    uint32_t GetDegree() const { return m_uDegree; }
    eWeighting GetWeighting() const { return m_eWeighting; }

private:
    static constexpr uint32_t HISTORY_SIZE = 20;
    // Movements older than this behind the newest one never count.
    static constexpr int64_t HORIZON = 100'000'000;

    struct Movement {
        int64_t eventTime = 0;
        CVelocityTracker::PointerIdBits idBits;
        CVelocityTracker::Position positions[CVelocityTracker::MAX_POINTERS];

        // The position of a pointer that is in idBits.
        const CVelocityTracker::Position& GetPosition(uint32_t id) const;
    };

    float ChooseWeight(uint32_t index) const;

    uint32_t m_uDegree;
    eWeighting m_eWeighting;
    uint32_t m_uIndex = 0;
    Movement m_aMovements[HISTORY_SIZE];
};

} // namespace libzarn
