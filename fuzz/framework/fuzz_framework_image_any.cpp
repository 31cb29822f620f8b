// Fuzzes the assets manager's decoding of an image in memory: the loaders are offered the same bytes in their
// order (JPEG, PNG, BMP, DDS), each failure must leave the bytes intact for the next, and any bitmap is sound.

#include <cstddef>
#include <cstdint>

#include "framework/assets/CAssetsManager.h"
#include "fuzz/support/CFuzzBitmapCheck.h"
#include "fuzz/support/CFuzzBitmapCheck.h"

namespace {

class CFuzzAssetsManager : public libzarn::CAssetsManager {
public:
    CFuzzAssetsManager() { CreateBitmapLoaders(); }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t nSize)
{
    static CFuzzAssetsManager s_manager;
    CKtvBlob blob;
    blob.m_vecData.assign(pData, pData + nSize);
    std::shared_ptr<libzarn::IBitmap> spBitmap = s_manager.LoadBitmapFromBinaryData(blob);
    if (spBitmap)
        CFuzzBitmapCheck::Exercise(*spBitmap);
    return 0;
}
