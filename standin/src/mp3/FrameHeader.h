#pragma once
// The four-byte MPEG audio frame header: version, layer, rate, channels and the frame's length in bytes.

#include <cstdint>

namespace standin::mp3 {

struct FrameHeader {
    int version = 0;      // 1 MPEG-1, 2 MPEG-2, 25 MPEG-2.5
    int layer = 0;        // 1, 2 or 3
    int sample_rate = 0;
    int channels = 0;
    int samples = 0;      // per channel in this frame
    int length = 0;       // bytes, header included

    // False for anything but a frame with a fixed bit rate (free format is not supported).
    static bool Parse(const uint8_t* p, FrameHeader& header);
};

} // namespace standin::mp3
