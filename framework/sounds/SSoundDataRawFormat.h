#pragma once
// The layout of decoded PCM: channel count, sample rate in Hz and bits per sample (16 from both decoders).

#include <cstdint>

namespace libzarn {

struct SSoundDataRawFormat {
    int32_t m_nChannels = 0;
    int32_t m_nSampleRate = 0;
    int32_t m_nBitsPerSample = 16;

    bool operator==(const SSoundDataRawFormat&) const = default;
};

} // namespace libzarn
