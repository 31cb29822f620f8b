#pragma once
// The pixel colour formats of bitmaps and textures, with the byte and bit sizes of one pixel of each. Values above
// the last format have size 0.

#include <cstdint>

namespace libzarn {

enum ECOLOR_FORMAT : uint32_t {
    ECF_L8 = 0,
    ECF_A8 = 1,
    ECF_A1R5G5B5 = 2,
    ECF_R5G6B5 = 3,
    ECF_R8G8B8 = 4,
    ECF_A8R8G8B8 = 5,
    ECF_B8G8R8A8 = 6,
    ECF_R16 = 7,
    ECF_R16G16 = 8,
    ECF_R16G16B16A16 = 9,
    ECF_R32 = 10,
    ECF_R32G32 = 11,
    ECF_R32G32B32A32 = 12,
    // One past the last format; what an empty mipmap set reports.
    ECF_FORMATS_COUNT = 13,
};

constexpr int GetColorFormatBytesPerPixel(ECOLOR_FORMAT format)
{
    constexpr int bytes[ECF_FORMATS_COUNT] = {1, 1, 2, 2, 3, 4, 4, 2, 4, 8, 4, 8, 16};
    return format < ECF_FORMATS_COUNT ? bytes[format] : 0;
}

constexpr int GetColorFormatBitsPerPixel(ECOLOR_FORMAT format)
{
    return GetColorFormatBytesPerPixel(format) * 8;
}

} // namespace libzarn
