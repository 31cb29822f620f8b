#pragma once
// A block of pixels in memory in one colour format, rows top to bottom without padding. Consumers read its size
// and format and reach the pixels between Lock and Unlock; the pointer stays valid while the bitmap lives.

#include <cstdint>

#include "framework/base/SColor.h"
#include "framework/base/TSize.h"
#include "framework/render/ColorFormat.h"

namespace libzarn {

class IBitmap {
public:
    virtual ~IBitmap() = default;

    // The first pixel byte (writable); null for a bitmap without pixels. No locking takes place.
    virtual void* Lock() = 0;
    virtual void Unlock() = 0;
    // Sets every pixel to the colour in the formats A8, A1R5G5B5, R8G8B8 and A8R8G8B8; other formats keep theirs.
    virtual void Fill(const SColor& color) = 0;
    virtual const TSize<int>& GetDimension() const = 0;
    virtual int GetBitsPerPixel() const = 0;
    virtual int GetBytesPerPixel() const = 0;
    // Bytes per row: width x bytes per pixel.
    virtual int GetPitch() const = 0;
    virtual ECOLOR_FORMAT GetColorFormat() const = 0;
    // Height x pitch.
    virtual uint32_t GetImageDataSizeInBytes() const = 0;
    // Writes this bitmap into another of a different size, scaled and converted to its format; nothing for a null
    // target or one of this bitmap's size.
    virtual void ResizeForTexture(IBitmap* pTarget) = 0;
    // Writes this bitmap into a caller's buffer of that size, format and row length (0: packed rows). Same format:
    // a copy (into the top-left corner when the target is larger); otherwise a nearest-sample scale through the
    // colour converter, leaving pixels of pairs it does not convert unchanged. Nothing for a null buffer, a zero
    // size or a row length shorter than a row.
    virtual void ResizeForTexture(void* pTarget, unsigned int width, unsigned int height, ECOLOR_FORMAT format,
                                  unsigned int pitch) = 0;
    // Exchanges the first and third byte of every pixel of an R8G8B8 or A8R8G8B8 bitmap.
    virtual void SwapRedBlue() = 0;
};

} // namespace libzarn
