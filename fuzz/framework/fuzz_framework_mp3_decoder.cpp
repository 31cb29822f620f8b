// Fuzzes the MP3 decoder over bytes in memory (sounds arrive as downloaded assets): it streams chunks of one buffer
// until the end or 64 calls, rewinds, and streams once more. Every call must deliver bytes or end the stream.

#include <cstddef>
#include <cstdint>
#include <memory>

#include "framework/sounds/platform/CMP3DataProvider.h"
#include "fuzz/support/CFuzzSoundStream.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    if (nSize > (1u << 20))
        return 0;
    auto spBlob = std::make_shared<CKtvBlob>();
    spBlob->GetVector().assign(pData, pData + nSize);
    std::shared_ptr<libzarn::CMP3DataProvider> spProvider = libzarn::CMP3DataProvider::Create(spBlob, nullptr);
    if (!spProvider)
        return 0;
    CFuzzSoundStream::Exercise(*spProvider);
    return 0;
}
