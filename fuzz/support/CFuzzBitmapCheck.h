#pragma once
// What the image fuzz targets do with a decoded bitmap: check that its buffer matches its size, read its pixels
// and scale it into a small buffer of another format, so that a mismatch shows up under AddressSanitizer.

#include <cstdint>
#include <memory>
#include <vector>

#include "framework/assets/IBitmap.h"

class CFuzzBitmapCheck {
public:
    // Takes over the bitmap (null for none) and frees it after the checks.
    static void Exercise(libzarn::IBitmap* pBitmap)
    {
        std::unique_ptr<libzarn::IBitmap> upBitmap(pBitmap);
        if (upBitmap)
            Exercise(*upBitmap);
    }

    static void Exercise(libzarn::IBitmap& bitmap)
    {
        const uint8_t* p = static_cast<const uint8_t*>(bitmap.Lock());
        const uint32_t size = bitmap.GetImageDataSizeInBytes();
        const libzarn::TSize<int>& dimension = bitmap.GetDimension();
        if (!p || size == 0 || dimension.width <= 0 || dimension.height <= 0 ||
            size != uint32_t(dimension.height) * uint32_t(bitmap.GetPitch()))
            __builtin_trap();
        volatile uint8_t sum = 0;
        for (uint32_t i = 0; i < size; i += 61)
            sum = uint8_t(sum + p[i]);
        sum = uint8_t(sum + p[size - 1]);
        std::vector<uint8_t> small(17 * 9 * 4);
        bitmap.ResizeForTexture(small.data(), 17, 9, libzarn::ECF_A8R8G8B8, 0);
        bitmap.Unlock();
    }
};
