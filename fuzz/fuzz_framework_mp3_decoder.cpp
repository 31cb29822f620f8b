// Fuzzes the MP3 decoder over bytes in memory (sounds arrive as downloaded assets): it streams chunks of one buffer
// until the end or 64 calls, rewinds, and streams once more. Every call must deliver bytes or end the stream.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "framework/sounds/platform/CMP3DataProvider.h"

namespace {

void Drain(libzarn::ISoundDataProvider& provider)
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

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    if (nSize > (1u << 20))
        return 0;
    auto spBlob = std::make_shared<CKtvBlob>();
    spBlob->GetVector().assign(pData, pData + nSize);
    std::shared_ptr<libzarn::CMP3DataProvider> spProvider = libzarn::CMP3DataProvider::Create(spBlob, nullptr);
    if (!spProvider)
        return 0;
    Drain(*spProvider);
    spProvider->Seek(0.0f);
    Drain(*spProvider);
    return 0;
}
