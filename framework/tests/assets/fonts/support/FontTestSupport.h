#pragma once
// Shared helpers of the font tests: the Debian-shipped font files, default render parameters, and reading back
// the coverage of a drawn bitmap.

#include <string>
#include <vector>

#include "framework/assets/IBitmap.h"
#include "framework/assets/fonts/CTTFont.h"

namespace libzarn::test {

inline std::string DejaVuSans()
{
    return std::string(KTV_DEJAVU_FONT_DIR) + "/DejaVuSans.ttf";
}
inline std::string DejaVuSansBold()
{
    return std::string(KTV_DEJAVU_FONT_DIR) + "/DejaVuSans-Bold.ttf";
}
inline std::string DejaVuSansMono()
{
    return std::string(KTV_DEJAVU_FONT_DIR) + "/DejaVuSansMono.ttf";
}
inline std::string FreeSansCff()
{
    return std::string(KTV_FREEFONT_FONT_DIR) + "/FreeSans.otf";
}

inline ITTFont::STTFontRenderParameters RenderParams(uint16_t size, int flags = 0)
{
    ITTFont::STTFontRenderParameters params;
    params.m_nFontSize = size;
    params.m_nFlags = flags;
    return params;
}

// A draw request for a box of the size at the origin.
inline ITTFont::STTFontCalculateDrawParams DrawParams(ITTFont::STTFontRenderParameters& render, int width,
                                                      int height)
{
    ITTFont::STTFontCalculateDrawParams params;
    params.m_rcArea = TRect<int>(0, 0, width, height);
    params.m_pRenderParams = &render;
    return params;
}

// The bitmap's bytes, row by row.
inline std::vector<uint8_t> Pixels(IBitmap& bitmap)
{
    const auto* p = static_cast<const uint8_t*>(bitmap.Lock());
    std::vector<uint8_t> bytes(p, p + bitmap.GetImageDataSizeInBytes());
    bitmap.Unlock();
    return bytes;
}

// The smallest rectangle holding every pixel whose alpha (one-byte: the byte; four-byte: the fourth) is set.
inline TRect<int> InkBounds(IBitmap& bitmap)
{
    const auto bytes = Pixels(bitmap);
    const int bpp = bitmap.GetBytesPerPixel();
    const TSize<int> size = bitmap.GetDimension();
    TRect<int> ink(size.width, size.height, -1, -1);
    for (int y = 0; y < size.height; ++y)
        for (int x = 0; x < size.width; ++x)
            if (bytes[size_t(y) * bitmap.GetPitch() + size_t(x) * bpp + (bpp - 1)] != 0) {
                ink.left = std::min(ink.left, x);
                ink.top = std::min(ink.top, y);
                ink.right = std::max(ink.right, x + 1);
                ink.bottom = std::max(ink.bottom, y + 1);
            }
    return ink;
}

} // namespace libzarn::test
