/*
 * Records pointer movements and turns them into velocities through an exchangeable strategy
 * object. AddMovement feeds the strategy, GetEstimator and GetVelocity query it directly, and
 * ComputeCurrentVelocity stores a scaled, clamped result per pointer that GetXVelocity and
 * GetYVelocity merely read, so it has to run before them. A negative id stands for the active
 * pointer in these queries. One recursive mutex guards the state, because locked methods call
 * others that lock again.
 */
#include "framework/tools/CVelocityTracker.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "framework/tools/CIntegratingVelocityTrackerStrategy.h"
#include "framework/tools/CLeastSquaresVelocityTrackerStrategy.h"
#include "framework/tools/CSteadyClock.h"

namespace libzarn {

CVelocityTracker::CVelocityTracker(const char* pszStrategy) : m_spClock(CSteadyClock::GetShared())
{
    // A missing, empty or unknown name ends up with the default strategy, so a misspelt name is
    // not reported here; ConfigureStrategy does report it.
    if (!pszStrategy || !*pszStrategy)
        pszStrategy = DEFAULT_STRATEGY;
    m_upStrategy = CreateStrategy(pszStrategy);
    if (!m_upStrategy)
        m_upStrategy = CreateStrategy(DEFAULT_STRATEGY);
}

CVelocityTracker::~CVelocityTracker() = default;

// Names must match exactly, including case. An unknown name and a failed allocation both give
// null, which callers treat alike.
std::unique_ptr<CVelocityTrackerStrategy> CVelocityTracker::CreateStrategy(const char* pszStrategy)
{
    using LSQ = CLeastSquaresVelocityTrackerStrategy;
    if (!pszStrategy)
        return nullptr;
    std::unique_ptr<CVelocityTrackerStrategy> upStrategy;
    if (!strcmp(pszStrategy, "lsq1"))
        upStrategy.reset(new (std::nothrow) LSQ(1));
    else if (!strcmp(pszStrategy, "lsq2"))
        upStrategy.reset(new (std::nothrow) LSQ(2));
    else if (!strcmp(pszStrategy, "lsq3"))
        upStrategy.reset(new (std::nothrow) LSQ(3));
    else if (!strcmp(pszStrategy, "wlsq2-delta"))
        upStrategy.reset(new (std::nothrow) LSQ(2, LSQ::WEIGHTING_DELTA));
    else if (!strcmp(pszStrategy, "wlsq2-central"))
        upStrategy.reset(new (std::nothrow) LSQ(2, LSQ::WEIGHTING_CENTRAL));
    else if (!strcmp(pszStrategy, "wlsq2-recent"))
        upStrategy.reset(new (std::nothrow) LSQ(2, LSQ::WEIGHTING_RECENT));
    else if (!strcmp(pszStrategy, "int1"))
        upStrategy.reset(new (std::nothrow) CIntegratingVelocityTrackerStrategy(1));
    else if (!strcmp(pszStrategy, "int2"))
        upStrategy.reset(new (std::nothrow) CIntegratingVelocityTrackerStrategy(2));
    return upStrategy;
}

bool CVelocityTracker::ConfigureStrategy(const char* pszStrategy)
{
    // Built before the lock is taken and before the old one is released, so a bad name leaves the
    // current strategy and its movements in place. A successful change drops the recorded
    // movements with the old object.
    std::unique_ptr<CVelocityTrackerStrategy> upStrategy = CreateStrategy(pszStrategy);
    if (!upStrategy)
        return false;
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_upStrategy = std::move(upStrategy);
    return true;
}

// The stored velocities are not erased, but with no current pointer ResolveCurrentId rejects every
// id, so they cannot be read.
void CVelocityTracker::Clear()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_bitsCurrentPointerIds.reset();
    m_nActivePointerId = -1;
    m_upStrategy->Clear();
}

void CVelocityTracker::ClearPointers(const PointerIdBits& idBits)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_bitsCurrentPointerIds &= ~idBits;
    // If the active pointer is among those removed, the lowest remaining id takes over, or -1 when
    // none is left.
    if (m_nActivePointerId >= 0 && idBits.test(static_cast<size_t>(m_nActivePointerId)))
        m_nActivePointerId = LowestId(m_bitsCurrentPointerIds);
    m_upStrategy->ClearPointers(idBits);
}

