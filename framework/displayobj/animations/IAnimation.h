#pragma once
// The animation interface of a display object (QueryInterface value 6): frames shown in turn, a number of passes,
// ping-pong play and a frame at which playing stops. An animation on a stage tells when it stops playing.

namespace libzarn {

// The framework message an animation posts to itself when it stops playing, before "animation_stop".
inline constexpr int ZRM_ANIMATION_STOPPED = 4096;

class IAnimation {
public:
    virtual ~IAnimation() = default;

    virtual int GetFrameCount() const = 0;
    // The frame shown now, -1 when none.
    virtual int GetCurrentFrame() = 0;
    // One pass in milliseconds.
    virtual long long GetTimeLength() = 0;
    // 0 when the frame is shown, -1 when refused.
    virtual int ShowFrame(int frame) = 0;
    // -1 for none.
    virtual int GetStopAtFrameValue() = 0;
    // 0 when stored (a negative frame clears it), -1 for a frame at or past the frame count.
    virtual int StopAtFrame(int frame) = 0;
    virtual bool IsPlaying() const = 0;
    // True starts, false stops; true when the call changed the playing state.
    virtual bool Play(bool start) = 0;
    // Starts as Play(true) does, taking the time given (milliseconds on the object's clock) as the start instead of
    // reading the clock: a caller that has just read that clock passes its time. An animation without a start time
    // of its own starts now.
    virtual bool StartAt(long long /*startMs*/) { return Play(true); }
    virtual float GetSpeed() const = 0;
    virtual void SetSpeed(float speed) = 0;
    // Passes to play, 0 for endless.
    virtual int GetRepeat() const = 0;
    // Ignored while playing; 0 or less stores 0.
    virtual void SetRepeat(int repeat) = 0;
    // Ping-pong: each pass runs forward and then back.
    virtual bool GetReverse() const = 0;
    // Ignored while playing.
    virtual void SetReverse(bool reverse) = 0;
};

} // namespace libzarn
