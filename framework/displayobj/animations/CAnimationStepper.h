#pragma once
// The playing state of a flip-book and its stepping on a millisecond clock: frames in turn or ping-pong, a number of
// passes, a stop-at frame. Skipped frames keep the timing exact; whole passes are skipped arithmetically, so no
// update steps more than about two passes whatever the time gap.

#include <functional>

namespace libzarn {

class CAnimationStepper {
public:
    struct SStep {
        int frame = 0;       // the frame to show after the update
        bool stop = false;   // playing ended in this update
    };

    bool IsPlaying() const { return m_bPlaying; }
    int GetRepeat() const { return m_nRepeat; }
    // Ignored while playing or when equal; 0 or less stores 0.
    void SetRepeat(int repeat);
    bool GetReverse() const { return m_bReverse; }
    void SetReverse(bool reverse);
    float GetSpeed() const { return m_fSpeed; }
    void SetSpeed(float speed) { m_fSpeed = speed; }
    int GetStopAtFrame() const { return m_nStopAt; }
    void SetStopAtFrame(int frame) { m_nStopAt = frame < 0 ? -1 : frame; }
    long long GetFrameStartTime() const { return m_llFrameStart; }

    // Starts playing at the time; false when already playing.
    bool Start(long long nowMs);
    // Clears playing and the backward half; true when it was playing.
    bool Stop();

    // Advances from the current frame (negative taken as 0) of count frames whose delays the function gives (each
    // taken within 1 ms .. 2^31 - 1 ms). Stops at the stop-at frame and after the last pass.
    SStep Update(long long nowMs, int current, int count, const std::function<long long(int)>& delayOf);

private:
    // The time of one whole pass from a frame back to the same frame and direction.
    static long long PassLength(int count, bool pingPong, const std::function<long long(int)>& delayOf);

    long long m_llFrameStart = 0;
    int m_nRepeat = 1;
    int m_nPassesLeft = 1;
    bool m_bPlaying = false;
    int m_nStopAt = -1;
    float m_fSpeed = 1.0f;
    bool m_bReverse = false;
    bool m_bBackward = false;
};

} // namespace libzarn
