#pragma once
// What the sound decoder fuzz targets do with a decoder: stream chunks until the end or 64 calls, rewind, and
// stream once more; every call must deliver whole sample frames of a known format or end the stream.

#include <cstdint>
#include <cstdlib>

#include "framework/sounds/ISoundDataProvider.h"

class CFuzzSoundStream {
public:
    static void Exercise(libzarn::ISoundDataProvider& provider)
    {
        Drain(provider);
        provider.Seek(0.0f);
        Drain(provider);
    }

private:
    static void Drain(libzarn::ISoundDataProvider& provider)
    {
        for (int i = 0; i < 64; ++i) {
            const int32_t nBytes = provider.StreamRawData(88200);
            if (nBytes == 0) {
                if (!provider.IsEndOfStream())
                    std::abort();
                return;
            }
            if (nBytes < 0 || nBytes > 88200 || nBytes != provider.GetRawDataSize())
                std::abort();
            // OpenAL takes only whole sample frames of a format it knows.
            const libzarn::SSoundDataRawFormat format = provider.GetSoundDataRawFormat();
            if (format.m_nChannels < 1 || format.m_nChannels > 2 || format.m_nSampleRate <= 0 ||
                nBytes % (2 * format.m_nChannels) != 0)
                std::abort();
        }
    }
};
