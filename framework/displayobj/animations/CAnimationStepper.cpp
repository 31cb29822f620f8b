/*
 * Steps a flip-book against a millisecond clock whose time the caller passes in. Start sets the
 * time base and the passes left, Update moves the frame start forward by whole frame delays and
 * returns the frame to show, and Stop clears the playing state. Update reports an end only through
 * its stop flag: the caller has to call Stop itself, or the object stays in the playing state.
 */
#include "framework/displayobj/animations/CAnimationStepper.h"

#include <algorithm>

namespace libzarn {

namespace {

// A delay of at least a millisecond and at most the int32 range, so that sums of delays cannot overflow.
long long Delay(const std::function<long long(int)>& delayOf, int frame)
{
    // The lower bound also makes each step of Update move time forward, and keeps the pass length
    // that it divides by above zero.
    return std::clamp(delayOf(frame), 1LL, 0x7FFFFFFFLL);
}

} // namespace

void CAnimationStepper::SetRepeat(int repeat)
{
    if (m_bPlaying || repeat == m_nRepeat)
        return;
    m_nRepeat = std::max(repeat, 0);
}

void CAnimationStepper::SetReverse(bool reverse)
{
    if (!m_bPlaying)
        m_bReverse = reverse;
}

bool CAnimationStepper::Start(long long nowMs)
{
    if (m_bPlaying)
        return false;
    m_bPlaying = true;
    // A repeat of 0 plays without end: Update reacts to 1 and to larger counts, and never counts 0
    // down.
    m_nPassesLeft = m_nRepeat;
    m_llFrameStart = nowMs;
    return true;
}

bool CAnimationStepper::Stop()
{
    const bool was = m_bPlaying;
    m_bPlaying = false;
    m_bBackward = false;
    return was;
}

long long CAnimationStepper::PassLength(int count, bool pingPong, const std::function<long long(int)>& delayOf)
{
    long long total = 0;
    for (int i = 0; i < count; ++i)
        total += Delay(delayOf, i);
    if (pingPong) {
        // Ping-pong passes the inner frames twice, so four frames make the pass 0 1 2 3 2 1.
        for (int i = 1; i + 1 < count; ++i)
            total += Delay(delayOf, i);
    }
    return total;
}

CAnimationStepper::SStep CAnimationStepper::Update(long long nowMs, int current, int count,
                                                   const std::function<long long(int)>& delayOf)
{
    SStep result;
    const int cur = std::max(current, 0);
    result.frame = cur;
    if (!m_bPlaying || count < 1)
        return result;
    if (cur == m_nStopAt) {
        result.stop = true;
        return result;
    }
    // One frame cannot turn; it plays forward.
    const bool reverse = m_bReverse && count >= 2;
    // Whole passes return to the same frame and direction; only the last two are stepped through.
    if (m_nStopAt < 0 && nowMs - m_llFrameStart > 0) {
        const long long pass = PassLength(count, reverse, delayOf);
        // Four frames of 100 ms make a pass of 400 ms; at 2050 ms after the frame start, 2050 /
        // 400 - 1 skips 4 passes and leaves 450 ms to step through.
        long long skip = (nowMs - m_llFrameStart) / pass - 1;
        if (m_nPassesLeft > 0)
            skip = std::min<long long>(skip, m_nPassesLeft - 2);
        if (skip > 0) {
            m_llFrameStart += skip * pass;
            if (m_nPassesLeft > 0)
                m_nPassesLeft -= static_cast<int>(skip);
        }
    }
    int c = std::min(cur, count - 1);
    for (;;) {
        const long long end = m_llFrameStart + Delay(delayOf, c);
        if (end > nowMs)
            break;
        // The last forward pass ends on the last frame, once its delay is over, instead of
        // wrapping to frame 0.
        const bool endOfPass = (reverse && m_bBackward) ? c <= 0 : (!reverse && c + 1 >= count);
        if (endOfPass && m_nPassesLeft == 1) {
            result.stop = true;
            break;
        }
        m_llFrameStart = end;
        c = m_bBackward ? c - 1 : c + 1;
        if (c >= count)
            c = 0;
        if (c <= 0) {
            if (!reverse) {
                c = 0;
                if (m_nPassesLeft > 1)
                    --m_nPassesLeft;
            } else if (m_bBackward) {
                m_bBackward = false;
                c = 0;
                if (m_nPassesLeft > 1) {
                    --m_nPassesLeft;
                } else if (m_nPassesLeft == 1) {
                    result.stop = true;
                    break;
                }
            } else {
                // Only the wrap past the last frame leads here: with four frames, frame 3 turns
                // back to frame 2.
                m_bBackward = true;
                c = count - 2;
            }
        }
        if (c == m_nStopAt) {
            result.stop = true;
            break;
        }
    }
    result.frame = c;
    return result;
}

} // namespace libzarn
