/*
 * Holds a block of pixels in memory and fills, copies, scales and converts it for use as texture
 * data. Construction settles the size first, then derives bytes per pixel and pitch, and the pixel
 * methods rely on those values matching the buffer. Rows are packed without padding, so the whole
 * image can be walked as one run. ResizeForTexture copies directly when the formats match and the
 * source fits the target, and otherwise goes through ScaleInto. An empty bitmap has a null data
 * pointer, which the pixel methods test for.
 */
#include "framework/assets/CBitmap.h"

#include <cstring>
#include <limits>
#include <utility>
#include <vector>

#include "framework/assets/CColorConverter.h"

namespace libzarn {

CBitmap::CBitmap(ECOLOR_FORMAT format, const TSize<int>& size) : m_dimension(size), m_eColorFormat(format)
{
    // Must come before InitData, which computes the pitch and the allocation from the checked
    // size.
    ValidateSize();
    InitData();
}

CBitmap::CBitmap(ECOLOR_FORMAT format, const TSize<int>& size, void* pPixels, bool bUseAsIs, bool bOwn)
    : m_dimension(size), m_eColorFormat(format)
{
    ValidateSize();
    // The adopted buffer is taken at its word: it must hold height x width x bytes per pixel with
    // no gaps between rows, since the pitch is computed here and not passed in.
    if (bUseAsIs) {
        m_pData = static_cast<uint8_t*>(pPixels);
        m_bOwnsData = bOwn;
        m_nBytesPerPixel = GetColorFormatBytesPerPixel(m_eColorFormat);
        m_nPitch = m_dimension.width * m_nBytesPerPixel;
        return;
    }
    InitData();
    // With null pixels the new storage simply stays zero-filled.
    if (pPixels && m_pData)
        std::memcpy(m_pData, pPixels, GetImageDataSizeInBytes());
}

CBitmap::~CBitmap()
{
    // An adopted buffer marked as owned must come from new uint8_t[], to match this delete[].
    if (m_bOwnsData)
        delete[] m_pData;
}

void CBitmap::ValidateSize()
{
    const int64_t bytesPerPixel = GetColorFormatBytesPerPixel(m_eColorFormat);
    const int64_t width = m_dimension.width;
    const int64_t height = m_dimension.height;
    const bool bNegative = width < 0 || height < 0;
    // For sizes that are not negative, the row test short-circuits the second product, which
    // therefore stays within 64 bits. At 4 bytes per pixel, 40000 x 40000 needs 6,400,000,000
    // bytes, more than the limit of 4,294,967,295, so the size is emptied; 30000 x 30000 needs
    // 3,600,000,000 and is kept.
    const bool bTooLarge = width * bytesPerPixel > std::numeric_limits<int>::max() ||
                           width * bytesPerPixel * height > std::numeric_limits<uint32_t>::max();
    if (bNegative || bTooLarge)
        m_dimension = TSize<int>();
}

void CBitmap::InitData()
{
    m_nBytesPerPixel = GetColorFormatBytesPerPixel(m_eColorFormat);
    m_nPitch = m_dimension.width * m_nBytesPerPixel;
    if (m_pData)
        return;
    const uint32_t size = GetImageDataSizeInBytes();
    // An empty image gets no allocation, so Lock returns null for it.
    if (size == 0)
        return;
    m_pData = new uint8_t[size]();
    m_bOwnsData = true;
}

void* CBitmap::Lock()
{
    return m_pData;
}

// Nothing to release: Lock only hands out the raw pointer and excludes no other user.
void CBitmap::Unlock()
{
}

const TSize<int>& CBitmap::GetDimension() const
{
    return m_dimension;
}

int CBitmap::GetBitsPerPixel() const
{
    return GetColorFormatBitsPerPixel(m_eColorFormat);
}

int CBitmap::GetBytesPerPixel() const
{
    return m_nBytesPerPixel;
}

int CBitmap::GetPitch() const
{
    return m_nPitch;
}

ECOLOR_FORMAT CBitmap::GetColorFormat() const
{
    return m_eColorFormat;
}

uint32_t CBitmap::GetImageDataSizeInBytes() const
{
    // The 32-bit product cannot wrap, because ValidateSize empties any size whose byte count would
    // not fit.
    return uint32_t(m_dimension.height) * uint32_t(m_nPitch);
}

void CBitmap::Fill(const SColor& color)
{
    if (!m_pData)
        return;
    const size_t pixels = size_t(m_dimension.width) * size_t(m_dimension.height);
    const uint32_t c = color.m_uARGB;
    switch (m_eColorFormat) {
    case ECF_A8:
        // One byte per pixel, so the pixel count is also the byte count; only the color's alpha is
        // used.
        std::memset(m_pData, int(c >> 24), pixels);
        break;
    case ECF_A1R5G5B5: {
        // Keeps the top bit of alpha and the top five bits of red, green and blue. For 0xFF80FF40
        // the parts are 0x8000, 0x4000, 0x03E0 and 0x0008, together 0xC3E8. Alpha below 128
        // becomes 0.
        const uint16_t v =
            uint16_t(((c >> 16) & 0x8000u) | ((c >> 9) & 0x7C00u) | ((c >> 6) & 0x03E0u) | ((c >> 3) & 0x001Fu));
        for (size_t i = 0; i < pixels; ++i)
            std::memcpy(m_pData + 2 * i, &v, 2);
        break;
    }
    case ECF_R8G8B8: {
        uint8_t rgb[3];
        // The color is converted once and the three bytes are then repeated for each pixel.
        CColorConverter::convert_A8R8G8B8toR8G8B8(&c, 1, rgb);
        for (size_t i = 0; i < pixels; ++i)
            std::memcpy(m_pData + 3 * i, rgb, 3);
        break;
    }
    case ECF_A8R8G8B8:
        for (size_t i = 0; i < pixels; ++i)
            std::memcpy(m_pData + 4 * i, &c, 4);
        break;
    default:
        // No other format has channels that text drawing fills.
        break;
    }
}

void CBitmap::ResizeForTexture(IBitmap* pTarget)
{
    if (!pTarget || pTarget->GetDimension() == m_dimension)
        return;
    const TSize<int>& size = pTarget->GetDimension();
    void* pPixels = pTarget->Lock();
    // Pitch 0 asks for tightly packed target rows.
    if (size.width > 0 && size.height > 0)
        ResizeForTexture(pPixels, unsigned(size.width), unsigned(size.height), pTarget->GetColorFormat(), 0);
    pTarget->Unlock();
}

void CBitmap::ResizeForTexture(void* pTarget, unsigned int width, unsigned int height, ECOLOR_FORMAT format,
                               unsigned int pitch)
{
    if (!pTarget || width == 0 || height == 0 || !m_pData)
        return;
    const uint64_t targetBytesPerPixel = uint64_t(GetColorFormatBytesPerPixel(format));
    // Computed in 64 bits, so a wide target is refused instead of wrapping to a short row.
    const uint64_t rowBytes = uint64_t(width) * targetBytesPerPixel;
    if (rowBytes == 0 || rowBytes > std::numeric_limits<unsigned int>::max())
        return;
    if (pitch == 0)
        pitch = unsigned(rowBytes);
    // A row length shorter than a row would make the rows overlap and the last one run past the buffer.
    if (pitch < rowBytes)
        return;
    uint8_t* pOut = static_cast<uint8_t*>(pTarget);
    const unsigned srcWidth = unsigned(m_dimension.width);
    const unsigned srcHeight = unsigned(m_dimension.height);
    const size_t srcPitch = size_t(m_nPitch);
    if (format == m_eColorFormat && width == srcWidth && height == srcHeight) {
        if (pitch == srcPitch) {
            std::memcpy(pOut, m_pData, size_t(height) * srcPitch);
            return;
        }
        for (unsigned y = 0; y < height; ++y) {
            uint8_t* pRow = pOut + size_t(y) * pitch;
            std::memcpy(pRow, m_pData + size_t(y) * srcPitch, size_t(rowBytes));
            // Clears the padding, so the target must hold height x pitch bytes, the last row's
            // padding included. A row of 9 bytes with pitch 12 gets 3 zero bytes.
            std::memset(pRow + rowBytes, 0, size_t(pitch - rowBytes));
        }
        return;
    }
    // A smaller source of the same format is not enlarged: it goes to the top left corner, and the
    // rest of the target keeps what it held. If either side is larger than the target, the image
    // is scaled.
    if (format == m_eColorFormat && srcWidth <= width && srcHeight <= height) {
        for (unsigned y = 0; y < srcHeight; ++y)
            std::memcpy(pOut + size_t(y) * pitch, m_pData + size_t(y) * srcPitch, srcPitch);
        return;
    }
    ScaleInto(pOut, width, height, format, pitch);
}

void CBitmap::ScaleInto(uint8_t* pTarget, unsigned int width, unsigned int height, ECOLOR_FORMAT format,
                        unsigned int pitch) const
{
    const CColorConverter::RunFunction pfnConvert = CColorConverter::GetRunFunction(m_eColorFormat, format);
    // Without a converter for this pair of formats the target stays untouched. The width limit is
    // there because the converter takes an int count.
    if (!pfnConvert || m_dimension.width <= 0 || m_dimension.height <= 0 ||
        width > unsigned(std::numeric_limits<int>::max()))
        return;
    const uint64_t srcWidth = uint64_t(m_dimension.width);
    const uint64_t srcHeight = uint64_t(m_dimension.height);
    const size_t srcBytes = size_t(m_nBytesPerPixel);
    const size_t rowBytes = size_t(width) * size_t(GetColorFormatBytesPerPixel(format));
    // Source columns in integers, never past the last one; gathered once per call, converted once per row.
    std::vector<uint32_t> vecColumns(width);
    for (uint64_t x = 0; x < width; ++x)
        vecColumns[x] = uint32_t(x * srcWidth / width);
    std::vector<uint8_t> vecGathered(size_t(width) * srcBytes);
    // No source row is -1, so the first target row is converted and never copied from a row before
    // the buffer.
    int64_t previousRow = -1;
    for (uint64_t y = 0; y < height; ++y) {
        const int64_t sy = int64_t(y * srcHeight / height);
        uint8_t* pRow = pTarget + y * pitch;
        // When enlarging, neighbouring target rows often share a source row. With 2 source rows
        // and 4 target rows the sources are 0, 0, 1, 1, so rows 1 and 3 are copied from the row
        // above.
        if (sy == previousRow) {
            std::memcpy(pRow, pRow - pitch, rowBytes);
            continue;
        }
        previousRow = sy;
        const uint8_t* pSourceRow = m_pData + size_t(sy) * size_t(m_nPitch);
        uint8_t* pGather = vecGathered.data();
        // The converter reads consecutive pixels, so the chosen columns are first packed side by
        // side.
        switch (srcBytes) {
        case 2:
            for (unsigned x = 0; x < width; ++x)
                std::memcpy(pGather + 2 * size_t(x), pSourceRow + 2 * size_t(vecColumns[x]), 2);
            break;
        case 3:
            for (unsigned x = 0; x < width; ++x)
                std::memcpy(pGather + 3 * size_t(x), pSourceRow + 3 * size_t(vecColumns[x]), 3);
            break;
        default:
            for (unsigned x = 0; x < width; ++x)
                std::memcpy(pGather + 4 * size_t(x), pSourceRow + 4 * size_t(vecColumns[x]), 4);
            break;
        }
        pfnConvert(pGather, int(width), pRow);
    }
}

// Swaps in place and leaves green and alpha alone; a second call restores the image. Other formats
// are left unchanged.
void CBitmap::SwapRedBlue()
{
    if (!m_pData || GetImageDataSizeInBytes() == 0)
        return;
    size_t step = 0;
    if (m_eColorFormat == ECF_R8G8B8)
        step = 3;
    else if (m_eColorFormat == ECF_A8R8G8B8)
        step = 4;
    else
        return;
    uint8_t* const pEnd = m_pData + GetImageDataSizeInBytes();
    for (uint8_t* p = m_pData; p + step <= pEnd; p += step)
        std::swap(p[0], p[2]);
}

// Channel order is kept: 10, 20, 30 becomes 10, 20, 30, 255. The buffers must not be the same one,
// because the first pixel's fourth byte would overwrite the second pixel's first.
void CBitmap::convert_rgb_to_rgba(uint8_t* pDestination, const uint8_t* pSource, int count)
{
    for (int i = 0; i < count; ++i) {
        pDestination[0] = pSource[0];
        pDestination[1] = pSource[1];
        pDestination[2] = pSource[2];
        pDestination[3] = 255;
        pDestination += 4;
        pSource += 3;
    }
}

} // namespace libzarn
