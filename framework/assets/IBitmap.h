#pragma once
// A block of pixels in memory in one colour format, rows top to bottom without padding. Consumers read its size
// and format and reach the pixels between Lock and Unlock; the pointer stays valid while the bitmap lives.

#include <cstdint>

#include "framework/render/ColorFormat.h"
#include "framework/base/TSize.h"

namespace libzarn {

class IBitmap {
public:
    virtual ~IBitmap() = default;

    // The first pixel byte (writable); null for a bitmap without pixels. No locking takes place.
    virtual void* Lock() = 0;
    virtual void Unlock() = 0;
    virtual const TSize<int>& GetDimension() const = 0;
    virtual int GetBitsPerPixel() const = 0;
    virtual int GetBytesPerPixel() const = 0;
    // Bytes per row: width x bytes per pixel.
    virtual int GetPitch() const = 0;
    virtual ECOLOR_FORMAT GetColorFormat() const = 0;
    // Height x pitch.
    virtual uint32_t GetImageDataSizeInBytes() const = 0;
};

} // namespace libzarn
