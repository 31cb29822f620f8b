/*
 * Counts elapsed time towards an interval and calls the stored function when it is full.
 * AdvanceTime does the work, Complete feeds it the time still missing, and Reset starts the count
 * anew. After the last call the count stays full, so further steps do nothing until a Reset.
 */
#include "framework/animation/CDelayedCall.h"

#include <algorithm>


namespace libzarn {

CDelayedCall::CDelayedCall(const AnimationCallback& func, long long delay, const CKtvVariant& argument)
{
    Reset(func, delay, argument);
}

void CDelayedCall::Reset(const AnimationCallback& func, long long delay, const CKtvVariant& argument)
{
    // An interval of 0 would count as elapsed from the start and never fire.
    m_llTotalTime = delay < 2 ? 1 : delay;
    m_llCurrentTime = 0;
    m_fnCall = func;
    m_varArgs = argument;
    m_nRepeatCount = 1;
}

void CDelayedCall::AdvanceTime(long long ms)
{
    m_bCalledInLastStep = false;
    while (true) {
        const long long previous = m_llCurrentTime;
        const long long sum = previous + ms;
        m_llCurrentTime = std::min(sum, m_llTotalTime);
        if (previous >= m_llTotalTime || sum < m_llTotalTime)
            return; // nothing is due

        // Copies are called, so the function may reset, reuse or release the call.
        const AnimationCallback fnCall = m_fnCall;
        const CKtvVariant varArgs = m_varArgs;
        m_bCalledInLastStep = true;
        if (IsLastCall()) {
            // Leaves first, so the function can reset the call and add it to a juggler again.
            m_jugglerLink.Leave(*this);
            if (fnCall)
                fnCall(varArgs);
            return;
        }

        // Taken before the call, which may reset the interval.
        const long long total = m_llTotalTime;
        if (fnCall)
            fnCall(varArgs);
        if (m_nRepeatCount > 0)
            --m_nRepeatCount;
        m_llCurrentTime = 0;
        // For an endless call with interval 100, 80 elapsed and a step of 250, sum is 330: three
        // calls leave 230, 130, then 30, which becomes the new elapsed time.
        ms = sum - total;
    }
}

bool CDelayedCall::LastStepMayHaveChangedScene() const
{
    return m_bCalledInLastStep;
}

void CDelayedCall::Complete()
{
    if (m_llCurrentTime < m_llTotalTime)
        AdvanceTime(m_llTotalTime - m_llCurrentTime);
}

bool CDelayedCall::IsComplete() const
{
    return IsLastCall() && m_llCurrentTime >= m_llTotalTime;
}

long long CDelayedCall::GetTotalTime() const
{
    return m_llTotalTime;
}

long long CDelayedCall::GetCurrentTime() const
{
    return m_llCurrentTime;
}

int CDelayedCall::GetRepeatCount() const
{
    return m_nRepeatCount;
}

void CDelayedCall::SetRepeatCount(int count)
{
    m_nRepeatCount = count;
}

AnimationCallback CDelayedCall::GetDelayCallFunc() const
{
    return m_fnCall;
}

} // namespace libzarn
