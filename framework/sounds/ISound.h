#pragma once
// A loaded sound as its owners see it (the assets manager keeps them under asset ids); plays go through the sounds
// manager, which reaches the rest of the sound through ISoundInternal.

#include <cstdint>

namespace libzarn {

class ISound {
public:
    virtual ~ISound() = default;

    // Milliseconds; 0 when the decoder does not know it.
    virtual int64_t GetDuration() = 0;
    // The sound's own volume, multiplied into every later play.
    virtual void SetVolume(float fVolume) = 0;
};

} // namespace libzarn
