// Fuzzes the JPEG loader on bytes in memory (downloaded images): any input gives a bitmap whose buffer matches its
// size, or none, with the decompressor released.

#include <cstddef>
#include <cstdint>

#include "framework/assets/loaders/CBitmapLoaderJPG.h"
#include "fuzz/support/CFuzzBitmapCheck.h"

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t nSize)
{
    static const libzarn::CBitmapLoaderJPG s_loader;
    CKtvBlob blob;
    blob.m_vecData.assign(pData, pData + nSize);
    CFuzzBitmapCheck::Exercise(s_loader.LoadImage(blob));
    return 0;
}
