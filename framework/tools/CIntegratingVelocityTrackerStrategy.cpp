/*
 * Keeps one filter state per pointer id and refines it with each movement, without storing past
 * samples. AddMovement starts a state for a new pointer or updates a known one, and GetEstimator
 * turns the state into polynomial coefficients. The id bits decide which states count; an entry of
 * m_aStates whose bit is clear is stale and must not be read.
 */
#include "framework/tools/CIntegratingVelocityTrackerStrategy.h"

namespace libzarn {

CIntegratingVelocityTrackerStrategy::CIntegratingVelocityTrackerStrategy(uint32_t degree)
    : m_uDegree(degree < 2 ? 1 : 2)
{
}

void CIntegratingVelocityTrackerStrategy::Clear()
{
    // Clearing the bits is enough, since InitState resets an entry when its id is next seen.
    m_bitsPointerIds.reset();
}

void CIntegratingVelocityTrackerStrategy::ClearPointers(const CVelocityTracker::PointerIdBits& idBits)
{
    m_bitsPointerIds &= ~idBits;
}

void CIntegratingVelocityTrackerStrategy::AddMovement(int64_t eventTime, const CVelocityTracker::PointerIdBits& idBits,
                                                      const std::vector<CVelocityTracker::Position>& positions)
{
    // Positions are packed, one per set bit in ascending id order: with ids 1 and 4 set,
    // positions[0] belongs to 1 and positions[1] to 4.
    size_t index = 0;
    for (size_t id = 0; id < idBits.size() && index < positions.size(); ++id) {
        if (!idBits.test(id))
            continue;
        const CVelocityTracker::Position& position = positions[index++];
        if (m_bitsPointerIds.test(id))
            UpdateState(m_aStates[id], eventTime, position.x, position.y);
        else
            InitState(m_aStates[id], eventTime, position.x, position.y);
    }
    // A pointer absent from this movement is dropped and starts afresh if it returns.
    m_bitsPointerIds = idBits;
}

bool CIntegratingVelocityTrackerStrategy::GetEstimator(uint32_t id, CVelocityTracker::Estimator& estimator) const
{
    estimator.Clear();
    if (id >= m_bitsPointerIds.size() || !m_bitsPointerIds.test(id))
        return false;
    PopulateEstimator(m_aStates[id], estimator);
    return true;
}

void CIntegratingVelocityTrackerStrategy::InitState(State& state, int64_t eventTime, float xpos, float ypos)
{
    state = State();
    state.updateTime = eventTime;
    state.xpos = xpos;
    state.ypos = ypos;
}

void CIntegratingVelocityTrackerStrategy::UpdateState(State& state, int64_t eventTime, float xpos, float ypos) const
{
    // Also keeps dt above zero for the divisions below. A skipped sample changes nothing, so the
    // next one is measured from the last accepted position.
    if (eventTime <= state.updateTime + MIN_UPDATE_INTERVAL)
        return;

    float dt = static_cast<float>(eventTime - state.updateTime) * 0.000000001f;
    state.updateTime = eventTime;

    float xvel = (xpos - state.xpos) / dt;
    float yvel = (ypos - state.ypos) / dt;
    // The first velocity is taken whole; filtering it against the initial zero would make it too
    // low.
    if (state.degree == 0) {
        state.xvel = xvel;
        state.yvel = yvel;
        state.degree = 1;
    } else {
        // The weight of the new value grows with the gap: 10 ms gives 0.5 and 30 ms gives 0.75. At
        // 10 ms, a velocity of 100 that meets a new 200 becomes 150.
        float alpha = dt / (FILTER_TIME_CONSTANT + dt);
        if (m_uDegree == 1) {
            state.xvel += (xvel - state.xvel) * alpha;
            state.yvel += (yvel - state.yvel) * alpha;
        } else {
            float xaccel = (xvel - state.xvel) / dt;
            float yaccel = (yvel - state.yvel) / dt;
            if (state.degree == 1) {
                state.xaccel = xaccel;
                state.yaccel = yaccel;
                state.degree = 2;
            } else {
                state.xaccel += (xaccel - state.xaccel) * alpha;
                state.yaccel += (yaccel - state.yaccel) * alpha;
            }
            state.xvel += (state.xaccel * dt) * alpha;
            state.yvel += (state.yaccel * dt) * alpha;
        }
    }
    state.xpos = xpos;
    state.ypos = ypos;
}

void CIntegratingVelocityTrackerStrategy::PopulateEstimator(const State& state, CVelocityTracker::Estimator& estimator)
{
    estimator.time = state.updateTime;
    estimator.confidence = 1.0f;
    estimator.degree = state.degree;
    estimator.xCoeff[0] = state.xpos;
    estimator.xCoeff[1] = state.xvel;
    // The coefficients describe position + velocity * t + acceleration * t * t / 2, hence the
    // half.
    estimator.xCoeff[2] = state.xaccel / 2.0f;
    estimator.yCoeff[0] = state.ypos;
    estimator.yCoeff[1] = state.yvel;
    estimator.yCoeff[2] = state.yaccel / 2.0f;
}

} // namespace libzarn
