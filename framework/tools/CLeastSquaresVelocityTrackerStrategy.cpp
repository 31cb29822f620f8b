#include "framework/tools/CLeastSquaresVelocityTrackerStrategy.h"

#include <algorithm>
#include <cmath>

namespace libzarn {

namespace {

float VectorDot(const float* a, const float* b, uint32_t m)
{
    float r = 0.0f;
    for (uint32_t i = 0; i < m; ++i)
        r += a[i] * b[i];
    return r;
}

float VectorNorm(const float* a, uint32_t m)
{
    float r = 0.0f;
    for (uint32_t i = 0; i < m; ++i)
        r += a[i] * a[i];
    return std::sqrt(r);
}

constexpr uint32_t MAX_POINTS = 20;
constexpr uint32_t MAX_COEFFS = CVelocityTracker::Estimator::MAX_DEGREE + 1;

// The coefficient of determination of the polynomial b over the points: 1 - SSerr / SStot, both weighted;
// 1 when y hardly varies.
float GoodnessOfFit(const float* x, const float* y, const float* w, uint32_t m, uint32_t n, const float* b)
{
    float ymean = 0.0f;
    for (uint32_t h = 0; h < m; ++h)
        ymean += y[h];
    ymean /= static_cast<float>(m);
    float sserr = 0.0f;
    float sstot = 0.0f;
    for (uint32_t h = 0; h < m; ++h) {
        float err = y[h] - b[0];
        float term = 1.0f;
        for (uint32_t i = 1; i < n; ++i) {
            term *= x[h];
            err -= term * b[i];
        }
        sserr += w[h] * w[h] * err * err;
        float var = y[h] - ymean;
        sstot += w[h] * w[h] * var * var;
    }
    return sstot > 0.000001f ? 1.0f - sserr / sstot : 1.0f;
}

} // namespace

bool SolveLeastSquares(const float* x, const float* y, const float* w, uint32_t m, uint32_t n, float* outB,
                       float* outDet)
{
    if (m == 0 || n == 0 || m > MAX_POINTS || n > MAX_COEFFS || n > m)
        return false;

    // A is the Vandermonde matrix of the weighted points, one row per power of x.
    float a[MAX_COEFFS][MAX_POINTS];
    for (uint32_t h = 0; h < m; ++h) {
        a[0][h] = w[h];
        for (uint32_t i = 1; i < n; ++i)
            a[i][h] = a[i - 1][h] * x[h];
    }

    // Gram-Schmidt: A = Q R with orthonormal rows in Q and upper-triangular R.
    float q[MAX_COEFFS][MAX_POINTS];
    float r[MAX_COEFFS][MAX_COEFFS];
    for (uint32_t j = 0; j < n; ++j) {
        for (uint32_t h = 0; h < m; ++h)
            q[j][h] = a[j][h];
        for (uint32_t i = 0; i < j; ++i) {
            float dot = VectorDot(q[j], q[i], m);
            for (uint32_t h = 0; h < m; ++h)
                q[j][h] -= dot * q[i][h];
        }
        float norm = VectorNorm(q[j], m);
        if (norm < 0.000001f)
            return false; // the columns are (nearly) dependent
        for (uint32_t h = 0; h < m; ++h)
            q[j][h] /= norm;
        for (uint32_t i = 0; i < n; ++i)
            r[j][i] = i < j ? 0.0f : VectorDot(q[j], a[i], m);
    }

    // Back substitution of R b = Q^T (w y).
    float wy[MAX_POINTS];
    for (uint32_t h = 0; h < m; ++h)
        wy[h] = y[h] * w[h];
    for (uint32_t i = n; i-- != 0;) {
        outB[i] = VectorDot(q[i], wy, m);
        for (uint32_t j = n - 1; j > i; --j)
            outB[i] -= r[i][j] * outB[j];
        outB[i] /= r[i][i];
    }

    *outDet = GoodnessOfFit(x, y, w, m, n, outB);
    return true;
}

CLeastSquaresVelocityTrackerStrategy::CLeastSquaresVelocityTrackerStrategy(uint32_t degree, eWeighting weighting)
    : m_uDegree(std::min<uint32_t>(degree, CVelocityTracker::Estimator::MAX_DEGREE)), m_eWeighting(weighting)
{
}

const CVelocityTracker::Position& CLeastSquaresVelocityTrackerStrategy::Movement::GetPosition(uint32_t id) const
{
    // Positions are stored in the order of the set bits, so a pointer's slot is the number of set bits below it.
    CVelocityTracker::PointerIdBits below = idBits;
    below <<= (below.size() - id);
    return positions[below.count()];
}

void CLeastSquaresVelocityTrackerStrategy::Clear()
{
    // A movement without the pointer stops the walk of GetEstimator, which cuts the older ones off.
    m_uIndex = 0;
    m_aMovements[0].idBits.reset();
}

void CLeastSquaresVelocityTrackerStrategy::ClearPointers(const CVelocityTracker::PointerIdBits& idBits)
{
    // Positions are stored in the order of the set bits, so the positions of the pointers that stay move up
    // with their bits; otherwise they would read the position of a pointer that left.
    Movement& newest = m_aMovements[m_uIndex];
    size_t to = 0;
    size_t from = 0;
    for (size_t id = 0; id < CVelocityTracker::MAX_POINTERS; ++id) {
        if (!newest.idBits.test(id))
            continue;
        if (!idBits.test(id))
            newest.positions[to++] = newest.positions[from];
        ++from;
    }
    newest.idBits &= ~idBits;
}

void CLeastSquaresVelocityTrackerStrategy::AddMovement(int64_t eventTime, const CVelocityTracker::PointerIdBits& idBits,
                                                       const std::vector<CVelocityTracker::Position>& positions)
{
    m_uIndex = m_uIndex + 1 == HISTORY_SIZE ? 0 : m_uIndex + 1;
    Movement& movement = m_aMovements[m_uIndex];
    movement.eventTime = eventTime;
    movement.idBits = idBits;
    size_t count = std::min<size_t>({idBits.count(), positions.size(), CVelocityTracker::MAX_POINTERS});
    for (size_t i = 0; i < count; ++i)
        movement.positions[i] = positions[i];
}

bool CLeastSquaresVelocityTrackerStrategy::GetEstimator(uint32_t id, CVelocityTracker::Estimator& estimator) const
{
    estimator.Clear();
    if (id >= CVelocityTracker::MAX_POINTERS)
        return false;

    float x[HISTORY_SIZE];
    float y[HISTORY_SIZE];
    float w[HISTORY_SIZE];
    float time[HISTORY_SIZE];
    uint32_t m = 0;
    uint32_t index = m_uIndex;
    const Movement& newest = m_aMovements[m_uIndex];
    do {
        const Movement& movement = m_aMovements[index];
        if (!movement.idBits.test(id))
            break;
        int64_t age = newest.eventTime - movement.eventTime;
        if (age > HORIZON)
            break;
        const CVelocityTracker::Position& position = movement.GetPosition(id);
        x[m] = position.x;
        y[m] = position.y;
        w[m] = ChooseWeight(index);
        time[m] = -static_cast<float>(age) * 0.000000001f;
        index = (index == 0 ? HISTORY_SIZE : index) - 1;
    } while (++m < HISTORY_SIZE);

    if (m == 0)
        return false;

    uint32_t degree = std::min(m_uDegree, m - 1);
    if (degree >= 1) {
        float xCoeff[CVelocityTracker::Estimator::MAX_DEGREE + 1] = {};
        float yCoeff[CVelocityTracker::Estimator::MAX_DEGREE + 1] = {};
        float xdet = 0.0f;
        float ydet = 0.0f;
        uint32_t n = degree + 1;
        if (SolveLeastSquares(time, x, w, m, n, xCoeff, &xdet) && SolveLeastSquares(time, y, w, m, n, yCoeff, &ydet)) {
            estimator.time = newest.eventTime;
            std::copy(std::begin(xCoeff), std::end(xCoeff), estimator.xCoeff);
            std::copy(std::begin(yCoeff), std::end(yCoeff), estimator.yCoeff);
            estimator.degree = degree;
            estimator.confidence = xdet * ydet;
            return true;
        }
    }

    // One usable point, or no fit: the position alone.
    estimator.xCoeff[0] = x[0];
    estimator.yCoeff[0] = y[0];
    estimator.time = newest.eventTime;
    estimator.degree = 0;
    estimator.confidence = 1.0f;
    return true;
}

float CLeastSquaresVelocityTrackerStrategy::ChooseWeight(uint32_t index) const
{
    switch (m_eWeighting) {
    case WEIGHTING_DELTA: {
        if (index == m_uIndex)
            return 1.0f;
        uint32_t nextIndex = (index + 1) % HISTORY_SIZE;
        float deltaMillis =
            static_cast<float>(m_aMovements[nextIndex].eventTime - m_aMovements[index].eventTime) * 0.000001f;
        if (deltaMillis < 0.0f)
            return 0.5f;
        if (deltaMillis < 10.0f)
            return 0.5f + deltaMillis * 0.05f;
        return 1.0f;
    }
    case WEIGHTING_CENTRAL: {
        float ageMillis =
            static_cast<float>(m_aMovements[m_uIndex].eventTime - m_aMovements[index].eventTime) * 0.000001f;
        if (ageMillis < 0.0f)
            return 0.5f;
        if (ageMillis < 10.0f)
            return 0.5f + ageMillis * 0.05f;
        if (ageMillis < 50.0f)
            return 1.0f;
        if (ageMillis < 60.0f)
            return 0.5f + (60.0f - ageMillis) * 0.05f;
        return 0.5f;
    }
    case WEIGHTING_RECENT: {
        float ageMillis =
            static_cast<float>(m_aMovements[m_uIndex].eventTime - m_aMovements[index].eventTime) * 0.000001f;
        if (ageMillis < 50.0f)
            return 1.0f;
        if (ageMillis < 100.0f)
            return 0.5f + (100.0f - ageMillis) * 0.01f;
        return 0.5f;
    }
    case WEIGHTING_NONE:
    default:
        return 1.0f;
    }
}

} // namespace libzarn
