// Fuzzes the Ogg Vorbis decoder over bytes in memory (sounds arrive as downloaded assets): it streams chunks of one
// buffer until the end or 64 calls, rewinds, and streams once more. Every call must deliver bytes or end the stream.

#include <cstddef>
#include <cstdint>
#include <memory>

#include "framework/sounds/COggDataProvider.h"
#include "fuzz/support/CFuzzSoundStream.h"

// Debian's libvorbisfile 1.3.7 loses blocks (its own and libvorbis's stream headers) when ov_open_callbacks fails
// on some damaged streams; a bare open of the same bytes loses them too. Those leaks are the libraries', not the
// decoder's (the framework's tests check the decoder's own opening and closing without this list).
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libvorbisfile.so\nleak:libvorbis.so\n";
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    if (nSize > (1u << 20))
        return 0;
    auto spBlob = std::make_shared<CKtvBlob>();
    spBlob->GetVector().assign(pData, pData + nSize);
    std::shared_ptr<libzarn::COggDataProvider> spProvider = libzarn::COggDataProvider::Create(spBlob, nullptr);
    if (!spProvider)
        return 0;
    CFuzzSoundStream::Exercise(*spProvider);
    return 0;
}
