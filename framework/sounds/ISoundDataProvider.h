#pragma once
// A decoder that turns a sound's encoded bytes into 16-bit PCM, on demand and in chunks. Not thread-safe: a source
// calls its decoder under the sounds manager's lock.

#include <cstdint>

#include "framework/sounds/SSoundDataRawFormat.h"

namespace libzarn {

class ISoundDataProvider {
public:
    virtual ~ISoundDataProvider() = default;

    // Milliseconds; 0 when not known.
    virtual int64_t GetDuration() = 0;
    // The format of the PCM that the last StreamRawData delivered (before the first: of the stream's start).
    virtual SSoundDataRawFormat GetSoundDataRawFormat() = 0;
    // True when the encoded bytes are read from an open file rather than held in memory.
    virtual bool IsFileStreaming() = 0;
    // The PCM of the last decode and its byte count.
    virtual const unsigned char* GetRawData() = 0;
    virtual int32_t GetRawDataSize() = 0;
    // True when the PCM comes in chunks rather than all at once.
    virtual bool IsStreaming() = 0;
    virtual bool IsEndOfStream() = 0;
    virtual void Seek(float fSeconds) = 0;
    // Decodes up to nBytes of PCM into the raw data and returns the count; 0 at the end of the stream. Every call
    // either delivers bytes or ends the stream.
    virtual int32_t StreamRawData(int32_t nBytes) = 0;
};

} // namespace libzarn
