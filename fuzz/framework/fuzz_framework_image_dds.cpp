// Fuzzes the DDS decoder on a file's bytes (downloaded images): raw and block-compressed top levels read only what
// the file holds, and any bitmap's buffer matches its size.

#include <cstddef>
#include <cstdint>

#include "framework/assets/loaders/CBitmapLoaderDDS.h"
#include "fuzz/support/CFuzzBitmapCheck.h"

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t nSize)
{
    static const libzarn::CBitmapLoaderDDS s_loader;
    CKtvBlob blob;
    blob.m_vecData.assign(pData, pData + nSize);
    (void)s_loader.IsALoadableDataFormat(blob);
    CFuzzBitmapCheck::Exercise(libzarn::CBitmapLoaderDDS::DecodeFileBytes(blob.GetData(), blob.GetSize()));
    return 0;
}
