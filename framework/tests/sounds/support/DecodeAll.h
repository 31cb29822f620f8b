#pragma once
// Drains a decoder the way a stream does: chunks of 88200 bytes until one is empty (at most nMaxCalls calls).

#include <vector>

#include "framework/sounds/ISoundDataProvider.h"

namespace soundfixtures {

struct SChunk {
    int nBytes = 0;
    libzarn::SSoundDataRawFormat format;
};

struct SDrained {
    std::vector<unsigned char> pcm;
    std::vector<SChunk> chunks;
    bool bEnded = false;
};

inline SDrained DecodeAll(libzarn::ISoundDataProvider& provider, int nChunkBytes = 88200, int nMaxCalls = 100000)
{
    SDrained out;
    for (int i = 0; i < nMaxCalls; ++i) {
        const int nBytes = provider.StreamRawData(nChunkBytes);
        if (nBytes == 0) {
            out.bEnded = provider.IsEndOfStream();
            break;
        }
        out.chunks.push_back({nBytes, provider.GetSoundDataRawFormat()});
        out.pcm.insert(out.pcm.end(), provider.GetRawData(), provider.GetRawData() + nBytes);
    }
    return out;
}

} // namespace soundfixtures
