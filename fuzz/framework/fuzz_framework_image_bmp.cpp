// Fuzzes the BMP loader on bytes in memory (downloaded images), run-length coded files included: every read stays
// inside the data and any bitmap's buffer matches its size.

#include <cstddef>
#include <cstdint>

#include "framework/assets/loaders/CBitmapLoaderBMP.h"
#include "fuzz/support/CFuzzBitmapCheck.h"

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t nSize)
{
    static const libzarn::CBitmapLoaderBMP s_loader;
    CKtvBlob blob;
    blob.m_vecData.assign(pData, pData + nSize);
    (void)s_loader.IsALoadableDataFormat(blob);
    CFuzzBitmapCheck::Exercise(s_loader.LoadImage(blob));
    return 0;
}
