#pragma once
// The framework's player of sounds as its users see it; one manager lives in the boss.
// Any thread may call it.

namespace libzarn {

class ISoundsManager {
public:
    virtual ~ISoundsManager() = default;

    virtual bool IsInitialized() = 0;
    // Sets the listener's gain when the value differs from the current one (a NaN always differs).
    virtual void SetMasterVolume(float fVolume) = 0;
};

} // namespace libzarn