void CVelocityTracker::AddMovement(int64_t eventTime, const PointerIdBits& idBits, const std::vector<Position>& positions)
{
    // Only ids 0 to 15 exist; the positions of higher ids come last, so they drop off the end.
    PointerIdBits validBits = idBits;
    for (size_t id = MAX_POINTERS; id < validBits.size(); ++id)
        validBits.reset(id);
    if (positions.size() < validBits.count())
        return; // a movement without a position for each pointer cannot be recorded

    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    // The time test applies only if a pointer continues from the previous movement. Times are
    // nanoseconds, as AddMovementAtNow passes them.
    if ((m_bitsCurrentPointerIds & validBits).any() && eventTime - m_llLastEventTime >= ASSUME_POINTER_STOPPED_TIME) {
        // The pointer is taken to have stopped: older movements no longer count.
        m_upStrategy->Clear();
    }
    m_llLastEventTime = eventTime;
    // The set is replaced, not extended: a pointer absent from this movement is no longer current.
    m_bitsCurrentPointerIds = validBits;
    // The active pointer is kept while it is present: with 2 active, the set {0, 2} keeps 2, while
    // {0, 1} switches to 0.
    if (m_nActivePointerId < 0 || !validBits.test(static_cast<size_t>(m_nActivePointerId)))
        m_nActivePointerId = LowestId(validBits);
    m_upStrategy->AddMovement(eventTime, validBits, positions);
}

void CVelocityTracker::AddMovementAtNow(int id, int x, int y)
{
    if (id < 0 || id >= MAX_POINTERS)
        return;
    PointerIdBits idBits;
    idBits.set(static_cast<size_t>(id));
    std::shared_ptr<IMonotonicClock> spClock;
    {
        // The clock is copied under the lock and read outside it; the shared pointer keeps it
        // alive if SetClock replaces it meanwhile.
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        spClock = m_spClock;
    }
    AddMovement(spClock->GetNowNanoseconds(), idBits, {Position{static_cast<float>(x), static_cast<float>(y)}});
}

bool CVelocityTracker::GetVelocity(int id, float& vx, float& vy) const
{
    Estimator estimator;
    // Coefficient 1 is the linear term of the fitted polynomial, which is the velocity; an
    // estimate of degree 0 holds only a position and counts as none.
    if (GetEstimator(id, estimator) && estimator.degree >= 1) {
        vx = estimator.xCoeff[1];
        vy = estimator.yCoeff[1];
        return true;
    }
    vx = 0.0f;
    vy = 0.0f;
    return false;
}

bool CVelocityTracker::GetEstimator(int id, Estimator& estimator) const
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (id < 0)
        id = m_nActivePointerId;
    // Only the range is checked here; unlike ResolveCurrentId, a pointer that is not current is
    // still passed on to the strategy.
    if (id < 0 || id >= MAX_POINTERS) {
        estimator.Clear();
        return false;
    }
    return m_upStrategy->GetEstimator(static_cast<uint32_t>(id), estimator);
}

// units is the time span in ms the result refers to: 1000 keeps the estimate, 1 turns 800 into
// 0.8. maxVelocity applies after this scaling and must not be negative, since std::clamp needs
// ordered bounds.
void CVelocityTracker::ComputeCurrentVelocity(int id, int units, float maxVelocity)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    id = ResolveCurrentId(id);
    if (id < 0)
        return;
    float vx = 0.0f;
    float vy = 0.0f;
    // The result can be ignored because a failure sets both values to 0, which then replace an
    // older stored velocity.
    GetVelocity(id, vx, vy);
    vx = vx * static_cast<float>(units) / 1000.0f;
    vy = vy * static_cast<float>(units) / 1000.0f;
    // Each axis is limited on its own, so the direction can change: (6000, 8000) with a limit of
    // 5000 becomes (5000, 5000).
    m_aComputedVelocities[id].vx = std::clamp(vx, -maxVelocity, maxVelocity);
    m_aComputedVelocities[id].vy = std::clamp(vy, -maxVelocity, maxVelocity);
}

// On failure vx and vy are left untouched, unlike in GetVelocity.
bool CVelocityTracker::GetComputedVelocity(int id, float& vx, float& vy) const
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    id = ResolveCurrentId(id);
    if (id < 0)
        return false;
    vx = m_aComputedVelocities[id].vx;
    vy = m_aComputedVelocities[id].vy;
    return true;
}

float CVelocityTracker::GetXVelocity(int id) const
{
    float vx = 0.0f;
    float vy = 0.0f;
    return GetComputedVelocity(id, vx, vy) ? vx : 0.0f;
}

float CVelocityTracker::GetYVelocity(int id) const
{
    float vx = 0.0f;
    float vy = 0.0f;
    return GetComputedVelocity(id, vx, vy) ? vy : 0.0f;
}

void CVelocityTracker::SetClock(std::shared_ptr<IMonotonicClock> spClock)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_spClock = spClock ? std::move(spClock) : CSteadyClock::GetShared();
}

// Takes no lock itself; both callers hold m_mutex, so the id stays valid while they use it.
int CVelocityTracker::ResolveCurrentId(int id) const
{
    if (id < 0)
        id = m_nActivePointerId;
    if (id < 0 || id >= MAX_POINTERS || !m_bitsCurrentPointerIds.test(static_cast<size_t>(id)))
        return -1;
    return id;
}

int CVelocityTracker::LowestId(const PointerIdBits& idBits)
{
    for (size_t id = 0; id < idBits.size(); ++id) {
        if (idBits.test(id))
            return static_cast<int>(id);
    }
    return -1;
}

} // namespace libzarn
